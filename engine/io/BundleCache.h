#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// The download cache of content bundles under the persistent folder. An entry is {name, version}:
// the name is the relative bundle path, the version a 128-bit hash as 32 hex digits (VersionOf).
// Several versions of a name may be stored. Writes are atomic, so a crash mid-download leaves no
// half entry. Names that would leave the cache folder and versions that are not plain
// letters/digits are refused (logged, false/none). Error texts contain the word "cache".
class BundleCache {
public:
    struct Entry {
        std::string name;
        std::string version;
        bool operator==(const Entry&) const = default;
    };

    static constexpr const char* DEFAULT_FOLDER = "BundleCache";

    // root defaults to Files::PersistentDir() / DEFAULT_FOLDER, read when first needed.
    BundleCache() = default;
    explicit BundleCache(std::filesystem::path root);

    // The process-wide cache (default root). Tests may point it elsewhere with SetRoot.
    static BundleCache& Shared();

    static std::string VersionOf(std::string_view name);  // Crypto::Hash128Hex of the name
    static Entry EntryOf(std::string_view name) { return Entry{std::string(name), VersionOf(name)}; }

    std::filesystem::path Root() const;
    void SetRoot(std::filesystem::path root);

    // ---- Queries
    bool IsCached(std::string_view name, std::string_view version) const;
    std::optional<std::filesystem::path> GetPath(std::string_view name, std::string_view version) const;
    std::optional<std::vector<uint8_t>> GetBytes(std::string_view name, std::string_view version) const;
    std::vector<std::string> ListVersions(std::string_view name) const;  // sorted

    // ---- Commands
    bool Put(std::string_view name, std::string_view version, std::span<const uint8_t> bytes, std::string* error = nullptr);
    bool ClearVersion(std::string_view name, std::string_view version);
    bool ClearName(std::string_view name);  // every version of the name
    // Every version of the name except the given one.
    bool ClearOthers(std::string_view name, std::string_view keepVersion);
    bool Clear();  // the whole cache

private:
    std::optional<std::filesystem::path> NameDir(std::string_view name) const;
    std::optional<std::filesystem::path> EntryPath(std::string_view name, std::string_view version) const;

    std::filesystem::path _root;  // empty: default
};

}  // namespace engine::io
