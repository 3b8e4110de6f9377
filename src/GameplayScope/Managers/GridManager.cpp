#include "GameplayScope/Managers/GridManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include <fmt/format.h>

#include "ApplicationScope/Managers/CameraManager.h"
#include "Core/DependencyInjectionSystem/DependencyInjector.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "GameplayScope/Animations/BoardObjectPools.h"
#include "GameplayScope/Animations/LetterTileView.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Board/Data/TargetWordTileLayoutSolver.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"

namespace {
constexpr float CLASSIC_GRID_CENTER_Y = -2.84f;
constexpr float CLASSIC_GRID_CENTER_EXTRA = -0.1f;
constexpr float NO_CAMERA_TARGET_WORDS_TOP = 4.64f;
constexpr float TARGET_WORDS_AREA_HEIGHT_SLACK = 0.07f;
constexpr float TARGET_WORDS_CENTER_LIFT = 0.1f;
constexpr float SAGA_TARGET_WORDS_AREA_HEIGHT = 2.2f;
constexpr float SAGA_TARGET_WORDS_CENTER_Y = 3.74f;

bool ApproximatelyEqual(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

// Rows of the letter text, empty entries kept.
std::vector<std::u16string_view> SplitRows(const std::u16string& letters) {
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
}  // namespace

void GridManager::DeclareMembers(InjectionMembers& members) {
    members.Of<GridManager, VorelManager>()
        .Inject(_wordPathService)
        .Inject(_cameraManager)
        .Inject(_safeAreaService)
        .Inject(_obstacleService)
        .Inject(_objectiveService)
        .Inject(_targetWordBoardService);
}

void GridManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    engine::GameObject& board = engine::GameObject::Create(BOARD_OBJECT_NAME, &scope.Container());
    _boardContext = &board;
    _previewText.reserve(16);
}

void GridManager::Initialize() {
    VorelManager::Initialize();
    if (_safeAreaService != nullptr) {
        _safeAreaConnection = _safeAreaService->OnSafeAreaSizeChanged.Subscribe([this] { OnSafeAreaSizeChanged(); });
    }
}

void GridManager::Reset() {
    VorelManager::Reset();
    _safeAreaConnection.Disconnect();
    _currentLevelData.reset();
    _currentTargetWordsAreaHeight = TARGET_WORDS_AREA_HEIGHT;
    _boardSortingLayerName = BOARD_SORTING_LAYER;
    _currentMode = GameMode::Campaign;
}

void GridManager::LateUpdate() {
    for (LetterTileView* view : _tileViews) view->Sync();
}

ObjectPoolManager* GridManager::Pools() const {
    BaseScope* scope = Scope();
    if (scope == nullptr || !scope->GetDependencyInjector().HasDependency(typeid(ObjectPoolManager))) return nullptr;
    return scope->GetDependencyInjector().GetDependency<ObjectPoolManager>();
}

engine::Transform* GridManager::BoardContext() const {
    engine::GameObject* board = _boardContext.Get();
    return board != nullptr ? &board->GetTransform() : nullptr;
}

engine::ui::Camera* GridManager::MainCamera() const {
    return _cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr;
}

// ---- building ----

void GridManager::CreateBoard(const LevelData& levelData, int levelIndex, GameMode mode) {
    (void)levelIndex;  // picks the tile material once material sets exist
    _currentLevelData = levelData;
    if (_targetWordBoardService != nullptr) _targetWordBoardService->PrepareForLevel();
    _currentMode = mode;
    if (!CreateGrid(levelData, mode)) return;

    engine::GameObject* board = _boardContext.Get();
    _wordPreview = &BoardObjectPools::Take<WordPreview>(Pools(), *board);
    _wordPreview->Initialize(this);
    _wordPreview->Hide();

    ComputeLayoutSlots();
    if (_targetWordBoardService != nullptr) {
        _targetWordBoardService->CreateTargetWords(levelData, GetTargetWordsLayoutAreaHeight());
    }
    ApplyLayoutPositions();
    OnBoardCreated.Invoke();
}

bool GridManager::CreateGrid(const LevelData& levelData, GameMode mode) {
    if (levelData.Width <= 0 || levelData.Height <= 0 || levelData.Letters.empty()) {
        TavrixLog::ErrorLog(fmt::format("Invalid level grid data. Width: {0}, Height: {1}", levelData.Width, levelData.Height),
                            LOG_TAG);
        return false;
    }
    if (mode == GameMode::SagaJourney) {
        float available = std::numeric_limits<float>::max();
        if (const engine::ui::Camera* camera = MainCamera()) {
            available = 2.0f * camera->OrthographicSize() * camera->Aspect() - 2.0f * SAGA_BOARD_HORIZONTAL_SCREEN_PADDING;
        }
        _currentGridLayoutRuleset = GridLayoutRuleset::GetSagaRuleset(levelData.Width, levelData.Height, available);
    } else {
        _currentGridLayoutRuleset = GridLayoutRuleset::GetRuleset(levelData.Width, levelData.Height);
    }

    _grid = std::make_unique<WordGrid>();
    _grid->Initialize(levelData, _currentGridLayoutRuleset, this, mode);
    if (_gridObject.Get() == nullptr) _gridObject = &engine::GameObject::Create("WordGrid", _boardContext.Get());

    const std::vector<std::u16string_view> rows = SplitRows(levelData.Letters);
    for (int y = 0; y < levelData.Height; ++y) {
        if (y >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(y)].empty()) {
            TavrixLog::ErrorLog(fmt::format("Missing letter row for y={0} in level {1}", y, levelData.Id), LOG_TAG);
        }
    }
    if (_wordPathService != nullptr) _grid->BuildCells(levelData, *_wordPathService);
    if (_objectiveService != nullptr) _objectiveService->SetWordGrid(_grid.get());
    if (_obstacleService != nullptr) _obstacleService->SetWordGrid(_grid.get());

