// The menu tiles' visibility, badges and texts by the player's level, the remote switches and
// what is stored, on the real main panel.
#include <functional>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyDashMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FortuneWheelMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FreeRewardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/NextChapterMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/ProfileMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/RemoveAdsMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "engine/loop/Clock.h"
#include "engine/scene/Transform.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

using Look = FortuneWheelMenuView::Look;

struct TileCase {
    const char* name;
    int level;
    bool dailyActive;
    int dailyStart;
    int wheelStart;
    int wheelFree;
    int wheelRewarded;
    int spinsDone;        // stored count of spins
    bool spinsDoneToday;  // the stored wheel date is today's (else yesterday's)
    bool removeAdsActive;
    int firstInterstitialShown;
    int removeAdsBought;
    bool leaderboardActive;
    // expected
    bool dailyVisible;
    Look wheelLook;
    const char* wheelBadge;  // "" when the badge is hidden, "-" for the locked look's bare badge
    const char* wheelText;   // localisation key of the state text; "" for the countdown
    bool removeAdsVisible;
    bool leaderboardVisible;
};

class MenuTilesE2ETest : public MenuTestApp {
protected:
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    }

    int TodayKey() const { return DailyPuzzleManager::GetDateKey(engine::DateTimeFromUnixSeconds(TimeManager::GetTimeStatic())); }
};

TEST_F(MenuTilesE2ETest, EachTileShowsByItsRule) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    const TileCase cases[] = {
        {"a new player", 1, true, 8, 5, 1, 2, 0, true, true, 0, 0, false, false, Look::Locked, "-", "id_level_number", false,
         false},
        {"spins left, free one used", 12, true, 8, 5, 1, 2, 1, true, true, 1, 0, true, true, Look::Active, "2", "id_spin", true,
         true},
        {"no spins left today", 12, true, 8, 5, 1, 2, 3, true, false, 1, 0, true, true, Look::Inactive, "", "", false, true},
        {"yesterday's spins do not count", 12, false, 8, 5, 1, 2, 3, false, true, 1, 1, false, false, Look::Active, "3",
         "id_free", false, false},
        {"daily puzzle switched off", 30, false, 8, 5, 0, 1, 0, true, true, 1, 0, true, false, Look::Active, "1", "id_spin", true,
         true},
    };
    for (const TileCase& c : cases) {
        Data().SetCurrentLevel(c.level);
        RemoteValues::DailyPuzzleData.IsActive = c.dailyActive;
        RemoteValues::DailyPuzzleData.StartLevel = c.dailyStart;
        RemoteValues::FortuneWheelData.IsActive = true;
        RemoteValues::FortuneWheelData.ForceShow = false;
        RemoteValues::FortuneWheelData.StartLevel = c.wheelStart;
        RemoteValues::FortuneWheelData.FreeSpinCount = c.wheelFree;
        RemoteValues::FortuneWheelData.RewardedSpinCount = c.wheelRewarded;
        RemoteValues::RemoveAdsActive = c.removeAdsActive;
        RemoteValues::LeaderboardData.IsActive = c.leaderboardActive;
        RemoteValues::LeaderboardData.StartLevel = 10;
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY, c.spinsDone);
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_DATE_KEY,
                                  c.spinsDoneToday ? TodayKey() : DailyPuzzleManager::GetYesterdayDateKey(TodayKey()));
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FIRST_INTERSTITIAL_SHOWN_KEY, c.firstInterstitialShown);
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY, c.removeAdsBought);
        View().ShowMenuState(false);

        EXPECT_TRUE(View().GetStartLevelMenuView()->IsVisible()) << c.name;
        EXPECT_FALSE(View().GetNextChapterMenuView()->IsVisible()) << c.name;
        EXPECT_FALSE(View().GetFreeRewardMenuView()->IsRewardedButtonVisible()) << c.name;
        EXPECT_EQ(View().GetDailyPuzzleMenuView()->GetGameObject().ActiveSelf(), c.dailyVisible) << c.name;
        FortuneWheelMenuView& wheel = *View().GetFortuneWheelMenuView();
        EXPECT_TRUE(wheel.IsVisible()) << c.name;
        EXPECT_EQ(wheel.GetLook(), c.wheelLook) << c.name;
        const std::string badge = c.wheelBadge;
        EXPECT_EQ(wheel.IsBadgeShown(), !badge.empty())
            << c.name << " badge " << wheel.GetBadgeText() << " look " << static_cast<int>(wheel.GetLook());
        if (!badge.empty() && badge != "-") {
            EXPECT_EQ(wheel.GetBadgeText(), badge) << c.name;
        }
        const std::string key = c.wheelText;
        if (key == "id_level_number") {
            EXPECT_EQ(wheel.GetStateText(), "Level 5") << c.name;
        } else if (!key.empty()) {
            EXPECT_EQ(wheel.GetStateText(), LocalizationSystem::Localize(key)) << c.name;
        } else {
            EXPECT_NE(wheel.GetStateText().find(':'), std::string::npos) << c.name << ": no countdown: " << wheel.GetStateText();
        }
        EXPECT_EQ(View().GetRemoveAdsMenuView()->IsVisible(), c.removeAdsVisible) << c.name;
        EXPECT_EQ(View().GetLeaderboardMenuView()->IsVisible(), c.leaderboardVisible) << c.name;
        EXPECT_FALSE(View().GetSagaJourneyMenuView()->IsVisible()) << c.name << ": the saga journey is off by default";
    }
}

