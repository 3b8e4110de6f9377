/*
 * Shows leaderboard entries in a recycling list and keeps the player's own card visible beside it.
 * ShowEntries stores the data, hides old rows and starts or reloads the list, which asks back
 * through GetItemCount and SetCell. When the rows are ready, by way of a routine on the first
 * build or a callback on a reload, CompleteStickyRefresh places the sticky card and tells the
 * panel. From then on scroll events move the card through UpdateStickyPlayerCard. The
 * _isRefreshingEntries flag separates the two phases: while it is set, scroll events leave the
 * card alone.
 */
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardScrollView.h"

#include <algorithm>

#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanel.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPlayerCardView.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

LeaderboardScrollView& LeaderboardScrollView::Create(engine::GameObject& parent, engine::Vector2 offsetMin,
                                                     engine::Vector2 offsetMax) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& view = UIBuilder::CreateStretched("LeaderboardScrollView", parent);
    view.SetOffsetMin(offsetMin);
    view.SetOffsetMax(offsetMax);
    // The drag area is the whole list.
    UIBuilder::AddImage(view.GetGameObject(), UIBuilder::WHITE_SPRITE, engine::ui::Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    // Cuts the rows off at the edges of the view. The sticky card is a child of the same object
    // and lies within the same bounds.
    view.GetGameObject().AddComponent<engine::ui::Mask>();
    engine::ui::RectTransform& content =
        UIBuilder::CreateRect("Content", view.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f}, {CELL_WIDTH, CELL_HEIGHT});
    // One factory makes both the prototype and the further cells the list asks for, so they have
    // the same size and structure.
    auto makeCell = [](engine::GameObject& cellParent) -> engine::ui::RectTransform& {
        return LeaderboardPlayerCardView::Create("LeaderboardCell", cellParent, {CELL_WIDTH, CELL_HEIGHT});
    };
    engine::ui::RectTransform& prototype = makeCell(view.GetGameObject());
    // An unbound row: never seen, the list shows it only while it measures it.
    prototype.GetGameObject().SetActive(false);
    auto& list = view.GetGameObject().AddComponent<Quellan>();
    list.SetContent(&content);
    list.SetViewport(&view);
    list.SetPrototypeCell(&prototype, makeCell);
    list.SetDirection(Quellan::DirectionType::Vertical);
    list.SetSpacing(CELL_SPACING);
    list.SetStartPadding(TOP_PADDING);
    list.SetEndPadding(TOP_PADDING);
    // The list and this component share one game object, which is also the viewport. Rect() is
    // therefore the visible area that the sticky card is measured against.
    auto& scrollView = view.GetGameObject().AddComponent<LeaderboardScrollView>();
    scrollView._scrollRect.Reset(&list);
    scrollView._prototypeCell.Reset(&prototype);
    return scrollView;
}

engine::ui::RectTransform* LeaderboardScrollView::Rect() const {
    return const_cast<engine::ui::RectTransform*>(engine::ui::RectTransform::Of(GetGameObject()));
}

void LeaderboardScrollView::ShowEntries(std::vector<LeaderboardEntryViewData> entries) {
    _entries = std::move(entries);
    // Stays -1 when no entry is the player's; the sticky card is then kept hidden. If several are
    // flagged, the first one counts.
    _playerIndex = -1;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].IsPlayer) continue;
        _playerIndex = static_cast<int>(i);
        break;
    }
    // Hide and Reset switch this object off, so each showing has to switch it on again.
    GetGameObject().SetActive(true);
    EnsureStickyPlayerCard();
    if (_playerIndex < 0) {
        HideStickyPlayerCard();
    } else if (LeaderboardPlayerCardView* card = _stickyPlayerCardView.Get()) {
        card->GetGameObject().SetActive(true);
        card->Bind(_entries[static_cast<size_t>(_playerIndex)]);
    }
    // No row of an earlier build stays on screen.
    Quellan* list = _scrollRect.Get();
    if (engine::ui::RectTransform* content = list != nullptr ? list->Content() : nullptr) {
        for (int i = 0; i < content->ChildCount(); ++i) {
            engine::GameObject& child = content->GetChild(i).GetGameObject();
            if (&child != (_prototypeCell.Get() != nullptr ? &_prototypeCell.Get()->GetGameObject() : nullptr))
                child.SetActive(false);
        }
    }
    // A routine left from an earlier call would otherwise finish in the middle of this refresh and
    // show the card before the new rows are in place.
    if (_refreshRoutine != engine::RoutineHandle{}) {
        StopRoutine(_refreshRoutine);
        _refreshRoutine = {};
    }
    // The card is already bound but stays out of sight until CompleteStickyRefresh, since its
    // place can't be read from the rows yet.
    _isRefreshingEntries = true;
    if (LeaderboardPlayerCardView* card = _stickyPlayerCardView.Get()) card->GetGameObject().SetActive(false);
    if (list == nullptr) return;
    // Subscribed once for repeated calls; a second subscription would run the update twice per
    // scroll event. Reset clears the flag and the connection together, so the next call subscribes
    // anew.
    if (!_isScrollListenerAdded) {
        _isScrollListenerAdded = true;
        _scrollListener = list->OnValueChanged.Subscribe([this](engine::Vector2) {
            if (!_isRefreshingEntries) UpdateStickyPlayerCard();
        });
    }
    // A list reset with its panel keeps its pool: it is rebuilt for the new data instead.
    if (_isInitialized || list->GetRecyclingSystem() != nullptr) {
        _isInitialized = true;
        // On this path the list's callback ends the refresh, so no routine is started.
        list->ReloadData(this, 0, [this] { CompleteStickyRefresh(); });
        return;
    }
    list->Initialize(this);
    _isInitialized = true;
    if (CanStartRoutine()) _refreshRoutine = StartRoutine(RefreshAfterLayout());
}

