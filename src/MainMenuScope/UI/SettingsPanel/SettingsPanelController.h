#pragma once
#include <string>

#include "Core/UISystem/Panel/BasePanelController.h"
#include "MainMenuScope/UI/SettingsPanel/ISettingsToggleController.h"

class FirebaseManager;
class IAPManager;
class MusicManager;
class SettingsPanel;
class SoundManager;
class ToastTextService;

// The menu's settings: the music, sound and vibration switches and the player's service actions
// (language, help centre, restoring purchases, the two web pages, deleting the account, the
// hidden support id). Shown over the dimmed panel overlay; a tap on the overlay or the close
// button returns to the main panel. Main thread only.
class SettingsPanelController final : public BasePanelController, public ISettingsToggleController {
public:
    static constexpr const char* VIEW_NAME = "SettingsPanel";
    // Configuration: the addresses of the two web pages.
    static constexpr const char* TERMS_OF_USE_URL_SETTING = "terms_of_use_url";
    static constexpr const char* PRIVACY_POLICY_URL_SETTING = "privacy_policy_url";
    static constexpr float OVERLAY_OPACITY = 150.0f / 255.0f;

    SettingsPanelController();

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void CreateMembers(UIManager& uiManager) override;
    void Initialize(BasePanel* panel) override;
    engine::Routine Reset() override;
    void Show(const PanelOpenData& panelOpenData) override;
    engine::Routine Hide(Action onComplete) override;
    void HandleOverlayPointerUp() override { HidePanel(); }

    // ---- queries ----
    bool IsShown() const { return _isShown; }  // from Show until Hide or Reset
    bool IsReturningToMainPanel() const { return _isReturningToMainPanel; }
    bool IsSettingEnabled(int settingsButtonIndex) const;  // the stored value is 1
    std::string GetCustomerSupportId() const;
    std::string GetBackendId() const { return {}; }
    const std::string& TermsOfUseUrl() const { return _termsOfUseUrl; }
    const std::string& PrivacyPolicyUrl() const { return _privacyPolicyUrl; }
    SettingsPanel* GetSettingsPanel() const { return _settingsPanel; }

    // ---- commands ----
    // Stores the switch (1 or 0) at once and applies it: sound and music at once, vibration is
    // read before each vibration.
    void ToggleSetting(int settingsButtonIndex, bool isOn) override;
    void HidePanel();  // then the main panel
    void ShowLanguagePanel();
    void ShowSettingsPanel();
    void ShowHelpCenterFullScreenPopup();
    void RestorePurchases();
    void OnRestorePurchasesSuccess();
    void PrivacyPolicy();
    void TermsOfUse();
    void ShowDeleteAccountPopup();
    // Saving progress to an account is not offered: the tap changes nothing and says so.
    void SaveProgress() const { ShowToast("id_coming_soon"); }
    void ShowPanelOverlay();
    void HidePanelOverlay();

private:
    // False (and a toast saying so) when that popup's screen is not built yet.
    bool CanQueuePopup(const char* viewName) const;
    void ShowToast(const char* localizationKey) const;

    FirebaseManager* _firebaseManager = nullptr;    // injected
    IAPManager* _iapManager = nullptr;              // injected
    SoundManager* _soundManager = nullptr;          // injected
    MusicManager* _musicManager = nullptr;          // injected
    ToastTextService* _toastTextService = nullptr;  // injected
    std::string _termsOfUseUrl;
    std::string _privacyPolicyUrl;
    SettingsPanel* _settingsPanel = nullptr;
    bool _isReturningToMainPanel = true;
    bool _isShown = false;
};
