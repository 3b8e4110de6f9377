// The application scope's start-up and scene openings, without the loading scene around them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/Animations/ComboScreenEffect.h"
#include "ApplicationScope/Animations/MaterialWordCellDisappearEffect.h"
#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/BakeManager.h"
#include "ApplicationScope/Managers/FirebaseManager.h"
#include "ApplicationScope/Managers/LODManager.h"
#include "ApplicationScope/Managers/LifeManager.h"
#include "ApplicationScope/Managers/MaxSdkManager.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "Core/AWSConnectionSystem/S3Manager.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Animations/TutorialHand.h"
#include "GameplayScope/Board/Elements/WordCellVisualController.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleVisualController.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/SagaBoard/TargetWordSaga.h"
#include "LoadingScope/LoadingScope.h"
#include "MainMenuScope/MainMenuScope.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Core/TavrixSdk.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/net/Http.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"  // before the effect headers, which use it
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "services/Ads/LocalAdsMediation.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "services/Attribution/LocalAttributionService.h"
#include "services/Notifications/LocalNotificationService.h"
#include "support/ProcessStateGuard.h"
#include "support/ScopedOverride.h"
#include "support/SdkTestState.h"
#include "support/TestHttpServer.h"

namespace {

// Runs a whole ApplicationScope on a headless frame loop and checks what start-up, consent, scene
// openings, remote values, lives and log upload leave behind. The fixture resets process-wide
// state, Start() creates the scope and hands its coroutine to this otherwise empty component, and
// the frames then advance in StepUntil, so a test scripts services and preferences before Start()
// and steps before it looks at results. Log lines are gathered through a sink and searched by
// Logged(). Tests that install a local service remove it through AtExit, which drops the scope
// first so that it never outlives a service it may still use.
class RoutineHost final : public engine::Component {};

// Runs its action when the test body ends, however it ends (a failed ASSERT included).
struct AtExit {
    // Must hold a callable: invoking an empty std::function throws, and an exception leaving a
    // destructor ends the process.
    std::function<void()> action;
    // Locals are destroyed in reverse order, so an AtExit declared after the services it
    // unregisters runs while they still exist. Declared before them, it would destroy the
    // application after its services were gone.
    ~AtExit() { action(); }
};

// Fixture for one application per test. The scope is not built in SetUp but in Start(), so a test
// body can still change preferences, the device or the services that start-up will read.
class ApplicationScopeTest : public ::testing::Test {
protected:
    // The order matters: the folder is set before the preferences are opened, and they are open
    // before the tutorial step is written. The scene, time and application state are cleared first
    // because they are process-wide and may carry over from an earlier test.
    void SetUp() override {
        // A parameterised test's name holds a '/': one folder, not a folder in a folder left behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test binaries running at the same time apart, and the test name
        // keeps the tests of one process apart. Anything already at that path is removed before
        // use.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_app_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        engine::Scene::Clear();
        engine::Time::Reset();
        engine::Application::Reset();
        engine::io::Files::SetPersistentDir(_dir);
        engine::io::Prefs::OpenDefault();
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_dir);
        TavrixLog::SetDisplayLoggingActive(true);
        // The sink captures this, so TearDown has to take it out before the fixture goes. It
        // copies the text out of the view, which need not stay valid after the call, and locks
        // because a line may arrive from a thread other than the test's.
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        engine::net::NetworkStatus::SetSimulated(false);
        engine::DeviceRecord device = engine::Device::Current();
        device.language = "English";
        device.languageCode = "en";
        device.country = "TR";
        // The first level was played before: the first launch stays on the main menu.
        engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
        engine::Device::Override(device);
        LocalizationSystem::ResetForTests();
        testsupport::ResetSdkState();
        Ads().ResetForTests();
    }

    // The application goes first, while the loop, preferences and services it may use are still
    // there. The folder goes last, after the preferences are closed. A test whose AtExit has
    // already reset the scope is fine here, since resetting an empty unique_ptr does nothing.
    void TearDown() override {
        _app.reset();
        _loop.Shutdown();
        testsupport::ResetProcessState();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        engine::io::Prefs::Close();
        std::filesystem::remove_all(_dir);
    }

    // Casting to a reference throws std::bad_cast if another kind of mediation service is current,
    // so a wrong set-up fails at once. The service is shared by the tests of a process, which is
    // why SetUp resets it.
    static services::LocalAdsMediation& Ads() {
        return dynamic_cast<services::LocalAdsMediation&>(services::IAdsMediation::Current());
    }

