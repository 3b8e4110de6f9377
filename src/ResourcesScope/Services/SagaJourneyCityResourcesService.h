#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Core/ScopeSystem/VorelService.h"
#include "ResourcesScope/Data/SagaJourneyCityDefinitionData.h"
#include "engine/io/Bundle.h"
#include "engine/routine/Routine.h"

// The saga cities as content: one bundle per postcard id (packaged, or downloaded once into the
// download cache), loaded at most once and kept while its definition is in use, and prefetched
// for the coming road. Routines report once through their callback and never throw. Main
// thread only.
class SagaJourneyCityResourcesService final : public VorelService {
public:
    using DefinitionCallback = std::function<void(std::optional<SagaJourneyCityDefinitionData>)>;  // none on failure

    static constexpr const char* LOG_TAG = "SagaJourneyCityResourcesService";
    static constexpr const char* ASSET_BUNDLE_LOG_TAG = "AssetBundle";
    static constexpr const char* PICTURES_FOLDER = "SagaCityPictures";  // under the persistent folder

    void Reset() override;  // unloads every kept bundle with its pictures; forgets every definition

    // "sagacities/sagacity_<id>.abundle".
    static std::string GetBundlePath(int postcardId);
    // "SagaCityPictures/<id>/<picture name>": the sprite name a city's picture is drawn under.
    static std::string GetPictureSpriteName(int postcardId, const std::string& pictureName);

    std::optional<SagaJourneyCityDefinitionData> GetCityDefinition(int postcardId) const;  // never loads
    bool IsBundleLoaded(int postcardId) const { return _loadedBundles.contains(postcardId); }

    // Loads the city once; a second caller for the same id waits for the first and takes the cache.
    engine::Routine LoadCityDefinitionAsync(int postcardId, DefinitionCallback onComplete);
    // Into the download cache when neither loaded, packaged nor cached; loads nothing.
    engine::Routine PrefetchCity(int postcardId);

private:
    // The usable definition of a fresh bundle with its pictures prepared; none (logged) otherwise.
    std::optional<SagaJourneyCityDefinitionData> ExtractDefinition(const engine::io::Bundle& bundle, int postcardId);
    bool PreparePicture(const engine::io::Bundle& bundle, int postcardId, engine::ui::Sprite& sprite);
    void ReleasePictures(int postcardId);

    std::map<int, SagaJourneyCityDefinitionData> _definitionCache;
    std::map<int, std::unique_ptr<engine::io::Bundle>> _loadedBundles;
    std::set<int> _loadingPostcardIds;
    std::map<int, std::vector<std::pair<std::string, std::filesystem::path>>> _preparedPictures;  // sprite name, file
};
