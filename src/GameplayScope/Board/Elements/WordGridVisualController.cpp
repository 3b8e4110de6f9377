/*
 * Draws the classic board background from four sliced sprite plates and a streak effect, and
 * animates them. Build creates the objects once, Initialize then records their resting colours and
 * sizes them to a level, and Reset puts those colours and the unit scale back. The fade, the
 * level-win and the glow animations each run in their own sequence but drive the same renderers,
 * so a new one first kills sequences that are still running. Most steps skip a plate whose pointer
 * is null.
 */
#include "GameplayScope/Board/Elements/WordGridVisualController.h"

#include "GameplayScope/Board/Data/GridLayoutRuleset.h"
#include "GameplayScope/Board/Elements/BoardStreakEffectView.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"

namespace {

using engine::Tweens;
using engine::ui::Color;
using engine::ui::SpriteRenderer;

// Registers a plain white rounded rectangle only when the name is still free, so a sprite
// registered earlier under that name is kept. White leaves the visible colour to the renderer's
// own tint.
void RegisterDefaultSprite(const char* name, float radius) {
    if (engine::ui::SpriteRegistry::Has(name)) return;
    engine::ui::SpriteRegistry::Register(
        name, {100, 100}, {engine::ui::SpriteShape::RoundedRect, Color::White(), Color::Black(), radius, 0.0f, 0.0f, {}});
}

// Sliced drawing lets Place give the plate any size while the rounded corners keep their shape.
// Size, position and sorting order are left out here because they depend on the level and come
// from Place.
SpriteRenderer& AddPlate(engine::GameObject& parent, const char* name, const char* sprite, Color color) {
    auto& object = engine::GameObject::Create(name, &parent);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    renderer.SetColor(color);
    renderer.SetSortingLayerName(WordGridVisualController::SORTING_LAYER);
    return renderer;
}

// Does nothing for a null renderer, so Initialize can pass all four pointers unchecked.
void Place(SpriteRenderer* renderer, float x, float y, float width, float height, int order) {
    if (renderer == nullptr) return;
    renderer->GetTransform().SetLocalPosition({x, y, 0.0f});
    // The level-win animation shrinks the plates to scale 0; without this line a reused plate
    // could have the right size and still be invisible.
    renderer->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    renderer->SetSize({width, height});
    renderer->SetSortingOrder(order);
}

}  // namespace

// Call once, before Initialize. A second call would create another set of child objects and
// overwrite the pointers to the first set, which would stay in the scene without being placed or
// animated.
void WordGridVisualController::Build() {
    RegisterDefaultSprite(BACKGROUND_SPRITE, 14.0f);
    RegisterDefaultSprite(GLOW_SPRITE, 18.0f);
    RegisterDefaultSprite(SHADOW_SPRITE, 14.0f);
    engine::GameObject& root = GetGameObject();
    // A soft plum plate under cream tiles; the glow is invisible until it flashes.
    _backgroundShadowSpriteRenderer = &AddPlate(root, "BackgroundShadow", SHADOW_SPRITE, Color::Black().WithAlpha(0.25f));
    // Shares the shadow sprite with the plate above; only tint, size, offset and sorting order
    // tell the two apart.
    _backgroundDropShadowSpriteRenderer = &AddPlate(root, "BackgroundDropShadow", SHADOW_SPRITE, Color::Black().WithAlpha(0.15f));
    _backgroundSpriteRenderer = &AddPlate(root, "Background", BACKGROUND_SPRITE, Color::FromBytes(92, 64, 110));
    _backgroundGlowSpriteRenderer =
        &AddPlate(root, "BackgroundGlow", GLOW_SPRITE, Color::FromBytes(255, 230, 150).WithAlpha(0.0f));
    // Above the plates, still behind the tiles.
    _boardStreakEffect = &engine::GameObject::Create("BoardStreakEffect", &root).AddComponent<BoardStreakEffectView>();
    // Gets the same sorting order as the glow, -1, which puts it in front of the plate at -2.
    _boardStreakEffect->Build(SORTING_LAYER, BACKGROUND_GLOW_SORTING_ORDER);
}

