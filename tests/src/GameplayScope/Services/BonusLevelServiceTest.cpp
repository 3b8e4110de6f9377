// The bonus-level countdown on a fixed clock: full duration on first start, whole seconds
// rounded up across leaving, no time lost while paused, coins expiring for good.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/LevelManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/ITimerText.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Services/BonusLevelService.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Clock.h"
#include "tests/support/ContentTestSupport.h"

namespace {

// Matches the "5:60" entry of the list that SetUp writes; the other listed level, 9, gets 30
// seconds.
constexpr int BONUS_INDEX = 5;

// A root scope cut down to what the bonus service needs. The constructor creates the pools, the
// timers and the level records before the service, and DeclareMembers walks the same four so that
// injection reaches each of them.
class BonusRootScope final : public BaseScope {
public:
    BonusRootScope() : BaseScope(nullptr, "BonusRootScope") {
        CreateManager(_pools, Container());
        CreateManager(_timeManager, Container());
        CreateManager(_levelManager, Container());
        CreateService(_bonus);
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<BonusRootScope, BaseScope>().Walk(_pools).Walk(_timeManager).Walk(_levelManager).Walk(_bonus);
    }

    ObjectPoolManager* _pools = nullptr;
    TimeManager* _timeManager = nullptr;
    LevelManager* _levelManager = nullptr;
    BonusLevelService* _bonus = nullptr;
};

// Stands in for the on-screen timer label: it keeps the last text written, and it reports itself
// as active so that visibility does not enter into these tests.
class FakeTimerText final : public ITimerText {
public:
    // Copied into a string because a view does not own its characters and the test reads them
    // after the call.
    void SetText(std::string_view text) override { last = std::string(text); }
    bool IsActiveInScene() const override { return true; }
    std::string last;
};

class BonusLevelServiceTest : public contenttest::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine::io::Prefs::Close();
        // Saved seconds, the stored language and the intro flag must not carry over from another
        // test, or a first start would look like a return.
        engine::io::Prefs::DeleteAll();
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        RemoteValues::BonusLevelData = {true, 0};
        // Each line is a level index and its seconds, split by a colon. The list has to be on disk
        // before the resources scope is initialised below.
        ASSERT_TRUE(engine::io::Files::WriteAllText(AssetsDir() / "LevelLists/english/bonus_level_list_0", "5:60\n9:30"));
        _root = std::make_unique<BonusRootScope>();
        _data = std::make_unique<DataScope>(_root.get());
        _data->SetSelectedLanguageProvider([] { return LocalizationSystem::GetSelectedLanguageString(); });
        _data->InitializeManagers();
        _resources = std::make_unique<ResourcesScope>(_root.get());
        // Both scopes get their dependencies before Initialize runs and before the root's members
        // are injected, and the service is used only after that injection.
        _root->SetDependencies(_data.get(), _resources.get());
        _resources->SetDependencies(_data.get(), _resources.get());
        Run(_resources->Initialize(nullptr));
        _root->GetDependencyInjector().InjectDependencies(_root.get());
        Bonus().SetTimerTextProvider([this] { return &_text; });
    }
    // The service is reset while the managers it works with still exist, then the scopes go in the
    // reverse order of their creation. The remote values and the language are static, so they are
    // put back for the tests that follow.
    void TearDown() override {
        Bonus().Reset();
        _resources.reset();
        _data.reset();
        _root.reset();
        RemoteValues::BonusLevelData = {};
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        engine::io::Prefs::DeleteAll();
        ContentFixture::TearDown();
    }

    BonusLevelService& Bonus() { return *_root->_bonus; }
    TimeManager& Time() { return *_root->_timeManager; }
    LevelManager& Levels() { return *_root->_levelManager; }

    // Declared before the scoped clock, which takes it by reference: members are built in this
    // order and destroyed in reverse, so the clock outlives its user. Time moves only when a test
    // advances it.
    engine::ManualClock _clock{1'700'000'000'000};
    engine::ScopedClock _scopedClock{_clock};
    FakeTimerText _text;
    std::unique_ptr<BonusRootScope> _root;
    std::unique_ptr<DataScope> _data;
    std::unique_ptr<ResourcesScope> _resources;
};

