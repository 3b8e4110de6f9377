#pragma once
#include "Core/UISystem/Panel/BasePanelController.h"

class TimeManager;
namespace engine::ui {
class RectTransform;
}

// The controller of the saga journey road panel. Its view is not built yet: it stays closed until
// it is, and what the UI manager routes to it finds nothing on screen to change.
class SagaJourneyPanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyPanel";
    static constexpr const char* SOURCE_NAME = "SagaJourneyPanelController";
    static constexpr const char* PANEL_EXPIRE_WATCH_TIMER_ID = "saga_journey_timer_panel_expire_watch";

    void DeclareMembers(InjectionMembers& members) override;

    // The panel's own road timers stop before a saga level starts; the road timer itself runs on.
    void SuspendRoadTimers();
    void UpdateCoinAmount(int coinAmount);
    engine::ui::RectTransform* GetInfoButtonRectTransform() const { return nullptr; }
    void SetInfoButtonTutorialClickMode(bool isTutorialActive) { (void)isTutorialActive; }

private:
    TimeManager* _timeManager = nullptr;  // injected when the scope has one
    int _coinAmount = 0;
};
