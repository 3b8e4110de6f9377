/*
 * Finds asset bundles and takes assets out of them. DownloadAssetBundle prefers a bundle in the
 * local assets folder, then the download cache, then the primary host and last the fallback host;
 * PrefetchRemoteAssetBundle only fills the cache. The text, sprite and template loaders read from
 * the assets folder alone. The routines pass results on through callbacks and share two
 * process-wide items: the set of paths being downloaded, which keeps two routines off one path,
 * and the text of the last request error, which decides on a retry. Sprite and template loads also
 * share a registry of open bundles.
 */
#include "Core/AssetSystem/Managers/AssetBundleManager.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Core/AssetSystem/Services/VorelFileService.h"
#include "ResourcesScope/AssetBundlePaths.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"
#include "engine/loop/Time.h"
#include "engine/net/Http.h"
#include "engine/net/HttpWait.h"

namespace {

// What a log line or a report may show of a location: an address without credentials or query,
// a plain path as it is.
std::string ShownAddress(const std::string& location) {
    return location.find("://") == std::string::npos ? location : engine::net::HttpRequest::SafeAddress(location);
}

}  // namespace

namespace {

using engine::io::Bundle;
using engine::io::BundleCache;
using engine::io::Files;
constexpr const char* TAG = AssetBundleManager::LOG_TAG;

// Process-wide: a remote path is downloaded by one routine at a time.
std::set<std::string, std::less<>>& ActiveRemoteDownloads() {
    // Built on first use. The std::less<> comparator lets a string_view be looked up without first
    // making a string of it.
    static std::set<std::string, std::less<>> active;
    return active;
}

// One slot for the whole process. SendRemoteAssetBundleRequest empties it on entry and fills it on
// failure, so the text describes the latest such request and has to be read before another one
// starts.
std::optional<std::string>& LastRequestError() {
    static std::optional<std::string> error;
    return error;
}

// Takes a path out of the active set when the routine ends, however it ends.
class ActiveDownloadGuard {
public:
    // The set holds a path once, whatever the number of guards, and the first guard to die removes
    // it. Wait until IsRemoteDownloadActive is false before making one for the same path.
    explicit ActiveDownloadGuard(std::string path) : _path(std::move(path)) { ActiveRemoteDownloads().insert(_path); }
    ~ActiveDownloadGuard() {
        auto& active = ActiveRemoteDownloads();
        // The path may already be gone, since ResetForTests empties the set while a routine can
        // still hold its guard.
        if (auto it = active.find(_path); it != active.end()) active.erase(it);
    }
    // A copy would take the path out of the set when it died, while the first guard still stood
    // for a running download.
    ActiveDownloadGuard(const ActiveDownloadGuard&) = delete;
    ActiveDownloadGuard& operator=(const ActiveDownloadGuard&) = delete;

private:
    std::string _path;
};

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed: std::tolower is undefined for negative values, which a
    // signed char gives for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view lowerPrefix) {
    return text.size() >= lowerPrefix.size() && ToLowerAscii(text.substr(0, lowerPrefix.size())) == lowerPrefix;
}

// A location fetched by request rather than opened as a file.
bool IsUrlLocation(std::string_view location) {
    // The schemes jar: and file: are matched in lower case only, http: and https: in either case.
    // Everything else, such as "/data/a.bundle", is opened as a file.
    return location.starts_with("jar:") || location.starts_with("file:") || StartsWithIgnoreCase(location, "http:") ||
           StartsWithIgnoreCase(location, "https:");
}

// Turns "//a/b" into "a/b", so a leading slash does not make the path absolute when it is joined.
// The result is a view into the argument and must not outlive it.
std::string_view StripLeadingSlashes(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return path;
}

// One uncached bundle request for a URL location. http(s) goes through the HTTP client; a file
// address is read from disk; the packaged-archive scheme does not exist off the device.
struct UrlBundleResult {
    AssetBundleManager::BundlePtr bundle;
    std::string error;
};

// The location is taken by value because the routine goes on after suspending. The out object
// belongs to the caller and has to live until the routine ends; callers keep it in their own frame
// while they await. On return either the bundle or the error is set.
engine::Routine RequestBundleAt(std::string location, UrlBundleResult* out) {
    std::optional<std::vector<uint8_t>> bytes;
    if (StartsWithIgnoreCase(location, "http:") || StartsWithIgnoreCase(location, "https:")) {
        auto request = engine::net::Http::Get(location);
        request->SetTimeout(AssetBundleManager::RequestTimeoutSeconds());
        request->Send();
        co_await engine::net::Wait(*request);
        if (!request->Succeeded()) {
            // The error is given a text even when the request has none, so that reports have a
            // reason to show.
            out->error = request->Error().empty() ? std::string("request failed") : request->Error();
            co_return;
        }
        bytes = request->TakeBytes();
    } else if (location.starts_with("file:")) {
        std::string_view path = std::string_view(location).substr(5);
        if (path.starts_with("//")) path.remove_prefix(2);
        bytes = Files::ReadAllBytes(std::string(path));
        if (!bytes) {
            out->error = "Cannot read " + location;
            co_return;
        }
    } else {
        out->error = "Unsupported bundle address: " + location;
        co_return;
    }
    auto opened = Bundle::OpenBytes(std::move(*bytes), location, true);
    if (!opened) {
        out->error = opened.error;
        co_return;
    }
    out->bundle = std::move(opened.bundle);
}