// Four things decide the answer: the list, the game mode, the remote switch and the level index.
// Each refused case breaks one of them and leaves the rest valid.
TEST_F(BonusLevelServiceTest, OnlyListedCampaignLevelsWithTheRemoteSwitchOnAreBonusLevels) {
    struct Case {
        int index;
        GameMode mode;
        bool active;
        bool expected;
    };
    // clang-format off
    const Case cases[] = {
        {BONUS_INDEX, GameMode::Campaign, true, true},   {9, GameMode::Campaign, true, true},
        {6, GameMode::Campaign, true, false},            {BONUS_INDEX, GameMode::Campaign, false, false},
        {BONUS_INDEX, GameMode::DailyPuzzle, true, false}, {BONUS_INDEX, GameMode::SagaJourney, true, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        RemoteValues::BonusLevelData.IsActive = c.active;
        EXPECT_EQ(Bonus().IsBonusLevelIndex(c.index, c.mode), c.expected) << c.index << " mode " << static_cast<int>(c.mode);
        // The service is set up again without a Reset in between. The first two cases leave 60 and
        // 30 seconds behind, so the zero expected from the third shows that an ordinary level also
        // clears the old time.
        Bonus().SetupForLevel(c.index, c.mode);
        EXPECT_EQ(Bonus().IsBonusLevel(), c.expected);
        if (!c.expected) {
            EXPECT_EQ(Bonus().GetRemainingSeconds(), 0.0f);
        }
    }
}

TEST_F(BonusLevelServiceTest, CountsPlayTimeOnlyAndResumesFromTheSavedSecondsRoundedUp) {
    Bonus().SetupForLevel(BONUS_INDEX, GameMode::Campaign);
    EXPECT_FLOAT_EQ(Bonus().GetRemainingSeconds(), 60.0f);  // first start: the list's duration
    EXPECT_EQ(Levels().GetBonusLevelLanguage(), "english");
    EXPECT_FALSE(Bonus().HasLanguageChanged());

    Bonus().StartTimer();
    EXPECT_TRUE(Time().DoesTimerExist(BonusLevelService::BONUS_LEVEL_TIMER_ID));
    EXPECT_EQ(_text.last, "60s");
    _clock.AdvanceMilliseconds(18'700);
    // 60 s less the 18.7 s played leaves 41.3 s; the running timer keeps the fraction, and only
    // saving rounds it.
    EXPECT_NEAR(Bonus().GetRemainingSeconds(), 41.3f, 1e-3f);

    Bonus().PauseTimer();
    // Pausing takes the timer out of the time manager and holds the remaining seconds in the
    // service, so the clock can move without touching them.
    EXPECT_FALSE(Time().DoesTimerExist(BonusLevelService::BONUS_LEVEL_TIMER_ID));
    _clock.AdvanceMilliseconds(3'600'000);  // an hour in the background costs nothing
    EXPECT_NEAR(Bonus().GetRemainingSeconds(), 41.3f, 1e-3f);
    Bonus().ResumeTimer();
    EXPECT_TRUE(Bonus().IsTimerRunning());
    EXPECT_NEAR(Bonus().GetRemainingSeconds(), 41.3f, 1e-3f);

    Bonus().SaveTimerState();  // leaving the level
    // 41.3 s is stored as 42, so leaving a level never costs the player the part of a second
    // already begun.
    EXPECT_EQ(Levels().GetBonusLevelRemainingSeconds(BONUS_INDEX), 42);
    EXPECT_EQ(Levels().GetBonusLevelRemainingSeconds(9), -1);  // a record of another level reads as absent

    Bonus().Reset();
    // A day passes between Reset and the next setup. The level comes back with the stored 42 s,
    // neither 41.3 nor a value worked out from the clock.
    _clock.AdvanceMilliseconds(86'400'000);
    Bonus().SetupForLevel(BONUS_INDEX, GameMode::Campaign);
    EXPECT_FLOAT_EQ(Bonus().GetRemainingSeconds(), 42.0f);
    // Setup loads the seconds but starts nothing, yet the label can still be refreshed from them.
    EXPECT_FALSE(Bonus().IsTimerRunning());
    Bonus().RefreshTimerText();
    EXPECT_EQ(_text.last, "42s");
}

TEST_F(BonusLevelServiceTest, RunningOutRaisesTheEventOnceAndTheCoinsStayGone) {
    Bonus().SetupForLevel(9, GameMode::Campaign);
    int expired = 0;
    auto connection = Bonus().OnTimerExpired.Subscribe([&] { ++expired; });
    Bonus().StartTimer();
    // Level 9 has 30 s. At 29 s a check must find nothing due; 2 s later the timer is past its end
    // and the first check fires it. The second check at the same moment shows that the event is
    // not raised again.
    _clock.AdvanceMilliseconds(29'000);
    Time().CheckTimers();
    EXPECT_EQ(expired, 0);
    EXPECT_TRUE(Bonus().IsTimerActive());
    _clock.AdvanceMilliseconds(2'000);
    Time().CheckTimers();
    Time().CheckTimers();
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(Bonus().IsCurrencyDisabled());
    EXPECT_FALSE(Bonus().IsTimerRunning());
    // Zero and -1 are different records: 0 says that the time ran out, -1 that nothing is stored.
    // The 0 is what keeps the coins gone after the Reset below.
    EXPECT_EQ(Levels().GetBonusLevelRemainingSeconds(9), 0);

    // Coming back: no timer, no intro, still a bonus level whose coins are gone.
    Bonus().Reset();
    Bonus().SetupForLevel(9, GameMode::Campaign);
    EXPECT_TRUE(Bonus().IsBonusLevel());
    EXPECT_TRUE(Bonus().IsCurrencyDisabled());
    // On a level whose time is used up StartTimer leaves no timer behind, so callers need not
    // check for that first.
    Bonus().StartTimer();
    EXPECT_FALSE(Bonus().IsTimerRunning());
    EXPECT_FALSE(Time().DoesTimerExist(BonusLevelService::BONUS_LEVEL_TIMER_ID));
}

TEST_F(BonusLevelServiceTest, APauseAfterTheTimeRanOutButBeforeTheTimerFiredStillExpiresTheCoins) {
    Bonus().SetupForLevel(9, GameMode::Campaign);
    int expired = 0;
    auto connection = Bonus().OnTimerExpired.Subscribe([&] { ++expired; });
    Bonus().StartTimer();
    _clock.AdvanceMilliseconds(30'000);  // exactly up; the time system only fires a second later
    Time().CheckTimers();
    ASSERT_EQ(expired, 0);
    EXPECT_EQ(Bonus().GetRemainingSeconds(), 0.0f);

    // The remaining time is 0 but the time manager has not fired yet. PauseTimer has to notice
    // this itself and expire the coins, because it also removes the timer that would have done so.
    Bonus().PauseTimer();
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(Bonus().IsCurrencyDisabled());
    EXPECT_EQ(Levels().GetBonusLevelRemainingSeconds(9), 0);
    EXPECT_FALSE(Time().DoesTimerExist(BonusLevelService::BONUS_LEVEL_TIMER_ID));

    Bonus().ResumeTimer();
    // Well past the moment at which the time manager would have fired, so a timer revived by
    // ResumeTimer would show up as a second event.
    _clock.AdvanceMilliseconds(5'000);
    Time().CheckTimers();
    EXPECT_FALSE(Bonus().IsTimerRunning());
    EXPECT_EQ(expired, 1);
}

TEST_F(BonusLevelServiceTest, AWinAfterTheTimeRanOutButBeforeTheTimerFiredKeepsZeroSecondsLeft) {
    Bonus().SetupForLevel(9, GameMode::Campaign);
    Bonus().StartTimer();
    _clock.AdvanceMilliseconds(30'000);
    Time().CheckTimers();
    // At exactly 30 s the timer still counts as running although no time is left; this is the gap
    // in which the win arrives.
    ASSERT_TRUE(Bonus().IsTimerRunning());
    Bonus().HandleLevelWon();
    EXPECT_FALSE(Bonus().IsTimerRunning());
    EXPECT_EQ(Bonus().GetRemainingSeconds(), 0.0f) << "the win reports the coins as run out";
}

TEST_F(BonusLevelServiceTest, RestartInAnotherLanguageIsReportedAndTheWinClearsEveryRecord) {
    Bonus().SetupForLevel(BONUS_INDEX, GameMode::Campaign);
    Bonus().MarkCurrencyIntroPlayed();
    Bonus().StartTimer();
    _clock.AdvanceMilliseconds(10'000);
    Bonus().SaveTimerState();
    // Only the saved records survive this, so what the next setup reports comes from the level
    // manager.
    Bonus().Reset();

    LocalizationSystem::SetSelectedLanguage(SystemLanguage::Turkish);
    Bonus().SetupForLevel(BONUS_INDEX, GameMode::Campaign);
    EXPECT_TRUE(Bonus().HasPlayedCurrencyIntro());
    EXPECT_TRUE(Bonus().HasLanguageChanged());
    // 60 s less 10 s played, read from the record. The language has changed, but the seconds carry
    // on from where they were.
    EXPECT_FLOAT_EQ(Bonus().GetRemainingSeconds(), 50.0f);
    EXPECT_EQ(Levels().GetBonusLevelLanguage(), "english");  // only a new bonus level stores it

    Bonus().StartTimer();
    Bonus().HandleLevelWon();
    EXPECT_FALSE(Time().DoesTimerExist(BonusLevelService::BONUS_LEVEL_TIMER_ID));
    // The win removes the record instead of storing what was left of the 50 s, and the intro flag
    // goes with it.
    EXPECT_EQ(Levels().GetBonusLevelRemainingSeconds(BONUS_INDEX), -1);
    EXPECT_FALSE(Levels().GetBonusLevelCurrencyIntroPlayed(BONUS_INDEX));
}

}  // namespace
