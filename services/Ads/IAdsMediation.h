#pragma once
#include <functional>

namespace services {

// What start-up needs of the ads mediation service: its initialisation and the consent flow.
// Callbacks arrive on the main thread, in a later frame than the call. Main thread only.
class IAdsMediation {
public:
    virtual ~IAdsMediation() = default;
    // Starts the service; onInitialized runs once it reports itself ready.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsGdprRegion() const = 0;
    virtual bool HasSupportedConsentPlatform() const = 0;
    virtual bool IsUserConsentSet() const = 0;
    // Shows the consent form; onCompleted runs when the user has answered it.
    virtual void ShowConsentForm(std::function<void()> onCompleted) = 0;

    // The installed service (the local stand-in unless a test installs another).
    static IAdsMediation& Current();
    static void SetCurrent(IAdsMediation* service);  // nullptr restores the stand-in
};

}  // namespace services
