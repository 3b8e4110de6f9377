/*
 * Declares a view that refers to its parts through weak references, so each use has to check that
 * the part still exists.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class VorelPressEffectButton;
class VorelLock;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class ParticleSystem;
}  // namespace engine::ui

// The weekend event's item meter: icon, fill, full badge, and the button that opens the reward
// popup. Main thread only.
class WeekendEventIndicatorView final : public engine::Component {
public:
    // Seconds the fill takes, and also the delay before the full badge pops.
    static constexpr float VIEW_PROGRESS_FILL_DURATION = 0.3f;
    // Runs after the fill, so a meter that becomes full settles at 0.3 + 0.4 = 0.7 s.
    static constexpr float VIEW_NOTIFICATION_SCALE_DURATION = 0.4f;

    static WeekendEventIndicatorView& Create(engine::GameObject& parent);

    // The action may be empty; the button then works without opening anything through this view.
    void Initialize(VorelLock* inputLock, std::function<void()> showRewardPopupAction);
    void Reset();
    void Hide();  // fill 0, badge hidden, no animation
    // Takes totals and not steps: after 3 of 10, one more item is passed as 4, 10.
    void UpdateProgress(int current, int total, bool isInstant);
    void SetVisible(bool isVisible);
    bool IsVisible() const;
    void SetIconSprite(const std::string& spriteName);
    void SetButtonInteractable(bool interactable);

    engine::Transform* GetHitTargetTransform() const;  // the icon: items fly there
    float GetFillAmount() const;
    bool IsNotificationShown() const { return _isNotificationShown; }
    VorelPressEffectButton* GetButton() const;

private:
    void SetNotificationVisible(bool isVisible);

    engine::WeakRef<VorelPressEffectButton> _showWeekendEventRewardPopupButton;
    engine::WeakRef<engine::ui::Image> _fillImage;
    engine::WeakRef<engine::ui::ParticleSystem> _itemHitEffect;
    engine::WeakRef<engine::GameObject> _notificationTransform;
    engine::WeakRef<engine::GameObject> _iconObject;
    engine::WeakRef<engine::ui::Image> _iconImage;
    engine::WeakRef<engine::ui::Image> _iconShadowImage;
    // Holds the whole animated update, so stopping it ends fill, pulse and badge pop together.
    engine::Sequence _itemHitSequence;
    // Tells a meter that has just become full from one that already was.
    bool _isNotificationShown = false;
};
