#pragma once
#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/UISystem/Panel/PanelOpenData.h"

class ExtraWordService;
class InGameBoosterManager;
class ObjectiveService;
class WeekendEventService;

// What the gameplay start hands the in-game panel for one level. The services belong to the
// gameplay scope (the weekend event's to the application) and outlive the panel's show.
struct InGamePanelOpenData : PanelOpenData {
    ::ExtraWordService* ExtraWordService = nullptr;
    ::WeekendEventService* WeekendEventService = nullptr;
    ::InGameBoosterManager* InGameBoosterManager = nullptr;
    ::ObjectiveService* ObjectiveService = nullptr;
    float GridBackgroundTopWorldY = 0.0f;  // world units; the grid-top notice sits above it
    bool IsNo3LetterLevel = false;         // no target word of exactly three letters
    bool IsBonusLevel = false;             // a bonus level whose timer still has time left
    bool IsFireworkBoosterAvailable = true;
    GameMode Mode = GameMode::Campaign;  // a daily puzzle is not a numbered level
};
