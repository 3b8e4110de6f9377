#pragma once
#include "Core/UISystem/Panel/BasePanelController.h"

namespace engine::ui {
class RectTransform;
}

// The controller of the leaderboard panel. Its view is not built yet: it stays closed until it is.
class LeaderboardPanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardPanel";
    engine::ui::RectTransform* GetInfoButtonRectTransform() const { return nullptr; }
    void SetInfoButtonTutorialClickMode(bool enabled) { (void)enabled; }
};
