/*
 * Fetches single level files from the content hosts into the persistent folder and prefetches
 * those that lie ahead in the campaign. DownloadLevel waits for a running download of the same
 * file, looks at the disk, claims the remote path and then tries the hosts in turn through
 * SendDownloadRequest. That routine decodes the body as a test before it writes it. The claims sit
 * in one set shared by the whole process, so separate service objects do not fetch the same file
 * at once.
 */
#include "ResourcesScope/LevelDownloadService.h"

#include <charconv>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "Core/AssetSystem/Services/VorelFileService.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "ResourcesScope/LevelConstants.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/net/HttpWait.h"

namespace {

// Holds a remote path in the active set for as long as the routine frame that owns it lives,
// so a download that ends, fails or is stopped never leaves a waiter stuck.
class ActiveDownloadClaim {
public:
    // Copying is disabled below because a second owner of the same path would erase the claim
    // while the first still needs it. The set is held by reference and has to outlive the claim,
    // as the static one in ActiveDownloads does.
    ActiveDownloadClaim(std::set<std::string>& set, std::string path) : _set(set), _path(std::move(path)) { _set.insert(_path); }
    ~ActiveDownloadClaim() { _set.erase(_path); }
    ActiveDownloadClaim(const ActiveDownloadClaim&) = delete;
    ActiveDownloadClaim& operator=(const ActiveDownloadClaim&) = delete;

private:
    std::set<std::string>& _set;
    std::string _path;
};

}  // namespace

std::set<std::string>& LevelDownloadService::ActiveDownloads() {
    static std::set<std::string> activeDownloads;
    return activeDownloads;
}

bool LevelDownloadService::IsDownloadActive(const std::string& remoteRelativePath) {
    return ActiveDownloads().contains(remoteRelativePath);
}

double LevelDownloadService::DownloadTimeoutSeconds() {
    return engine::io::Settings::GetSeconds(TIMEOUT_SETTING, DEFAULT_TIMEOUT_SECONDS);
}

std::string LevelDownloadService::GetCurrentLanguageFolder() { return LocalizationSystem::GetSelectedLanguageString(); }

std::string LevelDownloadService::GetDownloadedLevelPath(int levelId) const {
    return LevelConstants::GetDownloadedLevelPath(GetCurrentLanguageFolder(), levelId);
}

std::string LevelDownloadService::GetEmbeddedLevelPath(int levelId) const {
    return LevelConstants::GetEmbeddedLevelPath(GetCurrentLanguageFolder(), levelId);
}

bool LevelDownloadService::IsDownloadedLevel(int levelId) const {
    const std::string path = GetDownloadedLevelPath(levelId);
    return !path.empty() && engine::io::Files::IsFile(path);
}

engine::Routine LevelDownloadService::IsEmbeddedLevel(int levelId, BoolCallback callback) {
    const std::string path = GetEmbeddedLevelPath(levelId);
    bool exists = false;
    // The lambda writes into this routine's frame, which stays alive while it is suspended on the
    // co_await.
    if (!path.empty()) co_await VorelFileService::IsFileExist(path, [&exists](bool found) { exists = found; });
    if (callback) callback(exists);
}

void LevelDownloadService::DeleteDownloadedLevel(int levelId) {
    // Also covers a refused language, since an empty path never counts as downloaded.
    if (!IsDownloadedLevel(levelId)) return;
    if (engine::io::Files::Delete(GetDownloadedLevelPath(levelId))) {
        TavrixLog::Log(fmt::format("Deleted downloaded level: {0}", levelId), LOG_TAG);
    }
}

engine::Routine LevelDownloadService::DownloadLevel(int levelId, BoolCallback callback) {
    // The language is read once, so the remote and the local path belong together even if the
    // player switches language while this routine waits.
    const std::string language = GetCurrentLanguageFolder();
    const std::string relativePath = LevelConstants::GetRemoteLevelRelativePath(language, levelId);
    const std::string localPath = LevelConstants::GetDownloadedLevelPath(language, levelId);
    if (relativePath.empty() || localPath.empty()) {
        if (callback) callback(false);
        co_return;
    }

    while (IsDownloadActive(relativePath)) co_await engine::NextFrame();
    // Checked after the wait, not before it: the routine waited for may just have saved this file.
    // If it failed instead, this one goes on and tries for itself.
    if (engine::io::Files::IsFile(localPath)) {
        if (callback) callback(true);
        co_return;
    }

    // Nothing suspends between the wait loop's last test and this line, so on the main thread two
    // routines cannot both find the path free and claim it.
    const ActiveDownloadClaim claim(ActiveDownloads(), relativePath);
    bool ok = false;
    const auto take = [&ok](bool result) { ok = result; };
    co_await SendDownloadRequest(AssetBundleManager::GetRemoteAssetUrl(relativePath), levelId, localPath, take);
    // The second host is asked after any failure of the first, including a body that did not
    // decode or a file that could not be written.
    if (!ok) {
        co_await SendDownloadRequest(AssetBundleManager::GetFallbackRemoteAssetUrl(relativePath), levelId, localPath, take);
    }
    // Runs while the claim is still held, so IsDownloadActive is still true for this path inside
    // the callback. Waiting routines can go on once this frame is gone.
    if (callback) callback(ok);
}

