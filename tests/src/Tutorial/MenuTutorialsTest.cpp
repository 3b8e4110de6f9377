// The menu tutorials: when each starts, the spotlight on its button (raised at the same place on
// screen, click mode, arrow, popup), and what the tap on the button stores and runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ApplicationScope/Leaderboard/LeaderboardBotService.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/MenuTutorialStep.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/ui/RectTransform.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "src/InGameUI/InGameUITestScope.h"

namespace {

namespace Keys = PlayerConfigKeyConstants;

// The in-game interface's scope with the leaderboard beside it.
class MenuTutorialScope final : public BaseScope {
public:
    // Does the whole setup, in this order: create services and managers, install the screens, link
    // the data and resources scopes, inject, and only then initialize. Injection needs every
    // member to exist, and the Initialize calls come after it so that managers can use what was
    // injected.
    MenuTutorialScope() : BaseScope(nullptr, "MenuTutorialScope") {
        CreateService(_safeArea);
        CreateService(_popupQueue);
        CreateService(_statistics);
        CreateService(_definitions);
        CreateService(_weekend);
        CreateService(_objectives);
        CreateService(_extraWords);
        CreateService(_profile);
        CreateService(_bots);
        CreateService(_rewards);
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
        // The screens are installed into the UI manager, so this has to follow its creation. It
        // also comes before the manager is initialized at the end.
        GameplayScreens::Install(*_ui);
        MainMenuScreens::Install(*_ui);
        ApplicationScreens::Install(*_ui);
        _data = std::make_unique<DataScope>(this);
        _resources = std::make_unique<ResourcesScope>(this);
        // Links are set in both directions: this scope gets both others, and data and resources
        // each get the other, with null for the kind they are themselves.
        SetDependencies(_data.get(), _resources.get());
        _data->SetDependencies(nullptr, _resources.get());
        _resources->SetDependencies(_data.get(), nullptr);
        _data->SetSelectedLanguageProvider([] { return std::string("english"); });
        GetDependencyInjector().InjectDependencies(this);
        // Only these parts are initialized. The other managers are created and injected but not
        // started, which is enough for the menu tutorials.
        _pools->Initialize();
        _resources->GetUIResourcesManager().Initialize();
        _layers->Initialize();
        _tutorial->Initialize();
        _ui->Initialize();
    }
    // Empty because the constructor has already done the work, so tests need no frames to bring
    // the scope up.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // Names the members that take part in injection. All 23 service and manager pointers below are
    // listed, so a new one needs its own Walk here as well as its creation in the constructor. The
    // data and resources scopes are linked through SetDependencies instead.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<MenuTutorialScope, BaseScope>()
            .Walk(_safeArea).Walk(_popupQueue).Walk(_statistics).Walk(_definitions).Walk(_weekend).Walk(_objectives)
            .Walk(_extraWords).Walk(_profile).Walk(_bots).Walk(_rewards).Walk(_pools).Walk(_time).Walk(_connectivity)
            .Walk(_leaderboard).Walk(_camera).Walk(_layers).Walk(_sound).Walk(_music).Walk(_tutorial).Walk(_daily)
            .Walk(_visualFX).Walk(_boosters).Walk(_ui);
    }

    SafeAreaService* _safeArea = nullptr;
    PopupQueueService* _popupQueue = nullptr;
    PlayerStatisticsService* _statistics = nullptr;
    WordDefinitionService* _definitions = nullptr;
    WeekendEventService* _weekend = nullptr;
    ObjectiveService* _objectives = nullptr;
    ExtraWordService* _extraWords = nullptr;
    ProfileService* _profile = nullptr;
    LeaderboardBotService* _bots = nullptr;
    LeaderboardRewardService* _rewards = nullptr;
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
    // Owned here, unlike the plain pointers above, which this class does not delete itself. As the
    // last members they are destroyed first, before the base class.
    std::unique_ptr<DataScope> _data;
    std::unique_ptr<ResourcesScope> _resources;
};

