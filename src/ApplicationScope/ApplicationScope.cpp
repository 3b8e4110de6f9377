/*
 * Root of the application: it builds the services, the managers and the data and resources scopes,
 * starts them in a fixed order and then swaps between menu and gameplay scenes. The constructor
 * creates and wires objects; Initialize later runs as a coroutine whose guarded steps log a
 * failure and let start-up go on. Scene changes run through OpenSceneTask as the task held in
 * _openSceneTask, which IsSceneOpening reads and other flows wait on. _activeScope holds the
 * current scene and is reset and freed before the next one is built. Pause, remote config and
 * restart events are passed on to the parts they concern.
 */
#include "ApplicationScope/ApplicationScope.h"

#include <exception>
#include <fstream>

#include <fmt/format.h>

#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Leaderboard/LeaderboardBotService.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "ApplicationScope/Managers/AdjustManager.h"
#include "ApplicationScope/Managers/AndroidBackButtonManager.h"
#include "ApplicationScope/Managers/BackgroundManager.h"
#include "ApplicationScope/Managers/BakeManager.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/FacebookManager.h"
#include "ApplicationScope/Managers/FirebaseManager.h"
#include "ApplicationScope/Managers/HapticManager.h"
#include "ApplicationScope/Managers/LODManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Managers/LifeManager.h"
#include "ApplicationScope/Managers/MaxSdkManager.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/NotificationManager.h"
#include "ApplicationScope/Managers/RateUsManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/StartupObjectPools.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/Services/AdAudioService.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/LetterMaterialService.h"
#include "ApplicationScope/Services/LevelEndCelebrationsService.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/RandomService.h"
#include "ApplicationScope/Services/ToastTextService.h"
#include "ApplicationScope/Services/UIFeedbackService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/ApplicationScreens.h"
#include "ApplicationScope/UI/MainMenuBackgroundView.h"
#include "Core/AWSConnectionSystem/S3Manager.h"
#include "Core/AdvertisementSystem/AdvertisementAudioRecoveryManager.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/IAdAudio.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/IAPSystem/IAPManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/ScopeSystem/ApplicationPauseUtility.h"
#include "Core/ScopeSystem/Data/GameplayTransferData.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/ISceneOpener.h"
#include "Core/ScopeSystem/ISceneScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/ScopeSystem/VorelTaskFactory.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Interfaces/IMainCameraProvider.h"
#include "Core/UISystem/Interfaces/IToastText.h"
#include "Core/UISystem/Interfaces/IUIFeedback.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Animations/WeekendEventItem.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Tutorial/GameplayTutorialSteps.h"
#include "GameplayScope/UI/GameplayScreens.h"
#include "LoadingScope/LoadingManager.h"
#include "LoadingScope/LoadingScope.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/UI/MainMenuScreens.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Core/TavrixSdk.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/routine/RoutineScheduler.h"
#include "services/Audio/PlatformAudioConfiguration.h"

// ---- construction ----

namespace {
// Not the scope itself: an injection pass walks into what it hands out, and must not walk the
// whole application from a popup.
class SceneOpener final : public ISceneOpener {
public:
    // The reference stays valid because the scope owns this object through _sceneOpener.
    explicit SceneOpener(ApplicationScope& application) : _application(application) {}
    void OpenScene(SceneType scene, std::shared_ptr<ScopeTransferData> data) override {
        _application.OpenScene(scene, std::move(data));
    }

private:
    ApplicationScope& _application;
};
}  // namespace

ApplicationScope::ApplicationScope() : BaseScope(nullptr, "ApplicationScope") {
    // Set before anything is built, so code that runs during construction can already find the
    // instance.
    _instance = this;
    // Built-in views the UI layers and the background manager instantiate during start-up.
    MainMenuBackgroundView::RegisterTemplates();
    WeekendEventItem::RegisterSprites();
    _applicationPauseUtility = &Container().AddComponent<ApplicationPauseUtility>();
    CreateServices();
    CreateManagers();
    CreateScopes();
    // Injection comes last because it walks the members listed in DeclareMembers, which must exist
    // by then.
    GetDependencyInjector().InjectDependencies(this);
}

ApplicationScope::~ApplicationScope() {
    // The container goes at the end of the frame; until then nothing on it may reach the members
    // freed here: unbind the pause relay and stop every routine and task under it.
    if (ApplicationPauseUtility* relay = _applicationPauseUtility.Get()) relay->Initialize(nullptr);
    if (HasContainer() && !Container().IsMarkedForDestroy()) Container().SetActive(false);
    // Scene scopes first: their containers hang under this scope's container.
    _activeScope.reset();
    _loadingScope.reset();
    // The data and resources scopes go after the scene and loading scopes, which were given
    // pointers to them through SetDependencies.
    _ownedResourcesScope.reset();
    _ownedDataScope.reset();
    // Another scope may have taken the slot since, so it is cleared only while it still points
    // here.
    if (_instance == this) _instance = nullptr;
}

