#pragma once
#include "Core/ScopeSystem/VorelManager.h"
#include "engine/routine/Routine.h"

class CameraManager;
class IUIFeedback;

// Runs the warm-up object once behind the loading screen. Its start-up step does nothing.
class BakeManager final : public VorelManager {
public:
    static constexpr float WARM_UP_OBJECT_SCALE = 0.1f;

    void CreateMembers(BaseScope& scope) override;  // makes sure the warm-up template exists
    void DeclareMembers(InjectionMembers& members) override;

    // Instantiates the warm-up object under the application scope's container at 0.1 scale,
    // runs its bake with the main camera to the end, then destroys it.
    engine::Routine BakeVFXMaterials();
    int BakeCount() const { return _bakeCount; }

private:
    CameraManager* _cameraManager = nullptr;  // injected
    IUIFeedback* _uiFeedback = nullptr;       // injected when the scope has sound
    int _bakeCount = 0;
};
