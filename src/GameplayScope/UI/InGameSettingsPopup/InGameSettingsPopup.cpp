/*
 * Builds the in-game settings dialog in code and connects its widgets to the controller.
 * BuildTemplate creates the widget tree and stores references to it in the popup component;
 * Initialize then attaches the click handlers, OnShown takes the gameplay input lock and fills in
 * the texts, and OnHide gives the lock back. The view keeps no copy of a switch's state:
 * IsToggleOn asks the controller whenever RefreshToggle redraws one. An index from 0 to 2 ties
 * together a row's config key, label, button and knob.
 */
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopup.h"

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr const char* VIEW_NAME = "InGameSettingsPopup";
// The position in this table is the row number. SETTING_LABEL_KEYS and the popup's three toggle
// arrays use the same index, so a reordered row must move in both tables at once.
constexpr int SETTING_KEYS[3] = {PlayerConfigKeyConstants::MUSIC_ENABLED_KEY, PlayerConfigKeyConstants::SOUND_ENABLED_KEY,
                                 PlayerConfigKeyConstants::VIBRATION_ENABLED_KEY};
constexpr const char* SETTING_LABEL_KEYS[3] = {"id_music", "id_sound", "id_vibration"};
constexpr Color TOGGLE_ON_COLOR = Color::FromBytes(86, 186, 92);
constexpr Color TOGGLE_OFF_COLOR = Color::FromBytes(170, 170, 180);
}  // namespace

void InGameSettingsPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& InGameSettingsPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    // The call fills in root and returns the box inside it. root is dereferenced just below, so
    // this has to come first.
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {960.0f, 1180.0f}, root);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<InGameSettingsPopup>();
    popup.SetTransformBase(&box);

    // The house header band, as the menu's settings card has it.
    const PopupCardLook::Header header = PopupCardLook::AddHeader(base, 960.0f);
    popup._headerText = header.Title;
    // The cast is not checked at run time: the header has to hand back a VorelButton here.
    popup._hideButton = static_cast<VorelButton*>(header.CloseButton);
    for (int i = 0; i < 3; ++i) {
        // Rows are spaced 170 apart, counted from the middle of the box: i = 0, 1, 2 gives y =
        // 290, 120, -50.
        const float y = 290.0f - 170.0f * static_cast<float>(i);
        engine::ui::RectTransform& label =
            UIBuilder::CreateRect("ToggleLabel", base, {0.5f, 0.5f}, {-160.0f, y}, {460.0f, 100.0f});
        popup._toggleLabels[static_cast<size_t>(i)] =
            &WidgetBuilder::AddLabel(label.GetGameObject(), 64.0f, UIBuilder::POPUP_TEXT_COLOR);
        VorelButton& toggle =
            WidgetBuilder::CreateButton("Toggle", base, {0.5f, 0.5f}, {250.0f, y}, {200.0f, 96.0f}, TOGGLE_ON_COLOR);
        // The knob starts at x = 50 on a green button, which is the "on" look. That is just a
        // starting state, since OnShown redraws each switch from the stored setting.
        engine::ui::RectTransform& knob =
            UIBuilder::CreateRect("Knob", toggle.GetGameObject(), {0.5f, 0.5f}, {50.0f, 0.0f}, {80.0f, 80.0f});
        UIBuilder::AddImage(knob.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::White());
        popup._toggleButtons[static_cast<size_t>(i)] = &toggle;
        popup._toggleKnobs[static_cast<size_t>(i)] = &knob.GetGameObject();
    }
    // Anchored to the bottom edge of the box, so 330, 170 and 60 for this button, support and the
    // version count up from there, unlike the switch rows above.
    VorelButton& home = WidgetBuilder::CreateButton("BackToMenuButton", base, {0.5f, 0.0f}, {0.0f, 330.0f}, {620.0f, 130.0f},
                                                    UIBuilder::SECONDARY_BUTTON_COLOR);
    popup._backToMenuText = &WidgetBuilder::AddLabel(home.GetGameObject(), 60.0f);
    popup._backToMenuButton = &home;
    VorelButton& support = WidgetBuilder::CreateButton("SupportButton", base, {0.5f, 0.0f}, {0.0f, 170.0f}, {620.0f, 120.0f},
                                                       UIBuilder::PRIMARY_BUTTON_COLOR);
    popup._helpSupportText = &WidgetBuilder::AddLabel(support.GetGameObject(), 56.0f);
    popup._supportButton = &support;
    engine::ui::RectTransform& version =
        UIBuilder::CreateRect("BuildVersion", base, {0.5f, 0.0f}, {0.0f, 60.0f}, {500.0f, 60.0f});
    popup._buildVersionText = &WidgetBuilder::AddLabel(version.GetGameObject(), 36.0f, UIBuilder::POPUP_TEXT_COLOR);
    return *root;
}

