#pragma once
#include "Core/LocalizationSystem/SystemLanguage.h"

// One entry of the language panel's list.
struct LanguageData {
    SystemLanguage Language = SystemLanguage::English;
    bool IsSelected = false;
};
