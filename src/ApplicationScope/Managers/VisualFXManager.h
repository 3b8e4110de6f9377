#pragma once
#include <memory>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class PopupQueueService;

// Pooled one-shot effects of the application. World effects hang under "WorldVisualFXParent".
// Effects register their task here while they play so a reset can stop them. Main thread only.
class VisualFXManager final : public VorelManager {
public:
    static constexpr const char* WORLD_VISUAL_FX_PARENT_NAME = "WorldVisualFXParent";

    void CreateMembers(BaseScope& scope) override;  // the world-effects parent
    void DeclareMembers(InjectionMembers& members) override;
    void Reset() override;

    engine::GameObject* WorldVisualFXParent() const { return _worldVisualFXParent.Get(); }
    // A playing effect's task; holdsPopupQueue releases one queue hold when the effect is reset.
    void TrackEffectTask(std::shared_ptr<VorelTask> task, bool holdsPopupQueue);
    int ActiveEffectCount() const { return static_cast<int>(_activeEffects.size()); }

private:
    struct ActiveEffect {
        std::shared_ptr<VorelTask> task;
        bool holdsPopupQueue = false;
    };

    PopupQueueService* _popupQueueService = nullptr;  // injected
    engine::WeakRef<engine::GameObject> _worldVisualFXParent;
    std::vector<ActiveEffect> _activeEffects;
    std::shared_ptr<VorelTask> _leaderboardCurrencyCollectTask;
};
