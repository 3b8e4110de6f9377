/*
 * Builds the settings card in code and connects its widgets to the settings controller.
 * BuildTemplate lays out the widgets and keeps weak references to them, Initialize binds their
 * taps, and OnShown fills in texts and switch states each time the panel opens. Taps go out to the
 * controller, which does the work; the panel itself handles just the hidden support id, with a tap
 * counter and a box that is switched on and off. Initialize must run with a
 * SettingsPanelController before OnShown, which otherwise stops after the base class call.
 */
#include "MainMenuScope/UI/SettingsPanel/SettingsPanel.h"

#include <string>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsButtonView.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelLook.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
namespace Look = SettingsPanelLook;
constexpr float CARD_WIDTH = 1000.0f;
constexpr float CARD_HEIGHT = 1660.0f;
// Leaves a margin of 56 on each side of the card: 1000 - 112 = 888.
constexpr float INNER_WIDTH = CARD_WIDTH - 2.0f * 56.0f;
// The three arrays are read with the same index, which is also the index into _switches. A change
// of order has to be made in all of them, or a row would show one setting's name and store
// another.
constexpr int SWITCH_KEYS[3] = {PlayerConfigKeyConstants::MUSIC_ENABLED_KEY, PlayerConfigKeyConstants::SOUND_ENABLED_KEY,
                                PlayerConfigKeyConstants::VIBRATION_ENABLED_KEY};
constexpr const char* SWITCH_HEADER_KEYS[3] = {"id_music", "id_sound", "id_vibration"};
constexpr const char* SWITCH_NAMES[3] = {"MusicButton", "SoundButton", "VibrationButton"};
// Lives as long as the program, so the text getters below can return a reference to it when their
// widget is missing.
const std::string EMPTY;

// The caption is left empty here; OnShown sets it in the selected language.
VorelPressEffectButton& CreateWideButton(const char* name, engine::GameObject& card, float y) {
    VorelPressEffectButton& button = VorelPressEffectButton::Create(name, card, {0.5f, 1.0f}, {0.0f, y}, {INNER_WIDTH, 124.0f},
                                                                    Look::BUTTON_COLOR, "", Look::BUTTON_FONT_SIZE);
    return button;
}

// A text link: small print in the link colour on a tap area of its own.
VorelButton& CreateLink(const char* name, engine::GameObject& card, engine::Vector2 position, float width) {
    VorelButton& button =
        WidgetBuilder::CreateButton(name, card, {0.5f, 1.0f}, position, {width, 84.0f}, Color(0.0f, 0.0f, 0.0f, 0.0f));
    VorelText& label = WidgetBuilder::AddLabel(button.GetGameObject(), Look::SMALL_FONT_SIZE, Look::LINK_COLOR);
    // Small print is small already: a long link wraps onto its second line before it shrinks far.
    label.SetFontAutoSize(engine::ui::CanvasScaler::READABLE_FONT_SIZE, Look::SMALL_FONT_SIZE);
    button.SetButtonTextComponent(&label);
    return button;
}

// Gives a button the shared main menu input lock, the click sound and its action. A null button is
// skipped, so a widget that no longer exists does not stop the others from being bound.
void Bind(VorelButton* button, std::function<void()> action) {
    if (button == nullptr) return;
    button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
    button->AddListener(std::move(action));
}
}  // namespace

