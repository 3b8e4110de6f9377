/*
 * Builds the word board of a level, lays it out on the screen, keeps its tiles in step with the
 * usage counts and hands everything back to the pools. Views can be taken some frames ahead with
 * BeginBoardViews and StepBoardViews; CreateBoard then makes the grid model, binds the waiting
 * views to it, computes the layout slots and places everything. They go back at once through
 * ReturnBoardObjects, or in shares through BeginReturnBoardObjects and StepReturnBoardObjects. The
 * views point into the grid model, so they are unbound before the model goes. The rest forwards to
 * the target-word, daily gem and tutorial services, with neutral answers when a service is
 * missing.
 */
#include "GameplayScope/Managers/GridManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/LetterMaterialService.h"
#include "Core/DependencyInjectionSystem/DependencyInjector.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/ScopeLookup.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Board/Data/TargetWordTileLayoutSolver.h"
#include "GameplayScope/Board/Elements/WordCellVisualController.h"
#include "GameplayScope/Board/Elements/WordGridVisualController.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "GameplayScope/SagaBoard/SagaBoardVisualController.h"
#include "GameplayScope/Services/DailyPuzzleBoardService.h"
#include "GameplayScope/Services/GameplayTutorialBoardService.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/TargetWordBoardService.h"
#include "GameplayScope/Services/WeekendEventBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {
// Heights are in the board's own space; ApplyLayoutPositions moves the board object itself to the
// centre of the gameplay viewport, so none of these contain that offset.
constexpr float CLASSIC_GRID_CENTER_Y = -2.84f;
constexpr float CLASSIC_GRID_CENTER_EXTRA = -0.1f;
// Stands in for the computed upper edge of the objective area when there is no camera or safe area
// service to ask.
constexpr float NO_CAMERA_TARGET_WORDS_TOP = 4.64f;
constexpr float TARGET_WORDS_AREA_HEIGHT_SLACK = 0.07f;
// SlotsFor adds this to the classic slot centre and ApplyLayoutPositions takes it off again, so
// the two uses must change together.
constexpr float TARGET_WORDS_CENTER_LIFT = 0.1f;
// The saga slot does not depend on the board: a height of 2.2 around 3.74 spans 2.64 to 4.84. With
// a camera, ApplyLayoutPositions replaces the centre by one measured from the preview and the top
// bar.
constexpr float SAGA_TARGET_WORDS_AREA_HEIGHT = 2.2f;
constexpr float SAGA_TARGET_WORDS_CENTER_Y = 3.74f;
constexpr float SAGA_GRID_CENTER_BASE_Y = -4.74f;
constexpr float SAGA_BOTTOM_REFERENCE_EXTRA = -0.1f;
// In interface reference units, not world units: it has to pass through RefUnitsToWorldY before it
// is compared with a height on the board.
constexpr float GAMEPLAY_TOP_BAR_REF_UNITS = 115.0f;

bool ApproximatelyEqual(float a, float b) {
    // The tolerance grows with the values: near 2.2 it is about 0.0000022. The tiny second term is
    // for values at or next to zero, where a purely relative tolerance would be 0 and even two
    // equal zeros would fail the strict comparison below.
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

// Rows of the letter text, empty entries kept.
std::vector<std::u16string_view> SplitRows(const std::u16string& letters) {
    // The rows are views into the given text, so it must outlive them unchanged. "ab,,c" gives
    // "ab", an empty row and "c"; a text without a comma gives one row, and a comma at the end
    // adds an empty last row.
    std::vector<std::u16string_view> rows;
    size_t start = 0;
    while (true) {
        const size_t end = letters.find(u',', start);
        if (end == std::u16string::npos) {
            rows.emplace_back(letters.data() + start, letters.size() - start);
            return rows;
        }
        rows.emplace_back(letters.data() + start, end - start);
        start = end + 1;
    }
}

// A pose set drops the cached world frames of everything under it, the whole board's for its
// root: one that stands as it is is left alone. Bits, not values: -0 stays -0.
bool SameBits(engine::Vector3 a, engine::Vector3 b) {
    // Comparing bits also makes a NaN equal to itself, where == would call it changed on every
    // call.
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

void PlaceLocal(engine::Transform& transform, engine::Vector3 position) {
    if (!SameBits(transform.LocalPosition(), position)) transform.SetLocalPosition(position);
}

void ScaleLocal(engine::Transform& transform, engine::Vector3 scale) {
    if (!SameBits(transform.LocalScale(), scale)) transform.SetLocalScale(scale);
}

// Hundreds a level start: built without the formatter.
std::string CellViewName(Vorel2Int index) {
    // The cell at X 3, Y 1 becomes "WordCell_3_1".
    std::string name = "WordCell_";
    name += std::to_string(index.X);
    name += '_';
    name += std::to_string(index.Y);
    return name;
}

}  // namespace

// ---- shared helpers ----

void GridManager::SetSortingLayerRecursive(engine::Transform* root, const std::string& layer) {
    // Null is accepted because callers hand in lookups such as GetWordPreviewTransform without
    // testing them first.
    if (root == nullptr) return;
    engine::ui::SortingLayers::SetRendererLayerRecursive(root->GetGameObject(), layer);
}

WordLetterColors GridManager::DefaultWordLetterColors() { return WordLetterColors::Defaults(); }

// The members declared with InjectOptional are null when the scope does not have them, so every
// use has to test for that. The tests on the required ones let the board also run where they were
// not injected.
void GridManager::DeclareMembers(InjectionMembers& members) {
    members.Of<GridManager, VorelManager>()
        .Inject(_wordPathService)
        .Inject(_cameraManager)
        .Inject(_safeAreaService)
        .Inject(_obstacleService)
        .Inject(_objectiveService)
        .Inject(_targetWordBoardService)
        .InjectOptional(_pools)
        .InjectOptional(_visualFXManager)
        .InjectOptional(_dailyPuzzleManager)
        .InjectOptional(_letterMaterialService)
        .InjectOptional(_weekendEventBoardService)
        .InjectOptional(_dailyPuzzleBoardService)
        .InjectOptional(_gameplayTutorialBoardService)
        .InjectOptional(_soundManager);
}

void GridManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    engine::GameObject& board = engine::GameObject::Create(BOARD_OBJECT_NAME, &scope.Container());
    _boardContext = &board;
    // UpdateWordPreview clears and refills this text on each change of the selection; the room
    // taken here spares an allocation for words of up to 16 letters.
    _previewText.reserve(16);
    // The built-in look holds until a level loads its colours, so tiles never point at an unset
    // table.
    _wordLetterColors = DefaultWordLetterColors();
}

void GridManager::Initialize() {
    VorelManager::Initialize();
    if (_safeAreaService != nullptr) {
        // The callback captures this manager, so the connection is kept in order to be cut in
        // Reset.
        _safeAreaConnection = _safeAreaService->OnSafeAreaSizeChanged.Subscribe([this] { OnSafeAreaSizeChanged(); });
    }
}

// Forgets the level's data and layout settings, but does not hand back views, preview or grid
// model: ReturnBoardObjects does that, or the next CreateBoard when a board still stands. With the
// level data gone, a late safe area change would do nothing, as OnSafeAreaSizeChanged tests for
// it.
void GridManager::Reset() {
    VorelManager::Reset();
    _safeAreaConnection.Disconnect();
    _currentLevelData.reset();
    _currentTargetWordsAreaHeight = TARGET_WORDS_AREA_HEIGHT;
    _boardSortingLayerName = BOARD_SORTING_LAYER;
    _currentMode = GameMode::Campaign;
}

// The outputs are not cleared here: with no target-word board they keep the caller's values and
// only the false result counts. TryGetTopmostUnrevealedTargetWordFirstLetter asks the same
// question and clears them first.
bool GridManager::TryGetTopmostUnrevealedTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) const {
    return _targetWordBoardService != nullptr &&
           _targetWordBoardService->TryGetTopmostUnrevealedTargetWordFirstLetter(letter, targetWord);
}

ObjectPoolManager* GridManager::Pools() const { return _pools; }
VisualFXManager* GridManager::VisualFX() const { return _visualFXManager; }
DailyPuzzleManager* GridManager::DailyPuzzle() const { return _dailyPuzzleManager; }
LetterMaterialService* GridManager::LetterMaterials() const { return _letterMaterialService; }
WeekendEventBoardService* GridManager::WeekendEventBoard() const { return _weekendEventBoardService; }
DailyPuzzleBoardService* GridManager::DailyPuzzleBoard() const { return _dailyPuzzleBoardService; }
GameplayTutorialBoardService* GridManager::TutorialBoard() const { return _gameplayTutorialBoardService; }

engine::Transform* GridManager::BoardContext() const {
    // Looked up on each call: the reference reads null once the board object is gone, so callers
    // must test the result.
    engine::GameObject* board = _boardContext.Get();
    return board != nullptr ? &board->GetTransform() : nullptr;
}

engine::ui::Camera* GridManager::MainCamera() const {
    return _cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr;
}

// ---- building ----

void GridManager::CreateBoard(const LevelData& levelData, int levelIndex, GameMode mode) {
    // A board still standing goes back to the pools first: its views point into the grid model
    // that is about to be replaced, and a level that fails to build must not show the old one.
    // Views taken ahead for this level stay.
    if (_grid != nullptr || _wordPreview != nullptr) ReturnStandingBoard();
    // The set is chosen before the grid is built, because BuildBoardViews reads the active set
    // once and gives it to each tile.
    if (LetterMaterialService* materials = LetterMaterials()) materials->SetActiveSetForLevel(levelIndex, mode);
    LoadWordLetterColors();
    // Stored after the old board went back, since ReturnStandingBoard clears this field. It must
    // be in place before the target words are made: the height handed to them depends on how many
    // words the level has.
    _currentLevelData = levelData;
    if (_targetWordBoardService != nullptr) _targetWordBoardService->PrepareForLevel();
    // Also needed before the tiles are built: GetSelectionColor reads the mode to pick the daily
    // colours, and ComputeLayoutSlots reads it to pick the saga or classic slots.
    _currentMode = mode;
    // On unusable level data the board stays empty: no preview, no target words and no
    // OnBoardCreated. The earlier board has already gone back by now.
    if (!CreateGrid(levelData, mode)) return;

    engine::GameObject* board = _boardContext.Get();
    _wordPreview = &BoardObjectPools::Take<WordPreview>(Pools(), *board);
    _wordPreview->Initialize(this);
    _wordPreview->Hide();

    // The slots come before the target words, which are built to fit the height of their area.
    ComputeLayoutSlots();
    if (_targetWordBoardService != nullptr) {
        _targetWordBoardService->CreateTargetWords(levelData, GetTargetWordsLayoutAreaHeight());
    }
    // The gem comes after the grid and the target words, so it is placed on the board that will
    // really be shown.
    RefreshDailyPuzzleCurrency();
    // Positions are set last because they depend on what was just made: the preview sits higher
    // when a hint view exists, and the saga words are centred on the preview's top edge.
    ApplyLayoutPositions();
    // Raised once everything stands in its place, so a listener can read final positions.
    OnBoardCreated.Invoke();
}

void GridManager::LoadWordLetterColors() {
    // The resources scope parses the asset once; without it the board keeps the built-in look.
    const ResourcesScope* resources = GetResourcesScope();
    // The default is assigned again on purpose: a level started without resources must not keep
    // the colours of the level before.
    _wordLetterColors = resources != nullptr ? resources->GetWordLetterColors() : DefaultWordLetterColors();
}

