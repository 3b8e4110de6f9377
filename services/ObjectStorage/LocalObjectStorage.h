#pragma once
#include <filesystem>

#include "services/ObjectStorage/IObjectStorage.h"

namespace services {

// Stand-in object storage: objects are files under <persistent data folder>/services/object_storage.
// Keys are checked so that no key can leave that folder. Tests can make it unreachable.
class LocalObjectStorage final : public IObjectStorage {
public:
    bool Connect() override;
    bool IsConnected() const override { return _connected; }
    bool PutObject(std::string_view key, std::span<const uint8_t> bytes) override;
    std::optional<std::vector<uint8_t>> GetObject(std::string_view key) const override;
    std::vector<std::string> ListObjects(std::string_view prefix) const override;

    static std::filesystem::path Root();
    // A key of plain path segments ("logs/2026/a.log"); no "..", no absolute path, not empty.
    static bool IsSafeKey(std::string_view key);

    // ---- test hooks ----
    void SetUnreachable(bool unreachable) { _unreachable = unreachable; }

private:
    bool _connected = false;
    bool _unreachable = false;
};

}  // namespace services