    // Builds the scope as the loading manager does and starts its start-up.
    ApplicationScope& Start(const std::function<void(ApplicationScope&)>& beforeInitialize = {}) {
        engine::GameObject::Create("Main Camera").AddComponent<engine::ui::Camera>();
        // A plain pointer to a component the scene owns. A second Start() in one test makes a new
        // host and points here at that one, so routines started later run on the new host.
        _host = &engine::GameObject::Create("Host").AddComponent<RoutineHost>();
        _host->StartRoutine(LocalizationSystem::Initialize());
        _app = std::make_unique<ApplicationScope>();
        // Called between construction and the first step of start-up, the only moment to replace
        // something the scope owns before Initialize uses it. The default argument is an empty
        // function, which tests as false and is skipped.
        if (beforeInitialize) beforeInitialize(*_app);
        // Start-up is only begun here. Start() returns long before the first scene exists, and the
        // caller has to step the loop to get there.
        _host->StartRoutine(_app->Initialize(nullptr));
        return *_app;
    }

    // Steps frames until the condition holds and tells whether it did. The condition is checked
    // before each step, so one that already holds costs no frame, and once more after the last
    // step: with maxFrames 2 it can be asked three times around two steps. A condition that always
    // returns false makes this a plain wait of maxFrames frames. The default of 3000 frames is 50
    // seconds at 60 frames a second.
    template <class F>
    bool StepUntil(F done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _loop.Step();
        }
        return done();
    }

    // Both halves are needed: a scope can already be active while its opening is still running.
    // Valid only after Start(), since it reads through _app.
    bool FirstSceneShown() const { return _app->ActiveScope() != nullptr && !_app->IsSceneOpening(); }

    // Searches the lines gathered since SetUp, so a negative check covers the whole test so far.
    // The flush comes before the lock because the sink takes the same non-recursive mutex;
    // flushing with it held could deadlock.
    bool Logged(std::string_view part) {
        TavrixLog::Flush();
        std::lock_guard lock(_mutex);
        for (const auto& line : _lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path _dir;
    engine::platform::HeadlessBackend _backend;
    // Built from _backend, so it has to stay declared after it: members are constructed in
    // declaration order and destroyed in reverse.
    engine::FrameLoop _loop{_backend};
    RoutineHost* _host = nullptr;
    std::unique_ptr<ApplicationScope> _app;
    // Guards _lines, which the log sink fills and Logged() reads.
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

TEST_F(ApplicationScopeTest, TheTwentyNineManagersShareOneContainerAndTheWarmUpLeavesNothingBehind) {
    ApplicationScope& app = Start();
    // Read without stepping a single frame, so the managers' container has to exist by the time
    // Start() returns.
    engine::GameObject* managers = app.Container().FindChild("Managers");
    ASSERT_NE(managers, nullptr);
    // The exact count catches a manager that is forgotten as well as one created twice. Adding or
    // removing a manager means changing this number.
    EXPECT_EQ(managers->GetComponentsInChildren<VorelManager>(true).size(), 29u);
    // The warm-up has ended before the first scene is even built, behind the loading screen.
    ASSERT_TRUE(StepUntil([&] { return app.ActiveScope() != nullptr; }));
    // Checked here and again once the scene is shown: the first check proves the warm-up came
    // before the scene, the second that the opening did not run it again.
    EXPECT_EQ(app.Get<BakeManager>().BakeCount(), 1);
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    EXPECT_EQ(app.Get<BakeManager>().BakeCount(), 1);
    EXPECT_EQ(engine::GameObject::Find("MaterialBaker"), nullptr) << "the warm-up object is destroyed after use";
    ASSERT_NE(app.GetSoundManager()->EffectsSource(), nullptr);
    EXPECT_FLOAT_EQ(app.GetSoundManager()->EffectsSource()->Volume(), 1.0f) << "sound is back on after the silent warm-up";
}

TEST_F(ApplicationScopeTest, AnApplicationResetAndRestartInOneProcessStillHasAnalyticsSenders) {
    ApplicationScope& first = Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    ASSERT_TRUE(TavrixAnalytics::IsInitialized());
    bool reset = false;
    // The scope and the flag are passed as parameters, which a coroutine keeps in its own frame,
    // and both referents stay alive until the flag has been seen set.
    auto resetting = [](ApplicationScope& app, bool& done) -> engine::Routine {
        co_await app.Reset();
        done = true;
    };
    _host->StartRoutine(resetting(first, reset));
    ASSERT_TRUE(StepUntil([&] { return reset; }));
    EXPECT_FALSE(TavrixAnalytics::IsInitialized());
    EXPECT_TRUE(TavrixSdk::IsInitialized()) << "the SDK starts once per process";
    // Destroys the first application and lets two frames pass with none in place before the second
    // one is built in the same process.
    _app.reset();
    StepUntil([] { return false; }, 2);

    Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    EXPECT_TRUE(TavrixAnalytics::IsInitialized()) << "the second start has senders again";
}

TEST_F(ApplicationScopeTest, WithMusicOnTheMenuPlaysItsLoopAndReopeningItDoesNotRestartIt) {
    // Written before Start(), because the music has to be playing by the time the first scene is
    // shown.
    engine::io::Prefs::SetInt("c_282", 1);
    engine::ToneSpec tone;
    // Long enough that the loop cannot come round during the test. A wrapped loop would set the
    // playback position back and look like a restart in the comparison at the end.
    tone.duration = 30.0f;
    engine::AudioLibrary::Register(engine::AudioClip::Synthesize("MusicMenuLoop", {&tone, 1}));
    ApplicationScope& app = Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    ASSERT_NE(dynamic_cast<MainMenuScope*>(app.ActiveScope()), nullptr);
    engine::AudioSource& music = *app.GetMusicManager()->Source();
    EXPECT_TRUE(music.IsClipPlaying());
    EXPECT_EQ(music.Clip(), app.GetSoundManager()->GetAudioClipList().GetAudioClip(MusicType::MainMenu));
    // Gives the loop a lead of 30 frames, so a track restarted from zero by the reopening would
    // have to make up that lead before the position check could pass.
    StepUntil([] { return false; }, 30);
    const float playedFor = music.Time();
    app.OpenScene(SceneType::MainMenu, nullptr, false, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !app.IsSceneOpening(); }));
    StepUntil([] { return false; }, 10);
    EXPECT_TRUE(music.IsClipPlaying());
    EXPECT_GT(music.Time(), playedFor) << "the loop went on through the reopening";
    engine::AudioLibrary::Clear();
}