// Services are only created here. InitializeServices starts them after injection and in an order
// of its own, so nothing at this stage may count on another service being ready.
void ApplicationScope::CreateServices() {
    CreateService(_remoteConfigService);
    CreateService(_safeAreaService);
    CreateService(_letterMaterialService);
    CreateService(_toastTextService);
    GetDependencyInjector().Register<IToastText>(_toastTextService);  // the UI framework's notices
    CreateService(_popupQueueService);
    CreateService(_playerStatisticsService);
    CreateService(_levelEndCelebrationsService);
    CreateService(_randomService);
    CreateService(_weekendEventService);
    CreateService(_dailyDashService);
    CreateService(_sagaJourneyService);
    CreateService(_wordDefinitionService);
    CreateService(_profileService);
    CreateService(_leaderboardBotService);
    CreateService(_leaderboardRewardService);
    // The last three name an interface and an implementation, so this is the place to swap the
    // implementation without touching the member's type.
    CreateService<IUIFeedback, UIFeedbackService>(_uiFeedback);
    CreateService<IAdAudio, AdAudioService>(_adAudio);
    CreateService<ITutorialStepFactory, GameplayTutorialSteps>(_tutorialSteps);
}

// The creation order is not the start order, which is the table in InitializeManagers. A new
// manager therefore has to be added here, in DeclareMembers if injection is to reach it, and in
// that table. The Firebase, UI layer and S3 managers are not in the table because
// InitializeServices starts them earlier.
void ApplicationScope::CreateManagers() {
    engine::GameObject& managers = engine::GameObject::Create("Managers", &Container());
    CreateManager(_connectivityManager, managers);
    CreateManager(_advertisementAudioRecoveryManager, managers);
    CreateManager(_cameraManager, managers);
    CreateManager(_firebaseManager, managers);
    CreateManager(_objectPoolManager, managers);
    CreateManager(_uiLayerManager, managers);
    CreateManager(_maxSdkManager, managers);
    CreateManager(_adjustManager, managers);
    CreateManager(_soundManager, managers);
    CreateManager(_s3Manager, managers);
    CreateManager(_facebookManager, managers);
    CreateManager(_hapticManager, managers);
    CreateManager(_timeManager, managers);
    CreateManager(_iapManager, managers);
    CreateManager(_lifeManager, managers);
    CreateManager(_tutorialManager, managers);
    CreateManager(_androidBackButtonManager, managers);
    CreateManager(_musicManager, managers);
    CreateManager(_rateUsManager, managers);
    CreateManager(_notificationManager, managers);
    CreateManager(_lodManager, managers);
    CreateManager(_levelManager, managers);
    CreateManager(_dailyPuzzleManager, managers);
    CreateManager(_sagaJourneyManager, managers);
    CreateManager(_leaderboardManager, managers);
    CreateManager(_uiManager, managers);
    // The screen sets are installed into the UI manager, so these calls cannot move above its
    // creation.
    GameplayScreens::Install(*_uiManager);
    MainMenuScreens::Install(*_uiManager);
    ApplicationScreens::Install(*_uiManager);
    CreateManager(_visualFXManager, managers);
    CreateManager(_backgroundManager, managers);
    CreateManager(_bakeManager, managers);
    GetDependencyInjector().Register<IMainCameraProvider>(_cameraManager);
    _sceneOpener = std::make_unique<SceneOpener>(*this);
    GetDependencyInjector().Register<ISceneOpener>(_sceneOpener.get());
}

// Runs after the services and managers, since it hands the resources scope to the remote config
// service at its end.
void ApplicationScope::CreateScopes() {
    _ownedDataScope = std::make_unique<DataScope>(this);
    _ownedResourcesScope = std::make_unique<ResourcesScope>(this);
    // Both scopes must exist before the wiring. This scope gets the two of them, while each of the
    // two gets only the other and null in its own place.
    SetDependencies(_ownedDataScope.get(), _ownedResourcesScope.get());
    _ownedDataScope->SetDependencies(nullptr, _ownedResourcesScope.get());
    _ownedResourcesScope->SetDependencies(_ownedDataScope.get(), nullptr);
    // Language, quitting and level ids reach the data scope as functions, asked at call time, so a
    // later language change is seen without setting the provider again.
    _ownedDataScope->SetSelectedLanguageProvider([] { return LocalizationSystem::GetSelectedLanguageString(); });
    _ownedDataScope->SetQuitHandler([] { engine::Application::Quit(); });
    ResourcesScope* resources = _ownedResourcesScope.get();
    // The lambda borrows the resources scope, which the destructor frees before the data scope, so
    // level ids may be asked for only until teardown begins.
    _ownedDataScope->SetLevelIdProvider([resources](int levelIndex) { return resources->GetLevelIdByIndex(levelIndex); });
    // Remote values re-read the level lists with their remote ids.
    _remoteConfigService->SetLevelListLoader(resources);
}