// False only for a size of zero or less or an empty letter text. A text with too few rows is
// logged and still built.
bool GridManager::CreateGrid(const LevelData& levelData, GameMode mode) {
    if (levelData.Width <= 0 || levelData.Height <= 0 || levelData.Letters.empty()) {
        TavrixLog::ErrorLog(fmt::format("Invalid level grid data. Width: {0}, Height: {1}", levelData.Width, levelData.Height),
                            LOG_TAG);
        return false;
    }
    // Chosen before the grid is initialised, which takes its steps and scale from it; the layout
    // functions later read the same ruleset, so the tiles and the computed edges agree.
    _currentGridLayoutRuleset = ChooseRuleset(levelData, mode);

    engine::GameObject& gridObject = EnsureGridObject();
    // The backgrounds are the grid's first children, under the tiles, even when views taken ahead
    // came first.
    if (_gridBackground.Get() == nullptr) {
        // Both backgrounds are made once and reused by later levels; only a missing one is
        // created. Each new grid model gets them again through SetVisualControllers below.
        auto& background =
            engine::GameObject::Create("WordGridVisualController", &gridObject).AddComponent<WordGridVisualController>();
        background.Build();
        background.GetGameObject().SetSiblingIndex(0);
        _gridBackground = &background;
    }
    if (_sagaBackground.Get() == nullptr) {
        _sagaBackground = &SagaBoardVisualController::CreateInstance(gridObject);
        _sagaBackground.Get()->GetGameObject().SetSiblingIndex(1);
    }
    // A fresh model for each level. Nothing may still point into the previous one here, which is
    // why CreateBoard returns the standing board first.
    _grid = std::make_unique<WordGrid>();
    _grid->SetVisualControllers(_gridBackground.Get(), _sagaBackground.Get());
    _grid->Initialize(levelData, _currentGridLayoutRuleset, this, mode);

    const std::vector<std::u16string_view> rows = SplitRows(levelData.Letters);
    for (int y = 0; y < levelData.Height; ++y) {
        // With a height of 3 and the text "ab,cd" this reports y=2: there are two rows, and the
        // third is missing.
        if (y >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(y)].empty()) {
            TavrixLog::ErrorLog(fmt::format("Missing letter row for y={0} in level {1}", y, levelData.Id), LOG_TAG);
        }
    }
    // The cells are made before the services receive the grid, so they never see one that still
    // lacks its cells. Without a path service the model stays without cells, and the cell lookups
    // allow for that.
    if (_wordPathService != nullptr) _grid->BuildCells(levelData, *_wordPathService);
    // The services get a plain pointer to a grid this manager owns; ReturnStandingBoard has to
    // take it back when the grid goes.
    if (_objectiveService != nullptr) _objectiveService->SetWordGrid(_grid.get());
    if (_obstacleService != nullptr) _obstacleService->SetWordGrid(_grid.get());

    bool anyLive = false;
    // The filter answers false for each cell, so nothing is collected: the call is used only to
    // look at the cells and note whether one still has uses left.
    _grid->GetCells(
        [&](const WordCell& cell) {
            anyLive = anyLive || (cell.GetWordLetter() != nullptr && cell.GetWordLetter()->UsageCount() > 0);
            return false;
        },
        _scratchCells);
    if (!anyLive) {
        TavrixLog::WarningLog("No usage counts found for level cells. Showing all letter cells.", LOG_TAG);
    }
    BuildBoardViews();
    return true;
}

// Every cell gets a pooled scene object at its grid position with the cell scale, and its tile a
// pooled drawing at the cell's origin with scale 1; the tile then initialises its drawing.
void GridManager::BuildBoardViews() {
    // Views still waiting to go back are returned first, so the pools can hand them out again
    // instead of making new ones.
    FinishReturningViews();
    ReturnBoardViews();
    engine::GameObject* gridObject = _gridObject.Get();
    if (gridObject == nullptr || _grid == nullptr) return;
    // Cells without a letter are holes: they get no scene object.
    _grid->GetCells([](const WordCell& cell) { return cell.GetWordLetter() != nullptr; }, _scratchCells);
    ObjectPoolManager* pools = Pools();
    ObjectPool<WordCellVisualController>* cellPool = BoardObjectPools::PoolFor<WordCellVisualController>(pools);
    ObjectPool<WordLetterVisualController>* tilePool = BoardObjectPools::PoolFor<WordLetterVisualController>(pools);
    const WordLetterColor selection = GetSelectionColor();
    const LetterMaterialSet* materialSet = GetActiveSet();
    // Tiles taken ahead got the layer that was current at that time. If a tutorial changed it
    // since, they are moved to the new one below.
    const bool preparedOnLayer = _preparedSortingLayerName == _boardSortingLayerName;
    for (WordCell* cell : _scratchCells) {
        PreparedView prepared;
        const Vorel2Int index = cell->Index();
        // Slots are numbered row by row: in a board 5 wide, the cell X 3, Y 1 is slot 1 * 5 + 3 =
        // 8. That only fits when the views were taken for the same width; otherwise all of them
        // are left for the return below and the cells take fresh ones.
        if (const size_t slot = static_cast<size_t>(index.Y) * static_cast<size_t>(_preparedWidth) + static_cast<size_t>(index.X);
            _preparedWidth == _grid->Width() && index.X < _preparedWidth && slot < _preparedViews.size()) {
            // Swapping leaves an empty slot behind, so ReturnPreparedViews cannot hand a view to
            // the pool that the board now uses.
            std::swap(prepared, _preparedViews[slot]);
        }
        WordCellVisualController& cellView =
            prepared.cell != nullptr ? *prepared.cell : BoardObjectPools::Take<WordCellVisualController>(cellPool, *gridObject);
        const engine::Vector2 local = _grid->GetCellLocalPosition(cell->Index());
        // A view taken ahead already has its name from StepBoardViews.
        if (prepared.cell == nullptr) cellView.GetGameObject().SetName(CellViewName(cell->Index()));
        // Also done for views taken ahead, as the ruleset may differ from the one they were placed
        // with; where it is the same, PlaceLocal leaves them alone.
        PlaceLocal(cellView.GetTransform(), {local.x, local.y, 0.0f});
        cell->SetVisualController(&cellView);
        // Cell and tile views are added once per turn, so the same index in both lists means the
        // same cell. BeginReturnBoardObjects pairs them by that index.
        _cellViews.push_back(&cellView);

        WordLetter* letter = cell->GetWordLetter();
        WordLetterVisualController& tileView =
            prepared.tile != nullptr ? *prepared.tile
                                     : BoardObjectPools::Take<WordLetterVisualController>(tilePool, cellView.GetGameObject());
        engine::Transform& tileTransform = tileView.GetTransform();
        PlaceLocal(tileTransform, {});
        ScaleLocal(tileTransform, {1.0f, 1.0f, 1.0f});
        tileView.GetGameObject().SetActive(true);
        // From here the board's own fade decides how much of the tile shows.
        if (prepared.tile != nullptr) tileView.SetFadeAlpha(1.0f);
        // The look is set before the view is bound and initialised, so the tile draws with the
        // right colours from its first setup.
        letter->SetLook(&_wordLetterColors, selection, materialSet);
        letter->SetVisualController(&tileView);
        if (WordCellData* data = cell->GetWordCellData()) letter->Initialize(*cell, data->LetterData, this);
        // Changing the layer walks all children of the tile, so it is skipped for a tile taken
        // ahead on the layer still in use.
        if (prepared.tile == nullptr || !preparedOnLayer) SetSortingLayerRecursive(&tileTransform, _boardSortingLayerName);
        _tileViews.push_back(&tileView);
    }
    // What is left was taken for cells this level does not have, or for another width; it goes
    // back, and the lists are cleared for the next preparation.
    ReturnPreparedViews();
}

GridLayoutRuleset GridManager::ChooseRuleset(const LevelData& levelData, GameMode mode) const {
    if (mode == GameMode::SagaJourney) {
        // Without a camera the width counts as unlimited, so the saga ruleset is not held back by
        // a screen nobody can measure.
        float available = std::numeric_limits<float>::max();
        if (const engine::ui::Camera* camera = MainCamera()) {
            // An orthographic camera shows twice its size in height, and that times the aspect in
            // width: size 5 and aspect 0.5 give 5 units, less the padding on both sides.
            available = 2.0f * camera->OrthographicSize() * camera->Aspect() - 2.0f * SAGA_BOARD_HORIZONTAL_SCREEN_PADDING;
        }
        return GridLayoutRuleset::GetSagaRuleset(levelData.Width, levelData.Height, available);
    }
    GridLayoutRuleset ruleset = GridLayoutRuleset::GetRuleset(levelData.Width, levelData.Height);
    const float fit = ClassicBoardFitScale(ruleset, levelData);
    // Boards are only ever made smaller here, never larger.
    return fit < 1.0f ? ruleset.Scaled(fit) : ruleset;
}

// Can run before the first build, when views are taken ahead; after that the same object is
// reused, so a caller must not expect it to stand at a default place.
engine::GameObject& GridManager::EnsureGridObject() {
    if (_gridObject.Get() == nullptr) _gridObject = &engine::GameObject::Create(GRID_OBJECT_NAME, _boardContext.Get());
    return *_gridObject.Get();
}

// Notes which views the coming level needs but takes none yet: StepBoardViews does that in shares.
// Earlier returns and preparations are finished first, so the lists filled below start empty. The
// present board may stay up while this runs. Data that CreateGrid would refuse prepares nothing,
// without a log entry.
void GridManager::BeginBoardViews(const LevelData& levelData, GameMode mode) {
    FinishReturningViews();
    ReturnPreparedViews();
    if (levelData.Width <= 0 || levelData.Height <= 0 || levelData.Letters.empty() || _boardContext.Get() == nullptr) return;
    // The cells CreateGrid makes: each letter of a row up to the board's width, holes left out.
    const std::vector<std::u16string_view> rows = SplitRows(levelData.Letters);
    // Rows beyond the height and letters beyond the width are ignored, and a short row simply ends
    // early; the cells it lacks get no view.
    const int height = std::min(levelData.Height, static_cast<int>(rows.size()));
    for (int y = 0; y < height; ++y) {
        const std::u16string_view row = rows[static_cast<size_t>(y)];
        const int width = std::min(levelData.Width, static_cast<int>(row.size()));
        for (int x = 0; x < width; ++x) {
            if (row[static_cast<size_t>(x)] != LevelDataExtensions::EMPTY_CELL_CHARACTER) {
                // A cell is noted as one number: X 1, Y 2 in a board 4 wide is 2 * 4 + 1 = 9,
                // which StepBoardViews splits again. The letter list runs in step with this one,
                // so both must grow together.
                _preparedViewCells.push_back(y * levelData.Width + x);
                _preparedViewLetters.push_back(row[static_cast<size_t>(x)]);
            }
        }
    }
    _preparedWidth = levelData.Width;
    // The tiles take the level's look ahead too, and the cells their places: a look or a layout
    // that changed by the build is set again then.
    LoadWordLetterColors();
    // The ruleset is kept apart from the current one, which the board now standing still needs for
    // its layout.
    _preparedRuleset = ChooseRuleset(levelData, mode);
    // A grid object that exists already is not moved: it may carry the board the player still
    // sees.
    if (_gridObject.Get() == nullptr) {
        // A new grid stands where the build will put it, so the build moves nothing under it.
        const Vorel2Int size(levelData.Width, levelData.Height);
        // The number of words matters for boards of two rows, which GridObjectPosition shifts when
        // there are few words.
        const int wordCount = levelData.TargetWords ? static_cast<int>(levelData.TargetWords->size()) : 0;
        const float centerY = SlotsFor(_preparedRuleset, mode, &size).gridCenterY;
        PlaceLocal(EnsureGridObject().GetTransform(),
                   GridObjectPosition(_preparedRuleset, levelData.Width, levelData.Height, wordCount, centerY));
    }
    // One slot for each cell of the full rectangle, holes included, so that a slot can be found
    // from X and Y alone. Slots of holes stay empty.
    _preparedViews.assign(static_cast<size_t>(levelData.Width) * static_cast<size_t>(levelData.Height), {});
    _preparedSortingLayerName = _boardSortingLayerName;
}

