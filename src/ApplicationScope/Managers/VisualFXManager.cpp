#include "ApplicationScope/Managers/VisualFXManager.h"

#include <algorithm>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "engine/scene/GameObject.h"

void VisualFXManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    engine::GameObject& parent = engine::GameObject::Create(WORLD_VISUAL_FX_PARENT_NAME, &GetGameObject());
    parent.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    _worldVisualFXParent = &parent;
}

void VisualFXManager::DeclareMembers(InjectionMembers& members) {
    members.Of<VisualFXManager, VorelManager>().Inject(_popupQueueService);
}

void VisualFXManager::TrackEffectTask(std::shared_ptr<VorelTask> task, bool holdsPopupQueue) {
    std::erase_if(_activeEffects, [](const ActiveEffect& effect) { return effect.task == nullptr || effect.task->IsDone(); });
    _activeEffects.push_back(ActiveEffect{std::move(task), holdsPopupQueue});
}

void VisualFXManager::Reset() {
    for (ActiveEffect& effect : _activeEffects) {
        if (effect.task != nullptr && !effect.task->IsDone()) {
            effect.task->Stop();
            if (effect.holdsPopupQueue && _popupQueueService != nullptr) _popupQueueService->Release();
        }
    }
    _activeEffects.clear();
    if (_leaderboardCurrencyCollectTask != nullptr) _leaderboardCurrencyCollectTask->Stop();
    _leaderboardCurrencyCollectTask.reset();
}