// Lists the members the injection pass goes into from here. A service or manager left out is not
// reached through this scope. The data, resources, loading and scene scopes and the scene opener
// are not part of the list.
void ApplicationScope::DeclareMembers(InjectionMembers& members) {
    members.Of<ApplicationScope, BaseScope>()
        .Walk(_remoteConfigService)
        .Walk(_safeAreaService)
        .Walk(_letterMaterialService)
        .Walk(_toastTextService)
        .Walk(_popupQueueService)
        .Walk(_playerStatisticsService)
        .Walk(_levelEndCelebrationsService)
        .Walk(_randomService)
        .Walk(_weekendEventService)
        .Walk(_dailyDashService)
        .Walk(_sagaJourneyService)
        .Walk(_wordDefinitionService)
        .Walk(_profileService)
        .Walk(_leaderboardBotService)
        .Walk(_leaderboardRewardService)
        .Walk(_uiFeedback)
        .Walk(_adAudio)
        .Walk(_tutorialSteps)
        .Walk(_connectivityManager)
        .Walk(_advertisementAudioRecoveryManager)
        .Walk(_cameraManager)
        .Walk(_firebaseManager)
        .Walk(_objectPoolManager)
        .Walk(_uiLayerManager)
        .Walk(_maxSdkManager)
        .Walk(_adjustManager)
        .Walk(_soundManager)
        .Walk(_s3Manager)
        .Walk(_facebookManager)
        .Walk(_hapticManager)
        .Walk(_timeManager)
        .Walk(_iapManager)
        .Walk(_lifeManager)
        .Walk(_tutorialManager)
        .Walk(_androidBackButtonManager)
        .Walk(_musicManager)
        .Walk(_rateUsManager)
        .Walk(_notificationManager)
        .Walk(_lodManager)
        .Walk(_levelManager)
        .Walk(_dailyPuzzleManager)
        .Walk(_sagaJourneyManager)
        .Walk(_leaderboardManager)
        .Walk(_uiManager)
        .Walk(_visualFXManager)
        .Walk(_backgroundManager)
        .Walk(_bakeManager);
}

// ---- helpers ----

double ApplicationScope::RealTime() { return engine::Time::RealtimeSinceStartup(); }

// Guard for steps that finish within the call: a std::exception is logged, reported as non-fatal
// and swallowed, so the caller simply goes on with its next step. Steps that are coroutines need
// RunGuardedStep, because this try block is left before their later parts run.
void ApplicationScope::RunGuarded(std::string_view stepName, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& exception) {
        TavrixLog::ErrorLog(fmt::format("{0} failed: {1}; start-up goes on with its defaults.", stepName, exception.what()),
                            "ApplicationScope");
        TavrixCrashlytics::SendNonFatalException(exception);
    }
}

namespace {
// The flag is set only when the step reaches its end, so a step that throws or is stopped leaves
// it false. The factory is taken by value, which keeps it and its captures in this frame while the
// step runs.
engine::Routine RunAndMark(engine::RoutineFactory step, std::shared_ptr<bool> completed) {
    co_await step();
    *completed = true;
}
}  // namespace

// Runs the step as a routine of its own and waits until the scheduler no longer lists it as
// running, instead of awaiting it directly. The end of that routine alone does not tell success
// from failure, so the shared flag does; it is shared because either coroutine may outlive the
// other.
engine::Routine ApplicationScope::RunGuardedStep(std::string stepName, engine::RoutineFactory step) {
    auto completed = std::make_shared<bool>(false);
    VorelTaskFactory* host = Container().GetComponent<VorelTaskFactory>();
    // Without a host there is nothing to run the routine on, so the step is skipped and the caller
    // goes on.
    if (host == nullptr) co_return;
    const engine::RoutineHandle handle = host->StartRoutine(RunAndMark(std::move(step), completed));
    co_await engine::WaitWhile([handle] { return engine::RoutineScheduler::IsRunning(handle); });
    // Unlike RunGuarded, no exception is at hand here, so the log can name only the step.
    if (!*completed) {
        TavrixLog::ErrorLog(fmt::format("{0} did not finish; start-up goes on with its defaults.", stepName), "ApplicationScope");
    }
}

// ---- start-up ----

void ApplicationScope::ConfigurePlatformAudio() {
    services::PlatformAudioConfiguration::Configuration configuration = services::PlatformAudioConfiguration::GetConfiguration();
    // A matching buffer size needs no reset of the audio system.
    if (configuration.dspBufferSize == PLATFORM_DSP_BUFFER_SIZE) {
        TavrixLog::Log(
            fmt::format("Platform audio configuration is already active. DSP buffer size: {0}", PLATFORM_DSP_BUFFER_SIZE),
            "Audio");
        return;
    }
    const int oldSize = configuration.dspBufferSize;
    // Only the buffer size changes in the configuration that was read; the other settings go back
    // as they came. The old size is kept above for the log line.
    configuration.dspBufferSize = PLATFORM_DSP_BUFFER_SIZE;
    if (!services::PlatformAudioConfiguration::Reset(configuration)) {
        TavrixLog::WarningLog(fmt::format("Platform audio configuration could not be applied. Requested DSP buffer size: {0}",
                                          PLATFORM_DSP_BUFFER_SIZE),
                              "Audio");
        return;
    }
    TavrixLog::Log(
        fmt::format("Platform audio configuration applied. DSP buffer size: {0} -> {1}", oldSize, PLATFORM_DSP_BUFFER_SIZE),
        "Audio");
}

