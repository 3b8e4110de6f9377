/*
 * Shows one letter slot as layered plate, blink sheet and text, and carries at most one
 * collectible borrowed from a pool. Two flags drive the look: revealed turns the text on,
 * collected switches to the selection colours, and RefreshVisuals applies both after each change.
 * The grid manager supplies colours, pools and sprites, so it must be set before a collectible is
 * attached and kept until it is returned. Reveal, fall and blink can each be cut short, and Reset
 * brings the slot back to a hidden, opaque and empty state.
 */
#include "GameplayScope/Animations/TargetWordLetter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "GameplayScope/Animations/TargetWordCoinCurrency.h"
#include "GameplayScope/Animations/WeekendEventItem.h"
#include "GameplayScope/Managers/GridManager.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* BOARD_LAYER = "Board";
// Full cell size, used for hit testing. The drawn plate is smaller, so a tap in the thin gap
// around it still counts.
constexpr float PLATE_SIZE = 1.0f;
// The plate is drawn a little inside its cell: the layout's thin spacing alone falls below a
// pixel in a small window and neighbouring slots would run together.
constexpr float PLATE_DRAWN_SIZE = 0.93f;

// A rounded plate, like the tiles it answers; sliced, so the corners keep their size.
void EnsureSlotSprite() {
    // All slots share one registered sprite, so only the first slot created pays for the
    // registration.
    if (engine::ui::SpriteRegistry::Has(TargetWordLetter::SLOT_SPRITE)) return;
    engine::ui::SpriteRecipe recipe;
    recipe.shape = engine::ui::SpriteShape::RoundedRect;
    recipe.radius = 18.0f;
    // The 20-unit borders are wider than the corner radius of 18, so the rounded parts lie wholly
    // inside the areas that slicing does not stretch.
    engine::ui::SpriteRegistry::Register(TargetWordLetter::SLOT_SPRITE, {100.0f, 100.0f}, std::move(recipe),
                                         {20.0f, 20.0f, 20.0f, 20.0f});
}

TargetWordLetter::WeekendEventItemSpriteResolver& SpriteResolver() {
    // One resolver serves every letter. It is built on first use and stays empty until
    // SetWeekendEventItemSpriteResolver fills it.
    static TargetWordLetter::WeekendEventItemSpriteResolver resolver;
    return resolver;
}

}  // namespace

// The blink sheet (order 1) lies between plate and text (order 2), so a flash lightens the plate
// without covering the letter. The sheet starts at alpha 0.
TargetWordLetter& TargetWordLetter::CreateInstance(engine::GameObject& parent) {
    EnsureSlotSprite();
    engine::GameObject& object = engine::GameObject::Create("TargetWordLetter", &parent);
    auto& plate = object.AddComponent<engine::ui::SpriteRenderer>();
    plate.SetSprite(SLOT_SPRITE);
    plate.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    plate.SetSize({PLATE_DRAWN_SIZE, PLATE_DRAWN_SIZE});
    plate.SetSortingLayerName(BOARD_LAYER);
    auto& view = object.AddComponent<TargetWordLetter>();
    view._plate = &plate;

    engine::GameObject& textObject = engine::GameObject::Create("Letter", &object);
    auto& text = textObject.AddComponent<engine::ui::Text>();
    text.SetFontSize(LETTER_FONT_SIZE);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(engine::ui::Color::White());
    text.SetSortingLayerName(BOARD_LAYER);
    text.SetSortingOrder(2);
    view._text = &text;

    // A light sheet over the plate that flashes when the word is found again.
    engine::GameObject& blinkObject = engine::GameObject::Create("Blink", &object);
    auto& blink = blinkObject.AddComponent<engine::ui::SpriteRenderer>();
    blink.SetSprite(SLOT_SPRITE);
    blink.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    blink.SetSize({PLATE_DRAWN_SIZE, PLATE_DRAWN_SIZE});
    blink.SetSortingLayerName(BOARD_LAYER);
    blink.SetSortingOrder(1);
    blink.SetColor(engine::ui::Color{1.0f, 1.0f, 1.0f, 0.0f});
    view._blink = &blink;
    return view;
}

