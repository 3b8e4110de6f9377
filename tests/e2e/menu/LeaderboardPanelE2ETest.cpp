// The race panel on the real menu with the shipped remote defaults: its podium, its rows and the
// player's pinned card against a seeded season, the offline state, the ways out and the info
// button with its tutorial.
#include <algorithm>
#include <optional>

#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/LeaderboardRandom.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "MainMenuScope/Tutorial/MenuTutorials.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopup.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopupController.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanel.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanelController.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPlayerCardView.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardScrollView.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeRankView.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeView.h"
#include "engine/loop/Clock.h"
#include "engine/net/NetworkStatus.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// Checks the race panel against the season held by the leaderboard manager, with a manual clock, a
// fixed random seed and a simulated network in place of the real ones. A case boots into a running
// season, usually places the player at a rank, and then opens the panel. The texts on screen are
// compared mostly with the manager's own list, so the expected names and scores need not be
// written out here. The score is set before the panel opens, so the list is built with the player
// already in place.
class LeaderboardPanelE2ETest : public MenuTestApp {
protected:
    void SetUp() override {
        MenuTestApp::SetUp();
        // Starting at eight in the morning, the twelve hours that BootIntoSeason adds end at 20:00
        // of the same day, so the season's head start does not cross midnight.
        _clock.SetLocal({2027, 2, 10, 8, 0, 0, 0});
        LeaderboardRandom::SetFixedSeedForTests(20270210u);
        engine::net::NetworkStatus::SetSimulated(true);
    }
    // The app goes down first, while the simulated network and seed still hold. Both overrides are
    // static, so they are cleared here or they would carry over into the next test.
    void TearDown() override {
        MenuTestApp::TearDown();
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        LeaderboardRandom::SetFixedSeedForTests(std::nullopt);
    }

