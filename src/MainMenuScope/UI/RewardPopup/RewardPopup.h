#pragma once
#include <optional>
#include <string>

#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupAnimationData.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class RewardPopupController;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// A coin and "x<amount>" that pop in with the dialog; the coins then fly off and the content
// shrinks away. While shown it holds the gameplay lock (opened from a level) or the menu lock.
class RewardPopup final : public BasePopup {
public:
    static constexpr const char* VIEW_NAME = "RewardPopup";
    static constexpr const char* INPUT_LOCK_KEY = "RewardPopup";
    static constexpr float CONTENT_HIDE_DELAY = 0.4f;  // after the flight starts

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override;

    engine::Transform* GetCoinImageTransform() const;
    // Without animation the three parts switch at once; with it they shrink (or grow) first.
    void SetRewardContentVisible(bool state, bool withScaleDownAnimation);
    void PrepareRewardContentForShow();
    void ResetRewardContentScale();
    void AppendRewardContentShowAnimation();

    // Absent: the content shows at full scale and only the opening runs before the flight.
    void SetAnimationData(std::optional<RewardPopupAnimationData> data) { _animationData = data; }
    const std::string& GetRewardText() const;
    bool IsRewardContentVisible() const;

private:
    void ReleaseLock();

    engine::WeakRef<VorelText> _rewardText;
    engine::WeakRef<engine::GameObject> _coinImage;
    engine::WeakRef<engine::GameObject> _coinShadow;
    std::optional<RewardPopupAnimationData> _animationData = RewardPopupAnimationData{};
    RewardPopupController* _popupController = nullptr;
    engine::Sequence _rewardContentScaleSequence;
    bool _useInGameCoinHolder = false;
    VorelLockHold _inputLockHold;  // while shown; let go when the view dies
};
