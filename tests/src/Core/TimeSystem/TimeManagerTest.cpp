/*
 * Checks the time formats, and a manager that reads the clock, runs out timers and writes the
 * remaining time into labels. The fixture puts a manual clock in place, so a test sets the time
 * itself and then either calls CheckTimers or steps frames to let the manager's own loop do it.
 * The debug-day offset and the localizer are static state, so the setup resets both before it
 * creates the manager.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/TimeSystem/DateTimeExtensions.h"
#include "Core/TimeSystem/TimeManager.h"
#include "engine/loop/Clock.h"
#include "tests/support/CoreTestSupport.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Keeps the last text and counts the writes, so a refresh with unchanged text can be told from no
// refresh.
class FakeTimerText final : public ITimerText {
public:
    void SetText(std::string_view value) override {
        text = value;
        ++writes;
    }
    bool IsActiveInScene() const override { return active; }
    std::string text;
    int writes = 0;
    bool active = true;
};

struct FormatCase {
    milliseconds span;
    const char* defaultText;
    const char* full;
    const char* totalSeconds;
    const char* hourMinute;
    const char* dayHourMinute;
};

TEST(TimeFormatTest, EveryFormatWritesItsEdgeValues) {
    LocalizationSystem::ResetForTests();  // units "d", "h", "m", "s"
    // TotalSeconds rounds a part of a second up, so 200 ms gives 1s where the other formats show
    // zero. Default changes shape at an hour and at a day: 86400 + 7200 + 180 = 93780 s gives
    // 01d02h, while Full goes on counting hours, 24 + 2 = 26. The two unit formats leave out a
    // second unit that is zero, as in 1h and 3d.
    const FormatCase cases[] = {
        {seconds(0), "00:00", "00:00:00", "0s", "0m", "0m"},
        {milliseconds(200), "00:00", "00:00:00", "1s", "0m", "0m"},
        {seconds(59), "00:59", "00:00:59", "59s", "0m 59s", "0m 59s"},
        {seconds(605), "10:05", "00:10:05", "605s", "10m 05s", "10m 05s"},
        {seconds(3600), "01:00:00", "01:00:00", "3600s", "1h", "1h"},
        {seconds(86399), "23:59:59", "23:59:59", "86399s", "23h 59m", "23h 59m"},
        {seconds(86400 + 2 * 3600 + 3 * 60), "01d02h", "26:03:00", "93780s", "26h 03m", "1d 02h"},
        {seconds(3 * 86400), "03d00h", "72:00:00", "259200s", "72h", "3d"},
        {seconds(100 * 3600 + 10 * 60), "04d04h", "100:10:00", "360600s", "100h 10m", "4d 04h"},
        {seconds(-5), "00:00", "00:00:00", "0s", "0m", "0m"},  // an expired countdown reads zero
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.span.count());
        EXPECT_EQ(TimeManager::FormatTime(TimeFormatType::Default, c.span), c.defaultText);
        EXPECT_EQ(TimeManager::FormatTime(TimeFormatType::Full, c.span), c.full);
        EXPECT_EQ(TimeManager::FormatTime(TimeFormatType::TotalSeconds, c.span), c.totalSeconds);
        EXPECT_EQ(TimeManager::FormatTime(TimeFormatType::HourMinute, c.span), c.hourMinute);
        EXPECT_EQ(TimeManager::FormatTime(TimeFormatType::DayHourMinute, c.span), c.dayHourMinute);
    }
}

TEST(TimeFormatTest, UnitsComeFromTheLocalizer) {
    // Replaces just the day and hour units. The leading day count is not padded but the hours
    // after it are, hence "1g 05sa".
    LocalizationSystem::OnReadComplete("id_day_short=g\nid_hour_short=sa\n", "test");
    EXPECT_EQ(TimeManager::GetFormattedDayHourMinuteTimeString(seconds(86400 + 5 * 3600)), "1g 05sa");
    // Puts the default units back, as the localizer's state would otherwise reach later tests.
    LocalizationSystem::ResetForTests();
}

// 2030-06-15 12:00:00 local, three hours ahead of universal time.
const engine::DateTime START{2030, 6, 15, 12, 0, 0, 0};

class TimeManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LocalizationSystem::ResetForTests();
        TimeManager::AddDebugDaysToCurrentDate = 0;
        clock.SetLocal(START);
        scope = std::make_unique<TestScope>();
        scope->CreateManager(time, scope->Container());
    }
    void TearDown() override {
        TimeManager::AddDebugDaysToCurrentDate = 0;
        // Taken down in the reverse of the setup order: the scope goes before the base fixture it
        // was built on.
        scope.reset();
        EngineTest::TearDown();
    }

    // Goes through Unix milliseconds, so an offset may be negative or cross midnight: At(86400) is
    // noon of the next day.
    static engine::DateTime At(int64_t secondsFromStart, int ms = 0) {
        return engine::DateTimeFromUnixMilliseconds(engine::UnixMillisecondsFromDateTime(START) + secondsFromStart * 1000 + ms);
    }
    void SetNow(int64_t secondsFromStart, int ms = 0) { clock.SetLocal(At(secondsFromStart, ms)); }
    // The end is counted from START, not from the clock's present reading. With a calls vector the
    // callback appends the timer's id to it, so the vector must outlive the timer; without one the
    // callback stays empty.
    TimerData Timer(std::string id, int64_t endFromStart, std::vector<std::string>* calls = nullptr) {
        TimerData data{std::move(id), At(endFromStart), nullptr};
        // Copies the id into the callback, because data itself is handed back to the caller.
        if (calls != nullptr) data.OnComplete = [calls, name = data.TimerId] { calls->push_back(name); };
        return data;
    }

    // Declared before scopedClock, which refers to it: members are built in this order and
    // destroyed in the reverse one.
    engine::ManualClock clock{0, 3 * 3600};
    engine::ScopedClock scopedClock{clock};
    std::unique_ptr<TestScope> scope;
    TimeManager* time = nullptr;
};

TEST_F(TimeManagerTest, TimeIsTheLocalClockInWholeSeconds) {
    const int64_t start = DateTimeExtensions::GetUnixTime(START);
    EXPECT_EQ(time->GetTime(), start);
    EXPECT_EQ(time->GetTime() - time->GetUtcTime(), 3 * 3600);
    SetNow(0, 500);  // a half goes to the even second
    EXPECT_EQ(TimeManager::GetTimeStatic(), start);
    // With 0.5 s going to 0 and 1.5 s going to 2, neither cutting off the fraction nor rounding
    // each half up would pass both checks.
    SetNow(1, 500);
    EXPECT_EQ(TimeManager::GetTimeStatic(), start + 2);
    EXPECT_TRUE(TimeManager::IsSameShortDate(time->GetLocalDateTime(), engine::DateTime{2030, 6, 15, 23, 59, 59, 0}));
}

TEST_F(TimeManagerTest, DebugDaysMoveEveryClockReading) {
    const int64_t plain = time->GetTime();
    const int64_t plainUtc = time->GetUtcTime();
    TimeManager::AddDebugDaysToCurrentDate = 2;
    EXPECT_EQ(time->GetTime(), plain + 2 * 86400);
    EXPECT_EQ(time->GetUtcTime(), plainUtc + 2 * 86400);
    EXPECT_EQ(TimeManager::GetLocalDateTimeStatic(), (engine::DateTime{2030, 6, 17, 12, 0, 0, 0}));

    std::vector<std::string> calls;
    // The two debug days put the present at noon on the 17th, a day past this timer's end, so it
    // runs out although the clock was not moved.
    time->AddTimer(Timer("tomorrow", 86400, &calls));
    time->CheckTimers();
    EXPECT_EQ(calls, std::vector<std::string>{"tomorrow"});
}

TEST_F(TimeManagerTest, ATimerRunsOutOnlyAfterItsEndSecondHasPassed) {
    std::vector<std::string> calls;
    time->AddTimer(Timer("t", 2, &calls));
    // The end is compared with the rounded second. These three readings all round to 2, which is
    // not past an end of 2; 2.501 s below rounds to 3, which is.
    for (auto [sec, ms] : {std::pair{1, 999}, {2, 0}, {2, 500}}) {
        SetNow(sec, ms);
        time->CheckTimers();
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(time->DoesTimerExist("t"));
    SetNow(2, 501);
    time->CheckTimers();
    EXPECT_EQ(calls, std::vector<std::string>{"t"});
    EXPECT_FALSE(time->DoesTimerExist("t"));
    time->CheckTimers();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TimeManagerTest, TimersRunOutLastAddedFirstAndRaiseTheEventAfterTheirCallbacks) {
    std::vector<std::string> calls;
    auto subscription = time->OnTimeIsUpAction.Subscribe([&](const TimerData& t) { calls.push_back("event " + t.TimerId); });
    time->AddTimer(Timer("first", -10, &calls));
    time->AddTimer(Timer("second", -5, &calls));
    time->AddTimer(Timer("later", 60, &calls));
    time->Initialize();  // the first check runs at once
    // The check makes two passes over the expired timers: first their callbacks, then the events,
    // both from the last added to the first.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first", "event second", "event first"}));
    EXPECT_TRUE(time->DoesTimerExist("later"));
}

TEST_F(TimeManagerTest, AddRemoveAndResetNeverCallBack) {
    std::vector<std::string> calls;
    // Already past its end, so one check would call it back; it is removed before a check runs.
    time->AddTimer(Timer("a", -1, &calls));
    time->AddTimer(Timer("a", 100));  // the id is taken: ignored
    EXPECT_EQ(time->GetTimerData("a")->EndTime, At(-1));
    time->RemoveTimer("a");
    EXPECT_EQ(time->GetTimerData("a"), nullptr);
    time->AddTimer(Timer("b", -1, &calls));
    // Drops the timer along with its callback: the check below finds nothing to call, although "b"
    // ended a second ago.
    time->Reset();
    time->CheckTimers();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(time->DoesTimerExist("b"));
}

TEST_F(TimeManagerTest, ATimerAddedByACallbackWaitsForTheNextCheck) {
    std::vector<std::string> calls;
    TimerData chain = Timer("chain", -1);
    // The new timer is already past its end when the running check adds it. If that same check
    // took it up, a callback that keeps adding expired timers could hold it in the check for ever.
    chain.OnComplete = [&] { time->AddTimer(Timer("next", -1, &calls)); };
    time->AddTimer(std::move(chain));
    time->CheckTimers();
    EXPECT_TRUE(calls.empty());
    time->CheckTimers();
    EXPECT_EQ(calls, std::vector<std::string>{"next"});
}

TEST_F(TimeManagerTest, TheLoopChecksFourTimesASecondOfRealTimeUntilReset) {
    std::vector<std::string> calls;
    time->AddTimer(Timer("t", 1, &calls));
    time->Initialize();
    double elapsed = 0.0;
    // Both have to move: the clock decides whether the timer is over, and the frames drive the
    // loop that looks. The limit of 5 s ends the test if no check comes.
    while (calls.empty() && elapsed < 5.0) {
        clock.AdvanceMilliseconds(50);
        elapsed += 0.05;
        Frame(0.05);
    }
    // Out once the second count passes the end (0.5 s after it), then within one check interval.
    EXPECT_GT(elapsed, 1.5);
    // The last term is one 50 ms step with a little room for rounding, so 1.801 s is the latest.
    EXPECT_LE(elapsed, 1.5 + 0.25 + 0.051);

    time->Reset();
    time->AddTimer(Timer("after reset", -1, &calls));
    // One second of frames would hold about four checks, and the timer is already past its end, so
    // a loop still running would call it.
    Frames(20, 0.05);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TimeManagerTest, LabelsShowTheRemainingTimeAndRefreshOnlyWhileActive) {
    FakeTimerText shown, hidden, early;
    hidden.active = false;
    time->AddTimer(Timer("event", 3600));
    time->AddTimerListener({"event", &shown, "Ends in ", "!", TimeFormatType::Default});
    EXPECT_EQ(shown.text, "Ends in 01:00:00!");
    time->AddTimerListener({"event", &hidden, "", "", TimeFormatType::HourMinute});
    EXPECT_EQ(hidden.text, "1h");  // written once when bound, even while hidden
    time->AddTimerListener({"soon", &early, "", "", TimeFormatType::Full});
    EXPECT_EQ(early.writes, 0);  // no timer yet

    SetNow(61);
    time->CheckTimers();
    // 3600 - 61 = 3539 s remain, which is 58:59; below an hour the hour field goes away.
    EXPECT_EQ(shown.text, "Ends in 58:59!");
    EXPECT_EQ(hidden.writes, 1);

    time->AddTimer(Timer("soon", 120));
    time->CheckTimers();
    // The clock stands at 61 s, so 120 - 61 = 59 s remain. The label was bound before its timer
    // existed and fills at the first check after the timer is added.
    EXPECT_EQ(early.text, "00:00:59");

    time->AddTimerListener({"event", &shown, "Ends in ", "!", TimeFormatType::Default});  // already bound
    const int before = shown.writes;
    time->CheckTimers();
    // Binding the same label twice must not list it twice, or one check would write it two times.
    EXPECT_EQ(shown.writes, before + 1);
    time->RemoveTimerListener("event", &shown);
    time->CheckTimers();
    EXPECT_EQ(shown.writes, before + 1);
}

TEST_F(TimeManagerTest, TotalSecondsCountsFromThePreciseClockAndOthersFromWholeSeconds) {
    FakeTimerText whole, precise;
    time->AddTimer(Timer("t", 5));
    SetNow(0, 300);
    time->AddTimerListener({"t", &whole, "", "", TimeFormatType::Default});
    time->AddTimerListener({"t", &precise, "", "", TimeFormatType::TotalSeconds});
    EXPECT_EQ(whole.text, "00:05");  // now read as 12:00:00
    EXPECT_EQ(precise.text, "5s");   // 4.7 s rounded up
    SetNow(4, 100);
    time->CheckTimers();
    // 4.1 s is read as 4, leaving 1 s, while the precise label has 0.9 s left and rounds it up to
    // 1.
    EXPECT_EQ(whole.text, "00:01");
    EXPECT_EQ(precise.text, "1s");
}

TEST_F(TimeManagerTest, SeaAnimationWritesTheRunningGameTimeEachFrame) {
    std::vector<float> values;
    time->StartSeaTimerTask([&](std::string_view property, float value) {
        EXPECT_EQ(property, "_TimeParameter");
        values.push_back(value);
    });
    Frames(3, 0.1);
    time->StopSeaTimerTask();
    // These frames would add values if the stop had not worked. The count of 4 is the first write
    // plus one for each of the three frames before it, which bring game time to about 0.3 s.
    Frames(3, 0.1);
    ASSERT_EQ(values.size(), 4u);  // the first write runs inside the start
    EXPECT_NEAR(values.back(), 0.3f, 1e-4f);
}

}  // namespace
