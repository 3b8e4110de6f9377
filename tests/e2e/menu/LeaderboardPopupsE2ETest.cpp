// The leaderboard's own popups on the real menu: the join popup ends the intro step, and the
// season reward popup grants its reward once, only on the claim tap, whatever closes it before.
#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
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
#include "MainMenuScope/UI/ProfilePopup/ProfilePopup.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupController.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupOpenData.h"
#include "engine/net/NetworkStatus.h"
#include "engine/ui/InputField.h"
#include "tests/e2e/menu/MenuTestApp.h"
#include "tests/support/ChildProcess.h"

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
    LeaderboardRewardService& Rewards() const { return *_app->GetDependencyInjector().GetDependency<LeaderboardRewardService>(); }
    int Amount(ItemType type) const { return Data().GetInventoryItemAmount(static_cast<int>(type)); }

    LeaderboardJoinPopupController& Join() const {
        return *dynamic_cast<LeaderboardJoinPopupController*>(UI().GetPopupController(LeaderboardJoinPopupController::VIEW_NAME));
    }
    ProfilePopupController& Profile() const {
        return *dynamic_cast<ProfilePopupController*>(UI().GetPopupController(ProfilePopupController::VIEW_NAME));
    }
    ProfileService& Pictures() const { return *_app->GetDependencyInjector().GetDependency<ProfileService>(); }
    LeaderboardRewardFullScreenPopupController& Reward() const {
        return *UI().GetScreen<LeaderboardRewardFullScreenPopupController>();
    }
    bool ShowReward() {
        UI().ShowLeaderboardRewardFullScreenPopup(LeaderboardRewardFullScreenPopupOpenData{});
        return StepUntil([&] { return Reward().IsOpen(); }, 300);
    }
    // A tap on the popup's one button once it answers (after the intro, or after the opening).
    void TapCollect() {
        VorelPressEffectButton* button = Reward().GetRewardPopup()->GetCollectButton();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(StepUntil([&] { return button->IsInteractable(); }, 600)) << "the button never answered";
        button->Click();
        Steps(2);
    }

    static std::vector<LeaderboardEntry> Podium() {
        return {{1, "Player", 900, 2, 100, 1, true}, {2, "Mira", 700, 4, 1, 0, false}, {3, "Tomek", 650, 1, 0, 0, false}};
    }
};

constexpr const char* REWARD_KILL_CHILD_DIR_ENV = "LETTERBREAK_REWARD_KILL_CHILD_DIR";

// The game in a child process on the parent's folder: a first place settled, its reward popup
// shown and the box opened. It reports the stored reward state and coins, then waits to be killed.
class RewardKillChild final : public LeaderboardPopupsE2ETest {
public:
    void TestBody() override {}
    [[noreturn]] void Run(const std::filesystem::path& dir) {
        _dir = dir;
        if (!testsupport::PrepareHeadlessDevice(_dir)) ::_exit(3);
        engine::net::NetworkStatus::SetSimulated(true);
        BootToMenu();
        Data().SetCurrentLevel(40);
        Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(LeaderboardTutorialStep::Completed));
        Rewards().SettleSeason(1, 900, Podium());
        ChildProcess::Report(StoredItem(ItemType::Coin));
        if (!ShowReward()) ::_exit(4);
        TapCollect();
        if (!StepUntil([&] { return Reward().IsAwaitingClaim(); }, 120)) ::_exit(5);
        ChildProcess::Report(StoredConfig(Keys::LEADERBOARD_REWARD_STATE_KEY));
        ChildProcess::Report(StoredItem(ItemType::Coin));
        for (;;) Steps(1);
    }
};

class RewardKillChildEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* dir = std::getenv(REWARD_KILL_CHILD_DIR_ENV)) RewardKillChild{}.Run(dir);
    }
};
const auto* const g_rewardKillChild = ::testing::AddGlobalTestEnvironment(new RewardKillChildEnvironment);

