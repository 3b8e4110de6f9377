#include "GameplayScope/Managers/InputManager.h"

#include <algorithm>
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
    _isDragging = false;
}

void InputManager::OnUpdate() {
    VorelManager::OnUpdate();
    if (InputLock::GameplayInputLock().IsLocked()) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        // The lock let go this frame: the press went to what held it (the popup button that
        // closed), never to the tile under it.
        if (InputLock::GameplayInputLock().WasReleasedThisFrame()) return;
        // Still dragging on a new touch: the release came while the board was locked and never
        // reached us. That selection is over; the new touch must not extend it.
        if (_isDragging) CancelSelection();
        const engine::Vector3 point = PointerWorldPoint();
        if (_rewardedHintService->TryHandleClick(point)) return;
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
    // The camera can be replaced while the scene lives (tests build their own).
    const engine::ui::Camera* camera = _camera != nullptr ? _camera : _cameraManager->GetMainCamera();
    if (camera == nullptr) return {screen.x, screen.y, 0.0f};
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {world.x, world.y, 0.0f};
}

void InputManager::CancelSelection() {
    if (!_isDragging) return;
    _isDragging = false;
    _collectManager->CancelSelection(_selectedLetters);
    _selectedLetters.clear();
    _tutorialManager->SetWordTutorialPathVisualsActive(true);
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
            if (_obstacleService->IsCellCovered(cell->Index())) continue;
            if (!_tutorialManager->CanSelectLetterThroughTutorialOverlay(cell->GetWordLetter())) continue;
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
    WordLetter* letter = GetLetterAtMousePosition();
    if (letter == nullptr) return;
    const size_t count = _selectedLetters.size();
    if (count > 1 && _selectedLetters[count - 2] == letter) {
        WordLetter* removed = _selectedLetters.back();
        _selectedLetters.pop_back();
        if (auto* sound = _soundManager) sound->PlayLetterTap(static_cast<int>(_selectedLetters.size()));
        if (auto* haptics = _hapticManager) haptics->PlayHaptic(HapticConstants::LetterSelectHaptic());
        _collectManager->DeselectLetter(*removed, _selectedLetters);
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