TEST_F(MenuTilesE2ETest, ASingleMiddleTileIsCentredAndTwoKeepTheirPlaces) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    DailyPuzzleMenuView& daily = *View().GetDailyPuzzleMenuView();
    View().SetDailyPuzzleMenuViewVisible(true);
    View().SetSagaJourneyMenuViewVisible(true);
    const float initialX = engine::ui::RectTransform::Of(daily.GetGameObject())->AnchoredPosition().x;
    View().SetSagaJourneyMenuViewVisible(false);
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(daily.GetGameObject())->AnchoredPosition().x, 0.0f);
    View().SetSagaJourneyMenuViewVisible(true);
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(daily.GetGameObject())->AnchoredPosition().x, initialX);
    EXPECT_NE(initialX, 0.0f);
}

TEST_F(MenuTilesE2ETest, TheMenuTilesPopInAfterTheLogoAndStayPutOnAReturnFromAChildPanel) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    RemoteValues::DailyPuzzleData.IsActive = true;
    RemoteValues::DailyPuzzleData.StartLevel = 1;
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    DailyPuzzleMenuView& daily = *View().GetDailyPuzzleMenuView();
    EXPECT_TRUE(View().IsAnimatingMenuButtonsOnShow());
    EXPECT_FALSE(daily.GetGameObject().ActiveSelf()) << "the tile waits for its moment";
    EXPECT_TRUE(View().IsDailyPuzzleMenuViewActivationPending());
    ASSERT_TRUE(StepUntil([&] { return daily.GetGameObject().ActiveSelf(); }, 200));
    ASSERT_TRUE(StepUntil([&] { return Panel().IsShowHideSequenceComplete(); }, 200));
    EXPECT_FLOAT_EQ(daily.GetTransform().LocalScale().x, 1.0f);

    // A child panel's return shows the tile at once, with no logo.
    Panel().SuppressForceShowFlow();
    View().SetSkipShowAnimation(true);
    UI().ShowMainPanel("");
    EXPECT_TRUE(daily.GetGameObject().ActiveSelf());
    EXPECT_FALSE(View().IsAnimatingMenuButtonsOnShow());
}

TEST_F(MenuTilesE2ETest, TheLeaderboardTileShowsMedalsNumbersAndAnEmptyPlace) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    LeaderboardMenuView& tile = *View().GetLeaderboardMenuView();
    struct RankCase {
        int rank;
        LeaderboardMenuView::RankLook look;
        int medal;
        const char* text;
    };
    const RankCase cases[] = {{1, LeaderboardMenuView::RankLook::Medal, 1, ""},
                              {2, LeaderboardMenuView::RankLook::Medal, 2, ""},
                              {3, LeaderboardMenuView::RankLook::Medal, 3, ""},
                              {4, LeaderboardMenuView::RankLook::Number, 0, "4"},
                              {0, LeaderboardMenuView::RankLook::Empty, 0, ""}};
    for (const RankCase& c : cases) {
        tile.UpdateRank(c.rank, true);
        EXPECT_EQ(tile.GetRankLook(), c.look) << c.rank;
        EXPECT_EQ(tile.GetMedalRank(), c.medal) << c.rank;
        if (c.look == LeaderboardMenuView::RankLook::Number) {
            EXPECT_EQ(tile.GetRankText(), c.text);
        }
    }
    tile.ShowOffline();
    EXPECT_EQ(tile.GetRankLook(), LeaderboardMenuView::RankLook::Offline);
    EXPECT_EQ(tile.GetTimerTextValue(), LocalizationSystem::Localize("id_offline"));
}

TEST(MenuTileRulesTest, TheDashRewardIconAndTheShortMonthFollowTheirTables) {
    EXPECT_EQ(DailyDashMenuView::IconFor(ItemType::Hint), DailyDashMenuView::RewardIcon::Hint);
    EXPECT_EQ(DailyDashMenuView::IconFor(ItemType::Firework), DailyDashMenuView::RewardIcon::Firework);
    for (ItemType other : {ItemType::Coin, ItemType::Life, ItemType::DailyDashCurrency, ItemType::None}) {
        EXPECT_EQ(DailyDashMenuView::IconFor(other), DailyDashMenuView::RewardIcon::Coin);
    }
    EXPECT_EQ(DailyPuzzleMenuView::GetShortMonthKey(1), "id_january_short");
    EXPECT_EQ(DailyPuzzleMenuView::GetShortMonthKey(2), "id_february_short");
    EXPECT_EQ(DailyPuzzleMenuView::GetShortMonthKey(12), "id_december_short");
    EXPECT_EQ(DailyPuzzleMenuView::GetShortMonthKey(0), "id_january_short");
    EXPECT_EQ(DailyPuzzleMenuView::GetShortMonthKey(13), "id_january_short");
    EXPECT_EQ(MainPanelController::GetEarnedGemCount({true, false, true}), 2);
}

}  // namespace
}  // namespace menutest
