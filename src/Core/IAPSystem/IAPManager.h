#pragma once
#include <memory>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"

// In-app purchases. Start-up connects to the store in the background and returns at once.
class IAPManager final : public VorelManager {
public:
    void Initialize() override;
    void Reset() override;

    bool IsStoreConnected() const { return _isStoreConnected; }
    int CatalogProductCount() const { return _catalogProductCount; }

private:
    engine::Routine ConnectRoutine();

    std::shared_ptr<VorelTask> _connectTask;
    bool _isStoreConnected = false;
    int _catalogProductCount = 0;
};