    bool anyLive = false;
    _grid->GetCells([&](const WordCell& cell) {
        anyLive = anyLive || (cell.GetWordLetter() != nullptr && cell.GetWordLetter()->UsageCount() > 0);
        return false;
    }, _scratchCells);
    if (!anyLive) {
        TavrixLog::WarningLog("No usage counts found for level cells. Showing all letter cells.", LOG_TAG);
    }
    BuildTileViews();
    return true;
}

void GridManager::BuildTileViews() {
    ReturnTileViews();
    engine::GameObject* gridObject = _gridObject.Get();
    if (gridObject == nullptr || _grid == nullptr) return;
    _grid->GetCells([](const WordCell& cell) { return cell.GetWordLetter() != nullptr; }, _scratchCells);
    const float scale = _currentGridLayoutRuleset.CellScale;
    for (WordCell* cell : _scratchCells) {
        LetterTileView& view = BoardObjectPools::Take<LetterTileView>(Pools(), *gridObject);
        const engine::Vector2 local = _grid->GetCellLocalPosition(cell->Index());
        view.GetGameObject().SetName(fmt::format("WordCell_{0}_{1}", cell->Index().X, cell->Index().Y));
        engine::Transform& transform = view.GetGameObject().GetTransform();
        transform.SetLocalPosition({local.x, local.y, 0.0f});
        transform.SetLocalScale({scale, scale, 1.0f});
        view.Bind(*cell->GetWordLetter());
        view.SetSortingLayer(_boardSortingLayerName);
        _tileViews.push_back(&view);
    }
}

void GridManager::ReturnTileViews() {
    ObjectPoolManager* pools = Pools();
    for (LetterTileView* view : _tileViews) BoardObjectPools::Return<LetterTileView>(pools, *view);
    _tileViews.clear();
}

void GridManager::ReturnBoardObjects() {
    HideWordPreview();
    ReturnTileViews();
    if (_grid != nullptr) {
        _grid->Reset();
        _grid.reset();
    }
    if (_objectiveService != nullptr) _objectiveService->SetWordGrid(nullptr);
    if (_obstacleService != nullptr) _obstacleService->SetWordGrid(nullptr);
    if (_targetWordBoardService != nullptr) _targetWordBoardService->ReturnTargetWordObjects();
    if (_wordPreview != nullptr) {
        BoardObjectPools::Return<WordPreview>(Pools(), *_wordPreview);
        _wordPreview = nullptr;
    }
    _currentLevelData.reset();
    _currentTargetWordsAreaHeight = TARGET_WORDS_AREA_HEIGHT;
}

// ---- layout ----

