#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "engine/io/Bundle.h"
#include "engine/io/BundleCache.h"
#include "engine/routine/Routine.h"

// One asset taken out of a packaged bundle by the sprite or template loader. It stays valid after
// its bundle is unloaded.
struct BundleAsset {
    std::string name;            // the asset's name in the bundle ("bg_3.png")
    std::vector<uint8_t> bytes;  // its contents
};

// Gives the program its content bundles: packaged under "AssetResources" in the assets folder, or
// downloaded from the primary content host and then the fallback host through the download cache
// (each remote bundle is downloaded once per device). Almost everything is class-wide: routines
// that report once through their callback and never throw. A bundle handed to an onLoaded
// callback belongs to the caller. Main thread only. Log tag "AssetSystem".
class AssetBundleManager final : public VorelManager {
public:
    using BundlePtr = std::unique_ptr<engine::io::Bundle>;
    using BundleCallback = std::function<void(BundlePtr bundle)>;  // null when none
    using BoolCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(std::optional<std::string> text)>;
    using AssetCallback = std::function<void(BundleAsset asset)>;
    using CacheEntry = engine::io::BundleCache::Entry;

    static constexpr const char* LOG_TAG = "AssetSystem";
    static constexpr const char* ASSET_RESOURCES_PATH = "AssetResources";
    // Settings keys of the two hosts' base addresses (https, scheme and host); empty when unset.
    static constexpr const char* PRIMARY_HOST_SETTING = "primary_content_host";
    static constexpr const char* FALLBACK_HOST_SETTING = "fallback_content_host";
    // The longest a bundle or package request may take in all before the next host is tried.
    // Setting "bundle_download_timeout_seconds" (env LETTERBREAK_BUNDLE_DOWNLOAD_TIMEOUT_SECONDS).
    static constexpr const char* TIMEOUT_SETTING = "bundle_download_timeout_seconds";
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 30.0;
    static double RequestTimeoutSeconds();

    // ---- lifecycle ----
    void CreateMembers(BaseScope& scope) override;
    void Initialize() override;
    void Reset() override;  // unloads the bundles still registered by the loaders

    // ---- remote addresses ----
    static std::string PRIMARY_REMOTE_BASE_URL();  // from the settings, read on every call
    static std::string FALLBACK_REMOTE_BASE_URL();
    static std::string BuildRemoteAssetKey(std::string_view environmentFolder, std::string_view platformFolder,
                                           std::string_view relativeAssetPath);
    // "" when baseUrl is empty (no host configured).
    static std::string BuildRemoteAssetUrl(std::string_view baseUrl, std::string_view relativeAssetPath);
    static std::string GetRemoteAssetUrl(std::string_view relativeAssetPath);
    static std::string GetFallbackRemoteAssetUrl(std::string_view relativeAssetPath);
    // None when the relative path could leave the folder.
    static std::optional<std::filesystem::path> GetLocalBundlePath(std::string_view relativeBundlePath);

    // ---- download cache ----
    static CacheEntry GetCachedAssetBundle(std::string_view relativeBundlePath);
    static bool IsRemoteBundleCached(std::string_view relativeBundlePath);
    static void ClearCachedAssetBundle(std::string_view relativeBundlePath);
    static void PrepareCacheBeforeDownload(const CacheEntry& cachedBundle);
    static bool IsCacheRelatedError(std::optional<std::string_view> error);

    // ---- bundles (routines) ----
    static engine::Routine IsLocalBundleAvailable(std::string relativeBundlePath, BoolCallback onComplete);
    // The entry point: the packaged copy wins over the remote one.
    static engine::Routine DownloadAssetBundle(std::string relativeBundlePath, BundleCallback onLoaded);
    static engine::Routine LoadAssetBundleFromPath(std::string bundleLocation, BundleCallback onLoaded,
                                                   std::string logBundleName = {});
    static engine::Routine LoadAssetBundleFromRemote(std::string relativeBundlePath, BundleCallback onLoaded);
    static engine::Routine LoadAssetBundleFromUrl(std::string url, CacheEntry cachedBundle, BundleCallback onLoaded);
    static engine::Routine SendRemoteAssetBundleRequest(std::string url, CacheEntry cachedBundle, BundleCallback onLoaded);
    // Downloads into the cache without opening it.
    static engine::Routine PrefetchRemoteAssetBundle(std::string relativeAssetPath, BoolCallback onComplete);
    static engine::Routine DownloadRemoteAssetBundleToCache(std::string relativeBundlePath, CacheEntry cachedBundle,
                                                            BoolCallback onComplete);
    static engine::Routine SendRemoteAssetBundleCacheRequest(std::string url, CacheEntry cachedBundle, BoolCallback onComplete);
    // The text of one asset of a packaged bundle, or none.
    static engine::Routine LoadTextFileFromBundle(std::string relativeBundlePath, std::string assetName, TextCallback onLoaded);
    // "<language>.txt" of "localizations.abundle"; the language is one of the known names.
    static engine::Routine LoadLocalizationData(std::string language, TextCallback onLoaded);

    // ---- loaders of the manager object (report only on success) ----
    engine::Routine LoadTextFromBundle(std::string relativeBundlePath, std::string assetName, TextCallback onLoaded);
    // A ".png" asset of a packaged bundle.
    engine::Routine LoadSpriteFromBundle(std::string relativeBundlePath, std::string assetName, AssetCallback onLoaded);
    // A ".json" object description (the template's registered path and its settings).
    engine::Routine LoadTemplateFromBundle(std::string relativeBundlePath, std::string assetName, AssetCallback onLoaded);

    // ---- queries ----
    static bool IsRemoteDownloadActive(std::string_view relativeBundlePath);
    static const std::optional<std::string>& LastRemoteAssetBundleRequestError();
    size_t RegisteredBundleCount() const { return _assetBundles.size(); }

    // ---- test hooks ----
    static void ResetForTests();  // forgets the active downloads and the last error

private:
    enum class LoadedKind : uint8_t { Sprite, Template };
    engine::Routine LoadAssetFromBundle(std::string relativeBundlePath, std::string assetName, AssetCallback onLoaded,
                                        LoadedKind kind);

    std::map<std::string, std::shared_ptr<engine::io::Bundle>, std::less<>> _assetBundles;
};
