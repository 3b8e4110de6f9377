#pragma once
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "engine/scene/GameObject.h"

// Taking and giving back the board's pooled views. With a pool for T the object comes from it
// and goes back to it; a scope without pools (tools) builds and destroys them instead.
namespace BoardObjectPools {

// T's pool, or null without one: a caller taking or giving back many looks it up once.
template <class T>
ObjectPool<T>* PoolFor(ObjectPoolManager* pools) {
    return pools != nullptr ? pools->PoolFor<T>() : nullptr;
}

template <class T>
T& Take(ObjectPool<T>* pool, engine::GameObject& parent) {
    if (T* pooled = pool != nullptr ? pool->GetObject() : nullptr) {
        pooled->GetGameObject().SetActive(true);
        pooled->GetGameObject().SetParent(&parent, false);
        pooled->GetGameObject().GetTransform().SetLocalPosition({});
        return *pooled;
    }
    return T::CreateInstance(parent);
}

template <class T>
void Return(ObjectPool<T>* pool, T& object) {
    if (pool != nullptr) {
        pool->ReturnObject(object);
        return;
    }
    object.Reset();
    engine::GameObject::Destroy(object.GetGameObject());
}

template <class T>
T& Take(ObjectPoolManager* pools, engine::GameObject& parent) {
    return Take<T>(PoolFor<T>(pools), parent);
}

template <class T>
void Return(ObjectPoolManager* pools, T& object) {
    Return<T>(PoolFor<T>(pools), object);
}

// Fills T's pool once per process (the first gameplay scene does it).
template <class T>
void EnsurePool(ObjectPoolManager* pools, int initialSize) {
    if (pools == nullptr || pools->HasPool<T>()) return;
    pools->CreatePool<T>(initialSize, [](engine::GameObject& parent) -> T& { return T::CreateInstance(parent); });
}

}  // namespace BoardObjectPools