// Wires the buttons to the controller. If the controller is of another type the cast gives null
// and the method leaves with no button wired. The listeners keep the raw controller pointer, so
// the controller has to outlive any click they can receive.
void InGameSettingsPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    _popupController = dynamic_cast<InGameSettingsPopupController*>(&popupController);
    InGameSettingsPopupController* controller = _popupController;
    if (controller == nullptr) return;
    // The buttons get the gameplay UI lock, not the one from GameplayInputLock that OnShown holds
    // for as long as the dialog is up.
    VorelLock* lock = &InputLock::GameplayUIInputLock();
    if (VorelButton* hide = _hideButton.Get()) {
        hide->Initialize(lock, SoundType::UIClickNoSlide);
        hide->AddListener([controller] { controller->Hide(nullptr, nullptr); });
    }
    if (VorelButton* home = _backToMenuButton.Get()) {
        home->Initialize(lock, SoundType::UIClickNoSlide);
        home->AddListener([controller] { controller->OnBackToMenuButtonClicked(); });
    }
    if (VorelButton* support = _supportButton.Get()) {
        support->Initialize(lock, SoundType::UIClickNoSlide);
        support->AddListener([controller] { controller->ShowHelpCenterFullScreenPopup(); });
    }
    for (int i = 0; i < 3; ++i) {
        VorelButton* toggle = _toggleButtons[static_cast<size_t>(i)].Get();
        if (toggle == nullptr) continue;
        toggle->Initialize(lock, SoundType::UIClickNoSlide);
        // The row number is captured by value, because the loop variable is gone by the time of a
        // click.
        toggle->AddListener([this, controller, i] {
            const int key = SETTING_KEYS[i];
            // Reads the stored state and asks for its opposite: a setting stored as 1 reads as on,
            // so the click stores 0. The redraw then reads it again, so the switch shows what was
            // really stored and not what was asked for.
            controller->ToggleSetting(key, !controller->IsSettingEnabled(key));
            RefreshToggle(i);
        });
    }
}

// Undoes Initialize. With the controller pointer cleared, IsToggleOn answers false for any index
// until Initialize runs again. References that give no button are skipped.
void InGameSettingsPopup::Reset() {
    BasePopup::Reset();
    _popupController = nullptr;
    for (auto* button : {_hideButton.Get(), _backToMenuButton.Get(), _supportButton.Get()}) {
        if (button != nullptr) button->ResetButton();
    }
    for (auto& toggle : _toggleButtons) {
        if (VorelButton* button = toggle.Get()) button->ResetButton();
    }
}

// Texts are looked up at each show, so a language changed since the last one is picked up here.
// Initialize has to come before this, as without a controller all three switches are drawn off.
void InGameSettingsPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    _inputLockHold.Take(InputLock::GameplayInputLock(), INPUT_LOCK_SOURCE);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_settings_header"));
    if (VorelText* home = _backToMenuText.Get()) home->SetText(LocalizationSystem::Localize("id_home"));
    if (VorelText* support = _helpSupportText.Get()) support->SetText(LocalizationSystem::Localize("id_help_center"));
    if (VorelText* version = _buildVersionText.Get()) version->SetText("v" + engine::Application::Version());
    for (int i = 0; i < 3; ++i) {
        if (VorelText* label = _toggleLabels[static_cast<size_t>(i)].Get())
            label->SetText(LocalizationSystem::Localize(SETTING_LABEL_KEYS[i]));
        RefreshToggle(i);
    }
}

void InGameSettingsPopup::OnHide() {
    // Let go before the base class handles the hide, so its work there runs without this popup's
    // hold.
    _inputLockHold.Release();
    BasePopup::OnHide();
}

// Redraws one switch, its colour and its knob, from the stored setting. The arrays are indexed
// without a range check, so callers pass 0 to 2, as both loops here do.
void InGameSettingsPopup::RefreshToggle(int index) {
    const bool isOn = IsToggleOn(index);
    if (VorelButton* toggle = _toggleButtons[static_cast<size_t>(index)].Get()) {
        if (auto* image = toggle->GetGameObject().GetComponent<engine::ui::Image>())
            image->SetColor(isOn ? TOGGLE_ON_COLOR : TOGGLE_OFF_COLOR);
    }
    if (engine::GameObject* knob = _toggleKnobs[static_cast<size_t>(index)].Get()) {
        // The anchored position exists on a RectTransform and not on a plain Transform, hence the
        // cast. The knob sits at 50 for on and -50 for off, measured from the middle of the
        // button.
        if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&knob->GetTransform()))
            rect->SetAnchoredPositionX(isOn ? 50.0f : -50.0f);
    }
}

// The tests run from left to right, so the key table is read just for an index known to be in
// range: 3 or -1 gives false, as does a missing controller.
bool InGameSettingsPopup::IsToggleOn(int index) const {
    return _popupController != nullptr && index >= 0 && index < 3 && _popupController->IsSettingEnabled(SETTING_KEYS[index]);
}

VorelButton* InGameSettingsPopup::GetToggleButton(int index) const {
    return index >= 0 && index < 3 ? _toggleButtons[static_cast<size_t>(index)].Get() : nullptr;
}
VorelButton* InGameSettingsPopup::GetHideButton() const { return _hideButton.Get(); }
VorelButton* InGameSettingsPopup::GetBackToMenuButton() const { return _backToMenuButton.Get(); }
VorelButton* InGameSettingsPopup::GetSupportButton() const { return _supportButton.Get(); }