// Takes the colours the plates have at this moment as their resting colours, so it must run while
// they are at rest: after Build, or after Reset has undone a fade. Called on faded plates, it
// would record alpha 0, and later resets and fade-ins would return to that.
void WordGridVisualController::Initialize(const LevelData& levelData, const GridLayoutRuleset& ruleset) {
    if (_backgroundSpriteRenderer != nullptr) _defaultBackgroundColor = _backgroundSpriteRenderer->GetColor();
    if (_backgroundGlowSpriteRenderer != nullptr) _defaultBackgroundGlowColor = _backgroundGlowSpriteRenderer->GetColor();
    if (_backgroundShadowSpriteRenderer != nullptr) _defaultBackgroundShadowColor = _backgroundShadowSpriteRenderer->GetColor();
    if (_backgroundDropShadowSpriteRenderer != nullptr) {
        _defaultBackgroundDropShadowColor = _backgroundDropShadowSpriteRenderer->GetColor();
    }
    const int width = levelData.Width;
    const int height = levelData.Height;
    // Cell centres lie at index * CellStep, so the middle of the grid is half way between the
    // first and the last centre. With 5 columns and a step of 1.0 the centres run from 0 to 4 and
    // cx is 2.0; a single column gives 0. The vertical centre also takes the ruleset's offset.
    const float cx = ruleset.CellStep.x * static_cast<float>(width - 1) / 2.0f;
    const float cy = ruleset.GetBackgroundCenterYOffset() + ruleset.CellStep.y * static_cast<float>(height - 1) / 2.0f;
    // The horizontal padding is the total for both sides.
    const float plateWidth = ruleset.GetContentWidth(width) + ruleset.BoardPaddingX;
    const float plateHeight = ruleset.GetContentHeight(height) + ruleset.BoardPaddingTop + ruleset.BoardPaddingBottom;
    Place(_backgroundSpriteRenderer, cx, cy, plateWidth, plateHeight, BACKGROUND_SORTING_ORDER);
    Place(_backgroundGlowSpriteRenderer, cx, cy, plateWidth + GLOW_PADDING, plateHeight + GLOW_PADDING,
          BACKGROUND_GLOW_SORTING_ORDER);
    // Same size as the plate but shifted down, so only a strip along the lower edge shows from
    // behind it.
    Place(_backgroundShadowSpriteRenderer, cx, cy + SHADOW_Y_OFFSET, plateWidth, plateHeight, BACKGROUND_SHADOW_SORTING_ORDER);
    Place(_backgroundDropShadowSpriteRenderer, cx, cy + DROP_SHADOW_Y_OFFSET, plateWidth + DROP_SHADOW_PADDING,
          plateHeight + DROP_SHADOW_PADDING, BACKGROUND_DROP_SHADOW_SORTING_ORDER);
    if (_boardStreakEffect != nullptr) _boardStreakEffect->Initialize({cx, cy, 0.0f}, plateWidth, plateHeight, width, height);
}

// Stops all three sequences, so that nothing goes on writing alpha or scale after the caller sets
// its own values.
void WordGridVisualController::StopTweens() {
    _fadeSequence.Kill();
    _levelWinSequence.Kill();
    _glowSequence.Kill(true);
}

// The tweens have to stop before the colours are restored, or a running one would overwrite them
// on its next step. The colours are those recorded by Initialize, which therefore has to run
// first.
void WordGridVisualController::Reset() {
    StopTweens();
    auto restore = [](SpriteRenderer* renderer, Color color) {
        if (renderer == nullptr) return;
        renderer->SetColor(color);
        renderer->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    };
    restore(_backgroundSpriteRenderer, _defaultBackgroundColor);
    restore(_backgroundGlowSpriteRenderer, _defaultBackgroundGlowColor);
    restore(_backgroundShadowSpriteRenderer, _defaultBackgroundShadowColor);
    restore(_backgroundDropShadowSpriteRenderer, _defaultBackgroundDropShadowColor);
    if (_boardStreakEffect != nullptr) _boardStreakEffect->Reset();
}

// Without a plate the object's own world height stands in, so callers get a usable position either
// way.
float WordGridVisualController::GetBackgroundTopWorldY() const {
    return _backgroundSpriteRenderer != nullptr ? _backgroundSpriteRenderer->Bounds().YMax() : GetTransform().Position().y;
}

