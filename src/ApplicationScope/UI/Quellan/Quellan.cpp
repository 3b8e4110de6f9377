/*
 * Drives a scroll view that shows many items with few cells, leaving placement and binding to a
 * vertical or horizontal recycling system. Initialize creates that system and starts its routine;
 * only when the pool is ready does the list subscribe to its own scroll events. Each event then
 * passes the content's movement to the system and reports any jump of the content back to the
 * scroll base. ReloadData and ScrollTo do nothing before Initialize has run.
 */
#include "ApplicationScope/UI/Quellan/Quellan.h"

#include <algorithm>
#include <cmath>

#include "ApplicationScope/UI/Quellan/HorizontalRecyclingSystem.h"
#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/VerticalRecyclingSystem.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

// The factory reaches a recycling system only through the settings that Initialize fills in, so a
// later change needs another Initialize.
void Quellan::SetPrototypeCell(engine::ui::RectTransform* prototypeCell, RecyclingSystem::CellFactory makeCell) {
    PrototypeCell.Reset(prototypeCell);
    _makeCell = std::move(makeCell);
    // A template, never a row: left on, it would draw unfilled over the list until the pool is
    // built a frame later.
    if (prototypeCell != nullptr) prototypeCell->GetGameObject().SetActive(false);
}

void Quellan::Start() {
    if (SelfInitialize) Initialize();
}

void Quellan::Initialize(IQuellanDataSource* dataSource) {
    DataSource = dataSource;
    Initialize();
}

// Falls back to the list's own rectangle when no viewport is set; the result is null if its
// transform is not a RectTransform.
engine::ui::RectTransform* Quellan::ViewportRect() const {
    if (engine::ui::RectTransform* viewport = Viewport()) return viewport;
    return dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
}

// Replaces the recycling system with one built from the current settings and starts at item 0.
// Without a content rectangle it returns early and an existing system stays in place.
void Quellan::Initialize() {
    engine::ui::RectTransform* content = Content();
    if (content == nullptr) {
        TavrixLog::ErrorLog("A recycling list needs a content rectangle.", "Quellan");
        return;
    }
    KillScrollTween();
    RecyclingSystem::Settings settings;
    settings.PrototypeCell = PrototypeCell.Get();
    settings.MakeCell = _makeCell;
    settings.Viewport = ViewportRect();
    settings.Content = content;
    settings.DataSource = DataSource;
    settings.IsGrid = IsGrid;
    settings.Segments = _segments;
    settings.PreservePrototypeCell = PreservePrototypeCell;
    settings.Spacing = Spacing;
    settings.StartPadding = StartPadding;
    settings.EndPadding = EndPadding;
    // A pool built or still being built belongs to the system about to go.
    if (_initRoutine) engine::RoutineScheduler::Stop(_initRoutine);
    // The routine has to be stopped before the assignment below: it is a member coroutine of the
    // old system and would resume on a destroyed object.
    if (_recyclingSystem) _recyclingSystem->ClearPool();
    if (Direction == DirectionType::Vertical)
        _recyclingSystem = std::make_unique<VerticalRecyclingSystem>(settings);
    else
        _recyclingSystem = std::make_unique<HorizontalRecyclingSystem>(settings);
    SetVertical(Direction == DirectionType::Vertical);
    SetHorizontal(Direction == DirectionType::Horizontal);
    _prevAnchoredPos = content->AnchoredPosition();
    StartInit(0, {});
}

// Runs the pool routine and reconnects scrolling once it reports success. Scroll events are cut
// off first, so none reaches a pool that is being rebuilt.
void Quellan::StartInit(int startIndex, Action onComplete) {
    _valueChanged.Disconnect();
    if (_initRoutine) engine::RoutineScheduler::Stop(_initRoutine);
    // The pool is built a frame later, when the list may already be gone; a weak reference lets
    // the callback notice that.
    engine::WeakRef<Quellan> self(this);
    auto onInitialized = [self, onComplete = std::move(onComplete)] {
        Quellan* list = self.Get();
        if (list == nullptr) return;
        list->RegisterValueChanged();
        if (onComplete) onComplete();
    };
    engine::Routine routine = _recyclingSystem->InitRoutine(std::move(onInitialized), startIndex);
    _initRoutine = StartRoutine(std::move(routine));
}

