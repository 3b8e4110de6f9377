#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ApplicationScope/UI/Quellan/RecyclingSystem.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"

class ICell;
class IQuellanDataSource;

// The recycling scroll list: a scroll view that keeps only a pool of cell views (at least ten
// and one and a half viewports) and re-binds them as they scroll out on one side and in on the
// other, so a list of any length costs the same. ScrollTo animates an item to the middle of the
// viewport where the ends allow. Main thread only.
class Quellan : public engine::ui::ScrollRect {
public:
    using Action = std::function<void()>;
    enum class DirectionType : uint8_t { Vertical = 0, Horizontal = 1 };

    // ---- set up (what a view template fixes) -----------------------------------------------------
    // The prototype gives the cells' size (or aspect) and anchors; the factory builds each copy
    // under the content. A prototype that lives in the scene is switched off once the pool exists.
    void SetPrototypeCell(engine::ui::RectTransform* prototypeCell, RecyclingSystem::CellFactory makeCell);
    void SetDataSource(IQuellanDataSource* dataSource) { DataSource = dataSource; }
    void SetIsGrid(bool isGrid) { IsGrid = isGrid; }
    void SetPreservePrototypeCell(bool preserve) { PreservePrototypeCell = preserve; }
    void SetSpacing(float spacing) { Spacing = spacing; }
    void SetStartPadding(float padding) { StartPadding = padding; }
    void SetEndPadding(float padding) { EndPadding = padding; }
    void SetSelfInitialize(bool selfInitialize) { SelfInitialize = selfInitialize; }
    void SetDirection(DirectionType direction) { Direction = direction; }
    int Segments() const { return _segments; }
    void SetSegments(int segments) { _segments = segments < 2 ? 2 : segments; }  // at least 2

    // ---- lifecycle -----------------------------------------------------------------------------------
    void Start() override;
    void Initialize(IQuellanDataSource* dataSource);
    // Builds the pool (over the next frame); recycling starts once it exists.
    void Initialize();
    // Rebuilds the pool from scratch for new data or a new source, from item startIndex.
    // Nothing happens before Initialize.
    void ReloadData(int startIndex = 0, Action onComplete = {});
    void ReloadData(IQuellanDataSource* dataSource, int startIndex, Action onComplete);

    // ---- scrolling ---------------------------------------------------------------------------------
    // Animates item `index` (clamped into the list) towards the middle of the viewport; runs
    // onComplete at once when it is already there. Nothing runs on an empty list or before
    // Initialize. A second call kills the first without its onComplete.
    void ScrollTo(int index, float duration, engine::Ease ease, Action onComplete = {});
    void KillScrollTween();
    // After code moved the content: takes its position as the last handled one and the drag's start.
    void SyncScrollState();
    void OnValueChangedListener(engine::Vector2 normalizedPos);

    // ---- queries -----------------------------------------------------------------------------------
    std::vector<ICell*> VisibleCells() const;
    RecyclingSystem* GetRecyclingSystem() const { return _recyclingSystem.get(); }
    bool IsInitializing() const;
    bool IsScrolling() const { return _scrollTween.IsActive(); }
    int GetFirstVisibleIndex() const { return _recyclingSystem ? _recyclingSystem->GetFirstVisibleIndex() : 0; }

    void OnDestroy() override;

private:
    engine::Vector2 CalculateVirtualDelta(int targetIndex, int firstVisibleIndex, int itemCount) const;
    void StartInit(int startIndex, Action onComplete);
    void RegisterValueChanged();
    engine::ui::RectTransform* ViewportRect() const;

    IQuellanDataSource* DataSource = nullptr;  // a view of the same screen; outlives the list's use
    bool IsGrid = false;
    engine::WeakRef<engine::ui::RectTransform> PrototypeCell;
    RecyclingSystem::CellFactory _makeCell;
    bool PreservePrototypeCell = false;
    float Spacing = 0.0f;
    float StartPadding = 0.0f;
    float EndPadding = 0.0f;
    bool SelfInitialize = false;
    DirectionType Direction = DirectionType::Vertical;
    int _segments = 2;

    std::unique_ptr<RecyclingSystem> _recyclingSystem;
    engine::Vector2 _prevAnchoredPos;
    engine::Tween _scrollTween;
    engine::ui::MovementType _savedMovementType = engine::ui::MovementType::Elastic;
    engine::Event<engine::Vector2>::Connection _valueChanged;
    engine::RoutineHandle _initRoutine;
};
