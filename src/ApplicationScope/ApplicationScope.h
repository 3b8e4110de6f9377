#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Core/ScopeSystem/ApplicationPauseUtility.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/FpsSampler.h"
#include "Core/ScopeSystem/SceneType.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

class AdjustManager;
class AdvertisementAudioRecoveryManager;
class AndroidBackButtonManager;
class BackgroundManager;
class BakeManager;
class CameraManager;
class ConnectivityManager;
class DailyDashService;
class DailyPuzzleManager;
class FacebookManager;
class FirebaseManager;
class HapticManager;
class IUIFeedback;
class IAdAudio;
class ISceneOpener;
class ITutorialStepFactory;
class IAPManager;
class LODManager;
class LeaderboardBotService;
class LeaderboardManager;
class LeaderboardRewardService;
class LetterMaterialService;
class LevelEndCelebrationsService;
class LevelManager;
class LifeManager;
class LoadingScope;
class MaxSdkManager;
class MusicManager;
class NotificationManager;
class ObjectPoolManager;
class PlayerStatisticsService;
class PopupQueueService;
class ProfileService;
class RandomService;
class RateUsManager;
class RemoteConfigService;
class S3Manager;
class SafeAreaService;
class SagaJourneyManager;
class SagaJourneyService;
class SoundManager;
class TimeManager;
class ToastTextService;
class TutorialManager;
class UILayerManager;
class UIManager;
class VisualFXManager;
class WeekendEventService;
class WordDefinitionService;

// The root scope, built once and kept for the process. It owns the application-wide services and
// managers and the data and resources scopes, runs the start-up, owns every scene switch (one
// opening at a time), forwards pause and quit to the scene scope and reacts to remote
// configuration. Main thread only; its routines run as tasks of its container.
class ApplicationScope final : public BaseScope {
public:
    static constexpr int PLATFORM_DSP_BUFFER_SIZE = 512;
    static constexpr const char* LOADING_TIME_TAG = "Loading Time";
    static constexpr const char* SCENE_MANAGEMENT_TAG = "SceneManagement";
    // Outside services that never answer must not hold the first scene back for ever.
    static constexpr double MAX_SDK_INITIALIZE_TIMEOUT_SECONDS = 10.0;
    static constexpr double CONSENT_TIMEOUT_SECONDS = 125.0;  // beyond the ads manager's own form time-out

    ApplicationScope();
    ~ApplicationScope() override;

    static ApplicationScope* Instance() { return _instance; }

    // ---- lifecycle ----
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData> data) override;  // the start-up; data unused
    engine::Routine Reset() override;
    void OnApplicationPause(bool pauseStatus) override;
    void DeclareMembers(InjectionMembers& members) override;

    // ---- scenes ----
    // The one way to change the scene. data may be null; enumerator (may be empty) runs inside the
    // opening before the old scene scope is reset. A request while another opening runs is
    // refused with a warning unless overrideCurrentOpenSceneTask.
    void OpenScene(SceneType scene, std::shared_ptr<ScopeTransferData> data, bool overrideCurrentOpenSceneTask = false,
                   engine::RoutineFactory enumerator = {});
    // Reopens the main menu behind the loading screen once no opening runs; reloadRoutine runs
    // behind the screen before the old scope is reset.
    engine::Routine OpenSceneAfterLanguageChange(engine::RoutineFactory reloadRoutine);
    bool IsSceneOpening() const;
    BaseScope* ActiveScope() const { return _activeScope.get(); }
    LoadingScope* GetLoadingScope() const { return _loadingScope.get(); }

    // ---- remote configuration ----
    void OnRemoteConfigFetched();
    void OnRemoteConfigFetchFailed();

    // ---- frame-rate samples, log upload, restart ----
    void GetFpsSample(std::string source, float warmupSeconds, float minSessionSeconds);
    FpsSampler& GetFpsSampler() { return _fpsSampler; }
    bool IsFpsSampleRunning() const;
    static engine::Routine UploadLogFile(std::string filePath);
    void RestartApplicationForNewBackendData(std::function<void()> inventoryUpdateAction);

    // Requests the 512-sample audio buffer; start-up goes on with the platform's when refused.
    static void ConfigurePlatformAudio();

    // ---- members ----
    SafeAreaService* GetSafeAreaService() const { return _safeAreaService; }
    LetterMaterialService* GetLetterMaterialService() const { return _letterMaterialService; }
    HapticManager* GetHapticManager() const { return _hapticManager; }
    SoundManager* GetSoundManager() const { return _soundManager; }
    MusicManager* GetMusicManager() const { return _musicManager; }
    SagaJourneyService* GetSagaJourneyService() const { return _sagaJourneyService; }
    DataScope* GetOwnedDataScope() const { return _ownedDataScope.get(); }
    ResourcesScope* GetOwnedResourcesScope() const { return _ownedResourcesScope.get(); }
    // Any member by class, from this scope's registry; throws for an unregistered class.
    template <class T>
    T& Get() const {
        return *GetDependencyInjector().GetDependency<T>();
    }

    // ---- events ----
    engine::Event<> OnInitialLoadingCompleted;  // once, just before the first scene is shown

    // ---- test hooks ----
    static void SetInstanceForTests(ApplicationScope* scope) { _instance = scope; }
    // Off: the start-up ends without opening a scene (tests that build their own scenes).
    static void SetOpensFirstSceneForTests(bool opens) { _opensFirstScene = opens; }
    // Tests: another scene on its way until the task ends.
    void HoldSceneOpeningForTests(std::shared_ptr<VorelTask> task) { _openSceneTask = std::move(task); }