// Takes the next share of views and answers whether there was something to do. The call that takes
// the last share still answers true and only the one after it false, so a caller can loop on the
// result, one call a frame.
bool GridManager::StepBoardViews() {
    if (!AreBoardViewsPending()) return false;
    engine::GameObject& gridObject = EnsureGridObject();
    ObjectPool<WordCellVisualController>* cellPool = BoardObjectPools::PoolFor<WordCellVisualController>(Pools());
    ObjectPool<WordLetterVisualController>* tilePool = BoardObjectPools::PoolFor<WordLetterVisualController>(Pools());
    const WordLetterColor selection = GetSelectionColor();
    const LetterMaterialSet* materialSet = GetActiveSet();
    // A view comes from its pool (or is made) on the tiles' own layer.
    const bool onOwnLayer = _preparedSortingLayerName == WordLetterVisualController::SORTING_LAYER;
    const size_t end = std::min(_preparedViewCells.size(), _nextPreparedView + static_cast<size_t>(BOARD_VIEWS_PER_FRAME));
    for (; _nextPreparedView < end; ++_nextPreparedView) {
        const int cell = _preparedViewCells[_nextPreparedView];
        PreparedView& view = _preparedViews[static_cast<size_t>(cell)];
        view.cell = &BoardObjectPools::Take<WordCellVisualController>(cellPool, gridObject);
        // Undoes the numbering from BeginBoardViews: 9 in a board 4 wide is X 9 % 4 = 1 and Y 9 /
        // 4 = 2. The width cannot be 0 here, as nothing is noted for such a level.
        const Vorel2Int index{cell % _preparedWidth, cell / _preparedWidth};
        view.cell->GetGameObject().SetName(CellViewName(index));
        engine::Transform& cellTransform = view.cell->GetTransform();
        // The position comes from the ruleset because the grid model does not exist yet.
        PlaceLocal(cellTransform, {static_cast<float>(index.X) * _preparedRuleset.CellStep.x,
                                   static_cast<float>(index.Y) * _preparedRuleset.CellStep.y, 0.0f});
        const float scale = _preparedRuleset.CellScale;
        ScaleLocal(cellTransform, {scale, scale, scale});
        // The tile is taken under its cell object, so it moves and scales with it; this is why
        // tiles also have to go back before their cells.
        view.tile = &BoardObjectPools::Take<WordLetterVisualController>(tilePool, view.cell->GetGameObject());
        // The look first, then clear: painting the colours brings their alpha back.
        view.tile->PrepareLook(_preparedViewLetters[_nextPreparedView], &_wordLetterColors, selection, materialSet);
        view.tile->SetFadeAlpha(0.0f);
        if (!onOwnLayer) SetSortingLayerRecursive(&view.tile->GetTransform(), _preparedSortingLayerName);
    }
    // The board is built the frame after its last share, never in the same frame.
    return true;
}

// Hands back the views that were taken and not used. Slots can be empty: a hole, a cell whose
// share had not come yet, or a view the build has taken over.
void GridManager::ReturnPreparedViews() {
    ObjectPool<WordCellVisualController>* cellPool = BoardObjectPools::PoolFor<WordCellVisualController>(Pools());
    ObjectPool<WordLetterVisualController>* tilePool = BoardObjectPools::PoolFor<WordLetterVisualController>(Pools());
    for (PreparedView& view : _preparedViews) {
        if (view.tile != nullptr) BoardObjectPools::Return<WordLetterVisualController>(tilePool, *view.tile);
        if (view.cell != nullptr) BoardObjectPools::Return<WordCellVisualController>(cellPool, *view.cell);
    }
    ForgetPreparedViews();
}

// Clears the lists without returning a view, so call it only once the views have gone to the pools
// or into the returning list. A width of 0 matches no real grid, so BuildBoardViews then ignores
// the preparation.
void GridManager::ForgetPreparedViews() {
    _preparedViews.clear();
    _preparedViewCells.clear();
    _preparedViewLetters.clear();
    _nextPreparedView = 0;
    _preparedWidth = 0;
}

// Has to run while the grid model is still alive: the views point to its letters and cells, which
// are unbound here one by one.
void GridManager::ReturnBoardViews() {
    // The board's fade writes into every tile: it ends before they go back.
    KillTileFade();
    ObjectPool<WordCellVisualController>* cellPool = BoardObjectPools::PoolFor<WordCellVisualController>(Pools());
    ObjectPool<WordLetterVisualController>* tilePool = BoardObjectPools::PoolFor<WordLetterVisualController>(Pools());
    // Tiles first: they hang under the cell objects, which go back right after.
    for (WordLetterVisualController* view : _tileViews) {
        // The pool resets the view as it takes it back: the tile lets go of it first so the view
        // is reset once, not twice.
        if (WordLetter* letter = view->GetWordLetter()) {
            letter->SetVisualController(nullptr);
            letter->Reset();
        }
        BoardObjectPools::Return<WordLetterVisualController>(tilePool, *view);
    }
    _tileViews.clear();
    for (WordCellVisualController* view : _cellViews) {
        // The cell must forget its view before the pool can give that view to something else.
        if (WordCell* cell = view->Cell()) cell->SetVisualController(nullptr);
        BoardObjectPools::Return<WordCellVisualController>(cellPool, *view);
    }
    _cellViews.clear();
}

// Returns everything within this one call: what was already on its way, what was taken ahead, and
// the standing board with its model, preview and target words.
void GridManager::ReturnBoardObjects() {
    FinishReturningViews();
    ReturnPreparedViews();
    ReturnStandingBoard();
}

// Starts the return that StepReturnBoardObjects carries on in shares. Tiles are hidden and unbound
// now, so none of them shows or follows its letter while it waits. The grid model, the preview and
// the target words are not touched; ReturnStandingBoard deals with those.
void GridManager::BeginReturnBoardObjects() {
    // Views taken ahead already wait clear and unbound.
    for (const PreparedView& view : _preparedViews) {
        // Added behind whatever is still waiting, so a second start does not lose the first one's
        // views.
        if (view.cell != nullptr || view.tile != nullptr) _returningViews.push_back({view.cell, view.tile});
    }
    // The returning list holds these views now; leaving them here as well would send them to the
    // pool twice.
    ForgetPreparedViews();
    // The board's fade writes into every tile: it ends before they are let go of.
    KillTileFade();
    // Tile and cell of the same index belong together, as BuildBoardViews adds them in pairs.
    for (size_t i = 0; i < _tileViews.size(); ++i) {
        WordLetterVisualController* tile = _tileViews[i];
        if (WordLetter* letter = tile->GetWordLetter()) letter->SetVisualController(nullptr);
        tile->HideForReturn();
        WordCellVisualController* cell = i < _cellViews.size() ? _cellViews[i] : nullptr;
        if (cell != nullptr && cell->Cell() != nullptr) cell->Cell()->SetVisualController(nullptr);
        _returningViews.push_back({cell, tile});
    }
    // A cell without a tile (none today) still goes back.
    for (size_t i = _tileViews.size(); i < _cellViews.size(); ++i) {
        if (WordCell* cell = _cellViews[i]->Cell()) cell->SetVisualController(nullptr);
        _returningViews.push_back({_cellViews[i], nullptr});
    }
    _tileViews.clear();
    _cellViews.clear();
}

// Returns the next share and answers whether some are left. Unlike StepBoardViews, the call that
// returns the last share already answers false and clears the list.
bool GridManager::StepReturnBoardObjects() {
    if (!AreBoardViewsReturning()) return false;
    ObjectPool<WordCellVisualController>* cellPool = BoardObjectPools::PoolFor<WordCellVisualController>(Pools());
    ObjectPool<WordLetterVisualController>* tilePool = BoardObjectPools::PoolFor<WordLetterVisualController>(Pools());
    // The end is capped at the size of the list, so the last share may be smaller than the others.
    const size_t end = std::min(_returningViews.size(), _nextReturningView + static_cast<size_t>(BOARD_VIEWS_PER_FRAME));
    for (; _nextReturningView < end; ++_nextReturningView) {
        const ReturningView& view = _returningViews[_nextReturningView];
        // The tile first: it hangs under the cell object.
        if (WordLetterVisualController* tile = view.tile.Get())
            BoardObjectPools::Return<WordLetterVisualController>(tilePool, *tile);
        if (WordCellVisualController* cell = view.cell.Get()) BoardObjectPools::Return<WordCellVisualController>(cellPool, *cell);
    }
    // The list is emptied only at the end, so the index into it stays valid between frames.
    if (AreBoardViewsReturning()) return true;
    _returningViews.clear();
    _nextReturningView = 0;
    return false;
}

void GridManager::FinishReturningViews() {
    // Each step moves the index on by a share, so the loop ends after the last view; with nothing
    // waiting it ends at once.
    while (StepReturnBoardObjects()) {}
}

// Takes the built board down, in an order that matters: first what hangs on the tiles, then the
// views, then the model they point into, then the target words and the preview.
void GridManager::ReturnStandingBoard() {
    // Full size again, which also resets the remembered scale: otherwise the next level's layout
    // would shrink its board too.
    StandAside(1.0f);
    HideWordPreview();
    // The gem goes before the tile views, so it is not left on a view that has returned to its
    // pool.
    ReturnDailyPuzzleCurrency();
    ReturnBoardViews();
    if (_grid != nullptr) {
        _grid->Reset();
        _grid.reset();
    }
    // CreateGrid gave these services the plain pointer; it is cleared so they do not use a grid
    // that no longer exists.
    if (_objectiveService != nullptr) _objectiveService->SetWordGrid(nullptr);
    if (_obstacleService != nullptr) _obstacleService->SetWordGrid(nullptr);
    if (_targetWordBoardService != nullptr) _targetWordBoardService->ReturnTargetWordObjects();
    if (_wordPreview != nullptr) {
        BoardObjectPools::Return<WordPreview>(Pools(), *_wordPreview);
        // CreateBoard reads a preview that is not null as a board still standing.
        _wordPreview = nullptr;
    }
    // Without level data a later safe area change does not try to rebuild the target words.
    _currentLevelData.reset();
    _currentTargetWordsAreaHeight = TARGET_WORDS_AREA_HEIGHT;
}

// ---- layout ----

