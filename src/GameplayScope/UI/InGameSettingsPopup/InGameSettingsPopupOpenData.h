/*
 * Gives the settings popup an open-data type that adds no fields.
 */
#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct InGameSettingsPopupOpenData : PopupOpenData {};
