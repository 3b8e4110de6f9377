/*
 * Declares the panel as a view over weak references plus a small selection state. Its controller
 * calls Initialize once it has the panel and OnShown at each showing, and the rows call
 * ChangeSelectedLanguage. The getters below the public commands only expose that state and those
 * parts.
 */
#pragma once
#include "Core/LocalizationSystem/SystemLanguage.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "MainMenuScope/UI/LanguagePanel/LanguageButtonView.h"
#include "MainMenuScope/UI/LanguagePanel/LanguageScrollView.h"
#include "engine/scene/WeakRef.h"

class LanguagePanelController;
class VorelButton;
class VorelPressEffectButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// The language card: the one or two likeliest languages as large preview buttons, every
// language behind "other languages", and apply. The pending choice lives only here until apply.
class LanguagePanel final : public BasePanel {
public:
    static constexpr const char* VIEW_NAME = "LanguagePanel";

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // Nothing has to be created here: BuildTemplate makes the widgets and fills the references.
    void CreateMembers() override { _isScrollActive = false; }
    void Initialize(BasePanelController& panelController) override;
    void Reset() override;
    void OnShown(const PanelOpenData& panelOpenData) override;
    // The co_return makes this a coroutine that finishes without waiting, so hiding the card has
    // no animation of its own.
    engine::Routine StartHideAnimation() override { co_return; }
    engine::ui::Button* GetBackKeyButton() const override;

    // A language button was tapped.
    void ChangeSelectedLanguage(SystemLanguage language);

    // ---- for tests and the screen check ----
    SystemLanguage PendingSelectedLanguage() const { return _pendingSelectedLanguage; }
    bool IsScrollActive() const { return _isScrollActive; }
    bool IsSecondViewShown() const { return _showSecondView; }
    LanguageButtonView* GetFirstLanguageButtonView() const { return _firstLanguageButtonView.Get(); }
    LanguageButtonView* GetSecondLanguageButtonView() const { return _secondLanguageButtonView.Get(); }
    LanguageScrollView* GetLanguageScrollView() const { return _languageScrollView.Get(); }
    VorelButton* GetHideButton() const;
    VorelButton* GetOtherLanguagesButton() const { return _otherLanguagesButton.Get(); }
    VorelButton* GetApplyButton() const;

private:
    void SetupPreviewLanguageButtons();
    void OnHideButtonClicked();
    void OnOtherLanguagesButtonClicked();
    void OnApplyButtonClicked();

    // BuildTemplate fills these references. Code that uses one has to check Get() for null first.
    engine::WeakRef<VorelPressEffectButton> _hideButton;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelButton> _otherLanguagesButton;
    engine::WeakRef<VorelPressEffectButton> _applyButton;
    engine::WeakRef<engine::ui::RectTransform> _previewButtonsParentRect;
    engine::WeakRef<LanguageButtonView> _firstLanguageButtonView;
    engine::WeakRef<LanguageButtonView> _secondLanguageButtonView;
    engine::WeakRef<LanguageScrollView> _languageScrollView;
    // Not owned; null before Initialize or when the controller is of another type.
    LanguagePanelController* _panelController = nullptr;
    // The device and country languages are inputs read again at each showing. The first and second
    // view languages are what was derived from them for the two buttons.
    SystemLanguage _deviceLanguage = SystemLanguage::English;
    SystemLanguage _countryLanguage = SystemLanguage::English;
    SystemLanguage _firstViewLanguage = SystemLanguage::English;
    SystemLanguage _secondViewLanguage = SystemLanguage::English;
    // The language that Apply will hand over. Closing the card drops it, since the next showing
    // sets it anew.
    SystemLanguage _pendingSelectedLanguage = SystemLanguage::English;
    bool _isScrollActive = false;
    // Whether _secondViewLanguage is valid for this showing; check it before comparing with that
    // language.
    bool _showSecondView = false;
};
