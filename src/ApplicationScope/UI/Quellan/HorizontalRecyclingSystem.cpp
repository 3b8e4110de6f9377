/*
 * Shows a long horizontal list through a small pool of cells that is used as a ring. InitRoutine
 * has to build the pool first; while the pool is empty, scroll steps are answered with a zero
 * shift. After that each step compares the pool's end cells with the widened viewport bounds,
 * moves cells that have left one side over to the other and binds them to the next data items.
 * Cells and content are then moved by opposite amounts, so the picture stays still while the
 * content stays about as wide as the pool. The returned shift tells the caller how far the content
 * jumped.
 */
#include "ApplicationScope/UI/Quellan/HorizontalRecyclingSystem.h"

#include <algorithm>

#include "ApplicationScope/UI/Quellan/ICell.h"
#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/UIExtension.h"
#include "engine/scene/GameObject.h"

HorizontalRecyclingSystem::HorizontalRecyclingSystem(const Settings& settings) : RecyclingSystem(settings) {
    // The floor of 1 keeps the later divisions and remainders by _rows valid, even for a grid with
    // zero segments.
    _rows = settings.IsGrid ? std::max(1, settings.Segments) : 1;
}

// Builds the pool one frame after it is started, with startIndex as the first bound item. If the
// content or viewport is gone by then, it ends without calling onInitialized.
engine::Routine HorizontalRecyclingSystem::InitRoutine(std::function<void()> onInitialized, int startIndex) {
    if (engine::ui::RectTransform* content = Content.Get()) {
        UIExtension::SetLeftAnchor(*content);
        content->SetAnchoredPosition({0.0f, 0.0f});
    }
    co_await engine::NextFrame();
    // Looked up again because the content may have been destroyed during the wait.
    engine::ui::RectTransform* content = Content.Get();
    if (content == nullptr || Viewport.Get() == nullptr) co_return;
    SetRecyclingBounds();
    CreateCellPool(startIndex);
    const int poolSize = PoolSize();
    // The next item to bind on the right: a pool of 8 started at item 20 holds items 20 to 27, so
    // this becomes 28.
    currentItemCount = poolSize + startIndex;
    leftMostCellIndex = 0;
    rightMostCellIndex = poolSize - 1;
    // Rounds up so that a partly filled last column counts too: 7 cells in 3 rows give (7 + 2) / 3
    // = 3 columns.
    const int columns = (poolSize + _rows - 1) / _rows;
    // The width covers the pool, not the whole data set. Zero columns are handled apart, as the
    // spacing term would otherwise be negative.
    const float width = columns == 0 ? 0.0f
                                     : StartPadding + static_cast<float>(columns) * _cellWidth +
                                           static_cast<float>(columns - 1) * Spacing + EndPadding;
    content->SetSizeDelta({width, content->SizeDelta().y});
    UIExtension::SetLeftAnchor(*content);
    if (onInitialized) onInitialized();
}

// Takes the viewport's world rectangle and widens it on both sides by a share of its width. A
// viewport from 0 to 400 with a threshold of 0.2 gives bounds from -80 to 480, so cells are
// recycled only once they are well out of view.
void HorizontalRecyclingSystem::SetRecyclingBounds() {
    engine::ui::RectTransform* viewport = Viewport.Get();
    if (viewport == nullptr) return;
    _corners = UIExtension::GetCorners(*viewport);
    const float left = _corners[0].x, bottom = _corners[0].y, right = _corners[2].x, top = _corners[2].y;
    const float threshold = RecyclingThreshold * (right - left);
    _recyclableViewBounds = engine::Rect{left - threshold, bottom, (right - left) + 2.0f * threshold, top - bottom};
}