// The order carries dependencies: data and resources first, then services, then managers, then
// localization, and the first scene last. The transfer data is not used.
engine::Routine ApplicationScope::Initialize(std::shared_ptr<ScopeTransferData> data) {
    (void)data;
    // Done ahead of the managers, so the sound and music managers start on the final audio
    // configuration.
    ConfigurePlatformAudio();
    // From here on pause events can reach OnApplicationPause; the destructor unbinds the relay by
    // passing null.
    if (ApplicationPauseUtility* relay = _applicationPauseUtility.Get()) relay->Initialize(this);
    TavrixLog::Log(fmt::format("4. Application scope initialize is started. {0}", RealTime()), LOADING_TIME_TAG);

    // The two scopes start one after the other, not side by side, so the resources scope begins
    // only when the data scope's step has ended, whether it succeeded or not.
    co_await RunGuardedStep("Data scope initialize", [this] { return _ownedDataScope->Initialize(nullptr); });
    co_await RunGuardedStep("Resources scope initialize", [this] { return _ownedResourcesScope->Initialize(nullptr); });

    TavrixLog::Log(fmt::format("5. Data and resource scopes' initialized. {0}", RealTime()), LOADING_TIME_TAG);
    RunGuarded("SDK initialize", [] { TavrixSdk::Initialize(DefineSymbolUtility::IsReleaseMode(), std::nullopt); });

    co_await InitializeServices();
    // Starts only after the services coroutine has ended, so the managers run after the remote
    // values and the player statistics have had their turn.
    InitializeManagers();

    TavrixLog::Log(fmt::format("6. Checking LocalizationSystem IsInitialized {0}", RealTime()), "LoadingTime");
    // Start-up holds here until localization reports ready, because the language choice read below
    // decides both the country lookup and the first scene.
    co_await engine::WaitUntil([] { return LocalizationSystem::IsInitialized(); });
    if (!LocalizationSystem::HasUserSelectedLanguage()) {
        co_await RunGuardedStep("Country resolution", [] { return LocalizationSystem::ResolveCountryCode(); });
    }
    TavrixLog::Log(fmt::format("7. Application scope services initialized. {0}", RealTime()), LOADING_TIME_TAG);

    // With the flag off the application is fully initialized but no scene is opened from here.
    if (!_opensFirstScene) co_return;
    // Both conditions must hold to go straight into a level. A player who has not chosen a
    // language goes to the main menu first, even with the tutorial pending.
    if (LocalizationSystem::HasUserSelectedLanguage() && _tutorialManager->IsGameplayTutorialPendingForCurrentLevel()) {
        OpenScene(SceneType::Gameplay, nullptr, false);
    } else {
        OpenScene(SceneType::MainMenu, std::make_shared<MainMenuTransferData>(true, ""), false);
    }
}

// Each step has its own guard, so one failing service does not keep the later ones from starting.
// The awaited steps hold back everything after them until they end.
engine::Routine ApplicationScope::InitializeServices() {
    RunGuarded("UI layers", [this] { _uiLayerManager->Initialize(); });
    RunGuarded("Safe area", [this] { _safeAreaService->Initialize(); });
    RunGuarded("Letter materials", [this] { _letterMaterialService->Initialize(); });
    RunGuarded("Toast texts", [this] { _toastTextService->Initialize(); });
    RunGuarded("Player statistics", [this] { _playerStatisticsService->Initialize(); });
    co_await RunGuardedStep("Celebration texts", [this] { return _levelEndCelebrationsService->LoadCelebrationTextData(); });
    // The Firebase manager is awaited here, ahead of the other managers, and is therefore not in
    // the table of InitializeManagers.
    co_await RunGuardedStep("Analytics service start", [this] { return _firebaseManager->InitializeRoutine(); });
    RunGuarded("Object storage", [this] { _s3Manager->Initialize(); });
    // Set after the S3 manager has been started, since UploadLogFile sends the file through it.
    TavrixLog::SetUploadLogsHandler([](std::string path) { return UploadLogFile(std::move(path)); });
    RunGuarded("Random", [this] { _randomService->Initialize(); });
    RunGuarded("Word definitions", [this] { _wordDefinitionService->Initialize(); });
    // Comes before the event, journey, profile and leaderboard services. If a fetch ends earlier
    // than this step, the two remote config handlers read the values themselves.
    RunGuarded("Remote values", [this] { _remoteConfigService->Initialize(); });
    RunGuarded("Weekend event", [this] { _weekendEventService->Initialize(); });
    RunGuarded("Daily dash", [this] { _dailyDashService->Initialize(); });
    RunGuarded("Saga journey", [this] { _sagaJourneyService->Initialize(); });
    RunGuarded("Profile", [this] { _profileService->Initialize(); });
    RunGuarded("Leaderboard bots", [this] { _leaderboardBotService->Initialize(); });
    RunGuarded("Leaderboard rewards", [this] { _leaderboardRewardService->Initialize(); });
    // Comes after the remote values; OnRemoteConfigFetched loads the same data again when newer
    // values arrive.
    co_await RunGuardedStep("Letter visual level data", [this] { return _letterMaterialService->LoadLetterVisualLevelData(); });
}

