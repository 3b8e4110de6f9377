/*
 * Stores each object as a file whose path under one root folder is its key. Connect has to succeed
 * first: until then puts return false, gets return none and lists are empty. Put and get also pass
 * the key through IsSafeKey before they touch the disk, and ListObjects turns file paths back into
 * keys of the same form.
 */
#include "services/ObjectStorage/LocalObjectStorage.h"

#include <atomic>

#include "engine/io/Files.h"

namespace services {
namespace {
std::atomic<IObjectStorage*> g_current{nullptr};

LocalObjectStorage& StandIn() {
    static LocalObjectStorage standIn;
    return standIn;
}
}  // namespace

IObjectStorage& IObjectStorage::Current() {
    IObjectStorage* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

void IObjectStorage::SetCurrent(IObjectStorage* service) { g_current = service; }

std::filesystem::path LocalObjectStorage::Root() { return engine::io::Files::PersistentDir() / "services" / "object_storage"; }

// Compares whole path segments, not substrings: "logs/../a" is refused while "a..b" is accepted.
bool LocalObjectStorage::IsSafeKey(std::string_view key) {
    if (key.empty()) return false;
    const std::filesystem::path path{std::string(key)};
    // Joining an absolute path to Root() with "/" would discard Root() altogether, so such keys
    // must be refused here.
    if (path.is_absolute() || path.has_root_name()) return false;
    for (const auto& part : path) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

bool LocalObjectStorage::Connect() {
    // SetUnreachable takes effect only here; an existing connection lasts until the next Connect.
    _connected = !_unreachable;
    return _connected;
}

bool LocalObjectStorage::PutObject(std::string_view key, std::span<const uint8_t> bytes) {
    if (!_connected || !IsSafeKey(key)) return false;
    const auto path = Root() / std::string(key);
    // A key such as "logs/2026/a.log" needs its folders "logs/2026" before the file can be
    // written.
    if (!engine::io::Files::CreateDirectories(path.parent_path())) return false;
    return engine::io::Files::WriteAllBytes(path, bytes);
}

std::optional<std::vector<uint8_t>> LocalObjectStorage::GetObject(std::string_view key) const {
    if (!_connected || !IsSafeKey(key)) return std::nullopt;
    return engine::io::Files::ReadAllBytes(Root() / std::string(key));
}

std::vector<std::string> LocalObjectStorage::ListObjects(std::string_view prefix) const {
    std::vector<std::string> keys;
    if (!_connected) return keys;
    std::error_code ec;
    const auto root = Root();
    // No root folder yet means an empty list, not an error.
    if (!std::filesystem::is_directory(root, ec)) return keys;
    // An error while stepping ends the walk, and the keys found so far are returned, in no
    // particular order.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The generic form uses "/" on every platform, so a listed key can be passed back to
        // GetObject.
        std::string key = std::filesystem::relative(it->path(), root, ec).generic_string();
        if (key.starts_with(prefix)) keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace services
