/*
 * A separate open-data type with no fields of its own.
 */
#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct DeleteAccountPopupOpenData : PopupOpenData {};