// Sizes the cells, then creates and binds them from the left until both the minimum count and the
// required coverage are reached, or the items run out. A startIndex at or past the item count
// leaves the pool empty.
void HorizontalRecyclingSystem::CreateCellPool(int startIndex) {
    ClearPool();
    engine::ui::RectTransform* content = Content.Get();
    engine::ui::RectTransform* viewport = Viewport.Get();
    engine::ui::RectTransform* prototype = PrototypeCell.Get();
    if (content == nullptr || viewport == nullptr || prototype == nullptr) return;
    prototype->GetGameObject().SetActive(true);
    if (PreservePrototypeCell) {
        _cellWidth = prototype->Width();
        _cellHeight = prototype->Height();
    } else {
        if (IsGrid)
            UIExtension::SetTopLeftAnchor(*prototype);
        else
            UIExtension::SetLeftAnchor(*prototype);
        // Keeps the prototype's proportions while the rows fill the content's height: a 200 by 100
        // prototype in two rows of a 300 high content becomes 300 by 150.
        const float ratio = prototype->Height() > 0.0f ? prototype->Width() / prototype->Height() : 1.0f;
        _cellHeight = content->Height() / static_cast<float>(_rows);
        _cellWidth = _cellHeight * ratio;
    }
    _cellStrideX = _cellWidth + Spacing;
    _cellStrideY = Spacing + _cellHeight;
    _leftMostCellRow = 0;
    _RightMostCellRow = 0;

    const int itemCount = ItemCount();
    float posX = StartPadding;
    float coverage = 0.0f;
    const float requiredCoverage = MinPoolCoverage * viewport->Width();
    const int minimumCount = std::min(MinPoolSize, itemCount - startIndex);
    int made = 0;
    // With a viewport of 400, a coverage factor of 1.5 and a stride of 110, the 600 needed is
    // reached after six columns (660), provided the minimum count is met as well.
    while ((made < minimumCount || coverage < requiredCoverage) && startIndex + made < itemCount) {
        engine::ui::RectTransform* cell = MakeCell();
        if (cell == nullptr) break;
        cell->SetSizeDelta({_cellWidth, _cellHeight});
        _cellPool.push_back(cell);
        if (IsGrid) {
            cell->SetAnchoredPosition({posX, -static_cast<float>(_RightMostCellRow) * _cellStrideY});
            // A grid fills each column from top to bottom, and only a full column adds to the
            // coverage.
            if (++_RightMostCellRow >= _rows) {
                _RightMostCellRow = 0;
                posX += _cellStrideX;
                coverage += _cellStrideX;
            }
        } else {
            cell->SetAnchoredPosition({posX, 0.0f});
            posX += _cellStrideX;
            coverage += _cellStrideX;
        }
        ICell* bound = cell->GetGameObject().GetComponent<ICell>();
        // Stored even when null, so that both pool vectors share the same indices.
        _cachedCells.push_back(bound);
        if (bound != nullptr && DataSource != nullptr) DataSource->SetCell(*bound, startIndex + made);
        ++made;
    }
    // The loop leaves the next free row here; this steps back to the row of the last cell. With 3
    // rows and 7 cells, 1 becomes 0; with 6 cells, 0 wraps to 2.
    if (IsGrid) _RightMostCellRow = (_RightMostCellRow - 1 + _rows) % _rows;
    DeactivatePrototype();
}

engine::Vector2 HorizontalRecyclingSystem::OnValueChangedListener(engine::Vector2 direction) {
    // The flag keeps a scroll event raised by the content move below from starting a second pass
    // inside the first.
    if (_recycling || _cellPool.empty()) return zeroVector;
    // Refreshed on each step because the bounds are in world space and the viewport itself may
    // have moved.
    SetRecyclingBounds();
    const float boundsLeft = _recyclableViewBounds.x;
    const float boundsRight = _recyclableViewBounds.x + _recyclableViewBounds.width;
    // A negative x means the content moves left. Cells are needed on the right only once the last
    // one has come inside the bounds.
    if (direction.x < 0.0f && UIExtension::MinX(*_cellPool[static_cast<size_t>(rightMostCellIndex)]) < boundsRight) {
        return RecycleLeftToRight();
    }
    if (direction.x > 0.0f && UIExtension::MaxX(*_cellPool[static_cast<size_t>(leftMostCellIndex)]) > boundsLeft) {
        return RecycleRightToleft();
    }
    return zeroVector;
}