// A stand-in for a menu tile: a button inside a column on the Panel layer, whose layout switch
// and click mode the test reads.
struct FakeButton {
    engine::ui::RectTransform* column = nullptr;
    engine::ui::RectTransform* rect = nullptr;
    bool clickMode = false;
    bool layoutEnabled = true;
    // Keeps the history and not just the last value: an empty list proves that the layout was
    // never switched, which layoutEnabled being true could not show.
    std::vector<bool> layoutSwitches;

    // The callbacks hold the address of this object, so it must neither move nor die while the
    // tutorial manager can call them.
    MenuTutorialButton Access() {
        MenuTutorialButton button;
        button.GetRectTransform = [this] { return rect; };
        button.SetTutorialClickMode = [this](bool enabled) { clickMode = enabled; };
        button.SetLayoutGroupEnabled = [this](bool enabled) {
            layoutEnabled = enabled;
            layoutSwitches.push_back(enabled);
        };
        return button;
    }
};

class MenuTutorialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time from sharing a folder and
        // its preferences file.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_menututorials_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        // Scene, routines and tweens are global, so leftovers from an earlier test are removed
        // before anything new is built.
        engine::Scene::Clear();
        engine::RoutineScheduler::Clear();
        engine::Tweens::Clear();
        engine::io::Files::SetPersistentDir(_dir);
        ASSERT_TRUE(engine::io::Prefs::Open(_dir / "prefs.db"));
        RemoteValues::ResetForTests();
        RemoteValues::DailyPuzzleData.IsActive = true;
        // The cases below depend on these two levels: 30 for the daily puzzle and 10 for the
        // leaderboard.
        RemoteValues::DailyPuzzleData.StartLevel = 30;
        RemoteValues::LeaderboardData.IsActive = true;
        RemoteValues::LeaderboardData.StartLevel = 10;
        // The locks are global too. A lock left held would make the lock checks fail for a reason
        // outside the test.
        InputLock::MainMenuInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        // The tagged camera is put in the scene before the scope is built, since its constructor
        // already initializes the layers and the UI.
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        auto& component = camera.AddComponent<engine::ui::Camera>();
        component.SetOrthographic(true);
        component.SetOrthographicSize(10.0f);
        _scope = std::make_unique<MenuTutorialScope>();
        // Above both start levels, so a test that is not about levels does not have to set one.
        _scope->_data->SetCurrentLevel(40);
    }
    void TearDown() override {
        // The scope goes first, while the scene, the preferences and the fake buttons it may refer
        // to still exist. The preferences file is closed before its folder is deleted.
        _scope.reset();
        engine::Tweens::Clear();
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::io::Prefs::Close();
        std::filesystem::remove_all(_dir);
        RemoteValues::ResetForTests();
        InputLock::MainMenuInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
    }

    TutorialManager& Tutorial() { return *_scope->_tutorial; }
    DataScope& Data() { return *_scope->_data; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) _loop.Step();
    }
    // Rounds down to whole frames and adds one, so the time asked for has really passed.
    // Seconds(0.25) runs 15 + 1 = 16 frames, about 0.267 s.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0) + 1); }

    // A column on the Panel layer holding a filler and the button, which sits off-centre.
    FakeButton& AddButton(MenuTutorialType type) {
        engine::GameObject* panelLayer = _scope->_layers->GetLayerParent(UISortingLayer::Panel);
        // The offsets put column and button away from the centre, so a button that lost its place
        // when raised would end up visibly elsewhere. The filler is created first, which gives the
        // button sibling index 1.
        auto& column = UIBuilder::CreateRect("Column", *panelLayer, {0.5f, 0.5f}, {-300.0f, 400.0f}, {400.0f, 900.0f});
        UIBuilder::CreateRect("Filler", column.GetGameObject(), {0.5f, 1.0f}, {0.0f, -100.0f}, {300.0f, 200.0f});
        auto& rect = UIBuilder::CreateRect("Button", column.GetGameObject(), {0.0f, 0.0f}, {150.0f, 120.0f}, {260.0f, 180.0f});
        _buttons.push_back(std::make_unique<FakeButton>());
        FakeButton& button = *_buttons.back();
        button.column = &column;
        button.rect = &rect;
        // Only the callbacks are handed over, so the manager knows the button just through them.
        Tutorial().SetMenuTutorialButton(type, button.Access());
        return button;
    }

    std::filesystem::path _dir;
    engine::platform::HeadlessBackend _backend{Config()};
    engine::FrameLoop _loop{_backend};
    std::unique_ptr<MenuTutorialScope> _scope;
    // Held through pointers because the callbacks keep the address of each FakeButton, and a
    // vector of plain objects would move them as it grows.
    std::vector<std::unique_ptr<FakeButton>> _buttons;