TEST_F(ApplicationScopeTest, FetchedRemoteValuesReachTheAdFloorsAndTheSagaRoad) {
    ApplicationScope& app = Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    // Start-up may already have applied values, so the counts are taken after the first scene and
    // the checks ask for exactly one more, which also catches a value set applied twice.
    const int applied = AdvertisementManager::AppliedCount();
    const int refreshed = app.Get<SagaJourneyManager>().RefreshCount();
    app.OnRemoteConfigFetched();
    StepUntil([] { return false; }, 3);
    EXPECT_EQ(AdvertisementManager::AppliedCount(), applied + 1);
    EXPECT_EQ(app.Get<SagaJourneyManager>().RefreshCount(), refreshed + 1);
    EXPECT_TRUE(Logged("[RemoteConfig]: Remote config fetched and applied"));
    EXPECT_TRUE(Logged("[RemoteConfig]: Letter visual level data reloaded after remote config fetch"));
}

TEST_F(ApplicationScopeTest, AStartUpStepThatThrowsIsLoggedAndStartUpStillReachesTheFirstScene) {
    // The replacement read waits a frame before it throws, so the exception comes out of a resumed
    // coroutine and not out of the call that starts it. Start-up has to catch it at that step, log
    // it and carry on to the menu.
    Start([](ApplicationScope& app) {
        app.GetOwnedResourcesScope()->SetCampaignLevelListRead([]() -> engine::Routine {
            co_await engine::NextFrame();
            throw std::runtime_error("level list is damaged");
        });
    });
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    EXPECT_TRUE(Logged("Resources scope initialize did not finish; start-up goes on with its defaults."));
    EXPECT_NE(dynamic_cast<MainMenuScope*>(_app->ActiveScope()), nullptr);
}