// Moves cells from the left end to the right end while they lie wholly beyond the left bound and
// unbound items remain. n counts columns opened on the right, and extraColumns those opened less
// those emptied on the left.
engine::Vector2 HorizontalRecyclingSystem::RecycleLeftToRight() {
    _recycling = true;
    const int poolSize = PoolSize();
    const int itemCount = ItemCount();
    const float boundsLeft = _recyclableViewBounds.x;
    int n = 0;
    // A last column that is only partly filled is continued at its own x before a new one is
    // opened.
    float posX = IsGrid ? _cellPool[static_cast<size_t>(rightMostCellIndex)]->AnchoredPosition().x : 0.0f;
    int extraColumns = 0;
    while (UIExtension::MaxX(*_cellPool[static_cast<size_t>(leftMostCellIndex)]) < boundsLeft && currentItemCount < itemCount) {
        engine::ui::RectTransform& left = *_cellPool[static_cast<size_t>(leftMostCellIndex)];
        const engine::ui::RectTransform& right = *_cellPool[static_cast<size_t>(rightMostCellIndex)];
        if (IsGrid) {
            if (++_RightMostCellRow >= _rows) {
                _RightMostCellRow = 0;
                ++n;
                ++extraColumns;
                posX = right.AnchoredPosition().x + _cellStrideX;
            }
            left.SetAnchoredPosition({posX, -static_cast<float>(_RightMostCellRow) * _cellStrideY});
            if (++_leftMostCellRow >= _rows) {
                _leftMostCellRow = 0;
                --extraColumns;
            }
        } else {
            left.SetAnchoredPosition({right.AnchoredPosition().x + _cellStrideX, left.AnchoredPosition().y});
        }
        if (ICell* cell = _cachedCells[static_cast<size_t>(leftMostCellIndex)]; cell != nullptr && DataSource != nullptr) {
            DataSource->SetCell(*cell, currentItemCount);
        }
        // The ring turns without moving any elements: the cell just placed becomes the right end,
        // and its neighbour in the vector the left end.
        rightMostCellIndex = leftMostCellIndex;
        leftMostCellIndex = (leftMostCellIndex + 1) % poolSize;
        ++currentItemCount;
        if (!IsGrid) ++n;
    }
    engine::ui::RectTransform* content = Content.Get();
    if (IsGrid && content != nullptr) {
        content->SetSizeDelta(content->SizeDelta() + engine::Vector2{static_cast<float>(extraColumns) * _cellStrideX, 0.0f});
        // With two rows, moving both cells of a column gives n = 1 and no extra column, hence a
        // shift of one stride. If the data ends after the first cell, the content grows by a
        // column instead and n drops to 0.
        if (extraColumns > 0) n -= extraColumns;
    }
    const float shift = static_cast<float>(n) * _cellStrideX;
    if (n != 0) {
        // Two columns of stride 100 move every cell by -200 and the content by +200, so nothing
        // jumps on screen.
        for (engine::ui::RectTransform* cell : _cellPool)
            cell->SetAnchoredPosition(cell->AnchoredPosition() - engine::Vector2{shift, 0.0f});
        if (content != nullptr) content->SetAnchoredPosition(content->AnchoredPosition() + engine::Vector2{shift, 0.0f});
    }
    _recycling = false;
    return {shift, 0.0f};
}