// The download of one bundle into the cache, without opening it. False with the error text set.
engine::Routine DownloadIntoCache(std::string url, AssetBundleManager::CacheEntry entry, bool* ok, std::string* error) {
    *ok = false;
    // Both hosts and the retry come through here with the same entry, so the cache key does not
    // depend on the address the bytes came from.
    auto request = engine::net::Http::Get(url);
    request->SetTimeout(AssetBundleManager::RequestTimeoutSeconds());
    request->Send();
    co_await engine::net::Wait(*request);
    if (!request->Succeeded()) {
        *error = request->Error().empty() ? std::string("request failed") : request->Error();
        co_return;
    }
    std::vector<uint8_t> bytes = request->TakeBytes();
    // The bytes have been taken out, so the request is released before the archive is opened.
    request.reset();
    // Only a download whose every entry reads back is kept: an error page or a cut archive
    // stored here would be reported present for good.
    auto opened = Bundle::OpenBytes(bytes, entry.name, true);
    if (!opened) {
        *error = "The downloaded data is not a readable bundle: " + opened.error;
        co_return;
    }
    // The bundle was opened only to test the bytes. It is dropped before they are written, and the
    // bytes remain because OpenBytes was given them without a move.
    opened.bundle.reset();
    // When the store fails, Put leaves its reason in error and ok stays false from the first line.
    // The caller uses that text to decide whether clearing the cache and trying again makes sense.
    if (!BundleCache::Shared().Put(entry.name, entry.version, bytes, error)) co_return;
    *ok = true;
}

// For load and download failures worth a non-fatal report. Bad arguments and a missing host
// setting are only logged.
void ReportError(const std::string& message) {
    TavrixLog::ErrorLog(message, TAG);
    TavrixCrashlytics::SendNonFatalLog(message, false);
}

}  // namespace

// ---- lifecycle ----

void AssetBundleManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _assetBundles.clear();
}

void AssetBundleManager::Initialize() { VorelManager::Initialize(); }

void AssetBundleManager::Reset() {
    VorelManager::Reset();
    _assetBundles.clear();  // the bundles go with every asset they still hold
}

// ---- remote addresses ----

std::string AssetBundleManager::PRIMARY_REMOTE_BASE_URL() { return engine::io::Settings::Get(PRIMARY_HOST_SETTING); }
std::string AssetBundleManager::FALLBACK_REMOTE_BASE_URL() { return engine::io::Settings::Get(FALLBACK_HOST_SETTING); }

// Joins the parts with single slashes: "env", "plat" and "/ui/a.bundle" give
// "env/plat/ui/a.bundle". The two folder names are used as given, so they must not end in a slash.
std::string AssetBundleManager::BuildRemoteAssetKey(std::string_view environmentFolder, std::string_view platformFolder,
                                                    std::string_view relativeAssetPath) {
    return fmt::format("{0}/{1}/{2}", environmentFolder, platformFolder, StripLeadingSlashes(relativeAssetPath));
}

std::string AssetBundleManager::BuildRemoteAssetUrl(std::string_view baseUrl, std::string_view relativeAssetPath) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.remove_suffix(1);
    // An empty base, or one made of slashes alone, gives an empty address. The loaders read that
    // as "host not configured" and skip it without a request.
    if (baseUrl.empty()) return {};
    const char* environment = DefineSymbolUtility::IsReleaseMode() ? AssetBundlePaths::REMOTE_RELEASE_FOLDER
                                                                   : AssetBundlePaths::REMOTE_DEVELOPMENT_FOLDER;
    // Two folders exist here: every platform other than iOS gets the Android one.
    const char* platform =
        DefineSymbolUtility::IsIOS() ? AssetBundlePaths::REMOTE_IOS_FOLDER : AssetBundlePaths::REMOTE_ANDROID_FOLDER;
    return fmt::format("{0}/{1}", baseUrl, BuildRemoteAssetKey(environment, platform, relativeAssetPath));
}

std::string AssetBundleManager::GetRemoteAssetUrl(std::string_view relativeAssetPath) {
    return BuildRemoteAssetUrl(PRIMARY_REMOTE_BASE_URL(), relativeAssetPath);
}