void TargetWordLetter::Initialize(char16_t letter, bool isRevealed, bool hasCoinCurrency, bool showCoinCurrency,
                                  GridManager* gridManager) {
    _letter = letter;
    _isRevealed = isRevealed;
    // A slot that starts revealed also counts as collected: it wears the selection colours, and a
    // later Reveal does nothing.
    _isCollected = isRevealed;
    _isReservedForBooster = false;
    _isCollectibleReserved = false;
    // Set before the collectible calls below, because the pools are looked up through the manager.
    _gridManager = gridManager;
    if (auto* text = _text.Get()) text->SetText(engine::text::Utf16ToUtf8(std::u16string(1, letter)));
    // Clears what an earlier use left behind even when no coin follows.
    ReturnCollectible();
    if (hasCoinCurrency) AttachCoinCurrency(showCoinCurrency);
    RefreshVisuals();
}

void TargetWordLetter::Reset() {
    StopAllRoutines();
    StopRevealAnimation();
    _fallSequence.Kill(false);
    _fallSequence = {};
    // The stored position is valid only after a fall has recorded it; without one the slot stays
    // where the layout put it.
    if (_hasFallen) GetGameObject().GetTransform().SetLocalPosition(_defaultLocalPosition);
    _hasFallen = false;
    StopFoundFeedbackBlink();
    // Must run while the grid manager is still set, since the pool is found through it.
    ReturnCollectible();
    _letter = u'\0';
    _gridManager = nullptr;
    _isRevealed = _isCollected = _isReservedForBooster = _isCollectibleReserved = false;
    // A fade or fall may have left the slot transparent, and RefreshVisuals keeps the alpha it
    // finds.
    SetAlphaInstant(1.0f);
    // The manager is gone by now, so this applies the default regular colours and turns the text
    // off.
    RefreshVisuals();
}

void TargetWordLetter::Reveal(bool isInstant, int revealOrder) {
    (void)revealOrder;
    // Tests collected, not revealed, so a letter already shown by RevealLetterOnly can still be
    // collected here and change its colours.
    if (_isCollected) return;
    _isRevealed = true;
    _isCollected = true;
    _isReservedForBooster = false;
    RefreshVisuals();
    if (isInstant) {
        StopRevealAnimation();
    } else {
        PlayRevealDip();
    }
}

// Leaves the collected flag alone: the text appears in the regular colours and a later Reveal can
// still collect the slot.
void TargetWordLetter::RevealLetterOnly(bool isInstant) {
    if (_isRevealed) return;
    _isRevealed = true;
    _isReservedForBooster = false;
    RefreshVisuals();
    if (isInstant) {
        StopRevealAnimation();
    } else {
        PlayRevealDip();
    }
}

void TargetWordLetter::PlayRevealDip() {
    // Restores the rest scale before it is read below. Otherwise a dip started during another
    // would store a half-way scale as the rest, and the tile would keep the wrong size.
    StopRevealAnimation();
    engine::Transform& transform = GetGameObject().GetTransform();
    _revealRestScale = transform.LocalScale();
    const engine::Vector3 dipped{_revealRestScale.x * REVEAL_SCALE_UP_VALUE, _revealRestScale.y * REVEAL_SCALE_UP_VALUE,
                                 _revealRestScale.z};
    _revealSequence = engine::Tweens::CreateSequence();
    _revealSequence.Insert(0.0f,
                           engine::Tweens::Scale(transform, dipped, REVEAL_SCALE_UP_DURATION).SetEase(engine::Ease::OutSine));
    // Starts exactly when the first part ends and leads back to the stored rest scale, whatever
    // tile size the layout chose.
    _revealSequence.Insert(
        REVEAL_SCALE_UP_DURATION,
        engine::Tweens::Scale(transform, _revealRestScale, REVEAL_SCALE_DOWN_DURATION).SetEase(engine::Ease::InOutSine));
}

// A cut-short dip leaves the tile at its own size, never at the dipped one.
void TargetWordLetter::StopRevealAnimation() {
    // Without an active dip the stored rest scale may be unset or out of date, so the transform is
    // left alone.
    if (!_revealSequence.IsActive()) return;
    _revealSequence.Kill();
    GetGameObject().GetTransform().SetLocalScale(_revealRestScale);
}

void TargetWordLetter::ReserveForBooster() {
    // A revealed slot cannot be reserved, and both ways of revealing drop the reservation.
    if (!_isRevealed) _isReservedForBooster = true;
}

