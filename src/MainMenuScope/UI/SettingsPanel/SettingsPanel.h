/*
 * Declares the settings view, which holds references to its widgets and passes their taps to a
 * SettingsPanelController. The static functions register and build the widget tree, and the
 * overrides follow the panel's life from binding to showing, hiding and resetting. The only state
 * of its own is the controller pointer and the tap count for the support id.
 */
#pragma once
#include <array>
#include <string>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsButtonView.h"
#include "engine/scene/WeakRef.h"

class SettingsPanelController;
class VorelButton;
class VorelPressEffectButton;
class VorelText;
namespace engine {
class GameObject;
}

// The settings card: three switches, the service buttons, the two page links, delete account,
// and an invisible tap area that shows the support id on its sixth tap.
class SettingsPanel final : public BasePanel {
public:
    // Used both as the registered name of the template and as the name of its root object.
    // SettingsPanelController::VIEW_NAME holds the same text, so change them together.
    static constexpr const char* VIEW_NAME = "SettingsPanel";
    static constexpr int FIRE_BASE_ID_SHOW_AMOUNT = 6;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePanelController& panelController) override;
    void Reset() override;
    void OnShown(const PanelOpenData& panelOpenData) override;
    void OnHide() override;
    // Finishes at once: the panel has no hide animation to wait for.
    engine::Routine StartHideAnimation() override { co_return; }

    // ---- for tests and the screen check ----
    SettingsButtonView* GetSwitch(int index) const;  // 0 music, 1 sound, 2 vibration
    VorelButton* GetHideButton() const;
    VorelButton* GetLanguageButton() const;
    VorelButton* GetSupportButton() const;
    VorelButton* GetRestorePurchaseButton() const;
    VorelButton* GetSaveProgressButton() const;
    VorelButton* GetTermsOfUseButton() const { return _termsOfUseButton.Get(); }
    VorelButton* GetDeleteAccountButton() const { return _deleteAccountButton.Get(); }
    VorelButton* GetPrivacyButton() const { return _privacyButton.Get(); }
    VorelButton* GetFirebaseIdHiddenButton() const { return _firebaseIDHiddenButton.Get(); }
    bool IsSupportIdShown() const;
    const std::string& SupportIdText() const;
    const std::string& LanguageButtonText() const;
    // Goes back to 0 when the id is shown, so it does not tell how often the area was tapped in
    // total.
    int SupportIdTapCount() const { return _fireBaseIDShowClickAmount; }

private:
    void FirebaseIdShowCheck();

    // These references are filled by BuildTemplate and do not own the widgets. Get can return
    // null, so each use checks the result first.
    engine::WeakRef<VorelPressEffectButton> _hideButton;
    engine::WeakRef<VorelText> _headerText;
    std::array<engine::WeakRef<SettingsButtonView>, 3> _switches;  // music, sound, vibration
    engine::WeakRef<VorelPressEffectButton> _languageButton;
    engine::WeakRef<VorelPressEffectButton> _supportButton;
    engine::WeakRef<VorelPressEffectButton> _restorePurchaseButton;
    engine::WeakRef<VorelPressEffectButton> _saveProgressButton;
    engine::WeakRef<engine::GameObject> _firebaseIDPanel;
    engine::WeakRef<VorelButton> _firebaseIDHiddenButton;
    engine::WeakRef<VorelText> _firebaseIDText;
    engine::WeakRef<VorelButton> _termsOfUseButton;
    engine::WeakRef<VorelButton> _deleteAccountButton;
    engine::WeakRef<VorelButton> _privacyButton;
    // Not owned. Set by Initialize, and null until then or when the controller is of another type.
    SettingsPanelController* _panelController = nullptr;
    int _fireBaseIDShowClickAmount = 0;  // adds up across openings until the sixth tap
};
