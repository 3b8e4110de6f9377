#pragma once

// Relative paths and folders of the content bundles. A relative bundle path uses '/' and is the
// same below "AssetResources" in the assets folder and below the remote platform folder.
class AssetBundlePaths {
public:
    AssetBundlePaths() = delete;

    static constexpr const char* ASSET_RESOURCES_FOLDER = "AssetResources";
    static constexpr const char* LOCALIZATIONS = "localizations.abundle";  // always packaged
    static constexpr const char* BACKGROUNDS_FOLDER = "backgrounds";       // "{0}/{1}.abundle": folder, id
    static constexpr const char* SAGA_CITIES_FOLDER = "sagacities";        // "{0}/{1}{2}.abundle": folder, prefix, id
    static constexpr const char* SAGA_CITY_BUNDLE_PREFIX = "sagacity_";
    static constexpr const char* REMOTE_RELEASE_FOLDER = "release";
    static constexpr const char* REMOTE_DEVELOPMENT_FOLDER = "development";
    static constexpr const char* REMOTE_IOS_FOLDER = "ios";
    static constexpr const char* REMOTE_ANDROID_FOLDER = "android";
    static constexpr const char* BUNDLE_EXTENSION = ".abundle";
};
