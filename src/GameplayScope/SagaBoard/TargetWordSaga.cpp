/*
 * Builds one goal group from sprites, labels and particle effects, then passes its state changes
 * to the visual controller on the same object. CreateInstance registers the sprites, makes the
 * pieces, hands them over as one Parts bundle and resets the controller; Initialize then gives the
 * group its word length and count. The remaining count is kept here and decides whether a landing
 * is the last one, so a landing has to be started before the count is lowered. Words are UTF-16 on
 * this side and UTF-8 in the controller, converted where they cross.
 */
#include "GameplayScope/SagaBoard/TargetWordSaga.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ApplicationScope/UI/VorelLetterRevealAnimator.h"
#include "ApplicationScope/UI/VorelText.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using engine::ui::Color;
using engine::ui::SpriteRenderer;

const Color FRAME_COLOR = Color::FromBytes(255, 244, 226, 235);
const Color WRONG_FRAME_COLOR = Color::FromBytes(255, 196, 140, 245);
const Color DONE_FRAME_COLOR = Color::FromBytes(150, 214, 140, 245);
const Color GLOW_COLOR = Color::FromBytes(255, 236, 150);
const Color SLOT_COLOR = Color::FromBytes(214, 196, 176);
const Color BADGE_COLOR = Color::FromBytes(92, 64, 110);
const Color LETTER_COLOR = Color::FromBytes(70, 48, 86);
const Color COUNTER_COLOR = Color::FromBytes(255, 244, 226);
const Color SPARK_COLOR = Color::FromBytes(255, 224, 120);

// Glow under the frames, the slots on them, then the badge, the texts and the tick, sparks on top.
constexpr int GLOW_ORDER = 9;
constexpr int FRAME_ORDER = 10;
constexpr int SLOT_ORDER = 11;
constexpr int BADGE_ORDER = 12;
constexpr int TEXT_ORDER = 13;
constexpr int EFFECT_ORDER = 14;

// Runs for each new group, but registers a sprite only while its name is missing, so later groups
// reuse the same ones. The shapes are white so that each renderer's colour tints them; the tick
// carries its own green and is therefore drawn with white.
void EnsureSprites() {
    using engine::ui::SpriteRegistry;
    using engine::ui::SpriteShape;
    auto once = [](const char* name, engine::Vector2 size, engine::ui::SpriteRecipe recipe,
                   engine::ui::SpriteBorder border = {}) {
        if (!SpriteRegistry::Has(name)) SpriteRegistry::Register(name, size, std::move(recipe), border);
    };
    // Plate and glow get a border because they are resized: slicing leaves the border corners
    // unstretched, so the frame can widen without distorting them.
    once(TargetWordSaga::PLATE_SPRITE, {100, 100},
         {SpriteShape::RoundedRect, Color::White(), Color::Black(), 22.0f, 0.0f, 0.0f, {}}, {24, 24, 24, 24});
    once(TargetWordSaga::GLOW_SPRITE, {100, 100},
         {SpriteShape::RoundedRect, Color::White(), Color::Black(), 40.0f, 0.0f, 0.0f, {}}, {42, 42, 42, 42});
    once(TargetWordSaga::SLOT_SPRITE, {64, 64},
         {SpriteShape::RoundedRect, Color::White(), Color::Black(), 12.0f, 0.0f, 0.0f, {}});
    once(TargetWordSaga::BADGE_SPRITE, {64, 64}, {SpriteShape::Circle, Color::White(), Color::Black(), 0.0f, 0.0f, 0.0f, {}});
    once(TargetWordSaga::SPARK_SPRITE, {32, 32}, {SpriteShape::Circle, Color::White(), Color::Black(), 0.0f, 0.0f, 0.0f, {}});
    once(TargetWordSaga::TICK_SPRITE, {64, 64},
         {SpriteShape::Glyph, Color::FromBytes(60, 150, 70), Color::Clear(), 0.0f, 0.0f, 0.0f, "\xE2\x9C\x93"});
}

// Sliced mode makes SetSize the drawn size in local units, so a piece is resized without scaling
// its object or anything below it.
SpriteRenderer& AddSprite(engine::GameObject& parent, const char* name, const char* sprite, engine::Vector2 size, Color color,
                          int order) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    renderer.SetSize(size);
    renderer.SetColor(color);
    renderer.SetSortingLayerName(TargetWordSaga::SORTING_LAYER);
    renderer.SetSortingOrder(order);
    return renderer;
}

// The engine text has to exist first, because the VorelText is handed it through AddText. Callers
// get the VorelText and reach the engine text through it, as the main label does for its letter
// spacing.
VorelText& AddLabel(engine::GameObject& parent, const char* name, float fontSize, Color color) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetFontSize(fontSize);
    text.SetFontWeight(700);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetWordWrapping(false);
    text.SetColor(color);
    text.SetSortingLayerName(TargetWordSaga::SORTING_LAYER);
    text.SetSortingOrder(TEXT_ORDER);
    auto& label = object.AddComponent<VorelText>();
    label.AddText(text);
    return label;
}

