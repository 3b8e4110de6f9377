/*
 * Turns one asset bundle per postcard id into a city definition whose pictures are drawn from
 * files on disk. A load looks in the definition cache, downloads the bundle if needed, then has
 * ExtractDefinition write and register the pictures; the definition and the bundle are stored only
 * if that succeeded as a whole. Definitions, bundles, pictures and running loads are all keyed by
 * postcard id. A second load of the same id waits until the first has left the loading set.
 */
#include "ResourcesScope/Services/SagaJourneyCityResourcesService.h"

#include <fmt/format.h>

#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "ResourcesScope/AssetBundlePaths.h"
#include "ResourcesScope/Utility/BundlePictures.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"

// Pictures are released from the front of the map, one id after another, because ReleasePictures
// erases the entry it is given and would invalidate an iterator running over the map.
void SagaJourneyCityResourcesService::Reset() {
    VorelService::Reset();
    _loadedBundles.clear();  // each bundle goes with every asset it holds
    _definitionCache.clear();
    _loadingPostcardIds.clear();
    while (!_preparedPictures.empty()) ReleasePictures(_preparedPictures.begin()->first);
}

std::string SagaJourneyCityResourcesService::GetBundlePath(int postcardId) {
    return fmt::format("{0}/{1}{2}{3}", AssetBundlePaths::SAGA_CITIES_FOLDER, AssetBundlePaths::SAGA_CITY_BUNDLE_PREFIX,
                       postcardId, AssetBundlePaths::BUNDLE_EXTENSION);
}

std::string SagaJourneyCityResourcesService::GetPictureSpriteName(int postcardId, const std::string& pictureName) {
    return fmt::format("{0}/{1}/{2}", PICTURES_FOLDER, postcardId, pictureName);
}

// Gives a copy, so what the caller holds is not affected when Reset clears the cache.
std::optional<SagaJourneyCityDefinitionData> SagaJourneyCityResourcesService::GetCityDefinition(int postcardId) const {
    const auto it = _definitionCache.find(postcardId);
    if (it == _definitionCache.end()) return std::nullopt;
    return it->second;
}

// On success the sprite is switched from the bundle's own name to the registered one, so the
// definition then points at the prepared file.
bool SagaJourneyCityResourcesService::PreparePicture(const engine::io::Bundle& bundle, int postcardId,
                                                     engine::ui::Sprite& sprite) {
    // An empty sprite counts as a failure, so a definition that lacks one of its pictures is
    // turned down by ExtractDefinition.
    if (!sprite) return false;
    // Under a name of this city's own: a bundle can neither replace the game's art nor another city's.
    const std::string spriteName = GetPictureSpriteName(postcardId, sprite.Name());
    // For id 7 the file goes below SagaCityPictures/7 in the persistent folder, so equal picture
    // names in two cities do not overwrite each other.
    const auto file =
        BundlePictures::Prepare(bundle, sprite.Name() + std::string(SagaJourneyCityDefinitionData::SPRITE_EXTENSION),
                                engine::io::Files::PersistentDir() / PICTURES_FOLDER / std::to_string(postcardId), spriteName);
    if (!file) {
        // Left as it was, the name from the bundle could match a sprite of the game itself.
        sprite = {};
        return false;
    }
    // The record ReleasePictures needs to undo this picture, also when a later one of the same
    // city fails.
    _preparedPictures[postcardId].emplace_back(spriteName, *file);
    sprite = engine::ui::Sprite(spriteName);
    return true;
}

void SagaJourneyCityResourcesService::ReleasePictures(int postcardId) {
    const auto it = _preparedPictures.find(postcardId);
    if (it == _preparedPictures.end()) return;
    for (const auto& [spriteName, file] : it->second) BundlePictures::Release(spriteName, file);
    _preparedPictures.erase(it);
}