private:
    void CreateServices();
    void CreateManagers();
    void CreateScopes();
    engine::Routine InitializeServices();
    void InitializeManagers();
    engine::Routine OpenSceneTask(SceneType scene, std::shared_ptr<ScopeTransferData> data, engine::RoutineFactory routine,
                                  bool showLoadingScreen);

    // A start-up step that reads outside input runs as its own routine on this scope's container:
    // if it throws, it ends alone, the failure is logged and start-up goes on with defaults.
    engine::Routine RunGuardedStep(std::string stepName, engine::RoutineFactory step);
    static void RunGuarded(std::string_view stepName, const std::function<void()>& step);
    static double RealTime();

    static inline ApplicationScope* _instance = nullptr;
    static inline bool _opensFirstScene = true;

    // services, in the order of creation
    RemoteConfigService* _remoteConfigService = nullptr;
    SafeAreaService* _safeAreaService = nullptr;
    LetterMaterialService* _letterMaterialService = nullptr;
    ToastTextService* _toastTextService = nullptr;
    PopupQueueService* _popupQueueService = nullptr;
    PlayerStatisticsService* _playerStatisticsService = nullptr;
    LevelEndCelebrationsService* _levelEndCelebrationsService = nullptr;
    RandomService* _randomService = nullptr;
    WeekendEventService* _weekendEventService = nullptr;
    DailyDashService* _dailyDashService = nullptr;
    SagaJourneyService* _sagaJourneyService = nullptr;
    WordDefinitionService* _wordDefinitionService = nullptr;
    ProfileService* _profileService = nullptr;
    LeaderboardBotService* _leaderboardBotService = nullptr;
    LeaderboardRewardService* _leaderboardRewardService = nullptr;
    IUIFeedback* _uiFeedback = nullptr;              // the UI framework's sounds and haptics
    IAdAudio* _adAudio = nullptr;                    // the advertisements' hold on sound and music
    ITutorialStepFactory* _tutorialSteps = nullptr;  // the gameplay's tutorial steps
    std::unique_ptr<ISceneOpener> _sceneOpener;      // OpenScene for screens, registered

    // managers, in the order of creation
    ConnectivityManager* _connectivityManager = nullptr;
    AdvertisementAudioRecoveryManager* _advertisementAudioRecoveryManager = nullptr;
    CameraManager* _cameraManager = nullptr;
    FirebaseManager* _firebaseManager = nullptr;
    ObjectPoolManager* _objectPoolManager = nullptr;
    UILayerManager* _uiLayerManager = nullptr;
    MaxSdkManager* _maxSdkManager = nullptr;
    AdjustManager* _adjustManager = nullptr;
    SoundManager* _soundManager = nullptr;
    S3Manager* _s3Manager = nullptr;
    FacebookManager* _facebookManager = nullptr;
    HapticManager* _hapticManager = nullptr;
    TimeManager* _timeManager = nullptr;
    IAPManager* _iapManager = nullptr;
    LifeManager* _lifeManager = nullptr;
    TutorialManager* _tutorialManager = nullptr;
    AndroidBackButtonManager* _androidBackButtonManager = nullptr;
    MusicManager* _musicManager = nullptr;
    RateUsManager* _rateUsManager = nullptr;
    NotificationManager* _notificationManager = nullptr;
    LODManager* _lodManager = nullptr;
    LevelManager* _levelManager = nullptr;
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;
    SagaJourneyManager* _sagaJourneyManager = nullptr;
    LeaderboardManager* _leaderboardManager = nullptr;
    UIManager* _uiManager = nullptr;
    VisualFXManager* _visualFXManager = nullptr;
    BackgroundManager* _backgroundManager = nullptr;
    BakeManager* _bakeManager = nullptr;

    std::unique_ptr<DataScope> _ownedDataScope;
    std::unique_ptr<ResourcesScope> _ownedResourcesScope;
    std::unique_ptr<LoadingScope> _loadingScope;
    std::unique_ptr<BaseScope> _activeScope;
    engine::WeakRef<ApplicationPauseUtility> _applicationPauseUtility;
    FpsSampler _fpsSampler;
    std::shared_ptr<VorelTask> _openSceneTask;
    std::shared_ptr<VorelTask> _fpsSampleTask;
};