// Hands over the address of the build function, not a finished view, so no widgets are created by
// this call itself.
void SettingsPanel::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::PANELS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Positions run down from the card's top edge, so y is negative and shrinks with each row. Every
// element is anchored at the top centre, and the support box alone is placed by its distance from
// the bottom. The panel component is added before the card is built because the references to the
// widgets are stored in it.
engine::GameObject& SettingsPanel::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    // The cast is to a reference and would throw if the transform were of another type; CreateWith
    // above asks for a RectTransform.
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& panel = root.AddComponent<SettingsPanel>();

    const Look::Card built = Look::BuildCard(root, CARD_WIDTH, CARD_HEIGHT);
    engine::GameObject& card = *built.Body;
    panel._headerText.Reset(built.Title);
    panel._hideButton.Reset(built.CloseButton);

    // With H for the header height, the switches lie at -H - 100, -H - 236 and -H - 372. The wide
    // buttons follow at -H - 548, -698, -848 and -998, the two page links at -H - 1128 and the
    // delete link at -H - 1224.
    float y = -Look::HEADER_HEIGHT - 100.0f;
    for (int i = 0; i < 3; ++i) {
        panel._switches[static_cast<size_t>(i)].Reset(&SettingsButtonView::Create(SWITCH_NAMES[i], card, y, INNER_WIDTH));
        // A row is 120 high, so a step of 136 leaves a gap of 16. The wide buttons below are 124
        // high and step by 150, which leaves 26.
        y -= 136.0f;
    }
    y -= 40.0f;
    panel._languageButton.Reset(&CreateWideButton("LanguageButton", card, y));
    y -= 150.0f;
    panel._supportButton.Reset(&CreateWideButton("SupportButton", card, y));
    y -= 150.0f;
    panel._restorePurchaseButton.Reset(&CreateWideButton("RestorePurchaseButton", card, y));
    y -= 150.0f;
    panel._saveProgressButton.Reset(&CreateWideButton("SaveProgressButton", card, y));
    y -= 130.0f;
    // Two links and a gap of 32 fill the inner width: (888 - 32) / 2 = 428 each. Their centres lie
    // at -230 and 230, so they cover -444 to -16 and 16 to 444.
    const float linkWidth = (INNER_WIDTH - 32.0f) / 2.0f;
    panel._termsOfUseButton.Reset(&CreateLink("TermsOfUseButton", card, {-(linkWidth + 32.0f) / 2.0f, y}, linkWidth));
    panel._privacyButton.Reset(&CreateLink("PrivacyButton", card, {(linkWidth + 32.0f) / 2.0f, y}, linkWidth));
    y -= 96.0f;
    panel._deleteAccountButton.Reset(&CreateLink("DeleteAccountButton", card, {0.0f, y}, INNER_WIDTH));

    // The support id: the box and, over the same place, the invisible tap area that opens it.
    constexpr float SUPPORT_HEIGHT = 170.0f;
    // The box's centre: -1660 + 40 + 85 = -1535. It covers -1450 to -1620 and ends 40 above the
    // card's lower edge. Rows added above must stay clear of -1450.
    const float supportY = -CARD_HEIGHT + 40.0f + SUPPORT_HEIGHT / 2.0f;
    engine::ui::RectTransform& box =
        UIBuilder::CreateRect("FirebaseIDPanel", card, {0.5f, 1.0f}, {0.0f, supportY}, {INNER_WIDTH, SUPPORT_HEIGHT});
    UIBuilder::AddImage(box.GetGameObject(), UIBuilder::BUTTON_SPRITE, Look::SUPPORT_BOX_COLOR);
    engine::ui::RectTransform& boxText = UIBuilder::CreateRect("Text", box.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                                               {INNER_WIDTH - 40.0f, SUPPORT_HEIGHT - 16.0f});
    panel._firebaseIDText.Reset(&WidgetBuilder::AddLabel(boxText.GetGameObject(), 30.0f, Look::TEXT_COLOR));
    panel._firebaseIDPanel.Reset(&box.GetGameObject());
    // A child of the card and not of the box, so it can take taps while the box is switched off.
    panel._firebaseIDHiddenButton.Reset(&WidgetBuilder::CreateButton("FirebaseIDHiddenButton", card, {0.5f, 1.0f},
                                                                     {0.0f, supportY}, {INNER_WIDTH, SUPPORT_HEIGHT},
                                                                     Color(0.0f, 0.0f, 0.0f, 0.0f)));
    box.GetGameObject().SetActive(false);
    return root;
}

