/*
 * Shows a hint word as a centred row of slots whose letters are uncovered one by one. Show lays
 * out the word and hides its letters, RevealLetterAt and ApplyRevealedLettersInstant uncover them,
 * PlayFoundAnimation fades the whole row out, and Reset clears the view for reuse. Slots and
 * letters share an index, and a letter counts as revealed when its text is enabled. The reveal and
 * found sequences are stopped before the state they animate is set anew.
 */
#include "GameplayScope/SagaBoard/SagaHintView.h"

#include <algorithm>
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
const Color SLOT_COLOR = Color::FromBytes(255, 244, 226);
const Color LETTER_COLOR = Color::FromBytes(70, 48, 86);
}  // namespace

SagaHintView& SagaHintView::CreateInstance(engine::GameObject& parent) {
    using engine::ui::SpriteRegistry;
    // The sprite is shared by all hint views, so only the first one registers it.
    if (!SpriteRegistry::Has(SLOT_SPRITE)) {
        SpriteRegistry::Register(SLOT_SPRITE, {64, 64},
                                 {engine::ui::SpriteShape::RoundedRect, Color::White(), Color::Black(), 12.0f, 0.0f, 0.0f, {}});
    }
    engine::GameObject& object = engine::GameObject::Create("SagaHintView", &parent);
    return object.AddComponent<SagaHintView>();
}

// Only ever adds slots; a shorter word later reuses the first ones and Show switches the rest off.
void SagaHintView::EnsureSlots(int count) {
    while (static_cast<int>(_slots.size()) < count) {
        engine::GameObject& slotObject = engine::GameObject::Create("Slot", &GetGameObject());
        auto& slot = slotObject.AddComponent<engine::ui::SpriteRenderer>();
        slot.SetSprite(SLOT_SPRITE);
        slot.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
        slot.SetSize({SLOT_SIZE, SLOT_SIZE});
        slot.SetColor(SLOT_COLOR);
        slot.SetSortingLayerName(SORTING_LAYER);
        slot.SetSortingOrder(10);
        engine::GameObject& letterObject = engine::GameObject::Create("Letter", &slotObject);
        auto& letter = letterObject.AddComponent<engine::ui::Text>();
        letter.SetFontSize(LETTER_FONT_SIZE);
        letter.SetAlignment(engine::ui::TextAlignment::Center);
        letter.SetColor(LETTER_COLOR);
        letter.SetSortingLayerName(SORTING_LAYER);
        letter.SetSortingOrder(11);
        // Disabled means not yet revealed, and IsLetterRevealed reads this very flag.
        letter.SetEnabled(false);
        _slots.emplace_back(&slot);
        _letters.emplace_back(&letter);
    }
}

void SagaHintView::Show(const std::u16string& word) {
    // Finishes a pending reveal before _word changes, so its callback still sees the old word.
    _revealSequence.Kill(true);
    _foundSequence.Kill();
    _word = word;
    GetGameObject().SetActive(true);
    GetTransform().SetLocalScale(engine::Vector3::One());
    SetAlpha(1.0f);
    // Counts UTF-16 code units, each of which gets a slot of its own.
    const int count = static_cast<int>(word.size());
    EnsureSlots(count);
    const float step = SLOT_SIZE + SLOT_GAP;
    // Centres the row on the object: three letters start at -step and end at +step, a single one
    // sits at 0. For an empty word the value does not matter, as no slot is used.
    const float first = -static_cast<float>(count - 1) * step / 2.0f;
    for (size_t i = 0; i < _slots.size(); ++i) {
        engine::ui::SpriteRenderer* slot = _slots[i].Get();
        engine::ui::Text* letter = _letters[i].Get();
        const bool used = static_cast<int>(i) < count;
        if (slot != nullptr) {
            slot->GetGameObject().SetActive(used);
            slot->GetTransform().SetLocalPosition({first + static_cast<float>(i) * step, 0.0f, 0.0f});
        }
        if (letter == nullptr) continue;
        letter->SetEnabled(false);
        letter->GetTransform().SetLocalScale(engine::Vector3::One());
        if (used) letter->SetText(engine::text::Utf16ToUtf8(std::u16string(1, word[i])));
    }
}

// True from the start of the pop, since the letter is enabled before it grows. An index outside
// the word or the created letters gives false.
bool SagaHintView::IsLetterRevealed(int letterIndex) const {
    if (letterIndex < 0 || letterIndex >= static_cast<int>(_word.size()) || letterIndex >= static_cast<int>(_letters.size())) {
        return false;
    }
    const engine::ui::Text* letter = _letters[static_cast<size_t>(letterIndex)].Get();
    return letter != nullptr && letter->IsEnabled();
}

int SagaHintView::RevealedLetterCount() const {
    int count = 0;
    for (int i = 0; i < static_cast<int>(_word.size()); ++i) count += IsLetterRevealed(i) ? 1 : 0;
    return count;
}

