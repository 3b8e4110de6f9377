/*
 * Turns a chapter index into a background id, the id into a bundle path, and the bundle into a
 * definition whose sprite can be drawn. Three maps keyed by background id hold the result: the
 * definition, the open bundle it came from, and the picture prepared from that bundle. A
 * successful load fills them, while cleanup and reset empty them together, so an entry should not
 * be dropped from one map alone. The plain getters read only the definition map and find nothing
 * until an async load of that id has finished. Availability checks and prefetching work on the
 * bundle files and leave the three maps as they are.
 */
#include "ResourcesScope/Services/BackgroundResourcesService.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "ResourcesScope/AssetBundlePaths.h"
#include "ResourcesScope/Utility/BundlePictures.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/ui/SpriteRegistry.h"

// The closing loop ends because each release erases the entry it was given, so begin() is a new
// entry on every pass.
void BackgroundResourcesService::Reset() {
    VorelService::Reset();
    _loadedBundles.clear();  // each bundle goes with every asset it holds
    _definitionCache.clear();
    while (!_preparedPictures.empty()) ReleasePicture(_preparedPictures.begin()->first);
}

std::string BackgroundResourcesService::GetPictureSpriteName(int backgroundId, const std::string& pictureName) {
    return fmt::format("{0}/{1}/{2}", PICTURES_FOLDER, backgroundId, pictureName);
}

// Changes the sprite in place only on success. When the bundle lacks the asset or the preparation
// fails, the sprite keeps the name it came with, and the caller still caches the definition.
void BackgroundResourcesService::PreparePicture(const engine::io::Bundle& bundle, int backgroundId, engine::ui::Sprite& sprite) {
    const std::string assetName = sprite.Name() + std::string(BackgroundDefinitionData::SPRITE_EXTENSION);
    if (!bundle.Contains(assetName)) return;
    // A reload of the same id would use the same sprite name and folder, so the earlier picture is
    // released before the new one is prepared.
    ReleasePicture(backgroundId);
    // The picture is known under a name of this background's own, so a bundle can neither replace
    // the game's art nor take away another background's picture when it goes.
    const std::string spriteName = GetPictureSpriteName(backgroundId, sprite.Name());
    const auto path = BundlePictures::Prepare(
        bundle, assetName, engine::io::Files::PersistentDir() / PICTURES_FOLDER / std::to_string(backgroundId), spriteName);
    if (!path) {
        TavrixLog::WarningLog(fmt::format("Background picture could not be prepared for id: {0}", backgroundId), LOG_TAG);
        return;
    }
    // Recorded only after success, so an entry here means there is something to release. The name
    // and the file are kept as a pair because the release needs both.
    _preparedPictures[backgroundId] = {spriteName, *path};
    sprite = engine::ui::Sprite(spriteName);
}

// An id without a prepared picture is a no-op, so callers need not check first.
void BackgroundResourcesService::ReleasePicture(int backgroundId) {
    const auto it = _preparedPictures.find(backgroundId);
    if (it == _preparedPictures.end()) return;
    BundlePictures::Release(it->second.first, it->second.second);
    // Erased last, since the release above still reads the name and path held in this entry.
    _preparedPictures.erase(it);
}

// ---- ids and paths ----

std::string BackgroundResourcesService::GetBundlePath(int backgroundId) {
    return fmt::format("{0}/{1}{2}", AssetBundlePaths::BACKGROUNDS_FOLDER, backgroundId, AssetBundlePaths::BUNDLE_EXTENSION);
}

int BackgroundResourcesService::BackgroundListLength() { return static_cast<int>(RemoteValues::BackgroundList.size()); }

// With the list {4, 7, 9}, index 4 gives 4 % 3 = 1 and so id 7, and index -2 counts as 0 and gives
// id 4. With an empty list, index 4 gives id 5, and index -3 gives -2, which is raised to 1.
int BackgroundResourcesService::GetBackgroundIdForIndex(int backgroundIndex) const {
    const std::vector<int>& list = RemoteValues::BackgroundList;
    int id = 0;
    if (!list.empty()) {
        // Must come before the cast below: a negative int turned into size_t becomes a huge
        // number, and the remainder would pick an arbitrary entry.
        const int index = backgroundIndex < 0 ? 0 : backgroundIndex;
        id = list[static_cast<size_t>(index) % list.size()];
    } else {
        id = backgroundIndex + 1;
    }
    // Also covers the list itself: an entry of 0 or less is served as id 1.
    return id < 1 ? 1 : id;
}

