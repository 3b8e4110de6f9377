#pragma once
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/RectTransform.h"

class ICell;
class IQuellanDataSource;
namespace engine {
class GameObject;
}

// The recycling core of a scroll list: a pool of cell views covering at least MinPoolCoverage
// viewports and MinPoolSize cells, re-bound as they leave one side and enter the other. The
// content rectangle spans only the pool; after a recycle the cells and the content shift back
// so that nothing moves on screen. Main thread only.
class RecyclingSystem {
public:
    // Builds one cell like the prototype under `parent` and returns its rectangle; the cell's
    // object carries the ICell component.
    using CellFactory = std::function<engine::ui::RectTransform&(engine::GameObject& parent)>;

    struct Settings {
        engine::ui::RectTransform* PrototypeCell = nullptr;
        CellFactory MakeCell;
        engine::ui::RectTransform* Viewport = nullptr;
        engine::ui::RectTransform* Content = nullptr;
        IQuellanDataSource* DataSource = nullptr;
        bool IsGrid = false;
        int Segments = 2;
        bool PreservePrototypeCell = false;
        float Spacing = 0.0f;
        float StartPadding = 0.0f;
        float EndPadding = 0.0f;
    };

    static constexpr float MinPoolCoverage = 1.5f;     // viewports
    static constexpr int MinPoolSize = 10;             // cells
    static constexpr float RecyclingThreshold = 0.2f;  // viewport heights (widths) past each edge

    explicit RecyclingSystem(const Settings& settings);
    virtual ~RecyclingSystem() = default;

    // Every pooled cell (a new empty list for the base).
    virtual std::vector<ICell*> VisibleCells() const { return {}; }
    virtual engine::Routine InitRoutine(std::function<void()> onInitialized, int startIndex) = 0;
    // Recycles if the move needs it; returns how far the content was shifted back.
    virtual engine::Vector2 OnValueChangedListener(engine::Vector2 direction) = 0;
    virtual int GetFirstVisibleIndex() const = 0;
    virtual float GetFirstVisibleCellHiddenFraction() const = 0;

    void SetDataSource(IQuellanDataSource* dataSource) { DataSource = dataSource; }
    int PoolSize() const { return static_cast<int>(_cellPool.size()); }
    const std::vector<engine::ui::RectTransform*>& CellPool() const { return _cellPool; }

    // Destroys the pooled cells (a rebuild, or a system being replaced); the lists are empty afterwards.
    void ClearPool();

protected:
    int ItemCount() const;
    // A copy of the prototype named "Cell" under the content, or null without a factory.
    engine::ui::RectTransform* MakeCell();
    void DeactivatePrototype();

    IQuellanDataSource* DataSource = nullptr;
    engine::WeakRef<engine::ui::RectTransform> Viewport;
    engine::WeakRef<engine::ui::RectTransform> Content;
    engine::WeakRef<engine::ui::RectTransform> PrototypeCell;
    CellFactory _makeCell;
    bool IsGrid = false;
    bool PreservePrototypeCell = false;
    float Spacing = 0.0f;
    float StartPadding = 0.0f;
    float EndPadding = 0.0f;

    std::vector<engine::ui::RectTransform*> _cellPool;  // children of the content
    std::vector<ICell*> _cachedCells;                   // their ICell components, same order
    bool _recycling = false;
    const engine::Vector2 zeroVector{};
};
