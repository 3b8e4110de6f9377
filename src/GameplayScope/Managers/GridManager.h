#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/Data/HintTargetWordProgress.h"
#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "ApplicationScope/DebugOptions/DebugLevelFlags.h"
#include "ApplicationScope/Managers/ITutorialBoard.h"
#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "GameplayScope/Board/Data/DailyPuzzleGemPlacementRule.h"
#include "GameplayScope/Board/Data/GridLayoutRuleset.h"
#include "GameplayScope/Board/Data/WordLetterColor.h"
#include "GameplayScope/Board/Data/WordLetterColors.h"
#include "GameplayScope/Board/Data/WordLetterState.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/core/Event.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

class CameraManager;
class CurtainObstacle;
class DailyPuzzleBoardService;
class DailyPuzzleManager;
class GameplayTutorialBoardService;
class ITargetWordService;
class LetterMaterialService;
class ObjectPoolManager;
class ObjectiveService;
class ObstacleService;
class SafeAreaService;
class SagaBoardVisualController;
class SoundManager;
class TargetWord;
class TargetWordLetter;
class VisualFXManager;
class WeekendEventBoardService;
class WordCell;
class WordCellVisualController;
class WordGridVisualController;
class WordLetter;
class WordLetterVisualController;
class WordPathService;
class WordPreview;
struct LetterMaterialSet;
namespace engine {
class Transform;
}
namespace engine::ui {
class Camera;
}

// The board of the gameplay scene and the one front door to it: builds the letter grid (model
// plus pooled cell and tile views under the scene object "Board"), the word preview and, through
// the target-word board, the objective area; lays the three out for the safe area; keeps the
// tiles in step with the usage counts; captures and restores the board part of a save; forwards
// the gem, item and tutorial questions to their board services.
// Lengths are world units of the orthographic camera. Main thread only.
// The level's board for the tutorials too: the tutorial board methods are declared below among
// the others, under their own names.
class GridManager final : public VorelManager, public ITutorialBoard {
public:
    static constexpr float GRID_Y_OFFSET = 0.15f;
    // The smallest the board shrinks to make room for a card; a card needing more waits elsewhere.
    static constexpr float MIN_STAND_ASIDE_SCALE = 0.7f;
    static constexpr float TARGET_WORDS_AREA_HEIGHT = 5.5f;
    static constexpr float MIN_TARGET_WORDS_AREA_HEIGHT = 2.7f;
    static constexpr float GRID_AREA_HEIGHT = 3.8f;
    static constexpr float TARGET_WORDS_TOP_SAFE_AREA_MARGIN = 0.55f;
    static constexpr float TWO_COLUMN_TARGET_WORDS_TOP_INSET = 0.2f;
    static constexpr int TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_THRESHOLD = 6;
    static constexpr float TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_STEP = 0.15f;
    static constexpr float PREVIEW_GRID_Y_OFFSET = 0.4f;
    static constexpr float PREVIEW_HINT_VIEW_Y_OFFSET = 0.59f;
    static constexpr float SAGA_BANNER_LIFT_RATIO = 0.4f;
    static constexpr float SAGA_BOARD_HORIZONTAL_SCREEN_PADDING = 0.35f;
    static constexpr int SAGA_BOTTOM_REFERENCE_ROW_COUNT = 3;
    // A classic board taller than its area may reach this far below it; past that it grows
    // upward, and the objective area above it gives way.
    static constexpr float GRID_AREA_BOTTOM_ROOM = 0.5f;
    // The target-word tile size a tall board leaves room for before it is drawn smaller.
    static constexpr float MIN_FITTED_TARGET_WORD_TILE_SIZE = 0.45f;
    static constexpr float MIN_CLASSIC_BOARD_FIT_SCALE = 0.5f;
    static constexpr float CLASSIC_BOARD_HORIZONTAL_SCREEN_PADDING = 0.1f;
    static constexpr const char* BOARD_SORTING_LAYER = "Board";
    static constexpr const char* BOARD_OBJECT_NAME = "Board";
    static constexpr const char* GRID_OBJECT_NAME = "WordGrid";
    static constexpr const char* LOG_TAG = "GridManager";