void ApplicationScope::InitializeManagers() {
    TavrixLog::Log("Initializing Managers", "ApplicationScope");
    // This table alone fixes the start order. Its entries are used without a null check, so each
    // one must have been created in CreateManagers.
    VorelManager* const order[] = {
        _lodManager,          _advertisementAudioRecoveryManager,
        _connectivityManager, _maxSdkManager,
        _cameraManager,       _objectPoolManager,
        _soundManager,        _facebookManager,
        _hapticManager,       _tutorialManager,
        _timeManager,         _iapManager,
        _lifeManager,         _musicManager,
        _rateUsManager,       _notificationManager,
        _levelManager,        _dailyPuzzleManager,
        _sagaJourneyManager,  _leaderboardManager,
        _uiManager,           _androidBackButtonManager,
        _visualFXManager,     _backgroundManager,
        _bakeManager,
    };
    for (VorelManager* manager : order) {
        RunGuarded(manager->GetGameObject().Name(), [manager] { manager->Initialize(); });
        // The pools are created right after their manager and before the next entry, so managers
        // further down, such as the UI and visual effects ones, find them in place. They have a
        // guard of their own, so a failure here does not count as one of the manager.
        if (manager == _objectPoolManager) {
            RunGuarded("Object pools", [this] { StartupObjectPools::Create(*_objectPoolManager); });
        }
    }
}

// ---- scenes ----

bool ApplicationScope::IsSceneOpening() const { return _openSceneTask != nullptr && !_openSceneTask->IsDone(); }

// Starts the opening and returns at once. Only one opening runs at a time: without the override
// flag a second request is dropped with a warning, not queued; with it the running task is stopped
// first.
void ApplicationScope::OpenScene(SceneType scene, std::shared_ptr<ScopeTransferData> data, bool overrideCurrentOpenSceneTask,
                                 engine::RoutineFactory enumerator) {
    if (IsSceneOpening()) {
        if (!overrideCurrentOpenSceneTask) {
            TavrixLog::WarningLog("There is an ongoing scene opening task, new one isn't allowed.", SCENE_MANAGEMENT_TAG);
            return;
        }
        TavrixLog::WarningLog("Overriding scene opening task...", SCENE_MANAGEMENT_TAG);
        _openSceneTask->Stop();
    }
    // Everything is captured by value, since the task runs on after this call has returned. This
    // path never asks for the loading screen.
    auto task = GetNewTask([this, scene, data, enumerator] { return OpenSceneTask(scene, data, enumerator, false); });
    _openSceneTask = task;
    // A strong pointer inside the task's own completion callback could keep the task alive through
    // itself, so the callback holds a weak one. The comparison keeps an overridden task from
    // clearing the task that replaced it.
    std::weak_ptr<VorelTask> started = task;
    task->Start([this, started] {
        if (_openSceneTask == started.lock()) _openSceneTask.reset();
    });
}

// Waits for a running opening to end instead of overriding it, then rebuilds the main menu behind
// the loading screen. The reload routine runs while that screen is up.
engine::Routine ApplicationScope::OpenSceneAfterLanguageChange(engine::RoutineFactory reloadRoutine) {
    co_await engine::WaitUntil([this] { return !IsSceneOpening(); });
    auto data = std::make_shared<MainMenuTransferData>();
    data->SetSource("language_change");
    auto task = GetNewTask([this, data, reloadRoutine] { return OpenSceneTask(SceneType::MainMenu, data, reloadRoutine, true); });
    // Stored in the shared member so that OpenScene sees this reload as an opening in progress and
    // drops or overrides accordingly.
    _openSceneTask = task;
    task->Start();
    co_await task->WaitForCompletion();
    // Another opening may have taken the member during the wait, and that one must be left alone.
    if (_openSceneTask == task) _openSceneTask.reset();
}

