#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ApplicationScope/Data/ItemType.h"
#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/IRemoteConfigLevelListLoader.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Data/ScopeTransferData.h"
#include "GameplayScope/Board/Data/WeekendEventItemList.h"
#include "GameplayScope/Board/Data/WordLetterColors.h"
#include "ResourcesScope/Data/InventoryItemList.h"
#include "ResourcesScope/LevelDownloadService.h"
#include "ResourcesScope/LevelResourcesManager.h"
#include "ResourcesScope/Services/BackgroundResourcesService.h"
#include "ResourcesScope/Services/GameplayResourcesService.h"
#include "ResourcesScope/Services/MainMenuResourcesService.h"
#include "ResourcesScope/Services/SagaJourneyCityResourcesService.h"
#include "ResourcesScope/Services/VisualFXResourcesService.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/WeakRef.h"

// The facade through which every subsystem reaches loaded things: content bundles, the UI views
// kept by key, templates looked up by type, the object pools and the data assets. Lives as long
// as the application scope; built once, initialised once before the first scene. Main thread.
class ResourcesScope final : public BaseScope, public IRemoteConfigLevelListLoader {
public:
    static constexpr const char* AUDIO_CLIP_LIST_PATH = "Data/Common/AudioClipList";
    static constexpr const char* INVENTORY_ITEM_LIST_PATH = "Sprites/InventoryItemList";
    static constexpr const char* WEEKEND_EVENT_ITEM_LIST_PATH = "Data/Board/WeekendEventItemList";
    static constexpr const char* SHOP_VISUALS_DATA_PATH = "Data/UI/ShopVisualsData";
    static constexpr const char* PROFILE_VISUALS_DATA_PATH = "Data/UI/ProfileVisualsData";
    static constexpr const char* PURCHASE_RESULTS_VISUALS_DATA_PATH = "Data/UI/PurchaseResultsVisualsData";
    static constexpr const char* WORD_LETTER_COLORS_PATH = "Data/Board/WordLetterColors";
    static constexpr const char* LETTER_MATERIAL_SET_CONFIG_PATH = "Data/Board/LetterMaterialSetConfig";
    static constexpr const char* MATERIAL_BAKER_TEMPLATE_PATH = "Templates/Application/MaterialBaker";
    static constexpr const char* ATTRIBUTION_TEMPLATE_PATH = "Templates/Application/AttributionService";
    static constexpr const char* SAFE_AREA_DRAWER_TEMPLATE_PATH = "Templates/UI/SafeAreaDrawer";
    static constexpr const char* PLACEHOLDER_POSTCARD_SPRITE = "Sprites/SagaJourney/saga_road_placeholder_postcard";
    static constexpr float PLACEHOLDER_POSTCARD_CORNER_RADIUS = 24.0f;  // its picture's own pixels
    static constexpr const char* FONT_ASSET = "FontAssets/BoldenVanVorelV1 SDF";

    explicit ResourcesScope(BaseScope* parentScope);

