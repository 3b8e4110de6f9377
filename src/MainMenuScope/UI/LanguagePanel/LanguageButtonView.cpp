/*
 * Builds and drives one tappable language row with a name, a check mark and two backgrounds.
 * Create assembles the widget tree and stores weak references to the parts that change later;
 * Initialize then gives the row its panel, language and state, and may be called again to reuse
 * the row for another language. State changes made by Initialize, a tap or Deselect pass through
 * RefreshUI, which redraws the row from _language and _isSelected. A tap marks the row itself
 * first and then tells the panel, which clears the mark elsewhere.
 */
#include "MainMenuScope/UI/LanguagePanel/LanguageButtonView.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelLook.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
constexpr Color SELECTED_BACKGROUND_COLOR = Color::FromBytes(214, 238, 216);
constexpr Color INACTIVE_BACKGROUND_COLOR = Color::FromBytes(234, 236, 244);
constexpr Color SELECTED_EDGE_COLOR = Color::FromBytes(40, 150, 70);
// NameText() returns a reference, so its fallback needs static storage; a temporary string would
// be gone by the time the caller read it.
const std::string EMPTY;

// Runs for each row that is created, so each sprite is registered only when the registry does not
// have it yet. It has to run before an image or a Sprite member is drawn under one of these two
// names.
void EnsureCheckSprites() {
    using engine::ui::SpriteRecipe;
    using engine::ui::SpriteRegistry;
    // Both marks share one recipe and differ only in character and fill colour. The characters are
    // written as UTF-8 bytes, which keeps them independent of the source file's encoding.
    auto glyph = [](const char* text, Color fill) {
        SpriteRecipe recipe;
        recipe.shape = engine::ui::SpriteShape::Glyph;
        recipe.fill = fill;
        recipe.secondary = Color::Clear();
        recipe.glyph = text;
        return recipe;
    };
    if (!SpriteRegistry::Has(LanguageButtonView::CHECKMARK_SPRITE))
        SpriteRegistry::Register(LanguageButtonView::CHECKMARK_SPRITE, {96.0f, 96.0f},
                                 glyph("\xE2\x9C\x94", SELECTED_EDGE_COLOR));  // ✔
    if (!SpriteRegistry::Has(LanguageButtonView::UNCHECK_SPRITE))
        SpriteRegistry::Register(LanguageButtonView::UNCHECK_SPRITE, {96.0f, 96.0f},
                                 glyph("\xE2\x97\x8B", Color::FromBytes(120, 124, 140)));  // ○
}
}  // namespace

