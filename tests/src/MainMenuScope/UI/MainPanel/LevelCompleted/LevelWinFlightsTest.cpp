// The win's flights into the menu tiles and the locks they hold: taken once, given back when the
// flight lands, when its target is destroyed, or when the panel lets go; a flight released
// meanwhile changes nothing when it lands late.
#include <gtest/gtest.h>

#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlights.h"
#include "tests/support/LevelCompletedTestSupport.h"

namespace levelcompletedtest {
namespace {

class LevelWinFlightsTest : public LevelCompletedFixture {
protected:
    // The flights belong to the controller that the base fixture builds, so every test here works
    // on the one instance that the panel's own flow would use.
    LevelWinFlights& Flights() { return _controller->Flights(); }
    static VorelLock& MenuLock() { return InputLock::MainMenuInputLock(); }
    LeaderboardManager& Leaderboard() { return *_scope->_leaderboard; }

    // Plays one leaderboard level from start to end and leaves its win registered. The service is
    // initialized and told that the connection is up before the level begins, and the points are
    // added between BeginLevel and EndLevel. The leaderboard tests start from this state and check
    // how the win is cleared.
    void RegisterLeaderboardWin(int points) {
        Data().SetCurrentLevel(25);
        Leaderboard().Initialize();
        _scope->_connectivity->OnConnectionUpdated.Invoke(true);
        Leaderboard().BeginLevel(false);
        Leaderboard().AddPlayerScore(points);
        Leaderboard().EndLevel();
    }
};

TEST_F(LevelWinFlightsTest, TwoBoosterFlightsTakeTheLockOnceAndGiveItBackAfterTheSecondLanding) {
    Flights().PlayBoosterCollectAnimation(UIBuilder::COIN_SPRITE, {0.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
    Flights().PlayBoosterCollectAnimation(UIBuilder::COIN_SPRITE, {0.0f, 0.0f, 0.0f}, 0.3f, 1.0f);
    // The two counts differ on purpose: the flights share one hold on the menu lock, so two
    // flights make the inner count 2 while the menu lock stands at 1.
    EXPECT_EQ(MenuLock().Count(), 1);
    EXPECT_EQ(Flights().BoosterCollectLockCount(), 2);
    // Waits on the flights' own count and not on the menu lock, so the next line proves that the
    // shared hold goes when the last flight lands.
    ASSERT_TRUE(FramesUntil([this] { return Flights().BoosterCollectLockCount() == 0; }, 600));
    EXPECT_FALSE(MenuLock().IsLocked());
    EXPECT_EQ(_panel->activePresses, 2);
    EXPECT_EQ(_panel->activeParticles, 2);
}

TEST_F(LevelWinFlightsTest, AFlightWhoseTargetIsDestroyedGivesItsLockBackAtOnce) {
    Flights().PlayBoosterCollectAnimation(UIBuilder::COIN_SPRITE, {0.0f, 0.0f, 0.0f}, 0.5f, 1.0f);
    ASSERT_TRUE(MenuLock().IsLocked());
    // The start level button is the tile this flight heads for. Destroying it has to free the menu
    // within the three frames below, without waiting for the flight's end.
    engine::GameObject::Destroy(*_panel->GetBottomButton(LevelEndBottomButton::StartLevel));
    Frames(3);
    EXPECT_FALSE(MenuLock().IsLocked());
    Seconds(3.0);  // the flight itself ends later: nothing is given back twice
    EXPECT_EQ(MenuLock().Count(), 0);
    EXPECT_EQ(_panel->activePresses, 0);
}

TEST_F(LevelWinFlightsTest, AFlightReleasedByTheHideLandsWithoutTouchingTheLockOrTheTile) {
    Flights().PlayBoosterCollectAnimation(UIBuilder::COIN_SPRITE, {0.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
    Flights().ReleaseAll();
    EXPECT_FALSE(MenuLock().IsLocked());
    // A new holder takes the menu lock while the released flight is still on its way. If the late
    // landing gave a lock back, the count would drop from 1 to 0 and the last check would fail.
    Flights().AcquireDailyDashCollectLock();  // the next showing's flight
    Seconds(3.0);
    EXPECT_EQ(_panel->activePresses, 0);
    EXPECT_TRUE(Flights().IsDailyDashCollectInFlight());
    EXPECT_EQ(MenuLock().Count(), 1);
}

TEST_F(LevelWinFlightsTest, AFirstScoreOfTheSeasonLandsSixTokensThenShowsTheNewRankAndTheStartedLabel) {
    RegisterLeaderboardWin(30);
    ASSERT_TRUE(Leaderboard().HasRegisteredLevelWin());
    ASSERT_TRUE(_scope->_connectivity->IsConnected());
    // Has to come before the collect flight: it puts the old rank on the tile and holds its idle
    // animation, which the landing then replaces and lets go.
    Flights().ShowLeaderboardMenuViewForLevelWin();
    EXPECT_EQ(_panel->shownRank, 0) << "the tile shows the rank before the win";
    EXPECT_TRUE(_panel->idleHeld);
    ASSERT_TRUE(Flights().PlayLeaderboardTileCollectAnimation());
    EXPECT_TRUE(MenuLock().IsLocked());
    ASSERT_TRUE(FramesUntil([this] { return !Flights().IsLeaderboardCollectInFlight(); }, 900));
    EXPECT_EQ(_panel->leaderboardHits, LevelWinFlights::LEADERBOARD_CURRENCY_COLLECT_ITEM_COUNT);
    EXPECT_EQ(_panel->startedLabels, 1);
    EXPECT_GT(_panel->shownRank, 0);
    // Compared with the leaderboard's own answer and not with a fixed number, so the test does not
    // depend on how the other players are ranked.
    EXPECT_EQ(_panel->shownRank, Leaderboard().GetPlayerRank());
    EXPECT_FALSE(_panel->idleHeld);
    EXPECT_FALSE(Leaderboard().HasRegisteredLevelWin());
    EXPECT_FALSE(MenuLock().IsLocked());
}

TEST_F(LevelWinFlightsTest, ALeaderboardFlightWhoseTileIsDestroyedEndsAndClearsTheWin) {
    RegisterLeaderboardWin(30);
    ASSERT_TRUE(Flights().PlayLeaderboardTileCollectAnimation());
    engine::GameObject::Destroy(*_panel->leaderboardIcon);
    // The panel keeps a plain pointer to the icon. It is cleared by hand so that nothing reads the
    // destroyed object during the next frames.
    _panel->leaderboardIcon = nullptr;
    Frames(3);
    EXPECT_FALSE(Flights().IsLeaderboardCollectInFlight());
    EXPECT_FALSE(MenuLock().IsLocked());
    EXPECT_FALSE(Leaderboard().HasRegisteredLevelWin());
}

TEST_F(LevelWinFlightsTest, OfflineTheLeaderboardFlightDoesNotPlayAndTheWinIsCleared) {
    RegisterLeaderboardWin(30);
    // The connection drops only after the win is registered, since registering it reports a
    // connection first. The requested check takes some frames to answer, hence the wait before the
    // tile is shown.
    engine::net::NetworkStatus::SetSimulated(false);
    _scope->_connectivity->RequestConnectionCheck();
    ASSERT_TRUE(FramesUntil([this] { return !_scope->_connectivity->IsConnected(); }, 120));
    Flights().ShowLeaderboardMenuViewForLevelWin();
    EXPECT_TRUE(_panel->offline);
    EXPECT_FALSE(Flights().PlayLeaderboardTileCollectAnimation());
    EXPECT_FALSE(MenuLock().IsLocked());
    EXPECT_FALSE(Leaderboard().HasRegisteredLevelWin());
}

}  // namespace
}  // namespace levelcompletedtest