void GridManager::ComputeLayoutSlots() {
    const engine::ui::Camera* camera = MainCamera();
    const float banner = camera != nullptr && _safeAreaService != nullptr ? _safeAreaService->GetBannerWorldHeight(camera) : 0.0f;
    if (_currentMode == GameMode::SagaJourney) {
        _currentTargetWordsAreaHeight = SAGA_TARGET_WORDS_AREA_HEIGHT;
        const int height = _grid != nullptr ? _grid->Height() : 0;
        const float bannerTerm = camera != nullptr ? SAGA_BANNER_LIFT_RATIO * banner - 4.74f : -4.74f;
        const float bottomReference = -GridLayoutRuleset::TALL.GetContentHeight(3) / 2.0f + GRID_AREA_HEIGHT / 2.0f - 0.1f;
        _layoutGridCenterY = _currentGridLayoutRuleset.GetContentHeight(height) / 2.0f + bannerTerm + bottomReference;
        _layoutTargetWordsCenterY = SAGA_TARGET_WORDS_CENTER_Y;
        return;
    }
    const float b = camera != nullptr ? SAGA_BANNER_LIFT_RATIO * banner : 0.0f;
    _layoutGridCenterY = b + CLASSIC_GRID_CENTER_Y + CLASSIC_GRID_CENTER_EXTRA;
    const float top = camera != nullptr && _safeAreaService != nullptr
                          ? _safeAreaService->GetSafeAreaTopWorldY(camera) - GetBoardVerticalOffset() - TARGET_WORDS_TOP_SAFE_AREA_MARGIN
                          : NO_CAMERA_TARGET_WORDS_TOP;
    const float gridTop = _layoutGridCenterY + GRID_Y_OFFSET + GRID_AREA_HEIGHT / 2.0f;
    _currentTargetWordsAreaHeight = std::max(top - gridTop + TARGET_WORDS_AREA_HEIGHT_SLACK, MIN_TARGET_WORDS_AREA_HEIGHT);
    _layoutTargetWordsCenterY = top + TARGET_WORDS_CENTER_LIFT - _currentTargetWordsAreaHeight / 2.0f;
}

float GridManager::GetTargetWordsLayoutAreaHeight() const {
    if (_currentMode == GameMode::SagaJourney) return _currentTargetWordsAreaHeight;
    const int wordCount = _currentLevelData && _currentLevelData->TargetWords ? static_cast<int>(_currentLevelData->TargetWords->size()) : 0;
    if (wordCount > TargetWordTileLayoutSolver::MaxSingleColumnWordCount) {
        return std::max(_currentTargetWordsAreaHeight - TWO_COLUMN_TARGET_WORDS_TOP_INSET, MIN_TARGET_WORDS_AREA_HEIGHT);
    }
    return _currentTargetWordsAreaHeight;
}

void GridManager::ApplyLayoutPositions() {
    if (_grid == nullptr) return;
    if (engine::Transform* board = BoardContext()) board->SetLocalPosition({0.0f, GetBoardVerticalOffset(), 0.0f});
    const int wordCount = _currentLevelData && _currentLevelData->TargetWords ? static_cast<int>(_currentLevelData->TargetWords->size()) : 0;
    float offset = 0.0f;
    if (_grid->Height() == 2 && wordCount < TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_THRESHOLD) {
        offset = static_cast<float>(TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_THRESHOLD - wordCount) * TWO_ROW_SMALL_TARGET_WORD_LAYOUT_OFFSET_STEP;
    }
    const engine::Vector3 centre = GetGridContentCenter();
    if (engine::GameObject* gridObject = _gridObject.Get()) {
        gridObject->GetTransform().SetLocalPosition(
            {-centre.x, offset + _layoutGridCenterY + GRID_Y_OFFSET - centre.y, -centre.z});
    }
    if (_wordPreview != nullptr) {
        float y = GetGridTopY() + PREVIEW_GRID_Y_OFFSET;
        if (_targetWordBoardService != nullptr && _targetWordBoardService->HintViewTransform() != nullptr) y += PREVIEW_HINT_VIEW_Y_OFFSET;
        _wordPreview->GetGameObject().GetTransform().SetLocalPosition({0.0f, y, 0.0f});
    }
    const float layoutHeight = GetTargetWordsLayoutAreaHeight();
    const float targetY = _layoutTargetWordsCenterY - TARGET_WORDS_CENTER_LIFT -
                          (_currentTargetWordsAreaHeight - layoutHeight) / 2.0f - offset;
    if (_targetWordBoardService != nullptr) {
        if (engine::Transform* context = _targetWordBoardService->TargetWordsContext()) context->SetLocalPosition({0.0f, targetY, 0.0f});
    }
}

