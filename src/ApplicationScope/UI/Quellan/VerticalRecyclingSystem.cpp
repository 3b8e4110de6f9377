/*
 * Recycles a list or grid that scrolls vertically. InitRoutine builds the pool; from then on
 * OnValueChangedListener compares its end cells with the bounds and moves cells from one end to
 * the other. The pool is a ring: topMostCellIndex and bottomMostCellIndex walk round it while the
 * vector keeps its order. currentItemCount is one past the last bound item, so the top cell shows
 * item currentItemCount - PoolSize(), which recycling and the first-visible queries rely on. Tests
 * use world corners, moves use anchored positions.
 */
#include "ApplicationScope/UI/Quellan/VerticalRecyclingSystem.h"

#include <algorithm>
#include <cmath>

#include "ApplicationScope/UI/Quellan/ICell.h"
#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/UIExtension.h"
#include "engine/scene/GameObject.h"

VerticalRecyclingSystem::VerticalRecyclingSystem(const Settings& settings) : RecyclingSystem(settings) {
    _coloumns = settings.IsGrid ? std::max(1, settings.Segments) : 1;
}

engine::Routine VerticalRecyclingSystem::InitRoutine(std::function<void()> onInitialized, int startIndex) {
    if (engine::ui::RectTransform* content = Content.Get()) {
        UIExtension::SetTopAnchor(*content);
        content->SetAnchoredPosition({0.0f, 0.0f});
    }
    co_await engine::NextFrame();
    // Fetched again because the content may have been destroyed during the wait; the routine then
    // ends without calling onInitialized.
    engine::ui::RectTransform* content = Content.Get();
    if (content == nullptr || Viewport.Get() == nullptr) co_return;
    SetRecyclingBounds();
    CreateCellPool(startIndex);
    // The pool can be smaller than planned, so the state follows its real size: 14 cells from item
    // 6 give currentItemCount 20.
    const int poolSize = PoolSize();
    currentItemCount = poolSize + startIndex;
    topMostCellIndex = 0;
    bottomMostCellIndex = poolSize - 1;
    // Rounds up so that a part-filled last row counts: 10 cells in 3 columns give 12 / 3 = 4 rows.
    // Cells 100 high with spacing 10 and no padding then need 400 + 30 = 430.
    const int rows = (poolSize + _coloumns - 1) / _coloumns;
    const float height =
        rows == 0 ? 0.0f
                  : StartPadding + static_cast<float>(rows) * _cellHeight + static_cast<float>(rows - 1) * Spacing + EndPadding;
    content->SetSizeDelta({content->SizeDelta().x, height});
    UIExtension::SetTopAnchor(*content);
    if (onInitialized) onInitialized();
}

// The rectangle's y is its bottom edge: a viewport from 0 to 1000 gives y = -200 and height 1400,
// so the upper bound is 1200. Without a viewport the previous bounds stay.
void VerticalRecyclingSystem::SetRecyclingBounds() {
    engine::ui::RectTransform* viewport = Viewport.Get();
    if (viewport == nullptr) return;
    _corners = UIExtension::GetCorners(*viewport);
    const float left = _corners[0].x, bottom = _corners[0].y, right = _corners[2].x, top = _corners[2].y;
    const float threshold = RecyclingThreshold * (top - bottom);
    _recyclableViewBounds = engine::Rect{left, bottom - threshold, right - left, (top - bottom) + 2.0f * threshold};
}

void VerticalRecyclingSystem::CreateCellPool(int startIndex) {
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
        // MakeCell copies the prototype's anchors and pivot, so they must be set before the first
        // cell is made. Grid columns are counted from the left edge.
        if (IsGrid)
            UIExtension::SetTopLeftAnchor(*prototype);
        else
            UIExtension::SetTopAnchor(*prototype);
        // Keeps the prototype's shape at the column's width: 200 by 50 has ratio 0.25, so 600 of
        // content in 2 columns gives cells of 300 by 75.
        const float ratio = prototype->Width() > 0.0f ? prototype->Height() / prototype->Width() : 1.0f;
        _cellWidth = content->Width() / static_cast<float>(_coloumns);
        _cellHeight = _cellWidth * ratio;
    }
    _cellStrideY = _cellHeight + Spacing;
    _cellStrideX = Spacing + _cellWidth;
    _topMostCellColoumn = 0;
    _bottomMostCellColoumn = 0;

    const int itemCount = ItemCount();
    float posY = -StartPadding;
    float coverage = 0.0f;
    const float requiredCoverage = MinPoolCoverage * viewport->Height();
    // Both demands yield to the number of items left. With a viewport 1000 high and a stride of
    // 110, coverage must reach 1500, so a long list makes 14 cells (1540). A startIndex at or past
    // the end makes none.
    const int minimumCount = std::min(MinPoolSize, itemCount - startIndex);
    int made = 0;
    while ((made < minimumCount || coverage < requiredCoverage) && startIndex + made < itemCount) {
        engine::ui::RectTransform* cell = MakeCell();
        if (cell == nullptr) break;
        cell->SetSizeDelta({_cellWidth, _cellHeight});
        _cellPool.push_back(cell);
        if (IsGrid) {
            cell->SetAnchoredPosition({static_cast<float>(_bottomMostCellColoumn) * _cellStrideX, posY});
            if (++_bottomMostCellColoumn >= _coloumns) {
                _bottomMostCellColoumn = 0;
                posY -= _cellStrideY;
                coverage += _cellStrideY;
            }
        } else {
            cell->SetAnchoredPosition({0.0f, posY});
            posY -= _cellStrideY;
            coverage += _cellStrideY;
        }
        ICell* bound = cell->GetGameObject().GetComponent<ICell>();
        _cachedCells.push_back(bound);
        if (bound != nullptr && DataSource != nullptr) DataSource->SetCell(*bound, startIndex + made);
        ++made;
    }
    // Steps back from the next free column to the last cell's column: 10 cells in 3 columns end at
    // 1, which becomes 0; a full row ends at 0, which becomes 2.
    if (IsGrid) _bottomMostCellColoumn = (_bottomMostCellColoumn - 1 + _coloumns) % _coloumns;
    DeactivatePrototype();
}

