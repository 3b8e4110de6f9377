#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"

// In-app purchases. Start-up connects to the store in the background and returns at once.
class IAPManager final : public VorelManager {
public:
    void Initialize() override;
    void Reset() override;

    using Action = std::function<void()>;

    // Gets back what the player owns (the owned-product list on Android, the store's restore on
    // iOS): an owned remove-ads product is applied again (no-ads flag, purchaser mark, banner
    // removed), stored at once, then onRestoreSuccess runs. When the store is not ready or the
    // restore fails, onRestoreFailed runs instead (the screens say so).
    void RestorePurchases(Action onRestoreSuccess, Action onRestoreFailed = {});

    bool IsStoreConnected() const { return _isStoreConnected; }
    int CatalogProductCount() const { return _catalogProductCount; }

private:
    engine::Routine ConnectRoutine();
    void ApplyRestoredProducts(const std::vector<std::string>& ownedProductIds);

    std::shared_ptr<VorelTask> _connectTask;
    bool _isStoreConnected = false;
    int _catalogProductCount = 0;
};