void Quellan::RegisterValueChanged() {
    // The handler captures a plain this, which is why OnDestroy has to disconnect it.
    _valueChanged = OnValueChanged.Subscribe([this](engine::Vector2 position) { OnValueChangedListener(position); });
}

bool Quellan::IsInitializing() const { return _initRoutine && engine::RoutineScheduler::IsRunning(_initRoutine); }

void Quellan::ReloadData(int startIndex, Action onComplete) { ReloadData(DataSource, startIndex, std::move(onComplete)); }

// Rebuilds the pool for another source without replacing the system. Layout settings such as
// Spacing are not passed on again, so changing those takes Initialize.
void Quellan::ReloadData(IQuellanDataSource* dataSource, int startIndex, Action onComplete) {
    if (!_recyclingSystem) return;
    StopMovement();
    KillScrollTween();
    _valueChanged.Disconnect();
    DataSource = dataSource;
    _recyclingSystem->SetDataSource(dataSource);
    // Only the lower end is limited here; the horizontal system answers an index past the last
    // item with an empty pool.
    StartInit(std::max(0, startIndex), std::move(onComplete));
    if (engine::ui::RectTransform* content = Content()) _prevAnchoredPos = content->AnchoredPosition();
}

// Works from the distance the content moved since the last event and ignores the normalized
// position.
void Quellan::OnValueChangedListener(engine::Vector2 normalizedPos) {
    (void)normalizedPos;
    engine::ui::RectTransform* content = Content();
    if (content == nullptr || !_recyclingSystem) return;
    const engine::Vector2 direction = content->AnchoredPosition() - _prevAnchoredPos;
    const engine::Vector2 shift = _recyclingSystem->OnValueChangedListener(direction);
    if (shift != engine::Vector2{}) ContentShifted(shift);
    // Read again after recycling, so that the system's own jump is not taken for scrolling. If the
    // content goes from -300 to -310 and is then shifted by +100, the next step is measured from
    // -210.
    _prevAnchoredPos = content->AnchoredPosition();
}

// Stops a running scroll where it is. The movement type is restored here because the completion
// handler that would do it does not run; with no active tween the saved type is stale and is left
// alone.
void Quellan::KillScrollTween() {
    if (!_scrollTween.IsActive()) return;
    _scrollTween.Kill(false);
    _scrollTween = {};
    SetMovementType(_savedMovementType);
}

// Makes the present position the new baseline after the tween has moved the content directly;
// otherwise the next event would count from an old position.
void Quellan::SyncScrollState() {
    engine::ui::RectTransform* content = Content();
    if (content == nullptr) return;
    _prevAnchoredPos = content->AnchoredPosition();
    SetContentStartPosition(_prevAnchoredPos);
}

