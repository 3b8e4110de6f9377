/*
 * Builds the resource services and managers, starts them in a fixed order and passes the game's
 * requests on to them. The constructor creates them, reads the audio, inventory and weekend-event
 * lists and injects dependencies. Initialize then starts the members, suspends until the campaign
 * list read ends and raises the ready flag, which Reset lowers again. Most requests go straight to
 * one member; the scope itself adds the player's current level, the cached letter colours, the
 * placeholder postcard and the safe-area outline.
 */
#include "ResourcesScope/ResourcesScope.h"

#include "DataScope/DataScope.h"
#include "ResourcesScope/Utility/BundlePictures.h"
#include "ResourcesScope/Utility/DataAssets.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"

ResourcesScope::ResourcesScope(BaseScope* parentScope) : BaseScope(parentScope, "ResourcesScope") {
    CreateService(_mainMenuResourcesService);
    CreateService(_gameplayResourcesService);
    CreateService(_visualFXResourcesService);
    CreateService(_backgroundResourcesService);
    CreateService(_sagaJourneyCityResourcesService);
    CreateService(_levelDownloadService);
    CreateManager(_assetBundleManager, Container());
    CreateManager(_levelResourcesManager, Container());
    CreateManager(_uiResourcesManager, Container());
    // The lambda reads the manager pointer only when Initialize calls it. It captures this, so it
    // must not be run after the scope is gone.
    _campaignLevelListRead = [this] { return _levelResourcesManager->WaitForFileReadCompletion(); };

    // The fallbacks differ: a missing audio list stays none, so its users must check, while an
    // unreadable inventory list becomes an empty one.
    _audioClipList = DataAssets::LoadJson(AUDIO_CLIP_LIST_PATH);
    _inventoryItemList = DataAssets::Load<InventoryItemList>(INVENTORY_ITEM_LIST_PATH).value_or(InventoryItemList{});
    if (const std::optional<nlohmann::json> items = DataAssets::LoadJson(WEEKEND_EVENT_ITEM_LIST_PATH)) {
        _weekendEventItemList = WeekendEventItemList::FromJson(*items);
    }

    // Comes last because the members declared for walking are the pointers filled by the creations
    // above.
    GetDependencyInjector().InjectDependencies(this);
}

// The pool manager is the one member the constructor does not create, so it is declared with
// Inject and stays null until injection. The nine created there are declared with Walk.
void ResourcesScope::DeclareMembers(InjectionMembers& members) {
    members.Of<ResourcesScope, BaseScope>()
        .Inject(_objectPoolManager)
        .Walk(_assetBundleManager)
        .Walk(_levelResourcesManager)
        .Walk(_levelDownloadService)
        .Walk(_uiResourcesManager)
        .Walk(_gameplayResourcesService)
        .Walk(_mainMenuResourcesService)
        .Walk(_visualFXResourcesService)
        .Walk(_backgroundResourcesService)
        .Walk(_sagaJourneyCityResourcesService);
}

engine::Routine ResourcesScope::Initialize(std::shared_ptr<ScopeTransferData> data) {
    (void)data;
    _mainMenuResourcesService->Initialize();
    _gameplayResourcesService->Initialize();
    _visualFXResourcesService->Initialize();
    _backgroundResourcesService->Initialize();
    _sagaJourneyCityResourcesService->Initialize();
    _levelDownloadService->Initialize();
    // Must come before the level manager's Initialize, whose reads start there; until this call
    // its download pointer is null.
    _levelResourcesManager->SetLevelDownloadService(_levelDownloadService);
    _assetBundleManager->Initialize();
    _levelResourcesManager->Initialize();  // starts the four list reads
    _uiResourcesManager->Initialize();
    // Only the campaign read holds back the ready flag. The daily, saga and bonus reads may still
    // be running afterwards, so their users wait on their own routines. An empty function is
    // skipped, since calling it would throw.
    if (_campaignLevelListRead) co_await _campaignLevelListRead();
    _areResourcesReady = true;
}

// The level lists, the data assets read at construction and the cached letter colours are not
// touched here.
engine::Routine ResourcesScope::Reset() {
    _uiResourcesManager->Reset();
    _gameplayResourcesService->Reset();
    _mainMenuResourcesService->Reset();
    _backgroundResourcesService->Reset();
    _sagaJourneyCityResourcesService->Reset();
    _areResourcesReady = false;
    co_return;
}

// ---- levels ----

engine::Routine ResourcesScope::LoadCurrentLevelData(LevelDataCallback callback) {
    const DataScope* dataScope = GetDataScope();
    const int levelIndex = dataScope != nullptr ? dataScope->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL;
    co_await _levelResourcesManager->LoadLevelData(levelIndex, std::move(callback));
}

void ResourcesScope::LoadRemoteConfigLevelList(int levelListId) {
    if (levelListId != 0) _levelResourcesManager->CreateLevelFunnelIds(levelListId);
}

void ResourcesScope::LoadRemoteConfigBonusLevelList(int bonusLevelListId) {
    if (bonusLevelListId != 0) _levelResourcesManager->CreateBonusLevelDurations(bonusLevelListId);
}

void ResourcesScope::LoadRemoteConfigSagaJourneyLevelLists(int startListId) {
    _levelResourcesManager->CreateSagaJourneyLevelFunnelIds(startListId);
}

