// Lives climb one per 30 minutes to five, time away included, on the universal clock: a
// daylight-saving change neither grants nor holds back an hour of lives, and a clock set back
// never leaves the next life more than a period away. Spends, refills and unlimited periods.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/LifeManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Clock.h"
#include "tests/support/PersistenceTestSupport.h"

namespace {

constexpr int LIFE = 2;
constexpr int64_t PERIOD = LifeManager::LIFE_REGEN_SECONDS;
const std::string REGEN_KEY = "c_" + std::to_string(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_TIME_KEY);

class LivesScope final : public BaseScope {
public:
    LivesScope() : BaseScope(nullptr, "LivesScope") {
        CreateManager(_time, Container());
        CreateManager(_lives, Container());
        _data = std::make_unique<DataScope>(this);
        _data->InitializeManagers();
        SetDependencies(_data.get(), nullptr);
        GetDependencyInjector().InjectDependencies(this);
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    void DeclareMembers(InjectionMembers& members) override { members.Of<LivesScope, BaseScope>().Walk(_time).Walk(_lives); }

    TimeManager* _time = nullptr;
    LifeManager* _lives = nullptr;
    std::unique_ptr<DataScope> _data;
};

class LifeManagerTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        _clock.SetUtcOffsetSeconds(3600);
        _clock.SetLocal({2026, 3, 28, 12, 0, 0});
        _scopedClock = std::make_unique<engine::ScopedClock>(_clock);
    }
    void TearDown() override {
        _scope.reset();
        _scopedClock.reset();
        PersistenceTest::TearDown();
    }

    // A start of the game over what the store holds.
    LifeManager& Start() {
        _scope.reset();
        _scope = std::make_unique<LivesScope>();
        _scope->_lives->Initialize();
        return *_scope->_lives;
    }
    void Store(int lives, int64_t nextRegen) {
        engine::io::Prefs::SetInt("i_2", lives);
        if (nextRegen != 0) engine::io::Prefs::SetString(REGEN_KEY, std::to_string(nextRegen));
    }
    int64_t Now() const { return TimeManager::GetTimeStatic(); }
    LifeManager& Lives() { return *_scope->_lives; }
    TimeManager& Time() { return *_scope->_time; }
    // Moves the universal clock on and lets the timers run out.
    void Pass(int64_t seconds) {
        _clock.AdvanceSeconds(static_cast<double>(seconds));
        Time().CheckTimers();
    }
    std::vector<std::string> Sources() const {
        std::vector<std::string> sources;
        for (const auto& e : events) {
            if (e.name != "currency_change") continue;
            const AnalyticsValue* source = FindAnalyticsParameter(e.parameters, "source");
            sources.push_back(source != nullptr ? AnalyticsValueToText(*source) : "");
        }
        return sources;
    }

    engine::ManualClock _clock;
    std::unique_ptr<engine::ScopedClock> _scopedClock;
    std::unique_ptr<LivesScope> _scope;
};

