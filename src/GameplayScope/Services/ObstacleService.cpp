/*
 * Turns a level's obstacle entries into curtains and derives from them the set of blocked cells,
 * which is handed to the word path service and decides which letters are drawn. The service owns
 * the curtains; the lists, the id map and the drawing records hold plain pointers to them, so they
 * are filled and emptied together. A collected target word reaches the curtains through the
 * objective service's event, after which the cells and the letters are worked out again. The grid
 * and the drawing provider have to be set before the obstacles are built, as both are read there.
 */
#include "GameplayScope/Services/ObstacleService.h"

#include <fmt/format.h>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleVisualController.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Data/LevelData.h"
#include "TavrixSDK/Log/TavrixLog.h"

void ObstacleService::DeclareMembers(InjectionMembers& members) {
    members.Of<ObstacleService, VorelService>().Inject(_objectiveService).Inject(_wordPathService);
}

void ObstacleService::Initialize() { Subscribe(); }

void ObstacleService::Bind(ObjectiveService* objectiveService, WordPathService* wordPathService) {
    _objectiveService = objectiveService;
    _wordPathService = wordPathService;
    Subscribe();
}

// Disconnecting first lets Initialize and Bind both run without a word being counted twice.
// Without an objective service the connection stays closed.
void ObstacleService::Subscribe() {
    _targetWordCollectedConnection.Disconnect();
    if (_objectiveService == nullptr) return;
    _targetWordCollectedConnection =
        _objectiveService->OnTargetWordCollected.Subscribe([this](const std::u16string& word) { OnTargetWordCollected(word); });
}

// UseCurtainVisuals has to be called again after this, since its provider and its two listeners
// are dropped here.
void ObstacleService::Reset() {
    _targetWordCollectedConnection.Disconnect();
    ClearObstacles();
    _blockedCells.clear();
    OnCurtainDisappear.Clear();
    OnCurtainOpenEffect.Clear();
    _curtainViewProvider = nullptr;
}

// Call once between resets: every call adds another pair of listeners, so a second one would
// double the sound and the effects.
void ObstacleService::UseCurtainVisuals(GridManager* gridManager, VisualFXManager* visualFXManager, ObjectPoolManager* pools,
                                        SoundManager* soundManager) {
    _curtainViewPools = pools;
    BoardObjectPools::EnsurePool<CurtainObstacleVisualController>(pools, 1);
    // The board is looked up for each curtain, so a rebuilt one is picked up. Without a board the
    // curtain gets no drawing and works on its counts alone.
    SetCurtainViewProvider([this, gridManager](CurtainObstacle& curtain) -> CurtainObstacle::View* {
        engine::Transform* board = gridManager != nullptr ? gridManager->BoardContext() : nullptr;
        if (board == nullptr) return nullptr;
        // The grid object places the cells, so board-local piece positions land on them.
        engine::GameObject* parent = board->GetGameObject().FindChild(GridManager::GRID_OBJECT_NAME);
        if (parent == nullptr) parent = &board->GetGameObject();
        auto& view = BoardObjectPools::Take<CurtainObstacleVisualController>(_curtainViewPools, *parent);
        CurtainObstacleVisualController::SetSortingLayerRecursive(view.GetTransform(), gridManager->BoardSortingLayerName());
        curtain.SetVisualController(&view);
        // Remembered as a pair, so that clearing can tell a drawing that died with its board from
        // one that must go back to the pool.
        _curtainViews.emplace_back(&curtain, &view);
        return &view;
    });
    OnCurtainOpenEffect.SubscribeForever([visualFXManager](const CurtainObstacle& curtain) {
        if (visualFXManager != nullptr) visualFXManager->PlayCurtainOpenEffect(curtain.GetAmountPanelWorldPosition(), nullptr);
    });
    OnCurtainDisappear.SubscribeForever([visualFXManager, soundManager](const CurtainObstacle& curtain) {
        if (soundManager != nullptr) soundManager->PlaySound(SoundType::CurtainBreak);
        if (visualFXManager == nullptr) return;
        // One sound for the curtain but one effect per cell: a curtain over 6 cells starts 6
        // effects.
        for (const Vorel2Int& cell : curtain.CoveredCells()) {
            visualFXManager->PlayCurtainDisappearEffect(curtain.GetCoveredCellWorldPosition(cell), nullptr);
        }
    });
}

void ObstacleService::ClearObstacles() {
    // A drawing that went with its board must not be called any more.
    for (const auto& [curtain, view] : _curtainViews) {
        if (view.Get() != nullptr) continue;
        curtain->SetView(nullptr);
        curtain->SetVisualController(nullptr);
    }
    // Curtains are reset while a living drawing is still attached, then let go of it, so none
    // keeps a pointer to a drawing that is back in the pool.
    for (auto& curtain : _ownedCurtains) {
        curtain->Reset();
        curtain->SetView(nullptr);
        curtain->SetVisualController(nullptr);
    }
    for (const auto& [curtain, view] : _curtainViews) {
        if (CurtainObstacleVisualController* drawing = view.Get()) {
            BoardObjectPools::Return<CurtainObstacleVisualController>(_curtainViewPools, *drawing);
        }
    }
    _curtainViews.clear();
    _ownedCurtains.clear();
    _obstacles.clear();
    _curtainObstacles.clear();
    _obstaclesById.clear();
}

