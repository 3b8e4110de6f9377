/*
 * Shows the hint bubble on a target letter as two sprites, an icon and a smaller ad icon, and
 * tells whether a world point hits either. A bubble is taken from the pool, attached with or
 * without a pop-in, later shrunk away and returned. Scale and fade run in separate sequences, so
 * they can overlap. Completing a shrink runs its callback, so _isDisappearing has to be cleared
 * before CompleteSequences() when that callback is unwanted.
 */
#include "GameplayScope/Animations/RewardedHintView.h"

#include <cmath>

#include "Core/PoolingSystem/BoardObjectPools.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr const char* BOARD_LAYER = "Board";
constexpr float ICON_SIZE = 0.62f;
constexpr float AD_ICON_SIZE = 0.3f;
constexpr engine::Vector3 AD_ICON_OFFSET{0.3f, 0.3f, 0.0f};

// A missing or inactive sprite is not hit. Points on an edge count as inside, and z is ignored.
bool Contains(const engine::ui::SpriteRenderer* sprite, engine::Vector3 point) {
    if (sprite == nullptr || !sprite->GetGameObject().ActiveInHierarchy()) return false;
    const engine::Rect bounds = sprite->Bounds();
    return point.x >= bounds.x && point.x <= bounds.XMax() && point.y >= bounds.y && point.y <= bounds.y + bounds.height;
}
}  // namespace

RewardedHintView& RewardedHintView::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("RewardedHintView", &parent);
    auto& view = object.AddComponent<RewardedHintView>();

    engine::GameObject& iconObject = engine::GameObject::Create("Icon", &object);
    auto& icon = iconObject.AddComponent<engine::ui::SpriteRenderer>();
    icon.SetSprite(ICON_SPRITE);
    icon.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    icon.SetSize({ICON_SIZE, ICON_SIZE});
    icon.SetSortingLayerName(BOARD_LAYER);
    icon.SetSortingOrder(8);

    engine::GameObject& adObject = engine::GameObject::Create("AdIcon", &object);
    adObject.GetTransform().SetLocalPosition(AD_ICON_OFFSET);
    auto& ad = adObject.AddComponent<engine::ui::SpriteRenderer>();
    ad.SetSprite(AD_ICON_SPRITE);
    ad.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    ad.SetSize({AD_ICON_SIZE, AD_ICON_SIZE});
    ad.SetSortingLayerName(BOARD_LAYER);
    ad.SetSortingOrder(9);

    view._iconSpriteRenderer = &icon;
    view._adIconSpriteRenderer = &ad;
    // Taken before any fade has run, so the cached alphas are the sprites' original ones.
    view.CacheDefaultSpriteColors();
    return view;
}

RewardedHintService::Bubble* RewardedHintView::TakeBubble(ObjectPoolManager* pools, engine::GameObject& parent) {
    return &BoardObjectPools::Take<RewardedHintView>(pools, parent);
}

void RewardedHintView::ReturnBubble(ObjectPoolManager* pools, RewardedHintService::Bubble* bubble) {
    // The service knows the bubble by its base type. A null pointer or a bubble of another type
    // fails the cast and is left alone.
    if (auto* view = dynamic_cast<RewardedHintView*>(bubble)) BoardObjectPools::Return<RewardedHintView>(pools, *view);
}

void RewardedHintView::CacheDefaultSpriteColors() {
    // Reads once for the object's life: a later read could catch a half-faded alpha and make it
    // the default.
    if (_hasCachedDefaultSpriteColors) return;
    if (auto* icon = _iconSpriteRenderer.Get()) _defaultIconColor = icon->GetColor();
    if (auto* ad = _adIconSpriteRenderer.Get()) _defaultAdIconColor = ad->GetColor();
    _hasCachedDefaultSpriteColors = true;
}

void RewardedHintView::RestoreDefaultSpriteColors() {
    CacheDefaultSpriteColors();
    if (auto* icon = _iconSpriteRenderer.Get()) icon->SetColor(_defaultIconColor);
    if (auto* ad = _adIconSpriteRenderer.Get()) ad->SetColor(_defaultAdIconColor);
}

void RewardedHintView::CompleteSequences() {
    // Completing runs the shrink's end, which checks the (already cleared) disappearing flag.
    if (_scaleSequence.IsActive()) _scaleSequence.Kill(true);
    if (_fadeSequence.IsActive()) _fadeSequence.Kill(true);
}

