#pragma once
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "engine/scene/GameObject.h"

// Taking and giving back the board's pooled views. With a pool for T the object comes from it
// and goes back to it; a scope without pools (tools) builds and destroys them instead.
namespace BoardObjectPools {

template <class T>
T& Take(ObjectPoolManager* pools, engine::GameObject& parent) {
    if (T* pooled = pools != nullptr ? pools->GetIfPooled<T>() : nullptr) {
        pooled->GetGameObject().SetParent(&parent, false);
        pooled->GetGameObject().GetTransform().SetLocalPosition({});
        return *pooled;
    }
    return T::CreateInstance(parent);
}

template <class T>
void Return(ObjectPoolManager* pools, T& object) {
    if (pools != nullptr && pools->ReturnIfPooled<T>(object)) return;
    object.Reset();
    engine::GameObject::Destroy(object.GetGameObject());
}

// Fills T's pool once per process (the first gameplay scene does it).
template <class T>
void EnsurePool(ObjectPoolManager* pools, int initialSize) {
    if (pools == nullptr || pools->HasPool<T>()) return;
    pools->CreatePool<T>(initialSize, [](engine::GameObject& parent) -> T& { return T::CreateInstance(parent); });
}

}  // namespace BoardObjectPools