void GridManager::ComputeLayoutSlots() {
    // Turns the current ruleset, mode and grid size into the three stored slot values.
    // ApplyLayoutPositions only reads them, so call this first whenever the board or the safe area
    // has changed.
    const Vorel2Int size = _grid != nullptr ? Vorel2Int(_grid->Width(), _grid->Height()) : Vorel2Int(0, 0);
    const LayoutSlots slots = SlotsFor(_currentGridLayoutRuleset, _currentMode, _grid != nullptr ? &size : nullptr);
    _layoutGridCenterY = slots.gridCenterY;
    _layoutTargetWordsCenterY = slots.targetWordsCenterY;
    _currentTargetWordsAreaHeight = slots.targetWordsAreaHeight;
}

// Changes no member, so BeginBoardViews can ask for a coming level while another board still uses
// the stored slots. A null size means there is no grid: the fixed areas are then used as they are.
GridManager::LayoutSlots GridManager::SlotsFor(const GridLayoutRuleset& ruleset, GameMode mode, const Vorel2Int* size) const {
    LayoutSlots slots;
    const engine::ui::Camera* camera = MainCamera();
    // Without a camera or a safe area service the banner counts as having no height.
    const float banner = camera != nullptr && _safeAreaService != nullptr ? _safeAreaService->GetBannerWorldHeight(camera) : 0.0f;
    if (mode == GameMode::SagaJourney) {
        slots.targetWordsAreaHeight = SAGA_TARGET_WORDS_AREA_HEIGHT;
        const int height = size != nullptr ? size->Y : 0;
        const float bannerTerm =
            camera != nullptr ? SAGA_BANNER_LIFT_RATIO * banner + SAGA_GRID_CENTER_BASE_Y : SAGA_GRID_CENTER_BASE_Y;
        // The saga content's bottom sits where a three-row classic board's bottom would.
        const int width = size != nullptr ? size->X : SAGA_BOTTOM_REFERENCE_ROW_COUNT;
        // The reference uses the classic ruleset for the same width, so saga and classic boards of
        // one width share a floor.
        const GridLayoutRuleset reference = GridLayoutRuleset::GetRuleset(width, SAGA_BOTTOM_REFERENCE_ROW_COUNT);
        const float bottomReference = -reference.GetContentHeight(SAGA_BOTTOM_REFERENCE_ROW_COUNT) / 2.0f +
                                      GRID_AREA_HEIGHT / 2.0f + SAGA_BOTTOM_REFERENCE_EXTRA;
        // Half the board's own height is added to a fixed bottom, so a taller board grows upward
        // only: one more unit of content raises the centre by half a unit, and the lower edge
        // stays where it was.
        slots.gridCenterY = ruleset.GetContentHeight(height) / 2.0f + bannerTerm + bottomReference;
        slots.targetWordsCenterY = SAGA_TARGET_WORDS_CENTER_Y;
        return slots;
    }
    slots.gridCenterY = ClassicGridCenterY();
    const float top = ClassicObjectiveTop();
    // Starts as the upper edge of the fixed grid area. It is raised below only by a board that
    // reaches higher, so a small board does not widen the space for the words.
    float gridTop = slots.gridCenterY + GRID_Y_OFFSET + GRID_AREA_HEIGHT / 2.0f;
    if (size != nullptr) {
        // A board taller than its area reaches a little below it, then grows upward; the
        // objective area ends at the board's top edge, so no word row lies over a tile.
        const float half = ruleset.GetPlateHeight(size->Y) / 2.0f;
        const float floor = slots.gridCenterY + GRID_Y_OFFSET - GRID_AREA_HEIGHT / 2.0f - GRID_AREA_BOTTOM_ROOM;
        const float bottom = slots.gridCenterY + GRID_Y_OFFSET - half;
        // A plate whose lower edge would lie 0.3 under the floor is lifted by 0.3 and then stands
        // on it. Boards that end above the floor keep their centre.
        if (bottom < floor) slots.gridCenterY += floor - bottom;
        gridTop = std::max(gridTop, slots.gridCenterY + GRID_Y_OFFSET + half);
    }
    // The words get what is left between the board and the top, plus a little slack, but not less
    // than the minimum, even if the board leaves less room.
    slots.targetWordsAreaHeight = std::max(top - gridTop + TARGET_WORDS_AREA_HEIGHT_SLACK, MIN_TARGET_WORDS_AREA_HEIGHT);
    // The area hangs from its upper edge: with a top of 4.64 and a height of 2, the centre is 4.64
    // + 0.1 - 1 = 3.74. A shorter area therefore moves its lower edge up and keeps the top.
    slots.targetWordsCenterY = top + TARGET_WORDS_CENTER_LIFT - slots.targetWordsAreaHeight / 2.0f;
    return slots;
}

float GridManager::ClassicGridCenterY() const {
    const engine::ui::Camera* camera = MainCamera();
    const float banner = camera != nullptr && _safeAreaService != nullptr ? _safeAreaService->GetBannerWorldHeight(camera) : 0.0f;
    // Without a banner this is -2.84 - 0.1 = -2.94. A banner lifts the grid by a share of its
    // height, the same share the saga board uses.
    return SAGA_BANNER_LIFT_RATIO * banner + CLASSIC_GRID_CENTER_Y + CLASSIC_GRID_CENTER_EXTRA;
}

float GridManager::ClassicObjectiveTop() const {
    const engine::ui::Camera* camera = MainCamera();
    if (camera == nullptr || _safeAreaService == nullptr) return NO_CAMERA_TARGET_WORDS_TOP;
    // On a camera that shows more of the world the top bar is taller than the margin; the words
    // then start under the bar, never behind it.
    const float margin =
        std::max(TARGET_WORDS_TOP_SAFE_AREA_MARGIN, SafeAreaService::RefUnitsToWorldY(GAMEPLAY_TOP_BAR_REF_UNITS, camera));
    // The safe area answers in world units; taking off the board's own offset turns that into the
    // board space the slots use.
    return _safeAreaService->GetSafeAreaTopWorldY(camera) - GetBoardVerticalOffset() - margin;
}

// How much smaller a classic board is drawn so that it fits the screen's width and, standing on
// its floor, leaves the objective area room for its words at a readable tile size. Boards that
// fit keep 1.
float GridManager::ClassicBoardFitScale(const GridLayoutRuleset& ruleset, const LevelData& levelData) const {
    const float plateHeight = ruleset.GetPlateHeight(levelData.Height);
    const float plateWidth = ruleset.GetPlateWidth(levelData.Width);
    const engine::ui::Camera* camera = MainCamera();
    // Reads 0 without a camera; the uses below test for the camera, so this 0 never enters a
    // scale.
    const float screenWidth = camera != nullptr ? 2.0f * camera->OrthographicSize() * camera->Aspect() : 0.0f;
    float fit = 1.0f;
    if (camera != nullptr && plateWidth > 0.0f) {
        // A plate 6 units wide with 5.4 units of room gives 0.9.
        fit = std::min(fit, (screenWidth - 2.0f * CLASSIC_BOARD_HORIZONTAL_SCREEN_PADDING) / plateWidth);
    }
    // A board inside its area never pushes the words; only a taller one is weighed against them.
    if (plateHeight <= GRID_AREA_HEIGHT) return std::clamp(fit, MIN_CLASSIC_BOARD_FIT_SCALE, 1.0f);

    // Starts from the smallest area SlotsFor would grant anyway, so a level without words still
    // keeps that much free.
    float wordsNeed = MIN_TARGET_WORDS_AREA_HEIGHT;
    if (levelData.TargetWords && !levelData.TargetWords->empty()) {
        const float wordsWidth = camera != nullptr
                                     ? screenWidth - 2.0f * TargetWordBoardService::TARGET_WORD_AREA_HORIZONTAL_SCREEN_PADDING
                                     : TargetWordBoardService::NO_CAMERA_AREA_WIDTH;
        const float padding = wordsWidth * TargetWordBoardService::TARGET_WORD_AREA_PADDING_RATIO;
        std::vector<std::u16string> texts;
        for (const auto& target : *levelData.TargetWords) texts.push_back(target.Word);
        // The words are laid out at a height limit that is practically endless, so the block
        // height tells how much they need at this width and tile size rather than how much they
        // were given. If the solver finds no layout, the minimum stays.
        const auto words = TargetWordTileLayoutSolver::Solve(
            texts, wordsWidth, std::numeric_limits<float>::max() / 4.0f, TargetWordBoardService::TARGET_WORD_LETTER_SPACING,
            TargetWordBoardService::TARGET_WORD_ROW_GAP, TargetWordBoardService::TARGET_WORD_COLUMN_GAP,
            MIN_FITTED_TARGET_WORD_TILE_SIZE, padding);
        if (words && words->TileSize() > 0.0f) {
            // Lists long enough for two columns also lose the inset at the top, which
            // GetTargetWordsLayoutAreaHeight takes off later, so it is added to the need here.
            const bool twoColumns =
                static_cast<int>(levelData.TargetWords->size()) > TargetWordTileLayoutSolver::MaxSingleColumnWordCount;
            wordsNeed = std::max(wordsNeed,
                                 words->BlockHeight() + 2.0f * padding + (twoColumns ? TWO_COLUMN_TARGET_WORDS_TOP_INSET : 0.0f));
        }
    }
    // The board's top at scale s is the higher of its centred top and its top standing on the
    // floor (see ComputeLayoutSlots); it must stay under the words' bottom edge.
    const float centre = ClassicGridCenterY() + GRID_Y_OFFSET;
    const float floor = centre - GRID_AREA_HEIGHT / 2.0f - GRID_AREA_BOTTOM_ROOM;
    const float wordsBottom = ClassicObjectiveTop() + TARGET_WORDS_AREA_HEIGHT_SLACK - wordsNeed;
    const float half = plateHeight / 2.0f;
    // Two limits for the board's top. With a half height of 4, a centre of -3, a floor of -6.2 and
    // a words' edge of 0.6, the centred board allows 3.6 / 4 = 0.9 and the standing one 6.8 / 8 =
    // 0.85, so 0.85 is used.
    fit = std::min({fit, (wordsBottom - centre) / half, (wordsBottom - floor) / plateHeight});
    // The lower bound wins over the room for the words: when they ask for more, or the limits come
    // out negative, the board still keeps a readable size.
    return std::clamp(fit, MIN_CLASSIC_BOARD_FIT_SCALE, 1.0f);
}

// The height the words may really use. A two-column list gives up an inset at the top, but not
// below the minimum; saga boards use their fixed height as it is. ApplyLayoutPositions moves the
// centre to match.
float GridManager::GetTargetWordsLayoutAreaHeight() const {
    if (_currentMode == GameMode::SagaJourney) return _currentTargetWordsAreaHeight;
    const int wordCount =
        _currentLevelData && _currentLevelData->TargetWords ? static_cast<int>(_currentLevelData->TargetWords->size()) : 0;
    if (wordCount > TargetWordTileLayoutSolver::MaxSingleColumnWordCount) {
        return std::max(_currentTargetWordsAreaHeight - TWO_COLUMN_TARGET_WORDS_TOP_INSET, MIN_TARGET_WORDS_AREA_HEIGHT);
    }
    return _currentTargetWordsAreaHeight;
}

