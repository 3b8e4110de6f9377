/*
 * Instantiates the warm-up template, lets its MaterialBaker run with the main camera and the sound
 * feedback, and destroys the object afterwards. CreateMembers registers the template and so has to
 * come before BakeVFXMaterials. If no baker can be had, the bake is skipped with a warning and
 * loading can go on.
 */
#include "ApplicationScope/Managers/BakeManager.h"

#include "ApplicationScope/Managers/CameraManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Utility/MaterialBaker.h"
#include "Core/UISystem/Interfaces/IUIFeedback.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"

void BakeManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    MaterialBaker::RegisterTemplate();
}

void BakeManager::DeclareMembers(InjectionMembers& members) {
    members.Of<BakeManager, VorelManager>().Inject(_cameraManager).InjectOptional(_uiFeedback);
}

engine::Routine BakeManager::BakeVFXMaterials() {
    // The tween library registers itself with the frame loop on first use; nothing to start here.
    ResourcesScope* resources = GetResourcesScope();
    // Without a resources scope an empty template is used, and its result goes through the same
    // null checks below.
    const auto bakerTemplate = resources != nullptr ? resources->GetMaterialBakerTemplate() : TemplateRegistry::ObjectTemplate{};
    engine::GameObject* object = bakerTemplate.Instantiate(&Scope()->Container());
    MaterialBaker* baker = object != nullptr ? object->GetComponent<MaterialBaker>() : nullptr;
    if (baker == nullptr) {
        TavrixLog::WarningLog("No warm-up object to bake.", "BakeManager");
        if (object != nullptr) engine::GameObject::Destroy(*object);
        co_return;
    }
    object->GetTransform().SetLocalScale({WARM_UP_OBJECT_SCALE, WARM_UP_OBJECT_SCALE, WARM_UP_OBJECT_SCALE});
    // The object may be destroyed while the bake is awaited, so it is looked up again before
    // Destroy.
    engine::WeakRef<engine::GameObject> kept(object);
    baker->SetSoundWarmUp(_uiFeedback);
    co_await baker->Bake(_cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr);
    // Reached only after a bake has run to its end; skipped ones are not counted.
    ++_bakeCount;
    if (engine::GameObject* alive = kept.Get()) engine::GameObject::Destroy(*alive);
}