    // First letter of every classic target word starts revealed (debug options only).
    static inline bool& ShowFirstLetter = DebugLevelFlags::ShowFirstLetter;

    // Every sprite, text and particle renderer under root, inactive ones included; nothing for
    // a missing root.
    static void SetSortingLayerRecursive(engine::Transform* root, const std::string& layer);
    // The letter colours the board draws with when the data asset is missing or damaged.
    static WordLetterColors DefaultWordLetterColors();

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void CreateMembers(BaseScope& scope) override;  // the "Board" object
    void Initialize() override;                     // listens to safe-area changes
    void Reset() override;
    // Gives every board object back to its pool (the scene is ending).
    void ReturnBoardObjects();
    // Its first part for a scene end that can wait a few frames: the board's cell and tile views
    // are drawn clear and let go of at once, then go back to their pools BOARD_VIEWS_PER_FRAME
    // pairs a StepReturnBoardObjects. The board itself (its cells, counts and words, which a
    // save still reads) stands until ReturnBoardObjects or the next CreateBoard; taking views
    // again (BeginBoardViews, CreateBoard) or ReturnBoardObjects first gives back whatever views
    // are left, at once.
    void BeginReturnBoardObjects();
    // Gives back the next frame's share: true while views are left after it.
    bool StepReturnBoardObjects();
    bool AreBoardViewsReturning() const { return _nextReturningView < _returningViews.size(); }

    // The views of the next level's tiles, taken from their pools ahead of CreateBoard a few per
    // frame while the scene comes in, so no one frame takes a whole large board. They wait
    // under the grid fully transparent, where nothing shows and nothing can be touched, until
    // CreateBoard binds them to the board's cells. Begun again, or with the board returned, the
    // views not yet bound go back.
    static constexpr int BOARD_VIEWS_PER_FRAME = 100;
    // The most tiles whose fade in begins in one frame: a larger board fades in a share a frame,
    // one frame apart. Every shipped board (7x7 at most) fades at once.
    static constexpr size_t TILES_FADED_IN_PER_FRAME = 50;
    void BeginBoardViews(const LevelData& levelData, GameMode mode = GameMode::Campaign);
    // Takes the next frame's share: true when it took any, false once all were taken before.
    bool StepBoardViews();
    bool AreBoardViewsPending() const { return _nextPreparedView < _preparedViewCells.size(); }

    // ---- building and progress ----
    void CreateBoard(const LevelData& levelData, int levelIndex, GameMode mode);
    LevelProgressSaveData CaptureSaveData(int levelIndex) const;
    void ApplySaveData(const LevelProgressSaveData* saveData);
    std::vector<HintTargetWordProgress> CaptureHintTargetWordProgress(const std::vector<std::u16string>& collected) const;
    void ApplyHintTargetWordProgress(const std::vector<HintTargetWordProgress>& progress,
                                     const std::vector<std::u16string>& collected);
    void RevealTargetWord(const std::u16string& word, bool isInstant);

    // ---- during a move ----
    void UpdateWordPreview(const std::vector<WordLetter*>& selectedLetters);
    void HideWordPreview();
    void HideWordPreview(WordLetterState state, bool isExtraWord);
    void HideWordPreview(WordLetterState state, const std::function<void()>& onLetterCollectSpawn, bool isExtraWord);
    void SetAllWordPreviewLettersVisibility(bool isVisible);
    // The cells whose counts the word-path rules changed; tiles at 0 or less break.
    void UpdateUsageCounts(const std::vector<Vorel2Int>& indices);
    void PlayTargetWordFoundFeedback(const std::u16string& word);
    // Selected tiles, the preview and revealed target letters draw in this set.
    WordLetterColor GetSelectionColor() const override;
    // The level's tile material set; null for the regular look.
    const LetterMaterialSet* GetActiveSet() const;
    const WordLetterColors& GetWordLetterColors() const { return _wordLetterColors; }
    // Puts the preview above the grid top (higher while a saga hint view exists).
    void RefreshWordPreviewPosition();