void GridManager::StandAside(float scale) {
    engine::Transform* board = BoardContext();
    // Remembered even when there is no board yet, since ApplyLayoutPositions applies it again
    // after each layout.
    _standAsideScale = std::clamp(scale, MIN_STAND_ASIDE_SCALE, 1.0f);
    if (board == nullptr) return;
    // Back to full size and place first: the bounds read below must be those of the unscaled
    // board, or repeated calls would shrink it further each time.
    ScaleLocal(*board, {1.0f, 1.0f, 1.0f});
    PlaceLocal(*board, {0.0f, GetBoardVerticalOffset(), 0.0f});
    if (_standAsideScale >= 1.0f || _grid == nullptr) return;
    // The board keeps its floor: everything shrinks towards the bottom edge of its plate.
    float floor = std::numeric_limits<float>::max();
    if (const engine::GameObject* gridObject = _gridObject.Get()) {
        // The floor is the lowest edge of what is really drawn. Renderers that are switched off or
        // have no area are left out, as they could pull the floor to a place where nothing shows.
        for (const engine::ui::SpriteRenderer* renderer :
             gridObject->GetComponentsInChildren<engine::ui::SpriteRenderer>(false)) {
            const engine::Rect bounds = renderer->Bounds();
            if (renderer->IsActiveAndEnabled() && bounds.width > 0.0f && bounds.height > 0.0f) floor = std::min(floor, bounds.y);
        }
    }
    // Nothing visible means no edge to shrink towards: the board stays at full size, with the
    // scale remembered.
    if (floor == std::numeric_limits<float>::max()) return;
    const engine::Vector3 at = board->Position();
    board->SetLocalScale({_standAsideScale, _standAsideScale, 1.0f});
    // Moves the origin so that the floor stays fixed: with the floor at -6, the board at 0 and a
    // scale of 0.8, it goes to -6 + 0.8 * 6 = -1.2. A point on the floor is then at -1.2 - 4.8 =
    // -6, as before.
    board->SetPosition({at.x, floor + _standAsideScale * (at.y - floor), at.z});
}

// Places the board from the slots ComputeLayoutSlots stored. The grid comes first, because the
// hint view, the preview and the saga words are all measured from where it stands.
void GridManager::ApplyLayoutPositions() {
    if (_grid == nullptr) return;
    if (engine::Transform* board = BoardContext()) {
        ScaleLocal(*board, {1.0f, 1.0f, 1.0f});
        PlaceLocal(*board, {0.0f, GetBoardVerticalOffset(), 0.0f});
    }
    const int wordCount =
        _currentLevelData && _currentLevelData->TargetWords ? static_cast<int>(_currentLevelData->TargetWords->size()) : 0;
    float offset = 0.0f;
    // A two-row board with few words has room to spare: the grid goes up and the words come down
    // by the same amount, one step for each word below the threshold. GridObjectPosition works out
    // the same shift for the grid, so both must stay alike.
    if (_grid->Height() == 2 && wordCount < TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_THRESHOLD) {
        offset = static_cast<float>(TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_THRESHOLD - wordCount) *
                 TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_STEP;
    }
    if (engine::GameObject* gridObject = _gridObject.Get()) {
        PlaceLocal(gridObject->GetTransform(),
                   GridObjectPosition(_currentGridLayoutRuleset, _grid->Width(), _grid->Height(), wordCount, _layoutGridCenterY));
    }
    if (_targetWordBoardService != nullptr) {
        if (engine::Transform* hint = _targetWordBoardService->HintViewTransform()) {
            // Reads the grid object's new position, so it must stay after the placing above.
            hint->SetLocalPosition({0.0f, GetGridTopY() + PREVIEW_GRID_Y_OFFSET, 0.0f});
        }
    }
    RefreshWordPreviewPosition();

    const float layoutHeight = GetTargetWordsLayoutAreaHeight();
    // When the inset made the area shorter, its centre drops by half the difference: an inset of
    // 0.4 lowers it by 0.2, so the lower edge stays and only the top comes down. The lift from
    // SlotsFor is taken off as well.
    float targetY =
        _layoutTargetWordsCenterY - TARGET_WORDS_CENTER_LIFT - (_currentTargetWordsAreaHeight - layoutHeight) / 2.0f - offset;
    const engine::ui::Camera* camera = MainCamera();
    if (_currentMode == GameMode::SagaJourney && camera != nullptr && _wordPreview != nullptr && _safeAreaService != nullptr) {
        // Halfway between the preview's top edge and the lower edge of the interface's top bar.
        const float previewTop = _wordPreview->GetTransform().LocalPosition().y + _wordPreview->GetContentHeight() / 2.0f;
        const float barBottom = _safeAreaService->GetSafeAreaTopWorldY(camera) - GetBoardVerticalOffset() -
                                SafeAreaService::RefUnitsToWorldY(GAMEPLAY_TOP_BAR_REF_UNITS, camera);
        // An upper preview edge at 1 and a bar that ends at 4 put the words at 2.5. This replaces
        // the value from above completely, the two-row shift included.
        targetY = (previewTop + barBottom) / 2.0f;
    }
    if (_targetWordBoardService != nullptr) {
        if (engine::Transform* context = _targetWordBoardService->TargetWordsContext())
            context->SetLocalPosition({0.0f, targetY, 0.0f});
    }
    // A relayout (the banner came or went) keeps a board that stands aside where it stood.
    if (_standAsideScale < 1.0f) StandAside(_standAsideScale);
}

// The hint view sits at the plain preview height, so the preview moves above it when there is one.
// Call this again when the hint view comes or goes.
void GridManager::RefreshWordPreviewPosition() {
    if (_grid == nullptr || _wordPreview == nullptr) return;
    float y = GetGridTopY() + PREVIEW_GRID_Y_OFFSET;
    if (_targetWordBoardService != nullptr && _targetWordBoardService->HintViewTransform() != nullptr)
        y += PREVIEW_HINT_VIEW_Y_OFFSET;
    _wordPreview->GetTransform().SetLocalPosition({0.0f, y, 0.0f});
}

// A rebuild of the objective area takes the gem and the event items off and puts them back, so
// none of them is left on a view that went back to its pool.
void GridManager::OnSafeAreaSizeChanged() {
    // The safe area can change between levels, when there is nothing to lay out.
    if (_grid == nullptr || !_currentLevelData) return;
    const float previous = _currentTargetWordsAreaHeight;
    ComputeLayoutSlots();
    // The target words are rebuilt only if their area really changed its height; otherwise moving
    // everything to the new slots is enough, and running animations on the words are not
    // disturbed.
    if (!ApproximatelyEqual(previous, _currentTargetWordsAreaHeight) && _targetWordBoardService != nullptr) {
        ReturnDailyPuzzleCurrency();
        // Progress on the words is kept; their views are not, so whatever was attached to them has
        // to be attached again afterwards.
        _targetWordBoardService->RecreatePreservingState(*_currentLevelData, GetTargetWordsLayoutAreaHeight());
        if (WeekendEventBoardService* items = WeekendEventBoard()) items->ReattachItems();
        RefreshDailyPuzzleCurrency();
    }
    ApplyLayoutPositions();
}

float GridManager::GetGridTopY() const {
    if (_grid == nullptr) return 0.0f;
    const engine::GameObject* gridObject = _gridObject.Get();
    const float gridY = gridObject != nullptr ? gridObject->GetTransform().LocalPosition().y : 0.0f;
    // Cell positions are centres counted up from row 0, so half a cell is added at the end. With
    // the grid at -4, a step of 1, four rows and a scale of 0.9, the top is -4 + 3 + 0.45 = -0.55.
    // The result is in board space and follows the grid object, so it is right only after the grid
    // was placed.
    return gridY + _currentGridLayoutRuleset.CellStep.y * static_cast<float>(_grid->Height() - 1) +
           _currentGridLayoutRuleset.CellScale * 0.5f;
}

// The distance between the world's origin and the middle of the visible play area. The board
// object stands there, so world heights need it taken off before they are used in board space.
float GridManager::GetBoardVerticalOffset() const {
    const engine::ui::Camera* camera = MainCamera();
    if (camera == nullptr || _safeAreaService == nullptr) return 0.0f;
    return _safeAreaService->GetGameplayViewportCenterWorldYOffset(camera);
}

engine::Vector3 GridManager::GetGridContentCenter() const {
    if (_grid == nullptr) return {};
    return ContentCenter(_currentGridLayoutRuleset, _grid->Width(), _grid->Height());
}

engine::Vector3 GridManager::ContentCenter(const GridLayoutRuleset& ruleset, int width, int height) {
    // Halfway between the first and the last cell centre: five columns with a step of 1 have their
    // middle at 2. The height also counts the background's own offset, so it is the plate that
    // ends up centred, not just the tiles.
    return {ruleset.CellStep.x * static_cast<float>(width - 1) * 0.5f,
            ruleset.GetBackgroundCenterYOffset() + ruleset.CellStep.y * static_cast<float>(height - 1) * 0.5f, 0.0f};
}

engine::Vector3 GridManager::GridObjectPosition(const GridLayoutRuleset& ruleset, int width, int height, int wordCount,
                                                float gridCenterY) {
    // The two-row shift has to match the one in ApplyLayoutPositions, which moves the words the
    // opposite way.
    float offset = 0.0f;
    if (height == 2 && wordCount < TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_THRESHOLD) {
        offset = static_cast<float>(TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_THRESHOLD - wordCount) *
                 TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_STEP;
    }
    const engine::Vector3 centre = ContentCenter(ruleset, width, height);
    // The object is moved back by its content's centre: with five columns and a step of 1 it
    // stands at X -2, so the middle column is at 0.
    return {-centre.x, offset + gridCenterY + GRID_Y_OFFSET - centre.y, -centre.z};
}

engine::Vector3 GridManager::GetGridPositionForAreaCenter(float y) const {
    // Uses the given height as it is, without the grid offset or the two-row shift that
    // GridObjectPosition adds.
    const engine::Vector3 centre = GetGridContentCenter();
    return {-centre.x, y - centre.y, -centre.z};
}

engine::Transform* GridManager::GetWordPreviewTransform() const {
    return _wordPreview != nullptr ? &_wordPreview->GetTransform() : nullptr;
}

float GridManager::GetBackgroundTopWorldY() const {
    if (_grid == nullptr) return 0.0f;
    // The background knows its real edge. Without an active one the top is worked out from the
    // cells, with the board's upper padding added.
    if (_grid->ActiveVisualController() != nullptr) return _grid->GetBackgroundTopWorldY();
    const engine::GameObject* gridObject = _gridObject.Get();
    const float gridWorldY = gridObject != nullptr ? gridObject->GetTransform().Position().y : 0.0f;
    return gridWorldY + _currentGridLayoutRuleset.CellStep.y * static_cast<float>(_grid->Height() - 1) +
           _currentGridLayoutRuleset.CellScale * 0.5f + _currentGridLayoutRuleset.BoardPaddingTop;
}

// ---- saves ----

