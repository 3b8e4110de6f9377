/*
 * Gives this popup its own open-data type, with no added fields.
 */
#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct LeaderboardInfoFullScreenPopupOpenData : PopupOpenData {};
