/*
 * Animates a sprite and its shadow between two looks, shown and hidden, both derived from defaults
 * cached once from the freshly built renderers. AttachTo picks the starting look; a hidden start
 * stays pending until PlayRevealAnimation runs, and fades are ignored until then. Reveal, fade and
 * hide each have their own sequence. Reset stops all three and restores the defaults, so a pooled
 * object starts its next use with the look it was built with.
 */
#include "GameplayScope/Animations/TargetWordCollectible.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr const char* BOARD_LAYER = "Board";
constexpr engine::Vector3 SHADOW_OFFSET{0.02f, -0.03f, 0.0f};

engine::ui::Color WithAlpha(engine::ui::Color color, float alpha) {
    color.a = alpha;
    return color;
}
}  // namespace

// The shadow is the same sprite tinted black at alpha 0.3 and shifted right and down. Orders 3 and
// 4 put the pair above the letter's blink sheet (1) and text (2).
void TargetWordCollectible::BuildVisuals(engine::GameObject& object, const std::string& sprite, TargetWordCollectible& view) {
    engine::GameObject& shadowObject = engine::GameObject::Create("Shadow", &object);
    shadowObject.GetTransform().SetLocalPosition(SHADOW_OFFSET);
    auto& shadow = shadowObject.AddComponent<engine::ui::SpriteRenderer>();
    shadow.SetSprite(sprite);
    shadow.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    shadow.SetSize({ATTACH_SIZE, ATTACH_SIZE});
    shadow.SetColor({0.0f, 0.0f, 0.0f, 0.3f});
    shadow.SetSortingLayerName(BOARD_LAYER);
    shadow.SetSortingOrder(3);

    engine::GameObject& spriteObject = engine::GameObject::Create("Sprite", &object);
    auto& renderer = spriteObject.AddComponent<engine::ui::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    renderer.SetSize({ATTACH_SIZE, ATTACH_SIZE});
    renderer.SetSortingLayerName(BOARD_LAYER);
    renderer.SetSortingOrder(4);

    view._spriteRenderer = &renderer;
    view._shadowSpriteRenderer = &shadow;
}

void TargetWordCollectible::CacheDefaults() {
    // Runs once per object and survives Reset. It has to come before the first change of look, or
    // a hidden scale and zero alpha would be stored as the defaults.
    if (_hasCachedDefaults) return;
    _hasCachedDefaults = true;
    if (auto* sprite = _spriteRenderer.Get()) {
        _defaultLocalPosition = sprite->GetTransform().LocalPosition();
        _defaultLocalScale = sprite->GetTransform().LocalScale();
        _defaultColor = sprite->GetColor();
    }
    if (auto* shadow = _shadowSpriteRenderer.Get()) {
        _shadowDefaultLocalPosition = shadow->GetTransform().LocalPosition();
        _shadowDefaultLocalScale = shadow->GetTransform().LocalScale();
        _shadowDefaultColor = shadow->GetColor();
    }
}

void TargetWordCollectible::ApplyShownLook() {
    CacheDefaults();
    if (auto* sprite = _spriteRenderer.Get()) {
        sprite->GetTransform().SetLocalPosition(_defaultLocalPosition);
        sprite->GetTransform().SetLocalScale(_defaultLocalScale);
        sprite->SetColor(_defaultColor);
    }
    if (auto* shadow = _shadowSpriteRenderer.Get()) {
        shadow->GetTransform().SetLocalPosition(_shadowDefaultLocalPosition);
        shadow->GetTransform().SetLocalScale(_shadowDefaultLocalScale);
        shadow->SetColor(_shadowDefaultColor);
    }
}

void TargetWordCollectible::ApplyHiddenLook() {
    CacheDefaults();
    if (auto* sprite = _spriteRenderer.Get()) {
        // Starts larger and fully transparent, so the reveal shrinks the sprite into place while
        // it fades in.
        sprite->GetTransform().SetLocalPosition(_defaultLocalPosition);
        sprite->GetTransform().SetLocalScale(_defaultLocalScale * REVEAL_START_SCALE_MULTIPLIER);
        sprite->SetColor(WithAlpha(_defaultColor, 0.0f));
    }
    if (auto* shadow = _shadowSpriteRenderer.Get()) {
        shadow->GetTransform().SetLocalPosition(_shadowDefaultLocalPosition);
        shadow->GetTransform().SetLocalScale(_shadowDefaultLocalScale * REVEAL_START_SCALE_MULTIPLIER);
        shadow->SetColor(WithAlpha(_shadowDefaultColor, 0.0f));
    }
}

void TargetWordCollectible::KillSequences() {
    _revealSequence.Kill();
    _fadeSequence.Kill();
    _hideSequence.Kill();
}

void TargetWordCollectible::AttachTo(engine::Transform* parent, bool showImmediately) {
    CacheDefaults();
    engine::Transform& own = GetGameObject().GetTransform();
    own.SetParent(parent, false);
    // Position, Z rotation and scale are all written, so nothing of the pose under an earlier
    // parent remains.
    own.SetLocalPosition(ATTACH_LOCAL_POSITION);
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
    _isRevealPending = !showImmediately;
    if (showImmediately) {
        ApplyShownLook();
    } else {
        ApplyHiddenLook();
    }
}

void TargetWordCollectible::SetSprite(const std::string& sprite) {
    if (auto* renderer = _spriteRenderer.Get()) renderer->SetSprite(sprite);
    if (auto* shadow = _shadowSpriteRenderer.Get()) shadow->SetSprite(sprite);
}