    // ---- board queries ----
    engine::Transform* BoardContext() const override;
    WordGrid* Grid() const { return _grid.get(); }
    WordPreview* GetWordPreview() const { return _wordPreview; }
    const GridLayoutRuleset& CurrentGridLayoutRuleset() const { return _currentGridLayoutRuleset; }
    const std::string& BoardSortingLayerName() const { return _boardSortingLayerName; }
    float CurrentTargetWordsAreaHeight() const { return _currentTargetWordsAreaHeight; }
    GameMode CurrentMode() const { return _currentMode; }
    bool IsGridEmpty() const;
    bool TryGetWordCellAtCell(Vorel2Int cell, WordCell*& wordCell) const;
    bool TryGetWordLetterAtCell(Vorel2Int cell, WordLetter*& wordLetter) const;
    // World centre of a tile's cell (x and y; z of the board); the origin without a grid.
    engine::Vector3 GetLetterWorldPosition(const WordLetter& letter) const;
    // The same for any cell index, covered or empty.
    engine::Vector3 GetCellWorldPosition(Vorel2Int cell) const;
    // Where the cells stand now, read once for many cells: At(cell) is GetCellWorldPosition(cell).
    struct CellPlacement {
        bool placed = false;  // false: no grid, every cell at the origin
        engine::Vector3 origin;
        engine::Vector3 scale;
        engine::Vector2 step;
        engine::Vector3 At(Vorel2Int cell) const {
            if (!placed) return {};
            const engine::Vector2 local{static_cast<float>(cell.X) * step.x, static_cast<float>(cell.Y) * step.y};
            return {origin.x + local.x * scale.x, origin.y + local.y * scale.y, origin.z};
        }
    };
    CellPlacement GetCellPlacement() const;
    // The cells of the grid's array whose centres may lie within `radius` of a world point, as an
    // inclusive range of columns (X) and rows (Y), so a pick need not look at every cell. False
    // when no centre can; the whole array when the placement leaves no smaller range certain.
    bool GetCellRangeNear(engine::Vector3 worldPoint, float radius, Vorel2Int& first, Vorel2Int& last) const;
    // Where the grid object stands (the curtains' drawings hang under it); the origin without one.
    engine::Vector3 GetGridWorldPosition() const;
    // The drawing of the tile on that cell; null without one.
    WordLetterVisualController* GetTileView(Vorel2Int cell) const;
    // The scene transform of a cell (parent of its tile view); null without one.
    engine::Transform* GetWordCellTransform(const WordCell& cell) const;
    float GetGridTopY() const;
    float GetBoardVerticalOffset() const;
    engine::Vector3 GetGridContentCenter() const;
    engine::Vector3 GetGridPositionForAreaCenter(float y) const;
    engine::Vector3 GetWordPreviewBaseLocalPosition() const { return {0.0f, GetGridTopY() + PREVIEW_GRID_Y_OFFSET, 0.0f}; }
    engine::Transform* GetWordPreviewTransform() const override;
    // Draws the rows, the preview and the board `scale` times their size about the board's
    // bottom edge, so that a card fits under the top bar; 1 puts them back.
    void StandAside(float scale);
    float StandAsideScale() const { return _standAsideScale; }
    float GetBackgroundTopWorldY() const;
    engine::ui::Camera* MainCamera() const;
    SoundManager* GetSoundManager() const { return _soundManager; }  // null without sound

    // ---- effects ----
    // Tiles, target words, the daily gem and the curtains fade together.
    void PlayFadeAnimation(bool isFadeOut);
    // Board fades, then the target words fall; onBackgroundFadeComplete after the first part,
    // onComplete when both parts are done.
    void PlayLevelWinAnimation(std::function<void()> onBackgroundFadeComplete, std::function<void()> onComplete);
    float GetLevelWinFadeDelay() const;
    void PlayStreakEffect();
    void PlayBackgroundGlowEffect();

