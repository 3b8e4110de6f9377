#pragma once
#include <memory>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/core/Event.h"

class TutorialManager;
class ToastTextService;
class UIManager;

// The back key (Escape on the desktop): listened for once a frame, each press reported and
// handled. A press closes what is on top (a popup, the settings, a saga overlay), leaves the
// level-completed screen or the level, and in the menu offers to quit. Main thread only.
class AndroidBackButtonManager final : public VorelManager {
public:
    static constexpr int BACK_BUTTON_UNLOCK_LEVEL = 5;           // below it the key does nothing
    static constexpr double BACK_BUTTON_COOLDOWN_SECONDS = 1.0;  // real time between handled presses
    static constexpr const char* SOURCE = "AndroidBackButtonManager";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // starts the listening task
    void Reset() override;       // stops it and forgets the last press

    void HandleBackButton();

    engine::Event<> OnBackButtonPressed;

private:
    engine::Routine ListenRoutine();
    bool IsIgnored() const;
    void ShowQuitGamePopup();

    UIManager* _uiManager = nullptr;                // injected, optional
    TutorialManager* _tutorialManager = nullptr;    // injected, optional
    ToastTextService* _toastTextService = nullptr;  // injected, optional
    std::shared_ptr<VorelTask> _backButtonTask;
    double _lastBackButtonRealtime = 0.0;  // real seconds since the start of the last counted press
};
