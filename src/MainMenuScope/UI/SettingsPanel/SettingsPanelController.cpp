/*
 * Carries out what the settings panel's buttons ask for: it stores and applies switches, opens
 * other screens and web pages, and starts a purchase restore. Initialize links controller and
 * panel in both directions, and Show then lets the panel refresh itself. Two flags steer the way
 * out: _isShown blocks a second exit once a hide has begun, and _isReturningToMainPanel tells the
 * panel whether to remove the overlay. The injected services are optional, so each use checks for
 * null.
 */
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"

#include <memory>

#include <fmt/format.h>

#include "ApplicationScope/Managers/FirebaseManager.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Services/ToastTextService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/IAPSystem/IAPManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Data/PopupQueueConstants.h"
#include "Core/UISystem/Data/SoundType.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopupController.h"
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopupOpenData.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopupController.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelOpenData.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelOpenData.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Settings.h"
#include "engine/platform/UrlOpener.h"

namespace {
constexpr const char* LOG_TAG = "SettingsPanelController";
constexpr const char* SOURCE = "SettingsPanelController";
}  // namespace

// Both addresses are read once, here; a setting changed later has no effect on this controller.
SettingsPanelController::SettingsPanelController()
    : _termsOfUseUrl(engine::io::Settings::Get(TERMS_OF_USE_URL_SETTING)),
      _privacyPolicyUrl(engine::io::Settings::Get(PRIVACY_POLICY_URL_SETTING)) {}

void SettingsPanelController::DeclareMembers(InjectionMembers& members) {
    members.Of<SettingsPanelController, BasePanelController>()
        .InjectOptional(_firebaseManager)
        .InjectOptional(_iapManager)
        .InjectOptional(_soundManager)
        .InjectOptional(_musicManager)
        .InjectOptional(_toastTextService);
}

void SettingsPanelController::CreateMembers(UIManager& uiManager) { BasePanelController::CreateMembers(uiManager); }

void SettingsPanelController::Initialize(BasePanel* panel) {
    BasePanelController::Initialize(panel);
    _settingsPanel = dynamic_cast<SettingsPanel*>(panel);
    // The panel binds its buttons to this controller here. If the cast above fails, there is no
    // panel to bind and Show skips its refresh.
    if (_settingsPanel != nullptr) _settingsPanel->Initialize(*this);
}

engine::Routine SettingsPanelController::Reset() {
    _isShown = false;
    co_await BasePanelController::Reset();
}

void SettingsPanelController::Show(const PanelOpenData& panelOpenData) {
    // Set back to true on each opening because a visit to the language panel leaves it false.
    // Otherwise the flag would still be false for an ordinary hide, and the overlay would stay.
    _isReturningToMainPanel = true;
    _isShown = true;
    BasePanelController::Show(panelOpenData);
    if (_settingsPanel != nullptr) _settingsPanel->OnShown(panelOpenData);
}

engine::Routine SettingsPanelController::Hide(Action onComplete) {
    // Cleared before the wait, so a tap on close, overlay or language while the hide is running
    // returns early and does not start a second one.
    _isShown = false;
    co_await BasePanelController::Hide(std::move(onComplete));
}

// ---- switches ----

bool SettingsPanelController::IsSettingEnabled(int settingsButtonIndex) const {
    const DataScope* data = GetDataScope();
    // Only the value 1 counts as on; a stored 0 or 2 reads as off, and so does a missing data
    // scope.
    return data != nullptr && data->GetPlayerConfig(settingsButtonIndex) == 1;
}

// For the sound key with isOn false this stores 0, saves, and then turns the sound manager off;
// the music manager is not touched. Without a data scope nothing is stored, but the managers are
// still switched.
void SettingsPanelController::ToggleSetting(int settingsButtonIndex, bool isOn) {
    namespace Keys = PlayerConfigKeyConstants;
    if (DataScope* data = GetDataScope()) {
        data->UpdatePlayerConfig(settingsButtonIndex, isOn ? 1 : 0);  // also "music_off", "sound_off" or "haptic_off"
        // A switch the player flipped survives a kill.
        data->GetPlayerPrefsManager().Save();
    }
    if (settingsButtonIndex == Keys::SOUND_ENABLED_KEY && _soundManager != nullptr) _soundManager->ToggleEnabled(isOn);
    // The menu's own track starts when music comes on.
    if (settingsButtonIndex == Keys::MUSIC_ENABLED_KEY && _musicManager != nullptr) _musicManager->ToggleEnabled(isOn, false);
}

// ---- ways out ----

void SettingsPanelController::HidePanel() {
    if (!_isShown || _uiManager == nullptr) return;
    _isReturningToMainPanel = true;
    UIManager* ui = _uiManager;
    // Showing the main panel is passed to Hide as its completion action and is not called directly
    // here. The action captures the UI manager alone, and Hide takes it by value, so it outlives
    // this method.
    _uiManager->GetNewTask([this, ui] { return Hide([ui] { ui->ShowMainPanel(""); }); })->Start();
}