TEST_F(ApplicationScopeTest, StartUpFillsThePoolsOfBoardPiecesAndEveryEffectBeforeAnyLevel) {
    Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    auto& pools = _app->Get<ObjectPoolManager>();
    // No level has opened and no tile has broken yet.
    EXPECT_TRUE(pools.HasPool<WordCellVisualController>());
    EXPECT_TRUE(pools.HasPool<TargetWordSaga>());
    EXPECT_TRUE(pools.HasPool<TutorialHand>());
    EXPECT_TRUE(pools.HasPool<CurtainObstacleVisualController>());
    EXPECT_TRUE(pools.HasPool<WoodWordCellDisappearEffect>());
    EXPECT_TRUE(pools.HasPool<PumpkinWordCellDisappearEffect>());
    // The interface effects wait under the pool canvas, the others under the world parent.
    ComboScreenEffect* combo = pools.Get<ComboScreenEffect>();
    ASSERT_NE(combo, nullptr);
    // Compares addresses, so the parent has to be the pool's own canvas and not merely an object
    // like it.
    EXPECT_EQ(combo->GetTransform().Parent(), &pools.PoolCanvas()->GetTransform());
    // A borrowed effect is handed back after its check, so the pool gets back what the test took.
    pools.Return<ComboScreenEffect>(*combo);
    WoodWordCellDisappearEffect* wood = pools.Get<WoodWordCellDisappearEffect>();
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->GetTransform().Parent(), &pools.PoolParent()->GetTransform());
    pools.Return<WoodWordCellDisappearEffect>(*wood);
}