engine::Routine LeaderboardScrollView::RefreshAfterLayout() {
    // The pool is built over the next frame.
    engine::WaitFrames frame(1);
    co_await frame;
    Quellan* list = _scrollRect.Get();
    engine::WaitWhile building([list] { return list != nullptr && list->IsInitializing(); });
    co_await building;
    CompleteStickyRefresh();
}

// The common end of both refresh paths. The order matters: the flag is cleared and the layout
// forced first, then the card is shown and placed from the current row positions, and the panel is
// told last, when the card already has its final place.
void LeaderboardScrollView::CompleteStickyRefresh() {
    _refreshRoutine = {};
    _isRefreshingEntries = false;
    engine::ui::Canvas::ForceUpdateCanvases();
    if (_playerIndex >= 0) {
        if (LeaderboardPlayerCardView* card = _stickyPlayerCardView.Get()) card->GetGameObject().SetActive(true);
    }
    UpdateStickyPlayerCard();
    if (_leaderboardPanel != nullptr) _leaderboardPanel->OnListLayoutCompleted();
}

// The index is stored even for a row that stays hidden. The player's row keeps its slot in the
// list but is inactive, which leaves the gap for the sticky card; an index out of range also gives
// an inactive row.
void LeaderboardScrollView::SetCell(ICell& cell, int index) {
    auto* card = dynamic_cast<LeaderboardPlayerCardView*>(&cell);
    if (card == nullptr) return;
    card->SetDataIndex(index);
    const bool valid = index >= 0 && index < GetItemCount();
    const bool isPlayer = valid && _entries[static_cast<size_t>(index)].IsPlayer;
    card->GetGameObject().SetActive(valid && !isPlayer);
    if (valid && !isPlayer) card->Bind(_entries[static_cast<size_t>(index)]);
}

void LeaderboardScrollView::EnsureStickyPlayerCard() {
    if (_stickyPlayerCardView.Get() != nullptr) return;
    // The parent is the view and not the scrolling content, so the card doesn't move with the rows
    // by itself.
    engine::ui::RectTransform& rect =
        LeaderboardPlayerCardView::Create("StickyPlayerCard", GetGameObject(), {CELL_WIDTH, CELL_HEIGHT});
    // Anchor and pivot are both in the centre, so the card's y counts from the middle of the view,
    // the same measure that UpdateStickyPlayerCard calculates in.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    rect.SetSizeDelta({CELL_WIDTH, CELL_HEIGHT});
    rect.SetAsLastSibling();
    _stickyPlayerCardRect.Reset(&rect);
    _stickyPlayerCardView.Reset(rect.GetGameObject().GetComponent<LeaderboardPlayerCardView>());
}

void LeaderboardScrollView::HideStickyPlayerCard() {
    _isStickyPlayerCardPinned = false;
    if (LeaderboardPlayerCardView* card = _stickyPlayerCardView.Get()) {
        card->SetOverlayState(false, false);
        card->GetGameObject().SetActive(false);
    }
}

float LeaderboardScrollView::ListHeight() const {
    const engine::ui::RectTransform* rect = Rect();
    return rect != nullptr ? rect->Height() : 0.0f;
}