engine::Vector2 VerticalRecyclingSystem::OnValueChangedListener(engine::Vector2 direction) {
    // A nested call is ignored, since the indices and positions are only half updated during a
    // recycle.
    if (_recycling || _cellPool.empty()) return zeroVector;
    SetRecyclingBounds();
    const float boundsBottom = _recyclableViewBounds.y;
    const float boundsTop = _recyclableViewBounds.y + _recyclableViewBounds.height;
    // Upward movement matters once the last cell's top edge is above the lower bound, when the
    // pool is about to run out below.
    if (direction.y > 0.0f && UIExtension::MaxY(*_cellPool[static_cast<size_t>(bottomMostCellIndex)]) > boundsBottom) {
        return RecycleTopToBottom();
    }
    if (direction.y < 0.0f && UIExtension::MinY(*_cellPool[static_cast<size_t>(topMostCellIndex)]) < boundsTop) {
        return RecycleBottomToTop();
    }
    return zeroVector;
}

engine::Vector2 VerticalRecyclingSystem::RecycleTopToBottom() {
    _recycling = true;
    const int poolSize = PoolSize();
    const int itemCount = ItemCount();
    const float boundsTop = _recyclableViewBounds.y + _recyclableViewBounds.height;
    int n = 0;
    float posY = IsGrid ? _cellPool[static_cast<size_t>(bottomMostCellIndex)]->AnchoredPosition().y : 0.0f;
    // Rows opened at the end minus rows emptied at the start.
    int extraRows = 0;
    while (UIExtension::MinY(*_cellPool[static_cast<size_t>(topMostCellIndex)]) > boundsTop && currentItemCount < itemCount) {
        engine::ui::RectTransform& top = *_cellPool[static_cast<size_t>(topMostCellIndex)];
        const engine::ui::RectTransform& bottom = *_cellPool[static_cast<size_t>(bottomMostCellIndex)];
        if (IsGrid) {
            if (++_bottomMostCellColoumn >= _coloumns) {
                _bottomMostCellColoumn = 0;
                ++n;
                ++extraRows;
                posY = bottom.AnchoredPosition().y - _cellStrideY;
            }
            top.SetAnchoredPosition({static_cast<float>(_bottomMostCellColoumn) * _cellStrideX, posY});
            if (++_topMostCellColoumn >= _coloumns) {
                _topMostCellColoumn = 0;
                --extraRows;
            }
        } else {
            top.SetAnchoredPosition({top.AnchoredPosition().x, bottom.AnchoredPosition().y - _cellStrideY});
        }
        if (ICell* cell = _cachedCells[static_cast<size_t>(topMostCellIndex)]; cell != nullptr && DataSource != nullptr) {
            DataSource->SetCell(*cell, currentItemCount);
        }
        // The moved cell becomes the new bottom and the ring turns by one: with 14 cells, top 0
        // and bottom 13 become top 1 and bottom 0.
        bottomMostCellIndex = topMostCellIndex;
        topMostCellIndex = (topMostCellIndex + 1) % poolSize;
        ++currentItemCount;
        if (!IsGrid) ++n;
    }
    engine::ui::RectTransform* content = Content.Get();
    // A row opened without one being emptied makes the content taller instead of causing a shift:
    // if items run out after one move in a full 3-column grid, n = 1 and extraRows = 1 leave n =
    // 0.
    if (IsGrid && content != nullptr) {
        content->SetSizeDelta(content->SizeDelta() + engine::Vector2{0.0f, static_cast<float>(extraRows) * _cellStrideY});
        if (extraRows > 0) n -= extraRows;
    }
    // Three rows with a stride of 110 raise the cells by 330 and lower the content by 330; the
    // result, -330, is the content's own move.
    const float shift = static_cast<float>(n) * _cellStrideY;
    if (n != 0) {
        for (engine::ui::RectTransform* cell : _cellPool)
            cell->SetAnchoredPosition(cell->AnchoredPosition() + engine::Vector2{0.0f, shift});
        if (content != nullptr) content->SetAnchoredPosition(content->AnchoredPosition() - engine::Vector2{0.0f, shift});
    }
    _recycling = false;
    return {0.0f, -shift};
}

