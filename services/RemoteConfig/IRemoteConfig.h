#pragma once
#include <optional>
#include <string_view>

#include "services/RemoteConfig/RemoteConfigValue.h"

namespace services {

// What the game needs of the remote-configuration service: whether it has started, and the
// activated value of a key. Main thread only.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual bool IsStarted() const = 0;
    // The activated value, or none when the service holds no entry for the key.
    virtual std::optional<RemoteConfigValue> GetValue(std::string_view key) const = 0;
};

}  // namespace services