// Killed with the box open and unclaimed: the next start finds the reward still pending, the
// menu shows the popup again, and the claim grants it once.
TEST_F(LeaderboardPopupsE2ETest, ARewardOpenedButNotClaimedWhenTheGameIsKilledIsShownAgainAndGrantedOnce) {
    ChildProcess child({{REWARD_KILL_CHILD_DIR_ENV, _dir.string()}});
    ASSERT_TRUE(child.IsRunning());
    const std::optional<int> coinsBefore = child.Read();
    ASSERT_TRUE(coinsBefore.has_value()) << "the child never settled the season";
    const std::optional<int> state = child.Read();
    const std::optional<int> coinsOpened = child.Read();
    ASSERT_TRUE(state.has_value() && coinsOpened.has_value()) << "the child never opened the box";
    EXPECT_EQ(*state, static_cast<int>(LeaderboardRewardState::Pending));
    EXPECT_EQ(*coinsOpened, *coinsBefore) << "opening the box paid";
    ASSERT_TRUE(child.KillNow());

    // The next start, on the folder as the kill left it.
    engine::io::Prefs::Close();
    ASSERT_TRUE(testsupport::PrepareHeadlessDevice(_dir));
    engine::net::NetworkStatus::SetSimulated(true);
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(StepUntil([&] { return MenuReady(); }));
    ASSERT_TRUE(Rewards().HasPendingReward()) << "the kill lost the reward";
    ASSERT_TRUE(StepUntil([&] { return Reward().IsOpen(); }, 900)) << "the menu did not show the reward again";
    ASSERT_NO_FATAL_FAILURE(TapCollect());
    ASSERT_TRUE(StepUntil([&] { return Reward().IsAwaitingClaim(); }, 120));
    ASSERT_NO_FATAL_FAILURE(TapCollect());
    ASSERT_TRUE(StepUntil([&] { return !Reward().IsOpen(); }, 300));
    EXPECT_EQ(Amount(ItemType::Coin), *coinsBefore + 100);
    EXPECT_EQ(StoredItem(ItemType::Coin), *coinsBefore + 100);
    EXPECT_EQ(StoredConfig(Keys::LEADERBOARD_REWARD_STATE_KEY), static_cast<int>(LeaderboardRewardState::Claimed));
    EXPECT_FALSE(Leaderboard().ClaimReward()) << "the reward could be claimed twice";
}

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
        VorelButton* button =
            std::string(c.button) == "join" ? static_cast<VorelButton*>(view->GetJoinButton()) : view->GetHideButton();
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
    VorelPressEffectButton& button = *view.GetCollectButton();
    Steps(5);
    button.Click();
    EXPECT_FALSE(view.IsBoxOpen()) << "a tap during the intro opened the box";
    ASSERT_NO_FATAL_FAILURE(TapCollect());
    EXPECT_TRUE(Reward().IsOpeningReward());
    button.Click();  // during the opening: ignored
    EXPECT_FALSE(Reward().IsAwaitingClaim());
    ASSERT_TRUE(StepUntil([&] { return Reward().IsAwaitingClaim(); }, 120)) << "the opening never ended";
    // Built-in table for first place: coins, hints, fireworks, and the frame won with it.
    EXPECT_EQ(view.GetShownRewardTexts(),
              (std::vector<std::string>{"<font-weight=900>100", "<font-weight=900>2", "<font-weight=900>1"}));
    EXPECT_TRUE(view.IsFrameRewardShown());
    EXPECT_EQ(view.GetFrameRewardAvatar()->GetBadgeText(), "1");
    EXPECT_EQ(Amount(ItemType::Coin), coins) << "opening the box granted";
    Reward().Hide(nullptr, nullptr);
    Steps(2);
    EXPECT_TRUE(Rewards().HasPendingReward());

    // Open again: the store still holds the reward pending and nothing granted.
    ASSERT_TRUE(ShowReward());
    ASSERT_NO_FATAL_FAILURE(TapCollect());
    ASSERT_TRUE(StepUntil([&] { return Reward().IsAwaitingClaim(); }, 120));
    EXPECT_EQ(StoredConfig(Keys::LEADERBOARD_REWARD_STATE_KEY), static_cast<int>(LeaderboardRewardState::Pending));
    EXPECT_EQ(StoredItem(ItemType::Coin), coins);

    // The claim tap grants it all, in the store as well.
    ASSERT_NO_FATAL_FAILURE(TapCollect());
    button.Click();  // a second tap while it closes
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