private:
    static engine::platform::HeadlessConfig Config() {
        engine::platform::HeadlessConfig config;
        config.fixedStep = 1.0 / 60.0;
        return config;
    }
};

engine::Vector3 Center(const engine::ui::RectTransform& rect) { return rect.WorldCenter(); }

TEST_F(MenuTutorialsTest, TheDailyButtonIsSpotlightedInPlaceAndItsTapStoresTheNextStepBeforeOpeningTheLevel) {
    FakeButton& button = AddButton(MenuTutorialType::DailyPuzzleButton);
    const engine::Vector3 before = Center(*button.rect);
    // Both the place on screen and the layout position are recorded: the first must hold while the
    // button is raised, the second once it is back.
    const engine::Vector2 anchoredBefore = button.rect->AnchoredPosition();

    Tutorial().TryStartDailyPuzzleButtonTutorial();
    ASSERT_TRUE(Tutorial().IsDailyPuzzleButtonTutorialActive());
    EXPECT_TRUE(Tutorial().IsAnyTutorialActive());
    EXPECT_TRUE(InputLock::MainMenuInputLock().IsLocked());
    // 16 frames, about 0.267 s, land after the layout has been switched off at 0.2 s but before
    // the spotlight.
    Seconds(0.25);
    EXPECT_FALSE(button.layoutEnabled) << "the layout lets go of the button after 0.2 s";
    EXPECT_FALSE(Tutorial().IsMenuTutorialSpotlightShown(MenuTutorialType::DailyPuzzleButton)) << "the layout settles first";
    Seconds(0.3);
    ASSERT_TRUE(Tutorial().IsMenuTutorialSpotlightShown(MenuTutorialType::DailyPuzzleButton));
    // The button is moved under the Animation layer, so an unchanged centre means that its
    // position was converted and not merely copied.
    EXPECT_EQ(button.rect->Parent(), &_scope->_layers->GetLayerParent(UISortingLayer::Animation)->GetTransform());
    EXPECT_NEAR(Center(*button.rect).x, before.x, 1e-3f);
    EXPECT_NEAR(Center(*button.rect).y, before.y, 1e-3f);
    EXPECT_TRUE(button.clickMode);
    EXPECT_NE(Tutorial().GetTutorialArrow(), nullptr);
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::DailyPuzzleButtonInfo);
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Source, "TutorialManager");

    bool opened = false;
    // The action is not run at once but after the tutorial has closed. By then the next step has
    // to be stored, as the level that opens may read it.
    Tutorial().CompleteDailyPuzzleButtonTutorialInteraction([&] {
        opened = true;
        EXPECT_EQ(Data().GetPlayerConfig(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY), static_cast<int>(DailyPuzzleTutorialStep::FirstWord))
            << "the daily level opens with the next step already stored";
    });
    Seconds(1.0);
    // Without this check, a callback that never ran would also skip the expectation inside it
    // unnoticed.
    EXPECT_TRUE(opened);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
    EXPECT_EQ(button.rect->Parent(), button.column);
    EXPECT_EQ(button.rect->AnchoredPosition(), anchoredBefore);
    // The filler holds index 0. Returning at the end of a longer column, or at its start, would
    // change the order in the layout.
    EXPECT_EQ(button.rect->GetSiblingIndex(), 1) << "back in its place in the column";
    EXPECT_TRUE(button.layoutEnabled);
    EXPECT_FALSE(button.clickMode);
    EXPECT_EQ(Tutorial().GetTutorialArrow(), nullptr);

    // Level and feature still allow a start, so it is the step stored by the tap that prevents a
    // second showing.
    Tutorial().TryStartDailyPuzzleButtonTutorial();
    EXPECT_FALSE(Tutorial().IsDailyPuzzleButtonTutorialActive()) << "shown once";
}

