/*
 * Runs a NotificationManager against a notification service and a clock that the test controls,
 * then reads back what was scheduled. A launch builds a fresh manager, asks for the permission and
 * steps frames until the answer is in and the scheduling routine has ended. The service and the
 * player config outlive the manager, so several launches in one test act like restarts of the app
 * and carry the text rotation from one to the next. Ids tell the kinds apart: mornings count from
 * 1000 and middays from 1100, Sunday first, and evenings from 1200 in order of date.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/NotificationManager.h"
#include "ApplicationScope/Notifications/IOSNotificationService.h"
#include "ApplicationScope/Notifications/NotificationTimeUtility.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/routine/RoutineScheduler.h"
#include "services/Notifications/LocalNotificationService.h"
#include "tests/support/ServicesTestSupport.h"

namespace {

using engine::DateTime;

class NotificationManagerTest : public ServicesTest {
protected:
    // The service and the texts are in place before a launch, because the manager reads both while
    // it schedules. The service is a fixture member and the pointer to it is global, so TearDown
    // has to clear that pointer.
    void SetUp() override {
        ServicesTest::SetUp();
        services::ILocalNotificationService::SetCurrent(&platform);
        LocalizationSystem::ResetForTests();
        std::string table;
        // Thirteen headers, one for each pool number. Apart from these only pool text 1 and the
        // Monday morning header exist, so any other lookup falls back to its key.
        for (int i = 1; i <= 13; ++i)
            table += "id_notification_" + std::to_string(i) + "_header=Pool " + std::to_string(i) + "\n";
        // The doubled backslashes put a backslash and a letter into the table, while the last \n
        // is a real line break that ends the entry. The value thus reaches the manager still
        // escaped and has to be decoded before it is shown.
        table += "id_notification_1=First line\\nsecond line \\u00e9\n";
        table += "id_notification_monday_morning_header=Monday morning\n";
        LocalizationSystem::OnReadComplete(table, "english");
    }
    void TearDown() override {
        // The manager is reset while the service and the base fixture's scope still stand. The
        // pointer is null in a test that never launches, such as the one for Unescape.
        if (notifications != nullptr) notifications->Reset();
        services::ILocalNotificationService::SetCurrent(nullptr);
        LocalizationSystem::ResetForTests();
        ServicesTest::TearDown();
    }

    // One frame of a sixtieth of a second by hand: the clock moves first, then routines run, then
    // their end-of-frame part. Destroyed objects are flushed after that, so a routine never loses
    // its object in the middle of the frame.
    void Frame() {
        engine::Time::BeginFrame(1.0 / 60.0);
        engine::RoutineScheduler::RunFrame();
        engine::RoutineScheduler::RunEndOfFrame();
        engine::Scene::FlushDestroyed();
        engine::RoutineScheduler::Compact();
    }

    // One launch: a fresh manager asks for the permission and schedules what it is granted.
    void Launch() {
        // A relaunch drops the old manager first. Destroy only marks the object, and the frame
        // after it flushes the object before the next manager is made.
        if (notifications != nullptr) {
            notifications->Reset();
            engine::GameObject::Destroy(notifications->GetGameObject());
            Frame();
        }
        scope->CreateManager(notifications, engine::GameObject::Create("Managers"));
        // An empty optional means no answer yet, which a plain bool could not tell from a refusal.
        std::optional<bool> answer;
        notifications->CheckPermissionAndInitializeNotifications([&answer](bool granted) { answer = granted; });
        // Both conditions matter: the answer may come before the delayed scheduling has finished.
        // The frame limit, the manager's own delay plus 20, turns a routine that hangs into a
        // failed check instead of an endless loop.
        for (int i = 0;
             i < NotificationManager::SCHEDULE_DELAY_FRAMES + 20 && (!answer || notifications->IsScheduleTaskRunning()); ++i) {
            Frame();
        }
        // A failed ASSERT leaves only this helper, not the test that called it; granted then keeps
        // the value of the launch before.
        ASSERT_TRUE(answer.has_value());
        granted = *answer;
    }

    // The stored list of evenings still to come, as comma-separated items of fire time in seconds,
    // a colon and the pool number.
    std::string Pending() const {
        return dataScope->GetPlayerConfigString(PlayerConfigKeyConstants::NOTIFICATION_PENDING_EVENINGS_KEY);
    }
    // Counts from 0 while pool numbers count from 1, so a stored 2 means that Pool 3 comes next.
    int PoolIndex() const { return dataScope->GetPlayerConfig(PlayerConfigKeyConstants::NOTIFICATION_POOL_NEXT_INDEX_KEY); }
    // An id that was not scheduled makes at() throw, which fails the test instead of comparing
    // with an empty entry.
    const services::LocalNotification& At(int id) const { return platform.Scheduled().at(id); }

    services::LocalNotificationService platform;
    NotificationManager* notifications = nullptr;
    bool granted = false;
};

TEST_F(NotificationManagerTest, AGrantedLaunchSchedulesTheWeekAndFourteenRotatingEvenings) {
    clock.SetLocal({2026, 12, 20, 20, 0, 0, 0});  // a Sunday, before the evening reminder
    Launch();
    ASSERT_TRUE(granted);
    EXPECT_EQ(platform.CancelAllCount(), 1) << "every launch starts from an empty schedule";
    // 7 mornings, 7 middays and 14 evenings.
    ASSERT_EQ(platform.Scheduled().size(), 28u);
    ASSERT_EQ(platform.Channels().size(), 1u);
    EXPECT_EQ(platform.Channels()[0].id, "default_channel");

    // Sunday's morning is past: a week ahead; the others fall within the coming six days.
    EXPECT_EQ(At(1000).fireTime, (DateTime{2026, 12, 27, 6, 55, 0, 0}));
    EXPECT_EQ(At(1001).fireTime, (DateTime{2026, 12, 21, 6, 55, 0, 0}));
    EXPECT_EQ(At(1001).title, "Monday morning");
    EXPECT_EQ(At(1006).fireTime, (DateTime{2026, 12, 26, 6, 55, 0, 0}));
    EXPECT_EQ(At(1100).fireTime, (DateTime{2026, 12, 27, 13, 55, 0, 0}));
    EXPECT_EQ(At(1103).fireTime, (DateTime{2026, 12, 23, 13, 55, 0, 0}));
    // The weekly reminders repeat by themselves. The evenings below must not, since each date has
    // its own text from the pool.
    EXPECT_EQ(At(1100).repeatIntervalDays, 7);
    EXPECT_EQ(At(1103).title, "id_notification_wednesday_midday_header") << "a missing text shows its key";

    // Evenings: today 20:55 first, pool numbers 1..13 and then 1 again.
    EXPECT_EQ(At(1200).fireTime, (DateTime{2026, 12, 20, 20, 55, 0, 0}));
    // The fourteenth evening is 13 days after 20 December, which also takes the dates over the end
    // of the year.
    EXPECT_EQ(At(1213).fireTime, (DateTime{2027, 1, 2, 20, 55, 0, 0}));
    EXPECT_FALSE(At(1200).repeatIntervalDays.has_value());
    EXPECT_EQ(At(1200).title, "Pool 1");
    // The escaped text has been decoded: a real line break, and U+00E9 as its two UTF-8 bytes.
    EXPECT_EQ(At(1200).text, "First line\nsecond line \xC3\xA9");
    EXPECT_EQ(At(1212).title, "Pool 13");
    EXPECT_EQ(At(1213).title, "Pool 1");

    const int64_t first = NotificationTimeUtility::ToSeconds({2026, 12, 20, 20, 55, 0, 0});
    std::string expected;
    // Evening d takes pool number d % 13 + 1: d = 12 gives 13 and d = 13 wraps to 1. Steps of
    // 86400 seconds fit here because this clock has no change of offset.
    for (int d = 0; d < 14; ++d)
        expected += (d ? "," : "") + std::to_string(first + d * 86400) + ":" + std::to_string(d % 13 + 1);
    EXPECT_EQ(Pending(), expected);
    // Scheduling alone does not move the rotation; it waits until an evening's fire time has
    // passed.
    EXPECT_EQ(PoolIndex(), 0);
    EXPECT_TRUE(Logged("[Info][Notification]: Evening notifications scheduled. Count: 14 FirstFireTime: 2026-12-20 20:55:00"));
}

TEST_F(NotificationManagerTest, TheRotationMovesOnOnlyByTheEveningsThatHaveFired) {
    clock.SetLocal({2026, 12, 20, 21, 0, 0, 0});  // after 20:55: the first evening is tomorrow
    Launch();
    EXPECT_EQ(At(1200).fireTime, (DateTime{2026, 12, 21, 20, 55, 0, 0}));

    // Again the same evening, before anything fired: the same texts from the same index.
    clock.SetLocal({2026, 12, 21, 9, 0, 0, 0});
    // At 09:00 on the 21st the first pending evening, 20:55 that day, is still ahead, so nothing
    // counts as shown.
    Launch();
    EXPECT_EQ(PoolIndex(), 0);
    EXPECT_EQ(At(1200).title, "Pool 1");

    // Two evenings later (pool numbers 1 and 2 shown): the next schedule starts with number 3.
    clock.SetLocal({2026, 12, 23, 9, 0, 0, 0});
    Launch();
    // The evenings of the 21st and 22nd have passed by 09:00 on the 23rd. They carried numbers 1
    // and 2, which leaves index 2.
    EXPECT_EQ(PoolIndex(), 2);
    EXPECT_EQ(At(1200).fireTime, (DateTime{2026, 12, 23, 20, 55, 0, 0}));
    EXPECT_EQ(At(1200).title, "Pool 3");
    // Starting from number 3, id 1200 + k shows 3 + k up to 13 at k = 10; the next one wraps to 1.
    EXPECT_EQ(At(1210).title, "Pool 13");
    EXPECT_EQ(At(1211).title, "Pool 1");
}

TEST_F(NotificationManagerTest, DamagedPendingItemsAreSkippedAndTheListIsEmptiedBeforeTheNextSchedule) {
    // At 10:00 on the 20th the item at past + 86400, which is 20:55 today, is still to come, so
    // its number 11 must not count as shown.
    clock.SetLocal({2026, 12, 20, 10, 0, 0, 0});
    const int64_t past = NotificationTimeUtility::ToSeconds({2026, 12, 19, 20, 55, 0, 0});
    // Items broken in every way, one future item, and the latest shown one (pool number 5).
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::NOTIFICATION_PENDING_EVENINGS_KEY,
                                  "garbage,12:3:4,:7,abc:2," + std::to_string(past - 86400) + ":9," + std::to_string(past) +
                                      ":0," + std::to_string(past) + ":5," + std::to_string(past + 86400) + ":11");
    Launch();
    // Number 9 was shown a day earlier than number 5, so the latest past fire time decides and not
    // the order in the list. The item with number 0 has the same time as number 5 but lies outside
    // the pool.
    EXPECT_EQ(PoolIndex(), 5);
    EXPECT_EQ(At(1200).title, "Pool 6");
    // Takes three characters from the first colon, so the length of the fire time does not matter.
    // The new list begins with number 6 and nothing of the damaged text is left in front of it.
    EXPECT_EQ(Pending().substr(Pending().find(':'), 3), ":6,");
}

TEST_F(NotificationManagerTest, ARefusedPermissionSchedulesNothingAndKeepsWhatWasThere) {
    clock.SetLocal({2026, 12, 20, 10, 0, 0, 0});
    Launch();
    ASSERT_EQ(platform.Scheduled().size(), 28u);
    for (auto refusal :
         {services::NotificationPermissionStatus::Denied, services::NotificationPermissionStatus::DeniedDontAskAgain,
          services::NotificationPermissionStatus::NotificationsBlockedForApp}) {
        // The answer is set before the launch, because the permission is requested during it.
        platform.ScriptPermissionAnswer(refusal);
        Launch();
        EXPECT_FALSE(granted);
        // Still 1 from the granted launch: the old schedule is cleared only after a grant, so a
        // refusal cannot wipe reminders that are already set.
        EXPECT_EQ(platform.CancelAllCount(), 1);
        EXPECT_EQ(platform.Scheduled().size(), 28u);
    }
    // One granted launch and three refused ones.
    EXPECT_EQ(platform.PermissionRequests(), 4) << "asked again at every launch";
    EXPECT_TRUE(
        Logged("<color=#D4D223>[Warning][Notification]: Permission not granted, no reminder scheduled. It will be requested "
               "again on the next launch.</color>"));
}

TEST_F(NotificationManagerTest, RemindersKeepTheirLocalTimeAcrossADaylightSavingChange) {
    // Wednesday 24 March 2027 at UTC+1; clocks go forward to UTC+2 on Sunday 28 March at 01:00 UTC.
    clock.SetUtcOffsetSeconds(3600);
    clock.SetLocal({2027, 3, 24, 12, 0, 0, 0});
    // The moment of the change is given in UTC: 01:00 UTC is 02:00 local time, when the clocks
    // jump to 03:00.
    clock.SetOffsetChange(engine::UnixSecondsFromDateTime({2027, 3, 28, 1, 0, 0, 0}), 7200);
    Launch();
    // The week's table: every morning, midday and evening at its local time, before and after.
    struct Row {
        int id;
        DateTime local;
    };
    // At noon on Wednesday that day's morning (1003) is past and moves to the 31st, while its
    // midday (1103) is still today. Evening 1204 is the first after the change; counting four
    // times 86400 seconds from the 24th would put it at 21:55.
    const Row table[] = {
        {1003, {2027, 3, 31, 6, 55, 0, 0}},  {1004, {2027, 3, 25, 6, 55, 0, 0}},  {1005, {2027, 3, 26, 6, 55, 0, 0}},
        {1006, {2027, 3, 27, 6, 55, 0, 0}},  {1000, {2027, 3, 28, 6, 55, 0, 0}},  {1001, {2027, 3, 29, 6, 55, 0, 0}},
        {1002, {2027, 3, 30, 6, 55, 0, 0}},  {1103, {2027, 3, 24, 13, 55, 0, 0}}, {1100, {2027, 3, 28, 13, 55, 0, 0}},
        {1200, {2027, 3, 24, 20, 55, 0, 0}}, {1203, {2027, 3, 27, 20, 55, 0, 0}}, {1204, {2027, 3, 28, 20, 55, 0, 0}},
        {1205, {2027, 3, 29, 20, 55, 0, 0}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(At(row.id).fireTime, row.local);
    }
    // A weekly reminder repeats at the same local time after the change.
    const auto repeats = platform.FireTimes(1006, 3);
    // The first of the three is Saturday 27 March, the day before the change; the other two lie
    // after it.
    ASSERT_EQ(repeats.size(), 3u);
    EXPECT_EQ(repeats[1], (DateTime{2027, 4, 3, 6, 55, 0, 0}));
    EXPECT_EQ(repeats[2], (DateTime{2027, 4, 10, 6, 55, 0, 0}));
}

TEST_F(NotificationManagerTest, APastFireTimeIsRefusedAndTheInertServiceNeverGrants) {
    clock.SetLocal({2026, 12, 20, 10, 0, 0, 0});
    Launch();
    // One minute before the clock. Id 1300 is used by no other reminder here, so finding none
    // under it proves the refusal.
    notifications->ScheduleNotificationAt({2026, 12, 20, 9, 59, 0, 0}, "late", "late", 1300);
    EXPECT_EQ(platform.Scheduled().count(1300), 0u);
    EXPECT_TRUE(Logged("<color=#D4D223>[Warning][Notification]: Notification fire time is in the past: " +
                       std::to_string(NotificationTimeUtility::ToSeconds({2026, 12, 20, 9, 59, 0, 0})) + "</color>"));

    IOSNotificationService ios;
    ios.Initialize(nullptr);
    std::optional<bool> answer;
    ios.RequestPermission([&answer](bool g) { answer = g; });
    // An empty optional is not equal to false, so this also proves that the callback was called.
    EXPECT_EQ(answer, false);
}

TEST_F(NotificationManagerTest, UnescapeFollowsTheBackslashRules) {
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"a\\nb", "a\nb"},         {"tab\\there", "tab\there"}, {"\\u00fc\\u011f", "\xC3\xBC\xC4\x9F"},
        {"\\x41", "A"},            {"back\\\\slash", "back\\slash"}, {"\\\"quoted\\\"", "\"quoted\""},
        {"trailing\\", "trailing\\"}, {"\\uZZZZ", "uZZZZ"},      {"plain", "plain"},
    };
    // clang-format on
    for (const auto& [in, out] : cases) EXPECT_EQ(NotificationManager::Unescape(in), out) << in;
}

}  // namespace
