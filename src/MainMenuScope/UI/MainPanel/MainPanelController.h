#pragma once
#include "Core/UISystem/Panel/BasePanelController.h"

class CoinHolderView;
namespace engine { class Transform; }
namespace engine::ui { class RectTransform; }

// The controller of the main panel. Its view is not built yet: it stays closed until it is.
class MainPanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "MainPanel";
    // None until the panel's view is built.
    CoinHolderView* GetCoinHolderView() const { return nullptr; }
    engine::Transform* GetCoinImageTransform() const { return nullptr; }
    engine::ui::RectTransform* GetDailyPuzzleButtonRectTransform() const { return nullptr; }
    void SetDailyPuzzleButtonTutorialClickMode(bool) {}
    void SetDailyPuzzleButtonParentLayoutGroupEnabled(bool) {}
    engine::ui::RectTransform* GetSagaJourneyButtonRectTransform() const { return nullptr; }
    void SetSagaJourneyMenuViewTutorialClickMode(bool) {}
    engine::ui::RectTransform* GetLeaderboardMenuViewRectTransform() const { return nullptr; }
    void SetLeaderboardMenuViewTutorialClickMode(bool) {}
    void SetEventsLeftPanelLayoutGroupEnabled(bool) {}
};