    // Shipped defaults, a player past the start level with the intro and tutorials behind, and a
    // season that has run for twelve hours so the bots have points.
    void BootIntoSeason(LeaderboardTutorialStep step = LeaderboardTutorialStep::Completed) {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuReady(); }));
        ASSERT_TRUE(RemoteValues::LeaderboardData.IsActive) << "the shipped defaults switch the leaderboard on";
        // Stays past the start level whatever the defaults say: a start level of 10 gives 40, one
        // of 50 gives 51.
        Data().SetCurrentLevel(std::max(40, RemoteValues::LeaderboardData.StartLevel + 1));
        Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(step));
        // Asks for a check at once instead of waiting for the next one; the simulated network
        // answers it. The score and the season follow once the connection is there.
        Connectivity().RequestConnectionCheck();
        ASSERT_TRUE(StepUntil([&] { return Connectivity().IsConnected(); }, 600)) << "the case needs a connection";
        // The player scores first, then the season is confirmed, and only then does the clock
        // move, so the twelve hours fall inside the running season.
        Leaderboard().AddPlayerScore(10);
        ASSERT_TRUE(Leaderboard().HasActiveSeason());
        _clock.AdvanceSeconds(12 * 3600.0);
    }

    // The player's score set so that `rank` bots... stand ahead: the player at that rank.
    void PutPlayerAtRank(int rank) {
        // The player's own entry is left out, otherwise the present score would count as a rival
        // and shift the rank.
        std::vector<int> bots;
        for (const LeaderboardEntry& entry : Leaderboard().GetLeaderboardList()) {
            if (!entry.IsPlayer) bots.push_back(entry.Score);
        }
        // There has to be a bot at the wanted rank to measure against: rank 20 needs at least 20
        // bots.
        ASSERT_GE(static_cast<int>(bots.size()), rank) << "too few bots with points";
        Leaderboard().SetPlayerScore(LeaderboardManager::DebugScoreForRank(
            [&] {
                // Rebuilds the rivals as entries that carry nothing but their score; the remaining
                // fields are fillers.
                std::vector<LeaderboardEntry> others;
                for (int score : bots) others.push_back({0, "", score, 0, 0, 0, false});
                return others;
            }(),
            rank));
    }

    // For a connected panel only: offline the show animation stays pending, and the second wait
    // would run out.
    void OpenPanel() {
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 600));
        Panel().ShowLeaderboardPanel();
        ASSERT_TRUE(StepUntil([&] { return Controller().IsOpen(); }, 300)) << "the panel never opened";
        // Waits for the entries and for the animation to have started before the next line waits
        // for its end. Asking just whether it is running could pass too early, before it has
        // begun.
        ASSERT_TRUE(StepUntil([&] { return !List().IsRefreshingEntries() && !View().IsShowAnimationPending(); }, 300));
        ASSERT_TRUE(StepUntil([&] { return !View().IsShowAnimationRunning(); }, 300));
    }

    // These go through the running app, so they can be used only after Boot.
    LeaderboardManager& Leaderboard() const { return *_app->GetDependencyInjector().GetDependency<LeaderboardManager>(); }
    ConnectivityManager& Connectivity() const { return *_app->GetDependencyInjector().GetDependency<ConnectivityManager>(); }
    LeaderboardPanelController& Controller() const { return *UI().GetScreen<LeaderboardPanelController>(); }
    LeaderboardPanel& View() const { return *Controller().GetLeaderboardPanel(); }
    LeaderboardScrollView& List() const { return *View().GetScrollView(); }

    // Holds the cards on screen from top to bottom, not the whole ranking; rows scrolled out of
    // view are absent.
    std::vector<LeaderboardPlayerCardView*> Rows() const {
        std::vector<LeaderboardPlayerCardView*> rows;
        List().GetActiveCardsInDisplayOrder(rows);
        return rows;
    }
    // Null when the list has no active pinned card, as for a player on the podium.
    LeaderboardPlayerCardView* Sticky() const {
        LeaderboardPlayerCardView* card = nullptr;
        return List().TryGetActiveStickyPlayerCard(card) ? card : nullptr;
    }
    // The y of a rectangle's centre in the list view's own space.
    float ListY(const LeaderboardPlayerCardView& card) const {
        // Forces the pending layout through first; without it the card could still report its
        // place from before the last change.
        engine::ui::Canvas::ForceUpdateCanvases();
        return List().Rect()->InverseTransformPoint(card.RectTransform()->WorldCenter()).y;
    }

    // Must stay declared ahead of the scoped clock, which is built from it and, as members are
    // destroyed in reverse order, also goes before it.
    engine::ManualClock _clock;
    engine::ScopedClock _scopedClock{_clock};
};

