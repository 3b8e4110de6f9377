#include "GameplayScope/Managers/InputManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/HapticConstants.h"
#include "ApplicationScope/Managers/HapticManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/ScopeLookup.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/RewardedHintService.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupOpenData.h"
#include "engine/platform/Input.h"
#include "engine/ui/Camera.h"

void InputManager::DeclareMembers(InjectionMembers& members) {
    members.Of<InputManager, VorelManager>()
        .Inject(_cameraManager)
        .Inject(_gridManager)
        .Inject(_gameManager)
        .Inject(_collectManager)
        .Inject(_tutorialManager)
        .Inject(_obstacleService)
        .Inject(_rewardedHintService)
        .Inject(_uiManager)
        .Inject(_objectiveService)
        .Inject(_wordDefinitionService)
        .InjectOptional(_soundManager)
        .InjectOptional(_hapticManager);
}

void InputManager::Initialize() {
    VorelManager::Initialize();
    _camera = _cameraManager->GetMainCamera();
    _selectedLetters.reserve(16);
}

void InputManager::Reset() {
    VorelManager::Reset();
    _selectedLetters.clear();
    if (_isDragging && _tutorialManager != nullptr) _tutorialManager->SetBoardTouchHeld(false);
    _isDragging = false;
}

void InputManager::OnUpdate() {
    VorelManager::OnUpdate();
    if (InputLock::GameplayInputLock().IsLocked()) return;
    // A slow frame can hold a whole touch, or the end of one and the start of the next. A pointer
    // still held after a press and a release in one frame went up first: that release ends the
    // touch before this one.
    const bool down = engine::Input::GetMouseButtonDown(0);
    const bool up = engine::Input::GetMouseButtonUp(0);
    const bool held = engine::Input::GetMouseButton(0);
    const bool releaseEndsEarlierTouch = down && up && held;
    if (down) {
        // The lock let go this frame: the press went to what held it (the popup button that
        // closed), never to the tile under it.
        if (InputLock::GameplayInputLock().WasReleasedThisFrame()) return;
        if (_isDragging) {
            if (releaseEndsEarlierTouch) {
                HandleInputEnd();
            } else {
                // Still dragging on a new touch: the release came while the board was locked and
                // never reached us. That selection is over; the new touch must not extend it.
                CancelSelection();
            }
        }
        const engine::Vector3 point = ToWorldPoint(engine::Input::MouseDownPosition());
        if (_rewardedHintService->TryHandleClick(point)) return;
        if (TryOpenSagaWordsCollectedPopup(point) || TryOpenDictionaryForTargetWord(point)) return;
        HandleInputBegin(point);
    }
    if (!_isDragging) return;
    // The finger let go while the board was locked: that release is dropped, and the selection
    // it ended goes now, not lit on the screen until the next touch.
    if (!held && !down && !up) {
        CancelSelection();
        return;
    }
    // The way to the release point counts too: the finger crossed those tiles before it let go.
    if (held || down || up) HandleInputDrag();
    if (_isDragging && up && !releaseEndsEarlierTouch) HandleInputEnd();
}

engine::Vector3 InputManager::PointerWorldPoint() const { return ToWorldPoint(engine::Input::MousePosition()); }

engine::Vector3 InputManager::ToWorldPoint(engine::Vector2 screen) const {
    // The camera can be replaced while the scene lives (tests build their own).
    const engine::ui::Camera* camera = _camera != nullptr ? _camera : _cameraManager->GetMainCamera();
    if (camera == nullptr) return {screen.x, screen.y, 0.0f};
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {world.x, world.y, 0.0f};
}

void InputManager::CancelSelection() {
    if (!_isDragging) return;
    _isDragging = false;
    _tutorialManager->SetBoardTouchHeld(false);
    _collectManager->CancelSelection(_selectedLetters);
    _selectedLetters.clear();
    _tutorialManager->SetWordTutorialPathVisualsActive(true);
}

WordLetter* InputManager::GetLetterAtMousePosition() const { return GetLetterAtWorldPoint(PointerWorldPoint()); }

WordLetter* InputManager::CandidateLetterAt(const WordGrid& grid, int x, int y) const {
    WordCell* cell = grid(x, y);
    if (cell == nullptr || !cell->IsActive() || cell->GetWordLetter() == nullptr) return nullptr;
    if (_obstacleService->IsCellCovered(cell->Index())) return nullptr;
    if (!_tutorialManager->CanSelectLetterThroughTutorialOverlay(cell->GetWordLetter())) return nullptr;
    return cell->GetWordLetter();
}