void TargetWordLetter::ReserveCollectible() {
    // The reservation belongs to the collectible: it keeps PlayCollectibleHideAnimation from
    // removing it and ends when the collectible is returned.
    if (HasCollectible()) _isCollectibleReserved = true;
}

bool TargetWordLetter::HasCollectible() const { return Collectible() != nullptr; }

TargetWordCollectible* TargetWordLetter::Collectible() const { return _collectible.Get(); }

// A cast of a null pointer gives null, so an empty slot answers false without a check of its own.
bool TargetWordLetter::HasCoinCurrency() const { return dynamic_cast<TargetWordCoinCurrency*>(Collectible()) != nullptr; }

bool TargetWordLetter::HasWeekendEventItem() const { return dynamic_cast<WeekendEventItem*>(Collectible()) != nullptr; }

// ---- collectibles ----

ObjectPoolManager* TargetWordLetter::Pools() const {
    // Gives null without a manager, a scope or a registered pool manager. The dependency is asked
    // for only after its presence is confirmed, and callers pass the null on to the pool calls.
    BaseScope* scope = _gridManager != nullptr ? _gridManager->Scope() : nullptr;
    if (scope == nullptr || !scope->GetDependencyInjector().HasDependency(typeid(ObjectPoolManager))) return nullptr;
    return scope->GetDependencyInjector().GetDependency<ObjectPoolManager>();
}

template <class T>
T& TargetWordLetter::TakeCollectible(bool showImmediately) {
    // The old collectible leaves before the new one is taken, which keeps the slot at one
    // collectible at most.
    ReturnCollectible();
    T& collectible = BoardObjectPools::Take<T>(Pools(), GetGameObject());
    collectible.AttachTo(&GetGameObject().GetTransform(), showImmediately);
    _collectible = &collectible;
    return collectible;
}

void TargetWordLetter::AttachCoinCurrency(bool showImmediately) { TakeCollectible<TargetWordCoinCurrency>(showImmediately); }

void TargetWordLetter::SetWeekendEventItemSpriteResolver(WeekendEventItemSpriteResolver resolver) {
    SpriteResolver() = std::move(resolver);
}

std::optional<std::string> TargetWordLetter::ResolveWeekendEventItemSprite(int itemId) const {
    // A resolver that is set has the last word: when it finds no sprite, the resources scope is
    // not asked.
    if (SpriteResolver()) return SpriteResolver()(itemId);
    ResourcesScope* resources = _gridManager != nullptr ? _gridManager->GetResourcesScope() : nullptr;
    if (resources == nullptr) return std::nullopt;
    return resources->GetWeekendEventItemSprite(itemId);
}

void TargetWordLetter::AttachWeekendEventItem(int itemId, bool showImmediately) {
    // Resolved before anything is taken from the pool, so an unknown item id leaves the current
    // collectible in place.
    const std::optional<std::string> sprite = ResolveWeekendEventItemSprite(itemId);
    if (!sprite) {
        TavrixLog::ErrorLog(fmt::format("Missing weekend event item sprite for item id: {0}", itemId), LOG_TAG);
        return;
    }
    WeekendEventItem& item = TakeCollectible<WeekendEventItem>(showImmediately);
    item.SetSprite(*sprite);
}

void TargetWordLetter::PlayCollectibleRevealAnimation(int showOrder) {
    if (TargetWordCollectible* collectible = Collectible()) collectible->PlayRevealAnimation(showOrder);
}

void TargetWordLetter::PlayCollectibleHideAnimation() {
    TargetWordCollectible* collectible = Collectible();
    if (collectible == nullptr || _isCollectibleReserved) return;
    // The animation outlasts this call, and letter or collectible may be gone by its end; weak
    // references let the callback notice.
    engine::WeakRef<TargetWordCollectible> hiding = collectible;
    engine::WeakRef<TargetWordLetter> self = this;
    collectible->PlayHideAnimation([self, hiding] {
        TargetWordLetter* letter = self.Get();
        // Only the collectible that started hiding leaves; a newer one stays.
        if (letter != nullptr && letter->Collectible() == hiding.Get()) letter->ReturnCollectible();
    });
}

// Removes the collectible at once, without animation and even when it is reserved.
void TargetWordLetter::HideCollectible() { ReturnCollectible(); }

