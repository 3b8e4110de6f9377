// The leaderboard's own popups on the real menu: the join popup ends the intro step, and the
// season reward popup grants its reward once, only on the claim tap, whatever closes it before.
#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopup.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupController.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupOpenData.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopup.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupController.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupOpenData.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

class LeaderboardPopupsE2ETest : public MenuTestApp {
protected:
    // Shipped remote defaults, the leaderboard among them; a player well past its start level.
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuReady(); }));
        ASSERT_TRUE(RemoteValues::LeaderboardData.IsActive) << "the shipped defaults switch the leaderboard on";
    }

    // What the store holds, as a launch after a kill would read it.
    static int StoredConfig(int key) { return engine::io::Prefs::GetInt("c_" + std::to_string(key), 0); }
    static int StoredItem(ItemType type) { return engine::io::Prefs::GetInt("i_" + std::to_string(static_cast<int>(type)), 0); }

    LeaderboardManager& Leaderboard() const { return *_app->GetDependencyInjector().GetDependency<LeaderboardManager>(); }
    LeaderboardRewardService& Rewards() const {
        return *_app->GetDependencyInjector().GetDependency<LeaderboardRewardService>();
    }
    int Amount(ItemType type) const { return Data().GetInventoryItemAmount(static_cast<int>(type)); }

    LeaderboardJoinPopupController& Join() const {
        return *dynamic_cast<LeaderboardJoinPopupController*>(UI().GetPopupController(LeaderboardJoinPopupController::VIEW_NAME));
    }
    LeaderboardRewardFullScreenPopupController& Reward() const {
        return *UI().GetScreen<LeaderboardRewardFullScreenPopupController>();
    }
    bool ShowReward() {
        UI().ShowLeaderboardRewardFullScreenPopup(LeaderboardRewardFullScreenPopupOpenData{});
        return StepUntil([&] { return Reward().IsOpen(); }, 300);
    }
    void TapCollect() {
        VorelPressEffectButton* button = Reward().GetRewardPopup()->GetCollectButton();
        ASSERT_NE(button, nullptr);
        button->Click();
        Steps(2);
    }

    static std::vector<LeaderboardEntry> Podium() {
        return {{1, "Player", 900, 2, 100, 1, true}, {2, "Mira", 700, 4, 1, 0, false}, {3, "Tomek", 650, 1, 0, 0, false}};
    }
};

TEST_F(LeaderboardPopupsE2ETest, EitherJoinButtonEndsTheIntroStepOnceAndLeavesLaterStepsAlone) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    const struct {
        const char* button;
        LeaderboardTutorialStep before, after;
    } cases[] = {
        {"join", LeaderboardTutorialStep::Intro, LeaderboardTutorialStep::Icon},
        {"hide", LeaderboardTutorialStep::Intro, LeaderboardTutorialStep::Icon},
        {"join", LeaderboardTutorialStep::Info, LeaderboardTutorialStep::Info},
        {"hide", LeaderboardTutorialStep::Completed, LeaderboardTutorialStep::Completed},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.button) + " at step " + std::to_string(static_cast<int>(c.before));
        Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(c.before));
        UI().ShowLeaderboardJoinPopup(LeaderboardJoinPopupOpenData{});
        ASSERT_TRUE(StepUntil([&] { return Join().IsOpen(); }, 300)) << where << ": the join popup never opened";
        LeaderboardJoinPopup* view = Join().GetJoinPopup();
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->GetDescriptionText().find("<sprite=5>"), std::string::npos) << where << ": the icon is not in the text";
        EXPECT_EQ(view->GetDescriptionText().find("{0}"), std::string::npos) << where;
        VorelButton* button = std::string(c.button) == "join" ? static_cast<VorelButton*>(view->GetJoinButton())
                                                              : view->GetHideButton();
        ASSERT_NE(button, nullptr);
        button->Click();
        ASSERT_TRUE(StepUntil([&] { return !Join().IsOpen(); }, 300)) << where << ": the popup stayed open";
        EXPECT_EQ(Leaderboard().GetTutorialStep(), c.after) << where;
    }
}

TEST_F(LeaderboardPopupsE2ETest, TheSeasonRewardIsGrantedOnlyByTheClaimTapAndOnlyOnceWhateverClosesInBetween) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    Rewards().SettleSeason(1, 900, Podium());
    ASSERT_TRUE(Rewards().HasPendingReward());
    const int coins = Amount(ItemType::Coin), hints = Amount(ItemType::Hint), fireworks = Amount(ItemType::Firework);

    // Open, then closed before the claim: nothing granted, the reward still waits.
    ASSERT_TRUE(ShowReward());
    LeaderboardRewardFullScreenPopup& view = *Reward().GetRewardPopup();
    EXPECT_EQ(view.GetPlaceText(), LocalizationSystem::Localize("id_leaderboard_won_first_place"));
    EXPECT_EQ(view.GetPodiumName(2), "Mira");
    EXPECT_TRUE(view.GetShownRewardTexts().empty()) << "the box shows its rewards before it is opened";
    ASSERT_NO_FATAL_FAILURE(TapCollect());
    EXPECT_TRUE(Reward().IsAwaitingClaim());
    // Built-in table for first place: coins, hints, fireworks, and the frame won with it.
    EXPECT_EQ(view.GetShownRewardTexts(), (std::vector<std::string>{"x100", "x2", "x1", "x1"}));
    EXPECT_EQ(Amount(ItemType::Coin), coins) << "opening the box granted";
    Reward().Hide(nullptr, nullptr);
    Steps(2);
    EXPECT_TRUE(Rewards().HasPendingReward());

    // Killed with the box open: the store still holds the reward pending and nothing granted.
    ASSERT_TRUE(ShowReward());
    ASSERT_NO_FATAL_FAILURE(TapCollect());
    EXPECT_EQ(StoredConfig(Keys::LEADERBOARD_REWARD_STATE_KEY), static_cast<int>(LeaderboardRewardState::Pending));
    EXPECT_EQ(StoredItem(ItemType::Coin), coins);

    // The claim tap grants it all, in the store as well.
    ASSERT_NO_FATAL_FAILURE(TapCollect());
    ASSERT_NO_FATAL_FAILURE(TapCollect());  // a second tap while it closes
    ASSERT_TRUE(StepUntil([&] { return !Reward().IsOpen(); }, 300)) << "the claim did not close the popup";
    EXPECT_EQ(Amount(ItemType::Coin), coins + 100);
    EXPECT_EQ(Amount(ItemType::Hint), hints + 2);
    EXPECT_EQ(Amount(ItemType::Firework), fireworks + 1);
    EXPECT_EQ(Rewards().CurrentState(), LeaderboardRewardState::Claimed);
    EXPECT_EQ(StoredConfig(Keys::LEADERBOARD_REWARD_STATE_KEY), static_cast<int>(LeaderboardRewardState::Claimed));
    EXPECT_EQ(StoredItem(ItemType::Coin), coins + 100);

    // Shown again (a stale queue entry): nothing more, and it does not stay on screen.
    UI().ShowLeaderboardRewardFullScreenPopup(LeaderboardRewardFullScreenPopupOpenData{});
    Steps(30);
    EXPECT_FALSE(Reward().IsOpen()) << "a popup without a pending reward stayed on screen";
    EXPECT_EQ(Amount(ItemType::Coin), coins + 100);
}

}  // namespace
}  // namespace menutest