// Each tutorial waits for its stored progress, its feature and a free screen.
TEST_F(MenuTutorialsTest, EachTutorialStartsOnlyWhenItsProgressAndItsFeatureAllow) {
    // The numbers are the raw stored values. For the leaderboard step, 0 is the intro, 1 the icon
    // and 2 the info button. The level limit is inclusive: 30 starts the daily tutorial and 29
    // does not.
    const struct {
        const char* name;
        MenuTutorialType type;
        int level;
        int dailyStep;
        int sagaPhase;
        int leaderboardStep;
        int leaderboardScore;
        bool starts;
    } cases[] = {
        {"daily at its start level", MenuTutorialType::DailyPuzzleButton, 30, 0, 0, 0, 0, true},
        {"daily below its start level", MenuTutorialType::DailyPuzzleButton, 29, 0, 0, 0, 0, false},
        {"daily already tapped", MenuTutorialType::DailyPuzzleButton, 40, 1, 0, 0, 0, false},
        {"saga info while the saga is in progress", MenuTutorialType::SagaJourneyInfo, 40, 0, 1, 0, 0, true},
        {"saga info before the saga button", MenuTutorialType::SagaJourneyInfo, 40, 0, 0, 0, 0, false},
        {"saga button without a saga journey", MenuTutorialType::SagaJourneyButton, 40, 3, 0, 0, 0, false},
        {"leaderboard icon with a score", MenuTutorialType::LeaderboardIcon, 40, 0, 0, 1, 5, true},
        {"leaderboard icon with no score", MenuTutorialType::LeaderboardIcon, 40, 0, 0, 1, 0, false},
        {"leaderboard icon still at the intro", MenuTutorialType::LeaderboardIcon, 40, 0, 0, 0, 5, false},
        {"leaderboard icon below its start level", MenuTutorialType::LeaderboardIcon, 9, 0, 0, 1, 5, false},
        {"leaderboard info at its step", MenuTutorialType::LeaderboardInfo, 40, 0, 0, 2, 0, true},
    };
    // No button is registered in this test, so it is purely about the start conditions and not
    // about the spotlight.
    for (const auto& c : cases) {
        // Every value is written for every case, so nothing carries over from the case before.
        Data().SetCurrentLevel(c.level);
        Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, c.dailyStep);
        Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, c.sagaPhase);
        Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, c.leaderboardStep);
        Data().UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, c.leaderboardScore);
        switch (c.type) {
            case MenuTutorialType::DailyPuzzleButton: Tutorial().TryStartDailyPuzzleButtonTutorial(); break;
            case MenuTutorialType::SagaJourneyButton: Tutorial().TryStartSagaJourneyButtonTutorial(); break;
            case MenuTutorialType::SagaJourneyInfo: Tutorial().TryStartSagaJourneyInfoTutorial(); break;
            case MenuTutorialType::LeaderboardIcon: Tutorial().TryStartLeaderboardIconTutorial(); break;
            case MenuTutorialType::LeaderboardInfo: Tutorial().TryStartLeaderboardInfoTutorial(); break;
        }
        EXPECT_EQ(Tutorial().IsMenuTutorialActive(c.type), c.starts) << c.name;
        // Ends a tutorial that did start, so the next case finds none running. Both locks must be
        // free afterwards, whether or not the tutorial started.
        Tutorial().CleanupMenuTutorialRuntime();
        EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked()) << c.name;
        EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked()) << c.name;
    }
    // One at a time: a running tutorial keeps the others from starting.
    Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, 0);
    // With this step the info tutorial started in the last case above, so now only the running
    // daily tutorial can hold it back.
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, 2);
    Tutorial().TryStartDailyPuzzleButtonTutorial();
    Tutorial().TryStartLeaderboardInfoTutorial();
    EXPECT_FALSE(Tutorial().IsLeaderboardInfoTutorialActive());
}

