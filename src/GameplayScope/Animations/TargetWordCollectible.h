#pragma once
#include <functional>
#include <string>

#include "Core/PoolingSystem/IPoolable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"
#include "engine/ui/SpriteRenderer.h"

class ObjectPoolManager;
namespace engine {
class Transform;
}

// What a target-word letter can carry: a sprite with its shadow that pops in when revealed and
// shrinks away when hidden. The forms give themselves back to their own pools. Main thread only.
class TargetWordCollectible : public engine::Component, public IPoolable {
public:
    static constexpr float REVEAL_DURATION = 0.5f;
    static constexpr float REVEAL_STAGGER = 0.07f;  // seconds per show order
    static constexpr float REVEAL_FADE_DURATION = 0.15f;
    static constexpr float REVEAL_START_SCALE_MULTIPLIER = 1.5f;
    static constexpr float FADE_OUT_DURATION = 0.25f;
    static constexpr float FADE_IN_DURATION = 0.3f;
    static constexpr float HIDE_SCALE_UP_VALUE = 1.05f;
    static constexpr float HIDE_SCALE_UP_DURATION = 0.25f;
    static constexpr float HIDE_SCALE_DOWN_DURATION = 0.35f;
    static constexpr engine::Vector3 ATTACH_LOCAL_POSITION{0.32f, 0.32f, 0.0f};  // the slot's upper right
    static constexpr float ATTACH_SIZE = 0.35f;                                  // world units at slot scale 1

    // Parents to the slot at zero local pose; shown at once or hidden until PlayRevealAnimation.
    void AttachTo(engine::Transform* parent, bool showImmediately);
    void SetSprite(const std::string& sprite);  // both renderers
    void PlayRevealAnimation(int showOrder);
    // Shrinks away, then onComplete. Pending reveal: onComplete at once. A second call after a
    // hide started is ignored (its callback never runs) until the collectible is reset.
    void PlayHideAnimation(std::function<void()> onComplete);
    void PlayFadeAnimation(bool isFadeOut);
    float GetWorldWidth() const;  // the sprite's world width
    bool IsRevealPending() const { return _isRevealPending; }
    void Reset() override;
    virtual void ReturnToPool(ObjectPoolManager* pools) = 0;

protected:
    // Builds the sprite and its shadow on `object` (which gets the concrete component after).
    static void BuildVisuals(engine::GameObject& object, const std::string& sprite, TargetWordCollectible& view);

private:
    void CacheDefaults();
    void ApplyShownLook();
    void ApplyHiddenLook();
    void KillSequences();

    engine::WeakRef<engine::ui::SpriteRenderer> _spriteRenderer;
    engine::WeakRef<engine::ui::SpriteRenderer> _shadowSpriteRenderer;
    bool _hasCachedDefaults = false;
    engine::Vector3 _defaultLocalPosition{};
    engine::Vector3 _defaultLocalScale = engine::Vector3::One();
    engine::ui::Color _defaultColor = engine::ui::Color::White();
    engine::Vector3 _shadowDefaultLocalPosition{};
    engine::Vector3 _shadowDefaultLocalScale = engine::Vector3::One();
    engine::ui::Color _shadowDefaultColor = engine::ui::Color::White();
    engine::Sequence _revealSequence;
    engine::Sequence _fadeSequence;
    engine::Sequence _hideSequence;
    bool _isRevealPending = false;
    bool _isHiding = false;
};