void SettingsPanel::Initialize(BasePanelController& panelController) {
    BasePanel::Initialize(panelController);
    // Gives null for a controller of another type; the method then returns with no button bound,
    // and OnShown and OnHide skip their controller work.
    _panelController = dynamic_cast<SettingsPanelController*>(&panelController);
    SettingsPanelController* controller = _panelController;
    if (controller == nullptr) return;
    // The actions hold the controller as a plain pointer, so it has to live for as long as these
    // buttons can be tapped.
    Bind(_hideButton.Get(), [controller] { controller->HidePanel(); });
    Bind(_languageButton.Get(), [controller] { controller->ShowLanguagePanel(); });
    Bind(_supportButton.Get(), [controller] { controller->ShowHelpCenterFullScreenPopup(); });
    Bind(_restorePurchaseButton.Get(), [controller] { controller->RestorePurchases(); });
    Bind(_saveProgressButton.Get(), [controller] { controller->SaveProgress(); });
    Bind(_termsOfUseButton.Get(), [controller] { controller->TermsOfUse(); });
    Bind(_deleteAccountButton.Get(), [controller] { controller->ShowDeleteAccountPopup(); });
    Bind(_privacyButton.Get(), [controller] { controller->PrivacyPolicy(); });
    for (int i = 0; i < 3; ++i) {
        if (SettingsButtonView* view = _switches[static_cast<size_t>(i)].Get())
            view->Initialize(*controller, SWITCH_KEYS[i], SoundType::UIClickNoSlide);
    }
    // Bound by hand and not through Bind because it differs from the other buttons: the Undefined
    // sound type and no haptics.
    if (VorelButton* hidden = _firebaseIDHiddenButton.Get()) {
        hidden->Initialize(&InputLock::MainMenuInputLock(), SoundType::Undefined);
        hidden->SetHapticEnabled(false);
        hidden->AddListener([this] { FirebaseIdShowCheck(); });
    }
}

void SettingsPanel::Reset() {
    BasePanel::Reset();
    // The cast gives the list a single element type. The close button is a VorelPressEffectButton
    // and the others are VorelButton, and a braced list of mixed pointer types would not compile
    // in this loop.
    for (VorelButton* button : {static_cast<VorelButton*>(_hideButton.Get()), _termsOfUseButton.Get(), _deleteAccountButton.Get(),
                                _privacyButton.Get(), _firebaseIDHiddenButton.Get()}) {
        if (button != nullptr) button->ResetButton();
    }
    for (auto& view : _switches) {
        if (SettingsButtonView* settingsView = view.Get()) settingsView->Reset();
    }
    if (engine::GameObject* box = _firebaseIDPanel.Get()) box->SetActive(false);
}

// The controller calls this on each opening. Switch values are read from the stored settings again
// and the texts are looked up again, so a language chosen since the last opening appears here.
void SettingsPanel::OnShown(const PanelOpenData& panelOpenData) {
    BasePanel::OnShown(panelOpenData);
    if (_panelController == nullptr) return;
    _panelController->ShowPanelOverlay();
    for (int i = 0; i < 3; ++i) {
        if (SettingsButtonView* view = _switches[static_cast<size_t>(i)].Get())
            view->Show(_panelController->IsSettingEnabled(SWITCH_KEYS[i]), SWITCH_HEADER_KEYS[i]);
    }
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_settings_header"));
    if (VorelButton* language = _languageButton.Get()) {
        // Joins the word for language and the name of the selected one with a bar between them.
        language->SetButtonText(LocalizationSystem::Localize("id_language") + " | " +
                                LocalizationSystem::GetLanguageLocalizedText(LocalizationSystem::GetSelectedLanguage()));
    }
    if (VorelButton* support = _supportButton.Get()) support->SetButtonText(LocalizationSystem::Localize("id_help_center"));
    if (VorelButton* restore = _restorePurchaseButton.Get())
        restore->SetButtonText(LocalizationSystem::Localize("id_restore_purchases"));
    if (VorelButton* save = _saveProgressButton.Get()) save->SetButtonText(LocalizationSystem::Localize("id_save_progress"));
    if (VorelButton* terms = _termsOfUseButton.Get()) terms->SetButtonText(LocalizationSystem::Localize("id_terms_of_use"));
    if (VorelButton* remove = _deleteAccountButton.Get())
        remove->SetButtonText(LocalizationSystem::Localize("id_delete_account"));
    if (VorelButton* privacy = _privacyButton.Get()) privacy->SetButtonText(LocalizationSystem::Localize("id_privacy_policy"));
    // The sixth tap switches the tap area off and the box on. Undoing both here means that each
    // opening starts with the id hidden and the area ready to count.
    if (VorelButton* hidden = _firebaseIDHiddenButton.Get()) hidden->GetGameObject().SetActive(true);
    if (engine::GameObject* box = _firebaseIDPanel.Get()) box->SetActive(false);
}