// Takes one of two ways in: the first opening builds the loading scope and waits for ads and
// consent, while later ones run the optional routine and tear down the old scene. The routine is
// ignored on the first opening. Both ways then meet to load the level, build the new scope and
// show it.
engine::Routine ApplicationScope::OpenSceneTask(SceneType scene, std::shared_ptr<ScopeTransferData> data,
                                                engine::RoutineFactory routine, bool showLoadingScreen) {
    const char* sceneName = ToSceneName(scene);
    TavrixLog::Log(fmt::format("Open scene task triggered {0}. {1}", sceneName, RealTime()), LOADING_TIME_TAG);
    // The loading scope is created by the first opening and kept until the destructor, so its
    // absence marks that first opening.
    const bool isInitialLoading = _loadingScope == nullptr;
    LoadingManager* loadingManager = LoadingManager::Instance();
    double referenceTime = RealTime();

    if (isInitialLoading) {
        TavrixLog::Log(fmt::format("Initial loading starting... {0}", RealTime()), LOADING_TIME_TAG);
        _loadingScope = std::make_unique<LoadingScope>(this);
        _loadingScope->SetDependencies(GetDataScope(), GetResourcesScope());
        co_await RunGuardedStep("Loading scope initialize", [this] { return _loadingScope->Initialize(nullptr); });
        TavrixLog::Log(fmt::format("Initial loading, loading scope initialized. {0}", RealTime()), LOADING_TIME_TAG);
        // Editor builds skip the ads wait here and the consent wait below.
        if (!(DefineSymbolUtility::IsEditor() || DefineSymbolUtility::IsLevelEditor())) {
            // The mediation manager gives up on the service at its own time-out and completes the
            // consent flow without it; this deadline only backs that up.
            const double deadline = RealTime() + MAX_SDK_INITIALIZE_TIMEOUT_SECONDS;
            co_await engine::WaitUntil([this, deadline] {
                return _maxSdkManager->IsMaxSDKInitialized() || _maxSdkManager->HasMediationStartTimedOut() ||
                       RealTime() >= deadline;
            });
            if (!_maxSdkManager->IsMaxSDKInitialized()) {
                TavrixLog::WarningLog(fmt::format("Ads mediation did not start within {0} s; going on without it.",
                                                  MAX_SDK_INITIALIZE_TIMEOUT_SECONDS),
                                      LOADING_TIME_TAG);
            }
        }
        // Sent on the first opening only, after the ads wait has ended one way or the other.
        TavrixAnalytics::SendEvent("app_open");
        if (!(DefineSymbolUtility::IsEditor() || DefineSymbolUtility::IsLevelEditor())) {
            // Waits only when the ads manager asks for it, and never past the deadline: loading
            // goes on without a completed consent flow and leaves a warning.
            if (_maxSdkManager->ShouldWaitForConsent()) {
                TavrixLog::Log(fmt::format("Waiting for consent. {0}", RealTime()), LOADING_TIME_TAG);
                const double deadline = RealTime() + CONSENT_TIMEOUT_SECONDS;
                co_await engine::WaitUntil(
                    [this, deadline] { return _maxSdkManager->IsCmpCompleted() || RealTime() >= deadline; });
                if (!_maxSdkManager->IsCmpCompleted()) {
                    TavrixLog::WarningLog("Consent flow did not complete in time; going on.", LOADING_TIME_TAG);
                }
            } else {
                TavrixLog::Log(fmt::format("Waiting for consent is not necessary. {0}", RealTime()), LOADING_TIME_TAG);
            }
        }
    } else {
        // The screen has to be up before the routine runs, and its texts are refreshed only
        // afterwards, because the routine may have changed the language.
        if (showLoadingScreen && loadingManager != nullptr) loadingManager->ShowLoadingScreen();
        if (routine) co_await routine();
        if (showLoadingScreen && loadingManager != nullptr) loadingManager->RefreshLocalizedContent();
        // The minimum display time counts from here, so the time spent in the routine does not
        // shorten it.
        referenceTime = RealTime();
        if (_activeScope != nullptr) {
            // The old scene finishes its reset and is freed before the next is created, so two
            // scenes do not exist side by side. _activeScope stays null until then, which
            // OnApplicationPause has to allow for.
            co_await _activeScope->Reset();
            _activeScope.reset();
        }
    }
    TavrixLog::Log(fmt::format("Initial loading flow ended. {0}", RealTime()), LOADING_TIME_TAG);

    // Missing data, or data of another type, means a campaign level. The direct start into the
    // tutorial relies on this, as it passes null.
    GameMode mode = GameMode::Campaign;
    if (scene == SceneType::Gameplay) {
        if (auto gameplayData = std::dynamic_pointer_cast<GameplayTransferData>(data)) mode = gameplayData->Mode();
        // The level is loaded before the gameplay scope is created. A load that fails is logged
        // and the scope is built all the same.
        switch (mode) {
            case GameMode::SagaJourney:
                co_await RunGuardedStep("Saga level load", [this] { return _sagaJourneyManager->LoadCurrentStepLevel(); });
                break;
            case GameMode::DailyPuzzle:
                co_await RunGuardedStep("Daily level load", [this] { return _dailyPuzzleManager->LoadTodayLevel(); });
                break;
            default: co_await RunGuardedStep("Level load", [this] { return _levelManager->LoadCurrentLevel(); }); break;
        }
        _activeScope = std::make_unique<GameplayScope>(this, mode);
    } else {
        _activeScope = std::make_unique<MainMenuScope>(this);
    }
    _activeScope->SetDependencies(GetDataScope(), GetResourcesScope());
    TavrixLog::Log(fmt::format("Scene created. {0}, {1}", sceneName, RealTime()), LOADING_TIME_TAG);
    co_await _activeScope->Initialize(data);
    TavrixLog::Log(fmt::format("Scene initialized. {0}, {1}", sceneName, RealTime()), LOADING_TIME_TAG);

    bool waitsForLoadingDisplay = true;
    // The first opening waits for the progress display and a reload for the minimum display time;
    // a plain scene change waits for neither. With a minimum of 2 s, for example, a rebuild of 1.5
    // s would wait another 0.5 s, and one of 3 s not at all.
    if (isInitialLoading) {
        if (loadingManager != nullptr) co_await loadingManager->WaitForProgressComplete();
    } else if (showLoadingScreen) {
        const double elapsed = RealTime() - referenceTime;
        const double timeLeft = LoadingScope::MINIMUM_LOADING_WAIT_TIME - elapsed;
        TavrixLog::Log(fmt::format("Loading elapsed time: {0}, time left to wait: {1}", elapsed, timeLeft), SCENE_MANAGEMENT_TAG,
                       TavrixLogType::Gameplay);
        if (timeLeft > 0.0) co_await engine::WaitForSeconds(timeLeft);
    } else {
        waitsForLoadingDisplay = false;
    }

    if (waitsForLoadingDisplay) {
        // A plain scene change does not get here, so no loading screen at this point means the
        // first opening, whose display belongs to the loading scope.
        if (!showLoadingScreen) {
            co_await _loadingScope->Reset();
        } else if (loadingManager != nullptr) {
            loadingManager->HideLoadingScreen();
        }
        // Raised once the loading display has been dismissed and before the scene is shown.
        if (isInitialLoading) OnInitialLoadingCompleted.Invoke();
    }
    // Showing comes last, after the loading display has been dealt with. A scope without the
    // ISceneScope interface is left as it is.
    if (auto* sceneScope = dynamic_cast<ISceneScope*>(_activeScope.get())) sceneScope->Show();
    TavrixLog::Log(fmt::format("Open scene task done {0}. {1}", sceneName, RealTime()), LOADING_TIME_TAG);
}