// Changes alpha only; scale and tint stay as they are. A fade-out starts from the alpha each plate
// has now, while a fade-in first sets all plates to 0.
void WordGridVisualController::PlayFadeAnimation(bool isFadeOut) {
    StopTweens();
    SpriteRenderer* plates[] = {_backgroundSpriteRenderer, _backgroundGlowSpriteRenderer, _backgroundShadowSpriteRenderer,
                                _backgroundDropShadowSpriteRenderer};
    // Target alphas of a fade-in, in the same order as the plates array; the two must be changed
    // together. The glow's resting alpha is the recorded one, 0 as built, so fading the board in
    // does not light it.
    const float restAlphas[] = {1.0f, _defaultBackgroundGlowColor.a, _defaultBackgroundShadowColor.a,
                                _defaultBackgroundDropShadowColor.a};
    if (!isFadeOut) {
        for (SpriteRenderer* plate : plates) {
            if (plate != nullptr) plate->SetAlpha(0.0f);
        }
    }
    const float duration = isFadeOut ? FADE_OUT_DURATION : FADE_IN_DURATION;
    const engine::Ease ease = isFadeOut ? FADE_OUT_EASE : FADE_IN_EASE;
    _fadeSequence = Tweens::CreateSequence();
    for (size_t i = 0; i < std::size(plates); ++i) {
        if (plates[i] == nullptr) continue;
        // Inserting every fade at 0 runs them side by side; appending would play them one after
        // another.
        _fadeSequence.Insert(0.0f, Tweens::Fade(*plates[i], isFadeOut ? 0.0f : restAlphas[i], duration).SetEase(ease));
    }
}

// Fades and shrinks all plates together. The first callback fires at 0.3 - 0.1 = 0.2 s, shortly
// before the fade ends, and the second when the whole sequence completes, at 0.5 s. The plates are
// left transparent and at scale 0, so Reset must run before the next Initialize.
void WordGridVisualController::PlayLevelWinAnimation(std::function<void()> onBackgroundFadeComplete,
                                                     std::function<void()> onComplete) {
    _levelWinSequence.Kill(true);
    // The glow flash drives the same alpha as the glow fade below, so it must not keep running
    // beside it.
    _glowSequence.Kill(true);
    _levelWinSequence = Tweens::CreateSequence();
    auto fade = [&](SpriteRenderer* renderer, float duration) {
        if (renderer != nullptr) {
            _levelWinSequence.Insert(0.0f, Tweens::Fade(*renderer, 0.0f, duration).SetEase(BACKGROUND_FADE_EASE));
        }
    };
    fade(_backgroundSpriteRenderer, BACKGROUND_FADE_DURATION);
    fade(_backgroundGlowSpriteRenderer, BACKGROUND_GLOW_FADE_DURATION);
    fade(_backgroundShadowSpriteRenderer, BACKGROUND_FADE_DURATION);
    fade(_backgroundDropShadowSpriteRenderer, BACKGROUND_FADE_DURATION);
    for (SpriteRenderer* renderer : {_backgroundSpriteRenderer, _backgroundGlowSpriteRenderer, _backgroundShadowSpriteRenderer,
                                     _backgroundDropShadowSpriteRenderer}) {
        if (renderer == nullptr) continue;
        _levelWinSequence.Insert(0.0f, Tweens::Scale(renderer->GetTransform(), BACKGROUND_SCALE_TARGET, BACKGROUND_SCALE_DURATION)
                                           .SetEase(BACKGROUND_SCALE_EASE));
    }
    _levelWinSequence.InsertCallback(BACKGROUND_FADE_DURATION - BACKGROUND_FADE_CALLBACK_LEAD_TIME,
                                     [callback = std::move(onBackgroundFadeComplete)] {
                                         // Calling an empty std::function throws, so either
                                         // callback may be left out only because of these checks.
                                         if (callback) callback();
                                     });
    // Keeps the full length even when a plate is missing.
    _levelWinSequence.InsertCallback(BACKGROUND_SCALE_DURATION, [] {});
    _levelWinSequence.OnComplete([callback = std::move(onComplete)] {
        if (callback) callback();
    });
}

void WordGridVisualController::PlayStreakEffect() {
    if (_boardStreakEffect != nullptr) _boardStreakEffect->PlayEffect();
}

// One flash lasts 0.3 + 0.15 + 0.3 = 0.75 s: up to full alpha, a hold, and back to 0. A repeated
// call ends the running flash first, so two flashes never compete for the alpha.
void WordGridVisualController::PlayBackgroundGlowEffect() {
    _glowSequence.Kill(true);
    if (_backgroundGlowSpriteRenderer == nullptr) return;
    _glowSequence = Tweens::CreateSequence();
    _glowSequence
        .Append(
            Tweens::Fade(*_backgroundGlowSpriteRenderer, GLOW_FADE_IN_VALUE, GLOW_FADE_IN_DURATION).SetEase(GLOW_FADE_IN_EASE))
        .AppendInterval(GLOW_DELAY_TIME)
        .Append(Tweens::Fade(*_backgroundGlowSpriteRenderer, GLOW_FADE_OUT_VALUE, GLOW_FADE_OUT_DURATION)
                    .SetEase(GLOW_FADE_OUT_EASE));
}
