#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Core/ScopeSystem/VorelService.h"
#include "ResourcesScope/Data/BackgroundDefinitionData.h"
#include "engine/io/Bundle.h"
#include "engine/routine/Routine.h"

// The chapter backgrounds as content: maps a chapter index to its background id through the
// remote background list, loads a background's bundle on demand (packaged copy first, then the
// content hosts through the download cache) and keeps its definition in memory while its
// bundle stays loaded, prefetches the next chapters and removes passed ones. Routines report
// once through their callback and never throw. Main thread only.
class BackgroundResourcesService final : public VorelService {
public:
    using DefinitionCallback = std::function<void(std::optional<BackgroundDefinitionData>)>;  // none on failure
    using SpriteCallback = std::function<void(engine::ui::Sprite)>;                           // an empty sprite on failure
    using BoolCallback = std::function<void(bool)>;

    static constexpr int UPCOMING_BACKGROUND_PREFETCH_COUNT = 3;
    static constexpr const char* LOG_TAG = "BackgroundResourcesService";
    static constexpr const char* ASSET_BUNDLE_LOG_TAG = "AssetBundle";
    static constexpr const char* PICTURES_FOLDER = "BackgroundPictures";  // under the persistent folder

    // ---- lifecycle ----
    void Reset() override;  // unloads every loaded bundle and forgets every definition

    // ---- ids and paths ----
    // "backgrounds/<id>.abundle".
    static std::string GetBundlePath(int backgroundId);
    // The sprite name a picture carried by a background's bundle is drawn under:
    // "BackgroundPictures/<id>/<picture name>".
    static std::string GetPictureSpriteName(int backgroundId, const std::string& pictureName);
    // The list entry at the index (negative counts as 0, past the end wraps) or, without a
    // remote list, index + 1; never below 1.
    int GetBackgroundIdForIndex(int backgroundIndex) const;

    // ---- from memory only (never load) ----
    std::optional<BackgroundDefinitionData> LoadBackgroundDefinition(int backgroundId) const;
    engine::ui::Sprite LoadBackgroundSprite(int backgroundId) const;
    engine::ui::Sprite LoadGameplayBackground(int backgroundIndex) const;
    // 0 while the index's background definition is not in memory.
    int GetSelectionColorId(int backgroundIndex) const;
    bool IsDefinitionCached(int backgroundId) const { return _definitionCache.contains(backgroundId); }
    bool IsBundleLoaded(int backgroundId) const { return _loadedBundles.contains(backgroundId); }

    // ---- loading (routines) ----
    engine::Routine LoadBackgroundDefinitionAsync(int backgroundId, DefinitionCallback onComplete);
    engine::Routine LoadBackgroundSpriteAsync(int backgroundId, SpriteCallback onComplete);
    engine::Routine LoadGameplayBackgroundAsync(int backgroundIndex, SpriteCallback onComplete);

    // ---- availability and cache management (routines but the last) ----
    // True at once without a list or past its end: those chapters replay pictures already seen.
    engine::Routine IsBackgroundIndexAvailableAsync(int backgroundIndex, BoolCallback onComplete);
    // Loaded, packaged or in the download cache; otherwise whether a prefetch of it succeeds.
    engine::Routine IsBackgroundAvailable(int backgroundId, BoolCallback onComplete);
    // The next three chapters after currentBackgroundIndex into the download cache, one at a
    // time. A failure inside the list ends the pass; past the list failures are ignored.
    engine::Routine EnsureUpcomingBackgroundsPrefetched(int currentBackgroundIndex);
    // Forgets a passed background and deletes its downloaded copy; ids below 1 are ignored.
    void CleanupPassedBackground(int passedBackgroundId);

private:
    static int BackgroundListLength();
    // The definition of a freshly opened bundle, its picture filled in; none (logged) when the
    // bundle has no definition or no picture.
    static std::optional<BackgroundDefinitionData> ExtractDefinition(const engine::io::Bundle& bundle, int backgroundId);
    // The bundle's picture becomes a drawable sprite: written beside the download cache and
    // registered under the background's own name for it (sprite is renamed to that) until the
    // bundle goes. A picture the bundle does not carry (a sprite the game already knows) is left
    // alone.
    void PreparePicture(const engine::io::Bundle& bundle, int backgroundId, engine::ui::Sprite& sprite);
    void ReleasePicture(int backgroundId);

    std::map<int, BackgroundDefinitionData> _definitionCache;
    std::map<int, std::unique_ptr<engine::io::Bundle>> _loadedBundles;
    std::map<int, std::pair<std::string, std::filesystem::path>> _preparedPictures;  // id -> sprite name, file
};