// The mirror of RecycleLeftToRight: cells beyond the right bound go to the left end while items
// before the pool's first one remain, which is what currentItemCount > poolSize tests.
engine::Vector2 HorizontalRecyclingSystem::RecycleRightToleft() {
    _recycling = true;
    const int poolSize = PoolSize();
    const float boundsRight = _recyclableViewBounds.x + _recyclableViewBounds.width;
    int n = 0;
    float posX = IsGrid ? _cellPool[static_cast<size_t>(leftMostCellIndex)]->AnchoredPosition().x : 0.0f;
    int extraColumns = 0;
    while (UIExtension::MinX(*_cellPool[static_cast<size_t>(rightMostCellIndex)]) > boundsRight && currentItemCount > poolSize) {
        engine::ui::RectTransform& right = *_cellPool[static_cast<size_t>(rightMostCellIndex)];
        const engine::ui::RectTransform& left = *_cellPool[static_cast<size_t>(leftMostCellIndex)];
        if (IsGrid) {
            // Going backwards a column is filled from the bottom row up, so passing row 0 opens a
            // new column one stride to the left.
            if (--_leftMostCellRow < 0) {
                _leftMostCellRow = _rows - 1;
                ++n;
                ++extraColumns;
                posX = left.AnchoredPosition().x - _cellStrideX;
            }
            right.SetAnchoredPosition({posX, -static_cast<float>(_leftMostCellRow) * _cellStrideY});
            if (--_RightMostCellRow < 0) {
                _RightMostCellRow = _rows - 1;
                --extraColumns;
            }
        } else {
            right.SetAnchoredPosition({left.AnchoredPosition().x - _cellStrideX, right.AnchoredPosition().y});
            ++n;
        }
        // Lowered before binding, unlike in the other direction: with 10 cells and a count of 15
        // the pool starts at item 5, and 14 - 10 gives item 4 for the freed cell.
        --currentItemCount;
        if (ICell* cell = _cachedCells[static_cast<size_t>(rightMostCellIndex)]; cell != nullptr && DataSource != nullptr) {
            DataSource->SetCell(*cell, currentItemCount - poolSize);
        }
        leftMostCellIndex = rightMostCellIndex;
        rightMostCellIndex = (rightMostCellIndex - 1 + poolSize) % poolSize;
    }
    engine::ui::RectTransform* content = Content.Get();
    if (IsGrid && content != nullptr) {
        content->SetSizeDelta(content->SizeDelta() + engine::Vector2{static_cast<float>(extraColumns) * _cellStrideX, 0.0f});
        if (extraColumns > 0) n -= extraColumns;
    }
    const float shift = static_cast<float>(n) * _cellStrideX;
    if (n != 0) {
        for (engine::ui::RectTransform* cell : _cellPool)
            cell->SetAnchoredPosition(cell->AnchoredPosition() + engine::Vector2{shift, 0.0f});
        if (content != nullptr) content->SetAnchoredPosition(content->AnchoredPosition() - engine::Vector2{shift, 0.0f});
    }
    _recycling = false;
    return {-shift, 0.0f};
}

// Walks the ring from its left end to the first cell whose right edge is past the viewport's left
// edge. step is its distance in cells from that end, and stays 0 when none is found.
engine::ui::RectTransform* HorizontalRecyclingSystem::FirstVisibleCell(int& step) const {
    step = 0;
    const engine::ui::RectTransform* viewport = Viewport.Get();
    if (_cellPool.empty() || viewport == nullptr) return nullptr;
    const float viewportLeft = UIExtension::MinX(*viewport);
    const int poolSize = PoolSize();
    for (int i = 0; i < poolSize; ++i) {
        engine::ui::RectTransform* cell = _cellPool[static_cast<size_t>((leftMostCellIndex + i) % poolSize)];
        if (UIExtension::MaxX(*cell) > viewportLeft) {
            step = i;
            return cell;
        }
    }
    return nullptr;
}

int HorizontalRecyclingSystem::GetFirstVisibleIndex() const {
    if (_cellPool.empty()) return 0;
    int step = 0;
    FirstVisibleCell(step);
    // With a count of 15, 10 cells and a step of 2 the result is item 7. If no cell qualifies, it
    // is the pool's first item.
    return currentItemCount - PoolSize() + step;
}

float HorizontalRecyclingSystem::GetFirstVisibleCellHiddenFraction() const {
    int step = 0;
    const engine::ui::RectTransform* cell = FirstVisibleCell(step);
    const engine::ui::RectTransform* viewport = Viewport.Get();
    if (cell == nullptr || viewport == nullptr) return 0.0f;
    const float width = UIExtension::MaxX(*cell) - UIExtension::MinX(*cell);
    if (!(width > 0.0f)) return 0.0f;
    // A cell 100 wide that starts 30 left of the viewport gives 0.3. One that starts inside it, as
    // after the start padding, would be negative and is clamped to 0.
    return std::clamp((UIExtension::MinX(*viewport) - UIExtension::MinX(*cell)) / width, 0.0f, 1.0f);
}
