#pragma once
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "engine/scene/Vector2.h"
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
class WordGrid;
class WordLetter;
namespace engine::ui {
class Camera;
}

// Turns the primary pointer into a selection of letter tiles: a touch starts on the nearest
// selectable tile within one cell, a drag adds orthogonal neighbours or takes the last tile back,
// and the release hands the selection to the collect manager. A finger may cross several tiles
// between two frames: the drag walks the way from the last pointer sample to this one and takes
// each tile it passes, in order. Stepped once a frame by the game manager; does nothing while the
// gameplay input lock is held. Main thread only.
class InputManager final : public VorelManager {
public:
    static constexpr float PICK_RADIUS_MULTIPLIER = 1.0f;
    // The drag's walk between two pointer samples looks this far apart, in cell sizes.
    static constexpr float DRAG_WALK_STEP = 0.25f;
    // A pointer that leaps farther than this many steps in one frame is walked in this many.
    static constexpr int MAX_DRAG_WALK_SAMPLES = 512;
    // A way passing this close to a corner's point, in cell sizes, goes through no side tile.
    static constexpr float CORNER_MARGIN = 0.01f;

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
    // Starts a selection on the tile at the point where the touch went down.
    void HandleInputBegin(engine::Vector3 point);
    void HandleInputDrag();
    void HandleInputEnd();
    // One tile under the finger: takes the last tile back, adds the tile, or ignores it.
    void DragOnto(WordLetter& letter);
    void SelectLetter(WordLetter& letter);
    // The letter of the cell when a touch could take it (live, uncovered, allowed by a tutorial).
    WordLetter* CandidateLetterAt(const WordGrid& grid, int x, int y) const;
    // The tile whose corner the way a..b clips between the diagonal neighbours from and to: of
    // the two tiles beside both, the candidate the way passes on its side of the corner's point.
    // Null when the way passes within margin of that point, or for tiles that are not diagonal.
    WordLetter* CornerBetween(const WordLetter& from, const WordLetter& to, engine::Vector3 a, engine::Vector3 b,
                              float margin) const;
    float Distance(engine::Vector3 point, const WordLetter& letter) const;
    engine::Vector3 PointerWorldPoint() const;
    engine::Vector3 ToWorldPoint(engine::Vector2 screen) const;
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
    engine::Vector3 _lastDragPoint{};  // the pointer's world point when the drag last looked
    // Optional collaborators, injected when the scope has them (null otherwise).
    SoundManager* _soundManager = nullptr;
    HapticManager* _hapticManager = nullptr;
};
