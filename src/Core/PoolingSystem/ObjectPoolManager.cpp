#include "Core/PoolingSystem/ObjectPoolManager.h"

void ObjectPoolManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    engine::GameObject& container = engine::GameObject::Create("ObjectPoolManagerContainer", &GetGameObject());
    _container = &container;
    _poolParent = &engine::GameObject::Create("PoolParent", &container);
    _worldPools.clear();
    _uiPools.clear();
}

void ObjectPoolManager::Initialize() {
    // Stands in for the parent canvas of the resources scope until the interface layer gives
    // one; the pools themselves are created by their owners' start-up.
    if (_poolCanvas.Get() == nullptr && _container.Get() != nullptr) {
        _poolCanvas = &engine::GameObject::Create("PoolParentCanvas", _container.Get());
    }
}