std::string AssetBundleManager::GetFallbackRemoteAssetUrl(std::string_view relativeAssetPath) {
    return BuildRemoteAssetUrl(FALLBACK_REMOTE_BASE_URL(), relativeAssetPath);
}

// Gives nullopt when the joined path is refused, so callers check the result before they use it.
std::optional<std::filesystem::path> AssetBundleManager::GetLocalBundlePath(std::string_view relativeBundlePath) {
    return Files::SafeJoin(Files::AssetsDir() / ASSET_RESOURCES_PATH, StripLeadingSlashes(relativeBundlePath));
}

// ---- download cache ----

AssetBundleManager::CacheEntry AssetBundleManager::GetCachedAssetBundle(std::string_view relativeBundlePath) {
    return BundleCache::EntryOf(relativeBundlePath);
}

double AssetBundleManager::RequestTimeoutSeconds() {
    return engine::io::Settings::GetSeconds(TIMEOUT_SETTING, DEFAULT_TIMEOUT_SECONDS);
}

bool AssetBundleManager::IsRemoteBundleCached(std::string_view relativeBundlePath) {
    const CacheEntry entry = GetCachedAssetBundle(relativeBundlePath);
    return BundleCache::Shared().IsCached(entry.name, entry.version);
}

void AssetBundleManager::ClearCachedAssetBundle(std::string_view relativeBundlePath) {
    BundleCache& cache = BundleCache::Shared();
    // Each stored version is cleared before the name itself, so versions left by earlier content
    // go too, not only the one now wanted.
    for (const std::string& version : cache.ListVersions(relativeBundlePath)) cache.ClearVersion(relativeBundlePath, version);
    cache.ClearName(relativeBundlePath);
}

// Does nothing while the wanted version is stored. Otherwise the other versions under the name are
// cleared before the download, which keeps old content from piling up but also means that a failed
// download leaves no older copy to fall back on.
void AssetBundleManager::PrepareCacheBeforeDownload(const CacheEntry& cachedBundle) {
    if (!BundleCache::Shared().IsCached(cachedBundle.name, cachedBundle.version)) ClearCachedAssetBundle(cachedBundle.name);
}

// Judges by the wording of the error, without regard to case: "Destination exists" is true,
// "request failed" is false, and a missing or empty text is false. A changed error text can
// therefore switch a retry on or off.
bool AssetBundleManager::IsCacheRelatedError(std::optional<std::string_view> error) {
    if (!error || error->empty()) return false;
    const std::string lower = ToLowerAscii(*error);
    return lower.find("cache") != std::string::npos || lower.find("destination exists") != std::string::npos ||
           lower.find("couldn't move cache data") != std::string::npos;
}

// ---- bundles ----

engine::Routine AssetBundleManager::IsLocalBundleAvailable(std::string relativeBundlePath, BoolCallback onComplete) {
    const auto localPath = GetLocalBundlePath(relativeBundlePath);
    // A path that cannot be joined counts as not available, which is answered through the callback
    // and not logged as an error.
    if (!localPath) {
        if (onComplete) onComplete(false);
        co_return;
    }
    co_await VorelFileService::IsFileExist(localPath->string(), std::move(onComplete));
}