engine::ui::RectTransform& LanguageButtonView::Create(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                                      engine::Vector2 position, engine::Vector2 size) {
    UIBuilder::EnsureSprites();
    EnsureCheckSprites();
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, anchor, position, size);
    engine::GameObject& root = rect.GetGameObject();
    // The tap area is the whole row.
    UIBuilder::AddImage(root, UIBuilder::WHITE_SPRITE, Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    // The view sits on the row's root object, next to the transparent tap image and the button
    // added below, so hiding the root hides the whole row and its tap area together.
    auto& view = root.AddComponent<LanguageButtonView>();
    // The selected background is two nested images: an outer one in the edge colour and a face
    // inset by 6 units on each side. What remains visible of the outer image is a 6-unit border.
    engine::ui::RectTransform& selected = UIBuilder::CreateStretched("SelectedBackground", root);
    UIBuilder::AddImage(selected.GetGameObject(), UIBuilder::BUTTON_SPRITE, SELECTED_EDGE_COLOR);
    engine::ui::RectTransform& selectedFace = UIBuilder::CreateStretched("Face", selected.GetGameObject());
    selectedFace.SetOffsetMin({6.0f, 6.0f});
    selectedFace.SetOffsetMax({-6.0f, -6.0f});
    UIBuilder::AddImage(selectedFace.GetGameObject(), UIBuilder::BUTTON_SPRITE, SELECTED_BACKGROUND_COLOR);
    engine::ui::RectTransform& inactive = UIBuilder::CreateStretched("InactiveBackground", root);
    UIBuilder::AddImage(inactive.GetGameObject(), UIBuilder::BUTTON_SPRITE, INACTIVE_BACKGROUND_COLOR);
    // Both backgrounds are still active at this point. Initialize has to run before the row is
    // shown, because only RefreshUI picks one of them.
    view._selectedBackgroundObject.Reset(&selected.GetGameObject());
    view._inactiveBackgroundObject.Reset(&inactive.GetGameObject());

    // The mark is a square 20 units short of the row's top and bottom, with its centre placed so
    // that 30 units stay free at the right edge. A row of 888 by 170 gets a mark of 130, centred
    // 95 units in from the right.
    const float checkSize = size.y - 40.0f;
    engine::ui::RectTransform& check =
        UIBuilder::CreateRect("Checkmark", root, {1.0f, 0.5f}, {-checkSize / 2.0f - 30.0f, 0.0f}, {checkSize, checkSize});
    view._checkmarkImage.Reset(&UIBuilder::AddImage(check.GetGameObject(), UNCHECK_SPRITE, Color::White()));
    // The 100 units are 40 to the left of the name, 30 between name and mark, and 30 to the right
    // of the mark. For a row of 888 by 170 the name is 888 - 130 - 100 = 658 wide, from 40 to 698,
    // and the mark starts at 728.
    const float labelWidth = size.x - checkSize - 100.0f;
    engine::ui::RectTransform& label =
        UIBuilder::CreateRect("Name", root, {0.0f, 0.5f}, {40.0f + labelWidth / 2.0f, 0.0f}, {labelWidth, size.y - 24.0f});
    VorelText& nameText =
        WidgetBuilder::AddLabel(label.GetGameObject(), SettingsPanelLook::BUTTON_FONT_SIZE, SettingsPanelLook::TEXT_COLOR);
    if (engine::ui::Text* text = nameText.GetMainText()) text->SetAlignment(engine::ui::TextAlignment::Left);
    view._nameText.Reset(&nameText);
    VorelButton& button = root.AddComponent<VorelButton>();
    view._languageButton.Reset(&button);
    return rect;
}

void LanguageButtonView::Initialize(LanguagePanel& languagePanel, SystemLanguage language, bool isSelected) {
    _languagePanel = &languagePanel;
    _language = language;
    _isSelected = isSelected;
    // Rows are initialized again at each showing of the panel and whenever the list refills a
    // cell, so the button is reset before it is set up and given its listener again.
    if (VorelButton* button = _languageButton.Get()) {
        button->ResetButton();
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        button->AddListener([this] { OnSelectButtonClicked(); });
    }
    RefreshUI();
}

void LanguageButtonView::RefreshUI() {
    if (VorelText* name = _nameText.Get()) name->SetText(LocalizationSystem::GetLanguageLocalizedText(_language));
    if (engine::ui::Image* check = _checkmarkImage.Get()) check->SetSprite(_isSelected ? _checkmarkSprite : _uncheckSprite);
    SetSelectedBackground(_isSelected);
}

// Shows exactly one of the two backgrounds. It leaves _isSelected alone, so the next RefreshUI
// puts the background back in line with the stored state.
void LanguageButtonView::SetSelectedBackground(bool active) {
    if (engine::GameObject* selected = _selectedBackgroundObject.Get()) selected->SetActive(active);
    if (engine::GameObject* inactive = _inactiveBackgroundObject.Get()) inactive->SetActive(!active);
}

void LanguageButtonView::OnSelectButtonClicked() {
    // A tap only ever selects: tapping a selected row leaves it selected and reports the language
    // again. The row redraws before the panel is told, so it shows the mark even when no panel has
    // been set.
    _isSelected = true;
    RefreshUI();
    if (_languagePanel != nullptr) _languagePanel->ChangeSelectedLanguage(_language);
}

void LanguageButtonView::Deselect() {
    _isSelected = false;
    RefreshUI();
}

void LanguageButtonView::Reset() {
    if (VorelButton* button = _languageButton.Get()) button->ResetButton();
    if (engine::GameObject* selected = _selectedBackgroundObject.Get()) selected->SetActive(true);
    if (engine::ui::Image* check = _checkmarkImage.Get()) check->SetSprite(_uncheckSprite);
}

const std::string& LanguageButtonView::NameText() const {
    const VorelText* name = _nameText.Get();
    return name != nullptr ? name->GetText() : EMPTY;
}
