#pragma once
#include "Core/UISystem/Panel/BasePanelController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelOpenData.h"

// The controller of the language panel. Its view is not built yet: it stays closed until it is.
// It keeps what it was opened with, the first-launch flag and the action run once a language
// is picked.
class LanguagePanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "LanguagePanel";

    void Show(const PanelOpenData& panelOpenData) override {
        if (const auto* data = dynamic_cast<const LanguagePanelOpenData*>(&panelOpenData)) _openData = *data;
        BasePanelController::Show(panelOpenData);
    }
    const LanguagePanelOpenData& GetOpenData() const { return _openData; }

private:
    LanguagePanelOpenData _openData;
};
