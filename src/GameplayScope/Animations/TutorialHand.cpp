/*
 * Demonstrates a word by moving a hand along its letters and lighting each one as the hand nears
 * it, over and over. PlayPath stores the usable letters, and PlayPathLoop builds one endless
 * sequence: start pose, moves, hold, clearing, fade, pause. The moves and callbacks share the
 * letter list and a painted flag per letter, matched by index, so the sequence must be stopped
 * before the list changes. Pausing stops the sequence but keeps the letters for RestartPath; Reset
 * drops them too.
 */
#include "GameplayScope/Animations/TutorialHand.h"

#include <algorithm>

#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Managers/GridManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
// Drawn art for the hand until a painted one ships (a PNG under Sprites/ wins). Without it the
// path's tiles light up with nothing to show that it is a demonstration, which reads as a
// selection stuck on the board.
void RegisterHandSprite() {
    if (engine::ui::SpriteRegistry::Has(TutorialHand::HAND_SPRITE)) return;
    engine::ui::SpriteRecipe recipe;
    recipe.shape = engine::ui::SpriteShape::PointingHand;
    recipe.fill = engine::ui::Color::FromBytes(255, 214, 170);
    recipe.secondary = engine::ui::Color::FromBytes(120, 70, 40);
    recipe.outline = 7.0f;
    engine::ui::SpriteRegistry::Register(TutorialHand::HAND_SPRITE, {240.0f, 240.0f}, recipe);
}
}  // namespace

TutorialHand& TutorialHand::CreateInstance(engine::GameObject& parent) {
    RegisterHandSprite();
    engine::GameObject& object = engine::GameObject::Create("TutorialHand", &parent);
    engine::GameObject& spriteObject = engine::GameObject::Create("Hand", &object);
    // The fingertip sits on the tile centre; the hand's body hangs below and to the right.
    spriteObject.GetTransform().SetLocalPosition({0.9f, -1.2f, 0.0f});
    auto& sprite = spriteObject.AddComponent<engine::ui::SpriteRenderer>();
    sprite.SetSprite(HAND_SPRITE);
    sprite.SetSize({2.4f, 2.4f});
    sprite.SetSortingLayerName(SORTING_LAYER);
    sprite.SetSortingOrder(SORTING_ORDER);
    auto& hand = object.AddComponent<TutorialHand>();
    hand._spriteRenderer = &sprite;
    return hand;
}

// Straight means one shared column or row, so a diagonal such as (0,0), (1,1), (2,2) counts as
// bent. Fewer than three letters, or a first letter without a cell, count as straight; later
// letters without a cell are skipped.
bool TutorialHand::IsStraightPath(const std::vector<WordLetter*>& letters) {
    if (letters.size() < 3) return true;
    bool sameColumn = true;
    bool sameRow = true;
    const WordCell* first = letters.front() != nullptr ? letters.front()->Cell() : nullptr;
    if (first == nullptr) return true;
    for (const WordLetter* letter : letters) {
        const WordCell* cell = letter != nullptr ? letter->Cell() : nullptr;
        if (cell == nullptr) continue;
        sameColumn = sameColumn && cell->Index().X == first->Index().X;
        sameRow = sameRow && cell->Index().Y == first->Index().Y;
    }
    return sameColumn || sameRow;
}

// Letters that are null or have no cell are dropped, so path indices count only the kept ones: A,
// null, B becomes A at 0 and B at 1. If none remain, nothing plays.
void TutorialHand::PlayPath(const std::vector<WordLetter*>& letters) {
    _isPaused = false;
    StopPath();
    _pathLetters.clear();
    for (WordLetter* letter : letters) {
        if (letter != nullptr && letter->Cell() != nullptr) _pathLetters.push_back(letter);
    }
    if (_pathLetters.empty()) return;
    GetGameObject().GetTransform().SetLocalScale(_data.DisplayScale);
    PlayPathLoop();
}