TEST_F(ApplicationScopeTest, WithALanguageChosenAndTheFirstTutorialPendingTheFirstSceneIsACampaignLevel) {
    engine::io::Prefs::SetString(LocalizationSystem::SELECTED_LANGUAGE_PREFS_KEY, "english");
    // Removes the step that SetUp wrote, which would otherwise send the launch to the main menu.
    // Like the language above, it has to be done before Start().
    engine::io::Prefs::DeleteKey("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY));
    Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    auto* gameplay = dynamic_cast<GameplayScope*>(_app->ActiveScope());
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(gameplay->Mode(), GameMode::Campaign);
    EXPECT_FALSE(Logged("Country")) << "no country lookup once a language is chosen";
}

// A mediation service that never reports its start (in a region that asks for consent) holds
// nothing for ever: at the time-out the consent completion runs without it, as no consent, so
// the attribution, the advertisements and the reminders start, and the first scene opens.
TEST_F(ApplicationScopeTest, AnAdsServiceThatNeverStartsStillStartsEverythingAfterConsentAtItsTimeOut) {
    Ads().ScriptConsent(/*gdprRegion=*/true, /*consentPlatform=*/true, /*consentSet=*/false);
    Ads().SetNeverInitializes(true);
    // The services are locals registered by plain pointer. The AtExit below is declared after them
    // and therefore runs first: it destroys the application, then clears the pointers, and only
    // then do the objects go.
    services::LocalAttributionService attribution;
    services::IAttributionService::SetCurrent(&attribution);
    services::LocalNotificationService notifications;
    services::ILocalNotificationService::SetCurrent(&notifications);
    AtExit restore{[this] {
        _app.reset();
        services::IAttributionService::SetCurrent(nullptr);
        services::ILocalNotificationService::SetCurrent(nullptr);
    }};
    Start();
    // The permission request may come after the first scene, so both are awaited. The limit of
    // 3600 frames is 60 seconds at 60 frames a second.
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown() && notifications.PermissionRequests() > 0; }, 60 * 60));
    EXPECT_TRUE(Logged("MaxSDK did not start within"));
    // Together with the upper bound below, this pins down which time-out ended the wait: not
    // earlier than the mediation's own, and less than 30 seconds after it.
    EXPECT_GE(engine::Time::RealtimeSinceStartup(), MaxSdkManager::MEDIATION_START_TIMEOUT_SECONDS);
    // Not the consent wait's own, far longer time-out.
    EXPECT_LT(engine::Time::RealtimeSinceStartup(), MaxSdkManager::MEDIATION_START_TIMEOUT_SECONDS + 30.0);
    EXPECT_TRUE(AdvertisementManager::IsInitialized());
    EXPECT_EQ(notifications.PermissionRequests(), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // An empty optional compares unequal to false, so the check below fails when the consent call
    // was never made, and not only when it carried the wrong value.
    std::optional<bool> measurementConsent;
    int starts = 0;
    for (const auto& record : attribution.Received()) {
        if (record["call"] == "init_sdk") ++starts;
        if (record["call"] == "track_measurement_consent") measurementConsent = record["consent"].get<bool>();
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(measurementConsent, false) << "consent never asked is no consent";

    // The service starting late shows no form over the running game and starts nothing twice.
    Ads().CompleteHeldStart();
    ASSERT_TRUE(StepUntil([&] { return Logged("MaxSDK started after its time-out"); }));
    EXPECT_EQ(Ads().ConsentFormsShown(), 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(notifications.PermissionRequests(), 1);
}

TEST_F(ApplicationScopeTest, TheConsentFormStopsGameTimeAndTheFirstSceneWaitsForItsAnswer) {
    Ads().ScriptConsent(/*gdprRegion=*/true, /*consentPlatform=*/true, /*consentSet=*/false);
    // The form opens but gives no answer, which leaves the time-out as the only way forward.
    Ads().SetFormNeverCompletes(true);
    services::LocalAttributionService attribution;
    services::IAttributionService::SetCurrent(&attribution);
    AtExit restore{[this] {
        _app.reset();
        services::IAttributionService::SetCurrent(nullptr);
    }};
    Start();
    // Game time stands still behind the form, so the warm-up behind the loading screen waits too.
    StepUntil([] { return false; }, 60 * 5);
    // After 300 frames, 5 seconds at 60 a second, the form is up, game time is at zero and no
    // scene has been built.
    EXPECT_EQ(Ads().ConsentFormsShown(), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(_app->ActiveScope(), nullptr);
    // A form that is never answered does not keep the game from opening for ever.
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }, 60 * 150));
    // Game time stands at zero while the form is open, so this time-out cannot be counted in it.
    // The step limit of 9000 frames leaves 150 seconds at 60 a second.
    EXPECT_TRUE(Logged("Consent form not answered within"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Going on without an answer is no consent.
    std::optional<bool> measurementConsent;
    for (const auto& record : attribution.Received()) {
        if (record["call"] == "track_measurement_consent") measurementConsent = record["consent"].get<bool>();
    }
    EXPECT_EQ(measurementConsent, false);
}

TEST_F(ApplicationScopeTest, AnAnsweredConsentFormRestoresGameTimeAndOpensTheMainMenu) {
    Ads().ScriptConsent(true, true, false);
    Start();
    // Switched as the ads layer starts: on in development builds only.
    EXPECT_EQ(Ads().IsCreativeDebuggerEnabled(), DefineSymbolUtility::IsDevelopmentMode());
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    EXPECT_EQ(Ads().ConsentFormsShown(), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // A form that timed out would also end with game time running and a scene open. The missing
    // time-out line is what shows that the answer itself released start-up.
    EXPECT_FALSE(Logged("Consent form not answered within"));
}

// One consent situation and the measurement consent expected from it.
struct ConsentCase {
    const char* name;
    // False means no form is expected at all, so the scripted answer plays no part and consent
    // counts as given.
    bool gdpr;
    services::LocalAdsMediation::ConsentFormAnswer answer;
    bool measurementConsent;
};

// Joins the fixture with a parameter, so each case gets the full SetUp and TearDown and its own
// folder.
class ConsentOutcomeTest : public ApplicationScopeTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentOutcomeTest, AFormThatFailsOrIsDeclinedIsNoConsentAndTheCompletionStartsEverythingOnce) {
    const ConsentCase& c = GetParam();
    services::LocalAttributionService attribution;
    services::IAttributionService::SetCurrent(&attribution);
    services::LocalNotificationService notifications;
    services::ILocalNotificationService::SetCurrent(&notifications);
    AtExit restore{[this] {
        _app.reset();
        services::IAttributionService::SetCurrent(nullptr);
        services::ILocalNotificationService::SetCurrent(nullptr);
    }};
    Ads().ScriptConsent(c.gdpr, true, false);
    Ads().SetConsentFormAnswer(c.answer);
    Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown() && notifications.PermissionRequests() > 0; }));
    EXPECT_EQ(Ads().ConsentFormsShown(), c.gdpr ? 1 : 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(AdvertisementManager::IsInitialized());
    std::vector<std::string> calls;
    // Starts as the opposite of the expected value, so a consent call that never comes fails the
    // check. With true expected it begins as false and only a received record can turn it.
    bool consent = !c.measurementConsent;
    for (const auto& record : attribution.Received()) {
        calls.push_back(record["call"]);
        if (record["call"] == "track_measurement_consent") consent = record["consent"];
    }
    // The order the attribution service must see: it is started first, and the consent is reported
    // before the attribution and the id are asked for.
    const std::vector<std::string> order = {
        "init_sdk", "add_global_callback_parameter", "end_first_session_delay", "track_measurement_consent", "get_attribution",
        "get_adid"};
    // Compares only the first six calls, so later ones are allowed. The min keeps the range inside
    // a shorter list: with four calls received, a four-element list is compared and simply
    // differs, with no read past the end.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + std::min(calls.size(), order.size())), order);
    EXPECT_EQ(consent, c.measurementConsent);
    EXPECT_EQ(notifications.PermissionRequests(), 1);
    // The attribution id reaches the analytics service, and the log only in part.
    EXPECT_TRUE(Logged("[Adjust]: adjust_id: 0123... (32 characters)"));
    // Searches for the full id, so it must appear in no gathered line. The check above proves that
    // the id did arrive and was logged, without which this one would pass for nothing.
    EXPECT_FALSE(Logged("0123456789abcdef0123456789abcdef"));
}