void SettingsPanelController::ShowLanguagePanel() {
    if (!_isShown || _uiManager == nullptr) return;
    // Checked before any state changes: when there is no language view, the settings stay open and
    // only a toast appears.
    if (!_uiManager->HasPanelView("LanguagePanel")) {
        ShowToast("id_coming_soon");
        return;
    }
    // Must be set before Hide starts, because the panel's OnHide reads it to decide whether the
    // overlay stays.
    _isReturningToMainPanel = false;
    LanguagePanelOpenData openData;
    openData.Source = SOURCE;
    // The counterpart for the way back: the overlay is kept when the language panel closes too,
    // since the action below opens the settings again.
    openData.KeepPanelOverlayOnHide = true;
    openData.OnHideAction = [this] { ShowSettingsPanel(); };
    UIManager* ui = _uiManager;
    // The open data is captured by value because the task can outlast this method's local
    // variables.
    _uiManager->GetNewTask([this, ui, openData] { return Hide([ui, openData] { ui->ShowLanguagePanel(openData); }); })->Start();
}

void SettingsPanelController::ShowSettingsPanel() {
    if (_uiManager != nullptr) _uiManager->ShowSettingsPanel(SettingsPanelOpenData{});
}

// ---- service actions ----

void SettingsPanelController::ShowHelpCenterFullScreenPopup() {
    // The null check comes first, so a missing UI manager ends the call silently, while a missing
    // popup view also gives a log line and a toast.
    if (_uiManager == nullptr || !CanQueuePopup(HelpCenterFullScreenPopupController::VIEW_NAME)) return;
    HelpCenterFullScreenPopupOpenData openData;
    openData.Source = SOURCE;
    _uiManager->ShowHelpCenterFullScreenPopup(openData);
}

void SettingsPanelController::RestorePurchases() {
    // A missing purchase manager gives the player the same message as a failed restore.
    if (_iapManager == nullptr) {
        ShowToast("id_restore_purchases_failed");
        return;
    }
    _iapManager->RestorePurchases([this] { OnRestorePurchasesSuccess(); }, [this] { ShowToast("id_restore_purchases_failed"); });
}

void SettingsPanelController::OnRestorePurchasesSuccess() {
    // Refreshes the menu's remove-ads view, since a restore may have changed what the player owns.
    if (_uiManager != nullptr) _uiManager->RefreshRemoveAdsMenuView();
    ShowToast("id_restore_purchases_done");
}

void SettingsPanelController::PrivacyPolicy() {
    // When the page does not open, this is only logged; the player gets no toast. TermsOfUse works
    // the same way.
    if (!engine::platform::UrlOpener::Open(_privacyPolicyUrl))
        TavrixLog::Log("The privacy policy page was handed to the platform; nothing opened it here.", LOG_TAG);
}

void SettingsPanelController::TermsOfUse() {
    if (!engine::platform::UrlOpener::Open(_termsOfUseUrl))
        TavrixLog::Log("The terms of use page was handed to the platform; nothing opened it here.", LOG_TAG);
}

void SettingsPanelController::ShowDeleteAccountPopup() {
    if (_uiManager == nullptr || !CanQueuePopup(DeleteAccountPopupController::VIEW_NAME)) return;
    // Held by a shared pointer and moved into the queue, so the data lives on until the popup is
    // opened. The help centre above is shown directly and gets its data from a local object.
    auto openData = std::make_shared<DeleteAccountPopupOpenData>();
    openData->Source = SOURCE;
    _uiManager->AddPopupQueue(DeleteAccountPopupController::VIEW_NAME, std::move(openData),
                              PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

// Empty when there is no Firebase manager; the panel then shows the caption with nothing under it.
std::string SettingsPanelController::GetCustomerSupportId() const {
    return _firebaseManager != nullptr ? _firebaseManager->PlayerFirebaseId() : std::string();
}

// ---- the dimmed overlay under the panel ----

void SettingsPanelController::ShowPanelOverlay() {
    if (_uiManager == nullptr) return;
    // A tap on the overlay ends in HidePanel, just like the close button, so the _isShown check
    // there covers both.
    _uiManager->ActivatePanelOverlay(
        true, [this] { HandleOverlayPointerUp(); }, nullptr, 0.0f, OVERLAY_OPACITY, SoundType::UIClickNoSlide, true);
}

void SettingsPanelController::HidePanelOverlay() {
    if (_uiManager == nullptr) return;
    // Passes no tap action, so the one set by ShowPanelOverlay, which points to this controller,
    // is not handed over again.
    _uiManager->ActivatePanelOverlay(false, nullptr, nullptr, 0.0f, OVERLAY_OPACITY, SoundType::UIClickNoSlide, true);
}

// More than a query: a false result has already written a warning and shown the toast, so callers
// just return.
bool SettingsPanelController::CanQueuePopup(const char* viewName) const {
    if (_uiManager != nullptr && _uiManager->HasPopupView(viewName)) return true;
    TavrixLog::WarningLog(fmt::format("The {0} has no view yet; the settings stay.", viewName), LOG_TAG);
    ShowToast("id_coming_soon");
    return false;
}

void SettingsPanelController::ShowToast(const char* localizationKey) const {
    // Takes a key and not finished text. Without the toast service the message is dropped
    // silently.
    if (_toastTextService != nullptr) _toastTextService->ShowToastText(LocalizationSystem::Localize(localizationKey));
}
