#include "GameplayScope/SagaBoard/TargetWordSaga.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using engine::Tweens;
using engine::ui::Color;
using engine::ui::SpriteRenderer;
using engine::ui::Text;

const Color PLATE_COLOR = Color::FromBytes(255, 244, 226, 235);
const Color SLOT_COLOR = Color::FromBytes(214, 196, 176);
const Color COMPLETED_SLOT_COLOR = Color::FromBytes(120, 196, 120);
const Color LETTER_COLOR = Color::FromBytes(70, 48, 86);
const Color ALREADY_FOUND_LETTER_COLOR = Color::FromBytes(196, 120, 40);
const Color COUNTER_COLOR = Color::FromBytes(92, 64, 110);

// Plate and slot order under the letters, the counter and the tick.
constexpr int PLATE_ORDER = 10;
constexpr int SLOT_ORDER = 11;
constexpr int TEXT_ORDER = 12;

void EnsureSprites() {
    using engine::ui::SpriteRegistry;
    using engine::ui::SpriteShape;
    if (!SpriteRegistry::Has(TargetWordSaga::PLATE_SPRITE)) {
        SpriteRegistry::Register(TargetWordSaga::PLATE_SPRITE, {100, 100},
                                 {SpriteShape::RoundedRect, Color::White(), Color::Black(), 22.0f, 0.0f, 0.0f, {}});
    }
    if (!SpriteRegistry::Has(TargetWordSaga::SLOT_SPRITE)) {
        SpriteRegistry::Register(TargetWordSaga::SLOT_SPRITE, {64, 64},
                                 {SpriteShape::RoundedRect, Color::White(), Color::Black(), 12.0f, 0.0f, 0.0f, {}});
    }
    if (!SpriteRegistry::Has(TargetWordSaga::TICK_SPRITE)) {
        SpriteRegistry::Register(TargetWordSaga::TICK_SPRITE, {64, 64},
                                 {SpriteShape::Glyph, Color::FromBytes(70, 170, 80), Color::Clear(), 0.0f, 0.0f, 0.0f,
                                  "\xE2\x9C\x93"});
    }
}

SpriteRenderer& AddSprite(engine::GameObject& parent, const char* name, const char* sprite, engine::Vector2 size,
                          Color color, int order) {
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

Text& AddText(engine::GameObject& parent, const char* name, float fontSize, Color color) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    auto& text = object.AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(color);
    text.SetSortingLayerName(TargetWordSaga::SORTING_LAYER);
    text.SetSortingOrder(TEXT_ORDER);
    return text;
}

}  // namespace

TargetWordSaga& TargetWordSaga::CreateInstance(engine::GameObject& parent) {
    EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("TargetWordSaga", &parent);
    auto& view = object.AddComponent<TargetWordSaga>();
    view._plate = &AddSprite(object, "Plate", PLATE_SPRITE, {MIN_CONTENT_WIDTH, CONTENT_HEIGHT}, PLATE_COLOR, PLATE_ORDER);
    engine::GameObject& row = engine::GameObject::Create("LetterRow", &object);
    row.GetTransform().SetLocalPosition({0.0f, LETTER_ROW_Y, 0.0f});
    view._row = &row;
    Text& counter = AddText(object, "Counter", COUNTER_FONT_SIZE, COUNTER_COLOR);
    counter.GetTransform().SetLocalPosition({0.0f, COUNTER_Y, 0.0f});
    view._counterText = &counter;
    SpriteRenderer& tick = AddSprite(object, "Tick", TICK_SPRITE, {TICK_SIZE, TICK_SIZE}, Color::White(), TEXT_ORDER);
    tick.GetTransform().SetLocalPosition({0.0f, COUNTER_Y, 0.0f});
    tick.GetGameObject().SetActive(false);
    view._tick = &tick;
    return view;
}

// ---- building ----

void TargetWordSaga::Initialize(int wordLength, int totalWordCount) {
    KillAnimations();
    _wordLength = std::max(0, wordLength);
    _totalWordCount = std::max(0, totalWordCount);
    _remainingWordCount = _totalWordCount;
    _shownWord.clear();
    EnsureSlots(_wordLength);
    LayOut();
    HideWordInRow();
    ShowCompletedInstant(_remainingWordCount <= 0);
    RefreshCounter();
    GetTransform().SetLocalScale(engine::Vector3::One());
}

