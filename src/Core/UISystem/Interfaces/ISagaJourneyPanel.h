#pragma once
#include <string>

#include "engine/routine/Routine.h"

// What the UI manager asks of the saga journey's road panel, which the saga subsystem builds and
// registers with UIManager::SetSagaJourneyPanel.
class ISagaJourneyPanel {
public:
    virtual ~ISagaJourneyPanel() = default;

    virtual bool IsSagaJourneyPanelOpen() const = 0;
    virtual void ShowSagaJourneyPanel(const std::string& source) = 0;
    // Cancels its waits and timers and hides the panel; ends when it is hidden.
    virtual engine::Routine HideSagaJourneyPanel() = 0;
    virtual void BringToFront() = 0;
    // Locks or unlocks its navigation while the game returns from a saga level.
    virtual void SetTransitionInputLocked(bool isLocked) = 0;
};
