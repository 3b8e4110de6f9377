#pragma once
// The interface's application members and the live events the level-completed screen reads, in
// one scope over a throw-away preference store and a fixed-step headless loop; and a stand-in for
// the main panel with real parts, counting what the screen asks of it.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Leaderboard/LeaderboardBotService.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/LeaderboardRandom.h"
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/RandomService.h"
#include "ApplicationScope/Services/ToastTextService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/ApplicationScreens.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Services/ExtraWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/UI/GameplayScreens.h"
#include "MainMenuScope/UI/MainMenuScreens.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/ILevelCompletedPanel.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelCompletedController.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "services/Analytics/LocalAnalyticsService.h"

namespace levelcompletedtest {

// The constructor leaves the scope created, wired, injected and largely initialized. Connectivity
// is the exception the fixture handles: it calls that manager's Initialize itself, after
// construction.
class MenuScope final : public BaseScope {
public:
    MenuScope() : BaseScope(nullptr, "MenuScope") {
        CreateService(_safeArea);
        CreateService(_popupQueue);
        CreateService(_statistics);
        CreateService(_definitions);
        CreateService(_weekend);
        CreateService(_dash);
        CreateService(_profile);
        CreateService(_bots);
        CreateService(_rewards);
        CreateService(_objectives);
        CreateService(_extraWords);
        CreateService(_random);
        CreateService(_toast);
        CreateManager(_pools, Container());
        CreateManager(_time, Container());
        CreateManager(_connectivity, Container());
        CreateManager(_leaderboard, Container());
        CreateManager(_camera, Container());
        CreateManager(_layers, Container());
        CreateManager(_sound, Container());
        CreateManager(_music, Container());
        CreateManager(_tutorial, Container());
        CreateManager(_daily, Container());
        CreateManager(_visualFX, Container());
        CreateManager(_boosters, Container());
        CreateManager(_ui, Container());
        // The three Install calls are given the UI manager before it is initialized further down,
        // so the screens of all three groups are known by the time it starts.
        GameplayScreens::Install(*_ui);
        MainMenuScreens::Install(*_ui);
        ApplicationScreens::Install(*_ui);
        // Both side scopes must exist before they can be linked, because each is handed a pointer
        // to the other. The null argument is the slot for the scope being configured.
        _data = std::make_unique<DataScope>(this);
        _resources = std::make_unique<ResourcesScope>(this);
        SetDependencies(_data.get(), _resources.get());
        _data->SetDependencies(nullptr, _resources.get());
        _resources->SetDependencies(_data.get(), nullptr);
        // The language is fixed, and it matches the one the fixture loads its strings under.
        // Changing one without the other would ask for a language that has no strings loaded.
        _data->SetSelectedLanguageProvider([] { return std::string("english"); });
        // The data managers start after the links and the language provider are set, and before
        // injection and the interface managers, so the data side is up first.
        _data->InitializeManagers();
        // Injection has to follow all the Create calls above, since the members it walks are the
        // pointers those calls fill in.
        GetDependencyInjector().InjectDependencies(this);
        _pools->Initialize();
        _resources->GetUIResourcesManager().Initialize();
        _layers->Initialize();
        _tutorial->Initialize();
        // The UI manager comes last, after the pools, UI resources, layers and tutorial it shares
        // the scope with.
        _ui->Initialize();
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // Mirrors the constructor's creation list. A member that is created but not listed here is not
    // walked by the injection, so keep the two in step.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<MenuScope, BaseScope>()
            .Walk(_safeArea)
            .Walk(_popupQueue)
            .Walk(_statistics)
            .Walk(_definitions)
            .Walk(_weekend)
            .Walk(_dash)
            .Walk(_profile)
            .Walk(_bots)
            .Walk(_rewards)
            .Walk(_objectives)
            .Walk(_extraWords)
            .Walk(_random)
            .Walk(_toast)
            .Walk(_pools)
            .Walk(_time)
            .Walk(_connectivity)
            .Walk(_leaderboard)
            .Walk(_camera)
            .Walk(_layers)
            .Walk(_sound)
            .Walk(_music)
            .Walk(_tutorial)
            .Walk(_daily)
            .Walk(_visualFX)
            .Walk(_boosters)
            .Walk(_ui);
    }