// The last argument names each case, giving runs that end in /Accepted or /FormFailed. GoogleTest
// needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentOutcomeTest,
    ::testing::Values(ConsentCase{"Accepted", true, services::LocalAdsMediation::ConsentFormAnswer::Accept, true},
                      ConsentCase{"Declined", true, services::LocalAdsMediation::ConsentFormAnswer::Decline, false},
                      ConsentCase{"FormFailed", true, services::LocalAdsMediation::ConsentFormAnswer::Fail, false},
                      ConsentCase{"OutsideTheRegion", false, services::LocalAdsMediation::ConsentFormAnswer::Accept, true}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return std::string(info.param.name); });

TEST_F(ApplicationScopeTest, AnAnalyticsServiceThatAnswersLateHoldsStartUpFiveSecondsAndIsServedInFullWhenItComes) {
    services::LocalAnalyticsService analytics;
    // The check will report that the service is available, but the answer is held until
    // CompleteHeldCheck(), so start-up has to run into its own time-out.
    analytics.ScriptDependencyCheck(services::DependencyStatus::Available, services::LocalAnalyticsService::CheckDelivery::Held);
    services::IAnalyticsService::SetCurrent(&analytics);
    AtExit restore{[this] {
        _app.reset();
        services::IAnalyticsService::SetCurrent(nullptr);
    }};
    Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }, 60 * 30));
    EXPECT_GE(engine::Time::RealtimeSinceStartup(), FirebaseManager::INITIALIZE_TIMEOUT_SECONDS);
    EXPECT_FALSE(FirebaseManager::FirebaseInitialized());
    // Events sent while the service is not ready have to be kept, not dropped. This shows that
    // some are waiting, which gives the later check for zero its meaning.
    EXPECT_GT(TavrixAnalytics::CachedEventCount(), 0u);
    // Empties the record first, so that whatever is found below arrived after the held check was
    // released.
    analytics.ClearReceived();
    analytics.CompleteHeldCheck();
    StepUntil([] { return false; }, 5);
    EXPECT_TRUE(FirebaseManager::FirebaseInitialized());
    EXPECT_EQ(TavrixAnalytics::CachedEventCount(), 0u);
    std::vector<std::string> names;
    bool osVersionSet = false;
    for (const auto& record : analytics.Received()) {
        // Not every record need carry a text name, so presence and type are tested before it is
        // read as a string.
        if (record.contains("name") && record["name"].is_string()) names.push_back(record["name"]);
        if (record["call"] == "set_user_property" && record["name"] == "os_version") osVersionSet = true;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "fbase_sdk_initialized"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "app_open"), names.end());
    EXPECT_TRUE(osVersionSet);
}

