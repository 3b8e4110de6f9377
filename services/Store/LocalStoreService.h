#pragma once
#include <string>
#include <vector>

#include "services/Local/JsonLinesFile.h"
#include "services/Store/IStoreService.h"

namespace services {

// Stand-in store: ready at once; nothing is sold through it yet, so a player owns only what a
// test gives. A restore answers at once with the owned list. Calls go to services/store.jsonl.
class LocalStoreService final : public IStoreService {
public:
    LocalStoreService();
    bool IsReady() const override { return _ready; }
    void RestorePurchases(RestoreCallback onDone) override;

    // ---- test hooks ----
    void SetReady(bool ready) { _ready = ready; }
    void SetRestoreFails(bool fails) { _restoreFails = fails; }
    void SetOwnedProducts(std::vector<std::string> productIds) { _owned = std::move(productIds); }
    void ResetForTests() {
        _ready = true;
        _restoreFails = false;
        _owned.clear();
    }

private:
    JsonLinesFile _file;
    bool _ready = true;
    bool _restoreFails = false;
    std::vector<std::string> _owned;
};

}  // namespace services