// Scrolls until the item is near the middle of the viewport, or as close as the list's ends allow.
// The index is clamped to the data, and an empty list returns without calling onComplete.
void Quellan::ScrollTo(int index, float duration, engine::Ease ease, Action onComplete) {
    if (!_recyclingSystem) return;
    KillScrollTween();
    StopMovement();
    const int count = DataSource == nullptr ? 0 : DataSource->GetItemCount();
    if (count <= 0) return;
    index = std::clamp(index, 0, count - 1);
    const engine::Vector2 delta = CalculateVirtualDelta(index, _recyclingSystem->GetFirstVisibleIndex(), count);
    // This is a squared length, so a distance under 0.1 units counts as already there.
    if (delta.SqrMagnitude() < 0.01f) {
        if (onComplete) onComplete();
        return;
    }
    // The KillScrollTween call above has put back the type changed by an interrupted scroll, so
    // Unrestricted is not saved here by mistake.
    _savedMovementType = GetMovementType();
    SetMovementType(engine::ui::MovementType::Unrestricted);
    // The tween adds steps rather than setting positions, because recycling may shift the content
    // midway. With a delta of -500, going from 0.2 to 0.3 adds -50 wherever the content is by
    // then.
    auto previous = std::make_shared<float>(0.0f);
    engine::WeakRef<Quellan> self(this);
    _scrollTween = engine::Tweens::Virtual(0.0f, 1.0f, duration, [self, previous, delta](float value) {
        Quellan* list = self.Get();
        if (list == nullptr) return;
        engine::ui::RectTransform* content = list->Content();
        if (content == nullptr) return;
        content->SetAnchoredPosition(content->AnchoredPosition() + delta * (value - *previous));
        *previous = value;
    });
    _scrollTween.SetEase(ease).SetLink(GetGameObject()).OnComplete([self, onComplete = std::move(onComplete)] {
        Quellan* list = self.Get();
        if (list == nullptr) return;
        // Tween and movement type are settled before onComplete runs, so the callback can start
        // another ScrollTo.
        list->_scrollTween = {};
        list->SetMovementType(list->_savedMovementType);
        list->SyncScrollState();
        if (onComplete) onComplete();
    });
}

// Measures in rows or columns, as pixel positions of items outside the pool do not exist. With a
// stride of 100, a viewport of 500 and 20 items, target 10 wants column 10 - 5 / 2 = 8 first; from
// 2.3 that is 5.7 columns, or -570 in x.
engine::Vector2 Quellan::CalculateVirtualDelta(int targetIndex, int firstVisibleIndex, int itemCount) const {
    const int segments = IsGrid ? _segments : 1;
    const engine::ui::RectTransform* prototype = PrototypeCell.Get();
    const engine::ui::RectTransform* content = Content();
    const engine::ui::RectTransform* viewport = ViewportRect();
    if (prototype == nullptr || content == nullptr || viewport == nullptr) return {};
    const bool vertical = Direction == DirectionType::Vertical;
    float extent = 0.0f;
    // Has to follow the same cell size rule as the recycling system, or the scroll ends off
    // target.
    if (PreservePrototypeCell) {
        extent = vertical ? prototype->Height() : prototype->Width();
    } else if (vertical) {
        const float ratio = prototype->Width() > 0.0f ? prototype->Height() / prototype->Width() : 1.0f;
        extent = ratio * (content->Width() / static_cast<float>(segments));
    } else {
        const float ratio = prototype->Height() > 0.0f ? prototype->Width() / prototype->Height() : 1.0f;
        extent = ratio * (content->Height() / static_cast<float>(segments));
    }
    const float stride = std::max(Spacing, 0.0f) + extent;
    if (!(stride > 0.0f)) return {};
    const float viewportExtent = vertical ? viewport->Height() : viewport->Width();
    const int visible = std::max(1, static_cast<int>(std::floor(viewportExtent / stride)));
    const float current =
        static_cast<float>(firstVisibleIndex / segments) + _recyclingSystem->GetFirstVisibleCellHiddenFraction();
    const int total = (itemCount + segments - 1) / segments;
    const int targetRow = targetIndex / segments;
    int wanted = targetRow - visible / 2;
    if (wanted < 0)
        wanted = 0;
    else
        wanted = std::min(wanted, std::max(total - visible, 0));
    const float difference = static_cast<float>(wanted) - current;
    if (std::fabs(difference) < 0.01f) return {};
    // Moving forward pushes vertical content up, a positive y, but horizontal content left, a
    // negative x.
    if (vertical) return {0.0f, difference * stride};
    return {-difference * stride, 0.0f};
}

std::vector<ICell*> Quellan::VisibleCells() const {
    return _recyclingSystem ? _recyclingSystem->VisibleCells() : std::vector<ICell*>{};
}

void Quellan::OnDestroy() {
    _valueChanged.Disconnect();
    _scrollTween.Kill(false);
    ScrollRect::OnDestroy();
}
