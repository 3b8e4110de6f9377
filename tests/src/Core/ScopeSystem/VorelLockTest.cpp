/*
 * Checks a counting lock that is locked while its count is above zero, the hold object that takes
 * and releases it for an owner, the named global locks, and a value type for integer pairs. What
 * the lock reports is read back from two places: the captured log lines and the cached log count
 * of the crash relay. That cached count is static state, so the fixture clears it around each test
 * and the script loop clears it before each script.
 */
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "tests/support/CoreTestSupport.h"

namespace {

class VorelLockTest : public ::testing::Test {
protected:
    void SetUp() override { TavrixCrashlytics::ResetForTests(); }
    void TearDown() override { TavrixCrashlytics::ResetForTests(); }
    FreshLogCapture log;
};

// Steps: '+' increase, '-' decrease, 'r' reset.
struct LockScript {
    const char* steps;
    int count;
    bool locked;
    // Decreases made while the count is 0; each adds one entry to the crash relay's cache.
    int nonFatalWarnings;
};

TEST_F(VorelLockTest, CountsFollowIncreasesDecreasesAndResets) {
    // clang-format off
    const LockScript scripts[] = {
        {"", 0, false, 0},
        {"+", 1, true, 0},
        {"++-", 1, true, 0},     // two holders, one released: still locked
        {"++--", 0, false, 0},   // the second release unlocks
        {"-", 0, false, 1},      // a release on a fresh lock is reported and ignored
        {"+--+", 1, true, 1},    // the count never goes below 0
        {"+++r", 0, false, 0},
        {"r-", 0, false, 1},
    };
    // clang-format on
    for (const LockScript& script : scripts) {
        SCOPED_TRACE(script.steps);
        TavrixCrashlytics::ResetForTests();
        VorelLock lock("TestLock");
        // For "+--+" the count goes 1, 0, stays 0 with a warning, then 1, so the lock ends locked
        // with one warning.
        for (const char* c = script.steps; *c != '\0'; ++c) {
            if (*c == '+') lock.Increase("Holder");
            if (*c == '-') lock.Decrease("Holder");
            if (*c == 'r') lock.Reset();
        }
        EXPECT_EQ(lock.Count(), script.count);
        EXPECT_EQ(lock.IsLocked(), script.locked);
        EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), static_cast<size_t>(script.nonFatalWarnings));
    }
}

TEST_F(VorelLockTest, WritesItsLogLines) {
    VorelLock lock("GameplayInputLock");
    lock.Increase("CollectManager");
    lock.Increase("RewardedHintService");
    lock.Decrease("CollectManager");
    lock.Reset();
    // A reset at count 0 still writes its line, hence the two reset lines expected below.
    lock.Reset();
    EXPECT_EQ(log.Count("[ZentharLock]: GameplayInputLock is increased by CollectManager. Current count is: 1"), 1);
    EXPECT_EQ(log.Count("GameplayInputLock is increased by RewardedHintService. Current count is: 2"), 1);
    EXPECT_EQ(log.Count("GameplayInputLock is decreased by CollectManager. Current count is: 1"), 1);
    EXPECT_EQ(log.Count("GameplayInputLock is reset. Current count is: 0"), 2);
    lock.Decrease("CollectManager");  // nothing held: reported to the crash relay, no log line of its own
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 1u);
    EXPECT_EQ(log.Count("is decreased by"), 1);
}

TEST_F(VorelLockTest, InputLockHoldsTheFourNamedGlobalLocks) {
    EXPECT_EQ(InputLock::GameplayInputLock().Name(), "GameplayInputLock");
    EXPECT_EQ(InputLock::GameplayUIInputLock().Name(), "GameplayUIInputLock");
    EXPECT_EQ(InputLock::MainMenuInputLock().Name(), "MainMenuInputLock");
    EXPECT_EQ(InputLock::ShopInputLock().Name(), "ShopInputLock");
    // The global locks outlive this test, so the count taken here is reset again before the end.
    InputLock::ShopInputLock().Increase("ShopPopup");
    EXPECT_TRUE(InputLock::ShopInputLock().IsLocked());
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
    InputLock::ShopInputLock().Reset();
    // Two calls must give the same object, or callers would raise and lower different counts.
    EXPECT_EQ(&InputLock::ShopInputLock(), &InputLock::ShopInputLock());
}

TEST_F(VorelLockTest, AHoldIsTakenOnceReleasedWithItsOwnerAndForgottenAfterAReset) {
    VorelLock lock("TestLock");
    {
        VorelLockHold hold;
        hold.Take(lock, "Popup");
        hold.Take(lock, "Popup");  // already held
        EXPECT_EQ(lock.Count(), 1);
    }
    EXPECT_FALSE(lock.IsLocked());  // its owner died
    VorelLockHold early;
    early.Take(lock, "Early");
    // Brings the count to 0 while early has not yet released. Late then raises it to 1; if early's
    // release still counted, it would drop to 0 and unlock what late holds.
    lock.Reset();
    VorelLockHold late;
    late.Take(lock, "Late");
    early.Release();  // from before the reset: must not release the newer hold
    EXPECT_TRUE(lock.IsLocked());
    late.Release();
    // The repeated release must do nothing: a real decrease at count 0 would leave a warning in
    // the cache, which is checked to be empty.
    late.Release();
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 0u);
}

TEST(Vorel2IntTest, ComparesByValueAndGivesTheDifferenceAsAPair) {
    EXPECT_EQ(Vorel2Int::Empty, Vorel2Int(-1, -1));
    EXPECT_TRUE(Vorel2Int::Empty.Equals(Vorel2Int(-1, -1)));
    EXPECT_NE(Vorel2Int(2, 3), Vorel2Int(3, 2));
    // The result is the argument minus the receiver, with its sign kept: 4 - 1 = 3 and 0 - 1 = -1.
    EXPECT_EQ(Vorel2Int(1, 1).Distance(Vorel2Int(4, 0)), Vorel2Int(3, -1));
    EXPECT_EQ(Vorel2Int(2, -3).ToString(), "(2, -3)");
    const Vorel2Int copy(Vorel2Int(5, 6));
    EXPECT_EQ(copy, Vorel2Int(5, 6));
}

TEST(Vorel2IntTest, HashesConsistentlyWithEquality) {
    std::unordered_set<Vorel2Int> cells;
    // Both coordinates run over the eight values -2 to 5, which makes 64 different cells. The set
    // must then turn down the second (3, 2), which needs equal pairs to have equal hashes.
    for (int x = -2; x < 6; ++x) {
        for (int y = -2; y < 6; ++y) cells.insert(Vorel2Int(x, y));
    }
    cells.insert(Vorel2Int(3, 2));
    EXPECT_EQ(cells.size(), 64u);
    EXPECT_EQ(Vorel2Int(7, 9).GetHashCode(), Vorel2Int(7, 9).GetHashCode());
    // Unequal pairs may share a hash in general; this pair shows that the order of the coordinates
    // counts.
    EXPECT_NE(Vorel2Int(2, 3).GetHashCode(), Vorel2Int(3, 2).GetHashCode());
}

}  // namespace