    // ---- draw layers for tutorials (every renderer under the root, inactive ones included) ----
    // Remembers the layer for the board's effects; grid and word preview.
    void SetTutorialPlayAreaSortingLayer(const std::string& layer) override;
    // As above, plus the whole objective area.
    void SetTutorialBoardSortingLayer(const std::string& layer);
    void SetTutorialLetterSortingLayer(WordLetter* letter, const std::string& layer) override;
    void SetTutorialWordCellSortingLayer(WordCell* cell, const std::string& layer) override;
    void SetTutorialWordPreviewSortingLayer(const std::string& layer) override;
    void SetTutorialTransformSortingLayer(engine::Transform* transform, const std::string& layer);
    void SetTutorialTargetWordSortingLayer(const std::u16string& word, const std::string& layer);

    // ---- forwards to the target-word board ----
    const std::vector<TargetWord*>& TargetWordsInHintOrder() const;
    std::vector<std::u16string> GetTargetWordsInDisplayOrder() const override;
    engine::Vector3 GetFirstTargetWordWorldPosition() const;
    void DisableCoinCurrency();
    int GetRemainingCoinCount() const;
    bool HasCoinCurrencyWord(const std::u16string& word) const;
    void PlayCoinCurrencyRevealAnimations();
    void GrantCoinCurrencyForWord(const std::u16string& word);
    void ReserveCollectiblesForWord(const std::u16string& word);
    // onComplete runs exactly once, also without a board.
    void PlayTargetWordLetterCollectEffects(const std::u16string& word, std::function<void(int)> onLetterHit,
                                            std::function<void()> onComplete);
    void PlayTargetWordCollectColorizeEffects(const std::u16string& word);
    void StopTargetWordFoundFeedback();
    bool TryRevealNextSagaHintLetter(std::function<void(const std::u16string&)> onWordCompleted);
    bool TryGetFullyRevealedSagaHintWord(std::u16string& word) const;
    bool TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord);
    bool TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter, TargetWord*& targetWord) const;
    bool TryGetTargetWord(const std::u16string& word, TargetWord*& targetWord) const;
    bool TryGetTargetWordForLetter(const TargetWordLetter* letter, TargetWord*& targetWord) const;
    bool TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters);
    bool TryGetCollectedTargetWordAt(engine::Vector3 worldPoint, TargetWord*& targetWord) const;
    bool ContainsTargetWordGroup(engine::Vector3 worldPoint) const;
    void RevealTargetWordLetter(TargetWordLetter* letter);
    bool RevealTargetWordLetterOnly(TargetWordLetter* letter, bool isCurrencyCollectSoundEnabled);
    bool IsTargetWordCollected(const std::u16string& word) const override;
    ITargetWordService* TargetWordBoard() const { return _targetWordBoardService; }
    BaseScope* TutorialBoardScope() const override { return Scope(); }
    // The first letter of the topmost target word not yet revealed, through the target-word board.
    bool TryGetTopmostUnrevealedTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) const override;

    // ---- forwards to the daily-puzzle board service ----
    void SetDailyPuzzleGemPlacementRule(DailyPuzzleGemPlacementRule rule) override;
    void RefreshDailyPuzzleCurrency() override;
    void ReturnDailyPuzzleCurrency();
    bool TryPrepareDailyPuzzleCurrencyCollectStart(engine::Transform*& start);
    // The gem presses only when it sits on that tile.
    void PlayDailyPuzzleCurrencyPressAnimation(WordLetter* letter);
    void PlayDailyPuzzleCurrencyReleaseAnimation();
    bool TryGetDailyPuzzleCurrencyTransform(engine::Transform*& transform) const;
    bool TryGetDailyPuzzleGemWordCell(WordCell*& cell) const override;
    bool TryGetDailyPuzzleGemWordLetter(WordLetter*& letter) const;
    std::u16string GetDailyPuzzleTutorialForcedWord() const override;

    // ---- forwards for the tutorials ----
    bool TryGetNearestCollectableTutorialWord(const CurtainObstacle* curtain, std::u16string& word) override;
    bool TryGetHighestUsageWordLetter(WordLetter*& letter) const override;
    int GetMiddleGridRow() const override;
    bool TryGetRightToLeftTutorialWordPathLetters(const std::u16string& word, std::vector<WordLetter*>& letters) const override;
    bool TryGetTutorialWordPathLetters(const std::u16string& word, std::vector<WordLetter*>& letters) const override;
    bool TryGetTutorialWordPathTransforms(const std::u16string& word, std::vector<engine::Transform*>& transforms) const;
    void ClearTutorialWordHighlight() override;
    bool TryGetClosedCurtainObstacle(CurtainObstacle*& curtain) const override;
    bool HasHorizontalTutorialPath(const std::u16string& word) const override;
    bool HasRightToLeftTutorialPath(const std::u16string& word) const override;
    bool HasRightToLeftTutorialPathOnRow(const std::u16string& word, int rowY) const override;
    void HighlightTutorialWord(const std::u16string& word) { (void)word; }

    // Raised after the board was built (tests and tools wait for it).
    engine::Event<> OnBoardCreated;