    // ---- lifecycle ----
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData> data) override;  // data unused
    engine::Routine Reset() override;
    void OnApplicationPause(bool pauseStatus) override { (void)pauseStatus; }
    void DeclareMembers(InjectionMembers& members) override;

    bool AreResourcesReady() const { return _areResourcesReady; }

    // Initialize waits for this routine before it reports the resources ready: by default the
    // level supply's campaign list read (tests may put another in).
    using CampaignLevelListRead = std::function<engine::Routine()>;
    void SetCampaignLevelListRead(CampaignLevelListRead read) { _campaignLevelListRead = std::move(read); }

    // ---- members ----
    AssetBundleManager& GetAssetBundleManager() const { return *_assetBundleManager; }
    UIResourcesManager& GetUIResourcesManager() const { return *_uiResourcesManager; }
    LevelResourcesManager& GetLevelResourcesManager() const { return *_levelResourcesManager; }
    LevelDownloadService& GetLevelDownloadService() const { return *_levelDownloadService; }
    BackgroundResourcesService& GetBackgroundResourcesService() const { return *_backgroundResourcesService; }

    // ---- levels (forwarded to the level supply; see LevelResourcesManager) ----
    using LevelDataCallback = LevelResourcesManager::LevelDataCallback;
    // The level of the player's current campaign index.
    engine::Routine LoadCurrentLevelData(LevelDataCallback callback);
    void LoadTestLevelDataById(int levelId, LevelDataCallback callback) {
        _levelResourcesManager->LoadTestLevelDataById(levelId, std::move(callback));
    }
    bool IsBonusLevel(int levelIndex) const { return _levelResourcesManager->IsBonusLevel(levelIndex); }
    int GetBonusLevelDurationSeconds(int levelIndex) const {
        return _levelResourcesManager->GetBonusLevelDurationSeconds(levelIndex);
    }
    engine::Routine ReloadLevelLists() { return _levelResourcesManager->ReloadLevelLists(); }
    int GetLevelIdByIndex(int levelIndex) const { return _levelResourcesManager->GetLevelIdByIndex(levelIndex); }
    int GetLevelListLength() const { return _levelResourcesManager->GetLevelListLength(); }
    int GetDailyLevelListLength() const { return _levelResourcesManager->GetDailyLevelListLength(); }
    int GetDailyLevelIdByListIndex(int listIndex) const { return _levelResourcesManager->GetDailyLevelIdByListIndex(listIndex); }
    engine::Routine LoadDailyLevelDataByListIndex(int listIndex, LevelDataCallback callback) {
        return _levelResourcesManager->LoadDailyLevelDataByListIndex(listIndex, std::move(callback));
    }
    engine::Routine WaitForDailyLevelListReadCompletion() { return _levelResourcesManager->WaitForDailyFileReadCompletion(); }
    int GetSagaJourneyLevelPoolLength() const { return _levelResourcesManager->GetSagaJourneyLevelPoolLength(); }
    bool IsSagaJourneyLevelPoolComplete() const { return _levelResourcesManager->IsSagaJourneyLevelPoolComplete(); }
    bool IsSagaJourneyLevelPoolReady() const { return _levelResourcesManager->IsSagaJourneyLevelPoolReady(); }
    int GetSagaJourneyLevelIdByPoolIndex(int poolIndex) const {
        return _levelResourcesManager->GetSagaJourneyLevelIdByPoolIndex(poolIndex);
    }
    engine::Routine LoadSagaJourneyLevelDataByPoolIndex(int poolIndex, LevelDataCallback callback) {
        return _levelResourcesManager->LoadSagaJourneyLevelDataByPoolIndex(poolIndex, std::move(callback));
    }
    engine::Routine WaitForSagaJourneyLevelListReadCompletion() {
        return _levelResourcesManager->WaitForSagaJourneyFileReadCompletion();
    }
    bool WasLastLevelLoadedFromDownloaded() const { return _levelResourcesManager->WasLastLevelLoadedFromDownloaded(); }
    int GetLastLoadedLevelId() const { return _levelResourcesManager->GetLastLoadedLevelId(); }
    // A list id of 0 leaves the campaign and bonus lists as they are; the saga chain is re-read
    // for every start id, 0 included.
    void LoadRemoteConfigLevelList(int levelListId) override;
    void LoadRemoteConfigBonusLevelList(int bonusLevelListId) override;
    void LoadRemoteConfigSagaJourneyLevelLists(int startListId) override;
    void DeleteDownloadedLevel(int levelId) { _levelDownloadService->DeleteDownloadedLevel(levelId); }
    // The files 100 to 109 campaign positions past currentLevelIndex, following the list's looping.
    engine::Routine EnsureUpcomingLevelsPrefetched(int currentLevelIndex);
    bool DoesLevelExist(int levelIndex, bool isEmbedded) const {
        return _levelResourcesManager->DoesLevelExist(levelIndex, isEmbedded);
    }
    bool DoesNextLevelExist() const;

    // ---- pools ----
    // An activated pooled object of T, or null when T has no pool.
    template <class T>
    T* GetObject() {
        return _objectPoolManager != nullptr ? _objectPoolManager->Get<T>() : nullptr;
    }
    // Users give pooled objects back and never destroy them.
    template <class T>
    void ReturnObject(T& object) {
        if (_objectPoolManager != nullptr) _objectPoolManager->Return<T>(object);
    }

    // ---- templates by type ----
    template <class T>
    TemplateRegistry::ObjectTemplate GetGameplayScopeTemplate() const {
        return _gameplayResourcesService->GetGameplayScopeTemplate<T>();
    }
    template <class T>
    TemplateRegistry::ObjectTemplate GetGameplayVisualFXTemplate() const {
        return _visualFXResourcesService->GetGameplayVisualFXTemplate<T>();
    }
    template <class T>
    TemplateRegistry::ObjectTemplate GetMainMenuVisualFXTemplate() const {
        return _visualFXResourcesService->GetMainMenuVisualFXTemplate<T>();
    }
    template <class T>
    TemplateRegistry::ObjectTemplate GetMenuViewTemplate() const {
        return _mainMenuResourcesService->GetMenuViewTemplate<T>();
    }
    TemplateRegistry::ObjectTemplate GetMaterialBakerTemplate() const;
    TemplateRegistry::ObjectTemplate GetAdjustTemplate() const;

    // ---- UI (forwarded to the UI resources) ----
    engine::GameObject* GetParentCanvas() { return _uiResourcesManager->GetParentCanvas(); }
    template <class TView = engine::GameObject>
    TView* GetPanel(std::string_view key) {
        return _uiResourcesManager->GetPanel<TView>(key);
    }
    template <class TView = engine::GameObject>
    TView* GetPopup(std::string_view key) {
        return _uiResourcesManager->GetPopup<TView>(key);
    }
    template <class TView = engine::GameObject>
    TView* GetFullScreenPopup(std::string_view key) {
        return _uiResourcesManager->GetFullScreenPopup<TView>(key);
    }
    void ReturnPanel(engine::GameObject& panel) { _uiResourcesManager->ReturnPanel(panel); }
    void ReturnPopup(engine::GameObject& popup) { _uiResourcesManager->ReturnPopup(popup); }
    void ReturnFullScreenPopup(engine::GameObject& popup) { _uiResourcesManager->ReturnFullScreenPopup(popup); }
    void ReturnTooltip(engine::GameObject& tooltip) { _uiResourcesManager->ReturnTooltip(tooltip); }
    engine::GameObject* GetOverlayParent() { return _uiResourcesManager->GetOverlayParent(); }
    engine::GameObject* GetPanelOverlay() { return _uiResourcesManager->GetPanelOverlay(); }
    engine::GameObject* GetBannerBackground() { return _uiResourcesManager->GetBannerBackground(); }
    engine::GameObject* GetLoadingParent() { return _uiResourcesManager->GetLoadingParent(); }
    engine::GameObject* GetBackgroundParent() { return _uiResourcesManager->GetBackgroundParent(); }
    engine::GameObject* GetMainMenuBackgroundView() { return _uiResourcesManager->GetMainMenuBackgroundView(); }
    engine::GameObject* GetLoadingBackgroundObject() { return _uiResourcesManager->GetLoadingBackgroundObject(); }
    TemplateRegistry::ObjectTemplate GetBundleOfferView() const { return _uiResourcesManager->GetBundleOfferView(); }
    TemplateRegistry::ObjectTemplate GetNoAdsOfferView() const { return _uiResourcesManager->GetNoAdsOfferView(); }
    TemplateRegistry::ObjectTemplate GetStarterPackOfferView() const { return _uiResourcesManager->GetStarterPackOfferView(); }
    TemplateRegistry::ObjectTemplate GetCoinPackView() const { return _uiResourcesManager->GetCoinPackView(); }
    TemplateRegistry::ObjectTemplate GetFreeCoinPackView() const { return _uiResourcesManager->GetFreeCoinPackView(); }
    TemplateRegistry::ObjectTemplate GetExpressionView() const { return _uiResourcesManager->GetExpressionView(); }
    TemplateRegistry::ObjectTemplate GetHandGesturesView() const { return _uiResourcesManager->GetHandGesturesView(); }
    TemplateRegistry::ObjectTemplate GetComboView() const { return _uiResourcesManager->GetComboView(); }
    std::optional<nlohmann::json> GetExpressionVisualData() const { return _uiResourcesManager->GetExpressionVisualData(); }

    // ---- data assets (each getter but the three lists loads its asset on every call) ----
    // The raw audio list; its records belong to the audio code. None when missing.
    const std::optional<nlohmann::json>& GetAudioClipList() const { return _audioClipList; }
    // The weekend-event item kinds, read once; empty when the asset is missing or unreadable.
    const WeekendEventItemList& GetWeekendEventItemList() const { return _weekendEventItemList; }
    std::optional<std::string> GetWeekendEventItemSprite(int itemId) const { return _weekendEventItemList.GetSprite(itemId); }
    bool TryGetWeekendEventItemEntry(int itemId, WeekendEventItemEntry& entry) const {
        return _weekendEventItemList.TryGetItemEntry(itemId, entry);
    }
    int GetLastWeekendEventItemId() const { return _weekendEventItemList.GetLastItemId(); }
    const InventoryItemList& GetInventoryItemList() const { return _inventoryItemList; }
    const std::string& GetItemSprite(ItemType itemType) const { return _inventoryItemList.GetSprite(itemType); }
    std::optional<nlohmann::json> GetShopVisualsData() const;
    std::optional<nlohmann::json> GetProfileVisualsData() const;
    std::optional<nlohmann::json> GetPurchaseResultsVisualsData() const;
    // Read and parsed on the first call, then the same asset every time; built-in colours stand
    // in for a missing or damaged asset (a damaged one logs an error).
    const WordLetterColors& GetWordLetterColors() const;
    std::optional<nlohmann::json> GetLetterMaterialSetConfig() const;
    // The placeholder postcard's sprite name when its picture ships; otherwise none with a warning.
    std::optional<std::string> GetSagaJourneyPlaceholderPostcardSprite() const;

    // ---- saga cities (forwarded to the city service) ----
    std::optional<SagaJourneyCityDefinitionData> GetSagaJourneyCityDefinition(int postcardId) const {
        return _sagaJourneyCityResourcesService->GetCityDefinition(postcardId);
    }
    engine::Routine LoadSagaJourneyCityDefinitionAsync(int postcardId,
                                                       SagaJourneyCityResourcesService::DefinitionCallback onComplete) {
        return _sagaJourneyCityResourcesService->LoadCityDefinitionAsync(postcardId, std::move(onComplete));
    }
    engine::Routine PrefetchSagaJourneyCity(int postcardId) { return _sagaJourneyCityResourcesService->PrefetchCity(postcardId); }
    SagaJourneyCityResourcesService& GetSagaJourneyCityResourcesService() const { return *_sagaJourneyCityResourcesService; }
    static constexpr const char* GetFontAsset() { return FONT_ASSET; }

    // ---- chapter backgrounds (forwarded to the background service) ----
    using BackgroundSpriteCallback = BackgroundResourcesService::SpriteCallback;
    using BackgroundAvailabilityCallback = BackgroundResourcesService::BoolCallback;
    engine::ui::Sprite LoadGameplayBackground(int backgroundIndex) const {
        return _backgroundResourcesService->LoadGameplayBackground(backgroundIndex);
    }
    engine::Routine LoadBackgroundSpriteAsync(int backgroundId, BackgroundSpriteCallback callback);
    engine::Routine LoadGameplayBackgroundAsync(int backgroundIndex, BackgroundSpriteCallback callback);
    int GetBackgroundIdForIndex(int backgroundIndex) const {
        return _backgroundResourcesService->GetBackgroundIdForIndex(backgroundIndex);
    }
    engine::Routine EnsureUpcomingBackgroundsPrefetched(int currentBackgroundIndex);
    void CleanupPassedBackground(int passedBackgroundId) {
        _backgroundResourcesService->CleanupPassedBackground(passedBackgroundId);
    }
    engine::Routine IsBackgroundIndexAvailableAsync(int backgroundIndex, BackgroundAvailabilityCallback callback);
    // The letter selection colour set of a chapter: the set its background names, set 0 while
    // that background is not in memory or names a set the colour asset lacks.
    WordLetterColor GetActiveSelectionColor(int backgroundIndex) const;

    // ---- debug ----
    // true builds the safe-area outline and keeps it; false destroys the kept one.
    void DrawSafeArea(bool draw);
    engine::GameObject* SafeAreaDrawer() const { return _safeAreDrawer.Get(); }

private:
    ObjectPoolManager* _objectPoolManager = nullptr;  // injected from the application registry
    std::optional<nlohmann::json> _audioClipList;
    InventoryItemList _inventoryItemList;
    WeekendEventItemList _weekendEventItemList;
    AssetBundleManager* _assetBundleManager = nullptr;
    UIResourcesManager* _uiResourcesManager = nullptr;
    LevelResourcesManager* _levelResourcesManager = nullptr;
    LevelDownloadService* _levelDownloadService = nullptr;
    GameplayResourcesService* _gameplayResourcesService = nullptr;
    MainMenuResourcesService* _mainMenuResourcesService = nullptr;
    VisualFXResourcesService* _visualFXResourcesService = nullptr;
    BackgroundResourcesService* _backgroundResourcesService = nullptr;
    SagaJourneyCityResourcesService* _sagaJourneyCityResourcesService = nullptr;
    mutable std::optional<WordLetterColors> _wordLetterColors;  // parsed on first use
    engine::WeakRef<engine::GameObject> _safeAreDrawer;
    CampaignLevelListRead _campaignLevelListRead;
    bool _areResourcesReady = false;
};