// The strings and the callback are taken by value so that the routine's frame owns them across its
// suspension. The callback reports once on each way out, unless the routine is stopped.
engine::Routine LevelDownloadService::SendDownloadRequest(std::string address, int levelId, std::string localPath,
                                                          BoolCallback callback) {
    if (address.empty()) {
        if (callback) callback(false);
        co_return;
    }
    const std::string shownAddress = engine::net::HttpRequest::SafeAddress(address);  // no credentials in the log
    TavrixLog::Log(fmt::format("[Level] Downloading: {0} ({1})", levelId, shownAddress), LOG_TAG);
    // Owned by this frame: a stopped routine cancels the transfer with it.
    std::unique_ptr<engine::net::HttpRequest> request = engine::net::Http::Get(address);
    // The timeout has to be set before Send for it to cover the whole transfer.
    request->SetTimeout(DownloadTimeoutSeconds());
    request->Send();
    co_await engine::net::Wait(*request);

    if (!request->Succeeded()) {
        TavrixLog::WarningLog(
            fmt::format("[Level] Download failed for {0}: {1} URL: {2}", levelId, request->Error(), shownAddress), LOG_TAG);
        if (callback) callback(false);
        co_return;
    }
    // The bytes are moved out into a local, so the request can be released before the decoding and
    // the file write.
    std::vector<uint8_t> body = request->TakeBytes();
    request.reset();
    if (body.empty()) {
        if (callback) callback(false);
        co_return;
    }

    // A body that is not a level (cut gzip, an error page served as 200) is refused before it
    // can be written, so the next load asks the hosts again instead of failing on a bad file.
    std::string decodeError;
    if (LevelCompressionUtility::ReadLevelFile(body, &decodeError) == nullptr) {
        TavrixLog::WarningLog(fmt::format("[Level] Download failed for {0}: {1} URL: {2}", levelId, decodeError, shownAddress),
                              LOG_TAG);
        TavrixCrashlytics::SendNonFatalLog(fmt::format("Downloaded level {0} refused: {1}", levelId, decodeError), true);
        if (callback) callback(false);
        co_return;
    }
    // Written to a temporary file and renamed over the target in one step.
    if (!engine::io::Files::WriteAllBytes(localPath, body)) {
        TavrixLog::WarningLog(
            fmt::format("[Level] Download failed for {0}: {1} URL: {2}", levelId, "the file could not be written", shownAddress),
            LOG_TAG);
        if (callback) callback(false);
        co_return;
    }
    TavrixLog::Log(fmt::format("[Level] Saved to local: {0}", levelId), LOG_TAG);
    if (callback) callback(true);
}

engine::Routine LevelDownloadService::EnsureUpcomingLevelsPrefetched(int currentLevelIndex, LevelIdByIndex getLevelIdByIndex,
                                                                     LevelListLength getLevelListLength) {
    // A missing function or an empty list ends the prefetch before an id is asked for.
    if (!getLevelIdByIndex || !getLevelListLength || getLevelListLength() <= 0) co_return;
    for (int i = 0; i < PREFETCH_COUNT; ++i) {
        // From index 5 this asks for 105 to 114. In a looping list several of these may give the
        // same id; once it is on disk, the check below skips the repeats.
        const int levelId = getLevelIdByIndex(currentLevelIndex + PREFETCH_LOOKAHEAD_OFFSET + i);
        if (levelId == LevelConstants::UNDEFINED_VALUE) continue;
        bool embedded = false;
        co_await IsEmbeddedLevel(levelId, [&embedded](bool found) { embedded = found; });
        if (embedded || IsDownloadedLevel(levelId)) continue;
        // Awaited inside the loop, so one file is fetched at a time. Passing no callback drops the
        // result, and a failed level does not stop the ones after it.
        co_await DownloadLevel(levelId, nullptr);
    }
}