WordLetter* InputManager::GetLetterAtWorldPoint(engine::Vector3 worldPoint) const {
    const WordGrid* grid = _gridManager != nullptr ? _gridManager->Grid() : nullptr;
    if (grid == nullptr) return nullptr;
    const float radius = grid->CellScale() * PICK_RADIUS_MULTIPLIER;
    const float maxDistance = radius * radius;
    float best = std::numeric_limits<float>::max();
    WordLetter* bestLetter = nullptr;
    // Only the cells near the point can be in range; they are walked in the same order as the
    // whole board, so a tie goes to the same tile.
    Vorel2Int first, last;
    if (!_gridManager->GetCellRangeNear(worldPoint, radius, first, last)) return nullptr;
    const GridManager::CellPlacement placement = _gridManager->GetCellPlacement();
    for (int y = first.Y; y <= last.Y; ++y) {
        for (int x = first.X; x <= last.X; ++x) {
            WordLetter* letter = CandidateLetterAt(*grid, x, y);
            if (letter == nullptr) continue;
            // As GetLetterWorldPosition, with the grid's placement read once.
            const engine::Vector3 position =
                letter->Cell() != nullptr ? placement.At(letter->Cell()->Index()) : engine::Vector3{};
            const float dx = worldPoint.x - position.x;
            const float dy = worldPoint.y - position.y;
            const float d2 = dx * dx + dy * dy;
            if (d2 <= maxDistance && d2 < best) {
                best = d2;
                bestLetter = letter;
            }
        }
    }
    return bestLetter;
}

bool InputManager::IsAdjacentToLastSelected(const WordLetter& letter) const {
    if (_selectedLetters.empty()) return true;
    const Vorel2Int d = _selectedLetters.back()->Cell()->Index().Distance(letter.Cell()->Index());
    return (std::abs(d.X) == 1 && d.Y == 0) || (d.X == 0 && std::abs(d.Y) == 1);
}

void InputManager::HandleInputBegin(engine::Vector3 point) {
    WordLetter* letter = GetLetterAtWorldPoint(point);
    if (letter == nullptr) return;
    _isDragging = true;
    _tutorialManager->SetBoardTouchHeld(true);
    _lastDragPoint = point;
    _tutorialManager->SetWordTutorialPathVisualsActive(false);
    SelectLetter(*letter);
}

void InputManager::SelectLetter(WordLetter& letter) {
    _selectedLetters.push_back(&letter);
    if (auto* haptics = _hapticManager) haptics->PlayHaptic(HapticConstants::LetterSelectHaptic());
    if (auto* sound = _soundManager) sound->PlayLetterTap(static_cast<int>(_selectedLetters.size()));
    _collectManager->SelectLetter(letter, _selectedLetters);
}

void InputManager::HandleInputDrag() {
    const WordGrid* grid = _gridManager != nullptr ? _gridManager->Grid() : nullptr;
    if (grid == nullptr) return;
    const engine::Vector3 from = _lastDragPoint;
    const engine::Vector3 to = PointerWorldPoint();
    _lastDragPoint = to;
    // Samples a fraction of a cell apart find every tile the way crosses, save where it only
    // clips a corner: a diagonal step between two samples goes through that corner's tile.
    const float cell = grid->CellScale();
    const float margin = cell * CORNER_MARGIN;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float samples = std::ceil(std::sqrt(dx * dx + dy * dy) / std::max(cell * DRAG_WALK_STEP, 1e-6f));
    const int count = std::isfinite(samples) ? std::clamp(static_cast<int>(samples), 1, MAX_DRAG_WALK_SAMPLES) : 1;
    WordLetter* previous = GetLetterAtWorldPoint(from);
    engine::Vector3 previousPoint = from;
    for (int i = 1; i <= count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const bool isPointer = i == count;
        const engine::Vector3 point = isPointer ? to : engine::Vector3{from.x + dx * t, from.y + dy * t, 0.0f};
        WordLetter* letter = GetLetterAtWorldPoint(point);
        // On a boundary to a hair the tile the way is on keeps it, so a way through a corner's
        // very point clips neither side tile.
        if (!isPointer && previous != nullptr && letter != nullptr && letter != previous &&
            Distance(point, *previous) - Distance(point, *letter) <= margin) {
            letter = previous;
        }
        // The pointer's own sample is always judged, as a finger at rest is every frame.
        if (letter != nullptr && (letter != previous || isPointer)) {
            if (previous != nullptr && letter != previous) {
                if (WordLetter* corner = CornerBetween(*previous, *letter, previousPoint, point, margin)) DragOnto(*corner);
            }
            DragOnto(*letter);
        }
        previous = letter;
        previousPoint = point;
    }
}

float InputManager::Distance(engine::Vector3 point, const WordLetter& letter) const {
    const engine::Vector3 position = _gridManager->GetLetterWorldPosition(letter);
    return std::hypot(point.x - position.x, point.y - position.y);
}

