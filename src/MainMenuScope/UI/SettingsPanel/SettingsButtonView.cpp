/*
 * Builds one settings row, a label on the left and a tappable pill on the right, and keeps the
 * pill in step with a local on/off flag. Create makes the widgets and stores weak references to
 * them, Initialize connects the tap to a controller, and Show loads the current value and the
 * label text. A tap flips the flag, reports the new value under the row's index, then redraws.
 * Create does not choose between the two pictures, so a new row needs Show or UpdateVisuals before
 * it displays one state.
 */
#include "MainMenuScope/UI/SettingsPanel/SettingsButtonView.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/SettingsPanel/ISettingsToggleController.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelLook.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
constexpr engine::Vector2 PILL_SIZE{220.0f, 104.0f};
constexpr float KNOB_SIZE = 84.0f;

// The "on" or "off" picture: a pill with its knob at one end and its word at the other.
engine::GameObject& CreateStatePicture(const char* name, engine::GameObject& parent, bool isOn) {
    engine::ui::RectTransform& rect = UIBuilder::CreateStretched(name, parent);
    UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::PILL_SPRITE,
                        isOn ? SettingsPanelLook::SWITCH_ON_COLOR : SettingsPanelLook::SWITCH_OFF_COLOR);
    // Distance of the knob's centre from the pill's centre: 220 / 2 - 84 / 2 - 10 = 58. The knob's
    // outer edge then lies at 58 + 42 = 100, which leaves 10 units to the pill's end at 110, the
    // same margin as above and below it ((104 - 84) / 2).
    const float side = PILL_SIZE.x / 2.0f - KNOB_SIZE / 2.0f - 10.0f;
    engine::ui::RectTransform& knob =
        UIBuilder::CreateRect("Knob", rect.GetGameObject(), {0.5f, 0.5f}, {isOn ? side : -side, 0.0f}, {KNOB_SIZE, KNOB_SIZE});
    UIBuilder::AddImage(knob.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::White());
    return rect.GetGameObject();
}
}  // namespace

SettingsButtonView& SettingsButtonView::Create(const std::string& name, engine::GameObject& parent, float y, float width) {
    engine::ui::RectTransform& row = UIBuilder::CreateRect(name, parent, {0.5f, 1.0f}, {0.0f, y}, {width, 120.0f});
    auto& view = row.GetGameObject().AddComponent<SettingsButtonView>();
    // The label takes what the pill leaves, less a gap of 40. For a row 888 wide that is 888 - 220
    // - 40 = 628, with its centre 314 from the left edge, so the text ends at 628 and the pill
    // starts at 668.
    engine::ui::RectTransform& label =
        UIBuilder::CreateRect("Header", row.GetGameObject(), {0.0f, 0.5f}, {(width - PILL_SIZE.x - 40.0f) / 2.0f, 0.0f},
                              {width - PILL_SIZE.x - 40.0f, 110.0f});
    VorelText& header =
        WidgetBuilder::AddLabel(label.GetGameObject(), SettingsPanelLook::BUTTON_FONT_SIZE, SettingsPanelLook::TEXT_COLOR);
    if (engine::ui::Text* text = header.GetMainText()) text->SetAlignment(engine::ui::TextAlignment::Left);
    view._headerText.Reset(&header);
    // The button itself is drawn with zero alpha and serves as the tap area; the visible pills are
    // its two children, which lie on top of each other.
    VorelButton& button = WidgetBuilder::CreateButton("Switch", row.GetGameObject(), {1.0f, 0.5f}, {-PILL_SIZE.x / 2.0f, 0.0f},
                                                      PILL_SIZE, Color(0.0f, 0.0f, 0.0f, 0.0f));
    view._settingsButton.Reset(&button);
    view._enabledParent.Reset(&CreateStatePicture("On", button.GetGameObject(), true));
    view._disabledParent.Reset(&CreateStatePicture("Off", button.GetGameObject(), false));
    return view;
}

void SettingsButtonView::Initialize(ISettingsToggleController& settingsController, int buttonIndex, SoundType clickSoundType) {
    _settingsController = &settingsController;
    _settingsButtonIndex = buttonIndex;
    if (VorelButton* button = _settingsButton.Get()) {
        // The null first argument means that no input lock is handed over here, while the other
        // buttons of the settings panel pass the main menu's lock.
        button->Initialize(nullptr, clickSoundType);
        button->AddListener([this] { OnClicked(); });
    }
}

void SettingsButtonView::Show(bool isEnabled, const std::string& headerTextKey) {
    GetGameObject().SetActive(true);
    // Takes the value over without calling the controller, so opening the panel does not write the
    // setting back.
    _isOn = isEnabled;
    UpdateVisuals();
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize(headerTextKey));
}

void SettingsButtonView::Hide() { GetGameObject().SetActive(false); }

void SettingsButtonView::OnClicked() {
    // The flip comes first because both the controller and UpdateVisuals work with the new value.
    // Without a controller the picture still changes, but nothing is reported.
    _isOn = !_isOn;
    if (_settingsController != nullptr) _settingsController->ToggleSetting(_settingsButtonIndex, _isOn);
    UpdateVisuals();
}

void SettingsButtonView::UpdateVisuals() {
    if (engine::GameObject* on = _enabledParent.Get()) on->SetActive(_isOn);
    if (engine::GameObject* off = _disabledParent.Get()) off->SetActive(!_isOn);
}

// Takes finished text for the header, unlike Show, which takes a key and looks the text up itself.
void SettingsButtonView::Localize(const std::string& header, const std::string& on, const std::string& off) {
    (void)on;
    (void)off;
    if (VorelText* text = _headerText.Get()) text->SetText(header);
}

void SettingsButtonView::Reset() {
    if (VorelButton* button = _settingsButton.Get()) button->ResetButton();
}