TEST_F(LifeManagerTest, AStartCatchesUpOnTimeAwayAndKeepsTheSchedulesPhase) {
    struct Case {
        const char* name;
        int lives;
        int64_t regenFromNow;  // 0: never set
        int expectedLives;
        int64_t expectedRegenFromNow;  // from the start's now
        bool timer;
        bool warned;
    };
    const Case cases[] = {
        {"10 minutes overdue", 2, -600, 3, PERIOD - 600, true, false},
        {"10 hours overdue", 0, -36000, 5, -36000 + 21 * PERIOD, false, false},
        {"first start", 0, 0, 0, PERIOD, true, true},
        {"full and never set", 5, 0, 5, 0, false, false},
        {"not yet due", 3, 100, 3, 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::io::Prefs::DeleteAll();
        ClearLog();
        events.clear();
        const int64_t now = Now();
        Store(c.lives, c.regenFromNow != 0 ? now + c.regenFromNow : 0);
        LifeManager& lives = Start();
        EXPECT_EQ(lives.CurrentLife(), c.expectedLives);
        EXPECT_EQ(lives.GetNextLifeRegenTime(), c.expectedRegenFromNow != 0 ? now + c.expectedRegenFromNow : 0);
        EXPECT_EQ(Time().DoesTimerExist(LifeManager::LIFE_MANAGER_REGEN_TIME_DATA_KEY), c.timer);
        EXPECT_EQ(Logged("Next life regen time key is not set") > 0, c.warned);
        if (c.expectedLives > c.lives) {
            EXPECT_EQ(Sources(), std::vector<std::string>{"progress"});
        }
    }
}

// From a first start: nothing at 0 s or 1799 s, nor on the due second itself; the life comes in
// the first check after it; five hours give the full stock, and then no timer runs.
TEST_F(LifeManagerTest, AFirstStartEarnsOneLifePerHalfHourUpToFive) {
    Start();
    const int64_t first = Lives().GetNextLifeRegenTime();
    struct Step {
        int64_t pass;
        int lives;
    };
    const Step steps[] = {{0, 0}, {1799, 0}, {1, 0}, {1, 1}, {PERIOD, 2}, {5 * 3600, 5}};
    for (const Step& step : steps) {
        Pass(step.pass);
        EXPECT_EQ(Lives().CurrentLife(), step.lives) << "after " << step.pass << " s more";
    }
    EXPECT_FALSE(Time().DoesTimerExist(LifeManager::LIFE_MANAGER_REGEN_TIME_DATA_KEY));
    EXPECT_EQ((Lives().GetNextLifeRegenTime() - first) % PERIOD, 0) << "the schedule lost its phase";
    for (const std::string& source : Sources()) EXPECT_TRUE(source == "progress" || source == "regen") << source;
}

// Real time counts, not the wall clock: 20 minutes across either change give no life, 30 do.
// When the clocks go back while a timer waits, the life comes at the next start or check of a
// restarted game (the time manager's timers run on the wall clock), never twice.
TEST_F(LifeManagerTest, ADaylightSavingChangeNeitherGrantsNorHoldsBackAnHourOfLives) {
    for (const int64_t change : {int64_t{3600}, int64_t{-3600}}) {
        SCOPED_TRACE(change > 0 ? "clocks go forward" : "clocks go back");
        engine::io::Prefs::DeleteAll();
        _clock.SetUtcOffsetSeconds(3600);
        Store(1, Now() + PERIOD);
        Start();
        const int64_t utc = _clock.UtcNowMilliseconds() / 1000;
        _clock.SetOffsetChange(utc + 600, 3600 + change);
        Pass(1200);
        EXPECT_EQ(Lives().CurrentLife(), 1) << "20 minutes gave a life";
        if (change < 0) Start();  // the game restarted in between
        EXPECT_EQ(Lives().CurrentLife(), 1);
        Pass(601);
        EXPECT_EQ(Lives().CurrentLife(), 2) << "30 minutes gave no life, or more than one";
        Pass(PERIOD);
        EXPECT_EQ(Lives().CurrentLife(), 3);
    }
}

TEST_F(LifeManagerTest, AClockSetBackLeavesTheNextLifeOnePeriodAwayAndNeverTakesLives) {
    Store(1, Now() + PERIOD);
    Start();
    _clock.AdvanceSeconds(-2.0 * 86400.0);
    Start();
    EXPECT_EQ(Lives().CurrentLife(), 1);
    EXPECT_EQ(Lives().GetNextLifeRegenTime(), Now() + PERIOD);
    Pass(PERIOD + 1);
    EXPECT_EQ(Lives().CurrentLife(), 2);
    _clock.AdvanceSeconds(2.0 * 86400.0);  // and forward again: real time away is made up, capped
    Start();
    EXPECT_EQ(Lives().CurrentLife(), 5);
}

TEST_F(LifeManagerTest, SpendsRefillsAndUnlimitedLivesFollowTheirRules) {
    Store(5, 0);
    LifeManager& lives = Start();
    EXPECT_TRUE(lives.IsLifeFull());
    lives.IncreaseCurrentLife("level", -1);
    EXPECT_EQ(lives.CurrentLife(), 4);
    EXPECT_EQ(lives.GetNextLifeRegenTime(), Now() + PERIOD) << "a spend from full did not restart the schedule";
    const int64_t schedule = lives.GetNextLifeRegenTime();
    Pass(60);
    lives.IncreaseCurrentLife("level", -1);
    EXPECT_EQ(lives.GetNextLifeRegenTime(), schedule) << "a spend from four moved the schedule";
    lives.IncreaseCurrentLife("level", -10);
    EXPECT_EQ(lives.CurrentLife(), 0);
    EXPECT_FALSE(lives.CanSpendLife());

    _scope->_data->UpdateInventoryItemUnlimitedAmount(LIFE, Now(), 3600, "test");
    lives.StartLifeTimer();
    EXPECT_TRUE(lives.IsUnlimitedLifeActive());
    EXPECT_TRUE(lives.CanSpendLife()) << "unlimited lives did not allow a spend at 0";
    EXPECT_TRUE(Time().DoesTimerExist(LifeManager::LIFE_MANAGER_UNLIMITED_TIME_DATA_KEY));
    lives.IncreaseCurrentLife("gift", 9);
    EXPECT_EQ(lives.CurrentLife(), 5) << "a grant was not clamped to five";
    EXPECT_FALSE(Time().DoesTimerExist(LifeManager::LIFE_MANAGER_REGEN_TIME_DATA_KEY));
    lives.IncreaseCurrentLife("level", -2);
    EXPECT_EQ(lives.CurrentLife(), 5) << "a spend counted during unlimited lives";

    Pass(3601);
    EXPECT_FALSE(lives.IsUnlimitedLifeActive());
    lives.IncreaseCurrentLife("level", -3);
    events.clear();
    lives.RefillLives();
    EXPECT_EQ(lives.CurrentLife(), 5);
    EXPECT_EQ(Sources(), std::vector<std::string>{"refill_lives"});
    _scope->_data->UpdateInventoryItemUnlimitedAmount(LIFE, Now(), 600, "test");
    lives.StartLifeTimer();
    ASSERT_TRUE(Time().DoesTimerExist(LifeManager::LIFE_MANAGER_UNLIMITED_TIME_DATA_KEY));
    lives.Reset();
    EXPECT_FALSE(Time().DoesTimerExist(LifeManager::LIFE_MANAGER_UNLIMITED_TIME_DATA_KEY));
}

}  // namespace
