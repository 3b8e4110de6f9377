#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/TimeSystem/TimeManager.h"

void SagaJourneyPanelController::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaJourneyPanelController, BasePanelController>().InjectOptional(_timeManager);
}

void SagaJourneyPanelController::SuspendRoadTimers() {
    if (_timeManager != nullptr) _timeManager->RemoveTimer(PANEL_EXPIRE_WATCH_TIMER_ID);
}

void SagaJourneyPanelController::UpdateCoinAmount(int coinAmount) { _coinAmount = coinAmount; }