// The reward preview grants a rank's reward without a season: the frame only with a first place
// while it is locked.
TEST_F(LeaderboardPopupsE2ETest, TheDebugRewardGrantsTheRanksBundleAndTheFrameOnlyWhileItIsLocked) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    EXPECT_FALSE(Leaderboard().DebugIncludesLeaderboardFrame(2));
    ASSERT_TRUE(Leaderboard().DebugIncludesLeaderboardFrame(1));
    const int coins = Amount(ItemType::Coin), hints = Amount(ItemType::Hint);
    Leaderboard().DebugGrantRankReward(1, true);
    EXPECT_EQ(Amount(ItemType::Coin), coins + 100);
    EXPECT_EQ(Pictures().GetSelectedFrameId(), ProfileService::LEADERBOARD_FRAME_ID);
    EXPECT_EQ(Pictures().GetLeaderboardWinCount(), 1);
    EXPECT_EQ(StoredItem(ItemType::Coin), coins + 100) << "the preview's grant is not on disk";
    EXPECT_FALSE(Leaderboard().DebugIncludesLeaderboardFrame(1)) << "the frame was offered twice";
    Leaderboard().DebugGrantRankReward(2, true);  // a frame asked for outside first place adds nothing
    EXPECT_EQ(Amount(ItemType::Coin), coins + 150);
    EXPECT_EQ(Amount(ItemType::Hint), hints + 3);
    EXPECT_EQ(Pictures().GetLeaderboardWinCount(), 1);
    EXPECT_FALSE(Rewards().HasPendingReward()) << "the preview left a season reward behind";
}

// The intro at the leaderboard's start level: the profile popup in its intro variant (a
// suggested name, no way out but save), then the join popup, which ends the intro; the menu
// offers play again afterwards and never shows the intro twice.
TEST_F(LeaderboardPopupsE2ETest, TheIntroShowsTheProfileThenTheJoinPopupOnceAndHandsTheMenuBack) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_GE(Pictures().GetAvatarCount(), 4) << "the shipped profile pictures are missing";
    ASSERT_GE(Pictures().GetFrameCount(), 3);
    Data().SetCurrentLevel(RemoteValues::LeaderboardData.StartLevel);
    ASSERT_TRUE(Leaderboard().ShouldShowIntro());
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return Profile().IsOpen(); }, 600)) << "the intro's profile popup never opened";
    ProfilePopup& view = *Profile().GetProfilePopup();
    EXPECT_TRUE(Profile().IsLeaderboardIntro());
    EXPECT_FALSE(view.GetHideButton()->GetGameObject().ActiveSelf()) << "the intro can be closed without saving";
    const std::string suggested = view.GetName();
    EXPECT_FALSE(suggested.empty());
    EXPECT_NE(suggested, "Player");

    view.GetAvatarCell(3)->GetSelectButton()->Click();
    view.GetFrameTabButton()->Click();
    EXPECT_FALSE(view.IsAvatarTabShown());
    view.GetFrameCell(2)->GetSelectButton()->Click();
    EXPECT_EQ(view.GetPreview()->GetAvatarSprite(), Pictures().GetAvatarSprite(3));
    EXPECT_EQ(view.GetPreview()->GetFrameSprite(), Pictures().GetFrameSprite(2));
    EXPECT_EQ(Pictures().GetSelectedAvatarId(), 0) << "a choice was stored before save";
    view.GetSaveButton()->Click();
    ASSERT_TRUE(StepUntil([&] { return Join().IsOpen(); }, 300)) << "saving the intro did not lead to the join popup";
    EXPECT_FALSE(Profile().IsOpen());
    EXPECT_EQ(Pictures().GetSelectedAvatarId(), 3);
    EXPECT_EQ(Pictures().GetSelectedFrameId(), 2);
    EXPECT_EQ(Leaderboard().GetPlayerName(), suggested);
    EXPECT_EQ(Leaderboard().GetTutorialStep(), LeaderboardTutorialStep::Intro) << "the intro ended before the join popup";

    Join().GetJoinPopup()->GetJoinButton()->Click();
    ASSERT_TRUE(StepUntil([&] { return !Join().IsOpen(); }, 300));
    EXPECT_EQ(Leaderboard().GetTutorialStep(), LeaderboardTutorialStep::Icon);
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 600)) << "the menu stayed locked after the intro";

    const size_t before = Lines().size();
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 600));
    EXPECT_EQ(FindLine("Popup added to queue: ProfilePopupController", before), std::string::npos) << "the intro came twice";
}

