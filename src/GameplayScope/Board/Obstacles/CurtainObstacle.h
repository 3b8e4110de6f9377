#pragma once
#include <functional>
#include <string>

#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "GameplayScope/Board/Obstacles/Obstacle.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Color.h"

// A curtain: hides and blocks its cells until RequiredWords target words (any, anywhere) have
// been collected in the level, then opens for good.
class CurtainObstacle final : public Obstacle {
public:
    // What the curtain drawing offers the model. The drawing animates; the model only calls.
    class View {
    public:
        virtual ~View() = default;
        virtual void SetRemainingTargetWordCount(int remainingTargetWordCount, bool isInstant) = 0;
        virtual void SetOpen(bool isOpen, bool isInstant) = 0;
        // Marks the drawing open and runs its open animation: onOpenEffect after 0.45 s,
        // onComplete after 0.63 s, then the curtain hides.
        virtual void PlayOpenAnimation(std::function<void()> onComplete, std::function<void()> onOpenEffect) = 0;
        virtual void PlayFadeAnimation(bool isFadeOut) { (void)isFadeOut; }
        virtual void SetTutorialCircleVisible(bool visible, engine::ui::Color color) {
            (void)visible;
            (void)color;
        }
        virtual void SetTutorialSortingLayer(const std::string& sortingLayerName) { (void)sortingLayerName; }
        virtual engine::Vector3 GetAmountPanelWorldPosition() const { return {}; }
        // A point in the board's local units, in world space.
        virtual engine::Vector3 LocalToWorld(engine::Vector2 boardLocal) const { return {boardLocal.x, boardLocal.y, 0.0f}; }
    };

    // ---- lifecycle ----
    void Initialize(const ObstacleData& obstacleData, WordGrid* grid) override;
    void Reset() override;
    void SetView(View* view) { _view = view; }
    View* GetView() const { return _view; }

    // ---- queries ----
    bool IsBlocking() const override { return !_isOpen; }
    bool IsOpen() const { return _isOpen; }
    int GetRequiredWords() const;
    int RemainingTargetWordCount() const;
    int CollectedTargetWordCount() const { return _collectedTargetWordCount; }
    const CurtainObstacleData* GetCurtainObstacleData() const;
    bool CoversCell(Vorel2Int cell) const;
    // The cell's square in grid-local units. Throws std::invalid_argument for a cell it does not
    // cover.
    engine::Rect GetCoveredCellBounds(Vorel2Int cellIndex) const;
    engine::Vector2 GetCoveredCellLocalCenter(Vorel2Int cellIndex) const;
    // World positions through the drawing (board-local without one).
    engine::Vector3 GetCoveredCellWorldPosition(Vorel2Int cellIndex) const;
    // The mean of the covered cells' world positions; the drawing's origin when it covers none.
    engine::Vector3 GetWorldCenter() const;
    engine::Vector3 GetAmountPanelWorldPosition() const;

    // ---- commands ----
    // Counts one collected target word. True when this word opened the curtain; the drawing
    // then calls onOpenEffect and onOpened on its schedule (at once without a drawing).
    bool RegisterTargetWordCollected(std::function<void()> onOpened, std::function<void()> onOpenEffect);
    // A restored save: the count clamped to 0 .. RequiredWords, shown at once, no callbacks.
    void RestoreTargetWordProgress(int collectedTargetWordCount);
    void PlayFadeAnimation(bool isFadeOut) {
        if (_view) _view->PlayFadeAnimation(isFadeOut);
    }
    void SetTutorialSortingLayer(const std::string& sortingLayerName) {
        if (_view) _view->SetTutorialSortingLayer(sortingLayerName);
    }
    void SetTutorialCircleVisible(bool visible, engine::ui::Color color) {
        if (_view) _view->SetTutorialCircleVisible(visible, color);
    }

private:
    View* _view = nullptr;
    int _collectedTargetWordCount = 0;
    bool _isOpen = false;
};