void GridManager::OnSafeAreaSizeChanged() {
    if (_grid == nullptr || !_currentLevelData) return;
    const float previous = _currentTargetWordsAreaHeight;
    ComputeLayoutSlots();
    if (!ApproximatelyEqual(previous, _currentTargetWordsAreaHeight) && _targetWordBoardService != nullptr) {
        _targetWordBoardService->RecreatePreservingState(*_currentLevelData, GetTargetWordsLayoutAreaHeight());
    }
    ApplyLayoutPositions();
}

float GridManager::GetGridTopY() const {
    if (_grid == nullptr) return 0.0f;
    const engine::GameObject* gridObject = _gridObject.Get();
    const float gridY = gridObject != nullptr ? gridObject->GetTransform().LocalPosition().y : 0.0f;
    return gridY + _currentGridLayoutRuleset.CellStep.y * static_cast<float>(_grid->Height() - 1) +
           _currentGridLayoutRuleset.CellScale * 0.5f;
}

float GridManager::GetBoardVerticalOffset() const {
    const engine::ui::Camera* camera = MainCamera();
    if (camera == nullptr || _safeAreaService == nullptr) return 0.0f;
    return _safeAreaService->GetGameplayViewportCenterWorldYOffset(camera);
}

engine::Vector3 GridManager::GetGridContentCenter() const {
    if (_grid == nullptr) return {};
    return {_currentGridLayoutRuleset.CellStep.x * static_cast<float>(_grid->Width() - 1) * 0.5f,
            _currentGridLayoutRuleset.GetBackgroundCenterYOffset() +
                _currentGridLayoutRuleset.CellStep.y * static_cast<float>(_grid->Height() - 1) * 0.5f,
            0.0f};
}

engine::Vector3 GridManager::GetGridPositionForAreaCenter(float y) const {
    const engine::Vector3 centre = GetGridContentCenter();
    return {-centre.x, y - centre.y, -centre.z};
}

engine::Transform* GridManager::GetWordPreviewTransform() const {
    return _wordPreview != nullptr ? &_wordPreview->GetGameObject().GetTransform() : nullptr;
}

float GridManager::GetBackgroundTopWorldY() const {
    if (_grid == nullptr) return 0.0f;
    const engine::GameObject* gridObject = _gridObject.Get();
    const float gridWorldY = gridObject != nullptr ? gridObject->GetTransform().Position().y : 0.0f;
    return gridWorldY + _currentGridLayoutRuleset.CellStep.y * static_cast<float>(_grid->Height() - 1) +
           _currentGridLayoutRuleset.CellScale * 0.5f + _currentGridLayoutRuleset.BoardPaddingTop;
}

// ---- saves ----