// Rank 20 lies far enough down that the player's row is out of sight at the list's top, and far
// enough from the end to be out of sight there too. One season thus gives both pinned positions
// and the free one.
TEST_F(LeaderboardPanelE2ETest, ThePodiumShowsTheFirstThreeAndTheRowsAndPinnedCardFollowTheSeasonAtEveryScroll) {
    ASSERT_NO_FATAL_FAILURE(BootIntoSeason());
    ASSERT_NO_FATAL_FAILURE(PutPlayerAtRank(20));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    const std::vector<LeaderboardEntry> season = Leaderboard().GetLeaderboardList();
    // More than 25 entries means at least six behind rank 20, which leaves rows to scroll to below
    // the player.
    ASSERT_GT(season.size(), 25u);
    EXPECT_EQ(View().HeaderText(), LocalizationSystem::Localize("id_leaderboard"));
    EXPECT_FALSE(View().IsOfflineShown());
    for (int place = 0; place < 3; ++place) {
        const LeaderboardTopThreeRankView& view = *View().GetTopThreeView()->Place(place);
        EXPECT_EQ(view.NameText(), season[static_cast<size_t>(place)].Name) << "podium place " << place + 1;
        EXPECT_EQ(view.ScoreText(), std::to_string(season[static_cast<size_t>(place)].Score));
    }
    // Rank 20 is index 19 in the season; the three on the podium are not in the list, so the row's
    // index is 16.
    ASSERT_EQ(List().PlayerIndex(), 20 - 4) << "the player's row is the list's seventeenth, rank 20";
    ASSERT_EQ(List().Entries().size(), season.size() - 3);

    Quellan& scroll = *List().GetList();
    const float H = List().Rect()->Height();
    const float h = LeaderboardScrollView::CELL_HEIGHT;
    // Positions are measured from the list's centre with y upward, and a card flush with an edge
    // has its own centre half a cell inside. With a height of 1000 and cells of 100 the top is 450
    // and the bottom -450.
    const float T = H / 2.0f - h / 2.0f;
    const float B = h / 2.0f - H / 2.0f;
    // Tells where the player's row lies relative to the visible window. The card is pinned to the
    // edge nearest that row: bottom for Below, top for Above.
    enum class Where { Below, InView, Above };
    // The order matters, since each scroll starts where the one before ended. The last case comes
    // back from the far end, so the card has to change edges again.
    const struct {
        const char* name;
        std::function<void()> scrollTo;
        Where where;
    } cases[] = {
        {"list top", [&] { scroll.SetVerticalNormalizedPosition(1.0f); }, Where::Below},
        {"player's row", [&] { scroll.ScrollTo(List().PlayerIndex(), 0.2f, engine::Ease::Linear); }, Where::InView},
        {"list end", [&] { scroll.ScrollTo(static_cast<int>(List().Entries().size()) - 1, 0.2f, engine::Ease::Linear); },
         Where::Above},
        {"back to the top", [&] { scroll.ScrollTo(0, 0.2f, engine::Ease::Linear); }, Where::Below},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.scrollTo();
        ASSERT_TRUE(StepUntil([&] { return !scroll.IsScrolling(); }, 120));
        // Ends any movement left after the scroll, so that the rows and the card hold still while
        // they are read; the two steps let the list place them.
        scroll.StopMovement();
        Steps(2);
        const std::vector<LeaderboardPlayerCardView*> rows = Rows();
        ASSERT_FALSE(rows.empty());
        for (const LeaderboardPlayerCardView* row : rows) {
            const auto index = static_cast<size_t>(row->DataIndex());
            // Guards the lookup below: an index past the list would read beyond the season.
            ASSERT_LT(index, List().Entries().size());
            // The pinned card stands in for the player's row at every scroll position here, so a
            // list row with that index would show the player twice.
            EXPECT_NE(row->DataIndex(), List().PlayerIndex()) << "the player's own row is drawn in the list";
            // Skips the podium: row 0 is season entry 3, which holds rank 4.
            const LeaderboardEntry& entry = season[index + 3];
            EXPECT_EQ(row->RankText(), std::to_string(entry.Rank));
            EXPECT_EQ(row->NameText(), entry.Name);
            EXPECT_EQ(row->ScoreText(), std::to_string(entry.Score));
        }
        LeaderboardPlayerCardView* card = Sticky();
        ASSERT_NE(card, nullptr) << "the pinned card is gone";
        EXPECT_EQ(card->RankText(), "20");
        EXPECT_EQ(card->NameText(), Leaderboard().GetPlayerName());
        switch (c.where) {
            case Where::Below:
                // The overlay goes with the edge: the card at the bottom shows its bottom overlay
                // and not the top one.
                EXPECT_TRUE(List().IsStickyPlayerCardPinned());
                EXPECT_NEAR(ListY(*card), B, 0.5f) << "not pinned at the bottom edge";
                EXPECT_TRUE(card->IsBottomOverlayActive());
                EXPECT_FALSE(card->IsTopOverlayActive());
                break;
            case Where::Above:
                EXPECT_TRUE(List().IsStickyPlayerCardPinned());
                EXPECT_NEAR(ListY(*card), T, 0.5f) << "not pinned at the top edge";
                EXPECT_TRUE(card->IsTopOverlayActive());
                EXPECT_FALSE(card->IsBottomOverlayActive());
                break;
            case Where::InView: {
                EXPECT_FALSE(List().IsStickyPlayerCardPinned());
                EXPECT_FALSE(card->IsTopOverlayActive() || card->IsBottomOverlayActive());
                // It lies in the gap between the rows just above and below the player's.
                const auto above = std::find_if(rows.begin(), rows.end(), [&](const LeaderboardPlayerCardView* row) {
                    // Looks for rank 19, the row at index 15. It has to be on screen, because the
                    // card's place is measured from it.
                    return row->DataIndex() == List().PlayerIndex() - 1;
                });
                ASSERT_NE(above, rows.end());
                // Neighbouring centres are one cell and one gap apart. With cells of 100 and a gap
                // of 10 that is 110, positive because the upper row has the larger y.
                EXPECT_NEAR(ListY(**above) - ListY(*card), h + LeaderboardScrollView::CELL_SPACING, 0.5f);
                break;
            }
        }
    }
}

