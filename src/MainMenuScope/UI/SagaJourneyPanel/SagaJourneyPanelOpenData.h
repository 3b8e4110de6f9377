/*
 * Open data for the saga road panel, adding nothing to PanelOpenData.
 */
#pragma once
#include "Core/UISystem/Panel/PanelOpenData.h"

struct SagaJourneyPanelOpenData : PanelOpenData {};