LevelProgressSaveData GridManager::CaptureSaveData(int levelIndex) const {
    LevelProgressSaveData record;
    record.Level = levelIndex;
    if (_grid == nullptr) return record;
    std::vector<int32_t> xs, ys, counts;
    std::vector<char16_t> letters;
    std::vector<CellType> types;
    for (int y = 0; y < _grid->CellRows(); ++y) {
        for (int x = 0; x < _grid->CellColumns(); ++x) {
            const WordCell* cell = (*_grid)(x, y);
            if (cell == nullptr || cell->GetWordLetter() == nullptr) continue;
            xs.push_back(x);
            ys.push_back(y);
            letters.push_back(cell->GetWordLetter()->Letter());
            counts.push_back(cell->GetWordLetter()->UsageCount());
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
    if (saveData == nullptr || _grid == nullptr || !saveData->CellX) return;
    WordPathService::CountMap restored;
    const size_t count = saveData->CellX->size();
    for (size_t i = 0; i < count; ++i) {
        if (!saveData->CellY || i >= saveData->CellY->size() || !saveData->UsageCounts || i >= saveData->UsageCounts->size()) break;
        WordLetter* letter = nullptr;
        const Vorel2Int index((*saveData->CellX)[i], (*saveData->CellY)[i]);
        if (!TryGetWordLetterAtCell(index, letter)) continue;
        const int32_t usage = (*saveData->UsageCounts)[i];
        letter->SetUsageCount(usage, true);
        restored[index] = usage;
        const bool shown = saveData->Types && i < saveData->Types->size() && (*saveData->Types)[i] == CellType::Normal;
        letter->Cell()->SetActive(shown);
    }
    if (_wordPathService != nullptr) _wordPathService->RestoreUsageCounts(restored);
    for (LetterTileView* view : _tileViews) view->Sync();
}

std::vector<HintTargetWordProgress> GridManager::CaptureHintTargetWordProgress(const std::vector<std::u16string>& collected) const {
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
    if (selectedLetters.empty()) {
        _wordPreview->Hide();
        return;
    }
    if (_targetWordBoardService != nullptr) _targetWordBoardService->StopTargetWordFoundFeedback();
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

void GridManager::HideWordPreview(WordLetterState state, const std::function<void()>& onLetterCollectSpawn, bool isExtraWord) {
    if (_wordPreview != nullptr) _wordPreview->Hide(state, onLetterCollectSpawn, isExtraWord);
}

void GridManager::SetAllWordPreviewLettersVisibility(bool isVisible) {
    if (_wordPreview != nullptr) _wordPreview->SetAllLettersVisibility(isVisible);
}

void GridManager::UpdateUsageCounts(const std::vector<Vorel2Int>& indices) {
    if (_grid == nullptr || _wordPathService == nullptr) return;
    for (const Vorel2Int& index : indices) {
        WordLetter* letter = nullptr;
        if (!TryGetWordLetterAtCell(index, letter)) continue;
        WordCell* cell = letter->Cell();
        letter->SetUsageCount(_wordPathService->GetUsageCount(index), false);
        _grid->UpdateCellActiveState(cell);
    }
    for (LetterTileView* view : _tileViews) view->Sync();
}

void GridManager::PlayTargetWordFoundFeedback(const std::u16string& word) {
    const float delay = _wordPreview != nullptr ? _wordPreview->GetResultShakeStartDelay() : 0.0f;
    if (_targetWordBoardService != nullptr) _targetWordBoardService->PlayTargetWordFoundFeedback(word, delay);
}

// ---- board queries ----

bool GridManager::IsGridEmpty() const {
    if (_grid == nullptr) return false;
    bool anyLive = false;
    for (int x = 0; x < _grid->CellColumns() && !anyLive; ++x) {
        for (int y = 0; y < _grid->CellRows(); ++y) {
            const WordCell* cell = (*_grid)(x, y);
            if (cell != nullptr && cell->GetWordLetter() != nullptr && cell->GetWordLetter()->UsageCount() > 0) {
                anyLive = true;
                break;
            }
        }
    }
    return !anyLive;
}

bool GridManager::TryGetWordCellAtCell(Vorel2Int cell, WordCell*& wordCell) const {
    wordCell = nullptr;
    if (_grid == nullptr || cell.X < 0 || cell.Y < 0 || cell.X >= _grid->Width() || cell.Y >= _grid->Height()) return false;
    if (cell.X >= _grid->CellColumns() || cell.Y >= _grid->CellRows()) return false;
    wordCell = (*_grid)(cell.X, cell.Y);
    return wordCell != nullptr;
}

bool GridManager::TryGetWordLetterAtCell(Vorel2Int cell, WordLetter*& wordLetter) const {
    wordLetter = nullptr;
    WordCell* wordCell = nullptr;
    if (!TryGetWordCellAtCell(cell, wordCell)) return false;
    wordLetter = wordCell->GetWordLetter();
    return wordLetter != nullptr;
}

LetterTileView* GridManager::GetTileView(Vorel2Int cell) const {
    for (LetterTileView* view : _tileViews) {
        if (view->Letter() != nullptr && view->Letter()->Cell() != nullptr && view->Letter()->Cell()->Index() == cell) return view;
    }
    return nullptr;
}

engine::Vector3 GridManager::GetLetterWorldPosition(const WordLetter& letter) const {
    const engine::GameObject* gridObject = _gridObject.Get();
    if (gridObject == nullptr || _grid == nullptr || letter.Cell() == nullptr) return {};
    const engine::Vector2 local = _grid->GetCellLocalPosition(letter.Cell()->Index());
    const engine::Transform& transform = gridObject->GetTransform();
    const engine::Vector3 origin = transform.Position();
    const engine::Vector3 scale = transform.LossyScale();
    return {origin.x + local.x * scale.x, origin.y + local.y * scale.y, origin.z};
}

// ---- effects ----

void GridManager::PlayFadeAnimation(bool isFadeOut) {
    if (_grid == nullptr) return;
    for (LetterTileView* view : _tileViews) view->SetAlpha(isFadeOut ? 0.0f : 1.0f);
    if (_targetWordBoardService != nullptr) _targetWordBoardService->PlayLettersFadeAnimation(isFadeOut);
    if (_obstacleService != nullptr) _obstacleService->PlayFadeAnimation(isFadeOut);
}

void GridManager::PlayLevelWinAnimation(std::function<void()> onBackgroundFadeComplete, std::function<void()> onComplete) {
    auto remaining = std::make_shared<int>(2);
    auto partDone = [remaining, onComplete] {
        if (--*remaining == 0 && onComplete) onComplete();
    };
    if (_grid != nullptr) {
        for (LetterTileView* view : _tileViews) view->SetAlpha(0.0f);
    }
    if (onBackgroundFadeComplete) onBackgroundFadeComplete();
    partDone();
    if (_targetWordBoardService != nullptr) {
        _targetWordBoardService->PlayTargetWordsFallAnimation(partDone);
    } else {
        partDone();
    }
}

float GridManager::GetLevelWinFadeDelay() const {
    return _targetWordBoardService != nullptr ? _targetWordBoardService->GetLevelWinFadeDelay() : 0.0f;
}

void GridManager::SetTutorialPlayAreaSortingLayer(const std::string& layer) {
    _boardSortingLayerName = layer;
    for (LetterTileView* view : _tileViews) view->SetSortingLayer(layer);
}

// ---- forwards ----

const std::vector<TargetWord*>& GridManager::TargetWordsInHintOrder() const {
    static const std::vector<TargetWord*> none;
    return _targetWordBoardService != nullptr ? _targetWordBoardService->TargetWordsInHintOrder() : none;
}

std::vector<std::u16string> GridManager::GetTargetWordsInDisplayOrder() const {
    return _targetWordBoardService != nullptr ? _targetWordBoardService->GetTargetWordsInDisplayOrder()
                                              : std::vector<std::u16string>{};
}

void GridManager::GrantCoinCurrencyForWord(const std::u16string& word) {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->GrantCoinCurrencyForWord(word);
}

void GridManager::ReserveCollectiblesForWord(const std::u16string& word) {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->ReserveCollectiblesForWord(word);
}

int GridManager::GetRemainingCoinCount() const {
    return _targetWordBoardService != nullptr ? _targetWordBoardService->GetRemainingCoinCount() : 0;
}

void GridManager::PlayTargetWordLetterCollectEffects(const std::u16string& word, std::function<void(int)> onLetterHit,
                                                     std::function<void()> onComplete) {
    if (_targetWordBoardService != nullptr) {
        _targetWordBoardService->PlayTargetWordLetterCollectEffects(word, std::move(onLetterHit), std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

void GridManager::PlayTargetWordCollectColorizeEffects(const std::u16string& word) {
    if (_targetWordBoardService != nullptr) _targetWordBoardService->PlayTargetWordCollectColorizeEffects(word);
}

bool GridManager::TryGetCollectedTargetWordAt(engine::Vector3 worldPoint, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return _targetWordBoardService != nullptr && _targetWordBoardService->TryGetCollectedTargetWordAt(worldPoint, targetWord);
}

bool GridManager::ContainsTargetWordGroup(engine::Vector3 worldPoint) const {
    return _targetWordBoardService != nullptr && _targetWordBoardService->ContainsTargetWordGroup(worldPoint);
}

bool GridManager::IsTargetWordCollected(const std::u16string& word) const {
    return _targetWordBoardService != nullptr && _targetWordBoardService->IsTargetWordCollected(word);
}

bool GridManager::TryGetTargetWord(const std::u16string& word, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return _targetWordBoardService != nullptr && _targetWordBoardService->TryGetTargetWord(word, targetWord);
}
