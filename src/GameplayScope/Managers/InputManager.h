#pragma once
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "engine/scene/Vector3.h"

class HapticManager;
class SoundManager;
class CameraManager;
class CollectManager;
class GameManager;
class GridManager;
class ObjectiveService;
class ObstacleService;
class RewardedHintService;
class TutorialManager;
class UIManager;
class WordDefinitionService;
class WordLetter;
namespace engine::ui {
class Camera;
}

// Turns the primary pointer into a selection of letter tiles: a touch starts on the nearest
// selectable tile within one cell, a drag adds orthogonal neighbours or takes the last tile back,
// and the release hands the selection to the collect manager. Stepped once a frame by the game
// manager; does nothing while the gameplay input lock is held. Main thread only.
class InputManager final : public VorelManager {
public:
    static constexpr float PICK_RADIUS_MULTIPLIER = 1.0f;

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void OnUpdate() override;
    void Reset() override;

    // Drops a running selection (pause, leaving the scene).
    void CancelSelection();
    // The nearest candidate tile within range of the pointer, or null. Allocates nothing.
    WordLetter* GetLetterAtMousePosition() const;
    WordLetter* GetLetterAtWorldPoint(engine::Vector3 worldPoint) const;
    bool IsAdjacentToLastSelected(const WordLetter& letter) const;
    bool TryOpenSagaWordsCollectedPopup(engine::Vector3 point);
    bool TryOpenDictionaryForTargetWord(engine::Vector3 point);

    const std::vector<WordLetter*>& SelectedLetters() const { return _selectedLetters; }
    bool IsDragging() const { return _isDragging; }

private:
    void HandleInputBegin();
    void HandleInputDrag();
    void HandleInputEnd();
    void SelectLetter(WordLetter& letter);
    engine::Vector3 PointerWorldPoint() const;
    void PlayOpenFeedback();

    CameraManager* _cameraManager = nullptr;                  // injected
    GridManager* _gridManager = nullptr;                      // injected
    GameManager* _gameManager = nullptr;                      // injected
    CollectManager* _collectManager = nullptr;                // injected
    TutorialManager* _tutorialManager = nullptr;              // injected
    ObstacleService* _obstacleService = nullptr;              // injected
    RewardedHintService* _rewardedHintService = nullptr;      // injected
    UIManager* _uiManager = nullptr;                          // injected
    ObjectiveService* _objectiveService = nullptr;            // injected
    WordDefinitionService* _wordDefinitionService = nullptr;  // injected
    engine::ui::Camera* _camera = nullptr;
    std::vector<WordLetter*> _selectedLetters;  // cleared, never replaced
    bool _isDragging = false;
    // Optional collaborators, injected when the scope has them (null otherwise).
    SoundManager* _soundManager = nullptr;
    HapticManager* _hapticManager = nullptr;
};
