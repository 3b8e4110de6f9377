/*
 * Shows the album's entries in a vertical three-column grid and scrolls to a requested card once
 * cells exist. Create assembles the viewport, the content and the recycling list, which then asks
 * this data source for the item count and for each cell's contents. ShowEntries stores the
 * borrowed entry vector and a pending index; the first call initializes the list and waits in a
 * routine, later ones reload it and scroll from the callback. ResetView drops the borrowed
 * pointers.
 */
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyPostcardScrollView.h"

#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float CELL_HEIGHT = 330.0f;  // the card and room for its lean
constexpr float PADDING = 24.0f;
// A card of 380 by 300 becomes 304 by 240 at this scale. Leaning 5.5 degrees it takes up about 326
// by 268, which fits the height of a cell.
constexpr float CARD_SCALE = 0.8f;  // three cards and their lean side by side

// A function static outlives its callers, so Entries can return a reference even when no list is
// set.
const std::vector<SagaJourneyPostcardEntry>& EmptyEntries() {
    static const std::vector<SagaJourneyPostcardEntry> empty;
    return empty;
}
}  // namespace

SagaJourneyPostcardScrollView& SagaJourneyPostcardScrollView::Create(engine::GameObject& parent, engine::Vector2 position,
                                                                     engine::Vector2 size) {
    engine::ui::RectTransform& view = UIBuilder::CreateRect("PostcardScrollView", parent, {0.5f, 1.0f}, position, size);
    UIBuilder::AddImage(view.GetGameObject(), UIBuilder::WHITE_SPRITE, engine::ui::Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    view.GetGameObject().AddComponent<engine::ui::Mask>();
    engine::ui::RectTransform& content = UIBuilder::CreateRect("Content", view.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f}, size);
    const engine::Vector2 cellSize{size.x / static_cast<float>(COLUMN_COUNT), CELL_HEIGHT};
    // Captures the size by value, because the list is handed this function to make cells with and
    // may call it after Create has returned.
    auto makeCell = [cellSize](engine::GameObject& cellParent) -> engine::ui::RectTransform& {
        return SagaPostcardCellView::CreateCell("PostcardCell", cellParent, cellSize, CARD_SCALE);
    };
    engine::ui::RectTransform& prototype = makeCell(view.GetGameObject());
    auto& list = view.GetGameObject().AddComponent<Quellan>();
    list.SetContent(&content);
    list.SetViewport(&view);
    list.SetPrototypeCell(&prototype, makeCell);
    list.SetDirection(Quellan::DirectionType::Vertical);
    list.SetIsGrid(true);
    list.SetSegments(COLUMN_COUNT);
    // The cells split the width in three; each card sits centred in its cell with room to lean.
    list.SetPreservePrototypeCell(false);
    list.SetStartPadding(PADDING);
    list.SetEndPadding(PADDING);
    auto& scrollView = view.GetGameObject().AddComponent<SagaJourneyPostcardScrollView>();
    scrollView._scrollRect.Reset(&list);
    return scrollView;
}

// The index must not be negative, as it picks an array element; SetCell checks this first. Index 0
// gives 5.5, index 3 starts the second row and gives -5.5, and index 5 gives 3.5.
float SagaJourneyPostcardScrollView::TiltAngleOf(int index) {
    const float tilt = COLUMN_TILT_ANGLES[static_cast<size_t>(index % COLUMN_COUNT)];
    // Neighbouring rows lean the other way.
    return (index / COLUMN_COUNT) % 2 == 1 ? -tilt : tilt;
}

const std::vector<SagaJourneyPostcardEntry>& SagaJourneyPostcardScrollView::Entries() const {
    return _postcardEntries != nullptr ? *_postcardEntries : EmptyEntries();
}

void SagaJourneyPostcardScrollView::ShowEntries(SagaJourneyCollectionFullScreenPopup* collectionPopup,
                                                const std::vector<SagaJourneyPostcardEntry>* postcardEntries, int scrollToIndex) {
    // The fields are set before the list is touched, since the list reads the entries back through
    // GetItemCount and SetCell.
    _collectionPopup = collectionPopup;
    _postcardEntries = postcardEntries;
    _pendingScrollIndex = scrollToIndex;
    Quellan* list = _scrollRect.Get();
    // Returns before the flag is set, so a later call can still initialize the list.
    if (list == nullptr) return;
    if (!_isScrollRectInitialized) {
        _isScrollRectInitialized = true;
        list->Initialize(this);
        StopRoutine(_scrollRoutine);
        if (CanStartRoutine()) _scrollRoutine = StartRoutine(WaitForCellsThenScroll());
        return;
    }
    // The index stays pending until the reload reports back, so the scroll acts on the new cells.
    list->ReloadData(0, [this] { ScrollToPendingIndex(); });
}

// Checks once a frame until the list has finished initializing and has visible cells. The list is
// fetched anew on each pass because it may be destroyed between frames.
engine::Routine SagaJourneyPostcardScrollView::WaitForCellsThenScroll() {
    if (_pendingScrollIndex < 0) co_return;
    while (true) {
        Quellan* list = _scrollRect.Get();
        if (list == nullptr) co_return;
        if (!list->IsInitializing() && !list->VisibleCells().empty()) break;
        co_await engine::NextFrame();
    }
    ScrollToPendingIndex();
}

void SagaJourneyPostcardScrollView::ScrollToPendingIndex() {
    if (_pendingScrollIndex < 0) return;
    const int index = _pendingScrollIndex;
    // Cleared before scrolling, so one request scrolls once even if both the waiting routine and a
    // reload callback arrive here.
    _pendingScrollIndex = NO_SCROLL_INDEX;
    if (Quellan* list = _scrollRect.Get()) list->ScrollTo(index, SCROLL_TO_DURATION, engine::Ease::OutCubic);
}

// Cells of another type and indices outside the current entries are left alone. The lean is worked
// out from the index each time, since a recycled cell may come from another column or row.
void SagaJourneyPostcardScrollView::SetCell(ICell& cell, int index) {
    auto* card = dynamic_cast<SagaPostcardCellView*>(&cell);
    if (card == nullptr || index < 0 || index >= GetItemCount()) return;
    card->Initialize(_collectionPopup, Entries()[static_cast<size_t>(index)], TiltAngleOf(index));
}

// The list stays initialized, so the next ShowEntries reloads it. Until then Entries is empty and
// the item count is 0.
void SagaJourneyPostcardScrollView::ResetView() {
    StopAllRoutines();
    _scrollRoutine = {};
    _postcardEntries = nullptr;
    _collectionPopup = nullptr;
    _pendingScrollIndex = NO_SCROLL_INDEX;
}