TEST_F(LeaderboardPanelE2ETest, APlayerOnThePodiumHasNoPinnedCardAndTheListStartsAtRankFour) {
    ASSERT_NO_FATAL_FAILURE(BootIntoSeason());
    ASSERT_NO_FATAL_FAILURE(PutPlayerAtRank(2));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    // Places count from zero, so rank 2 is place 1.
    EXPECT_TRUE(View().GetTopThreeView()->Place(1)->IsPlayerBase()) << "the second step is not drawn as the player's";
    EXPECT_EQ(View().GetTopThreeView()->Place(1)->NameText(), Leaderboard().GetPlayerName());
    // The player is not among the list's entries, so there is no index and nothing to pin.
    EXPECT_EQ(List().PlayerIndex(), -1);
    EXPECT_EQ(Sticky(), nullptr);
    const std::vector<LeaderboardPlayerCardView*> rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()->RankText(), "4");
}

TEST_F(LeaderboardPanelE2ETest, OfflineThePanelSaysSoAndShowsTheRankingWhenTheConnectionComesBack) {
    ASSERT_NO_FATAL_FAILURE(BootIntoSeason());
    ASSERT_NO_FATAL_FAILURE(PutPlayerAtRank(12));
    // The network goes off only after the season is set up, because BootIntoSeason needs a
    // connection to get through.
    engine::net::NetworkStatus::SetSimulated(false);
    Connectivity().RequestConnectionCheck();
    ASSERT_TRUE(StepUntil([&] { return !Connectivity().IsConnected(); }, 600));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 600));
    // Opens the panel by hand: OpenPanel waits for the show animation, which does not play while
    // offline.
    Panel().ShowLeaderboardPanel();
    ASSERT_TRUE(StepUntil([&] { return Controller().IsOpen(); }, 300));
    // Gives the panel time to settle, so the pending animation below means that it is held back
    // and not merely late.
    Steps(10);
    EXPECT_TRUE(View().IsOfflineShown());
    EXPECT_FALSE(View().GetContinueButton()->GetGameObject().ActiveSelf()) << "continue shows before any ranking";
    EXPECT_TRUE(View().IsShowAnimationPending());

    // The panel stays open throughout; it has to notice the returning connection by itself.
    engine::net::NetworkStatus::SetSimulated(true);
    Connectivity().RequestConnectionCheck();
    ASSERT_TRUE(StepUntil([&] { return !View().IsOfflineShown(); }, 600)) << "the ranking never came back";
    ASSERT_TRUE(StepUntil([&] { return !View().IsShowAnimationPending(); }, 300)) << "the show animation never played";
    ASSERT_TRUE(StepUntil([&] { return !View().IsShowAnimationRunning(); }, 300));
    EXPECT_TRUE(View().GetContinueButton()->GetGameObject().ActiveSelf());
    // The rank is read from the season instead of assuming the 12 set earlier. It must be past 3,
    // because a player on the podium has no pinned card to compare.
    int rank = 0;
    for (const LeaderboardEntry& entry : Leaderboard().GetLeaderboardList()) {
        if (entry.IsPlayer) rank = entry.Rank;
    }
    ASSERT_GT(rank, 3);
    EXPECT_EQ(Sticky() != nullptr ? Sticky()->RankText() : "", std::to_string(rank));

    // The hide button takes the player back to the menu.
    View().GetHideButton()->Click();
    // Both halves count: the panel has to be closed and the menu has to be open again.
    ASSERT_TRUE(StepUntil([&] { return !Controller().IsOpen() && Panel().IsOpen(); }, 300)) << "hide did not give the menu back";
}