// Move targets are read while the sequence is built, so if the tiles move, the path must be
// restarted to follow them.
void TutorialHand::PlayPathLoop() {
    if (_isPaused) return;
    StopPath();
    if (_pathLetters.empty()) return;
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
    // Puts the hand on the first letter right away; the callback below does the same at the start
    // of each pass, undoing the previous pass's fade and movement.
    PrepareLoopStart();

    // Durations are distance / speed, so this floor caps how long a move can take.
    const float speed = std::max(_data.MoveSpeed, MIN_MOVE_SPEED);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.AppendCallback([this] { PrepareLoopStart(); });
    // A single letter has no move: it is lit, held and cleared.
    if (_pathLetters.size() >= 2) {
        if (IsStraightPath(_pathLetters)) {
            AppendStraightMove(sequence, speed);
        } else {
            AppendBentMoves(sequence, speed);
        }
    }
    sequence.AppendInterval(LOOP_HOLD_DURATION);
    sequence.AppendCallback([this] { ClearLetterHighlights(); });
    if (auto* sprite = _spriteRenderer.Get()) {
        sequence.Append(engine::Tweens::Fade(*sprite, 0.0f, HIDE_FADE_DURATION).SetEase(engine::Ease::OutQuad));
    } else {
        // Without a sprite the same time still passes, so the loop keeps its rhythm.
        sequence.AppendInterval(HIDE_FADE_DURATION);
    }
    sequence.AppendInterval(LOOP_RESTART_DELAY);
    sequence.SetLoops(-1, engine::LoopType::Restart);
    sequence.SetLink(*this);
    _moveSequence = sequence;
}

// One linear move covers the whole path, so the hand doesn't slow down at each tile.
void TutorialHand::AppendStraightMove(engine::Sequence& sequence, float speed) {
    const engine::Vector3 start = LetterPosition(0);
    const engine::Vector3 end = LetterPosition(static_cast<int>(_pathLetters.size()) - 1);
    const float total = engine::Vector3::Distance(start, end);
    // Letter k lights once the hand has covered the way to letter k-1 and 80 % of the next step.
    std::vector<float> paintDistances(_pathLetters.size(), 0.0f);
    // With three tiles 1 unit apart, letter 1 lights at 0.8 and letter 2 at 1 + 0.8 = 1.8.
    for (size_t k = 1; k < _pathLetters.size(); ++k) {
        const engine::Vector3 previous = LetterPosition(static_cast<int>(k) - 1);
        paintDistances[k] =
            engine::Vector3::Distance(start, previous) +
            PAINT_LETTER_NORMALIZED_TIME * engine::Vector3::Distance(previous, LetterPosition(static_cast<int>(k)));
    }
    engine::Transform& transform = GetGameObject().GetTransform();
    engine::Tween move = engine::Tweens::Move(transform, end, total / speed).SetEase(engine::Ease::Linear);
    // The distances are captured by value because the locals are gone by the time the updates run.
    move.OnUpdate([this, end, total, paintDistances, &transform] {
        if (_isPaused) return;
        // Derived from what is left to go: with a total of 2 and 0.5 left, 1.5 is travelled, so
        // letter 1 is lit and letter 2 is not yet.
        const float travelled = total - engine::Vector3::Distance(transform.Position(), end);
        // Checks every letter, so one long frame that passes several tiles lights them all, in
        // path order.
        for (size_t k = 1; k < _pathLetters.size() && k < _paintedFlags.size(); ++k) {
            // The small tolerance absorbs float rounding, which could otherwise leave the last
            // letter unlit; the flag limits painting to once per pass.
            if (!_paintedFlags[k] && travelled + 1e-5f >= paintDistances[k]) {
                _paintedFlags[k] = true;
                PaintLetter(static_cast<int>(k));
            }
        }
    });
    sequence.Append(move);
}

// Each step gets its own eased move, so the hand follows the corners instead of cutting across
// them.
void TutorialHand::AppendBentMoves(engine::Sequence& sequence, float speed) {
    engine::Transform& transform = GetGameObject().GetTransform();
    for (size_t k = 1; k < _pathLetters.size(); ++k) {
        const engine::Vector3 from = LetterPosition(static_cast<int>(k) - 1);
        const engine::Vector3 to = LetterPosition(static_cast<int>(k));
        const float length = engine::Vector3::Distance(from, to);
        const int index = static_cast<int>(k);
        // Two letters at the same position leave nothing to move, so a callback lights the letter
        // in its place.
        if (length <= 0.0f) {
            sequence.AppendCallback([this, index] {
                if (_isPaused || index >= static_cast<int>(_paintedFlags.size()) || _paintedFlags[index]) return;
                _paintedFlags[index] = true;
                PaintLetter(index);
            });
            continue;
        }
        engine::Tween move = engine::Tweens::Move(transform, to, length / speed).SetEase(_data.MoveEase);
        move.OnUpdate([this, index, to, length, &transform] {
            if (_isPaused || index >= static_cast<int>(_paintedFlags.size()) || _paintedFlags[index]) return;
            const float covered = length - engine::Vector3::Distance(transform.Position(), to);
            // A step of 1.5 units lights its letter after 1.2.
            if (covered + 1e-5f >= PAINT_LETTER_NORMALIZED_TIME * length) {
                _paintedFlags[index] = true;
                PaintLetter(index);
            }
        });
        sequence.Append(move);
    }
}

