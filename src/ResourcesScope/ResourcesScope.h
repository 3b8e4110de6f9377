#pragma once
#include <memory>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Data/ScopeTransferData.h"
#include "engine/routine/Routine.h"

// The facade through which every subsystem reaches loaded things. For now it holds only the
// object pools; the level supply, templates, UI resources and bundles join it here.
class ResourcesScope final : public BaseScope {
public:
    explicit ResourcesScope(BaseScope* parentScope);

    engine::Routine Initialize(std::shared_ptr<ScopeTransferData> data) override;  // data unused
    engine::Routine Reset() override;
    void OnApplicationPause(bool pauseStatus) override { (void)pauseStatus; }
    void DeclareMembers(InjectionMembers& members) override;

    bool AreResourcesReady() const { return _areResourcesReady; }

    // ---- pools ----
    // An activated pooled object of T, or null when T has no pool.
    template <class T>
    T* GetObject() {
        return _objectPoolManager != nullptr ? _objectPoolManager->Get<T>() : nullptr;
    }
    // Users give pooled objects back and never destroy them.
    template <class T>
    void ReturnObject(T& object) {
        if (_objectPoolManager != nullptr) _objectPoolManager->Return<T>(object);
    }

private:
    ObjectPoolManager* _objectPoolManager = nullptr;  // injected from the application registry
    bool _areResourcesReady = false;
};