    SafeAreaService* _safeArea = nullptr;
    PopupQueueService* _popupQueue = nullptr;
    PlayerStatisticsService* _statistics = nullptr;
    WordDefinitionService* _definitions = nullptr;
    WeekendEventService* _weekend = nullptr;
    DailyDashService* _dash = nullptr;
    ProfileService* _profile = nullptr;
    LeaderboardBotService* _bots = nullptr;
    LeaderboardRewardService* _rewards = nullptr;
    ObjectiveService* _objectives = nullptr;
    ExtraWordService* _extraWords = nullptr;
    RandomService* _random = nullptr;
    ToastTextService* _toast = nullptr;
    ObjectPoolManager* _pools = nullptr;
    TimeManager* _time = nullptr;
    ConnectivityManager* _connectivity = nullptr;
    LeaderboardManager* _leaderboard = nullptr;
    CameraManager* _camera = nullptr;
    UILayerManager* _layers = nullptr;
    SoundManager* _sound = nullptr;
    MusicManager* _music = nullptr;
    TutorialManager* _tutorial = nullptr;
    DailyPuzzleManager* _daily = nullptr;
    VisualFXManager* _visualFX = nullptr;
    InGameBoosterManager* _boosters = nullptr;
    UIManager* _ui = nullptr;
    // The side scopes are owned here and, being declared last, are destroyed before the rest of
    // this scope's members.
    std::unique_ptr<DataScope> _data;
    std::unique_ptr<ResourcesScope> _resources;
};

// The main panel's side of the screen: real objects on the Panel layer, calls counted.
class FakePanel final : public ILevelCompletedPanel {
public:
    // Needs an initialized UI manager, because the panel layer is looked up at once and used as
    // the parent of everything built below. The objects belong to the scene; the panel keeps plain
    // pointers to them.
    explicit FakePanel(UIManager& ui) {
        engine::GameObject* layer = ui.GetLayerParent(UISortingLayer::Panel);
        engine::ui::RectTransform& rootRect = UIBuilder::CreateStretched("FakeMainPanel", *layer);
        root = &rootRect.GetGameObject();
        // The position in this list is the button's index: GetBottomButton casts
        // LevelEndBottomButton to an index into buttons, so the names must stay in the order of
        // that enum. All three start hidden, so a visible one was shown by a call.
        for (const char* name : {"StartLevel", "FreeReward", "NextChapter"}) {
            buttons.push_back(
                &UIBuilder::CreateRect(name, *root, {0.5f, 0.0f}, {0.0f, 300.0f}, {500.0f, 180.0f}).GetGameObject());
            buttons.back()->SetActive(false);
        }
        dashIcon = &UIBuilder::CreateRect("DashIcon", *root, {0.0f, 1.0f}, {120.0f, -600.0f}, {120.0f, 120.0f}).GetGameObject();
        leaderboardIcon =
            &UIBuilder::CreateRect("LeaderboardIcon", *root, {1.0f, 1.0f}, {-120.0f, -600.0f}, {120.0f, 120.0f}).GetGameObject();
        spawnArea = &UIBuilder::CreateRect("SpawnArea", *root, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 200.0f});
        congrats = &WidgetBuilder::AddLabel(
            UIBuilder::CreateRect("Congrats", *root, {0.5f, 0.5f}, {0.0f, 900.0f}, {900.0f, 200.0f}).GetGameObject(), 100.0f);
        // Character, image and text are created as children of this object, so they move with it
        // and are shown or hidden along with it.
        celebrationObject =
            &UIBuilder::CreateRect("Celebration", *root, {0.5f, 0.5f}, {0.0f, 400.0f}, {900.0f, 600.0f}).GetGameObject();
        character = &UIBuilder::CreateRect("Character", *celebrationObject, {0.5f, 0.5f}, {0.0f, 100.0f}, {300.0f, 300.0f})
                         .GetGameObject();
        celebrationImage =
            &UIBuilder::CreateRect("CelebrationImage", *celebrationObject, {0.5f, 0.5f}, {0.0f, -150.0f}, {800.0f, 140.0f});
        // Given the same anchor and offset as the image, and created after it, so the label sits
        // on the banner. It is 40 units narrower, 760 against 800.
        celebrationText = &WidgetBuilder::AddLabel(
            UIBuilder::CreateRect("CelebrationText", *celebrationObject, {0.5f, 0.5f}, {0.0f, -150.0f}, {760.0f, 140.0f})
                .GetGameObject(),
            48.0f);
        progressObject = &UIBuilder::CreateRect("Progress", *root, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 200.0f}).GetGameObject();
        bar = &ProgressBar::Create(*progressObject, {760.0f, 80.0f}, UIBuilder::COIN_SPRITE);
        back = &WidgetBuilder::CreateButton("Back", *root, {0.0f, 1.0f}, {140.0f, -300.0f}, {200.0f, 150.0f},
                                            engine::ui::Color::White());
        // The back button starts hidden, like the bottom buttons, so a test can tell whether it
        // was revealed.
        back->GetGameObject().SetActive(false);
        coins = &CoinHolderView::Create(*root);
    }

    // The enum value is used as an index without a range check, so it must be one of the three
    // buttons built in the constructor.
    engine::GameObject* GetBottomButton(LevelEndBottomButton button) const override {
        return buttons[static_cast<size_t>(button)];
    }
    void SetBottomButtonVisible(LevelEndBottomButton button, bool isVisible) override {
        GetBottomButton(button)->SetActive(isVisible);
    }
    // Counts per button, keyed by the enum's number. A button that has not been asked for has no
    // entry until operator[] creates it with zero.
    void PlayBottomButtonParticle(LevelEndBottomButton button) override { ++particles[static_cast<int>(button)]; }
    // Reports the next-chapter button when it is active and the start button in all other cases,
    // even if that one is hidden. The free-reward button is not considered. Index 2 is the third
    // name in the constructor's list, NextChapter.
    engine::Transform* GetActiveBottomMenuViewTransform() const override {
        return &GetBottomButton(buttons[2]->ActiveSelf() ? LevelEndBottomButton::NextChapter : LevelEndBottomButton::StartLevel)
                    ->GetTransform();
    }
    void PlayActiveBottomMenuViewParticle() override { ++activeParticles; }
    void PlayActiveBottomMenuViewPress() override { ++activePresses; }
    void SetLevelEndButtonsInteractable(bool isInteractable) override { interactable = isInteractable; }
    void ShowFortuneWheelMenuView() override { ++wheelShows; }
    // Methods with an empty body leave no trace, so a test cannot tell from this panel whether
    // they were called.
    void ShowRemoveAdsMenuView() override {}
    void ShowEventsPanels() override {}
    bool IsDailyDashMenuViewVisible() const override { return dashVisible; }
    void SetDailyDashMenuViewVisible(bool isVisible, bool) override { dashVisible = isVisible; }
    void SetDailyDashMenuViewRewardVisuals(ItemType) override {}
    // Keeps each update as text in call order: current 3 of total 5 is stored as "3/5" when
    // instant and as "3/5 hit" when it is animated, so one comparison checks the numbers, the kind
    // and the sequence.
    void UpdateDailyDashProgress(int current, int total, bool isInstant) override {
        dashProgress.push_back(std::to_string(current) + "/" + std::to_string(total) + (isInstant ? "" : " hit"));
    }
    // The null check lets a test clear dashIcon and see how the screen behaves when the panel has
    // no target to offer. The leaderboard target works the same way.
    engine::Transform* GetDailyDashMenuViewHitTargetTransform() const override {
        return dashIcon != nullptr ? &dashIcon->GetTransform() : nullptr;
    }
    engine::Vector3 GetDailyDashCollectSpawnWorldPosition() const override { return {0.0f, 0.0f, 0.0f}; }
    bool IsLeaderboardMenuViewVisible() const override { return leaderboardVisible; }
    void SetLeaderboardMenuViewVisible(bool isVisible) override { leaderboardVisible = isVisible; }
    void UpdateLeaderboardRank(int rank, bool) override { shownRank = rank; }
    // Set once and not cleared by any other call, so it tells whether the offline view was ever
    // requested, not whether it is showing now.
    void ShowLeaderboardMenuViewOffline() override { offline = true; }
    void PlayLeaderboardMenuViewHit() override { ++leaderboardHits; }
    void PlayLeaderboardStartedLabelSequence() override { ++startedLabels; }
    // A flag and not a counter: two holds followed by one resume leave it false.
    void HoldLeaderboardMenuViewIdle() override { idleHeld = true; }
    void ResumeLeaderboardMenuViewIdle() override { idleHeld = false; }
    engine::Transform* GetLeaderboardMenuViewHitTargetTransform() const override {
        return leaderboardIcon != nullptr ? &leaderboardIcon->GetTransform() : nullptr;
    }
    engine::ui::RectTransform* GetLeaderboardCollectSpawnArea() const override { return spawnArea; }
    engine::Vector3 GetLeaderboardScoreGainWorldPosition() const override { return {0.0f, 0.0f, 0.0f}; }
    void SetWeekendEventIndicatorIcon(const std::string&) override {}
    void UpdateWeekendEventProgress(int, int, bool) override {}
    void SetWeekendEventIndicatorVisible(bool isVisible) override { weekendVisible = isVisible; }
    VorelText* GetCongratsText() const override { return congrats; }
    engine::GameObject* GetLevelEndCelebrationObject() const override { return celebrationObject; }
    VorelText* GetLevelEndCelebrationText() const override { return celebrationText; }
    engine::ui::RectTransform* GetLevelEndCelebrationTextImage() const override { return celebrationImage; }
    engine::GameObject* GetLevelEndCharacterImage() const override { return character; }
    void PlayLevelEndCharacterOpenAnimation() override { ++characterOpens; }
    engine::GameObject* GetProgressObject() const override { return progressObject; }
    ProgressBar* GetLevelEndProgressBar() const override { return bar; }
    void PlayLevelEndProgressBarRewardEffect() override { ++rewardEffects; }
    VorelButton* GetBackToMainMenuButton() const override { return back; }
    void SetDictionaryButtonVisible(bool isVisible) override { dictionaryVisible = isVisible; }
    // The next three answers come from public fields, so a test chooses the situation by setting
    // them before it runs the screen.
    bool IsLevelCompletedState() const override { return levelCompleted; }
    bool IsNextChapterLevelCompleted() const override { return nextChapter; }
    bool IsLevelWinAnimationComplete() const override { return winComplete; }
    void SetLevelWinAnimationComplete(bool isComplete) override { winComplete = isComplete; }
    CoinHolderView* GetCoinHolderView() const override { return coins; }
    // Always false, so code that waits for a running show or hide sequence has nothing to wait for
    // here.
    bool IsShowHideSequenceActive() const override { return false; }
    // The body adds to the count and ends without suspending, so awaiting it takes no animation
    // time.
    engine::Routine PlayHideAnimation() override {
        ++hideAnimations;
        co_return;
    }
    // Does what the screen relies on afterwards: levelCompleted turns false, so
    // IsLevelCompletedState answers differently from then on. The count shows whether the change
    // happened more than once.
    void EnterMenuStateFromLevelCompleted() override {
        levelCompleted = false;
        ++menuStateEntries;
    }

    // Everything from here on is public so tests can read results and set up cases directly. Scene
    // pointers are filled by the constructor; counters start at zero.
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> buttons;
    engine::GameObject* dashIcon = nullptr;
    engine::GameObject* leaderboardIcon = nullptr;
    engine::ui::RectTransform* spawnArea = nullptr;
    VorelText* congrats = nullptr;
    engine::GameObject* celebrationObject = nullptr;
    engine::GameObject* character = nullptr;
    engine::ui::RectTransform* celebrationImage = nullptr;
    VorelText* celebrationText = nullptr;
    engine::GameObject* progressObject = nullptr;
    ProgressBar* bar = nullptr;
    VorelButton* back = nullptr;
    CoinHolderView* coins = nullptr;
    std::map<int, int> particles;
    int activeParticles = 0;
    int activePresses = 0;
    bool interactable = true;
    int wheelShows = 0;
    bool dashVisible = false;
    std::vector<std::string> dashProgress;
    bool leaderboardVisible = false;
    // Starts at -1 so that a test can tell no update at all from an update that passed a rank.
    int shownRank = -1;
    bool offline = false;
    int leaderboardHits = 0;
    int startedLabels = 0;
    bool idleHeld = false;
    bool weekendVisible = false;
    int characterOpens = 0;
    int rewardEffects = 0;
    bool dictionaryVisible = false;
    // Starts true because the panel stands for the menu right after a level was won;
    // EnterMenuStateFromLevelCompleted is what turns it off.
    bool levelCompleted = true;
    bool nextChapter = false;
    bool winComplete = false;
    int hideAnimations = 0;
    int menuStateEntries = 0;
};

class LevelCompletedFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running side by side from sharing
        // a preference file: process 4321 gets a folder ending in 4321. Ids are reused, so
        // leftovers under the same name are removed before the folder is created.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_levelcompleted_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // Scene, routines and tweens are static, so objects or running animations from an earlier
        // test would otherwise carry on in this one.
        engine::Scene::Clear();
        engine::RoutineScheduler::Clear();
        engine::Tweens::Clear();
        engine::io::Files::SetPersistentDir(_dir);
        // A failed assertion returns from SetUp and skips the test body, but TearDown still runs.
        // The pointers to scope and panel are then null, and resetting them does nothing.
        ASSERT_TRUE(engine::io::Prefs::Open(_dir / "prefs.db"));
        InputLock::GameplayInputLock().Reset();
        InputLock::MainMenuInputLock().Reset();
        // The recording service is installed before analytics is initialized, and the callback
        // reports Firebase as ready, so events go to _analytics without waiting for an actual
        // connection.
        services::IAnalyticsService::SetCurrent(&_analytics);
        TavrixAnalytics::GetFirebaseInitialized = [] { return true; };
        TavrixAnalytics::Initialize();
        // A fixed seed makes the leaderboard's random draws repeat from run to run. TearDown
        // passes nullopt to lift it.
        LeaderboardRandom::SetFixedSeedForTests(11);
        // Reports the network as online whatever the machine's own connection is, so results do
        // not depend on where the tests run.
        engine::net::NetworkStatus::SetSimulated(true);
        // The built-in remote defaults, as a fresh install reads them.
        RemoteValues::ResetForTests();
        RemoteConfigService defaults;
        defaults.Initialize();
        // These overrides must follow the Initialize call above, which would replace them with the
        // defaults. With the objective at 10 and the reward at 25, the progress bar tests have
        // known numbers to work with.
        RemoteValues::IsRateUsActive = false;
        RemoteValues::LevelEndProgressBarObjectives = {10};
        RemoteValues::LevelEndProgressBarReward = 25;
        LocalizationSystem::OnReadComplete("id_congrats=Congratulations!\nid_celebration_generic_no_match=Well done!\n",
                                           "english");
        // Added after the scene was cleared and before the scope is built, so a search for the
        // main camera during setup finds this one.
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        auto& component = camera.AddComponent<engine::ui::Camera>();
        component.SetOrthographic(true);
        component.SetOrthographicSize(10.0f);
        _scope = std::make_unique<MenuScope>();
        // Connectivity starts after the simulated status is set, so it reads online from the
        // beginning. The two frames then give work it started a chance to run before the panel
        // exists.
        _scope->_connectivity->Initialize();
        Frames(2);
        // Built after the scope, since its constructor takes the layer parent from the initialized
        // UI manager.
        _panel = std::make_unique<FakePanel>(UI());
        // The controller receives borrowed pointers to the scope's own instances, so a test and
        // the controller see the same state. They are valid as long as _scope is, which fixes the
        // order in TearDown.
        LevelCompletedController::Dependencies deps;
        deps.Ui = _scope->_ui;
        deps.Data = _scope->_data.get();
        deps.Resources = _scope->_resources.get();
        deps.VisualFX = _scope->_visualFX;
        deps.Sound = _scope->_sound;
        deps.Tutorial = _scope->_tutorial;
        deps.Definitions = _scope->_definitions;
        deps.WeekendEvent = _scope->_weekend;
        deps.DailyDash = _scope->_dash;
        deps.Leaderboard = _scope->_leaderboard;
        deps.Connectivity = _scope->_connectivity;
        _controller->Bind(deps, _panel.get());
        // Drops whatever setup logged, so CountEvents starts from zero and covers what the test
        // itself causes.
        _analytics.ClearReceived();
    }
    void TearDown() override {
        // Released in reverse order of use: the controller holds pointers to the panel and the
        // scope, and the panel points at objects under the scope's UI layer.
        _controller.reset();
        _panel.reset();
        _scope.reset();
        engine::Tweens::Clear();
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::io::Prefs::Close();
        LocalizationSystem::ResetForTests();
        LeaderboardRandom::SetFixedSeedForTests(std::nullopt);
        TavrixAnalytics::ResetForTests();
        // The current analytics pointer refers to a member of this fixture, which is destroyed
        // after each test, so it is taken back before that happens.
        services::IAnalyticsService::SetCurrent(nullptr);
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        RemoteValues::ResetForTests();
        InputLock::GameplayInputLock().Reset();
        InputLock::MainMenuInputLock().Reset();
        // Last: the resets above still log into the folder.
        std::filesystem::remove_all(_dir);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) _loop.Step();
    }
    // The fraction of a frame is cut off and one frame added, so at least the given time passes:
    // 1.5 seconds is 90 + 1 = 91 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0) + 1); }
    template <class F>
    bool FramesUntil(F done, int maxFrames) {
        // The condition is tested before each step, so nothing is stepped if it already holds, and
        // it is evaluated once more for the result. One that turns true after three steps is
        // called five times, so it should have no side effects.
        for (int i = 0; i < maxFrames && !done(); ++i) _loop.Step();
        return done();
    }

    UIManager& UI() { return *_scope->_ui; }
    DataScope& Data() { return *_scope->_data; }
    int Coins() const { return _scope->_data->GetInventoryItemAmount(1); }
    int CountEvents(const std::string& name) const {
        int count = 0;
        // Compares the whole name, so an event whose name merely begins with it is not counted.
        // Repeated events count each time, and no match gives zero.
        for (const auto& record : _analytics.Received()) count += record["name"] == name ? 1 : 0;
        return count;
    }

    // A fixed step makes timing independent of how fast the machine is. Each Step stands for 1/60
    // second, which is the rate Seconds multiplies by, so the two must change together.
    static engine::platform::HeadlessConfig Config() {
        engine::platform::HeadlessConfig config;
        config.fixedStep = 1.0 / 60.0;
        return config;
    }

    std::filesystem::path _dir;
    // Declared before the loop, which is constructed with a reference to it, so the backend also
    // outlives the loop.
    engine::platform::HeadlessBackend _backend{Config()};
    engine::FrameLoop _loop{_backend};
    services::LocalAnalyticsService _analytics;
    std::unique_ptr<MenuScope> _scope;
    std::unique_ptr<FakePanel> _panel;
    // Exists from construction of the fixture but has nothing to work with until SetUp calls Bind.
    // As the last member it is also destroyed first, in keeping with TearDown.
    std::unique_ptr<LevelCompletedController> _controller = std::make_unique<LevelCompletedController>();
};

}  // namespace levelcompletedtest
