#include "GameplayScope/Managers/InputManager.h"

#include <cstdlib>
#include <limits>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/HapticManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Managers/HapticConstants.h"
#include "GameplayScope/Managers/ScopeLookup.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/RewardedHintService.h"
#include "engine/platform/Input.h"
#include "engine/ui/Camera.h"

void InputManager::DeclareMembers(InjectionMembers& members) {
    members.Of<InputManager, VorelManager>()
        .Inject(_cameraManager)
        .Inject(_gridManager)
        .Inject(_gameManager)
        .Inject(_collectManager)
        .Inject(_obstacleService)
        .Inject(_objectiveService);
}

void InputManager::Initialize() {
    VorelManager::Initialize();
    _selectedLetters.reserve(16);
}

void InputManager::Reset() {
    VorelManager::Reset();
    _selectedLetters.clear();
    _isDragging = false;
}

void InputManager::OnUpdate() {
    VorelManager::OnUpdate();
    if (InputLock::GameplayInputLock().IsLocked()) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector3 point = PointerWorldPoint();
        auto* hint = FindOptional<RewardedHintService>(Scope());
        if (hint != nullptr && hint->TryHandleClick(point)) return;
        if (TryOpenSagaWordsCollectedPopup(point) || TryOpenDictionaryForTargetWord(point)) return;
        HandleInputBegin();
    }
    if (!_isDragging) return;
    if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0)) {
        HandleInputDrag();
    }
    if (_isDragging && engine::Input::GetMouseButtonUp(0)) HandleInputEnd();
}

engine::Vector3 InputManager::PointerWorldPoint() const {
    const engine::Vector2 screen = engine::Input::MousePosition();
    const engine::ui::Camera* camera = _cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr;
    if (camera == nullptr) return {screen.x, screen.y, 0.0f};
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {world.x, world.y, 0.0f};
}

void InputManager::CancelSelection() {
    if (!_isDragging) return;
    _isDragging = false;
    if (_collectManager != nullptr) _collectManager->CancelSelection(_selectedLetters);
    _selectedLetters.clear();
}

WordLetter* InputManager::GetLetterAtMousePosition() const { return GetLetterAtWorldPoint(PointerWorldPoint()); }

WordLetter* InputManager::GetLetterAtWorldPoint(engine::Vector3 worldPoint) const {
    const WordGrid* grid = _gridManager != nullptr ? _gridManager->Grid() : nullptr;
    if (grid == nullptr) return nullptr;
    const float radius = grid->CellScale() * PICK_RADIUS_MULTIPLIER;
    const float maxDistance = radius * radius;
    float best = std::numeric_limits<float>::max();
    WordLetter* bestLetter = nullptr;
    for (int y = 0; y < grid->CellRows(); ++y) {
        for (int x = 0; x < grid->CellColumns(); ++x) {
            WordCell* cell = (*grid)(x, y);
            if (cell == nullptr || !cell->IsActive() || cell->GetWordLetter() == nullptr) continue;
            if (_obstacleService != nullptr && _obstacleService->IsCellCovered(cell->Index())) continue;
            const engine::Vector3 position = _gridManager->GetLetterWorldPosition(*cell->GetWordLetter());
            const float dx = worldPoint.x - position.x;
            const float dy = worldPoint.y - position.y;
            const float d2 = dx * dx + dy * dy;
            if (d2 <= maxDistance && d2 < best) {
                best = d2;
                bestLetter = cell->GetWordLetter();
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

void InputManager::HandleInputBegin() {
    WordLetter* letter = GetLetterAtMousePosition();
    if (letter == nullptr) return;
    _isDragging = true;
    SelectLetter(*letter);
}

void InputManager::SelectLetter(WordLetter& letter) {
    _selectedLetters.push_back(&letter);
    if (auto* haptics = FindOptional<HapticManager>(Scope())) haptics->PlayHaptic(HapticConstants::LetterSelectHaptic());
    if (_collectManager != nullptr) _collectManager->SelectLetter(letter, _selectedLetters);
}

void InputManager::HandleInputDrag() {
    WordLetter* letter = GetLetterAtMousePosition();
    if (letter == nullptr) return;
    const size_t count = _selectedLetters.size();
    if (count > 1 && _selectedLetters[count - 2] == letter) {
        WordLetter* removed = _selectedLetters.back();
        _selectedLetters.pop_back();
        if (auto* haptics = FindOptional<HapticManager>(Scope())) haptics->PlayHaptic(HapticConstants::LetterSelectHaptic());
        if (_collectManager != nullptr) _collectManager->DeselectLetter(*removed, _selectedLetters);
        return;
    }
    for (const WordLetter* selected : _selectedLetters) {
        if (selected == letter) return;
    }
    if (IsAdjacentToLastSelected(*letter)) SelectLetter(*letter);
}

void InputManager::HandleInputEnd() {
    _isDragging = false;
    if (_selectedLetters.size() > 1) {
        if (auto* haptics = FindOptional<HapticManager>(Scope())) haptics->PlayHaptic(HapticConstants::LetterReleaseHaptic());
    }
    if (_collectManager != nullptr) _collectManager->SelectionComplete(_selectedLetters);
    _selectedLetters.clear();
}

bool InputManager::TryOpenSagaWordsCollectedPopup(engine::Vector3 point) {
    // Only the saga board has goal groups, and its popup comes with the saga screens.
    (void)point;
    return false;
}

bool InputManager::TryOpenDictionaryForTargetWord(engine::Vector3 point) {
    // The in-game dictionary is not part of this scene yet: a tap on a found word falls through.
    (void)point;
    return false;
}