void SettingsPanel::OnHide() {
    BasePanel::OnHide();
    // Hides the rows one by one; the Show call in OnShown activates them again.
    for (auto& view : _switches) {
        if (SettingsButtonView* settingsView = view.Get()) settingsView->Hide();
    }
    // On the way to the language panel the dimmed overlay stays.
    if (_panelController != nullptr && _panelController->IsReturningToMainPanel()) _panelController->HidePanelOverlay();
}

void SettingsPanel::FirebaseIdShowCheck() {
    // Counted before the test, so taps one to five return early and the sixth passes, since 6 < 6
    // is false. Four taps in one opening and two in the next are enough.
    ++_fireBaseIDShowClickAmount;
    if (_fireBaseIDShowClickAmount < FIRE_BASE_ID_SHOW_AMOUNT || _panelController == nullptr) return;
    if (VorelText* text = _firebaseIDText.Get()) {
        // The text is put together at the moment of showing, so it holds the ids as they are at
        // the sixth tap.
        text->SetText("Customer Support Id: \n " + _panelController->GetCustomerSupportId() + "\n Backend Id: \n " +
                      _panelController->GetBackendId());
    }
    if (engine::GameObject* box = _firebaseIDPanel.Get()) box->SetActive(true);
    // The count starts again from zero, and with the tap area off no tap is added while the box is
    // open. Seeing the id again after reopening the panel takes six new taps.
    _fireBaseIDShowClickAmount = 0;
    if (VorelButton* hidden = _firebaseIDHiddenButton.Get()) hidden->GetGameObject().SetActive(false);
}

// An index outside 0 to 2, such as -1 or 3, gives null and does not touch the array. A valid index
// can also give null when the view is gone, so callers have to check.
SettingsButtonView* SettingsPanel::GetSwitch(int index) const {
    return index >= 0 && index < 3 ? _switches[static_cast<size_t>(index)].Get() : nullptr;
}
VorelButton* SettingsPanel::GetHideButton() const { return _hideButton.Get(); }
VorelButton* SettingsPanel::GetLanguageButton() const { return _languageButton.Get(); }
VorelButton* SettingsPanel::GetSupportButton() const { return _supportButton.Get(); }
VorelButton* SettingsPanel::GetRestorePurchaseButton() const { return _restorePurchaseButton.Get(); }
VorelButton* SettingsPanel::GetSaveProgressButton() const { return _saveProgressButton.Get(); }

// A missing box counts as not shown.
bool SettingsPanel::IsSupportIdShown() const {
    const engine::GameObject* box = _firebaseIDPanel.Get();
    return box != nullptr && box->ActiveSelf();
}

// Returns a reference, so the fallback has to be the lasting EMPTY and not a temporary string. The
// label keeps its last text after the box is closed; ask IsSupportIdShown whether it is visible.
const std::string& SettingsPanel::SupportIdText() const {
    const VorelText* text = _firebaseIDText.Get();
    return text != nullptr ? text->GetText() : EMPTY;
}

const std::string& SettingsPanel::LanguageButtonText() const {
    const VorelButton* language = _languageButton.Get();
    // Either step can fail: the button may be gone, or it may have no text component. Both cases
    // end in the empty string.
    const VorelText* text = language != nullptr ? language->GetButtonText() : nullptr;
    return text != nullptr ? text->GetText() : EMPTY;
}