void TargetWordSaga::Reset() {
    if (_bounceCallback) *_bounceCallback = {};
    if (_lettersHiddenCallback) *_lettersHiddenCallback = {};
    _bounceCallback.reset();
    _lettersHiddenCallback.reset();
    KillAnimations();
    RestoreGoalsFade();
    HideWordInRow();
    ShowCompletedInstant(false);
    _wordLength = _totalWordCount = _remainingWordCount = 0;
    GetTransform().SetLocalScale(engine::Vector3::One());
}

void TargetWordSaga::EnsureSlots(int count) {
    engine::GameObject* row = _row.Get();
    if (row == nullptr) return;
    while (static_cast<int>(_slots.size()) < count) {
        SpriteRenderer& slot = AddSprite(*row, "Slot", SLOT_SPRITE, {SLOT_SIZE, SLOT_SIZE}, SLOT_COLOR, SLOT_ORDER);
        Text& letter = AddText(slot.GetGameObject(), "Letter", LETTER_FONT_SIZE, LETTER_COLOR);
        letter.SetEnabled(false);
        _slots.emplace_back(&slot);
        _letters.emplace_back(&letter);
    }
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (SpriteRenderer* slot = _slots[i].Get()) slot->GetGameObject().SetActive(static_cast<int>(i) < count);
    }
}

void TargetWordSaga::LayOut() {
    if (SpriteRenderer* plate = _plate.Get()) plate->SetSize({GetContentWidth(), CONTENT_HEIGHT});
    const float step = SLOT_SIZE + SLOT_GAP;
    const float first = -static_cast<float>(_wordLength - 1) * step / 2.0f;
    for (int i = 0; i < _wordLength && i < static_cast<int>(_slots.size()); ++i) {
        if (SpriteRenderer* slot = _slots[static_cast<size_t>(i)].Get()) {
            slot->GetTransform().SetLocalPosition({first + static_cast<float>(i) * step, 0.0f, 0.0f});
        }
    }
    if (engine::GameObject* row = _row.Get()) {
        row->GetTransform().SetLocalPosition({0.0f, LETTER_ROW_Y, 0.0f});
        _restRowX = 0.0f;
    }
}

void TargetWordSaga::ShowWordInRow(const std::u16string& word, Color letterColor) {
    _shownWord = word;
    for (size_t i = 0; i < _letters.size(); ++i) {
        Text* letter = _letters[i].Get();
        if (letter == nullptr) continue;
        Tweens::KillTweensOf(*letter);
        const bool shown = i < word.size() && static_cast<int>(i) < _wordLength;
        letter->SetEnabled(shown);
        if (!shown) continue;
        letter->SetText(engine::text::Utf16ToUtf8(std::u16string(1, word[i])));
        letter->SetColor(letterColor);
    }
}

void TargetWordSaga::HideWordInRow() {
    _shownWord.clear();
    for (auto& ref : _letters) {
        if (Text* letter = ref.Get()) {
            Tweens::KillTweensOf(*letter);
            letter->SetEnabled(false);
        }
    }
}

void TargetWordSaga::RefreshCounter() {
    if (Text* counter = _counterText.Get()) counter->SetText(std::to_string(std::max(0, _remainingWordCount)));
}

void TargetWordSaga::ShowCompletedInstant(bool completed) {
    _isShowingCompleted = completed;
    if (Text* counter = _counterText.Get()) {
        counter->SetEnabled(!completed);
        counter->GetTransform().SetLocalScale(engine::Vector3::One());
    }
    if (SpriteRenderer* tick = _tick.Get()) {
        tick->GetGameObject().SetActive(completed);
        tick->GetTransform().SetLocalScale(engine::Vector3::One());
    }
    for (auto& ref : _slots) {
        if (SpriteRenderer* slot = ref.Get()) {
            const float alpha = slot->GetColor().a;
            slot->SetColor((completed ? COMPLETED_SLOT_COLOR : SLOT_COLOR).WithAlpha(alpha));
        }
    }
}

void TargetWordSaga::KillAnimations() {
    _wordFoundSequence.Kill();
    _counterSequence.Kill();
    _completedSequence.Kill();
    StopAlreadyFoundAnimation();
    GetTransform().SetLocalScale(engine::Vector3::One());
    if (Text* counter = _counterText.Get()) counter->GetTransform().SetLocalScale(engine::Vector3::One());
    if (SpriteRenderer* tick = _tick.Get()) tick->GetTransform().SetLocalScale(engine::Vector3::One());
}

// ---- animations ----