TEST_F(ApplicationScopeTest, ALanguageChangeWaitsForTheRunningOpeningAndKeepsTheLoadingScreenHalfASecond) {
    ApplicationScope& app = Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    // A weak reference can tell later whether the old menu was destroyed without keeping it alive.
    engine::WeakRef<engine::GameObject> oldMenu(&app.ActiveScope()->Container());

    // The opening the language change has to wait for; its routine keeps it running a while.
    app.OpenScene(SceneType::MainMenu, nullptr, false, []() -> engine::Routine { co_await engine::WaitFrames(5); });
    // Without an opening already under way here, the wait tested below would have nothing to wait
    // for.
    ASSERT_TRUE(app.IsSceneOpening());
    bool reloaded = false;
    bool openingRanDuringReload = true;
    _host->StartRoutine(app.OpenSceneAfterLanguageChange([&]() -> engine::Routine {
        openingRanDuringReload = false;
        reloaded = true;
        co_return;
    }));
    // No frame has been stepped since the routine was started, so a reload that ran straight away
    // would be caught here.
    EXPECT_FALSE(reloaded) << "the reload must wait until the running opening has ended";
    ASSERT_TRUE(StepUntil([&] { return reloaded; }));
    EXPECT_FALSE(openingRanDuringReload);
    const double resetStart = engine::Time::GameTime();
    ASSERT_TRUE(StepUntil([&] { return !app.IsSceneOpening(); }));
    // The start is read after the frame in which the reload ran, so one frame of 1/60 second is
    // allowed for. With a minimum of 0.5 seconds, anything from about 0.483 passes.
    EXPECT_GE(engine::Time::GameTime() - resetStart, LoadingScope::MINIMUM_LOADING_WAIT_TIME - 1.0 / 60.0);
    EXPECT_TRUE(Logged("[SceneManagement]: Loading elapsed time: "));
    auto* menu = dynamic_cast<MainMenuScope*>(app.ActiveScope());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(oldMenu.IsAlive());
    EXPECT_EQ(menu->Source(), "language_change");
}

TEST_F(ApplicationScopeTest, AFailedRemoteFetchStillAppliesShadowsAndAdFloorsOnce) {
    ApplicationScope& app = Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    const LODManager& lod = app.Get<LODManager>();
    // Each override is given the value already held, so nothing changes at this point; the purpose
    // is to have these process-wide statics put back when the test ends, after the loop below has
    // altered them.
    ScopedOverride<int> keepLodScore(LODManager::LodScore, LODManager::LodScore);
    ScopedOverride<int> keepLimit(RemoteValues::LODLimitScore, RemoteValues::LODLimitScore);
    ScopedOverride<bool> keepShadows(RemoteValues::ShadowActive, RemoteValues::ShadowActive);
    struct Case {
        const char* name;
        bool shadowsOn;
        int processorMHz;
        int qualityLevel;
        LODManager::QualityType quality;
        int frameRate;
    };
    // The values already held decide: shadows on a strong device, none on a weak one or when
    // switched off, and the slowest devices drop to 30 frames.
    for (const Case& c : {Case{"shadows on", true, 4000, 0, LODManager::QualityType::High, 60},
                          Case{"shadows off", false, 4000, 1, LODManager::QualityType::Low, 60},
                          Case{"slowest device", true, 1200, 2, LODManager::QualityType::VeryLow, 30}}) {
        // Adds the case name to a failure message, since the three cases share the same check
        // lines.
        SCOPED_TRACE(c.name);
        engine::DeviceRecord device = engine::Device::Current();
        device.processorFrequencyMHz = c.processorMHz;
        device.systemMemoryMB = 4096;
        engine::Device::Override(device);
        RemoteValues::ShadowActive = c.shadowsOn;
        RemoteValues::LODLimitScore = 30;
        const int applied = AdvertisementManager::AppliedCount();
        // A rate that no case expects, so the 60 or 30 found below must have been set by the call
        // and cannot be left from start-up or the case before.
        engine::Application::SetTargetFrameRate(12);
        // The checks follow without a stepped frame, so the handler has to do its work before it
        // returns. The count is read afresh in each round, so each failed fetch must apply the
        // floors exactly once.
        app.OnRemoteConfigFetchFailed();
        EXPECT_EQ(AdvertisementManager::AppliedCount(), applied + 1);
        EXPECT_EQ(lod.QualityLevel(), c.qualityLevel);
        EXPECT_EQ(lod.GetQualityType(), c.quality);
        EXPECT_EQ(engine::Application::TargetFrameRate(), c.frameRate);
    }
}

TEST_F(ApplicationScopeTest, AFrameRateSampleIsStoppedByAPauseAndRequestedAgainOnTheNextShow) {
    ApplicationScope& app = Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    ASSERT_TRUE(app.IsFpsSampleRunning());
    app.OnApplicationPause(true);
    EXPECT_FALSE(app.IsFpsSampleRunning());
    // A sample cut short must not count as sent, or the request after the resume would have
    // nothing left to do.
    EXPECT_FALSE(app.GetFpsSampler().WasSent("main_menu"));
    app.OnApplicationPause(false);
    app.GetFpsSample("main_menu", 5.0f, 7.0f);
    // Allows 900 frames, 15 seconds at 60 a second, for the new sample to finish and be sent.
    ASSERT_TRUE(StepUntil([&] { return app.GetFpsSampler().WasSent("main_menu"); }, 60 * 15));
}

