#pragma once
#include "Core/UISystem/Panel/PanelOpenData.h"

// Opens the main panel; its Source routes the opening (see MainPanel's source names).
struct MainPanelOpenData : PanelOpenData {};