void TargetWordSaga::PlayWordFoundAnimation(const std::u16string& word, std::function<void()> onBounceComplete,
                                            std::function<void()> onLettersHidden) {
    // A new landing cuts the running one short; its callbacks still run so no move is left open.
    if (_wordFoundSequence.IsActive()) _wordFoundSequence.Kill(true);
    StopAlreadyFoundAnimation();
    const bool isLastWord = _remainingWordCount < 2;
    ShowWordInRow(word, LETTER_COLOR);

    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(engine::Vector3::One());
    const float down = std::max(0.0f, _hitBounceDownDuration);
    const float bounceEnd = down + HIT_BOUNCE_UP_DURATION;
    const float hiddenAt = bounceEnd + LANDED_LETTERS_HOLD_DURATION;
    engine::WeakRef<TargetWordSaga> self = this;

    // Callbacks run once, from the sequence or from a kill that completes it.
    auto bounceDone = std::make_shared<std::function<void()>>(std::move(onBounceComplete));
    auto lettersHidden = std::make_shared<std::function<void()>>(std::move(onLettersHidden));
    _bounceCallback = bounceDone;
    _lettersHiddenCallback = lettersHidden;
    auto runOnce = [](const std::shared_ptr<std::function<void()>>& callback) {
        if (auto run = std::exchange(*callback, {})) run();
    };

    _wordFoundSequence = Tweens::CreateSequence();
    _wordFoundSequence.Insert(0.0f, Tweens::Scale(transform, _hitBounceDownScale, down).SetEase(_hitBounceDownEase))
        .Insert(down, Tweens::Scale(transform, 1.0f, HIT_BOUNCE_UP_DURATION).SetEase(engine::Ease::OutBack))
        .InsertCallback(bounceEnd, [bounceDone, runOnce] { runOnce(bounceDone); });
    if (!isLastWord) {
        // The letters fade out of the row; the last word's letters give way to the tick at once.
        for (auto& ref : _letters) {
            if (Text* letter = ref.Get()) {
                _wordFoundSequence.Insert(hiddenAt - LANDED_LETTERS_FADE_DURATION,
                                          Tweens::Fade(*letter, 0.0f, LANDED_LETTERS_FADE_DURATION));
            }
        }
    }
    _wordFoundSequence.InsertCallback(hiddenAt, [self, lettersHidden, runOnce] {
        if (TargetWordSaga* view = self.Get()) view->HideWordInRow();
        runOnce(lettersHidden);
    });
    _wordFoundSequence.OnKill([bounceDone, lettersHidden, runOnce] {
        runOnce(bounceDone);
        runOnce(lettersHidden);
    });
    _wordFoundSequence.SetLink(GetGameObject());
}

void TargetWordSaga::FinishWordFoundAnimation() {
    if (_wordFoundSequence.IsActive()) _wordFoundSequence.Kill(true);
}

void TargetWordSaga::PlayCountDecreaseAnimation(int remaining) {
    _remainingWordCount = std::max(0, remaining);
    _counterSequence.Kill();
    Text* counter = _counterText.Get();
    if (counter == nullptr) return;
    engine::Transform& transform = counter->GetTransform();
    transform.SetLocalScale(engine::Vector3::One());
    engine::WeakRef<TargetWordSaga> self = this;
    _counterSequence = Tweens::CreateSequence();
    _counterSequence.Append(Tweens::Scale(transform, COUNTER_PUNCH_SCALE, COUNTER_PUNCH_DURATION).SetEase(engine::Ease::OutQuad))
        .AppendCallback([self] {
            if (TargetWordSaga* view = self.Get()) view->RefreshCounter();
        })
        .Append(Tweens::Scale(transform, 1.0f, COUNTER_PUNCH_DURATION).SetEase(engine::Ease::InQuad));
    _counterSequence.SetLink(GetGameObject());
}

void TargetWordSaga::ApplyCountInstant(int remaining) {
    _counterSequence.Kill();
    _completedSequence.Kill();
    _remainingWordCount = std::max(0, remaining);
    RefreshCounter();
    ShowCompletedInstant(_remainingWordCount <= 0);
}

void TargetWordSaga::PlayCompletedAnimation() {
    _completedSequence.Kill();
    _counterSequence.Kill();
    RefreshCounter();
    ShowCompletedInstant(true);
    SpriteRenderer* tick = _tick.Get();
    if (tick == nullptr) return;
    engine::Transform& transform = tick->GetTransform();
    transform.SetLocalScale(engine::Vector3::Zero());
    _completedSequence = Tweens::CreateSequence();
    _completedSequence.Append(Tweens::Scale(transform, TICK_SCALE_UP, TICK_SCALE_UP_DURATION).SetEase(engine::Ease::OutQuad))
        .Append(Tweens::Scale(transform, TICK_SCALE_DOWN, TICK_SCALE_DOWN_DURATION).SetEase(engine::Ease::InOutQuad))
        .Append(Tweens::Scale(transform, 1.0f, TICK_SETTLE_DURATION).SetEase(engine::Ease::OutQuad));
    _completedSequence.SetLink(GetGameObject());
}