LevelProgressSaveData GridManager::CaptureSaveData(int levelIndex) const {
    LevelProgressSaveData record;
    record.Level = levelIndex;
    // Without a grid only the level number is filled in, and ApplySaveData takes nothing from such
    // a record.
    if (_grid == nullptr) return record;
    std::vector<int32_t> xs, ys, counts;
    std::vector<char16_t> letters;
    std::vector<CellType> types;
    for (int y = 0; y < _grid->CellRows(); ++y) {
        for (int x = 0; x < _grid->CellColumns(); ++x) {
            const WordCell* cell = (*_grid)(x, y);
            // Holes are not recorded; each saved cell carries its own X and Y, so the order of the
            // entries does not matter when they are read back.
            if (cell == nullptr || cell->GetWordLetter() == nullptr) continue;
            // The five lists grow together: entry i of each describes the same cell, and
            // ApplySaveData relies on that.
            xs.push_back(x);
            ys.push_back(y);
            letters.push_back(cell->GetWordLetter()->Letter());
            counts.push_back(cell->GetWordLetter()->UsageCount());
            // A used-up cell is stored as NotExist, so it stays hidden after a restore although it
            // still has its letter.
            types.push_back(cell->IsActive() ? CellType::Normal : CellType::NotExist);
        }
    }
    record.CellX = std::move(xs);
    record.CellY = std::move(ys);
    record.Letters = std::move(letters);
    record.UsageCounts = std::move(counts);
    record.Types = std::move(types);
    return record;
}

void GridManager::ApplySaveData(const LevelProgressSaveData* saveData) {
    // A record without cells leaves the freshly built board as it is.
    if (saveData == nullptr || _grid == nullptr || !saveData->CellX) return;
    WordPathService::CountMap restored;
    const size_t count = saveData->CellX->size();
    for (size_t i = 0; i < count; ++i) {
        // A record whose arrays disagree in length is read as far as all of them go.
        if (!saveData->CellY || i >= saveData->CellY->size() || !saveData->UsageCounts || i >= saveData->UsageCounts->size())
            break;
        WordLetter* letter = nullptr;
        const Vorel2Int index((*saveData->CellX)[i], (*saveData->CellY)[i]);
        // Cells that this board does not have are skipped, so a record from another layout cannot
        // write outside the grid.
        if (!TryGetWordLetterAtCell(index, letter)) continue;
        const int32_t usage = (*saveData->UsageCounts)[i];
        letter->SetUsageCount(usage, true);
        restored[index] = usage;
        // Only an entry marked Normal is shown. A missing type reads as not shown.
        const bool shown = saveData->Types && i < saveData->Types->size() && (*saveData->Types)[i] == CellType::Normal;
        letter->Cell()->SetActive(shown);
    }
    // The path service keeps its own counts, and UpdateUsageCounts reads them from there, so it
    // must hear of the restored values; only cells that were really found are passed on.
    if (_wordPathService != nullptr) _wordPathService->RestoreUsageCounts(restored);
}

std::vector<HintTargetWordProgress> GridManager::CaptureHintTargetWordProgress(
    const std::vector<std::u16string>& collected) const {
    return _targetWordBoardService != nullptr ? _targetWordBoardService->CaptureHintTargetWordProgress(collected)
                                              : std::vector<HintTargetWordProgress>{};
}

void GridManager::ApplyHintTargetWordProgress(const std::vector<HintTargetWordProgress>& progress,
                                              const std::vector<std::u16string>& collected) {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->ApplyHintTargetWordProgress(progress, collected);
}

void GridManager::RevealTargetWord(const std::u16string& word, bool isInstant) {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->RevealTargetWord(word, isInstant);
}

// ---- during a move ----

void GridManager::UpdateWordPreview(const std::vector<WordLetter*>& selectedLetters) {
    if (_wordPreview == nullptr) return;
    // An empty selection means the move has ended or was taken back: the preview hides and no
    // feedback is stopped.
    if (selectedLetters.empty()) {
        _wordPreview->Hide();
        return;
    }
    // A new selection ends the feedback of the word before it, so the two do not run together.
    if (_targetWordBoardService != nullptr) _targetWordBoardService->StopTargetWordFoundFeedback();
    // Clearing keeps the memory, so following a finger across the tiles does not allocate each
    // time.
    _previewText.clear();
    for (const WordLetter* letter : selectedLetters) _previewText.push_back(letter->Letter());
    _wordPreview->Show(_previewText);
}

void GridManager::HideWordPreview() {
    if (_wordPreview != nullptr) _wordPreview->Hide();
}

void GridManager::HideWordPreview(WordLetterState state, bool isExtraWord) {
    if (_wordPreview != nullptr) _wordPreview->Hide(state, isExtraWord);
}

// With no preview the callback is not called, so nothing that must happen should depend on it
// alone.
void GridManager::HideWordPreview(WordLetterState state, const std::function<void()>& onLetterCollectSpawn, bool isExtraWord) {
    if (_wordPreview != nullptr) _wordPreview->Hide(state, onLetterCollectSpawn, isExtraWord);
}

void GridManager::SetAllWordPreviewLettersVisibility(bool isVisible) {
    if (_wordPreview != nullptr) _wordPreview->SetAllLettersVisibility(isVisible);
}

// Brings the cells in line with the path service after a move. The state changes at once, so later
// code reads the right counts, while the drawing follows from a task that starts a little later.
// The service must already hold the new counts: they are read from it, not worked out here.
void GridManager::UpdateUsageCounts(const std::vector<Vorel2Int>& indices) {
    if (_grid == nullptr || _wordPathService == nullptr || indices.empty()) return;
    VisualFXManager* fx = VisualFX();
    // Nothing below moves the board: its placement is read once for every break.
    const CellPlacement placement = GetCellPlacement();
    // The serial tells one set of cells from the next. Positions queued for an earlier board would
    // point to the wrong letters on this one.
    if (_cellsAwaitingViewsBoard != _grid->CellsSerial()) {
        // The old board's wait is dropped with its cells; this board's starts afresh.
        _cellsAwaitingViews.clear();
        _cellViewsTask.reset();
        _cellsAwaitingViewsBoard = _grid->CellsSerial();
    }
    for (const Vorel2Int& index : indices) {
        WordLetter* letter = nullptr;
        if (!TryGetWordLetterAtCell(index, letter)) continue;
        WordCell* cell = letter->Cell();
        const int32_t count = _wordPathService->GetUsageCount(index);
        // Read before SetActiveState changes it: only a cell that was shown until now plays its
        // break, not one that was used up earlier.
        const bool wasShown = cell->IsActive();
        letter->SetUsageCountState(count);
        if (count <= 0 && wasShown && fx != nullptr) {
            fx->PlayWordCellDisappearEffect(placement.At(cell->Index()), _boardSortingLayerName, nullptr);
        }
        cell->SetActiveState(count > 0);
        // Queued even when uses are left, as the number on the tile has changed too.
        _cellsAwaitingViews.push_back(index);
    }
    // A task that still waits will draw the cells added now as well, so one is enough however many
    // calls arrive.
    if (_cellsAwaitingViews.empty() || (_cellViewsTask != nullptr && !_cellViewsTask->IsDone())) return;
    // No scope means no task can run, so the views are brought up to date at once.
    if (Scope() == nullptr) {
        ShowCellViews();
        return;
    }
    _cellViewsTask = GetNewTask([this]() -> engine::Routine { return ShowCellsAwaitingViews(); });
    _cellViewsTask->Start();
}

// From the frame after the one that asked (asked between frames, the frame after the next one
// begins), with the tile breaks that start then; a board built meanwhile drops them.
engine::Routine GridManager::ShowCellsAwaitingViews() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::NextFrame();
    // The board may have gone or been replaced during the two waits, so it is checked again before
    // a cell is touched.
    if (_grid != nullptr && _grid->CellsSerial() == _cellsAwaitingViewsBoard) {
        ShowCellViews();
    } else {
        _cellsAwaitingViews.clear();
    }
}

void GridManager::ShowCellViews() {
    for (const Vorel2Int& index : _cellsAwaitingViews) {
        WordLetter* letter = nullptr;
        // The queue holds positions, not pointers, and each one is looked up again. The view takes
        // the letter's state of this moment, so a cell queued twice ends up with the latest count.
        if (!TryGetWordLetterAtCell(index, letter)) continue;
        letter->ShowUsageCount();
        letter->Cell()->SyncView();
    }
    _cellsAwaitingViews.clear();
}

void GridManager::PlayTargetWordFoundFeedback(const std::u16string& word) {
    // The word's feedback waits for the preview's shake to start; without a preview it begins at
    // once.
    const float delay = _wordPreview != nullptr ? _wordPreview->GetResultShakeStartDelay() : 0.0f;
    if (_targetWordBoardService != nullptr) _targetWordBoardService->PlayTargetWordFoundFeedback(word, delay);
}

WordLetterColor GridManager::GetSelectionColor() const {
    // Daily puzzles always draw in set 0; elsewhere the active chapter background names the set.
    // A daily board's tiles take their look before the daily session begins, so the mode counts too.
    const DailyPuzzleManager* daily = DailyPuzzle();
    const bool isDaily = _currentMode == GameMode::DailyPuzzle || (daily != nullptr && daily->IsSessionActive());
    const ResourcesScope* resources = GetResourcesScope();
    if (isDaily || resources == nullptr) return _wordLetterColors.GetSelectionColor(0);
    const DataScope* data = GetDataScope();
    // Without a data scope the first background counts as active.
    const int backgroundIndex =
        data != nullptr ? data->GetPlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY) : 0;
    return resources->GetActiveSelectionColor(backgroundIndex);
}

const LetterMaterialSet* GridManager::GetActiveSet() const {
    const LetterMaterialService* materials = LetterMaterials();
    return materials != nullptr ? materials->GetActiveSet() : nullptr;
}

// ---- board queries ----

bool GridManager::IsGridEmpty() const {
    // No grid answers false, so a missing board does not read as a cleared one. A grid on which no
    // letter has uses left is empty, even if its tiles are still fading.
    if (_grid == nullptr) return false;
    for (int x = 0; x < _grid->CellColumns(); ++x) {
        for (int y = 0; y < _grid->CellRows(); ++y) {
            const WordCell* cell = (*_grid)(x, y);
            if (cell != nullptr && cell->GetWordLetter() != nullptr && cell->GetWordLetter()->UsageCount() > 0) return false;
        }
    }
    return true;
}

bool GridManager::TryGetWordCellAtCell(Vorel2Int cell, WordCell*& wordCell) const {
    wordCell = nullptr;
    if (_grid == nullptr || cell.X < 0 || cell.Y < 0 || cell.X >= _grid->Width() || cell.Y >= _grid->Height()) return false;
    // The cell array can be smaller than the level's size, for example when no path service was
    // there to build the cells, so both limits are tested before the access.
    if (cell.X >= _grid->CellColumns() || cell.Y >= _grid->CellRows()) return false;
    wordCell = (*_grid)(cell.X, cell.Y);
    return wordCell != nullptr;
}

bool GridManager::TryGetWordLetterAtCell(Vorel2Int cell, WordLetter*& wordLetter) const {
    wordLetter = nullptr;
    WordCell* wordCell = nullptr;
    // False covers a position off the board as well as a hole; in both cases the output is null.
    if (!TryGetWordCellAtCell(cell, wordCell)) return false;
    wordLetter = wordCell->GetWordLetter();
    return wordLetter != nullptr;
}

WordLetterVisualController* GridManager::GetTileView(Vorel2Int cell) const {
    WordLetter* letter = nullptr;
    // Can be null for a real letter too: BeginReturnBoardObjects unbinds the views while the model
    // stays.
    return TryGetWordLetterAtCell(cell, letter) ? letter->GetVisualController() : nullptr;
}

engine::Transform* GridManager::GetWordCellTransform(const WordCell& cell) const {
    WordCellVisualController* view = cell.GetVisualController();
    return view != nullptr ? &view->GetTransform() : nullptr;
}