void RewardedHintView::AttachTo(TargetWordLetter* letter, bool playSpawnAnimation) {
    // Cleared before completing, so a shrink cut short by the new attachment ends without calling
    // its onComplete.
    _isDisappearing = false;
    CompleteSequences();
    engine::Transform& own = GetGameObject().GetTransform();
    own.SetParent(letter != nullptr ? &letter->GetGameObject().GetTransform() : nullptr, false);
    own.SetLocalPosition({});
    own.SetLocalRotationZ(0.0f);
    RestoreDefaultSpriteColors();
    if (playSpawnAnimation) {
        PlaySpawnAnimation();
    } else {
        own.SetLocalScale(engine::Vector3::One());
    }
}

void RewardedHintView::PlaySpawnAnimation() {
    engine::Transform& own = GetGameObject().GetTransform();
    if (_scaleSequence.IsActive()) _scaleSequence.Kill();
    own.SetLocalScale(engine::Vector3::Zero());
    _scaleSequence = engine::Tweens::CreateSequence();
    _scaleSequence.Append(engine::Tweens::Scale(own, SPAWN_SCALE_UP_VALUE, SPAWN_SCALE_UP_DURATION).SetEase(engine::Ease::InQuad))
        .Append(engine::Tweens::Scale(own, 1.0f, SPAWN_SCALE_DOWN_DURATION).SetEase(engine::Ease::InOutSine));
    _scaleSequence.SetLink(GetGameObject());
}

void RewardedHintView::PlayDisappearAnimation(std::function<void()> onComplete) {
    _isDisappearing = true;
    // A pop-in still running jumps to full size, so the shrink starts from 1.
    if (_scaleSequence.IsActive()) _scaleSequence.Kill(true);
    engine::WeakRef<RewardedHintView> self = this;
    _scaleSequence = engine::Tweens::CreateSequence();
    _scaleSequence.Append(
        engine::Tweens::Scale(GetGameObject().GetTransform(), 0.0f, DISAPPEAR_SCALE_DURATION).SetEase(engine::Ease::InSine));
    _scaleSequence
        .OnComplete([self, onComplete = std::move(onComplete)] {
            RewardedHintView* view = self.Get();
            // The flag is false when AttachTo() or Reset() has taken the bubble over in the
            // meantime; onComplete is then dropped.
            if (view == nullptr || !view->_isDisappearing) return;
            // Cleared before the call: onComplete may start a new use of the bubble, whose state
            // must not be overwritten afterwards.
            view->_isDisappearing = false;
            if (onComplete) onComplete();
        })
        .SetLink(GetGameObject());
}

// With sprites centred on their objects at scale 1, the icon spans -0.31 to 0.31 and the ad icon
// 0.15 to 0.45 on both axes, so a point at (0.4, 0.4) from the bubble's centre hits through the ad
// icon alone.
bool RewardedHintView::ContainsWorldPoint(engine::Vector3 worldPoint) const {
    return Contains(_iconSpriteRenderer.Get(), worldPoint) || Contains(_adIconSpriteRenderer.Get(), worldPoint);
}

void RewardedHintView::PlayFadeAnimation(bool isFadeOut) {
    CacheDefaultSpriteColors();
    if (_fadeSequence.IsActive()) _fadeSequence.Kill(true);
    auto* icon = _iconSpriteRenderer.Get();
    auto* ad = _adIconSpriteRenderer.Get();
    if (icon == nullptr || ad == nullptr) return;
    if (!isFadeOut) {
        icon->SetAlpha(0.0f);
        ad->SetAlpha(0.0f);
    }
    const float duration = isFadeOut ? FADE_OUT_DURATION : FADE_IN_DURATION;
    const engine::Ease ease = isFadeOut ? engine::Ease::InSine : engine::Ease::OutSine;
    _fadeSequence = engine::Tweens::CreateSequence();
    // Both are inserted at time 0 to run side by side; appended, the ad icon would wait for the
    // icon. Fading in aims at the cached alpha rather than at 1.
    _fadeSequence.Insert(0.0f, engine::Tweens::Fade(*icon, isFadeOut ? 0.0f : _defaultIconColor.a, duration).SetEase(ease))
        .Insert(0.0f, engine::Tweens::Fade(*ad, isFadeOut ? 0.0f : _defaultAdIconColor.a, duration).SetEase(ease));
    _fadeSequence.SetLink(GetGameObject());
}

void RewardedHintView::Reset() {
    _isDisappearing = false;
    // Completed before the restore below, since a finished shrink leaves scale 0 and a finished
    // fade-out alpha 0.
    CompleteSequences();
    _scaleSequence = {};
    _fadeSequence = {};
    RestoreDefaultSpriteColors();
    engine::Transform& own = GetGameObject().GetTransform();
    own.SetParent(nullptr, false);
    own.SetLocalPosition({});
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
}
