#pragma once
#include <functional>
#include <string>
#include <vector>

namespace services {

// What the game asks of the platform's in-app store so far: the products the player owns, the
// way a restore gets them back (the owned-product list on Android, the store's restore on iOS).
// Callbacks run on the main thread.
class IStoreService {
public:
    using RestoreCallback = std::function<void(bool success, std::vector<std::string> ownedProductIds)>;

    virtual ~IStoreService() = default;
    virtual bool IsReady() const = 0;
    virtual void RestorePurchases(RestoreCallback onDone) = 0;

    static IStoreService& Current();
    static void SetCurrent(IStoreService* service);  // nullptr restores the stand-in
};

}  // namespace services