TEST_F(MenuTutorialsTest, LeavingTheMenuWhileATutorialStartsShowsNothingAndGivesTheMenuBack) {
    FakeButton& button = AddButton(MenuTutorialType::DailyPuzzleButton);
    Tutorial().TryStartDailyPuzzleButtonTutorial();
    Seconds(0.25);
    // Confirms that the test is in the narrow stretch it is about: the layout has let go of the
    // button, but the spotlight is not up yet.
    ASSERT_FALSE(button.layoutEnabled);
    Tutorial().CleanupMenuTutorialRuntime();
    // Gives a start routine that survived the cleanup enough time to show itself, as the spotlight
    // would have appeared well within this second.
    Seconds(1.0);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
    EXPECT_FALSE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().GetTutorialArrow(), nullptr);
    EXPECT_EQ(button.rect->Parent(), button.column);
    EXPECT_TRUE(button.layoutEnabled) << "the layout is given its button back";
    EXPECT_FALSE(button.clickMode);
}

// The leaderboard moves Icon -> Info -> Completed, each only after its popup has hidden; a tap
// while no tutorial runs just opens what the button opens.
TEST_F(MenuTutorialsTest, TheLeaderboardTutorialsMoveTheirStepAfterThePopupAndATapWithoutOneOpensAtOnce) {
    LeaderboardManager& leaderboard = *_scope->_leaderboard;
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(LeaderboardTutorialStep::Icon));
    bool opened = false;
    // No frames are run before the check, so the action has to be called inside this very call.
    // The stored step must not move, because no tutorial was completed.
    Tutorial().CompleteLeaderboardIconTutorialInteraction([&] { opened = true; });
    EXPECT_TRUE(opened) << "no tutorial: the panel opens at once";
    EXPECT_EQ(leaderboard.GetTutorialStep(), LeaderboardTutorialStep::Icon);

    AddButton(MenuTutorialType::LeaderboardIcon);
    FakeButton& info = AddButton(MenuTutorialType::LeaderboardInfo);
    // The icon tutorial needs a score above zero as well as its step.
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, 12);
    Tutorial().TryStartLeaderboardIconTutorial();
    Seconds(0.6);
    ASSERT_TRUE(Tutorial().IsMenuTutorialSpotlightShown(MenuTutorialType::LeaderboardIcon));
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::LeaderboardIconInfo);
    opened = false;
    // Starts at a value other than the expected one, so the check below can pass only if the
    // callback has assigned it.
    LeaderboardTutorialStep stepWhenOpened = LeaderboardTutorialStep::Intro;
    Tutorial().CompleteLeaderboardIconTutorialInteraction([&] {
        opened = true;
        // Read inside the callback to show that the step has already moved on when the panel
        // opens, not just some time later.
        stepWhenOpened = leaderboard.GetTutorialStep();
    });
    Seconds(1.0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(stepWhenOpened, LeaderboardTutorialStep::Info);

    // The panel's info button: the popup first, then the button raised keeping its world place.
    const engine::Vector3 before = info.rect->GetTransform().Position();
    Tutorial().TryStartLeaderboardInfoTutorial();
    // 28 frames, about 0.467 s, stay just under the wait of 0.5 s. The 7 frames that follow bring
    // the total to 35, about 0.583 s.
    Seconds(0.45);
    EXPECT_FALSE(Tutorial().IsMenuTutorialSpotlightShown(MenuTutorialType::LeaderboardInfo)) << "it waits 0.5 s";
    Seconds(0.1);
    ASSERT_TRUE(Tutorial().IsMenuTutorialSpotlightShown(MenuTutorialType::LeaderboardInfo));
    EXPECT_EQ(info.rect->Parent(), &_scope->_layers->GetLayerParent(UISortingLayer::Animation)->GetTransform());
    EXPECT_NEAR(info.rect->GetTransform().Position().x, before.x, 1e-3f);
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::LeaderboardInfoButton);
    EXPECT_TRUE(info.layoutSwitches.empty()) << "an info button has no layout to switch";
    // With no action to run, the tutorial must still close, release the menu and store its last
    // step.
    Tutorial().CompleteLeaderboardInfoTutorialInteraction(nullptr);
    Seconds(1.0);
    EXPECT_EQ(leaderboard.GetTutorialStep(), LeaderboardTutorialStep::Completed);
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
}

}  // namespace