void TargetWordCollectible::PlayRevealAnimation(int showOrder) {
    // From here on fades work again and a hide plays its animation instead of completing at once.
    _isRevealPending = false;
    _revealSequence.Kill();
    ApplyHiddenLook();
    auto* sprite = _spriteRenderer.Get();
    auto* shadow = _shadowSpriteRenderer.Get();
    if (sprite == nullptr || shadow == nullptr) {
        // With a renderer gone there is nothing to animate as a pair, so whatever is left is
        // simply shown.
        ApplyShownLook();
        return;
    }
    // Show order 3 starts 3 x 0.07 = 0.21 s late; a negative order counts as 0. The fade takes
    // 0.15 s of the 0.5 s scaling, so the sprite is at full alpha while still shrinking.
    const float start = static_cast<float>(std::max(0, showOrder)) * REVEAL_STAGGER;
    _revealSequence = engine::Tweens::CreateSequence();
    _revealSequence
        .Insert(start,
                engine::Tweens::Scale(sprite->GetTransform(), _defaultLocalScale, REVEAL_DURATION).SetEase(engine::Ease::OutSine))
        .Insert(start, engine::Tweens::Scale(shadow->GetTransform(), _shadowDefaultLocalScale, REVEAL_DURATION)
                           .SetEase(engine::Ease::OutSine))
        .Insert(start, engine::Tweens::Fade(*sprite, _defaultColor.a, REVEAL_FADE_DURATION).SetEase(engine::Ease::OutSine))
        .Insert(start, engine::Tweens::Fade(*shadow, _shadowDefaultColor.a, REVEAL_FADE_DURATION).SetEase(engine::Ease::OutSine));
    _revealSequence.SetLink(GetGameObject());
}

void TargetWordCollectible::PlayHideAnimation(std::function<void()> onComplete) {
    if (_isHiding) return;
    // Stays set after the animation ends; only Reset clears it.
    _isHiding = true;
    if (_isRevealPending) {
        // A pending collectible is invisible, so there is nothing to shrink. The callback may
        // return this object to its pool, as the letter's does, so no member is touched after it.
        if (onComplete) onComplete();
        return;
    }
    // A reveal or fade still running would drive the same scale and alpha as the hide.
    _revealSequence.Kill();
    _fadeSequence.Kill();
    auto* sprite = _spriteRenderer.Get();
    auto* shadow = _shadowSpriteRenderer.Get();
    if (sprite == nullptr || shadow == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    // Grows to 1.05 of the default scale in 0.25 s, then shrinks to zero in 0.35 s, so onComplete
    // comes after 0.6 s.
    _hideSequence = engine::Tweens::CreateSequence();
    _hideSequence
        .Insert(0.0f,
                engine::Tweens::Scale(sprite->GetTransform(), _defaultLocalScale * HIDE_SCALE_UP_VALUE, HIDE_SCALE_UP_DURATION)
                    .SetEase(engine::Ease::InOutSine))
        .Insert(0.0f, engine::Tweens::Scale(shadow->GetTransform(), _shadowDefaultLocalScale * HIDE_SCALE_UP_VALUE,
                                            HIDE_SCALE_UP_DURATION)
                          .SetEase(engine::Ease::InOutSine))
        .Insert(HIDE_SCALE_UP_DURATION,
                engine::Tweens::Scale(sprite->GetTransform(), 0.0f, HIDE_SCALE_DOWN_DURATION).SetEase(engine::Ease::InOutSine))
        .Insert(HIDE_SCALE_UP_DURATION,
                engine::Tweens::Scale(shadow->GetTransform(), 0.0f, HIDE_SCALE_DOWN_DURATION).SetEase(engine::Ease::InOutSine));
    _hideSequence.OnComplete(std::move(onComplete)).SetLink(GetGameObject());
}

void TargetWordCollectible::PlayFadeAnimation(bool isFadeOut) {
    // A fade-in ends at the default alpha and would show the collectible before its reveal.
    if (_isRevealPending) return;
    CacheDefaults();
    _fadeSequence.Kill();
    auto* sprite = _spriteRenderer.Get();
    auto* shadow = _shadowSpriteRenderer.Get();
    if (sprite == nullptr || shadow == nullptr) return;
    // A fade-in starts from zero whatever the current alpha, while a fade-out continues from where
    // the alpha stands.
    if (!isFadeOut) {
        sprite->SetAlpha(0.0f);
        shadow->SetAlpha(0.0f);
    }
    const float duration = isFadeOut ? FADE_OUT_DURATION : FADE_IN_DURATION;
    const engine::Ease ease = isFadeOut ? engine::Ease::InSine : engine::Ease::OutSine;
    _fadeSequence = engine::Tweens::CreateSequence();
    // Each renderer returns to its own default alpha; the shadow goes back to 0.3, not to 1.
    _fadeSequence.Insert(0.0f, engine::Tweens::Fade(*sprite, isFadeOut ? 0.0f : _defaultColor.a, duration).SetEase(ease))
        .Insert(0.0f, engine::Tweens::Fade(*shadow, isFadeOut ? 0.0f : _shadowDefaultColor.a, duration).SetEase(ease));
    _fadeSequence.SetLink(GetGameObject());
}

float TargetWordCollectible::GetWorldWidth() const {
    const auto* sprite = _spriteRenderer.Get();
    // Without a sprite the width is 0, so callers must be ready for a zero size.
    if (sprite == nullptr) return 0.0f;
    return sprite->Bounds().width;
}

void TargetWordCollectible::Reset() {
    _isRevealPending = false;
    _isHiding = false;
    // Comes before the look is restored, so that no running tween can move the renderers away from
    // it again.
    KillSequences();
    ApplyShownLook();
    engine::Transform& own = GetGameObject().GetTransform();
    own.SetParent(nullptr, false);
    own.SetLocalPosition({});
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
}