engine::Routine ResourcesScope::EnsureUpcomingLevelsPrefetched(int currentLevelIndex) {
    // The lambdas copy this pointer instead of capturing the scope. They query the manager at each
    // call, so a list replaced during the prefetch is seen at once.
    LevelResourcesManager* levels = _levelResourcesManager;
    co_await _levelDownloadService->EnsureUpcomingLevelsPrefetched(
        currentLevelIndex, [levels](int levelIndex) { return levels->GetLevelIdByIndex(levelIndex); },
        [levels] { return levels->GetLevelListLength(); });
}

bool ResourcesScope::DoesNextLevelExist() const {
    const DataScope* dataScope = GetDataScope();
    const int levelIndex = dataScope != nullptr ? dataScope->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL;
    // No upper bound is checked because campaign indexes loop past the end of the list. With 500
    // entries, index 501 still gives true; an empty list or index 0 gives false.
    return _levelResourcesManager->GetLevelListLength() > 0 && levelIndex > 0;
}

TemplateRegistry::ObjectTemplate ResourcesScope::GetMaterialBakerTemplate() const {
    return TemplateRegistry::Find(MATERIAL_BAKER_TEMPLATE_PATH);
}

TemplateRegistry::ObjectTemplate ResourcesScope::GetAdjustTemplate() const {
    return TemplateRegistry::Find(ATTRIBUTION_TEMPLATE_PATH);
}

std::optional<nlohmann::json> ResourcesScope::GetShopVisualsData() const { return DataAssets::LoadJson(SHOP_VISUALS_DATA_PATH); }
std::optional<nlohmann::json> ResourcesScope::GetProfileVisualsData() const {
    return DataAssets::LoadJson(PROFILE_VISUALS_DATA_PATH);
}
std::optional<nlohmann::json> ResourcesScope::GetPurchaseResultsVisualsData() const {
    return DataAssets::LoadJson(PURCHASE_RESULTS_VISUALS_DATA_PATH);
}
const WordLetterColors& ResourcesScope::GetWordLetterColors() const {
    // Const callers fill the mutable cache. The defaults are cached too, so a missing asset is not
    // looked for again, and the returned reference stays valid as long as the scope.
    if (!_wordLetterColors) {
        const std::optional<nlohmann::json> asset = DataAssets::LoadJson(WORD_LETTER_COLORS_PATH);
        _wordLetterColors = asset ? WordLetterColors::FromJson(*asset) : WordLetterColors::Defaults();
    }
    return *_wordLetterColors;
}
std::optional<nlohmann::json> ResourcesScope::GetLetterMaterialSetConfig() const {
    return DataAssets::LoadJson(LETTER_MATERIAL_SET_CONFIG_PATH);
}

std::optional<std::string> ResourcesScope::GetSagaJourneyPlaceholderPostcardSprite() const {
    const auto path = engine::io::Files::AssetsDir() / (std::string(PLACEHOLDER_POSTCARD_SPRITE) + ".png");
    // The file check needs the full path with its extension, but the returned name has neither
    // prefix nor extension: dropping the 8 characters of "Sprites/" leaves
    // "SagaJourney/saga_road_placeholder_postcard". The corner radius is registered under that
    // same name.
    if (engine::io::Files::IsFile(path)) {
        // Sprites are named below the assets folder's "Sprites/", where the registry looks them up.
        const std::string name = std::string(PLACEHOLDER_POSTCARD_SPRITE).substr(std::string_view("Sprites/").size());
        BundlePictures::MarkRounded(name, PLACEHOLDER_POSTCARD_CORNER_RADIUS);
        return name;
    }
    TavrixLog::WarningLog(std::string("Missing sprite: ") + PLACEHOLDER_POSTCARD_SPRITE, "Resources");
    return std::nullopt;
}

// ---- chapter backgrounds ----

engine::Routine ResourcesScope::LoadBackgroundSpriteAsync(int backgroundId, BackgroundSpriteCallback callback) {
    co_await _backgroundResourcesService->LoadBackgroundSpriteAsync(backgroundId, std::move(callback));
}

engine::Routine ResourcesScope::LoadGameplayBackgroundAsync(int backgroundIndex, BackgroundSpriteCallback callback) {
    co_await _backgroundResourcesService->LoadGameplayBackgroundAsync(backgroundIndex, std::move(callback));
}

engine::Routine ResourcesScope::EnsureUpcomingBackgroundsPrefetched(int currentBackgroundIndex) {
    co_await _backgroundResourcesService->EnsureUpcomingBackgroundsPrefetched(currentBackgroundIndex);
}

engine::Routine ResourcesScope::IsBackgroundIndexAvailableAsync(int backgroundIndex, BackgroundAvailabilityCallback callback) {
    co_await _backgroundResourcesService->IsBackgroundIndexAvailableAsync(backgroundIndex, std::move(callback));
}

WordLetterColor ResourcesScope::GetActiveSelectionColor(int backgroundIndex) const {
    // Goes from chapter index to colour set id to colours. The first call may also load and parse
    // the colour asset.
    return GetWordLetterColors().GetSelectionColor(_backgroundResourcesService->GetSelectionColorId(backgroundIndex));
}

void ResourcesScope::DrawSafeArea(bool draw) {
    if (!draw) {
        // The weak reference does not keep the drawer alive, so it may already have been destroyed
        // elsewhere; then only the reference is cleared.
        if (engine::GameObject* drawer = _safeAreDrawer.Get()) engine::GameObject::Destroy(*drawer);
        _safeAreDrawer.Reset();
        return;
    }
    // Repeated calls with true keep the one living drawer; a new one is built only after the old
    // one is gone.
    if (_safeAreDrawer.IsAlive()) return;
    _safeAreDrawer.Reset(TemplateRegistry::Instantiate(SAFE_AREA_DRAWER_TEMPLATE_PATH, nullptr));
}
