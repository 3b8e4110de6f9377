/*
 * Stores bundle bytes as plain files laid out as root, encoded name, version. Queries and commands
 * build their paths through the same two helpers, which refuse unsafe names and malformed versions
 * before the disk is touched. No index is kept in memory: what is cached is whatever the folders
 * hold at the moment of the call. Apart from the root path the object has no state, so changing
 * the root switches to another set of entries at once.
 */
#include "engine/io/BundleCache.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/EngineLog.h"
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"

namespace fs = std::filesystem;

namespace engine::io {
namespace {

bool IsPlainChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// One folder per name: the relative path is flattened into a single component, so names such as
// "a" and "a/b" never collide.
std::string EncodeName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (IsPlainChar(c)) {
            out += c;
        } else {
            // Bytes outside the plain set become %XX, so "a/b" gives "a%2Fb". The percent sign is
            // escaped too, as %25, which keeps different names from encoding alike. The unsigned
            // char cast stops a negative char from printing as a long hex number.
            out += fmt::format("%{0:02X}", static_cast<unsigned>(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// Letters and digits only, so a version is a single path component and can't be "..", hold a
// separator or match a file name with a dot.
bool IsValidVersion(std::string_view version) {
    return !version.empty() && version.size() <= 64 && std::all_of(version.begin(), version.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

}  // namespace

BundleCache::BundleCache(fs::path root) : _root(std::move(root)) {}

BundleCache& BundleCache::Shared() {
    static BundleCache cache;
    return cache;
}

// Depends on the name alone: the same name gives the same version whatever the bundle contains.
std::string BundleCache::VersionOf(std::string_view name) { return Crypto::Hash128Hex(name); }

// Worked out on each call, so an empty path given to SetRoot brings back the default folder.
fs::path BundleCache::Root() const { return _root.empty() ? Files::PersistentDir() / DEFAULT_FOLDER : _root; }

void BundleCache::SetRoot(fs::path root) { _root = std::move(root); }

std::optional<fs::path> BundleCache::NameDir(std::string_view name) const {
    if (!Files::IsSafeRelativeName(name)) {
        EngineWarning(fmt::format("Bundle cache refused an unsafe name of {0} bytes", name.size()));
        return std::nullopt;
    }
    return Root() / EncodeName(name);
}

// The one place where an entry's path is formed. None means refused, not absent; callers test for
// the file themselves.
std::optional<fs::path> BundleCache::EntryPath(std::string_view name, std::string_view version) const {
    if (!IsValidVersion(version)) {
        EngineWarning("Bundle cache refused a malformed version");
        return std::nullopt;
    }
    auto dir = NameDir(name);
    if (!dir) return std::nullopt;
    return *dir / std::string(version);
}

bool BundleCache::IsCached(std::string_view name, std::string_view version) const {
    auto path = EntryPath(name, version);
    return path && Files::IsFile(*path);
}

std::optional<fs::path> BundleCache::GetPath(std::string_view name, std::string_view version) const {
    auto path = EntryPath(name, version);
    if (!path || !Files::IsFile(*path)) return std::nullopt;
    return path;
}

std::optional<std::vector<uint8_t>> BundleCache::GetBytes(std::string_view name, std::string_view version) const {
    auto path = GetPath(name, version);
    if (!path) return std::nullopt;
    return Files::ReadAllBytes(*path);
}

std::vector<std::string> BundleCache::ListVersions(std::string_view name) const {
    std::vector<std::string> out;
    auto dir = NameDir(name);
    // A name that was never stored has no folder and gives an empty list.
    if (!dir || !Files::Exists(*dir)) return out;
    for (const auto& file : Files::ListFiles(*dir)) {
        std::string version = file.filename().string();
        if (IsValidVersion(version)) out.push_back(std::move(version));  // skips half-written temp files
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool BundleCache::Put(std::string_view name, std::string_view version, std::span<const uint8_t> bytes, std::string* error) {
    auto path = EntryPath(name, version);
    if (!path) {
        if (error) *error = "cache refused the entry name or version";
        return false;
    }
    if (!Files::WriteAllBytes(*path, bytes)) {
        if (error) *error = "Couldn't move cache data into place";
        return false;
    }
    return true;
}

bool BundleCache::ClearVersion(std::string_view name, std::string_view version) {
    auto path = EntryPath(name, version);
    return path && Files::Delete(*path);
}

bool BundleCache::ClearName(std::string_view name) {
    auto dir = NameDir(name);
    return dir && Files::DeleteRecursive(*dir);
}

bool BundleCache::ClearOthers(std::string_view name, std::string_view keepVersion) {
    // A malformed version could match no stored entry, so going on would delete every version,
    // including the one meant to be kept.
    if (!IsValidVersion(keepVersion)) return false;
    auto dir = NameDir(name);
    if (!dir) return false;
    bool ok = true;
    for (const auto& file : Files::ListFiles(*dir)) {
        // Delete stands before ok so that it still runs after an earlier failure; the other way
        // round, the first failure would end the clean-up. Names aren't filtered as in
        // ListVersions, so leftover temp files go too.
        if (file.filename().string() != keepVersion) ok = Files::Delete(file) && ok;
    }
    return ok;
}

bool BundleCache::Clear() { return Files::DeleteRecursive(Root()); }

}  // namespace engine::io
