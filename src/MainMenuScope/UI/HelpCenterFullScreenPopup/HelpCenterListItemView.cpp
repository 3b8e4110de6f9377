/*
 * Builds and fills one row of the help list. Create makes the widgets once, with a bold and a thin
 * title lying in the same place; Initialize then binds a row's data and switches on the title that
 * fits. The list reuses cells, so Initialize runs again on the same object with other data. A tap
 * travels through the popup to its controller together with the data bound at that time.
 */
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterListItemView.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFaqCatalog.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopup.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopupController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
constexpr Color ROW_COLOR = Color::FromBytes(255, 255, 255);
constexpr Color TITLE_COLOR = Color::FromBytes(40, 52, 86);
constexpr Color CHEVRON_COLOR = Color::FromBytes(64, 96, 160);
constexpr float TITLE_FONT_SIZE = 52.0f;
// TitleText returns a reference, so its fallback must be an object that outlives the call.
const std::string EMPTY;

VorelText& AddTitle(engine::GameObject& row, const char* name, float width, float height, bool bold) {
    // The title's centre is placed so that its left edge sits 48 from the row's left. In a row
    // 1000 wide the title is 832 wide, its centre is at 48 + 416 = 464, and it ends at 880.
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect(name, row, {0.0f, 0.5f}, {48.0f + width / 2.0f, 0.0f}, {width, height});
    VorelText& label = WidgetBuilder::AddLabel(rect.GetGameObject(), TITLE_FONT_SIZE, TITLE_COLOR);
    if (engine::ui::Text* text = label.GetMainText()) {
        text->SetAlignment(engine::ui::TextAlignment::Left);
        // Only the bold title is wrapped in tags by Initialize; with rich text off, the thin one
        // shows any tag as plain characters.
        text->SetRichTextEnabled(bold);
        // Rows of one list read as one size: a long question shrinks a little, then wraps.
        text->SetFontSizeMin(TITLE_FONT_SIZE * 0.75f);
    }
    return label;
}
}  // namespace

engine::ui::RectTransform& HelpCenterListItemView::Create(engine::GameObject& parent, engine::Vector2 size) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& rect = UIBuilder::CreateRect("HelpCenterListItem", parent, {0.5f, 1.0f}, {0.0f, 0.0f}, size);
    engine::GameObject& row = rect.GetGameObject();
    UIBuilder::AddImage(row, UIBuilder::BUTTON_SPRITE, ROW_COLOR, true);
    auto& view = row.AddComponent<HelpCenterListItemView>();
    // Leaves 48 on the left and 120 on the right for the arrow, which is 60 wide and centred 60
    // from the right edge.
    const float titleWidth = size.x - 48.0f - 120.0f;
    view._itemTitleText.Reset(&AddTitle(row, "TitleBold", titleWidth, size.y - 24.0f, true));
    view._itemTitleThinText.Reset(&AddTitle(row, "TitleThin", titleWidth, size.y - 24.0f, false));
    engine::ui::RectTransform& chevron = UIBuilder::CreateRect("Chevron", row, {1.0f, 0.5f}, {-60.0f, 0.0f}, {60.0f, 80.0f});
    WidgetBuilder::AddLabel(chevron.GetGameObject(), 60.0f, CHEVRON_COLOR, "\u203A");
    view._itemButton.Reset(&row.AddComponent<VorelButton>());
    return rect;
}

void HelpCenterListItemView::Initialize(HelpCenterFullScreenPopup& helpCenterPopup, const HelpCenterListItemData& itemData) {
    _helpCenterPopup = &helpCenterPopup;
    // A copy, so the cell does not depend on the list's vector, which is replaced at the next
    // ShowItems.
    _itemData = itemData;
    if (VorelButton* button = _itemButton.Get()) {
        // The button is reset before the listener is added because a reused cell comes through
        // here repeatedly.
        button->ResetButton();
        button->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        // Captures the cell and not the row, so a tap reads whatever data is bound when it
        // happens.
        button->AddListener([this] {
            if (_helpCenterPopup != nullptr && _helpCenterPopup->GetController() != nullptr)
                _helpCenterPopup->GetController()->OnListItemClicked(_itemData);
        });
    }
    const std::string title = HelpCenterFaqCatalog::Localize(itemData.TitleKey, itemData.TitleFallback);
    // Both titles are switched on each binding, since the cell may have shown the other kind of
    // row before.
    if (VorelText* bold = _itemTitleText.Get()) {
        bold->SetText("<b>" + title + "</b>");
        bold->GetGameObject().SetActive(itemData.IsBoldTitle);
    }
    if (VorelText* thin = _itemTitleThinText.Get()) {
        thin->SetText(title);
        thin->GetGameObject().SetActive(!itemData.IsBoldTitle);
    }
}

// Drops the binding but leaves the label texts as they were. Initialize must run before the cell
// is shown again.
void HelpCenterListItemView::Reset() {
    if (VorelButton* button = _itemButton.Get()) button->ResetButton();
    _helpCenterPopup = nullptr;
    _itemData = {};
}

const std::string& HelpCenterListItemView::TitleText() const {
    // For a category the text includes the <b> tags that Initialize put around it.
    const VorelText* text = _itemData.IsBoldTitle ? _itemTitleText.Get() : _itemTitleThinText.Get();
    return text != nullptr ? text->GetText() : EMPTY;
}
