/*
 * Builds the scrolling list and feeds it rows. ShowItems stores the new rows and has the recycling
 * list set itself up or reload; the list then asks back through GetItemCount and SetCell, which
 * binds a row to a cell. Initialize with the popup has to come before the first ShowItems, or
 * SetCell leaves the cells unbound.
 */
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterScrollView.h"

#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterListItemView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

HelpCenterScrollView& HelpCenterScrollView::Create(engine::GameObject& parent, float width) {
    engine::ui::RectTransform& view =
        UIBuilder::CreateRect("HelpCenterScrollView", parent, {0.5f, 1.0f}, {0.0f, 0.0f}, {width, 0.0f});
    // Anchored to the parent's full height with its pivot at the top, so the height follows the
    // parent and the popup only moves the edges.
    view.SetAnchorMin({0.5f, 0.0f});
    view.SetAnchorMax({0.5f, 1.0f});
    view.SetPivot({0.5f, 1.0f});
    UIBuilder::AddImage(view.GetGameObject(), UIBuilder::WHITE_SPRITE, engine::ui::Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    view.GetGameObject().AddComponent<engine::ui::Mask>();
    engine::ui::RectTransform& content =
        UIBuilder::CreateRect("Content", view.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f}, {width, 0.0f});
    // Cells are 16 narrower than the list: a width of 1000 gives cells of 984, which leaves 8 on
    // each side when centred.
    const engine::Vector2 cellSize{width - 16.0f, CELL_HEIGHT};
    // The size is captured by value so the factory holds no reference to this function's locals.
    auto makeCell = [cellSize](engine::GameObject& cellParent) -> engine::ui::RectTransform& {
        return HelpCenterListItemView::Create(cellParent, cellSize);
    };
    engine::ui::RectTransform& prototype = makeCell(view.GetGameObject());
    auto& list = view.GetGameObject().AddComponent<Quellan>();
    list.SetContent(&content);
    list.SetViewport(&view);
    list.SetPrototypeCell(&prototype, makeCell);
    list.SetDirection(Quellan::DirectionType::Vertical);
    list.SetSpacing(CELL_SPACING);
    list.SetStartPadding(8.0f);
    list.SetEndPadding(40.0f);
    auto& scrollView = view.GetGameObject().AddComponent<HelpCenterScrollView>();
    scrollView._scrollRect.Reset(&list);
    scrollView._content.Reset(&content.GetGameObject());
    scrollView._prototype.Reset(&prototype.GetGameObject());
    return scrollView;
}

engine::ui::RectTransform* HelpCenterScrollView::GetRectTransform() const {
    return engine::ui::RectTransform::Of(GetGameObject());
}

void HelpCenterScrollView::ShowItems(std::vector<HelpCenterListItemData> items) {
    // Stored before the list is touched, because the list reads its count and rows from here.
    _itemDataList = std::move(items);
    GetGameObject().SetActive(true);
    Quellan* list = _scrollRect.Get();
    if (list == nullptr) return;
    // The first showing sets the list up with this object as its source; later ones only reload
    // it.
    if (!_isInitialized) {
        _isInitialized = true;
        list->Initialize(this);
        return;
    }
    // Without this, going from a long list to a short one could leave old rows visible below the
    // new ones.
    HideExistingCells();
    list->ReloadData(this, 0, {});
}

void HelpCenterScrollView::HideExistingCells() {
    engine::GameObject* content = _content.Get();
    if (content == nullptr) return;
    engine::Transform& parent = content->GetTransform();
    for (int i = 0; i < parent.ChildCount(); ++i) {
        engine::GameObject& cell = parent.GetChild(i).GetGameObject();
        // Cells are switched off, not destroyed, so the list can use them again. The prototype is
        // left as it is.
        if (&cell != _prototype.Get()) cell.SetActive(false);
    }
}

void HelpCenterScrollView::SetCell(ICell& cell, int index) {
    auto* row = dynamic_cast<HelpCenterListItemView*>(&cell);
    // Stops an index outside the current rows before it reaches the vector, and a cell of another
    // type before it is bound.
    if (row == nullptr || _helpCenterPopup == nullptr || index < 0 || index >= GetItemCount()) return;
    row->Initialize(*_helpCenterPopup, _itemDataList[static_cast<size_t>(index)]);
}

void HelpCenterScrollView::Hide() { GetGameObject().SetActive(false); }

void HelpCenterScrollView::Reset() {
    Hide();
    _itemDataList.clear();
}
