#pragma once
#include <string>

#include "Core/ScopeSystem/VorelManager.h"
#include "engine/core/Event.h"

class PopupQueueService;

// Tutorials: their stored steps and the runtime state of the one that runs. At start-up it
// listens to the popup queue so the wrong-move hint hides while a popup shows. Main thread only.
class TutorialManager final : public VorelManager {
public:
    static constexpr int GAMEPLAY_TUTORIAL_FINISHED_STEP = 3;

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;

    // False once the gameplay tutorial has finished (step 3); true on level 1, and on level 2
    // only at step 2.
    bool IsGameplayTutorialPendingForCurrentLevel() const;
    bool IsWrongMoveHintHiddenByPopup() const { return _isWrongMoveHintHiddenByPopup; }

private:
    PopupQueueService* _popupQueueService = nullptr;  // injected
    engine::Event<const std::string&>::Connection _popupShownConnection;
    engine::Event<>::Connection _queueEmptiedConnection;
    bool _isWrongMoveHintHiddenByPopup = false;
};