WordLetter* InputManager::CornerBetween(const WordLetter& from, const WordLetter& to, engine::Vector3 a, engine::Vector3 b,
                                        float margin) const {
    const Vorel2Int p = from.Cell()->Index();
    const Vorel2Int q = to.Cell()->Index();
    if (std::abs(q.X - p.X) != 1 || std::abs(q.Y - p.Y) != 1) return nullptr;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    if (length <= 0.0f) return nullptr;
    // Signed distance from the way's line: the corner's tile lies on the other side from the
    // corner's point itself, and a way through that point (to a hair) clips neither tile.
    auto side = [&](engine::Vector3 c) { return (dx * (c.y - a.y) - dy * (c.x - a.x)) / length; };
    const engine::Vector3 pf = _gridManager->GetLetterWorldPosition(from);
    const engine::Vector3 pt = _gridManager->GetLetterWorldPosition(to);
    const float cornerSide = side({(pf.x + pt.x) * 0.5f, (pf.y + pt.y) * 0.5f, 0.0f});
    if (std::abs(cornerSide) <= margin) return nullptr;
    const WordGrid& grid = *_gridManager->Grid();
    for (const Vorel2Int c : {Vorel2Int{q.X, p.Y}, Vorel2Int{p.X, q.Y}}) {
        WordLetter* letter = CandidateLetterAt(grid, c.X, c.Y);
        if (letter != nullptr && side(_gridManager->GetLetterWorldPosition(*letter)) * cornerSide < 0.0f) return letter;
    }
    return nullptr;
}

void InputManager::DragOnto(WordLetter& letter) {
    const size_t count = _selectedLetters.size();
    if (count > 1 && _selectedLetters[count - 2] == &letter) {
        WordLetter* removed = _selectedLetters.back();
        _selectedLetters.pop_back();
        if (auto* sound = _soundManager) sound->PlayLetterTap(static_cast<int>(_selectedLetters.size()));
        if (auto* haptics = _hapticManager) haptics->PlayHaptic(HapticConstants::LetterSelectHaptic());
        _collectManager->DeselectLetter(*removed, _selectedLetters);
        return;
    }
    for (const WordLetter* selected : _selectedLetters) {
        if (selected == &letter) return;
    }
    if (IsAdjacentToLastSelected(letter)) SelectLetter(letter);
}

void InputManager::HandleInputEnd() {
    _isDragging = false;
    _tutorialManager->SetBoardTouchHeld(false);
    if (_selectedLetters.size() > 1) {
        if (auto* haptics = _hapticManager) haptics->PlayHaptic(HapticConstants::LetterReleaseHaptic());
    }
    _collectManager->SelectionComplete(_selectedLetters);
    _selectedLetters.clear();
}

void InputManager::PlayOpenFeedback() {
    if (auto* sound = _soundManager) sound->PlaySound(SoundType::UIClickNoSlide);
    if (auto* haptics = _hapticManager) haptics->PlayHaptic(engine::HapticPattern::Selection);
}

bool InputManager::TryOpenSagaWordsCollectedPopup(engine::Vector3 point) {
    if (_tutorialManager->IsAnyTutorialActive() || _gameManager->IsLevelWon()) return false;
    if (!_gridManager->ContainsTargetWordGroup(point)) return false;
    SagaWordsCollectedPopupOpenData openData;
    openData.Source = "InputManager";
    openData.Words = _objectiveService->GetCollectedTargetWords();
    _uiManager->ShowSagaWordsCollectedPopup(openData);
    PlayOpenFeedback();
    return true;
}

bool InputManager::TryOpenDictionaryForTargetWord(engine::Vector3 point) {
    const DataScope* data = GetDataScope();
    if (data == nullptr || !data->IsDictionaryAvailable()) return false;
    if (_tutorialManager->IsAnyTutorialActive() || _gameManager->IsLevelWon()) return false;
    TargetWord* targetWord = nullptr;
    if (!_gridManager->TryGetCollectedTargetWordAt(point, targetWord) || targetWord == nullptr) return false;
    const std::vector<std::u16string> words = _objectiveService->GetCollectedTargetWords();
    const auto found = std::find(words.begin(), words.end(), targetWord->Word());
    if (found == words.end()) return false;
    InGameDictionaryPopupOpenData openData;
    openData.Source = "InputManager";
    openData.FoundTargetWords = words;
    openData.Definitions = _wordDefinitionService->GetDefinitionTexts(words);
    openData.WordFeedbackStates = _wordDefinitionService->GetWordFeedbackStates(words);
    openData.StartIndex = static_cast<int>(found - words.begin());
    _uiManager->ShowInGameDictionaryPopup(openData);
    PlayOpenFeedback();
    return true;
}
