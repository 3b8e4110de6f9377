#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// The object-storage client: get, put and list objects of one bucket. Main thread only.
class IObjectStorage {
public:
    virtual ~IObjectStorage() = default;
    virtual bool Connect() = 0;  // false when the server cannot be reached
    virtual bool IsConnected() const = 0;
    virtual bool PutObject(std::string_view key, std::span<const uint8_t> bytes) = 0;
    virtual std::optional<std::vector<uint8_t>> GetObject(std::string_view key) const = 0;
    virtual std::vector<std::string> ListObjects(std::string_view prefix) const = 0;

    static IObjectStorage& Current();
    static void SetCurrent(IObjectStorage* service);  // nullptr restores the stand-in
};

}  // namespace services
