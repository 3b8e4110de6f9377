/*
 * Draws a flash and dot bursts along the four edges of a rectangle, using child objects it creates
 * itself. Build comes first: it makes one anchor per side, each holding a line and a dot emitter.
 * Initialize then moves the anchors to the edges and fits lines and emitters to the board's size.
 * PlayEffect starts the particles through the root system and fades all lines in one tween
 * sequence, which Reset and OnDestroy kill.
 */
#include "GameplayScope/Board/Elements/BoardStreakEffectView.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"

namespace {
using engine::ui::Color;
constexpr const char* DOT_SPRITE = "Board/StreakDot";
constexpr const char* LINE_SPRITE = "Board/StreakLine";
constexpr float LINE_THICKNESS = 0.05f;
constexpr Color STREAK_COLOR = Color::FromBytes(255, 226, 140);

// The registry is shared by name, so the Has checks let a second view reuse the sprites. Both
// shapes are white, which leaves the tint to the line renderer or the emitter.
void RegisterSprites() {
    if (!engine::ui::SpriteRegistry::Has(DOT_SPRITE)) {
        engine::ui::SpriteRegistry::Register(
            DOT_SPRITE, {32, 32}, {engine::ui::SpriteShape::Circle, Color::White(), Color::White(), 0.0f, 0.0f, 0.0f, {}});
    }
    if (!engine::ui::SpriteRegistry::Has(LINE_SPRITE)) {
        engine::ui::SpriteRegistry::Register(
            LINE_SPRITE, {32, 32}, {engine::ui::SpriteShape::RoundedRect, Color::White(), Color::White(), 8.0f, 0.0f, 0.0f, {}});
    }
}

engine::ui::SpriteRenderer& AddLine(engine::Transform& anchor, const char* name, bool horizontal, const char* layer, int order) {
    engine::GameObject& object = engine::GameObject::Create(name, &anchor.GetGameObject());
    auto& line = object.AddComponent<engine::ui::SpriteRenderer>();
    line.SetSprite(LINE_SPRITE);
    line.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    // Unit length along its edge, so the transform's scale is the edge's length.
    line.SetSize(horizontal ? engine::Vector2{1.0f, LINE_THICKNESS} : engine::Vector2{LINE_THICKNESS, 1.0f});
    // Starts at alpha 0: the line stays invisible until PlayEffect fades it in.
    line.SetColor(STREAK_COLOR.WithAlpha(0.0f));
    line.SetSortingLayerName(layer);
    line.SetSortingOrder(order);
    return line;
}

engine::ui::ParticleSystem& AddDots(engine::Transform& anchor, const char* name, bool horizontal, const char* layer, int order) {
    engine::GameObject& object = engine::GameObject::Create(name, &anchor.GetGameObject());
    // The edge shape runs along the object's x axis: the side edges turn it upright.
    if (!horizontal) object.GetTransform().SetLocalRotationZ(90.0f);
    auto& dots = object.AddComponent<engine::ui::ParticleSystem>();
    dots.SetPlayOnAwake(false);
    dots.SetLoop(false);
    dots.SetDuration(0.8f);
    dots.SetEdgeShape(true);
    // No steady emission: the dots come from the single burst that UpdateDotsParticleSettings
    // sets.
    dots.SetRateOverTime(0.0f);
    dots.SetStartLifetime(0.45f, 0.8f);
    dots.SetStartSpeed(0.05f, 0.35f);
    dots.SetStartSize(0.06f, 0.12f);
    dots.SetEndSizeFactor(0.3f);
    dots.SetStartColor(STREAK_COLOR);
    dots.SetParticleSprite(DOT_SPRITE);
    dots.SetSortingLayerName(layer);
    dots.SetSortingOrder(order);
    return dots;
}
}  // namespace

void BoardStreakEffectView::Build(const char* sortingLayer, int sortingOrder) {
    RegisterSprites();
    engine::GameObject& root = GetGameObject();
    // The root system has neither a rate nor bursts, so it emits nothing itself. It gives
    // PlayEffect and Reset one place from which to start and stop the emitters below it.
    _particleSystem = &root.AddComponent<engine::ui::ParticleSystem>();
    _particleSystem->SetPlayOnAwake(false);
    _particleSystem->SetLoop(false);
    _particleSystem->SetRateOverTime(0.0f);
    _particleSystem->SetBursts({});
    _particleSystem->SetDuration(0.8f);
    auto anchor = [&root](const char* name) -> engine::Transform* {
        return &engine::GameObject::Create(name, &root).GetTransform();
    };
    _upParent = anchor("Up");
    _rightParent = anchor("Right");
    _downParent = anchor("Down");
    _leftParent = anchor("Left");
    _upLineTransform = &AddLine(*_upParent, "UpLine", true, sortingLayer, sortingOrder).GetTransform();
    _rightLineTransform = &AddLine(*_rightParent, "RightLine", false, sortingLayer, sortingOrder).GetTransform();
    _downLineTransform = &AddLine(*_downParent, "DownLine", true, sortingLayer, sortingOrder).GetTransform();
    _leftLineTransform = &AddLine(*_leftParent, "LeftLine", false, sortingLayer, sortingOrder).GetTransform();
    // The dots sort one order above the lines, so they draw over them.
    _upDotsParticle = &AddDots(*_upParent, "UpDots", true, sortingLayer, sortingOrder + 1);
    _rightDotsParticle = &AddDots(*_rightParent, "RightDots", false, sortingLayer, sortingOrder + 1);
    _downDotsParticle = &AddDots(*_downParent, "DownDots", true, sortingLayer, sortingOrder + 1);
    _leftDotsParticle = &AddDots(*_leftParent, "LeftDots", false, sortingLayer, sortingOrder + 1);
}