// Entry point for a whole bundle: it checks the path, then picks the local or the remote route. A
// failure reaches onLoaded as nullptr, so the caller gets an answer either way. The arguments are
// values because the routine outlives the call that made it.
engine::Routine AssetBundleManager::DownloadAssetBundle(std::string relativeBundlePath, BundleCallback onLoaded) {
    if (relativeBundlePath.empty()) {
        TavrixLog::ErrorLog("Relative bundle path is null or empty", TAG);
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    // The path names a file in two folders and a cache entry: it must stay inside them.
    if (!Files::IsSafeRelativeName(StripLeadingSlashes(relativeBundlePath))) {
        TavrixLog::ErrorLog("Relative bundle path is not a plain relative path: " + relativeBundlePath, TAG);
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    bool isLocal = false;
    // The lambda writes into this routine's frame, which stays alive during the await. The
    // callback has to run before the awaited routine ends, or isLocal would still be false.
    co_await IsLocalBundleAvailable(relativeBundlePath, [&isLocal](bool available) { isLocal = available; });
    if (isLocal) {
        TavrixLog::Log("[AssetBundle] Loading from local: " + relativeBundlePath, TAG);
        const auto localPath = GetLocalBundlePath(relativeBundlePath);
        // The path can be dereferenced without a check: isLocal is true only after
        // IsLocalBundleAvailable got a path from the same call.
        co_await LoadAssetBundleFromPath(localPath->string(), std::move(onLoaded), relativeBundlePath);
        co_return;
    }
    co_await LoadAssetBundleFromRemote(relativeBundlePath, std::move(onLoaded));
}

engine::Routine AssetBundleManager::LoadAssetBundleFromPath(std::string bundleLocation, BundleCallback onLoaded,
                                                            std::string logBundleName) {
    if (bundleLocation.empty()) {
        TavrixLog::ErrorLog("Bundle location is null or empty", TAG);
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    // The name serves logs and reports only. When the caller gives none, the location stands in
    // for it, shortened by ShownAddress if it is an address.
    const std::string name = logBundleName.empty() ? ShownAddress(bundleLocation) : logBundleName;
    if (IsUrlLocation(bundleLocation)) {
        UrlBundleResult result;
        co_await RequestBundleAt(bundleLocation, &result);
        if (!result.bundle) {
            ReportError("[AssetBundle] Failed to load " + name + ": " + result.error);
            if (onLoaded) onLoaded(nullptr);
            co_return;
        }
        TavrixLog::Log("[AssetBundle] Loaded from local: " + name, TAG);
        // Ownership passes to the callback. With no callback the bundle is closed when this
        // routine ends.
        if (onLoaded) onLoaded(std::move(result.bundle));
        co_return;
    }
    auto opened = Bundle::OpenFile(bundleLocation);
    if (!opened) {
        ReportError("[AssetBundle] Failed to load local bundle " + name + " from " + bundleLocation);
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    TavrixLog::Log("[AssetBundle] Loaded from local: " + name, TAG);
    if (onLoaded) onLoaded(std::move(opened.bundle));
}

engine::Routine AssetBundleManager::LoadAssetBundleFromRemote(std::string relativeBundlePath, BundleCallback onLoaded) {
    const CacheEntry entry = GetCachedAssetBundle(relativeBundlePath);
    const std::string primaryUrl = GetRemoteAssetUrl(relativeBundlePath);
    const std::string fallbackUrl = GetFallbackRemoteAssetUrl(relativeBundlePath);
    // This comes before the look into the cache, so with neither host configured a stored copy is
    // not used either. One configured host is enough to go on.
    if (primaryUrl.empty() && fallbackUrl.empty()) {
        TavrixLog::ErrorLog("[AssetBundle] No content host is configured; cannot load " + relativeBundlePath, TAG);
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }

    // Polled once a frame, with no time limit, while another routine downloads the path.
    if (IsRemoteDownloadActive(relativeBundlePath)) {
        TavrixLog::Log("[AssetBundle] Waiting for in-progress download: " + relativeBundlePath, TAG);
    }
    while (IsRemoteDownloadActive(relativeBundlePath)) co_await engine::NextFrame();

    BundlePtr result;
    // Stores the outcome of the awaited routine in a local, so that onLoaded is called once at the
    // end and not once for each attempt.
    auto take = [&result](BundlePtr bundle) { result = std::move(bundle); };
    // Asked after the wait above, so a copy just stored by the other routine is used and not
    // downloaded again.
    if (IsRemoteBundleCached(relativeBundlePath)) {
        co_await LoadAssetBundleFromUrl(primaryUrl, entry, take);
        if (result) {
            if (onLoaded) onLoaded(std::move(result));
            co_return;
        }
        ClearCachedAssetBundle(relativeBundlePath);  // a damaged copy heals with the next download
    }

    // From here other routines see the path as active. The guard dies with the routine, after
    // onLoaded has returned, so the path still counts as active while the callback runs.
    ActiveDownloadGuard guard(relativeBundlePath);
    co_await LoadAssetBundleFromUrl(primaryUrl, entry, take);
    // Reached when the primary host gave no bundle, for whatever reason. An empty address answers
    // nullptr at once, so a host that is not configured costs no request and no report.
    if (!result) co_await LoadAssetBundleFromUrl(fallbackUrl, entry, take);
    // When both hosts failed the result is empty and the callback receives nullptr.
    if (onLoaded) onLoaded(std::move(result));
}

engine::Routine AssetBundleManager::LoadAssetBundleFromUrl(std::string url, CacheEntry cachedBundle, BundleCallback onLoaded) {
    if (url.empty()) {
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    // Taken before the request, because the request itself may store the entry. The log label and
    // the decision to retry both need the state as it was at the start.
    const bool wasCached = BundleCache::Shared().IsCached(cachedBundle.name, cachedBundle.version);
    if (!wasCached) PrepareCacheBeforeDownload(cachedBundle);
    const std::string label = wasCached ? "cache" : "remote download";
    TavrixLog::Log("[AssetBundle] Loading from " + label + ": " + cachedBundle.name + " (" + ShownAddress(url) + ")", TAG);

    BundlePtr result;
    auto take = [&result](BundlePtr bundle) { result = std::move(bundle); };
    co_await SendRemoteAssetBundleRequest(url, cachedBundle, take);
    // One retry, and only for a fresh download whose error speaks of the cache: the name is
    // cleared and the same address is asked again. A stored copy that cannot be opened is not
    // retried here; LoadAssetBundleFromRemote clears it and downloads.
    if (!result && !wasCached && IsCacheRelatedError(LastRequestError())) {
        ClearCachedAssetBundle(cachedBundle.name);
        co_await SendRemoteAssetBundleRequest(url, cachedBundle, take);
    }
    if (result) {
        TavrixLog::Log("[AssetBundle] Loaded from " + label + ": " + cachedBundle.name, TAG);
        if (onLoaded) onLoaded(std::move(result));
        co_return;
    }
    ReportError("[AssetBundle] Failed to load " + cachedBundle.name + " (" + label +
                "): " + LastRequestError().value_or(std::string()) + " URL: " + ShownAddress(url) + "\n");
    if (onLoaded) onLoaded(nullptr);
}

// Makes one attempt, from the cache or from the network, without a retry. On failure it sets
// LastRequestError before calling onLoaded with nullptr, and LoadAssetBundleFromUrl reads that
// text next.
engine::Routine AssetBundleManager::SendRemoteAssetBundleRequest(std::string url, CacheEntry cachedBundle,
                                                                 BundleCallback onLoaded) {
    // Emptied first, so an error left by an earlier request is not taken for one of this attempt.
    LastRequestError().reset();
    BundleCache& cache = BundleCache::Shared();
    // The cache serves a stored entry without a request.
    if (cache.IsCached(cachedBundle.name, cachedBundle.version)) {
        // The entry may be listed and still fail to read or to open. Both cases end as an error
        // here, with no switch to the network, so that the caller can clear the copy first.
        auto bytes = cache.GetBytes(cachedBundle.name, cachedBundle.version);
        if (!bytes) {
            LastRequestError() = "The cached copy could not be read from the cache";
            if (onLoaded) onLoaded(nullptr);
            co_return;
        }
        auto opened = Bundle::OpenBytes(std::move(*bytes), cachedBundle.name, true);
        if (!opened) {
            LastRequestError() = "The cached copy is not a readable bundle: " + opened.error;
            if (onLoaded) onLoaded(nullptr);
            co_return;
        }
        if (onLoaded) onLoaded(std::move(opened.bundle));
        co_return;
    }

    auto request = engine::net::Http::Get(url);
    request->SetTimeout(AssetBundleManager::RequestTimeoutSeconds());
    request->Send();
    co_await engine::net::Wait(*request);
    if (!request->Succeeded()) {
        LastRequestError() = request->Error().empty() ? std::string("request failed") : request->Error();
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    // The bytes are needed twice, once to open the bundle and once to store it, so they are kept
    // in a local and passed to OpenBytes without a move.
    std::vector<uint8_t> bytes = request->TakeBytes();
    request.reset();
    // Only a download that opens is kept, so a damaged answer is never served from the cache.
    auto opened = Bundle::OpenBytes(bytes, cachedBundle.name, true);
    if (!opened) {
        LastRequestError() = "The downloaded data is not a readable bundle: " + opened.error;
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    std::string cacheError;
    // A failed store is only a warning, since the bundle is already open in memory and is still
    // delivered. The next load then finds no stored copy and downloads again.
    if (!cache.Put(cachedBundle.name, cachedBundle.version, bytes, &cacheError)) {
        TavrixLog::WarningLog("[AssetBundle] Could not store " + cachedBundle.name + ": " + cacheError, TAG);
    }
    if (onLoaded) onLoaded(std::move(opened.bundle));
}

// Fills the cache without handing out a bundle. The callback gets true when the wanted version is
// stored at the end, whether it was there before, came from another routine or was downloaded
// here.
engine::Routine AssetBundleManager::PrefetchRemoteAssetBundle(std::string relativeAssetPath, BoolCallback onComplete) {
    if (relativeAssetPath.empty() || !Files::IsSafeRelativeName(StripLeadingSlashes(relativeAssetPath))) {
        TavrixLog::ErrorLog("Relative bundle path is not a plain relative path: " + relativeAssetPath, TAG);
        if (onComplete) onComplete(false);
        co_return;
    }
    const CacheEntry entry = GetCachedAssetBundle(relativeAssetPath);
    if (IsRemoteBundleCached(relativeAssetPath)) {
        TavrixLog::Log("[AssetBundle] Prefetch skipped, already cached: " + relativeAssetPath, TAG);
        if (onComplete) onComplete(true);
        co_return;
    }
    // Remembered so that the cache is asked again only after a wait; without one, the check above
    // still holds. If the other routine failed, this one goes on and downloads by itself.
    const bool waited = IsRemoteDownloadActive(relativeAssetPath);
    if (waited) TavrixLog::Log("[AssetBundle] Waiting for in-progress download: " + relativeAssetPath, TAG);
    while (IsRemoteDownloadActive(relativeAssetPath)) co_await engine::NextFrame();
    if (waited && IsRemoteBundleCached(relativeAssetPath)) {
        TavrixLog::Log("[AssetBundle] Prefetch skipped, already cached: " + relativeAssetPath, TAG);
        if (onComplete) onComplete(true);
        co_return;
    }
    // No co_await lies between the last test of the loop and this line, so no other routine on
    // this thread can take the path in between.
    ActiveDownloadGuard guard(relativeAssetPath);
    bool ok = false;
    co_await DownloadRemoteAssetBundleToCache(relativeAssetPath, entry, [&ok](bool done) { ok = done; });
    if (onComplete) onComplete(ok);
}

// Tries the primary host and then the fallback. It does not look for a running download of the
// same path, so the caller has to hold the path first, as PrefetchRemoteAssetBundle does with its
// guard.
engine::Routine AssetBundleManager::DownloadRemoteAssetBundleToCache(std::string relativeBundlePath, CacheEntry cachedBundle,
                                                                     BoolCallback onComplete) {
    // Done once for both hosts, because they fill the same cache entry.
    PrepareCacheBeforeDownload(cachedBundle);
    bool ok = false;
    auto take = [&ok](bool done) { ok = done; };
    co_await SendRemoteAssetBundleCacheRequest(GetRemoteAssetUrl(relativeBundlePath), cachedBundle, take);
    if (!ok) co_await SendRemoteAssetBundleCacheRequest(GetFallbackRemoteAssetUrl(relativeBundlePath), cachedBundle, take);
    if (onComplete) onComplete(ok);
}

engine::Routine AssetBundleManager::SendRemoteAssetBundleCacheRequest(std::string url, CacheEntry cachedBundle,
                                                                      BoolCallback onComplete) {
    if (url.empty()) {
        if (onComplete) onComplete(false);
        co_return;
    }
    TavrixLog::Log("[AssetBundle] Prefetch downloading: " + cachedBundle.name + " (" + ShownAddress(url) + ")", TAG);
    bool ok = false;
    // The first error and the error of the retry are kept apart: the report below carries the
    // first one, which is the cause that led to the retry.
    std::string firstError;
    co_await DownloadIntoCache(url, cachedBundle, &ok, &firstError);
    std::string retryError;
    // The name is cleared and the same address asked once more, but only if the text blames the
    // cache. A plain network error goes straight back to the caller, which turns to the other
    // host.
    if (!ok && IsCacheRelatedError(firstError)) {
        ClearCachedAssetBundle(cachedBundle.name);
        co_await DownloadIntoCache(url, cachedBundle, &ok, &retryError);
    }
    if (ok) {
        TavrixLog::Log("[AssetBundle] Prefetch cached to disk: " + cachedBundle.name, TAG);
        if (onComplete) onComplete(true);
        co_return;
    }
    ReportError("[AssetBundle] Prefetch failed for " + cachedBundle.name + ": " + firstError + " URL: " + ShownAddress(url) +
                "\n");
    if (onComplete) onComplete(false);
}

// Reads one text from a bundle in the local assets folder; it does not turn to the cache or the
// hosts. Each failure is logged and reaches onLoaded as nullopt.
engine::Routine AssetBundleManager::LoadTextFileFromBundle(std::string relativeBundlePath, std::string assetName,
                                                           TextCallback onLoaded) {
    if (assetName.empty()) {
        TavrixLog::ErrorLog("'assetName' is null or empty.", TAG);
        if (onLoaded) onLoaded(std::nullopt);
        co_return;
    }
    const auto localPath = GetLocalBundlePath(relativeBundlePath);
    if (!localPath) {
        TavrixLog::ErrorLog("[LoadTextFromBundle] Failed to load AssetBundle from file (null): " + relativeBundlePath, TAG);
        if (onLoaded) onLoaded(std::nullopt);
        co_return;
    }
    const std::string bundlePath = localPath->string();
    TavrixLog::Log("Loading from bundle: " + ShownAddress(bundlePath) + ", asset: " + assetName, TAG);
    // The location is built on the assets folder, so the request branch is taken when that folder
    // is itself given with a scheme such as jar: or file:, and the file branch otherwise.
    const bool isUrl = IsUrlLocation(bundlePath);
    TavrixLog::Log(fmt::format("Is Remote like bundle : {0}", TavrixLog::BoolText(isUrl)), TAG);

    BundlePtr bundle;
    if (isUrl) {
        UrlBundleResult result;
        co_await RequestBundleAt(bundlePath, &result);
        if (!result.bundle) {
            TavrixLog::ErrorLog(
                "[LoadTextFromBundle] Failed to load AssetBundle: " + result.error + " Path: " + ShownAddress(bundlePath), TAG);
            if (onLoaded) onLoaded(std::nullopt);
            co_return;
        }
        bundle = std::move(result.bundle);
    } else {
        auto opened = Bundle::OpenFile(bundlePath);
        if (!opened) {
            TavrixLog::ErrorLog("[LoadTextFromBundle] Failed to load AssetBundle from file (null): " + bundlePath, TAG);
            if (onLoaded) onLoaded(std::nullopt);
            co_return;
        }
        bundle = std::move(opened.bundle);
    }
    // Asks Contains first, so a missing name and a text that cannot be read both end as nullopt
    // and share one error message below.
    std::optional<std::string> text = bundle->Contains(assetName) ? bundle->LoadText(assetName) : std::nullopt;
    TavrixLog::Log("Loaded asset: " + assetName, TAG);
    if (!text) {
        TavrixLog::ErrorLog("[LoadTextFromBundle] TextAsset not found: '" + assetName + "' (Bundle: " + relativeBundlePath + ")",
                            TAG);
    }
    bundle.reset();  // the text is ours; the bundle goes at once
    if (onLoaded) onLoaded(std::move(text));
}

engine::Routine AssetBundleManager::LoadLocalizationData(std::string language, TextCallback onLoaded) {
    // The language is the file name without its ending: "en" asks for "en.txt". No other language
    // is tried when that asset is missing.
    const std::string assetName = language + ".txt";
    TavrixLog::Log("[LoadLocalizationData] Loading from bundle: localizations.abundle, asset: " + assetName, TAG);
    co_await LoadTextFileFromBundle(AssetBundlePaths::LOCALIZATIONS, assetName, std::move(onLoaded));
}

// ---- loaders of the manager object ----

engine::Routine AssetBundleManager::LoadTextFromBundle(std::string relativeBundlePath, std::string assetName,
                                                       TextCallback onLoaded) {
    co_await LoadTextFileFromBundle(std::move(relativeBundlePath), std::move(assetName), std::move(onLoaded));
}

engine::Routine AssetBundleManager::LoadSpriteFromBundle(std::string relativeBundlePath, std::string assetName,
                                                         AssetCallback onLoaded) {
    // The sprite and template loaders differ only in the kind they pass, which selects the content
    // test in TakeAsset and the wording of the logs.
    co_await LoadAssetFromBundle(std::move(relativeBundlePath), std::move(assetName), std::move(onLoaded), LoadedKind::Sprite);
}

engine::Routine AssetBundleManager::LoadTemplateFromBundle(std::string relativeBundlePath, std::string assetName,
                                                           AssetCallback onLoaded) {
    co_await LoadAssetFromBundle(std::move(relativeBundlePath), std::move(assetName), std::move(onLoaded), LoadedKind::Template);
}

namespace {

bool IsPng(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is compared first because std::equal reads 8 bytes from the start of the data; an
    // asset of 7 bytes is refused without being read.
    return bytes.size() >= 8 && std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), bytes.begin());
}

bool IsTemplateDescription(const std::vector<uint8_t>& bytes) {
    // A view over the bytes, without a copy; it is used only while the vector is alive.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto json = engine::io::ParseJson(text, false);
    // Only a JSON object passes as a template. Valid JSON of another shape, such as [1, 2], is
    // refused.
    return json.is_object();
}

// The named asset when it is of the kind asked for.
std::optional<BundleAsset> TakeAsset(const Bundle& bundle, const std::string& assetName, bool sprite) {
    if (!bundle.Contains(assetName)) return std::nullopt;
    auto bytes = bundle.LoadBytes(assetName);
    // An asset of the wrong kind is treated like a missing one, so asking for a template under the
    // name of a picture ends in the "not found" message.
    if (!bytes || !(sprite ? IsPng(*bytes) : IsTemplateDescription(*bytes))) return std::nullopt;
    // The bytes are owned by the result, so the asset stays usable after the bundle is closed.
    return BundleAsset{assetName, std::move(*bytes)};
}

}  // namespace

// Shared path of the sprite and template loaders. Unlike the text loader, it calls onLoaded only
// on success: after a failure there is a log line and no callback, so a caller must not wait for
// one.
engine::Routine AssetBundleManager::LoadAssetFromBundle(std::string relativeBundlePath, std::string assetName,
                                                        AssetCallback onLoaded, LoadedKind kind) {
    const bool sprite = kind == LoadedKind::Sprite;
    const std::string prefix = sprite ? "[LoadSpriteFromBundle] " : "[LoadTemplateFromBundle] ";
    if (assetName.empty()) {
        TavrixLog::ErrorLog("'assetName' is null or empty.", TAG);
        co_return;
    }
    if (relativeBundlePath.empty()) {
        TavrixLog::ErrorLog("'relativeBundlePath' is null or empty.", TAG);
        co_return;
    }
    // A function and not a value, so each log line below reads the clock at its own moment.
    auto seconds = [] { return engine::Time::RealtimeSinceStartup(); };
    if (sprite) TavrixLog::Log(fmt::format("{0} asset bundle load started : {1}", relativeBundlePath, seconds()), TAG);
    const std::string notFound = sprite ? prefix + "Sprite not found: '" + assetName + "' (Bundle: " + relativeBundlePath + ")"
                                        : prefix + "Template not found: '" + assetName + "' (Bundle: " + relativeBundlePath + ")";

    // Looks for a bundle that is already open, to avoid opening it twice. The shared pointer taken
    // below keeps it alive even if its entry is removed while this load still uses it.
    if (auto existing = _assetBundles.find(relativeBundlePath); existing != _assetBundles.end()) {
        // Another load holds this bundle open; take the asset and leave the bundle to it.
        std::shared_ptr<Bundle> shared = existing->second;
        TavrixLog::Log("Using existing bundle: " + relativeBundlePath, TAG);
        auto asset = TakeAsset(*shared, assetName, sprite);
        TavrixLog::Log("Loaded asset: " + assetName + " from existing bundle", TAG);
        if (asset) {
            if (onLoaded) onLoaded(std::move(*asset));
        } else {
            TavrixLog::ErrorLog(notFound, TAG);
        }
        // Leaves without touching the registry, because the entry belongs to the load that made
        // it.
        co_return;
    }

    const auto localPath = GetLocalBundlePath(relativeBundlePath);
    if (!localPath) {
        TavrixLog::ErrorLog(prefix + "Failed to load AssetBundle from file (null): " + relativeBundlePath, TAG);
        co_return;
    }
    const std::string bundlePath = localPath->string();
    TavrixLog::Log("Loading from bundle: " + ShownAddress(bundlePath) + ", asset: " + assetName, TAG);
    const bool isUrl = IsUrlLocation(bundlePath);
    TavrixLog::Log(fmt::format("Is Remote like bundle : {0}", TavrixLog::BoolText(isUrl)), TAG);
    std::shared_ptr<Bundle> bundle;
    if (isUrl) {
        UrlBundleResult result;
        co_await RequestBundleAt(bundlePath, &result);
        if (!result.bundle) {
            TavrixLog::ErrorLog(prefix + "Failed to load AssetBundle: " + result.error + " Path: " + ShownAddress(bundlePath),
                                TAG);
            co_return;
        }
        bundle = std::move(result.bundle);
    } else {
        auto opened = Bundle::OpenFile(bundlePath);
        if (!opened) {
            TavrixLog::ErrorLog(prefix + "Failed to load AssetBundle from file (null): " + bundlePath, TAG);
            co_return;
        }
        bundle = std::move(opened.bundle);
    }

    // Registered while the asset is taken; the entry goes when this routine ends, however it ends.
    struct Registration {
        // A reference to the manager's own map, so the manager has to outlive this routine.
        std::map<std::string, std::shared_ptr<Bundle>, std::less<>>& registry;
        std::string path;
        ~Registration() {
            // Looked up again and not remembered as an iterator, because Reset may clear the map
            // while onLoaded runs.
            if (auto it = registry.find(path); it != registry.end()) registry.erase(it);
        }
    };
    // No co_await follows until the routine ends, so on one thread the entry is met by a load that
    // starts from inside onLoaded. That load takes its asset from this open bundle.
    _assetBundles[relativeBundlePath] = bundle;
    // Declared after the bundle and so destroyed before it: the entry leaves the registry first,
    // then this routine lets go of its own pointer.
    Registration registration{_assetBundles, relativeBundlePath};
    if (sprite) TavrixLog::Log(fmt::format("{0} asset bundle load ended : {1}", relativeBundlePath, seconds()), TAG);

    auto asset = TakeAsset(*bundle, assetName, sprite);
    if (sprite) {
        TavrixLog::Log(fmt::format("{0} asset bundle {1} request completed : {2}", relativeBundlePath, assetName, seconds()),
                       TAG);
    }
    TavrixLog::Log("Loaded asset: " + assetName, TAG);
    if (asset) {
        // Runs while the bundle is still registered. The asset is moved out, so the callback owns
        // it.
        if (onLoaded) onLoaded(std::move(*asset));
    } else {
        TavrixLog::ErrorLog(notFound, TAG);
    }
}

// ---- queries ----

bool AssetBundleManager::IsRemoteDownloadActive(std::string_view relativeBundlePath) {
    // Paths are compared as written: "/a/b" and "a/b" are two entries here. Callers that mean the
    // same bundle should use the same spelling.
    return ActiveRemoteDownloads().find(relativeBundlePath) != ActiveRemoteDownloads().end();
}

// Returns the shared slot itself and not a copy, so the content changes with the next request.
// Copy the text if it is needed for longer.
const std::optional<std::string>& AssetBundleManager::LastRemoteAssetBundleRequestError() { return LastRequestError(); }

// Empties the process-wide state, which outlives any one manager object. The open bundles belong
// to the object and are cleared by Reset.
void AssetBundleManager::ResetForTests() {
    ActiveRemoteDownloads().clear();
    LastRequestError().reset();
}
