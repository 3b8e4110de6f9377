#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

#include "Core/PoolingSystem/IObjectPool.h"
#include "Core/PoolingSystem/IPoolable.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"

// The pool of one object template. Idle objects wait deactivated under the pool parent; they are
// taken from the front and returned at the back, so the first returned is the first reused. The
// pool grows when it hands out a fresh object that later comes back, and never shrinks.
template <class T>
class ObjectPool final : public IObjectPool {
    static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<IPoolable, T>,
                  "a pooled class is a component implementing IPoolable");

public:
    // Builds one new instance under the given parent and returns its T component.
    using Template = std::function<T&(engine::GameObject& parent)>;

    ObjectPool(int initialSize, Template objectTemplate, engine::GameObject& poolParent)
        : _initialSize(initialSize), _template(std::move(objectTemplate)), _poolParent(&poolParent) {}

    void Initialize() override {
        for (int i = 0; i < _initialSize; ++i) {
            if (T* object = CreateInstance()) {
                static_cast<IPoolable&>(*object).SetIdleInPool(true);
                _idle.emplace_back(object);
            }
        }
    }

    // An idle object, or a new one when none is idle; deactivated either way. Null only when the
    // template builds nothing or the pool parent is gone.
    T* GetObject() {
        while (!_idle.empty()) {
            T* object = _idle.front().Get();
            _idle.pop_front();
            if (object == nullptr) continue;  // an idle object destroyed meanwhile is dropped
            static_cast<IPoolable&>(*object).SetIdleInPool(false);
            return object;
        }
        return CreateInstance();
    }

    void ReturnObject(T& object) {
        if (static_cast<IPoolable&>(object).IsIdleInPool()) {
            TavrixLog::ErrorLog("Dangerous attempt to return a pool object that has already been returned once, investigate.",
                                "Zenthar Error!");
            return;
        }
        static_cast<IPoolable&>(object).Reset();
        engine::GameObject& gameObject = object.GetGameObject();
        gameObject.SetActive(false);
        // The whole pose is set right after, so the old world pose need not be kept.
        gameObject.SetParent(_poolParent.Get(), false);
        engine::Transform& transform = gameObject.GetTransform();
        transform.SetRotationZ(0.0f);
        transform.SetLocalScale(engine::Vector3::One());
        transform.SetPosition(engine::Vector3{});
        static_cast<IPoolable&>(object).SetIdleInPool(true);
        _idle.emplace_back(&object);
    }

    size_t IdleCount() const { return _idle.size(); }

private:
    T* CreateInstance() {
        engine::GameObject* parent = _poolParent.Get();
        if (parent == nullptr || !_template) return nullptr;
        T& object = _template(*parent);
        object.GetGameObject().SetActive(false);
        return &object;
    }

    int _initialSize;
    Template _template;
    engine::WeakRef<engine::GameObject> _poolParent;
    std::deque<engine::WeakRef<T>> _idle;
};
