#pragma once
#include "Core/UISystem/Panel/BasePanelController.h"

// The controller of the language panel. Its view is not built yet: it stays closed until it is.
class LanguagePanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "LanguagePanel";
};
