#pragma once
#include <memory>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/core/Event.h"

// Listens for the back key (Escape on the desktop) once a frame and reports each press.
class AndroidBackButtonManager final : public VorelManager {
public:
    void Initialize() override;  // starts the listening task
    void Reset() override;       // stops it

    engine::Event<> OnBackButtonPressed;

private:
    engine::Routine ListenRoutine();

    std::shared_ptr<VorelTask> _listenTask;
};