engine::Vector3 GridManager::GetLetterWorldPosition(const WordLetter& letter) const {
    // The world origin is the answer for a letter that belongs to no cell, so a caller cannot tell
    // it from a real position there.
    if (letter.Cell() == nullptr) return {};
    return GetCellWorldPosition(letter.Cell()->Index());
}

engine::Vector3 GridManager::GetCellWorldPosition(Vorel2Int cell) const { return GetCellPlacement().At(cell); }

// Reads the grid's place once, so that many cells can be located without asking the transform each
// time. It is a snapshot: take a new one after the board was moved or scaled. Without a grid it
// stays unplaced.
GridManager::CellPlacement GridManager::GetCellPlacement() const {
    CellPlacement placement;
    const engine::GameObject* gridObject = _gridObject.Get();
    if (gridObject == nullptr || _grid == nullptr) return placement;
    const engine::Transform& transform = gridObject->GetTransform();
    placement.placed = true;
    placement.origin = transform.Position();
    placement.scale = transform.LossyScale();
    placement.step = _grid->CellStep();
    return placement;
}

namespace {

// The indexes i in 0..count-1 whose centre o + i * unit may lie within reach of point. The
// centres are rounded floats, so one cell of slack lies either side; far from the origin (past
// a million cells) or with a degenerate unit, every index.
bool IndexRangeNear(double point, double o, double unit, double reach, int count, int& lo, int& hi) {
    // Starts with the full range, which is also the answer whenever the arithmetic below cannot be
    // relied on.
    lo = 0;
    hi = count - 1;
    const double offset = point - o;
    if (!std::isfinite(offset) || !std::isfinite(unit) || !std::isfinite(reach) || std::abs(unit) <= 0.0 ||
        std::abs(point) + std::abs(o) + reach > std::abs(unit) * static_cast<double>(1 << 20)) {
        return true;
    }
    // Example with o 0, unit 1, reach 0.5, point 2.2 and 8 cells: the bounds are 1.7 and 2.7,
    // widened to 1 - 1 = 0 and 3 + 1 = 4, so cells 0 to 4 are checked.
    double a = (offset - reach) / unit, b = (offset + reach) / unit;
    // A negative unit turns the two bounds around.
    if (a > b) std::swap(a, b);
    a = std::floor(a) - 1.0;
    b = std::ceil(b) + 1.0;
    // The whole range lies before the first or behind the last cell, so no centre can be within
    // reach.
    if (b < 0.0 || a > static_cast<double>(count - 1)) return false;
    // Limited to the valid indexes before the conversion, so the number always fits an int.
    lo = static_cast<int>(std::max(a, 0.0));
    hi = static_cast<int>(std::min(b, static_cast<double>(count - 1)));
    return true;
}

}  // namespace

// Narrows a search to the cells that can lie within the radius; both ends are included. The range
// may hold cells that are too far away, so the caller still has to measure the distance. On false
// nothing is near and the range must not be used.
bool GridManager::GetCellRangeNear(engine::Vector3 worldPoint, float radius, Vorel2Int& first, Vorel2Int& last) const {
    const int columns = _grid != nullptr ? _grid->CellColumns() : 0;
    const int rows = _grid != nullptr ? _grid->CellRows() : 0;
    first = {0, 0};
    last = {columns - 1, rows - 1};
    if (columns <= 0 || rows <= 0) return false;
    const CellPlacement p = GetCellPlacement();
    if (!p.placed) return true;  // every centre is the origin
    // Centres stand at origin + index * step * scale, axis by axis.
    const double reach = std::abs(static_cast<double>(radius));
    // If the columns already miss, the rows are not worked out and keep their full range; the
    // result is false all the same.
    return IndexRangeNear(worldPoint.x, p.origin.x, static_cast<double>(p.step.x) * p.scale.x, reach, columns, first.X, last.X) &&
           IndexRangeNear(worldPoint.y, p.origin.y, static_cast<double>(p.step.y) * p.scale.y, reach, rows, first.Y, last.Y);
}

engine::Vector3 GridManager::GetGridWorldPosition() const {
    const engine::GameObject* gridObject = _gridObject.Get();
    return gridObject != nullptr ? gridObject->GetTransform().Position() : engine::Vector3{};
}

// ---- effects ----

void GridManager::PlayFadeAnimation(bool isFadeOut) {
    if (_grid == nullptr) return;
    // A board fades in as its level starts, in the frame that builds it: each part is clear
    // from here, and the fade moves from the next frame on, so this frame draws none of it.
    std::optional<engine::TweenManager::HoldNewTweens> hold;
    // The hold lasts until the end of this function, so it covers every tween the parts below
    // create. A fade out is not held and may move right away.
    if (!isFadeOut) hold.emplace();
    _grid->PlayFadeAnimation(isFadeOut);
    FadeTiles(isFadeOut);
    if (_targetWordBoardService != nullptr) _targetWordBoardService->PlayLettersFadeAnimation(isFadeOut);
    if (DailyPuzzleBoardService* gem = DailyPuzzleBoard()) gem->PlayCurrencyFadeAnimation(isFadeOut);
    if (_obstacleService != nullptr) _obstacleService->PlayFadeAnimation(isFadeOut);
}

void GridManager::FadeTiles(bool isFadeOut) {
    // An earlier fade would go on writing into the same tiles, so it ends before new values are
    // read from them.
    KillTileFade();
    if (_tileViews.empty()) return;
    // One tween a share of tiles: each tile's parts are its channels. It is tied to the views,
    // not to each of their parts: a part lives and goes with its view, and the tween asks whether
    // its ties live every step. Every tile's values are taken now, as a fade in turns each clear,
    // so a share that begins later moves from where the board stood.
    constexpr size_t PARTS_PER_TILE = 9;
    // A fade out is one share, so the whole board goes together. A fade in is cut into shares that
    // start one after another, which spreads the cost of starting it over several frames.
    const size_t shareSize = isFadeOut ? _tileViews.size() : TILES_FADED_IN_PER_FRAME;
    for (size_t first = 0; first < _tileViews.size(); first += shareSize) {
        const size_t end = std::min(_tileViews.size(), first + shareSize);
        TileFadeShare& share = _tileFadeShares.emplace_back();
        // Only room is set aside here: a tile with more parts makes the list grow, so the number
        // does not limit anything.
        share.channels.reserve((end - first) * PARTS_PER_TILE);
        share.views.reserve(end - first);
        for (size_t i = first; i < end; ++i) {
            _tileViews[i]->AppendFadeChannels(isFadeOut, share.channels, nullptr);
            share.views.push_back(_tileViews[i]);
        }
    }
    // Starts the first share only; each share starts the one after it.
    BeginNextTileFadeShare(isFadeOut);
}

void GridManager::BeginNextTileFadeShare(bool isFadeOut) {
    // Also ends the chain when the shares have been cleared in the meantime.
    if (_nextTileFadeShare >= _tileFadeShares.size()) return;
    // The index moves on first, so the start callback of this share finds the next one. The
    // channels are handed to the tween, so a share can be used only once.
    TileFadeShare& share = _tileFadeShares[_nextTileFadeShare++];
    engine::Tween tween =
        engine::Tweens::Together(std::move(share.channels), WordLetterVisualController::FadeDuration(isFadeOut), share.views)
            .SetEase(WordLetterVisualController::FadeEase(isFadeOut));
    // A tween made while tweens step first moves in the next step: the next share begins a frame
    // after this one.
    if (_nextTileFadeShare < _tileFadeShares.size()) {
        // The tween is tied to the tiles, not to this manager: it may outlive it.
        tween.OnStart([self = engine::WeakRef<GridManager>(this), isFadeOut] {
            // If the manager is gone by then, the chain simply stops.
            if (GridManager* grid = self.Get()) grid->BeginNextTileFadeShare(isFadeOut);
        });
    }
    _tileFadeTweens.push_back(tween);
}

void GridManager::KillTileFade() {
    // The shares not yet begun go with it: their tiles stand as they are.
    for (engine::Tween& tween : _tileFadeTweens) tween.Kill();
    _tileFadeTweens.clear();
    _tileFadeShares.clear();
    // Back to the first share, or the next fade would begin in the middle of its list.
    _nextTileFadeShare = 0;
}

void GridManager::PlayLevelWinAnimation(std::function<void()> onBackgroundFadeComplete, std::function<void()> onComplete) {
    // Two parts have to finish, the background and the target words: the count goes 2, 1, 0 and
    // the last one calls onComplete. It is shared because both callbacks outlive this function.
    auto remaining = std::make_shared<int>(2);
    auto partDone = [remaining, onComplete] {
        if (--*remaining == 0 && onComplete) onComplete();
    };
    // The board fades with what is left on it; the background is the first part.
    if (_grid != nullptr) {
        // The tiles' fade is not one of the counted parts, so onComplete does not wait for it.
        FadeTiles(true);
        _grid->PlayLevelWinAnimation(std::move(onBackgroundFadeComplete), partDone);
    } else {
        // A missing part counts as finished, so the win still goes on. With neither grid nor word
        // board, both callbacks run before this function returns.
        if (onBackgroundFadeComplete) onBackgroundFadeComplete();
        partDone();
    }
    if (_targetWordBoardService != nullptr) {
        _targetWordBoardService->PlayTargetWordsFallAnimation(partDone);
    } else {
        partDone();
    }
}

float GridManager::GetLevelWinFadeDelay() const {
    return _targetWordBoardService != nullptr ? _targetWordBoardService->GetLevelWinFadeDelay() : 0.0f;
}

void GridManager::PlayStreakEffect() {
    if (_grid != nullptr) _grid->PlayStreakEffect();
}

void GridManager::PlayBackgroundGlowEffect() {
    if (_grid != nullptr) _grid->PlayBackgroundGlowEffect();
}

// ---- draw layers ----

void GridManager::SetTutorialPlayAreaSortingLayer(const std::string& layer) {
    // Remembered as well as applied, so tiles built or prepared later land on the same layer.
    // Reset goes back to the board's normal one.
    _boardSortingLayerName = layer;
    engine::GameObject* gridObject = _gridObject.Get();
    SetSortingLayerRecursive(gridObject != nullptr ? &gridObject->GetTransform() : nullptr, layer);
    SetSortingLayerRecursive(GetWordPreviewTransform(), layer);
}

void GridManager::SetTutorialBoardSortingLayer(const std::string& layer) {
    // The play area is the grid and the preview; the target words are kept by their own service
    // and are moved separately.
    SetTutorialPlayAreaSortingLayer(layer);
    if (_targetWordBoardService != nullptr) _targetWordBoardService->SetTargetWordsSortingLayer(layer);
}

void GridManager::SetTutorialLetterSortingLayer(WordLetter* letter, const std::string& layer) {
    // A missing letter or view ends up as null, which the helper ignores.
    WordLetterVisualController* view = letter != nullptr ? letter->GetVisualController() : nullptr;
    SetSortingLayerRecursive(view != nullptr ? &view->GetTransform() : nullptr, layer);
}

void GridManager::SetTutorialWordCellSortingLayer(WordCell* cell, const std::string& layer) {
    SetSortingLayerRecursive(cell != nullptr ? GetWordCellTransform(*cell) : nullptr, layer);
}

void GridManager::SetTutorialWordPreviewSortingLayer(const std::string& layer) {
    SetSortingLayerRecursive(GetWordPreviewTransform(), layer);
}