TEST_F(ApplicationScopeTest, LivesMissedWhileAwayAreAddedAtStartUpPastTheYear2038) {
    // 2040-01-01 00:00 local: seconds past 32 bits.
    engine::ManualClock clock;
    // The clock is declared before the ScopedClock that uses it, so it is still there when the
    // scoped one is taken down.
    clock.SetLocal({2040, 1, 1, 0, 0, 0, 0});
    engine::ScopedClock useClock(clock);
    const int64_t now = TimeManager::GetTimeStatic();
    // Makes sure the test is worth running: 2^31 is 2147483648, while the start of 2040 is about
    // 2208988800, so a time cut to a signed 32-bit number would not survive.
    ASSERT_GT(now, int64_t{1} << 31);
    engine::io::Prefs::SetInt("i_2", 1);
    // Two whole regeneration periods and 5 s ago: three lives are due.
    engine::io::Prefs::SetString("c_285", std::to_string(now - 2 * LifeManager::LIFE_REGEN_SECONDS - 5));
    ApplicationScope& app = Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    const LifeManager& lives = app.Get<LifeManager>();
    // The stored value is the moment a life was due. With a period P, lives fell due at now - 2P -
    // 5, now - P - 5 and now - 5, which makes three, and 1 + 3 = 4.
    EXPECT_EQ(lives.CurrentLife(), 4);
    // The last life was due 5 seconds ago, so the next comes one period after that moment and not
    // one period after now; the 5 seconds already waited are kept. The exact match relies on the
    // manual clock standing still while frames run.
    EXPECT_EQ(lives.GetNextLifeRegenTime(), now + LifeManager::LIFE_REGEN_SECONDS - 5);
}

TEST_F(ApplicationScopeTest, TheLogUploadHandlerSendsTheFileToTheLogEndpoint) {
    testsupport::TestHttpServer server;
    server.Route(S3Manager::DEVELOPMENT_LOG_UPLOAD_PATH, testsupport::TestHttpResponse(201));
    const std::pair<const char*, std::string> settings[] = {{S3Manager::ACCESS_KEY_SETTING, "test-key"},
                                                            {S3Manager::SECRET_KEY_SETTING, "test-secret"},
                                                            {S3Manager::DEVELOPMENT_LOG_HOST_SETTING, server.BaseUrl()}};
    // Done before Start(), so the values are in place for whatever reads them. The last argument
    // makes setenv replace a value already present.
    for (const auto& [key, value] : settings) ::setenv(engine::io::Settings::EnvironmentName(key).c_str(), value.c_str(), 1);
    // Holds the settings by reference and is declared after them, so they still exist when it
    // runs. The variables belong to the whole process and would otherwise reach later tests.
    AtExit restore{[&settings] {
        for (const auto& [key, value] : settings) ::unsetenv(engine::io::Settings::EnvironmentName(key).c_str());
    }};
    ApplicationScope& app = Start();
    ASSERT_TRUE(StepUntil([&] { return FirstSceneShown(); }));
    (void)app;
    const auto path = _dir / "Log_test.log";
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before the upload reads it.
    std::ofstream(path) << "a log line\n";
    bool ended = false;
    // The lambda is a temporary that is gone after this statement while its coroutine lives on, so
    // it captures nothing. The path is copied into the coroutine's frame, and the flag it refers
    // to outlives the steps below.
    _host->StartRoutine([](std::string file, bool& done) -> engine::Routine {
        co_await ApplicationScope::UploadLogFile(file);
        done = true;
    }(path.string(), ended));
    ASSERT_TRUE(StepUntil(
        [&] {
            // The request goes over a real local connection, which stepping frames alone does not
            // wait for, so the condition itself gives the network a turn before each look at the
            // flag.
            engine::net::Http::WaitAndStep(5);
            return ended;
        },
        600));
    // An ASSERT, because the next line indexes the first request and must not run on an empty
    // list. The exact count also rules out a repeated upload.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].body, "a log line\n");
    EXPECT_TRUE(Logged("Logs successfully uploaded."));
}

}  // namespace