void SagaHintView::RevealLetterAt(int letterIndex, std::function<void()> onComplete) {
    // A reveal still popping lands at once; its callback is not lost.
    _revealSequence.Kill(true);
    // Checked after the kill, because the previous reveal's callback may have changed the word. An
    // index out of range still calls onComplete, so a caller waiting for it is not left hanging.
    if (letterIndex < 0 || letterIndex >= static_cast<int>(_word.size()) || letterIndex >= static_cast<int>(_letters.size())) {
        if (onComplete) onComplete();
        return;
    }
    engine::ui::Text* letter = _letters[static_cast<size_t>(letterIndex)].Get();
    if (letter == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    letter->SetEnabled(true);
    engine::Transform& transform = letter->GetTransform();
    transform.SetLocalScale(engine::Vector3::Zero());
    // The kill handler and _revealCallback share this one function object, which lets Reset empty
    // it before the handler runs.
    auto callback = std::make_shared<std::function<void()>>(std::move(onComplete));
    _revealCallback = callback;
    engine::WeakRef<engine::ui::Text> ref = letter;
    _revealSequence = Tweens::CreateSequence();
    _revealSequence.Append(Tweens::Scale(transform, REVEAL_POP_SCALE, REVEAL_POP_UP_DURATION).SetEase(engine::Ease::OutQuad))
        .Append(Tweens::Scale(transform, 1.0f, REVEAL_POP_DOWN_DURATION).SetEase(engine::Ease::InQuad));
    // The handler holds the letter weakly, as it may be gone by then, and sets the scale to one in
    // case the pop was cut short. Emptying the callback before running it means it runs at most
    // once, even if it starts another reveal.
    _revealSequence.OnKill([callback, ref] {
        if (engine::ui::Text* shown = ref.Get()) shown->GetTransform().SetLocalScale(engine::Vector3::One());
        if (auto run = std::exchange(*callback, {})) run();
    });
    _revealSequence.SetLink(GetGameObject());
}

void SagaHintView::ApplyRevealedLettersInstant(int count) {
    _revealSequence.Kill(true);
    // Reveals a prefix: with a five-letter word, 2 shows letters 0 and 1, -1 shows none and 9
    // shows all five. Spare letters beyond the word are switched off.
    const int shown = std::clamp(count, 0, static_cast<int>(_word.size()));
    for (size_t i = 0; i < _letters.size(); ++i) {
        if (engine::ui::Text* letter = _letters[i].Get()) {
            letter->SetEnabled(static_cast<int>(i) < shown);
            letter->GetTransform().SetLocalScale(engine::Vector3::One());
        }
    }
}

void SagaHintView::PlayFoundAnimation(std::function<void()> onComplete) {
    _revealSequence.Kill(true);
    _foundSequence.Kill();
    // Uncovers the whole word first, so that letters never revealed fade out along with the
    // others.
    ApplyRevealedLettersInstant(static_cast<int>(_word.size()));
    engine::Transform& transform = GetTransform();
    _foundSequence = Tweens::CreateSequence();
    // The row ends enlarged and transparent; Show or Reset brings back scale and alpha.
    _foundSequence.Insert(0.0f, Tweens::Scale(transform, FOUND_SCALE, FOUND_DURATION).SetEase(engine::Ease::OutQuad));
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (auto* slot = _slots[i].Get())
            _foundSequence.Insert(0.0f, Tweens::Fade(*slot, 0.0f, FOUND_DURATION).SetEase(engine::Ease::InQuad));
        if (auto* letter = _letters[i].Get()) {
            _foundSequence.Insert(0.0f, Tweens::Fade(*letter, 0.0f, FOUND_DURATION).SetEase(engine::Ease::InQuad));
        }
    }
    _foundSequence.InsertCallback(FOUND_DURATION, [callback = std::move(onComplete)] {
        if (callback) callback();
    });
    _foundSequence.SetLink(GetGameObject());
}

void SagaHintView::SetAlpha(float alpha) {
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (auto* slot = _slots[i].Get()) {
            // A fade still running on the piece would overwrite the alpha set here.
            Tweens::KillTweensOf(*slot);
            slot->SetAlpha(alpha);
        }
        if (auto* letter = _letters[i].Get()) {
            Tweens::KillTweensOf(*letter);
            letter->SetAlpha(alpha);
        }
    }
}

void SagaHintView::Reset() {
    // Back in the pool nobody waits for the letter any more.
    if (_revealCallback) *_revealCallback = {};
    _revealCallback.reset();
    // Killing runs the reveal's handler, so the callback had to be emptied above.
    _revealSequence.Kill();
    _foundSequence.Kill();
    _word.clear();
    // Undoes what the found animation faded, once its sequence is stopped.
    SetAlpha(1.0f);
    ApplyRevealedLettersInstant(0);
    GetTransform().SetLocalScale(engine::Vector3::One());
}