void TargetWordLetter::ReturnCollectible() {
    _isCollectibleReserved = false;
    TargetWordCollectible* collectible = Collectible();
    // The slot lets go before the pool takes over, so it no longer points at an object that may
    // soon serve another letter.
    _collectible = nullptr;
    if (collectible != nullptr) collectible->ReturnToPool(Pools());
}

bool TargetWordLetter::TryCollect(engine::Transform*& startTransform, float& sourceWorldWidth) {
    // Set even when the result is false. It is the slot's own transform, not the collectible's, so
    // it stays with the letter after the collectible has left.
    startTransform = &GetGameObject().GetTransform();
    sourceWorldWidth = 0.0f;
    TargetWordCollectible* collectible = Collectible();
    if (collectible == nullptr) return false;
    // Measured before the return, because afterwards the collectible belongs to the pool and no
    // longer sits at this slot's scale.
    sourceWorldWidth = collectible->GetWorldWidth();
    ReturnCollectible();
    return true;
}

void TargetWordLetter::PlayFadeAnimation(bool isFadeOut) {
    auto* plate = _plate.Get();
    auto* text = _text.Get();
    // Fades already running on plate or text are stopped first, or old and new would both write
    // the alpha.
    if (plate != nullptr) engine::Tweens::KillTweensOf(*plate);
    if (text != nullptr) engine::Tweens::KillTweensOf(*text);
    const float duration = isFadeOut ? FADE_OUT_DURATION : FADE_IN_DURATION;
    const engine::Ease ease = isFadeOut ? engine::Ease::InSine : engine::Ease::OutSine;
    const float end = isFadeOut ? 0.0f : 1.0f;
    if (plate != nullptr) {
        // A fade-in begins at zero even on a visible slot; a fade-out begins at the current alpha.
        if (!isFadeOut) plate->SetAlpha(0.0f);
        engine::Tweens::Fade(*plate, end, duration).SetEase(ease);
    }
    if (text != nullptr) {
        if (!isFadeOut) text->SetAlpha(0.0f);
        engine::Tweens::Fade(*text, end, duration).SetEase(ease);
    }
    if (TargetWordCollectible* collectible = Collectible()) collectible->PlayFadeAnimation(isFadeOut);
}

void TargetWordLetter::SetAlphaInstant(float alpha) {
    if (auto* plate = _plate.Get()) {
        // Without this a running fade would overwrite the new alpha on its next step.
        engine::Tweens::KillTweensOf(*plate);
        plate->SetAlpha(alpha);
    }
    if (auto* text = _text.Get()) {
        engine::Tweens::KillTweensOf(*text);
        text->SetAlpha(alpha);
    }
}

// Drops and fades the slot after the delay. It stays lowered and transparent at the end, until
// Reset puts back both position and alpha.
void TargetWordLetter::PlayFallAnimation(float delay, float duration, std::function<void()> onComplete) {
    if (!GetGameObject().ActiveInHierarchy()) {
        // An inactive slot does not animate but still reports completion, so a caller waiting for
        // several slots is not held up.
        if (onComplete) onComplete();
        return;
    }
    _fallSequence.Kill(false);
    engine::Transform& transform = GetGameObject().GetTransform();
    // Recorded on the first fall only. A second fall before Reset would otherwise take the lowered
    // place as its start and sink further each time.
    if (!_hasFallen) _defaultLocalPosition = transform.LocalPosition();
    _hasFallen = true;
    transform.SetLocalPosition(_defaultLocalPosition);
    const float fadeDuration = duration * FADE_DURATION_RATIO;
    _fallSequence = engine::Tweens::CreateSequence();
    _fallSequence.Insert(
        delay,
        engine::Tweens::LocalMoveY(transform, _defaultLocalPosition.y - FALL_DISTANCE, duration).SetEase(engine::Ease::InQuad));
    if (auto* plate = _plate.Get())
        _fallSequence.Insert(delay, engine::Tweens::Fade(*plate, 0.0f, fadeDuration).SetEase(engine::Ease::OutQuad));
    if (auto* text = _text.Get())
        _fallSequence.Insert(delay, engine::Tweens::Fade(*text, 0.0f, fadeDuration).SetEase(engine::Ease::OutQuad));
    _fallSequence.SetLink(GetGameObject());
    _fallSequence.OnComplete([this, onComplete = std::move(onComplete)] {
        _fallSequence = {};
        if (onComplete) onComplete();
    });
}