void TargetWordSaga::PlayAlreadyFoundAnimation(const std::u16string& word, float shakeStartDelay) {
    StopAlreadyFoundAnimation();
    // A landing owns the letter row; the shake then moves only the group.
    if (!_wordFoundSequence.IsActive()) ShowWordInRow(word, ALREADY_FOUND_LETTER_COLOR);
    engine::GameObject* row = _row.Get();
    if (row == nullptr) return;
    engine::Transform& transform = row->GetTransform();
    _restRowX = transform.LocalPosition().x;
    const float step = SHAKE_DURATION / static_cast<float>(SHAKE_STEP_COUNT + 1);
    float at = std::max(0.0f, shakeStartDelay);
    engine::WeakRef<TargetWordSaga> self = this;
    _alreadyFoundSequence = Tweens::CreateSequence();
    for (int i = 0; i < SHAKE_STEP_COUNT; ++i) {
        const float x = _restRowX + (i % 2 == 0 ? SHAKE_OFFSET : -SHAKE_OFFSET);
        _alreadyFoundSequence.Insert(at, Tweens::LocalMoveX(transform, x, step).SetEase(engine::Ease::OutSine));
        at += step;
    }
    _alreadyFoundSequence.Insert(at, Tweens::LocalMoveX(transform, _restRowX, step).SetEase(engine::Ease::OutSine));
    at += step + ALREADY_FOUND_HOLD_DURATION;
    _alreadyFoundSequence.InsertCallback(at, [self] {
        TargetWordSaga* view = self.Get();
        if (view != nullptr && !view->_wordFoundSequence.IsActive()) view->HideWordInRow();
    });
    _alreadyFoundSequence.SetLink(GetGameObject());
}

void TargetWordSaga::StopAlreadyFoundAnimation() {
    if (!_alreadyFoundSequence.IsActive()) return;
    _alreadyFoundSequence.Kill();
    if (engine::GameObject* row = _row.Get()) row->GetTransform().SetLocalPosition({_restRowX, LETTER_ROW_Y, 0.0f});
    if (!_wordFoundSequence.IsActive()) HideWordInRow();
}

// ---- goals fade ----

void TargetWordSaga::CacheGoalsFadeRestColors() { _goalsFader.CacheRestColors(GetGameObject()); }

void TargetWordSaga::PlayGoalsFade(bool isFadeOut, float duration, engine::Ease ease) {
    _goalsFader.Play(GetGameObject(), isFadeOut, duration, ease);
}

void TargetWordSaga::RestoreGoalsFade() { _goalsFader.Restore(); }

void TargetWordSaga::StopForLevelWinFade() {
    // The landing's callbacks have already counted the word; what is left is only motion.
    if (_wordFoundSequence.IsActive()) _wordFoundSequence.Kill(true);
    _counterSequence.Kill();
    RefreshCounter();
    if (_completedSequence.IsActive()) _completedSequence.Kill();
    KillAnimations();
}

// ---- sizes and positions ----

float TargetWordSaga::GetContentWidth() const {
    const float row = static_cast<float>(_wordLength) * SLOT_SIZE + static_cast<float>(std::max(0, _wordLength - 1)) * SLOT_GAP;
    return std::max(MIN_CONTENT_WIDTH, row + 2.0f * HORIZONTAL_PADDING);
}

float TargetWordSaga::GetContentWorldHeight() const { return CONTENT_HEIGHT * std::abs(GetTransform().LossyScale().y); }

engine::Vector3 TargetWordSaga::GetWorldPosition() const { return GetTransform().Position(); }

engine::Vector3 TargetWordSaga::GetFlightTargetPosition() const {
    return GetTransform().TransformPoint({0.0f, LETTER_ROW_Y, 0.0f});
}

float TargetWordSaga::GetSecondsUntilCompletedTickEnds() const {
    return _hitBounceDownDuration + HIT_BOUNCE_UP_DURATION + LANDED_LETTERS_HOLD_DURATION + TICK_SCALE_UP_DURATION +
           TICK_SCALE_DOWN_DURATION + TICK_SETTLE_DURATION;
}

bool TargetWordSaga::ContainsWorldPoint(engine::Vector3 worldPoint) const {
    const SpriteRenderer* plate = _plate.Get();
    return plate != nullptr && GetGameObject().ActiveInHierarchy() && plate->ContainsWorldPoint(worldPoint.XY());
}