void BoardStreakEffectView::Initialize(engine::Vector3 localPosition, float width, float height, int widthSegments,
                                       int heightSegments) {
    GetTransform().SetLocalPosition(localPosition);
    // Before Build there is nothing to lay out. One check is enough, since Build sets all the
    // child pointers together.
    if (_upParent == nullptr) return;
    // Each anchor goes to the middle of its side: a board 6 wide and 4 high puts Up at y = 2,
    // Right at x = 3, Down at y = -2 and Left at x = -3.
    _upParent->SetLocalPosition({0.0f, height / 2.0f, 0.0f});
    _rightParent->SetLocalPosition({width / 2.0f, 0.0f, 0.0f});
    _downParent->SetLocalPosition({0.0f, -height / 2.0f, 0.0f});
    _leftParent->SetLocalPosition({-width / 2.0f, 0.0f, 0.0f});
    // Just the axis along the edge is scaled. The other stays at 1, so a longer edge does not get
    // a thicker line.
    _upLineTransform->SetLocalScale({width, 1.0f, 1.0f});
    _downLineTransform->SetLocalScale({width, 1.0f, 1.0f});
    _rightLineTransform->SetLocalScale({1.0f, height, 1.0f});
    _leftLineTransform->SetLocalScale({1.0f, height, 1.0f});
    // The top and bottom emitters take the width's segment count, the side emitters the height's,
    // so every edge gets the same number of dots per letter.
    UpdateDotsParticleSettings(*_upDotsParticle, widthSegments);
    UpdateDotsParticleSettings(*_downDotsParticle, widthSegments);
    UpdateDotsParticleSettings(*_rightDotsParticle, heightSegments);
    UpdateDotsParticleSettings(*_leftDotsParticle, heightSegments);
}

// Both values grow linearly with the letters: 5 letters give a radius of 0.6 + 0.3 * 5 = 2.1 and a
// burst of 3 * 5 = 15 dots at time 0.
void BoardStreakEffectView::UpdateDotsParticleSettings(engine::ui::ParticleSystem& dotsParticle, int letterCount) {
    dotsParticle.SetShapeRadius(DOTS_RADIUS_BASE + DOTS_RADIUS_PER_LETTER * static_cast<float>(letterCount));
    dotsParticle.SetBursts({{0.0f, DOTS_EMISSION_COUNT_PER_LETTER * letterCount}});
}

void BoardStreakEffectView::PlayEffect() {
    if (_particleSystem == nullptr) return;
    _particleSystem->Play(true);
    // An effect played again during a flash must end the old sequence first, or two sequences
    // would drive the same alphas.
    _lineFlashSequence.Kill(false);
    _lineFlashSequence = engine::Tweens::CreateSequence();
    for (engine::Transform* line : {_upLineTransform, _rightLineTransform, _downLineTransform, _leftLineTransform}) {
        auto* renderer = line != nullptr ? line->GetGameObject().GetComponent<engine::ui::SpriteRenderer>() : nullptr;
        if (renderer == nullptr) continue;
        // A flash killed part way leaves its alpha where it stood, so the new one starts from 0
        // again.
        renderer->SetAlpha(0.0f);
        // Every line's fades go in at the same times, so the edges flash together: up to 0.85 by
        // 0.12, then back to 0 by 0.12 + 0.45 = 0.57.
        _lineFlashSequence.Insert(
            0.0f, engine::Tweens::Fade(*renderer, LINE_FLASH_ALPHA, LINE_FLASH_IN_DURATION).SetEase(engine::Ease::OutSine));
        _lineFlashSequence.Insert(LINE_FLASH_IN_DURATION,
                                  engine::Tweens::Fade(*renderer, 0.0f, LINE_FLASH_OUT_DURATION).SetEase(engine::Ease::InSine));
    }
}

// The flash is killed before the alphas are cleared, so no running fade can make a line visible
// again. The null checks let this run before Build too.
void BoardStreakEffectView::Reset() {
    _lineFlashSequence.Kill(false);
    _lineFlashSequence = {};
    if (_particleSystem != nullptr) _particleSystem->Stop(true, true);
    for (engine::Transform* line : {_upLineTransform, _rightLineTransform, _downLineTransform, _leftLineTransform}) {
        auto* renderer = line != nullptr ? line->GetGameObject().GetComponent<engine::ui::SpriteRenderer>() : nullptr;
        if (renderer != nullptr) renderer->SetAlpha(0.0f);
    }
}

// The sequence's fades refer to the line renderers, so it must not go on running after this
// component is destroyed.
void BoardStreakEffectView::OnDestroy() { _lineFlashSequence.Kill(false); }