// ---- pause, remote configuration, samples ----

void ApplicationScope::OnApplicationPause(bool pauseStatus) {
    if (_activeScope != nullptr) _activeScope->OnApplicationPause(pauseStatus);
    // After the open scene has written its own state: the data scope commits it, in the menu as
    // in a level.
    if (DataScope* data = GetDataScope()) data->OnApplicationPause(pauseStatus);
    // Time spent paused would distort a frame rate average, so the sample is dropped. Coming back
    // does not start a new one.
    if (pauseStatus && _fpsSampleTask != nullptr) {
        _fpsSampleTask->Stop();
        _fpsSampleTask.reset();
    }
}

void ApplicationScope::OnRemoteConfigFetched() {
    // The fetch may end before InitializeServices has read the values, and the calls below need
    // them.
    if (!_remoteConfigService->IsInitialized()) {
        RunGuarded("Remote values", [this] { _remoteConfigService->Initialize(); });
    }
    _lodManager->SetShadows();
    AdvertisementManager::OnRemoteConfigFetched();
    TavrixLog::Log("Remote config fetched and applied", "RemoteConfig");
    // Runs as a task of its own, because this handler is not a coroutine and cannot wait for the
    // load.
    GetNewTask([this] { return _letterMaterialService->LoadLetterVisualLevelData(); })->Start();
    TavrixLog::Log("Letter visual level data reloaded after remote config fetch", "RemoteConfig");
    _sagaJourneyManager->RefreshAfterRemoteConfig();
}

void ApplicationScope::OnRemoteConfigFetchFailed() {
    // The first fetch fails before the services step has read the values: the ads floors would
    // be applied from empty records (no strategy: no ad ever ready). Reading them here gives the
    // values held, the built-in defaults on a first launch.
    if (!_remoteConfigService->IsInitialized()) {
        RunGuarded("Remote values", [this] { _remoteConfigService->Initialize(); });
    }
    // A failed fetch brings no new values, so shadows and ads are set from those held, while
    // letter data and the saga journey are not refreshed.
    _lodManager->SetShadows();
    AdvertisementManager::OnRemoteConfigFetched();
}

bool ApplicationScope::IsFpsSampleRunning() const { return _fpsSampleTask != nullptr && !_fpsSampleTask->IsDone(); }

