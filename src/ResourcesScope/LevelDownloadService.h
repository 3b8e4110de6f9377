#pragma once
#include <functional>
#include <set>
#include <string>

#include "Core/ScopeSystem/VorelService.h"
#include "engine/routine/Routine.h"

// Fetches campaign and daily level files that do not ship with the game into the
// downloaded-levels folder: primary content host first, the fallback host second. A body is kept
// only when it decodes as a level, and it reaches its final name in one rename, so a cut or
// damaged download never leaves a file behind. Main thread; every routine may be stopped, and a
// stopped download releases its claim on the file. Log tag "LevelDownloadService".
class LevelDownloadService final : public VorelService {
public:
    using BoolCallback = std::function<void(bool)>;
    using LevelIdByIndex = std::function<int(int levelIndex)>;
    using LevelListLength = std::function<int()>;

    static constexpr const char* LOG_TAG = "LevelDownloadService";
    static constexpr int PREFETCH_LOOKAHEAD_OFFSET = 100;
    static constexpr int PREFETCH_COUNT = 10;
    // A level load waits on the request behind a loading screen, so a host that stalls is given
    // up on. Setting "level_download_timeout_seconds" (env LETTERBREAK_LEVEL_DOWNLOAD_TIMEOUT_SECONDS).
    static constexpr const char* TIMEOUT_SETTING = "level_download_timeout_seconds";
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 30.0;

    // ---- downloads ----
    // Reports true when the file is (now) in the downloaded folder; nothing is fetched when it
    // already is. Waits while another routine downloads the same file. The callback may be null.
    engine::Routine DownloadLevel(int levelId, BoolCallback callback);
    // One GET of address; on success with a body that decodes as a level, the file write.
    engine::Routine SendDownloadRequest(std::string address, int levelId, std::string localPath, BoolCallback callback);
    // Downloads, one after another, the missing files of the campaign indices
    // currentLevelIndex + 100 .. + 109 (ids through getLevelIdByIndex, so they follow the list's
    // looping). Failures are skipped.
    engine::Routine EnsureUpcomingLevelsPrefetched(int currentLevelIndex, LevelIdByIndex getLevelIdByIndex,
                                                   LevelListLength getLevelListLength);

    // ---- files ----
    engine::Routine IsEmbeddedLevel(int levelId, BoolCallback callback);  // packaged (file service)
    bool IsDownloadedLevel(int levelId) const;
    void DeleteDownloadedLevel(int levelId);  // logs only when a file was deleted
    std::string GetDownloadedLevelPath(int levelId) const;
    std::string GetEmbeddedLevelPath(int levelId) const;
    static std::string GetCurrentLanguageFolder();

    // Remote relative paths being downloaded right now; one set for the whole process.
    static bool IsDownloadActive(const std::string& remoteRelativePath);
    static double DownloadTimeoutSeconds();

private:
    static std::set<std::string>& ActiveDownloads();
};
