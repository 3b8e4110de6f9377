#pragma once
#include <functional>

#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntries.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"

class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// One reward badge beside the road: the item's icon and amount, and once collected a check mark.
// Its collected animation lifts a copy of the icon off the badge while the amount gives way to
// the check.
class SagaStepRewardView final : public engine::Component {
public:
    static constexpr engine::Vector2 SIZE{230.0f, 120.0f};
    static constexpr float RISING_ICON_DISTANCE = 142.5f;
    static constexpr float RISING_ICON_RISE_DURATION = 0.9f;
    static constexpr float RISING_ICON_BOUNCE_SCALE = 1.15f;
    static constexpr float RISING_ICON_BOUNCE_UP_PORTION = 0.5f;
    static constexpr float RISING_ICON_MOVE_DURATION = 0.6f;  // the fade starts then
    static constexpr float RISING_ICON_FADE_DURATION = 0.3f;
    static constexpr float AMOUNT_PANEL_SCALE_DOWN_DURATION = 0.22f;
    static constexpr float COLLECTED_PANEL_SCALE_UP_DELAY = 0.18f;
    static constexpr float COLLECTED_PANEL_SCALE_UP_DURATION = 0.4f;

    static SagaStepRewardView& Create(engine::GameObject& parent, engine::Vector2 position);

    void Bind(const SagaJourneyStepRewardEntry& entry);
    void PlayCollectedAnimation(std::function<void()> onComplete);
    void ResetView();
    // The whole collected animation, seconds.
    static constexpr float GetCollectedFadeEndDuration() { return RISING_ICON_MOVE_DURATION + RISING_ICON_FADE_DURATION; }

    // ---- for tests and the screen check ----
    bool IsAmountPanelShown() const;
    bool IsCollectedPanelShown() const;
    bool IsCollectedAnimationPlaying() const { return _collectedSequence.IsActive(); }
    engine::ui::Sprite GetIconSprite() const;
    const std::string& GetAmountText() const;

private:
    void CacheDefaultVisualState();
    void RestoreRisingIcon();

    engine::WeakRef<engine::ui::Image> _rewardIconImage;
    engine::WeakRef<engine::ui::Image> _rewardIconAnimationImage;
    engine::WeakRef<VorelText> _rewardAmountText;
    engine::WeakRef<engine::ui::RectTransform> _amountPanel;
    engine::WeakRef<engine::ui::RectTransform> _collectedPanel;
    float _amountPanelPadding = 70.0f;
    engine::Sequence _collectedSequence;
    engine::Vector3 _amountDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector2 _amountDefaultSizeDelta{};
    engine::Vector3 _collectedDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _risingIconDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector2 _risingIconDefaultPosition{};
    engine::ui::Color _risingIconDefaultColor = engine::ui::Color::White();
    bool _hasCachedDefaultVisualState = false;
};