// ---- from memory only ----

std::optional<BackgroundDefinitionData> BackgroundResourcesService::LoadBackgroundDefinition(int backgroundId) const {
    const auto it = _definitionCache.find(backgroundId);
    if (it == _definitionCache.end()) return std::nullopt;
    TavrixLog::Log("[AssetBundle] Loading from memory cache: " + GetBundlePath(backgroundId), ASSET_BUNDLE_LOG_TAG);
    return it->second;
}

// An empty sprite means either that the background is not in memory or that its definition holds
// no sprite.
engine::ui::Sprite BackgroundResourcesService::LoadBackgroundSprite(int backgroundId) const {
    const auto definition = LoadBackgroundDefinition(backgroundId);
    return definition ? definition->BackgroundSprite : engine::ui::Sprite{};
}

engine::ui::Sprite BackgroundResourcesService::LoadGameplayBackground(int backgroundIndex) const {
    return LoadBackgroundSprite(GetBackgroundIdForIndex(backgroundIndex));
}

int BackgroundResourcesService::GetSelectionColorId(int backgroundIndex) const {
    // Asked for every tile look: read the cache quietly.
    const auto it = _definitionCache.find(GetBackgroundIdForIndex(backgroundIndex));
    return it != _definitionCache.end() ? it->second.SelectionColorId : 0;
}

// ---- loading ----

std::optional<BackgroundDefinitionData> BackgroundResourcesService::ExtractDefinition(const engine::io::Bundle& bundle,
                                                                                      int backgroundId) {
    std::optional<BackgroundDefinitionData> definition = BackgroundDefinitionData::FindInBundle(bundle);
    if (!definition) {
        TavrixLog::WarningLog(fmt::format("No BackgroundDefinitionData found in bundle for id: {0}", backgroundId), LOG_TAG);
        return std::nullopt;
    }
    // A sprite named by the definition wins; the bundle is searched only when there is none.
    if (!definition->BackgroundSprite) definition->BackgroundSprite = BackgroundDefinitionData::FindFirstSpriteInBundle(bundle);
    if (!definition->BackgroundSprite) {
        TavrixLog::WarningLog(fmt::format("Background sprite is missing in bundle for id: {0}", backgroundId), LOG_TAG);
        return std::nullopt;
    }
    return definition;
}

