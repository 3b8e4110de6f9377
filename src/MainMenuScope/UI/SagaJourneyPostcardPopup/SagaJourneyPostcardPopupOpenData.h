#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct SagaJourneyPostcardPopupOpenData : PopupOpenData {};
