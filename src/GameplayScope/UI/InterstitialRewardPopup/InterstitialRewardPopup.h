#pragma once
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"

class InterstitialRewardPopupController;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// "Thanks" with the coin amount; the coins fly from its coin icon.
class InterstitialRewardPopup final : public BasePopup {
public:
    static constexpr const char* INPUT_LOCK_SOURCE = "InterstitialRewardPopup";
    static constexpr float REWARD_DELAY = 0.7f;  // after the opening, before the coins fly

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override;

    engine::Transform* GetRewardImageTransform() const;
    const std::string& GetRewardAmountText() const;

private:
    InterstitialRewardPopupController* _popupController = nullptr;
    engine::WeakRef<VorelText> _thanksText;
    engine::WeakRef<VorelText> _thanksDescriptionText;
    engine::WeakRef<VorelText> _progressRewardText;
    engine::WeakRef<engine::GameObject> _rewardImage;
    engine::WeakRef<engine::GameObject> _rewardContent;
    VorelLockHold _inputLockHold;  // while shown; let go when the view dies
};
