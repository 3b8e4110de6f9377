#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

// Texts in the order the caller built them.
using AdsEventParameters = std::vector<std::pair<std::string, std::string>>;

// The ads mediation service's event tracker: a name and an optional dictionary of texts.
class IAdsEventTracker {
public:
    virtual ~IAdsEventTracker() = default;
    virtual void TrackEvent(std::string_view name, const std::optional<AdsEventParameters>& parameters) = 0;

    static IAdsEventTracker& Current();
    static void SetCurrent(IAdsEventTracker* tracker);  // nullptr restores the stand-in
};

}  // namespace services
