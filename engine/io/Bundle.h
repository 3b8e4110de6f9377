#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;
struct zip_source;

namespace engine::io {

// A content bundle: a zip archive of named assets (names are relative paths with '/').
// Opened from a file or from bytes already in memory (a download). Thread-safe.
class Bundle {
public:
    struct OpenResult {
        std::unique_ptr<Bundle> bundle;  // null on failure
        std::string error;               // why, when bundle is null
        explicit operator bool() const { return bundle != nullptr; }
    };
    // One asset to pack: its name inside the bundle and its contents.
    using Asset = std::pair<std::string, std::vector<uint8_t>>;

    static constexpr const char* EXTENSION = ".abundle";
    // The largest entry of each kind: a picture, a text (JSON, plain text), anything else. A
    // bundle holding a larger entry is refused when opened, so a small archive that inflates
    // to gigabytes is never read.
    static constexpr uint64_t MAX_PICTURE_ASSET_SIZE = 16ull * 1024 * 1024;
    static constexpr uint64_t MAX_TEXT_ASSET_SIZE = 4ull * 1024 * 1024;
    static constexpr uint64_t MAX_OTHER_ASSET_SIZE = 16ull * 1024 * 1024;
    static constexpr uint64_t MAX_BUNDLE_CONTENT_SIZE = 64ull * 1024 * 1024;  // all entries together
    static uint64_t MaxAssetSize(std::string_view assetName);

    // ---- Construction
    // A damaged or missing archive gives an error value (also logged), never a throw. With
    // verifyEntries every entry is read through once and its checksum checked, so a download
    // with one damaged entry is refused before it is kept.
    static OpenResult OpenFile(const std::filesystem::path& path, bool verifyEntries = false);
    static OpenResult OpenBytes(std::vector<uint8_t> bytes, std::string name = "(memory)", bool verifyEntries = false);
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // ---- Packing
    // Zip archive bytes of the assets in the given order; none (error set) on an unsafe or
    // duplicate name. Timestamps are fixed so the same input gives the same bytes.
    static std::optional<std::vector<uint8_t>> Pack(const std::vector<Asset>& assets, std::string* error = nullptr);
    // Pack, then write atomically to path.
    static bool PackToFile(const std::filesystem::path& path, const std::vector<Asset>& assets, std::string* error = nullptr);

    // ---- Queries
    const std::string& Name() const { return _name; }                           // file path or given name
    const std::vector<std::string>& AssetNames() const { return _assetNames; }  // archive order
    bool Contains(std::string_view assetName) const;
    // Contents of the named asset; none (logged) when absent or unreadable.
    std::optional<std::vector<uint8_t>> LoadBytes(std::string_view assetName) const;
    std::optional<std::string> LoadText(std::string_view assetName) const;

private:
    Bundle() = default;
    static OpenResult OpenSource(zip_source* source, std::string name, bool verifyEntries);
    // Reads the entry at index to its end (checksum included); the error text when it fails.
    std::optional<std::string> VerifyEntry(uint64_t index) const;

    mutable std::mutex _mutex;  // libzip archives are not safe for concurrent reads
    zip* _archive = nullptr;
    std::vector<uint8_t> _bytes;  // backing store when opened from memory
    std::string _name;
    std::vector<std::string> _assetNames;
};

}  // namespace engine::io
