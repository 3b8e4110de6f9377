#pragma once
#include "Core/UISystem/Panel/PanelOpenData.h"

// Opens the language panel: from the settings, or on the very first launch, where the first level
// starts once a language is picked (OnHideAction).
struct LanguagePanelOpenData : PanelOpenData {
    bool KeepPanelOverlayOnHide = false;
    bool IsFirstLaunchFlow = false;
};