// The ordinary popup: the stored name in the field, typed text cleaned as it comes, the
// locked leaderboard frame refused, and closing without save keeps what was stored.
TEST_F(LeaderboardPopupsE2ETest, TheProfileStoresNothingUntilSaveAndCleansTheTypedName) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(LeaderboardTutorialStep::Completed));
    // The menu's profile button opens it (no "not built" fallback any more).
    Panel().ShowProfilePopup();
    ASSERT_TRUE(StepUntil([&] { return Profile().IsOpen(); }, 300)) << "the menu's opener did not open the popup";
    Profile().Hide(nullptr, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !Profile().IsOpen(); }, 300));
    auto open = [&] {
        ProfilePopupOpenData data;
        data.Source = "MainPanelController";
        UI().ShowProfilePopup(data);
        return StepUntil([&] { return Profile().IsOpen(); }, 300);
    };
    ASSERT_TRUE(open());
    ProfilePopup& view = *Profile().GetProfilePopup();
    EXPECT_EQ(view.GetName(), "Player") << "no stored name shows the default";
    EXPECT_TRUE(view.GetHideButton()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(view.IsLeaderboardFrameLockShown());
    EXPECT_FALSE(view.GetPreview()->IsBadgeShown()) << "a classic frame showed the first-place badge";

    engine::ui::InputField& input = *view.GetNameInput();
    input.ActivateInputField();  // the player taps the field
    input.SetText("");
    input.AppendTyped("Ana b!\xF0\x9F\x98\x80");
    EXPECT_EQ(view.GetName(), "Anab") << "a space, punctuation or an emoji stayed in the name";
    input.AppendTyped("cdefghijk");
    EXPECT_EQ(view.GetName(), "Anabcdefgh") << "the name is ten characters at most";

    view.GetAvatarCell(5)->GetSelectButton()->Click();
    Profile().SelectFrame(ProfileService::LEADERBOARD_FRAME_ID);
    EXPECT_EQ(Profile().GetPendingFrameId(), 0) << "the locked leaderboard frame was taken";
    view.GetHideButton()->Click();
    ASSERT_TRUE(StepUntil([&] { return !Profile().IsOpen(); }, 300));
    EXPECT_EQ(Pictures().GetSelectedAvatarId(), 0) << "closing stored the choice";
    EXPECT_EQ(Leaderboard().GetPlayerName(), "Player");

    // With a first place the frame is open, selected and shows its badge of at least 1.
    Pictures().UnlockAndSelectLeaderboardFrame();
    ASSERT_TRUE(open());
    EXPECT_FALSE(view.IsLeaderboardFrameLockShown());
    EXPECT_TRUE(view.GetPreview()->IsBadgeShown());
    EXPECT_EQ(view.GetPreview()->GetBadgeText(), "1");
    EXPECT_EQ(view.GetName(), "Player");
    view.GetSaveButton()->Click();
    ASSERT_TRUE(StepUntil([&] { return !Profile().IsOpen(); }, 300));
    EXPECT_EQ(Pictures().GetSelectedFrameId(), ProfileService::LEADERBOARD_FRAME_ID);
}

}  // namespace
}  // namespace menutest
