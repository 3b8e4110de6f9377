/*
 * Builds a masked, scrolling list of languages and supplies its data. Create makes the viewport,
 * the content and a prototype cell and hands them to the list component. Initialize stores the
 * entries, and the list then calls back through GetItemCount and SetCell to fill its cells. The
 * marks are kept in the entries and not in the cells, because a cell can be given another entry at
 * any time.
 */
#include "MainMenuScope/UI/LanguagePanel/LanguageScrollView.h"

#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/LanguagePanel/LanguageButtonView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace {
// One row takes 128 + 14 = 142 units. Seven rows with the 8-unit padding at both ends need 7 * 128
// + 6 * 14 + 16 = 996.
constexpr float CELL_HEIGHT = 128.0f;
constexpr float CELL_SPACING = 14.0f;
}  // namespace

LanguageScrollView& LanguageScrollView::Create(engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size) {
    engine::ui::RectTransform& view = UIBuilder::CreateRect("LanguageScrollView", parent, {0.5f, 1.0f}, position, size);
    UIBuilder::AddImage(view.GetGameObject(), UIBuilder::WHITE_SPRITE, engine::ui::Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    // Clips the cells to the viewport while they scroll past its edges.
    view.GetGameObject().AddComponent<engine::ui::Mask>();
    engine::ui::RectTransform& content = UIBuilder::CreateRect("Content", view.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f}, size);
    const engine::Vector2 cellSize{size.x - 24.0f, CELL_HEIGHT};
    // The same function makes the prototype and is handed to the list for further cells, so they
    // all have one layout. It captures the size by value, which keeps it usable after Create has
    // returned.
    auto makeCell = [cellSize](engine::GameObject& cellParent) -> engine::ui::RectTransform& {
        return LanguageButtonView::Create("LanguageCell", cellParent, {0.5f, 1.0f}, {0.0f, 0.0f}, cellSize);
    };
    engine::ui::RectTransform& prototype = makeCell(view.GetGameObject());
    auto& list = view.GetGameObject().AddComponent<Quellan>();
    list.SetContent(&content);
    list.SetViewport(&view);
    list.SetPrototypeCell(&prototype, makeCell);
    list.SetDirection(Quellan::DirectionType::Vertical);
    list.SetSpacing(CELL_SPACING);
    list.SetStartPadding(8.0f);
    list.SetEndPadding(8.0f);
    auto& scrollView = view.GetGameObject().AddComponent<LanguageScrollView>();
    scrollView._scrollRect.Reset(&list);
    return scrollView;
}

void LanguageScrollView::Initialize(LanguagePanel& languagePanel, std::vector<LanguageData> languageDataList) {
    _languagePanel = &languagePanel;
    // The entries must be in place before the list is started or reloaded, because it reads their
    // count and content from this object.
    _languageDataList = std::move(languageDataList);
    Quellan* list = _scrollRect.Get();
    if (list == nullptr) return;
    // The list component is initialized once; later openings reload it from index 0 with the new
    // entries.
    if (!_isListInitialized) {
        _isListInitialized = true;
        list->Initialize(this);
    } else {
        list->ReloadData(this, 0, {});
    }
}

void LanguageScrollView::SetCell(ICell& cell, int index) {
    auto* button = dynamic_cast<LanguageButtonView*>(&cell);
    // A cell of another type, a call before Initialize or an index outside the entries leaves the
    // cell unchanged.
    if (button == nullptr || _languagePanel == nullptr || index < 0 || index >= GetItemCount()) return;
    const LanguageData& entry = _languageDataList[static_cast<size_t>(index)];
    button->Initialize(*_languagePanel, entry.Language, entry.IsSelected);
}

void LanguageScrollView::UpdateSelection(SystemLanguage language) {
    // Each entry is rewritten, which clears the old mark in the same pass. A language that is not
    // in the list leaves no entry marked.
    for (LanguageData& entry : _languageDataList) entry.IsSelected = entry.Language == language;
    // Before the first Initialize there is nothing to redraw, so only the entries change.
    if (Quellan* list = _scrollRect.Get(); list != nullptr && _isListInitialized) list->ReloadData();
}

void LanguageScrollView::Show() { GetGameObject().SetActive(true); }
void LanguageScrollView::Hide() { GetGameObject().SetActive(false); }