private:
    bool CreateGrid(const LevelData& levelData, GameMode mode);
    void BuildBoardViews();
    void ReturnBoardViews();
    void ReturnPreparedViews();
    void ForgetPreparedViews();
    void FinishReturningViews();
    void ReturnStandingBoard();
    void FadeTiles(bool isFadeOut);
    void BeginNextTileFadeShare(bool isFadeOut);
    void KillTileFade();
    engine::GameObject& EnsureGridObject();
    void LoadWordLetterColors();
    void ComputeLayoutSlots();
    // Where the grid's centre and the objective area go for a board of that size (none: no board).
    struct LayoutSlots {
        float gridCenterY = 0.0f;
        float targetWordsCenterY = 0.0f;
        float targetWordsAreaHeight = TARGET_WORDS_AREA_HEIGHT;
    };
    LayoutSlots SlotsFor(const GridLayoutRuleset& ruleset, GameMode mode, const Vorel2Int* size) const;
    GridLayoutRuleset ChooseRuleset(const LevelData& levelData, GameMode mode) const;
    static engine::Vector3 ContentCenter(const GridLayoutRuleset& ruleset, int width, int height);
    static engine::Vector3 GridObjectPosition(const GridLayoutRuleset& ruleset, int width, int height, int wordCount,
                                              float gridCenterY);
    float ClassicObjectiveTop() const;
    float ClassicGridCenterY() const;
    float ClassicBoardFitScale(const GridLayoutRuleset& ruleset, const LevelData& levelData) const;
    float GetTargetWordsLayoutAreaHeight() const;
    void ApplyLayoutPositions();
    void OnSafeAreaSizeChanged();
    ObjectPoolManager* Pools() const;
    VisualFXManager* VisualFX() const;
    DailyPuzzleManager* DailyPuzzle() const;
    LetterMaterialService* LetterMaterials() const;
    WeekendEventBoardService* WeekendEventBoard() const;
    DailyPuzzleBoardService* DailyPuzzleBoard() const;
    GameplayTutorialBoardService* TutorialBoard() const;

    WordPathService* _wordPathService = nullptr;            // injected
    CameraManager* _cameraManager = nullptr;                // injected
    SafeAreaService* _safeAreaService = nullptr;            // injected
    ObstacleService* _obstacleService = nullptr;            // injected
    ObjectiveService* _objectiveService = nullptr;          // injected
    ITargetWordService* _targetWordBoardService = nullptr;  // injected
    // Optional collaborators (visual effects, daily puzzle, materials, the event and tutorial
    // board services) are looked up in the scope when used, so a bare board scope still plays.

    engine::WeakRef<engine::GameObject> _boardContext;
    engine::WeakRef<engine::GameObject> _gridObject;
    engine::WeakRef<WordGridVisualController> _gridBackground;   // classic background, under the grid
    engine::WeakRef<SagaBoardVisualController> _sagaBackground;  // saga outline, under the grid
    std::unique_ptr<WordGrid> _grid;
    std::vector<WordCellVisualController*> _cellViews;    // pooled, one per cell, rows outer
    std::vector<WordLetterVisualController*> _tileViews;  // pooled, same order
    std::vector<WordCell*> _scratchCells;                 // reused by the cell scans
    // Cells whose counts and shown states changed while their views wait for the next frame,
    // the one the breaks start in (the changing frame runs the breaking rules), on the board
    // of that serial.
    std::vector<Vorel2Int> _cellsAwaitingViews;
    uint64_t _cellsAwaitingViewsBoard = 0;
    std::shared_ptr<VorelTask> _cellViewsTask;
    engine::Routine ShowCellsAwaitingViews();
    void ShowCellViews();  // the waiting cells' views follow their states now
    // Views taken ahead for the next board: the cells (y x width + x) still to take, then the
    // taken pairs by the same index.
    struct PreparedView {
        WordCellVisualController* cell = nullptr;
        WordLetterVisualController* tile = nullptr;
    };
    // The tiles' fade: one tween a share of tiles. A fade in begins a share a frame, each share's
    // first step beginning the next, so no frame draws more than a share of tiles for the first
    // time; the shares still to begin wait here with their values.
    struct TileFadeShare {
        std::vector<engine::TweenChannel> channels;
        std::vector<engine::Object*> views;
    };
    std::vector<engine::Tween> _tileFadeTweens;
    std::vector<TileFadeShare> _tileFadeShares;
    size_t _nextTileFadeShare = 0;
    std::vector<int> _preparedViewCells;
    std::vector<char16_t> _preparedViewLetters;  // the letter of each, in the same order
    size_t _nextPreparedView = 0;
    int _preparedWidth = 0;
    std::vector<PreparedView> _preparedViews;
    GridLayoutRuleset _preparedRuleset;  // the cells taken ahead stand by it
    // Views of a board let go of, still to go back to their pools: the tile hangs under its cell.
    struct ReturningView {
        engine::WeakRef<WordCellVisualController> cell;
        engine::WeakRef<WordLetterVisualController> tile;
    };
    std::vector<ReturningView> _returningViews;
    size_t _nextReturningView = 0;
    std::string _preparedSortingLayerName;
    WordPreview* _wordPreview = nullptr;  // pooled
    std::u16string _previewText;          // reused on every swipe step
    WordLetterColors _wordLetterColors;
    GridLayoutRuleset _currentGridLayoutRuleset;
    std::optional<LevelData> _currentLevelData;
    std::string _boardSortingLayerName = BOARD_SORTING_LAYER;
    float _currentTargetWordsAreaHeight = TARGET_WORDS_AREA_HEIGHT;
    float _layoutTargetWordsCenterY = 0.0f;
    float _layoutGridCenterY = 0.0f;
    float _standAsideScale = 1.0f;  // the board's size while it stands aside for a card
    GameMode _currentMode = GameMode::Campaign;
    engine::Event<>::Connection _safeAreaConnection;
    // Optional collaborators, injected when the scope has them (null otherwise).
    ObjectPoolManager* _pools = nullptr;
    VisualFXManager* _visualFXManager = nullptr;
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;
    LetterMaterialService* _letterMaterialService = nullptr;
    WeekendEventBoardService* _weekendEventBoardService = nullptr;
    DailyPuzzleBoardService* _dailyPuzzleBoardService = nullptr;
    GameplayTutorialBoardService* _gameplayTutorialBoardService = nullptr;
    SoundManager* _soundManager = nullptr;
};