// With play-on-awake and looping off and a zero rate, an effect made here emits nothing by itself.
// The hit effect adds a burst of 14 particles at time 0, which appears once something plays it.
engine::ui::ParticleSystem& AddEffect(engine::GameObject& parent, const char* name) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    auto& effect = object.AddComponent<engine::ui::ParticleSystem>();
    effect.SetParticleSprite(TargetWordSaga::SPARK_SPRITE);
    effect.SetStartColor(SPARK_COLOR);
    effect.SetSortingLayerName(TargetWordSaga::SORTING_LAYER);
    effect.SetSortingOrder(EFFECT_ORDER);
    effect.SetPlayOnAwake(false);
    effect.SetLoop(false);
    effect.SetRateOverTime(0.0f);
    return effect;
}

}  // namespace

TargetWordSaga& TargetWordSaga::CreateInstance(engine::GameObject& parent) {
    EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("TargetWordSaga", &parent);
    auto& view = object.AddComponent<TargetWordSaga>();
    auto& visual = object.AddComponent<TargetWordSagaVisualController>();
    // The header's inline getters use this pointer without a null test, so it has to be set before
    // the view is returned.
    view._visualController = &visual;

    TargetWordSagaVisualController::Parts parts;
    // The frame starts as wide as its horizontal padding alone, with no room for letters yet. The
    // glow is larger by GLOW_MARGIN on every side: its height is 0.46 + 2 * 0.07 = 0.60, which
    // leaves a rim of 0.07 around the frame.
    const float minWidth = visual._backgroundHorizontalPadding;
    SpriteRenderer& glow =
        AddSprite(object, "Glow", GLOW_SPRITE, {minWidth + 2.0f * GLOW_MARGIN, FRAME_HEIGHT + 2.0f * GLOW_MARGIN},
                  GLOW_COLOR.WithAlpha(0.0f), GLOW_ORDER);
    parts.targetGlow = &glow;
    parts.previewBackground = &AddSprite(object, "Frame", PLATE_SPRITE, {minWidth, FRAME_HEIGHT}, FRAME_COLOR, FRAME_ORDER);
    // The three frames share one place and one sorting order. The wrong and done frames start
    // inactive, so a new group shows the plain frame.
    SpriteRenderer& wrong =
        AddSprite(object, "WrongFrame", PLATE_SPRITE, {minWidth, FRAME_HEIGHT}, WRONG_FRAME_COLOR, FRAME_ORDER);
    wrong.GetGameObject().SetActive(false);
    parts.wrongBackground = &wrong;
    SpriteRenderer& done = AddSprite(object, "DoneFrame", PLATE_SPRITE, {minWidth, FRAME_HEIGHT}, DONE_FRAME_COLOR, FRAME_ORDER);
    done.GetGameObject().SetActive(false);
    parts.doneBackground = &done;

    engine::GameObject& letters = engine::GameObject::Create("Letters", &object);
    parts.lettersRoot = &letters;
    // All 12 slots are made up front and left inactive, so a pooled group can take another word
    // length without creating objects. The three lists grow together: index i is the same slot in
    // each. The letter is a sibling of the preview area, not its child, so either can be hidden
    // without the other.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        engine::GameObject& root = engine::GameObject::Create("Slot", &letters);
        engine::GameObject& area = engine::GameObject::Create("PreviewArea", &root);
        AddSprite(area, "SlotBackground", SLOT_SPRITE, {SLOT_SIZE, SLOT_SIZE}, SLOT_COLOR, SLOT_ORDER);
        VorelText& letter = AddLabel(root, "Letter", MAIN_FONT_SIZE, LETTER_COLOR);
        letter.GetGameObject().SetActive(false);
        root.SetActive(false);
        parts.letterRoots.push_back(&root);
        parts.letterPreviewAreas.push_back(&area);
        parts.letterTexts.push_back(&letter);
    }

    VorelText& main = AddLabel(object, "MainText", MAIN_FONT_SIZE, LETTER_COLOR);
    // Letters about one slot apart, so the word sits over its slots.
    if (engine::ui::Text* text = main.GetMainText()) text->SetCharacterSpacing(30.0f);
    auto& reveal = main.GetGameObject().AddComponent<VorelLetterRevealAnimator>();
    reveal.SetText(&main);
    main.GetGameObject().SetActive(false);
    parts.mainText = &main;
    parts.mainTextRevealAnimator = &reveal;

    // Badge and number hang from one root, so moving or scaling that root carries both.
    engine::GameObject& counter = engine::GameObject::Create("Counter", &object);
    AddSprite(counter, "Badge", BADGE_SPRITE, {BADGE_SIZE, BADGE_SIZE}, BADGE_COLOR, BADGE_ORDER);
    parts.counterRoot = &counter.GetTransform();
    parts.counterText = &AddLabel(counter, "CounterText", COUNTER_FONT_SIZE, COUNTER_COLOR);

    SpriteRenderer& tick = AddSprite(object, "Tick", TICK_SPRITE, {TICK_SIZE, TICK_SIZE}, Color::White(), TEXT_ORDER);
    tick.GetGameObject().SetActive(false);
    parts.doneTick = &tick;

    engine::ui::ParticleSystem& hit = AddEffect(object, "HitEffect");
    hit.SetDuration(0.4f);
    hit.SetStartLifetime(0.25f, 0.45f);
    hit.SetStartSpeed(0.6f, 1.4f);
    hit.SetStartSize(0.04f, 0.08f);
    hit.SetBursts({{0.0f, 14}});
    parts.hitEffect = &hit;
    engine::ui::ParticleSystem& stars = AddEffect(object, "StarsEffect");
    stars.SetEdgeShape(true);
    stars.SetShapeRadius(minWidth / 2.0f);
    stars.SetStartLifetime(0.4f, 0.7f);
    stars.SetStartSpeed(0.1f, 0.3f);
    stars.SetStartSize(0.03f, 0.06f);
    parts.starsEffect = &stars;

    // The pieces go in before Reset, so the controller has them when it is put into its starting
    // state. TargetWordSaga::Reset calls the same method, so new and reused groups begin alike.
    visual.SetParts(parts);
    visual.Reset();
    return view;
}

