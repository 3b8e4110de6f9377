#pragma once
#include <memory>
#include <string>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

class SagaJourneyInfoFullScreenPopup;
class SoundManager;

// The saga journey's info screen, opened by the road panel's info button or at the end of its
// tutorial, past the queue, over a dimmed road. Main thread only.
class SagaJourneyInfoFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyInfoFullScreenPopup";
    static constexpr float OVERLAY_OPACITY = 215.0f / 255.0f;

    std::string GetControllerName() const override { return "SagaJourneyInfoFullScreenPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> openData) override;
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    SagaJourneyInfoFullScreenPopup* GetInfoPopup() const { return _sagaJourneyInfoPopup; }
    SoundManager* GetSoundManager() const { return _soundManager; }

protected:
    UISortingLayer SortingLayer() const override { return UISortingLayer::Popup; }

private:
    SoundManager* _soundManager = nullptr;  // injected when the scope has one
    SagaJourneyInfoFullScreenPopup* _sagaJourneyInfoPopup = nullptr;
};