// The player's rank plays no part here, so none is set. The wait is for a running level, which
// shows that the button leads into play and not back to the menu.
TEST_F(LeaderboardPanelE2ETest, ContinueGoesStraightIntoTheNextCampaignLevel) {
    ASSERT_NO_FATAL_FAILURE(BootIntoSeason());
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    View().GetContinueButton()->Click();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); }, 900)) << "continue did not open the next level";
}

// The info step of the tutorial: the panel's info button is spotlighted; hide and continue wait,
// the info button answers past the menu lock and the explanation follows.
TEST_F(LeaderboardPanelE2ETest, TheInfoTutorialHoldsTheWayOutUntilTheInfoButtonIsTappedThenExplains) {
    // Seeds the step at Info, so that opening the panel is what starts the tutorial.
    ASSERT_NO_FATAL_FAILURE(BootIntoSeason(LeaderboardTutorialStep::Info));
    ASSERT_NO_FATAL_FAILURE(PutPlayerAtRank(8));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    MenuTutorials& tutorials = Panel().GetMenuTutorials();
    ASSERT_TRUE(StepUntil([&] { return tutorials.IsLeaderboardInfoTutorialActive(); }, 300)) << "the info tutorial never started";
    // The rectangle the UI gives out for the info button has to be that of this panel's own
    // button.
    EXPECT_EQ(UI().GetLeaderboardInfoButtonRectTransform(),
              engine::ui::RectTransform::Of(View().GetInfoButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return View().IsInfoTutorialCircleShown(); }, 300));
    // Calls the controller directly instead of clicking, so the refusal has to come from the
    // controller and not from a blocked button.
    Controller().HidePanel();
    Controller().OnContinueButtonClicked();
    // Leaves time for a delayed close or level start to show before the checks.
    Steps(30);
    EXPECT_TRUE(Controller().IsOpen()) << "the way out answered during the tutorial";
    EXPECT_FALSE(LevelRunning());

    View().GetInfoButton()->Click();
    auto& info = *UI().GetScreen<LeaderboardInfoFullScreenPopupController>();
    ASSERT_TRUE(StepUntil([&] { return info.IsOpen(); }, 600)) << "the explanation never opened";
    // The step is already stored as completed when the explanation opens, before the player has
    // closed it.
    EXPECT_EQ(Leaderboard().GetTutorialStep(), LeaderboardTutorialStep::Completed);
    EXPECT_FALSE(View().IsInfoTutorialCircleShown());
    LeaderboardInfoFullScreenPopup& popup = *info.GetInfoPopup();
    // Texts count from zero while their keys count from one, so text 1 belongs to the key ending
    // in 2.
    EXPECT_EQ(popup.InfoText(1), LocalizationSystem::Localize("id_leaderboard_info_text_2"));
    EXPECT_FALSE(popup.IsCloseButtonActive()) << "it can be closed before its animation has played";
    ASSERT_TRUE(StepUntil([&] { return popup.IsCloseButtonActive(); }, 300));
    popup.GetCloseButton()->Click();
    ASSERT_TRUE(StepUntil([&] { return !info.IsOpen(); }, 300));
    // The way out that was refused above has to work again now that the tutorial is over.
    View().GetHideButton()->Click();
    ASSERT_TRUE(StepUntil([&] { return !Controller().IsOpen(); }, 300)) << "hide stays silent after the tutorial";
}

}  // namespace
}  // namespace menutest