// ---- building ----

void TargetWordSaga::Initialize(int wordLength, int totalWordCount) {
    // Negative input becomes 0. Every word is still to be found, so the remaining count starts at
    // the total: Initialize(5, 3) gives length 5 with 3 of 3 left.
    _wordLength = std::max(0, wordLength);
    _totalWordCount = std::max(0, totalWordCount);
    _remainingWordCount = _totalWordCount;
    GetTransform().SetLocalScale(engine::Vector3::One());
    Visual().Initialize(_wordLength, _totalWordCount);
    Visual().ApplyCountInstant(_remainingWordCount);
}

void TargetWordSaga::Reset() {
    // The fade is undone first, so the colours it puts back cannot overwrite what the controller's
    // reset sets after it.
    RestoreGoalsFade();
    _wordLength = _totalWordCount = _remainingWordCount = 0;
    Visual().Reset();
    GetTransform().SetLocalScale(engine::Vector3::One());
}

std::u16string TargetWordSaga::ShownWord() const { return engine::text::Utf8ToUtf16(Visual().ShownWord()); }

// ---- animations ----

void TargetWordSaga::PlayWordFoundAnimation(const std::u16string& word, std::function<void()> onBounceComplete,
                                            std::function<void()> onLettersHidden) {
    // The count is read before this word is taken off it: 1 left means this landing is the last, 2
    // left means it is not. Lowering the count from 2 to 1 before this call would make the landing
    // play as the last one too early.
    Visual().PlayWordRevealAnimation(engine::text::Utf16ToUtf8(word), _remainingWordCount < 2, std::move(onBounceComplete),
                                     std::move(onLettersHidden));
}

void TargetWordSaga::PlayAlreadyFoundAnimation(const std::u16string& word, float shakeStartDelay) {
    Visual().PlayAlreadyFoundAnimation(engine::text::Utf16ToUtf8(word), shakeStartDelay);
}

void TargetWordSaga::PlayCountDecreaseAnimation(int remainingWordCount) {
    // Takes the new count, not the number of words to remove. It is stored before the animation
    // starts, so RemainingWordCount already returns the new value while the animation runs.
    _remainingWordCount = std::max(0, remainingWordCount);
    Visual().PlayCountDecreaseAnimation(_remainingWordCount);
}

// Clamps and stores like the animated form, then shows the count without a transition.
// SetRemainingWordCount, by contrast, stores the value as given and leaves the display alone.
void TargetWordSaga::ApplyCountInstant(int remainingWordCount) {
    _remainingWordCount = std::max(0, remainingWordCount);
    Visual().ApplyCountInstant(_remainingWordCount);
}

// ---- goals fade ----

void TargetWordSaga::CacheGoalsFadeRestColors() { _goalsFader.CacheRestColors(GetGameObject()); }

void TargetWordSaga::PlayGoalsFade(bool isFadeOut, float duration, engine::Ease ease) {
    _goalsFader.Play(GetGameObject(), isFadeOut, duration, ease);
}

// Takes no object, unlike the two calls above: the fader works from what it already holds.
void TargetWordSaga::RestoreGoalsFade() { _goalsFader.Restore(); }

// The absolute value keeps the height positive under a flipped parent: a content height of 0.46 at
// a world scale of -0.5 gives 0.23.
float TargetWordSaga::GetContentWorldHeight() const { return GetContentHeight() * std::abs(GetTransform().LossyScale().y); }
