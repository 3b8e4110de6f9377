#pragma once
#include <memory>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/core/Event.h"

class TutorialManager;
class UIManager;

// The back key (Escape on the desktop): listened for once a frame, each press reported and
// handled. A press closes what is on top (a popup, the settings, a saga overlay), leaves the
// level-completed screen or the level, and in the menu offers to quit. Main thread only.
class AndroidBackButtonManager final : public VorelManager {
public:
    static constexpr double MIN_PRESS_INTERVAL = 1.0;  // seconds of frame time between handled presses
    static constexpr int MIN_CAMPAIGN_LEVEL = 5;       // below it the key does nothing
    static constexpr const char* SOURCE = "AndroidBackButtonManager";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // starts the listening task
    void Reset() override;       // stops it

    void HandleBackButton();

    engine::Event<> OnBackButtonPressed;

private:
    engine::Routine ListenRoutine();
    bool IsIgnored() const;

    UIManager* _uiManager = nullptr;              // injected, optional
    TutorialManager* _tutorialManager = nullptr;  // injected, optional
    std::shared_ptr<VorelTask> _listenTask;
    double _lastPressTime = -MIN_PRESS_INTERVAL;
};