// One sampler serves all requests, so a new sample stops and replaces the one still running. The
// average goes to the LOD manager together with the source it was taken for.
void ApplicationScope::GetFpsSample(std::string source, float warmupSeconds, float minSessionSeconds) {
    _fpsSampler.SetSampleData(std::move(source), warmupSeconds, minSessionSeconds);
    if (_fpsSampleTask != nullptr) _fpsSampleTask->Stop();
    _fpsSampleTask = GetNewTask([this] {
        return _fpsSampler.StartFpsSamplerRoutine(
            [this](double average, const std::string& sampled) { _lodManager->SetAvgFps(average, sampled); });
    });
    _fpsSampleTask->Start();
}

// ---- log upload and restart ----

engine::Routine ApplicationScope::UploadLogFile(std::string filePath) {
    // Opened for reading only: the log writer keeps writing to it meanwhile.
    std::ifstream stream(filePath, std::ios::binary);
    // Without a readable file the routine ends before the storage manager is involved.
    if (!stream.is_open()) {
        TavrixLog::ErrorLog(fmt::format("Log file {0} could not be opened; nothing is uploaded.", filePath), "ApplicationScope");
        co_return;
    }
    // The upload handler holds no pointer to a scope, so the instance is looked up when a log is
    // sent and may be gone by then.
    ApplicationScope* scope = Instance();
    if (scope == nullptr) co_return;
    // The upload reads from the stream in this coroutine's frame, so the routine has to stay alive
    // until the task is done.
    const std::shared_ptr<VorelTask> upload = scope->_s3Manager->UploadLogs(stream);
    // The frame keeps the task alive; the predicate only borrows it.
    const VorelTask* task = upload.get();
    co_await engine::WaitUntil([task] { return task->IsDone(); });
    // The stream closes with this frame, also when the routine is stopped early.
}

// Brings the running application onto new backend data without restarting the process. It works as
// a task because it first has to wait for a scene opening to end.
void ApplicationScope::RestartApplicationForNewBackendData(std::function<void()> inventoryUpdateAction) {
    TavrixLog::Log("Restart application for new backend data.", "BackendManager");
    GetNewTask([this, inventoryUpdateAction]() -> engine::Routine {
        // The inner lambda captures nothing and takes its values as parameters: parameters are
        // copied into the coroutine frame, whereas captures live in the closure, which may be gone
        // when the coroutine resumes.
        return [](ApplicationScope* self, std::function<void()> action) -> engine::Routine {
            co_await engine::WaitUntil([self] { return !self->IsSceneOpening(); });
            // Runs before the resets, so the parts started again below find the updated inventory.
            // An empty action is skipped.
            if (action) action();
            // The three are all reset before the first of them starts again, and the time manager
            // is started ahead of the life manager.
            self->_popupQueueService->Reset();
            self->_lifeManager->Reset();
            self->_timeManager->Reset();
            self->_popupQueueService->Initialize();
            self->_timeManager->Initialize();
            self->_lifeManager->Initialize();
            // Locks still held from before the restart would otherwise carry over and keep input
            // blocked in the rebuilt menu.
            InputLock::GameplayInputLock().Reset();
            InputLock::GameplayUIInputLock().Reset();
            InputLock::MainMenuInputLock().Reset();
            InputLock::ShopInputLock().Reset();
            AdvertisementManager::ToggleBanner(false);
            // Nothing has been awaited since the wait above, so this request is not dropped unless
            // the action itself opened a scene. The null data means the menu gets no transfer
            // information.
            self->OpenScene(SceneType::MainMenu, nullptr, false);
        }(this, inventoryUpdateAction);
    })->Start();
}

// A coroutine only because the scope interface asks for one: it awaits nothing and finishes in a
// single pass. It resets just the services and managers named here and starts none of them again;
// the data, resources, loading and scene scopes are not touched.
engine::Routine ApplicationScope::Reset() {
    _connectivityManager->Reset();
    _advertisementAudioRecoveryManager->Reset();
    _hapticManager->Reset();
    _soundManager->Reset();
    _musicManager->Reset();
    _s3Manager->Reset();
    _safeAreaService->Reset();
    _letterMaterialService->Reset();
    _toastTextService->Reset();
    _wordDefinitionService->Reset();
    _profileService->Reset();
    _leaderboardManager->Reset();
    _leaderboardBotService->Reset();
    _leaderboardRewardService->Reset();
    _cameraManager->Reset();
    _uiLayerManager->Reset();
    _backgroundManager->Reset();
    _bakeManager->Reset();
    _iapManager->Reset();
    _tutorialManager->Reset();
    _androidBackButtonManager->Reset();
    TavrixAnalytics::Reset();
    _firebaseManager->Reset();
    _timeManager->Reset();
    _lifeManager->Reset();
    _dailyPuzzleManager->Reset();
    _sagaJourneyManager->Reset();
    _weekendEventService->Reset();
    _dailyDashService->Reset();
    _sagaJourneyService->Reset();
    _notificationManager->Reset();
    co_return;
}