void LeaderboardScrollView::UpdateStickyPlayerCard() {
    if (_playerIndex < 0) {
        HideStickyPlayerCard();
        return;
    }
    engine::ui::RectTransform* cardRect = _stickyPlayerCardRect.Get();
    engine::ui::RectTransform* viewRect = Rect();
    Quellan* list = _scrollRect.Get();
    if (cardRect == nullptr || viewRect == nullptr || list == nullptr) return;
    const float H = ListHeight();
    const float h = CELL_HEIGHT;
    const float stride = CELL_SPACING + h;
    // The centre of the player's slot, from a row on screen when there is one.
    float c = H / 2.0f - (TOP_PADDING + stride * static_cast<float>(_playerIndex)) - h / 2.0f;
    std::vector<LeaderboardPlayerCardView*> rows;
    GetActiveCardsInDisplayOrder(rows);
    if (!rows.empty()) {
        LeaderboardPlayerCardView* reference = rows.front();
        engine::ui::Canvas::ForceUpdateCanvases();
        const engine::ui::RectTransform* rowRect = reference->RectTransform();
        const engine::Vector3 centre = viewRect->InverseTransformPoint(rowRect->WorldCenter());
        // A row on screen already contains the scroll offset, so counting strides from it gives
        // the slot even when the player's row is far away. If row 3 has its centre at 100, slot 5
        // is at 100 - 166 * 2 = -232.
        c = centre.y - stride * static_cast<float>(_playerIndex - reference->DataIndex());
    }
    // The highest and lowest centres at which the card still lies fully inside the view. With H =
    // 1000 and no top offset they are 425 and -425, so a slot at -417 is followed exactly, while
    // the next one at -583 pins the card to the bottom.
    const float T = _stickyTopOffset + H / 2.0f - h / 2.0f;
    const float B = h / 2.0f - H / 2.0f;
    LeaderboardPlayerCardView* card = _stickyPlayerCardView.Get();
    if (c < B) {
        cardRect->SetAnchoredPositionY(B);
        if (card != nullptr) card->SetOverlayState(false, true);
    } else if (c > T) {
        cardRect->SetAnchoredPositionY(T);
        if (card != nullptr) card->SetOverlayState(true, false);
    } else {
        cardRect->SetAnchoredPositionY(c);
        if (card != nullptr) card->SetOverlayState(false, false);
    }
    // A slot exactly on a limit counts as in view, in line with the branches above.
    _isStickyPlayerCardPinned = c > T || c < B;
}

// Recycled rows can sit among the children in another order than their data, so the result is
// sorted by data index. Inactive rows, the player's gap among them, and cards still at index -1
// are left out.
void LeaderboardScrollView::GetActiveCardsInDisplayOrder(std::vector<LeaderboardPlayerCardView*>& list) const {
    list.clear();
    const Quellan* scroll = _scrollRect.Get();
    const engine::ui::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    if (content == nullptr) return;
    for (int i = 0; i < content->ChildCount(); ++i) {
        engine::GameObject& child = content->GetChild(i).GetGameObject();
        if (!child.ActiveSelf()) continue;
        if (_prototypeCell.Get() != nullptr && &child == &_prototypeCell.Get()->GetGameObject()) continue;
        auto* card = child.GetComponent<LeaderboardPlayerCardView>();
        if (card != nullptr && card->DataIndex() >= 0) list.push_back(card);
    }
    std::sort(list.begin(), list.end(), [](const LeaderboardPlayerCardView* a, const LeaderboardPlayerCardView* b) {
        return a->DataIndex() < b->DataIndex();
    });
}

bool LeaderboardScrollView::TryGetActiveStickyPlayerCard(LeaderboardPlayerCardView*& card) const {
    // The card is handed out even when the result is false, so callers have to go by the return
    // value and not by the pointer.
    card = _stickyPlayerCardView.Get();
    return card != nullptr && card->GetGameObject().ActiveSelf();
}

void LeaderboardScrollView::Hide() {
    HideStickyPlayerCard();
    GetGameObject().SetActive(false);
}

// Stops the refresh before the object is switched off and the entries are dropped. The list's pool
// is not touched here, which is why ShowEntries also asks the list for its recycling system and
// doesn't rely on _isInitialized alone.
void LeaderboardScrollView::Reset() {
    _scrollListener = {};
    _isScrollListenerAdded = false;
    if (_refreshRoutine != engine::RoutineHandle{}) {
        StopRoutine(_refreshRoutine);
        _refreshRoutine = {};
    }
    _isRefreshingEntries = false;
    Hide();
    _entries.clear();
    _playerIndex = -1;
    _isInitialized = false;
}
