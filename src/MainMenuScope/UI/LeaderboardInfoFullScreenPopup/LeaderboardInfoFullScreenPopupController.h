#pragma once
#include <memory>
#include <string>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

class LeaderboardInfoFullScreenPopup;
class SoundManager;

// The explanation of the leaderboard race: three descriptions slide in beside their pictures,
// then one tap anywhere closes it. Opened from the race panel's info button.
class LeaderboardInfoFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardInfoFullScreenPopup";
    static constexpr float OVERLAY_OPACITY = 215.0f / 255.0f;
    static constexpr float OVERLAY_FADE_DURATION = 0.2f;

    std::string GetControllerName() const override { return "LeaderboardInfoFullScreenPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> openData) override;
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    void OnCloseButtonClicked() { Hide(nullptr, nullptr); }
    SoundManager* GetSoundManager() const { return _soundManager; }
    LeaderboardInfoFullScreenPopup* GetInfoPopup() const { return _popup; }

protected:
    UISortingLayer SortingLayer() const override { return UISortingLayer::Popup; }

private:
    SoundManager* _soundManager = nullptr;  // injected
    LeaderboardInfoFullScreenPopup* _popup = nullptr;
};
