#pragma once
#include <vector>

#include "Core/LocalizationSystem/LanguageData.h"
#include "Core/UISystem/Panel/BasePanelController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelOpenData.h"

class LanguagePanel;

// The language choice: from the settings (closing returns there) or on the very first launch,
// where the panel cannot be closed without a choice and the first level follows. A real change
// clears the level in play, reloads the texts and the level lists and reopens the menu with
// "language_change". Main thread only.
class LanguagePanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "LanguagePanel";
    static constexpr const char* LANGUAGE_CHANGE_SOURCE = "language_change";
    static constexpr float OVERLAY_OPACITY = 150.0f / 255.0f;

    // ---- lifecycle ----
    void Initialize(BasePanel* panel) override;
    void Show(const PanelOpenData& panelOpenData) override;

    // ---- commands ----
    void ApplyLanguage(SystemLanguage pendingSelectedLanguage);
    void HidePanel();  // through the UI manager, then the resolved hide action
    // The open data's OnHideAction, else the main panel with an empty source; turning the panel
    // overlay off first unless the opener keeps it.
    Action ResolveOnHideAction() const;

    // ---- queries ----
    // The seven languages in panel order, only the selected one marked.
    static std::vector<LanguageData> GetActiveLanguageList(SystemLanguage selectedLanguage);
    const LanguagePanelOpenData& GetOpenData() const { return _openData; }
    bool IsFirstLaunchFlow() const { return _openData.IsFirstLaunchFlow; }
    LanguagePanel* GetLanguagePanel() const { return _languagePanel; }
    // Whether a changed language is being applied (the menu reopens behind the loading screen).
    bool IsApplying() const { return _isApplying; }

private:
    // The player's level in play set aside, then the texts and the level lists of the new language.
    static engine::Routine ReloadRoutine(UIManager* uiManager);
    engine::Routine ApplyChangedRoutine();
    engine::Routine ApplyInPlaceRoutine(bool changed);
    void SetPanelOverlay(bool isActive);

    LanguagePanelOpenData _openData;
    LanguagePanel* _languagePanel = nullptr;
    bool _isApplying = false;
};