bool ObstacleService::Setup(const LevelData& levelData) {
    // Clearing first makes a repeated call replace the old set. The refresh then passes on an
    // empty set, so cells of the previous level do not stay blocked when one of the early returns
    // is taken.
    ClearObstacles();
    RefreshBlockedCells();
    if (!levelData.Obstacles || levelData.Obstacles->empty()) return true;

    // The whole list is checked first: a broken entry must not leave half a set-up behind.
    if (auto error = CurtainObstacleData::FindObstacleListError(*levelData.Obstacles)) {
        TavrixLog::ErrorLog(*error, LOG_TAG);
        RefreshLetterVisibility();
        return false;
    }
    for (const auto& entry : *levelData.Obstacles) {
        auto curtain = std::make_unique<CurtainObstacle>();
        if (_curtainViewProvider) curtain->SetView(_curtainViewProvider(*curtain));
        curtain->Initialize(*entry, _grid);
        // A provider may give null or another kind of view; the cast yields null for both and the
        // naming is skipped.
        if (auto* drawing = dynamic_cast<CurtainObstacleVisualController*>(curtain->GetView())) {
            drawing->GetGameObject().SetName(fmt::format("CurtainObstacle_{0}", curtain->Id()));
        }
        // The plain pointer is taken before the move, which leaves the owning one empty.
        CurtainObstacle* created = curtain.get();
        _ownedCurtains.push_back(std::move(curtain));
        _obstacles.push_back(created);
        _obstaclesById.emplace(created->Id(), created);
        _curtainObstacles.push_back(created);
    }
    // Blocked cells come before the letters, because letter visibility is read from that set.
    RefreshBlockedCells();
    RefreshLetterVisibility();
    return true;
}

// A curtain may be open after taking the saved count, so both the cells and the letters are worked
// out again.
void ObstacleService::RestoreTargetWordProgress(int collectedTargetWordCount) {
    for (CurtainObstacle* curtain : _curtainObstacles) curtain->RestoreTargetWordProgress(collectedTargetWordCount);
    RefreshBlockedCells();
    RefreshLetterVisibility();
}

bool ObstacleService::TryGetObstacle(int id, Obstacle*& obstacle) const {
    auto it = _obstaclesById.find(id);
    obstacle = it == _obstaclesById.end() ? nullptr : it->second;
    return obstacle != nullptr;
}

// Gives the first closed curtain in level order, or null and false when all are open.
bool ObstacleService::TryGetClosedCurtainObstacle(CurtainObstacle*& curtain) const {
    for (CurtainObstacle* candidate : _curtainObstacles) {
        if (!candidate->IsOpen()) {
            curtain = candidate;
            return true;
        }
    }
    curtain = nullptr;
    return false;
}

void ObstacleService::PlayFadeAnimation(bool isFadeOut) {
    for (CurtainObstacle* curtain : _curtainObstacles) curtain->PlayFadeAnimation(isFadeOut);
}

void ObstacleService::RefreshBlockedCells() {
    // Rebuilt from nothing instead of removing an opened curtain's cells: a cell covered by two
    // obstacles stays blocked until neither of them blocks.
    _blockedCells.clear();
    for (Obstacle* obstacle : _obstacles) {
        if (!obstacle->IsBlocking()) continue;
        for (const Vorel2Int& cell : obstacle->CoveredCells()) _blockedCells.insert(cell);
    }
    if (_wordPathService) _wordPathService->SetBlockedCells(_blockedCells);
}

void ObstacleService::RefreshLetterVisibility() {
    if (_grid == nullptr) return;
    for (int y = 0; y < _grid->CellRows(); ++y) {
        for (int x = 0; x < _grid->CellColumns(); ++x) {
            WordCell* cell = (*_grid)(x, y);
            if (cell == nullptr || cell->GetWordLetter() == nullptr) continue;
            cell->GetWordLetter()->SetVisualsActive(!IsCellCovered(cell->Index()));
        }
    }
}

void ObstacleService::OnTargetWordCollected(const std::u16string& word) {
    (void)word;  // curtains count every target word, wherever it lies
    bool anyOpened = false;
    for (CurtainObstacle* curtain : _curtainObstacles) {
        // Runs once the curtain has finished opening, which can be long after this method
        // returned.
        auto onOpened = [this, curtain] {
            OnCurtainDisappear.Invoke(*curtain);
            // Normally the blocked set was refreshed long before; a drawing-less curtain calls
            // back inside the loop below, so refresh first to show the right letters.
            RefreshBlockedCells();
            RefreshLetterVisibility();
        };
        auto onOpenEffect = [this, curtain] { OnCurtainOpenEffect.Invoke(*curtain); };
        // The call stands left of the "or" on purpose. The other way round, the first opened
        // curtain would short-circuit it and the curtains after it would miss this word.
        anyOpened = curtain->RegisterTargetWordCollected(onOpened, onOpenEffect) || anyOpened;
    }
    // At once, so a curtain opened by this word no longer blocks when its counts are consumed.
    RefreshBlockedCells();
    // While a curtain is opening, its cells are already free but its letters must wait for the
    // opened callback, or they would show under the moving curtain.
    if (!anyOpened) RefreshLetterVisibility();
}
