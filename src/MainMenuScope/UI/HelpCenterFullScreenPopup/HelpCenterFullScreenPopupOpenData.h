/*
 * Gives the help centre its own open-data type, without added fields.
 */
#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct HelpCenterFullScreenPopupOpenData : PopupOpenData {};
