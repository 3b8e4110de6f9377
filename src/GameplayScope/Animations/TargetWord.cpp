/*
 * Keeps the ordered letter slots of one target word and turns word-level requests into calls on
 * each slot. Initialize binds the slots, the queries and reveals then walk them, and Reset drops
 * the bindings without handing the slots to a pool. Null slots are tolerated throughout. The found
 * shake moves this object's own transform, and each slot adds its blink to the same sequence, so
 * both share one clock.
 */
#include "GameplayScope/Animations/TargetWord.h"

#include "GameplayScope/Animations/TargetWordLetter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

TargetWord& TargetWord::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("TargetWord", &parent);
    return object.AddComponent<TargetWord>();
}

void TargetWord::Initialize(const std::u16string& word, std::vector<TargetWordLetter*> letters, float tileScale) {
    _word = word;
    _letters = std::move(letters);
    _foundFeedbackCount = 0;
    for (TargetWordLetter* letter : _letters) {
        if (letter != nullptr) letter->GetGameObject().GetTransform().SetLocalScale({tileScale, tileScale, 1.0f});
    }
}

void TargetWord::ApplyTileLayout(float tileScale, float letterStep) {
    for (size_t i = 0; i < _letters.size(); ++i) {
        TargetWordLetter* letter = _letters[i];
        if (letter == nullptr) continue;
        // The dip is stopped first because stopping it writes the old rest scale back, which would
        // overwrite the new tile scale if done later.
        letter->StopRevealAnimation();
        engine::Transform& transform = letter->GetGameObject().GetTransform();
        transform.SetLocalPosition({static_cast<float>(i) * letterStep, 0.0f, 0.0f});
        transform.SetLocalScale({tileScale, tileScale, 1.0f});
    }
}

void TargetWord::Reset() {
    // Needs the slots still bound, since stopping the shake also clears each slot's blink.
    StopFoundFeedback();
    _word.clear();
    _letters.clear();
    _foundFeedbackCount = 0;
}

bool TargetWord::TryGetLetterAtIndex(int index, TargetWordLetter*& letter) const {
    letter = nullptr;
    // An index out of range and a null slot both give false with a null letter.
    if (index < 0 || index >= static_cast<int>(_letters.size())) return false;
    letter = _letters[static_cast<size_t>(index)];
    return letter != nullptr;
}

bool TargetWord::TryGetNextUnrevealedLetter(TargetWordLetter*& letter) const {
    for (TargetWordLetter* candidate : _letters) {
        if (candidate != nullptr && !candidate->IsRevealed()) {
            letter = candidate;
            return true;
        }
    }
    letter = nullptr;
    return false;
}

bool TargetWord::IsFullyRevealed() const {
    // A word without slots counts as not revealed, and so does one with a null slot.
    if (_letters.empty()) return false;
    for (const TargetWordLetter* letter : _letters) {
        if (letter == nullptr || !letter->IsRevealed()) return false;
    }
    return true;
}

std::vector<int> TargetWord::GetRevealedLetterIndices() const {
    std::vector<int> indices;
    for (size_t i = 0; i < _letters.size(); ++i) {
        if (_letters[i] != nullptr && _letters[i]->IsRevealed()) indices.push_back(static_cast<int>(i));
    }
    return indices;
}

bool TargetWord::ContainsWorldPoint(engine::Vector3 worldPoint) const {
    for (const TargetWordLetter* letter : _letters) {
        if (letter != nullptr && letter->ContainsWorldPoint(worldPoint)) return true;
    }
    return false;
}

void TargetWord::Reveal(bool isInstant) {
    int order = 0;
    for (TargetWordLetter* letter : _letters) {
        // Only slots still hidden take a number: with slots 0 and 2 of five already shown, slots
        // 1, 3 and 4 get 0, 1 and 2.
        if (letter != nullptr && !letter->IsRevealed()) letter->Reveal(isInstant, order++);
    }
}

void TargetWord::RevealLettersAtIndices(const std::vector<int>& indices) {
    for (int index : indices) {
        TargetWordLetter* letter = nullptr;
        if (!TryGetLetterAtIndex(index, letter)) continue;
        letter->RevealLetterOnly(true);
        if (letter->HasCoinCurrency()) letter->HideCollectible();
    }
}

void TargetWord::PlayFoundFeedback() {
    ++_foundFeedbackCount;
    if (_letters.empty()) return;
    // Puts the word back at rest before its position is read, or a shake started during another
    // would take a shifted place as its rest.
    StopFoundFeedback();
    engine::Transform& transform = GetTransform();
    _defaultWordLocalPosition = transform.LocalPosition();
    // Three swings and the way back share the time: 0.25 / 4 = 0.0625 s each. The swings start at
    // 0.114, 0.1765 and 0.239 s, and the return at 0.3015 s.
    const float step = SHAKE_DURATION / static_cast<float>(SHAKE_STEP_COUNT + 1);
    const float restX = _defaultWordLocalPosition.x;
    _foundFeedbackSequence = engine::Tweens::CreateSequence();
    float at = SHAKE_DELAY;
    for (int i = 0; i < SHAKE_STEP_COUNT; ++i) {
        const float x = restX + (i % 2 == 0 ? SHAKE_OFFSET : -SHAKE_OFFSET);
        _foundFeedbackSequence.Insert(at, engine::Tweens::LocalMoveX(transform, x, step).SetEase(engine::Ease::OutSine));
        at += step;
    }
    _foundFeedbackSequence.Insert(at, engine::Tweens::LocalMoveX(transform, restX, step).SetEase(engine::Ease::OutSine));
    for (TargetWordLetter* letter : _letters) {
        if (letter != nullptr) letter->InsertFoundFeedbackBlink(_foundFeedbackSequence);
    }
}

void TargetWord::StopFoundFeedback() {
    if (!_foundFeedbackSequence.IsActive()) return;
    _foundFeedbackSequence.Kill();
    GetTransform().SetLocalPosition(_defaultWordLocalPosition);
    for (TargetWordLetter* letter : _letters) {
        if (letter != nullptr) letter->StopFoundFeedbackBlink();
    }
}
