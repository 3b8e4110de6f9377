#pragma once
#include <functional>

#include "Core/PoolingSystem/IPoolable.h"
#include "GameplayScope/Services/RewardedHintService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"
#include "engine/ui/SpriteRenderer.h"

class ObjectPoolManager;
class TargetWordLetter;

// The rewarded-hint bubble on a target-word letter: a hint icon with an advertisement mark.
// It is the rewarded-hint service's bubble. Pooled; main thread only.
class RewardedHintView final : public engine::Component, public IPoolable, public RewardedHintService::Bubble {
public:
    static constexpr const char* ICON_SPRITE = "Board/rewarded_hint_icon";
    static constexpr const char* AD_ICON_SPRITE = "Board/rewarded_hint_ad_icon";
    static constexpr float SPAWN_SCALE_UP_VALUE = 1.12f;
    static constexpr float SPAWN_SCALE_UP_DURATION = 0.16f;
    static constexpr float SPAWN_SCALE_DOWN_DURATION = 0.1f;
    static constexpr float DISAPPEAR_SCALE_DURATION = 0.15f;
    static constexpr float FADE_OUT_DURATION = 0.25f;
    static constexpr float FADE_IN_DURATION = 0.3f;

    static RewardedHintView& CreateInstance(engine::GameObject& parent);
    // The service's bubble from the view's pool (built when there is none), placed under parent;
    // and back. Return ignores bubbles that are not views.
    static RewardedHintService::Bubble* TakeBubble(ObjectPoolManager* pools, engine::GameObject& parent);
    static void ReturnBubble(ObjectPoolManager* pools, RewardedHintService::Bubble* bubble);

    // Parents the bubble to the letter at zero offset, clears the disappearing flag, restores the
    // colours and pops in (or shows at full scale). A running disappear is cut short without
    // its callback.
    void AttachTo(TargetWordLetter* letter, bool playSpawnAnimation) override;
    void PlaySpawnAnimation();
    // Shrinks to 0 in DISAPPEAR_SCALE_DURATION, then onComplete, unless attached again meanwhile.
    void PlayDisappearAnimation(std::function<void()> onComplete) override;
    // The point lies on the icon or on the advertisement mark, edges included; depth ignored.
    bool ContainsWorldPoint(engine::Vector3 worldPoint) const override;
    void PlayFadeAnimation(bool isFadeOut) override;
    bool IsDisappearing() const override { return _isDisappearing; }
    void Reset() override;

private:
    void CacheDefaultSpriteColors();
    void RestoreDefaultSpriteColors();
    void CompleteSequences();

    engine::WeakRef<engine::ui::SpriteRenderer> _iconSpriteRenderer;
    engine::WeakRef<engine::ui::SpriteRenderer> _adIconSpriteRenderer;
    engine::Sequence _scaleSequence;
    engine::Sequence _fadeSequence;
    engine::ui::Color _defaultIconColor = engine::ui::Color::White();
    engine::ui::Color _defaultAdIconColor = engine::ui::Color::White();
    bool _hasCachedDefaultSpriteColors = false;
    bool _isDisappearing = false;
};