void GridManager::SetTutorialTransformSortingLayer(engine::Transform* transform, const std::string& layer) {
    SetSortingLayerRecursive(transform, layer);
}

void GridManager::SetTutorialTargetWordSortingLayer(const std::u16string& word, const std::string& layer) {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->SetTargetWordSortingLayer(word, layer);
}

// ---- forwards to the target-word board ----

const std::vector<TargetWord*>& GridManager::TargetWordsInHintOrder() const {
    // A reference has to point to something that lasts, so one shared empty list serves when there
    // is no word board.
    static const std::vector<TargetWord*> none;
    return _targetWordBoardService != nullptr ? _targetWordBoardService->TargetWordsInHintOrder() : none;
}

std::vector<std::u16string> GridManager::GetTargetWordsInDisplayOrder() const {
    return _targetWordBoardService != nullptr ? _targetWordBoardService->GetTargetWordsInDisplayOrder()
                                              : std::vector<std::u16string>{};
}

engine::Vector3 GridManager::GetFirstTargetWordWorldPosition() const {
    return _targetWordBoardService != nullptr ? _targetWordBoardService->GetFirstTargetWordWorldPosition() : engine::Vector3{};
}

void GridManager::DisableCoinCurrency() {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->DisableCoinCurrency();
}

int GridManager::GetRemainingCoinCount() const {
    return _targetWordBoardService != nullptr ? _targetWordBoardService->GetRemainingCoinCount() : 0;
}

bool GridManager::HasCoinCurrencyWord(const std::u16string& word) const {
    return _targetWordBoardService != nullptr && _targetWordBoardService->HasCoinCurrencyWord(word);
}

void GridManager::PlayCoinCurrencyRevealAnimations() {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->PlayCoinCurrencyRevealAnimations();
}

void GridManager::GrantCoinCurrencyForWord(const std::u16string& word) {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->GrantCoinCurrencyForWord(word);
}

void GridManager::ReserveCollectiblesForWord(const std::u16string& word) {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->ReserveCollectiblesForWord(word);
}

void GridManager::PlayTargetWordLetterCollectEffects(const std::u16string& word, std::function<void(int)> onLetterHit,
                                                     std::function<void()> onComplete) {
    if (_targetWordBoardService != nullptr) {
        // Without a word board the else branch reports the end at once and no letter hit, so a
        // flow that waits for onComplete goes on.
        _targetWordBoardService->PlayTargetWordLetterCollectEffects(word, std::move(onLetterHit), std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

void GridManager::PlayTargetWordCollectColorizeEffects(const std::u16string& word) {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->PlayTargetWordCollectColorizeEffects(word);
}

void GridManager::StopTargetWordFoundFeedback() {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->StopTargetWordFoundFeedback();
}

bool GridManager::TryRevealNextSagaHintLetter(std::function<void(const std::u16string&)> onWordCompleted) {
    return _targetWordBoardService != nullptr && _targetWordBoardService->TryRevealNextHintLetter(std::move(onWordCompleted));
}

bool GridManager::TryGetFullyRevealedSagaHintWord(std::u16string& word) const {
    // The Try functions from here on empty their outputs before asking, so a failed call does not
    // leave a pointer or word from an earlier one behind.
    word.clear();
    return _targetWordBoardService != nullptr && _targetWordBoardService->TryGetFullyRevealedHintWord(word);
}

bool GridManager::TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) {
    letter = nullptr;
    targetWord = nullptr;
    return _targetWordBoardService != nullptr && _targetWordBoardService->TryGetNextHintTargetWordLetter(letter, targetWord);
}

bool GridManager::TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter, TargetWord*& targetWord) const {
    letter = nullptr;
    targetWord = nullptr;
    return _targetWordBoardService != nullptr &&
           _targetWordBoardService->TryGetTopmostUnrevealedTargetWordFirstLetter(letter, targetWord);
}

bool GridManager::TryGetTargetWord(const std::u16string& word, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return _targetWordBoardService != nullptr && _targetWordBoardService->TryGetTargetWord(word, targetWord);
}

bool GridManager::TryGetTargetWordForLetter(const TargetWordLetter* letter, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return _targetWordBoardService != nullptr && _targetWordBoardService->TryGetTargetWordForLetter(letter, targetWord);
}

bool GridManager::TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters) {
    letters.clear();
    // False with an empty list when there is no word board; the list is the caller's and its old
    // content is lost in either case.
    return _targetWordBoardService != nullptr && _targetWordBoardService->TryGetRandomUnrevealedTargetWordLetters(count, letters);
}

bool GridManager::TryGetCollectedTargetWordAt(engine::Vector3 worldPoint, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return _targetWordBoardService != nullptr && _targetWordBoardService->TryGetCollectedTargetWordAt(worldPoint, targetWord);
}

bool GridManager::ContainsTargetWordGroup(engine::Vector3 worldPoint) const {
    return _targetWordBoardService != nullptr && _targetWordBoardService->ContainsTargetWordGroup(worldPoint);
}

void GridManager::RevealTargetWordLetter(TargetWordLetter* letter) {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->RevealTargetWordLetter(letter);
}

bool GridManager::RevealTargetWordLetterOnly(TargetWordLetter* letter, bool isCurrencyCollectSoundEnabled) {
    return _targetWordBoardService != nullptr &&
           _targetWordBoardService->RevealTargetWordLetterOnly(letter, isCurrencyCollectSoundEnabled);
}

bool GridManager::IsTargetWordCollected(const std::u16string& word) const {
    return _targetWordBoardService != nullptr && _targetWordBoardService->IsTargetWordCollected(word);
}

// ---- forwards to the daily-puzzle board service ----

void GridManager::SetDailyPuzzleGemPlacementRule(DailyPuzzleGemPlacementRule rule) {
    if (DailyPuzzleBoardService* gem = DailyPuzzleBoard()) gem->SetGemPlacementRule(rule);
}

void GridManager::RefreshDailyPuzzleCurrency() {
    if (DailyPuzzleBoardService* gem = DailyPuzzleBoard()) gem->RefreshCurrency();
}

// Pairs with RefreshDailyPuzzleCurrency: the gem is taken off before views it may sit on are
// rebuilt or returned, and placed again afterwards.
void GridManager::ReturnDailyPuzzleCurrency() {
    if (DailyPuzzleBoardService* gem = DailyPuzzleBoard()) gem->ReturnCurrency();
}

bool GridManager::TryPrepareDailyPuzzleCurrencyCollectStart(engine::Transform*& start) {
    start = nullptr;
    DailyPuzzleBoardService* gem = DailyPuzzleBoard();
    return gem != nullptr && gem->TryPrepareCurrencyCollectStart(start);
}

void GridManager::PlayDailyPuzzleCurrencyPressAnimation(WordLetter* letter) {
    if (DailyPuzzleBoardService* gem = DailyPuzzleBoard()) gem->PlayCurrencyPressAnimation(letter);
}

void GridManager::PlayDailyPuzzleCurrencyReleaseAnimation() {
    if (DailyPuzzleBoardService* gem = DailyPuzzleBoard()) gem->PlayCurrencyReleaseAnimation();
}

bool GridManager::TryGetDailyPuzzleCurrencyTransform(engine::Transform*& transform) const {
    transform = nullptr;
    const DailyPuzzleBoardService* gem = DailyPuzzleBoard();
    return gem != nullptr && gem->TryGetCurrencyTransform(transform);
}

bool GridManager::TryGetDailyPuzzleGemWordCell(WordCell*& cell) const {
    cell = nullptr;
    const DailyPuzzleBoardService* gem = DailyPuzzleBoard();
    return gem != nullptr && gem->TryGetGemWordCell(cell);
}

bool GridManager::TryGetDailyPuzzleGemWordLetter(WordLetter*& letter) const {
    letter = nullptr;
    const DailyPuzzleBoardService* gem = DailyPuzzleBoard();
    return gem != nullptr && gem->TryGetGemWordLetter(letter);
}

std::u16string GridManager::GetDailyPuzzleTutorialForcedWord() const {
    const DailyPuzzleBoardService* gem = DailyPuzzleBoard();
    // An empty word means that nothing is forced, or that the level has no daily board service.
    return gem != nullptr ? gem->GetTutorialForcedWord() : std::u16string{};
}

// ---- forwards for the tutorials ----

bool GridManager::TryGetNearestCollectableTutorialWord(const CurtainObstacle* curtain, std::u16string& word) {
    word.clear();
    GameplayTutorialBoardService* tutorial = TutorialBoard();
    return tutorial != nullptr && tutorial->TryGetNearestCollectableWord(curtain, word);
}

bool GridManager::TryGetHighestUsageWordLetter(WordLetter*& letter) const {
    letter = nullptr;
    const GameplayTutorialBoardService* tutorial = TutorialBoard();
    return tutorial != nullptr && tutorial->TryGetHighestUsageWordLetter(letter);
}

int GridManager::GetMiddleGridRow() const {
    const GameplayTutorialBoardService* tutorial = TutorialBoard();
    // Without the tutorial service the answer is row 0, which is also a real row, so it cannot be
    // used to find out whether the service is there.
    return tutorial != nullptr ? tutorial->GetMiddleGridRow() : 0;
}

bool GridManager::TryGetRightToLeftTutorialWordPathLetters(const std::u16string& word, std::vector<WordLetter*>& letters) const {
    // The letters belong to the current grid model, so the list must not be kept after the board
    // is returned.
    letters.clear();
    const GameplayTutorialBoardService* tutorial = TutorialBoard();
    return tutorial != nullptr && tutorial->TryGetRightToLeftWordPathLetters(word, letters);
}

bool GridManager::TryGetTutorialWordPathLetters(const std::u16string& word, std::vector<WordLetter*>& letters) const {
    letters.clear();
    const GameplayTutorialBoardService* tutorial = TutorialBoard();
    return tutorial != nullptr && tutorial->TryGetWordPathLetters(word, letters);
}

bool GridManager::TryGetTutorialWordPathTransforms(const std::u16string& word,
                                                   std::vector<engine::Transform*>& transforms) const {
    // The transforms belong to pooled views: use them only while this board stands.
    transforms.clear();
    const GameplayTutorialBoardService* tutorial = TutorialBoard();
    return tutorial != nullptr && tutorial->TryGetWordPathTransforms(word, transforms);
}

void GridManager::ClearTutorialWordHighlight() {
    if (GameplayTutorialBoardService* tutorial = TutorialBoard()) tutorial->ClearWordHighlight();
}

bool GridManager::TryGetClosedCurtainObstacle(CurtainObstacle*& curtain) const {
    curtain = nullptr;
    const GameplayTutorialBoardService* tutorial = TutorialBoard();
    return tutorial != nullptr && tutorial->TryGetClosedCurtainObstacle(curtain);
}

bool GridManager::HasHorizontalTutorialPath(const std::u16string& word) const {
    // The path questions go straight to the path service and so also work without the tutorial
    // service.
    return _wordPathService != nullptr && _wordPathService->HasHorizontalPath(word);
}

bool GridManager::HasRightToLeftTutorialPath(const std::u16string& word) const {
    return _wordPathService != nullptr && _wordPathService->HasRightToLeftHorizontalPath(word);
}

bool GridManager::HasRightToLeftTutorialPathOnRow(const std::u16string& word, int rowY) const {
    return _wordPathService != nullptr && _wordPathService->HasRightToLeftHorizontalPathOnRow(word, rowY);
}