engine::Routine BackgroundResourcesService::LoadBackgroundDefinitionAsync(int backgroundId, DefinitionCallback onComplete) {
    // On a hit the callback runs straight away, with nothing awaited and no bundle opened.
    if (auto cached = LoadBackgroundDefinition(backgroundId)) {
        if (onComplete) onComplete(std::move(cached));
        co_return;
    }
    AssetBundleManager::BundlePtr bundle;
    // The lambda writes into a local of this routine, which is sound because the routine's frame
    // stays alive while it is suspended here.
    co_await AssetBundleManager::DownloadAssetBundle(
        GetBundlePath(backgroundId), [&bundle](AssetBundleManager::BundlePtr loaded) { bundle = std::move(loaded); });
    if (!bundle) {
        TavrixLog::WarningLog(fmt::format("Failed to load background bundle for id: {0}", backgroundId), ASSET_BUNDLE_LOG_TAG);
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    std::optional<BackgroundDefinitionData> definition = ExtractDefinition(*bundle, backgroundId);
    if (!definition) {
        bundle.reset();  // unloaded with its assets
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    // Has to run before the definition is cached, as it may rename the sprite. Cached earlier, the
    // definition would keep the bundle's own picture name, which is not the one registered.
    PreparePicture(*bundle, backgroundId, definition->BackgroundSprite);
    // Stored as a copy because the definition itself is moved into the callback at the end.
    _definitionCache[backgroundId] = *definition;
    // A second load of the same id that finished first: its bundle makes way for this one.
    _loadedBundles[backgroundId] = std::move(bundle);
    // Called last, so a callback that turns to the memory getters already finds this background
    // there.
    if (onComplete) onComplete(std::move(definition));
}

engine::Routine BackgroundResourcesService::LoadBackgroundSpriteAsync(int backgroundId, SpriteCallback onComplete) {
    engine::ui::Sprite sprite;
    // The inner callback fires before the await returns, so the sprite is settled by then; on
    // failure it stays empty.
    co_await LoadBackgroundDefinitionAsync(backgroundId, [&sprite](std::optional<BackgroundDefinitionData> definition) {
        if (definition) sprite = definition->BackgroundSprite;
    });
    if (onComplete) onComplete(std::move(sprite));
}

engine::Routine BackgroundResourcesService::LoadGameplayBackgroundAsync(int backgroundIndex, SpriteCallback onComplete) {
    co_await LoadBackgroundSpriteAsync(GetBackgroundIdForIndex(backgroundIndex), std::move(onComplete));
}

// ---- availability and cache management ----

engine::Routine BackgroundResourcesService::IsBackgroundIndexAvailableAsync(int backgroundIndex, BoolCallback onComplete) {
    const int length = BackgroundListLength();
    // With a list of 5, index 5 is reported available unchecked, while index 4 is looked up. A
    // negative index is looked up too, as the first entry.
    if (length == 0 || backgroundIndex >= length) {
        if (onComplete) onComplete(true);
        co_return;
    }
    co_await IsBackgroundAvailable(GetBackgroundIdForIndex(backgroundIndex), std::move(onComplete));
}

engine::Routine BackgroundResourcesService::IsBackgroundAvailable(int backgroundId, BoolCallback onComplete) {
    if (backgroundId <= 0) {
        if (onComplete) onComplete(false);
        co_return;
    }
    // Ordered by cost: memory first, then the packaged copy and the download cache, and a download
    // only when all of these miss.
    if (IsDefinitionCached(backgroundId) || IsBundleLoaded(backgroundId)) {
        if (onComplete) onComplete(true);
        co_return;
    }
    const std::string path = GetBundlePath(backgroundId);
    bool isLocal = false;
    co_await AssetBundleManager::IsLocalBundleAvailable(path, [&isLocal](bool available) { isLocal = available; });
    if (isLocal || AssetBundleManager::IsRemoteBundleCached(path)) {
        if (onComplete) onComplete(true);
        co_return;
    }
    bool prefetched = false;
    co_await AssetBundleManager::PrefetchRemoteAssetBundle(path, [&prefetched](bool ok) { prefetched = ok; });
    if (onComplete) onComplete(prefetched);
}

engine::Routine BackgroundResourcesService::EnsureUpcomingBackgroundsPrefetched(int currentBackgroundIndex) {
    const int length = BackgroundListLength();
    if (length == 0) co_return;
    // With a list of 5 and current index 3, this visits indexes 4, 5 and 6, the last two wrapping
    // to the first and second entries.
    for (int offset = 1; offset <= UPCOMING_BACKGROUND_PREFETCH_COUNT; ++offset) {
        const int upcomingIndex = currentBackgroundIndex + offset;
        const int id = GetBackgroundIdForIndex(upcomingIndex);
        const std::string path = GetBundlePath(id);
        // A background already at hand uses up its offset, so the pass does not reach further
        // ahead to make up for it.
        if (IsDefinitionCached(id) || IsBundleLoaded(id) || AssetBundleManager::IsRemoteBundleCached(path)) continue;
        bool isLocal = false;
        co_await AssetBundleManager::IsLocalBundleAvailable(path, [&isLocal](bool available) { isLocal = available; });
        if (isLocal) continue;
        bool prefetched = false;
        co_await AssetBundleManager::PrefetchRemoteAssetBundle(path, [&prefetched](bool ok) { prefetched = ok; });
        // Past the list the ids repeat pictures already seen, so a miss there does not matter.
        const bool insideList = upcomingIndex >= 0 && upcomingIndex < length;
        // Stopping here keeps the pass from trying later chapters after a nearer one has failed.
        // In the example above, a miss at index 4 ends it, but a miss at 5 still lets 6 be tried.
        if (insideList && !prefetched) co_return;
    }
}

// Takes a background id, not a chapter index, so callers holding an index must map it first.
void BackgroundResourcesService::CleanupPassedBackground(int passedBackgroundId) {
    if (passedBackgroundId < 1) return;
    _definitionCache.erase(passedBackgroundId);
    _loadedBundles.erase(passedBackgroundId);
    ReleasePicture(passedBackgroundId);
    const std::string path = GetBundlePath(passedBackgroundId);
    // Only the download cache is cleared; a copy packaged with the game is not touched.
    if (AssetBundleManager::IsRemoteBundleCached(path)) AssetBundleManager::ClearCachedAssetBundle(path);
}
