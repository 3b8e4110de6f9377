/*
 * Gives the info popup an open-data type without extra fields.
 */
#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct SagaJourneyInfoFullScreenPopupOpenData : PopupOpenData {};