// Mirrors RecycleTopToBottom for cells that have sunk below the lower bound. It stops when
// currentItemCount equals the pool size, as the top cell then shows item 0.
engine::Vector2 VerticalRecyclingSystem::RecycleBottomToTop() {
    _recycling = true;
    const int poolSize = PoolSize();
    const float boundsBottom = _recyclableViewBounds.y;
    int n = 0;
    float posY = IsGrid ? _cellPool[static_cast<size_t>(topMostCellIndex)]->AnchoredPosition().y : 0.0f;
    int extraRows = 0;
    while (UIExtension::MaxY(*_cellPool[static_cast<size_t>(bottomMostCellIndex)]) < boundsBottom &&
           currentItemCount > poolSize) {
        engine::ui::RectTransform& bottom = *_cellPool[static_cast<size_t>(bottomMostCellIndex)];
        const engine::ui::RectTransform& top = *_cellPool[static_cast<size_t>(topMostCellIndex)];
        if (IsGrid) {
            if (--_topMostCellColoumn < 0) {
                _topMostCellColoumn = _coloumns - 1;
                ++n;
                ++extraRows;
                posY = top.AnchoredPosition().y + _cellStrideY;
            }
            bottom.SetAnchoredPosition({static_cast<float>(_topMostCellColoumn) * _cellStrideX, posY});
            if (--_bottomMostCellColoumn < 0) {
                _bottomMostCellColoumn = _coloumns - 1;
                --extraRows;
            }
        } else {
            bottom.SetAnchoredPosition({bottom.AnchoredPosition().x, top.AnchoredPosition().y + _cellStrideY});
            ++n;
        }
        // Lowered before the bind so that the difference is the new first item: 14 cells at count
        // 20 show 6 to 19; the count becomes 19 and the cell gets item 5.
        --currentItemCount;
        if (ICell* cell = _cachedCells[static_cast<size_t>(bottomMostCellIndex)]; cell != nullptr && DataSource != nullptr) {
            DataSource->SetCell(*cell, currentItemCount - poolSize);
        }
        topMostCellIndex = bottomMostCellIndex;
        bottomMostCellIndex = (bottomMostCellIndex - 1 + poolSize) % poolSize;
    }
    engine::ui::RectTransform* content = Content.Get();
    if (IsGrid && content != nullptr) {
        content->SetSizeDelta(content->SizeDelta() + engine::Vector2{0.0f, static_cast<float>(extraRows) * _cellStrideY});
        if (extraRows > 0) n -= extraRows;
    }
    const float shift = static_cast<float>(n) * _cellStrideY;
    if (n != 0) {
        for (engine::ui::RectTransform* cell : _cellPool)
            cell->SetAnchoredPosition(cell->AnchoredPosition() - engine::Vector2{0.0f, shift});
        if (content != nullptr) content->SetAnchoredPosition(content->AnchoredPosition() + engine::Vector2{0.0f, shift});
    }
    _recycling = false;
    return {0.0f, shift};
}

// Walks the ring from the top cell, passing those wholly above the viewport. step is the distance
// walked, or 0 when no cell is found.
engine::ui::RectTransform* VerticalRecyclingSystem::FirstVisibleCell(int& step) const {
    step = 0;
    const engine::ui::RectTransform* viewport = Viewport.Get();
    if (_cellPool.empty() || viewport == nullptr) return nullptr;
    const float viewportTop = UIExtension::MaxY(*viewport);
    const int poolSize = PoolSize();
    for (int i = 0; i < poolSize; ++i) {
        engine::ui::RectTransform* cell = _cellPool[static_cast<size_t>((topMostCellIndex + i) % poolSize)];
        if (UIExtension::MinY(*cell) < viewportTop) {
            step = i;
            return cell;
        }
    }
    return nullptr;
}

int VerticalRecyclingSystem::GetFirstVisibleIndex() const {
    if (_cellPool.empty()) return 0;
    int step = 0;
    FirstVisibleCell(step);
    // With 14 cells, a count of 20 and step 2 this is 6 + 2 = 8. If no cell qualifies, the top
    // cell's item is returned.
    return currentItemCount - PoolSize() + step;
}

float VerticalRecyclingSystem::GetFirstVisibleCellHiddenFraction() const {
    int step = 0;
    const engine::ui::RectTransform* cell = FirstVisibleCell(step);
    const engine::ui::RectTransform* viewport = Viewport.Get();
    if (cell == nullptr || viewport == nullptr) return 0.0f;
    const float height = UIExtension::MaxY(*cell) - UIExtension::MinY(*cell);
    if (!(height > 0.0f)) return 0.0f;
    // A cell 100 high that reaches 30 above the viewport gives 0.3. One that starts below the
    // viewport's top gives a negative quotient, clamped to 0.
    return std::clamp((UIExtension::MaxY(*cell) - UIExtension::MaxY(*viewport)) / height, 0.0f, 1.0f);
}
