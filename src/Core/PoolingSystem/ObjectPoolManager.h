#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/IObjectPool.h"
#include "Core/PoolingSystem/ObjectPool.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

// One pool per pooled class, filled once at start-up. World pools wait under "PoolParent",
// interface pools under "PoolParentCanvas". Reached through ResourcesScope::GetObject and
// ReturnObject. Main thread only.
class ObjectPoolManager final : public VorelManager {
public:
    static constexpr int INITIAL_POOL_SIZE = 10;
    static constexpr int INITIAL_GAMEPLAY_OBJECT_POOL_SIZE = 1;
    static constexpr int INITIAL_VFX_POOL_SIZE = 8;
    static constexpr int INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE = 8;
    static constexpr int INITIAL_DICTIONARY_WORD_PAGE_POOL_SIZE = 2;

    // ---- lifecycle ----
    void CreateMembers(BaseScope& scope) override;  // the container and "PoolParent"
    void Initialize() override;                     // the interface pool parent

    // ---- pools ----
    // A pool for T under the world pool parent, filled at once. A second pool for T is refused.
    template <class T>
    void CreatePool(int initialSize, typename ObjectPool<T>::Template objectTemplate) {
        AddPool<T>(_worldPools, initialSize, std::move(objectTemplate), _poolParent.Get());
    }
    // The same under the interface pool parent.
    template <class T>
    void CreateUIPool(int initialSize, typename ObjectPool<T>::Template objectTemplate) {
        AddPool<T>(_uiPools, initialSize, std::move(objectTemplate), _poolCanvas.Get());
    }

    // An activated object of T's pool, or null (with an error line) when T has no pool.
    template <class T>
    T* Get() {
        ObjectPool<T>* pool = FindPool<T>();
        if (pool == nullptr) return nullptr;
        T* object = pool->GetObject();
        if (object != nullptr) object->GetGameObject().SetActive(true);
        return object;
    }

    // Gives the object back to T's pool; nothing happens (but an error line) without one.
    template <class T>
    void Return(T& object) {
        if (ObjectPool<T>* pool = FindPool<T>()) pool->ReturnObject(object);
    }

    template <class T>
    bool HasPool() const {
        return _worldPools.contains(typeid(T)) || _uiPools.contains(typeid(T));
    }

    // T's pool itself, or null (and no error line) without one.
    template <class T>
    ObjectPool<T>* PoolFor() {
        auto it = _worldPools.find(typeid(T));
        if (it == _worldPools.end()) {
            it = _uiPools.find(typeid(T));
            if (it == _uiPools.end()) return nullptr;
        }
        return static_cast<ObjectPool<T>*>(it->second.get());
    }

    engine::GameObject* PoolParent() const { return _poolParent.Get(); }
    engine::GameObject* PoolCanvas() const { return _poolCanvas.Get(); }

private:
    using PoolMap = std::unordered_map<std::type_index, std::unique_ptr<IObjectPool>>;

    template <class T>
    void AddPool(PoolMap& pools, int initialSize, typename ObjectPool<T>::Template objectTemplate, engine::GameObject* parent) {
        if (parent == nullptr || HasPool<T>()) {
            TavrixLog::ErrorLog(fmt::format("Pool for type {0} could not be created.", injection_detail::TypeName(typeid(T))),
                                "ObjectPoolManager");
            return;
        }
        auto pool = std::make_unique<ObjectPool<T>>(initialSize, std::move(objectTemplate), *parent);
        pool->Initialize();
        pools.emplace(typeid(T), std::move(pool));
    }

    template <class T>
    ObjectPool<T>* FindPool() {
        auto it = _worldPools.find(typeid(T));
        if (it == _worldPools.end()) {
            it = _uiPools.find(typeid(T));
            if (it == _uiPools.end()) {
                TavrixLog::ErrorLog(fmt::format("Pool for type {0} not found.", injection_detail::TypeName(typeid(T))),
                                    "ObjectPoolManager");
                return nullptr;
            }
        }
        return static_cast<ObjectPool<T>*>(it->second.get());
    }

    engine::WeakRef<engine::GameObject> _container;
    engine::WeakRef<engine::GameObject> _poolParent;
    engine::WeakRef<engine::GameObject> _poolCanvas;
    PoolMap _worldPools;
    PoolMap _uiPools;
};