// Starts each pass from a known state: highlights cleared, the hand opaque and on the first
// letter, flags down. Letter 0 is painted here because the moves only handle letters from index 1.
void TutorialHand::PrepareLoopStart() {
    ClearLetterHighlights();
    SetAlpha(1.0f);
    if (_pathLetters.empty()) return;
    GetGameObject().GetTransform().SetPosition(LetterPosition(0));
    // Must match the path's length before flag 0 is set below.
    if (_paintedFlags.size() != _pathLetters.size()) {
        _paintedFlags.assign(_pathLetters.size(), false);
    } else {
        std::fill(_paintedFlags.begin(), _paintedFlags.end(), false);
    }
    _paintedFlags[0] = true;
    PaintLetter(0);
}

// Selects the letter and draws the link from its predecessor, so letters need to be painted in
// path order. Letter 0 has no predecessor.
void TutorialHand::PaintLetter(int index) {
    if (!Exists(index)) return;
    WordLetter& letter = *_pathLetters[static_cast<size_t>(index)];
    letter.SetState(WordLetterState::Selected);
    if (index >= 1 && Exists(index - 1)) _pathLetters[static_cast<size_t>(index) - 1]->LinkTo(letter);
}

// Puts every path letter back to Default, whatever state it had before the demonstration.
void TutorialHand::ClearLetterHighlights() {
    for (size_t k = 0; k < _pathLetters.size(); ++k) {
        if (Exists(static_cast<int>(k))) _pathLetters[k]->HideLink();
    }
    for (size_t k = 0; k < _pathLetters.size(); ++k) {
        if (Exists(static_cast<int>(k))) _pathLetters[k]->SetState(WordLetterState::Default);
    }
}

// Highlights and the hand's position stay as they are; callers clear them if needed.
void TutorialHand::StopPath() {
    // Stopped where it stands: completing an endless loop would replay its callbacks.
    if (_moveSequence.IsActive()) _moveSequence.Kill(false);
    _moveSequence = {};
}

// Plays the kept letters again from the first one and lifts a pause. Does nothing after Reset,
// which empties the path.
void TutorialHand::RestartPath() {
    if (_pathLetters.empty()) return;
    _isPaused = false;
    StopPath();
    PlayPathLoop();
}

// The flag also makes PlayPathLoop return early until PlayPath or RestartPath lifts it. The hand
// itself stays visible where it stopped.
void TutorialHand::PausePathAndClearHighlights() {
    _isPaused = true;
    StopPath();
    ClearLetterHighlights();
}

void TutorialHand::Reset() {
    _isPaused = true;
    StopPath();
    // Must run before the list is emptied, since it finds the lit letters through it.
    ClearLetterHighlights();
    _pathLetters.clear();
    _paintedFlags.clear();
    engine::Transform& transform = GetGameObject().GetTransform();
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    transform.SetPosition({0.0f, 0.0f, 0.0f});
    // The sequence may have been stopped in the middle of its fade.
    SetAlpha(1.0f);
}

// An index out of range or a letter without a grid manager gives a default vector, not an error.
engine::Vector3 TutorialHand::LetterPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(_pathLetters.size())) return {};
    const WordLetter* letter = _pathLetters[static_cast<size_t>(index)];
    if (letter == nullptr || letter->GetGridManager() == nullptr) return {};
    return letter->GetGridManager()->GetLetterWorldPosition(*letter);
}

// Checked at each use, because a letter that had a cell when PlayPath filtered the list may have
// lost it since.
bool TutorialHand::Exists(int index) const {
    if (index < 0 || index >= static_cast<int>(_pathLetters.size())) return false;
    const WordLetter* letter = _pathLetters[static_cast<size_t>(index)];
    return letter != nullptr && letter->Cell() != nullptr;
}

void TutorialHand::SetAlpha(float alpha) {
    if (auto* sprite = _spriteRenderer.Get()) sprite->SetAlpha(alpha);
}