// Adds the flash to the caller's sequence, so its delay counts from the start of the word's shake
// and stopping that sequence stops both.
void TargetWordLetter::InsertFoundFeedbackBlink(engine::Sequence& sequence) {
    engine::ui::SpriteRenderer* blink = _blink.Get();
    if (blink == nullptr) return;
    engine::Tweens::KillTweensOf(*blink);
    blink->SetAlpha(0.0f);
    sequence.Insert(BLINK_DELAY,
                    engine::Tweens::Fade(*blink, BLINK_FADE_IN_END_VALUE, BLINK_FADE_IN_DURATION).SetEase(engine::Ease::OutSine));
    // The fade-out starts the moment the fade-in reaches its peak.
    sequence.Insert(BLINK_DELAY + BLINK_FADE_IN_DURATION,
                    engine::Tweens::Fade(*blink, 0.0f, BLINK_FADE_OUT_DURATION).SetEase(engine::Ease::InSine));
}

void TargetWordLetter::StopFoundFeedbackBlink() {
    if (engine::ui::SpriteRenderer* blink = _blink.Get()) {
        engine::Tweens::KillTweensOf(*blink);
        // A flash stopped midway would leave the light sheet partly visible over the plate.
        blink->SetAlpha(0.0f);
    }
}

float TargetWordLetter::GetBlinkAlpha() const {
    const engine::ui::SpriteRenderer* blink = _blink.Get();
    return blink != nullptr ? blink->GetColor().a : 0.0f;
}

// The plate stands for the whole slot here; text and collectible alpha are not considered.
float TargetWordLetter::GetAlpha() const {
    const engine::ui::SpriteRenderer* plate = _plate.Get();
    return plate != nullptr ? plate->GetColor().a : 0.0f;
}

engine::Vector3 TargetWordLetter::GetLetterWorldPosition() const { return GetGameObject().GetTransform().Position(); }

float TargetWordLetter::GetLetterWorldFontSize() const {
    // Includes the scale of all parents: a tile scale of 0.5 under unscaled parents halves the
    // font size.
    return LETTER_FONT_SIZE * GetGameObject().GetTransform().LossyScale().y;
}

bool TargetWordLetter::ContainsWorldPoint(engine::Vector3 worldPoint) const {
    // A slot nobody can see takes no tap.
    const engine::ui::SpriteRenderer* plate = _plate.Get();
    if (plate == nullptr || !plate->IsActiveAndEnabled()) return false;
    const engine::Transform& transform = GetGameObject().GetTransform();
    const engine::Vector3 centre = transform.Position();
    const engine::Vector3 scale = transform.LossyScale();
    // At world scale 0.8 the half size is 0.4, so a point 0.39 from the centre hits although the
    // drawn plate ends at 0.372. The absolute value keeps the size positive under mirrored scales.
    // Rotation and depth are not considered.
    const float halfX = PLATE_SIZE * 0.5f * std::abs(scale.x);
    const float halfY = PLATE_SIZE * 0.5f * std::abs(scale.y);
    return std::abs(worldPoint.x - centre.x) <= halfX && std::abs(worldPoint.y - centre.y) <= halfY;
}

// Hidden and revealed-only tiles wear the regular colours, collected ones the selection colours
// of the board; alphas stay with the fades.
void TargetWordLetter::RefreshVisuals() {
    WordLetterColor colors;
    if (_gridManager != nullptr) {
        colors = _isCollected ? _gridManager->GetSelectionColor() : _gridManager->GetWordLetterColors().RegularColors;
    } else {
        // No manager is set on a slot that is not initialized or has been reset; the default
        // palette stands in, with selection colour 0.
        const WordLetterColors defaults = GridManager::DefaultWordLetterColors();
        colors = _isCollected ? defaults.GetSelectionColor(0) : defaults.RegularColors;
    }
    if (auto* text = _text.Get()) {
        // Hidden letters are switched off, not faded, so a fade-in of the slot cannot give the
        // letter away.
        text->SetEnabled(_isRevealed);
        engine::ui::Color color = colors.TextColor;
        // The palette's alpha is replaced by the current one, so a colour change during a fade
        // causes no jump in opacity.
        color.a = text->GetColor().a;
        text->SetColor(color);
    }
    if (auto* plate = _plate.Get()) {
        engine::ui::Color color = colors.BaseColor;
        color.a = plate->GetColor().a;
        plate->SetColor(color);
    }
}