std::optional<SagaJourneyCityDefinitionData> SagaJourneyCityResourcesService::ExtractDefinition(const engine::io::Bundle& bundle,
                                                                                                int postcardId) {
    std::optional<SagaJourneyCityDefinitionData> definition = SagaJourneyCityDefinitionData::FindInBundle(bundle);
    if (!definition) {
        TavrixLog::WarningLog(fmt::format("No SagaJourneyCityDefinitionData found in bundle for id: {0}", postcardId), LOG_TAG);
        return std::nullopt;
    }
    // Has to come before the new pictures are prepared: both use the same names and files, so a
    // later release would remove the fresh ones.
    ReleasePictures(postcardId);  // an older bundle of this id makes way
    bool complete = PreparePicture(bundle, postcardId, definition->MenuArtworkSprite);
    // The call stands left of && so that this picture is still tried after an earlier one failed.
    complete = PreparePicture(bundle, postcardId, definition->RoadPatternSprite) && complete;
    complete = PreparePicture(bundle, postcardId, definition->PostcardSprite) && complete;
    // The road pattern is left out and keeps its corners. Names are read after preparation, so
    // they are the registered ones.
    for (const engine::ui::Sprite& picture : {definition->MenuArtworkSprite, definition->PostcardSprite})
        if (complete) BundlePictures::MarkRounded(picture.Name(), definition->PictureCornerRadius);
    // Pictures that did succeed are taken back as well, so a rejected city leaves no sprite or
    // file behind.
    if (!complete || !definition->IsUsable()) {
        ReleasePictures(postcardId);
        TavrixLog::WarningLog(fmt::format("Saga city sprite is missing in bundle for id: {0}", postcardId), LOG_TAG);
        return std::nullopt;
    }
    return definition;
}

engine::Routine SagaJourneyCityResourcesService::LoadCityDefinitionAsync(int postcardId, DefinitionCallback onComplete) {
    if (postcardId <= 0) {
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    while (_loadingPostcardIds.contains(postcardId)) co_await engine::NextFrame();
    // Looked up after the wait, so a second caller finds what the first one stored. If the first
    // one failed, the cache is still empty and this caller tries the download itself.
    if (auto cached = GetCityDefinition(postcardId)) {
        TavrixLog::Log("[AssetBundle] Loading from memory cache: " + GetBundlePath(postcardId), ASSET_BUNDLE_LOG_TAG);
        if (onComplete) onComplete(std::move(cached));
        co_return;
    }
    // Nothing suspends between the end of the wait and this insert, so of several waiting callers
    // only one goes on to download.
    _loadingPostcardIds.insert(postcardId);
    // Leaves the loading set however the routine ends, also when it is stopped mid-download.
    struct LoadingMark {
        std::set<int>& ids;
        int id;
        ~LoadingMark() { ids.erase(id); }
    } mark{_loadingPostcardIds, postcardId};

    // Lives in the routine's frame, so the reference held by the callback stays valid during the
    // await. It remains null when no bundle is delivered.
    AssetBundleManager::BundlePtr bundle;
    co_await AssetBundleManager::DownloadAssetBundle(
        GetBundlePath(postcardId), [&bundle](AssetBundleManager::BundlePtr loaded) { bundle = std::move(loaded); });
    if (!bundle) {
        TavrixLog::WarningLog(fmt::format("Failed to load saga city bundle for id: {0}", postcardId), ASSET_BUNDLE_LOG_TAG);
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    std::optional<SagaJourneyCityDefinitionData> definition = ExtractDefinition(*bundle, postcardId);
    if (!definition) {
        bundle.reset();  // unloaded with its assets
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    // Copied, because the definition itself is moved into the callback below. Both maps are filled
    // first, so the callback can already query this city.
    _definitionCache[postcardId] = *definition;
    _loadedBundles[postcardId] = std::move(bundle);  // an older bundle of this id goes with its assets
    if (onComplete) onComplete(std::move(definition));
}

engine::Routine SagaJourneyCityResourcesService::PrefetchCity(int postcardId) {
    if (postcardId <= 0 || _definitionCache.contains(postcardId) || IsBundleLoaded(postcardId)) co_return;
    const std::string path = GetBundlePath(postcardId);
    bool isLocal = false;
    // The packaged copy is asked for first; the download cache is consulted only when there is
    // none.
    co_await AssetBundleManager::IsLocalBundleAvailable(path, [&isLocal](bool available) { isLocal = available; });
    if (isLocal || AssetBundleManager::IsRemoteBundleCached(path)) co_return;
    co_await AssetBundleManager::PrefetchRemoteAssetBundle(path, {});
}
