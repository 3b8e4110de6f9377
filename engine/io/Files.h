#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// The two folders the game knows: the read-only assets folder shipped with it and the persistent
// data folder that survives updates. All operations log failures through engine::EngineLog and
// return a fallback; none throws. Safe to call from any thread.
class Files {
public:
    // ---- Folders
    // Assets: SetAssetsDir, else $LETTERBREAK_ASSETS_DIR, else "data" beside the working folder.
    static std::filesystem::path AssetsDir();
    // Persistent: SetPersistentDir, else $LETTERBREAK_DATA_DIR, else $XDG_DATA_HOME/letterbreak,
    // else ~/.local/share/letterbreak. Not created until something is written there.
    static std::filesystem::path PersistentDir();
    static void SetAssetsDir(std::filesystem::path path);      // empty path restores the default
    static void SetPersistentDir(std::filesystem::path path);  // empty path restores the default

    // ---- Names from outside (level ids, languages, bundle names)
    // True for a non-empty relative name of '/'-separated parts with no "", ".", ".." part, no
    // backslash, no NUL and no root; such a name cannot leave the folder it is joined under.
    static bool IsSafeRelativeName(std::string_view relative);
    // root / relative, or none (logged) when the name is not safe.
    static std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& root, std::string_view relative);

    // ---- Queries
    static bool Exists(const std::filesystem::path& path);  // file or folder
    static bool IsFile(const std::filesystem::path& path);
    static std::optional<uint64_t> FileSize(const std::filesystem::path& path);
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path);
    // UTF-8 text as stored, less a leading byte-order mark.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    // Full paths of the regular files / folders directly in dir, sorted by name; empty on error.
    static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& dir);
    static std::vector<std::filesystem::path> ListDirectories(const std::filesystem::path& dir);

    // ---- Commands
    // Atomic replace: writes a temp file in the same folder, flushes it to disk, renames it over
    // the target. On failure the old file is untouched. Creates missing parent folders.
    static bool WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text);
    // True when the file (or empty folder) is gone afterwards, including when it never existed.
    static bool Delete(const std::filesystem::path& path);
    static bool DeleteRecursive(const std::filesystem::path& path);
    static bool CreateDirectories(const std::filesystem::path& path);  // true when it exists after
};

}  // namespace engine::io
