// The saga journey through the real input path: the menu's saga tile opens the road, its
// continue button a step's level, a won step comes back to the road and animates there, and a
// finished road's postcard is handed to its collect popup and lands in the album. The step's reward is booked with the
// win and only shown by the road, so a process lost in between repeats nothing and loses nothing.
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/TimeSystem/TimeManager.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "LetterbreakPaths.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopup.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopupController.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntryBuilder.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadScrollView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaRoadArt.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaRoadFinishView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepCellView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepRewardView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepVariantView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanel.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopupController.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupController.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/loop/Clock.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "tests/e2e/menu/MenuTestApp.h"
#include "tests/support/TestHttpServer.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

constexpr int STEP_REWARD = 25;  // coins for the road's first step

class SagaJourneyPanelE2ETest : public MenuTestApp {
protected:
    void SetUp() override {
        MenuTestApp::SetUp();
        _clock.SetLocal({2026, 12, 27, 12, 0, 0, 0});
    }

    // The dash is off and the wheel and the ad removal wait to be asked for, so their popups keep
    // out of the way. A road of stepCount steps that began yesterday, open from level 20, whose first step pays
    // 25 coins and whose last step pays 10; postcards 1 and 2 take turns, city 1 ships.
    void WriteRoad(int stepCount) {
        ASSERT_TRUE(engine::io::Files::WriteAllText(
            _dir / "remote_config.json",
            fmt::format(
                R"({{"daily_dash_data":{{"is_active":false,"first_level":25,"rewards":[]}},)"
                R"("fortune_wheel_data":{{"is_active":true,"start_level":5,"free_spin_count":1,"rewarded_spin_count":5,"force_show":false,"slices":"C:10,C:5,C:25,C:5,C:50,C:5","weights":"C:100","divider":"C:10","slice_reward_multiplier":2}},"no_ads_force_show":false,)"
                R"("saga_journey_data":{{"is_active":true,"first_level":20,"level_list_id":0,"expression_active":false,)"
                R"("combo_active":false,"feature_start_date":"2026-12-26 00:00:00","postcard_ids":[1,2],)"
                R"("road_step_count":{0},"road_rewards":[{{"step_index":0,"item_type":1,"value":{1}}},)"
                R"({{"step_index":{2},"item_type":1,"value":10}}]}}}})",
                stepCount, STEP_REWARD, stepCount - 1)));
    }

    // Every tutorial seen, past the saga's first level, in the menu.
    void BootToMenu(int stepCount = 8) {
        ASSERT_NO_FATAL_FAILURE(WriteRoad(stepCount));
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        for (const int key : {Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY,
                              Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY,
                              Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY, Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY,
                              Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY})
            engine::io::Prefs::SetInt("c_" + std::to_string(key), static_cast<int>(TutorialPhaseEnum::Completed));
        // The daily puzzle's and the leaderboard's steps (3 is their last).
        for (const int key : {Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, Keys::LEADERBOARD_TUTORIAL_STEP_KEY})
            engine::io::Prefs::SetInt("c_" + std::to_string(key), 3);
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::CURRENT_LEVEL_KEY), 30);
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(SettleMenu());
        ASSERT_TRUE(Saga().IsUnlocked()) << "the saga journey did not open; the case needs it";
    }

    // The menu open, taking taps, with no popup of its own over it.
    void SettleMenu() {
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && !UI().IsAnyPopupOpen(); }, 1200)) << "the menu never settled";
        Steps(30);
        ASSERT_FALSE(UI().IsAnyPopupOpen()) << PopupLines();
    }

    // The popup lines of the log, to say what stood in the way.
    std::string PopupLines() {
        std::string all;
        for (const std::string& line : Lines())
            if (line.find("Popup") != std::string::npos) all += line + "\n";
        return all;
    }
    void TearDown() override {
        SetContentHost("");
        MenuTestApp::TearDown();
    }
    static void SetContentHost(const std::string& url) {
        ::setenv(engine::io::Settings::EnvironmentName("primary_content_host").c_str(), url.c_str(), 1);
        engine::io::Settings::Reload();
    }

    SagaJourneyService& Saga() const { return *_app->GetDependencyInjector().GetDependency<SagaJourneyService>(); }
    SagaJourneyPanelController& Road() const { return *UI().GetScreen<SagaJourneyPanelController>(); }
    SagaJourneyPanel& RoadView() const { return *Road().GetSagaJourneyPanel(); }
    SagaJourneyRoadScrollView& RoadList() const { return *RoadView().GetRoadScrollView(); }
    int Coins() const { return Data().GetInventoryItemAmount(static_cast<int>(ItemType::Coin)); }
    int Stored(int key) const { return Data().GetPlayerConfig(key); }

    // The road is on screen and takes taps.
    bool RoadShown() const {
        return MenuReady() && Road().IsOpen() && RoadList().GetRoadAlpha() == 1.0f && !RoadList().GetList()->IsInitializing() &&
               !Road().IsAnimationInputLocked() && !Road().IsTransitionInputLocked();
    }

    void TapSagaTile() {
        SagaJourneyMenuView& tile = *View().GetSagaJourneyMenuView();
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && tile.IsVisible(); }, 600)) << "the tile never showed";
        ASSERT_NO_FATAL_FAILURE(Tap(tile.GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return RoadShown(); }, 900)) << "the tile did not open the road\n" << PopupLines();
    }

    void TapContinue() {
        VorelPressEffectButton& play = *RoadView().GetContinueButton();
        ASSERT_TRUE(play.IsInteractable()) << "continue does not take taps";
        ASSERT_NO_FATAL_FAILURE(Tap(play.GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "continue opened no level";
        ASSERT_EQ(Gameplay()->Mode(), GameMode::SagaJourney);
    }

    // The step's node as the road draws it now.
    const SagaStepVariantView* NodeCellOf(int step, int& slot) const {
        const int cell = SagaJourneyRoadEntryBuilder::GetNodeCellIndex(step);
        slot = SagaJourneyRoadEntryBuilder::GetNodeIndexInCell(step);
        const SagaStepCellView* view = RoadList().GetCellView(cell);
        return view != nullptr ? view->GetActiveVariantView() : nullptr;
    }
    std::string NodeSprite(int step) const {
        int slot = 0;
        const SagaStepVariantView* variant = NodeCellOf(step, slot);
        const engine::ui::Image* image = variant != nullptr ? variant->GetNodeImage(slot) : nullptr;
        return image != nullptr ? image->GetSprite().Name() : "";
    }

    // Plays the level's words by dragging over the board until it is won.
    void WinLevelByDragging() {
        const auto won = [&] { return Gameplay() == nullptr || Gameplay()->GetGameManager().IsLevelWon(); };
        for (int played = 0; !won(); ++played) {
            ASSERT_LT(played, 30) << "the level is not being won";
            ASSERT_TRUE(StepUntil([&] { return won() || !InputLock::GameplayInputLock().IsLocked(); }, 900))
                << "the board stays locked";
            if (won()) break;
            const WordPath path = NextPlayablePath(*Gameplay());
            ASSERT_FALSE(path.empty()) << "nothing to play";
            const GridManager& grid = Gameplay()->GetGridManager();
            std::vector<engine::Vector2> points;
            for (const Vorel2Int& cell : path) {
                WordLetter* letter = nullptr;
                ASSERT_TRUE(grid.TryGetWordLetterAtCell(cell, letter));
                points.push_back(engine::ui::RectTransformUtility::WorldToScreenPoint(engine::ui::Camera::Main(),
                                                                                      grid.GetLetterWorldPosition(*letter)));
            }
            _backend->PointerDown(points.front());
            for (size_t i = 1; i < points.size(); ++i) {
                _backend->NextFrame();
                _backend->PointerMove(points[i]);
            }
            _backend->NextFrame();
            _backend->PointerUp(points.back());
            ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 200));
        }
    }

    static WordPath NextPlayablePath(GameplayScope& scope) {
        const GridManager& grid = scope.GetGridManager();
        const WordPathService& paths = scope.GetWordPathService();
        const WordPathSearchResult* result = paths.CurrentResult();
        if (result == nullptr) return {};
        for (const std::u16string& word : scope.GetObjectiveService().PendingTargetWords()) {
            for (const WordPath& path : result->GetPaths(word)) {
                bool live = !path.empty() && !paths.IsPathBlocked(&path);
                for (const Vorel2Int& cell : path) {
                    WordLetter* letter = nullptr;
                    live = live && grid.TryGetWordLetterAtCell(cell, letter) && letter->IsLive() && letter->Cell()->IsActive();
                }
                if (live) return path;
            }
        }
        return {};
    }

    // From now on every state the store reaches on disk is kept, as a kill would leave it.
    void RecordCommits() {
        engine::io::Prefs::SetCommitHookForTests([this](const std::filesystem::path& database) {
            const std::filesystem::path to = _dir / "commits" / std::to_string(_commits.size()) / database.filename();
            std::filesystem::create_directories(to.parent_path());
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::error_code absent;
                if (std::filesystem::exists(std::filesystem::path(database) += suffix, absent))
                    std::filesystem::copy_file(std::filesystem::path(database) += suffix, std::filesystem::path(to) += suffix);
            }
            _commits.push_back(to);
        });
    }

    // The process is lost now: a new one starts on the store's last commit and settles in the menu.
    void RebootAsAKillLeavesTheStore() {
        engine::io::Prefs::SetCommitHookForTests({});
        ASSERT_FALSE(_commits.empty()) << "nothing was committed";
        const std::filesystem::path killed = _commits.back();
        const std::filesystem::path live = engine::io::Prefs::CurrentPath();
        ASSERT_NO_FATAL_FAILURE(Reboot([&] {
            engine::io::Prefs::Close();
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::filesystem::remove(std::filesystem::path(live) += suffix);
                std::error_code absent;
                if (std::filesystem::exists(std::filesystem::path(killed) += suffix, absent))
                    std::filesystem::copy_file(std::filesystem::path(killed) += suffix, std::filesystem::path(live) += suffix);
            }
            ASSERT_TRUE(engine::io::Prefs::Open(live));
        }));
        ASSERT_NO_FATAL_FAILURE(SettleMenu());
    }

    engine::ManualClock _clock;
    engine::ScopedClock _scopedClock{_clock};
    std::vector<std::filesystem::path> _commits;
};

TEST_F(SagaJourneyPanelE2ETest, TheTileOpensTheRoadAStepWonThereAnimatesAndContinueOpensTheNextStep) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(TapSagaTile());
    EXPECT_FALSE(Panel().IsOpen()) << "the menu stays under the road";
    EXPECT_EQ(RoadView().GetTitleText(), "Journey");
    EXPECT_EQ(RoadView().GetPostcardNameText(), "Lisbon");
    EXPECT_EQ(RoadView().GetContinueButtonText(), "Play");
    ASSERT_EQ(Road().StepEntries().size(), 4u) << "8 steps make 4 road cells";
    EXPECT_EQ(NodeSprite(0), SagaRoadArt::CURRENT_NODE_SPRITE);
    EXPECT_EQ(NodeSprite(1), SagaRoadArt::LOCKED_NODE_SPRITE);
    EXPECT_TRUE(RoadView().IsPatternShown()) << "the packaged city's pattern is behind the road";

    const int coinsBefore = Coins();
    ASSERT_NO_FATAL_FAILURE(TapContinue());
    EXPECT_EQ(Saga().CurrentStepIndex(), 0);
    ASSERT_NO_FATAL_FAILURE(WinLevelByDragging());
    EXPECT_EQ(Saga().CompletedStepCount(), 1);
    EXPECT_EQ(Saga().PendingRewardStepIndex(), 0) << "the reward waits to be shown";

    // Back on the road: the win is drawn one step back until the win screen has gone.
    ASSERT_TRUE(StepUntil([&] { return MenuReady() && Road().IsOpen(); })) << "the win did not come back to the road";
    EXPECT_TRUE(Road().ShouldPlayStepProgress());
    // The level's own coin tiles paid too; the step's reward is in the inventory already.
    const int coinsAfterWin = Coins();
    EXPECT_GE(coinsAfterWin, coinsBefore + STEP_REWARD) << "the step's reward is booked with the win";
    bool sawPunch = false, sawHalfRoad = false, sawBadgeCollected = false;
    int coinsShownBeforeBadge = -1;
    const auto cell0 = [&]() -> const SagaStepVariantView* {
        int slot = 0;
        return NodeCellOf(0, slot);
    };
    ASSERT_TRUE(StepUntil(
        [&] {
            if (const SagaStepVariantView* variant = cell0()) {
                const engine::ui::Image* node = variant->GetNodeImage(0);
                if (node != nullptr && node->GetTransform().LocalScale().x > 1.05f) sawPunch = true;
                const int built = variant->RevealedPieceCount(false);
                if (built > 0 && built < 8) sawHalfRoad = true;
                const SagaStepRewardView* badge = variant->GetRewardView(0);
                if (badge != nullptr && badge->IsCollectedAnimationPlaying()) sawBadgeCollected = true;
                if (!sawBadgeCollected) coinsShownBeforeBadge = RoadView().GetCoinHolderView()->GetDisplayedCoinAmount();
            }
            return RoadShown() && !Road().ShouldPlayStepProgress();
        },
        900))
        << "the won step never finished animating";
    EXPECT_TRUE(sawPunch) << "the won node did not punch";
    EXPECT_TRUE(sawHalfRoad) << "the road did not grow piece by piece";
    EXPECT_TRUE(sawBadgeCollected) << "the badge was not collected on the way";
    EXPECT_EQ(coinsShownBeforeBadge, coinsAfterWin - STEP_REWARD) << "the reward's coins join the counter with the badge";
    EXPECT_EQ(RoadView().GetCoinHolderView()->GetDisplayedCoinAmount(), coinsAfterWin);
    EXPECT_EQ(NodeSprite(0), SagaRoadArt::COMPLETED_NODE_SPRITE);
    EXPECT_EQ(NodeSprite(1), SagaRoadArt::CURRENT_NODE_SPRITE) << "the next node is lit";
    int slot = 0;
    EXPECT_EQ(NodeCellOf(0, slot)->RevealedPieceCount(false), 8);
    EXPECT_TRUE(NodeCellOf(0, slot)->GetRewardView(0)->IsCollectedPanelShown());
    EXPECT_EQ(Saga().DisplayedStepCount(), 1);
    EXPECT_EQ(Saga().PendingRewardStepIndex(), SagaJourneyService::NO_PENDING_STEP);
    EXPECT_EQ(Coins(), coinsAfterWin) << "shown, not paid again";
    EXPECT_EQ(RoadView().GetContinueButtonText(), "Continue");

    ASSERT_NO_FATAL_FAILURE(TapContinue());
    EXPECT_EQ(Saga().CurrentStepIndex(), 1) << "continue opens the next step";
    auto* manager = _app->GetDependencyInjector().GetDependency<SagaJourneyManager>();
    EXPECT_EQ(manager->CurrentStepIndex(), 1);
    EXPECT_FALSE(Road().IsOpen()) << "the road goes once the level has started";
}

// The road's last step: its tail road grows and the road hands its postcard to the collect popup,
// the card lifting off the top cell. A process ended before the tap finds it still waiting on the
// next road (whose city comes from the content host): the road presents it again in place, a tap
// books it into the album and flies it to the album button, and the album shows it and opens it.
TEST_F(SagaJourneyPanelE2ETest, AFinishedRoadsPostcardIsHandedToTheCollectPopupAndCollectedIntoTheAlbumOnTheNextRoad) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(4));
    Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, 3);
    Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY, 3);
    ASSERT_NO_FATAL_FAILURE(TapSagaTile());
    ASSERT_NO_FATAL_FAILURE(TapContinue());
    EXPECT_EQ(Saga().CurrentStepIndex(), 3);
    ASSERT_NO_FATAL_FAILURE(WinLevelByDragging());
    ASSERT_TRUE(StepUntil([&] { return MenuReady() && Road().IsOpen(); })) << "the win did not come back to the road";
    EXPECT_EQ(Saga().PendingPostcardId(), 1);
    ASSERT_TRUE(StepUntil([&] { return RoadShown() && !Road().ShouldPlayStepProgress(); }, 900));
    const SagaStepCellView* top = RoadList().GetCellView(1);
    ASSERT_NE(top, nullptr) << "the top cell is on screen";
    const SagaStepVariantView& last = *top->GetActiveVariantView();
    EXPECT_EQ(top->BoundVariant(), SagaJourneyStepVariant::Last);
    EXPECT_EQ(last.RevealedPieceCount(true), last.GetRoadPieceCount(true)) << "the tail road is built";
    EXPECT_EQ(last.GetPostcardView(0)->GetPostcardName(), "Lisbon");
    EXPECT_FALSE(last.GetFinishView(0)->GetGameObject().ActiveSelf());
    // The card is handed on a moment after the last badge, lifting off the road.
    auto& collect = *UI().GetScreen<SagaJourneyPostcardPopupController>();
    ASSERT_TRUE(StepUntil([&] { return collect.IsOpen(); }, 120)) << "the road never handed its postcard on";
    EXPECT_TRUE(collect.IsShowAnimationRunning()) << "the card does not fly from the road";
    EXPECT_FALSE(last.GetPostcardView(0)->GetGameObject().ActiveSelf()) << "the road still shows the lifted card";
    EXPECT_EQ(collect.GetPostcardPopup()->GetPostcardView()->GetPostcardName(), "Lisbon");
    EXPECT_EQ(RoadView().GetContinueButtonText(), "Completed");
    EXPECT_FALSE(RoadView().IsContinueButtonVisible()) << "a finished road has no step to play";
    EXPECT_EQ(Saga().PendingPostcardId(), 1) << "nothing collected it yet";

    // A week on, a new process commits the next road, whose city comes from the content host;
    // the first road's card still waits.
    _clock.SetLocal({2027, 1, 3, 12, 0, 0, 0});
    testsupport::TestHttpServer host;
    host.ServeDirectory("/cdn", std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "content" / "remote");
    ASSERT_NO_FATAL_FAILURE(Reboot([&] { SetContentHost(host.Url("/cdn")); }));
    ASSERT_NO_FATAL_FAILURE(SettleMenu());
    ASSERT_EQ(Saga().ActiveRoadId(), 2) << "the next road was not committed";
    EXPECT_EQ(Saga().ActivePostcardId(), 2);
    EXPECT_EQ(Saga().CompletedStepCount(), 0);
    EXPECT_EQ(Saga().PendingPostcardId(), 1) << "the next road's commit lost the finished road's postcard";
    EXPECT_TRUE(Saga().CollectedPostcardIds().empty());
    ASSERT_NO_FATAL_FAILURE(TapSagaTile());
    EXPECT_EQ(View().GetSagaJourneyMenuView()->GetArtworkSprite().Name(), "SagaCityPictures/2/City2MenuArtwork");
    EXPECT_EQ(RoadView().GetPostcardNameText(), "Kyoto");
    EXPECT_EQ(Road().ActivePostcardSprite().Name(), "SagaCityPictures/2/City2Postcard");
    // Drawn from the bundle's picture, whose corners the definition says are cut round.
    const engine::ui::SpriteInfo* picture = Road().ActivePostcardSprite().Info();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->imagePath.empty()) << "the postcard is not drawn from its picture";
    EXPECT_EQ(picture->recipe.radius, 24.0f);
    EXPECT_TRUE(RoadView().IsPatternShown());
    EXPECT_EQ(RoadView().GetContinueButtonText(), "Play");

    // The road presents the waiting card in place; a tap books it and flies it into the album.
    auto& collectAgain = *UI().GetScreen<SagaJourneyPostcardPopupController>();
    ASSERT_TRUE(StepUntil([&] { return collectAgain.IsOpen(); }, 120)) << "the waiting postcard was not presented";
    EXPECT_FALSE(collectAgain.IsShowAnimationRunning()) << "not on this road: the card shows in place";
    Steps(5);
    ASSERT_NO_FATAL_FAILURE(Tap(collectAgain.GetPostcardPopup()->GetCloseButton()->GetGameObject()));
    ASSERT_TRUE(collectAgain.IsPostcardCollected()) << "the tap did not collect";
    EXPECT_EQ(Saga().CollectedPostcardIds(), (std::vector<int>{1}));
    EXPECT_FALSE(Saga().HasPendingPostcard());
    ASSERT_TRUE(StepUntil([&] { return !collectAgain.IsOpen(); }, 180)) << "the card never reached the album button";
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());

    // The album through its button: the postcard first with its city's picture, the next road's locked.
    ASSERT_NO_FATAL_FAILURE(Tap(RoadView().GetCollectionButton()->GetGameObject()));
    auto& album = *UI().GetScreen<SagaJourneyCollectionFullScreenPopupController>();
    ASSERT_TRUE(album.IsOpen()) << "the album button opened no album";
    ASSERT_EQ(album.GetPostcardEntries().size(), 2u);
    EXPECT_EQ(album.GetPostcardEntries()[0], (SagaJourneyPostcardEntry{1, true, "SagaCityPictures/1/City1Postcard", "Lisbon"}));
    EXPECT_FALSE(album.GetPostcardEntries()[1].IsCollected);
    EXPECT_EQ(album.GetPostcardEntries()[1].PostcardId, 2);
    EXPECT_EQ(album.GetCollectionPopup()->GetCounterText(), "1/2");
    SagaPostcardCellView* card = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (ICell* cell : album.GetCollectionPopup()->GetPostcardScrollView()->GetList()->VisibleCells()) {
                auto* view = dynamic_cast<SagaPostcardCellView*>(cell);
                if (view != nullptr && view->GetGameObject().ActiveInHierarchy() && view->GetPostcardId() == 1) card = view;
            }
            return card != nullptr;
        },
        120));
    Steps(30);
    ASSERT_NO_FATAL_FAILURE(Tap(card->GetPostcardButton()->GetGameObject()));
    auto& detail = *UI().GetScreen<SagaJourneyPostcardDetailPopupController>();
    ASSERT_TRUE(detail.IsOpen()) << "the card opened no detail";
    EXPECT_EQ(detail.GetDetailPopup()->GetPostcardView()->GetPostcardSprite().Name(), "SagaCityPictures/1/City1Postcard");
    ASSERT_TRUE(StepUntil([&] { return !detail.IsShowAnimationRunning(); }, 120));
    ASSERT_NO_FATAL_FAILURE(Tap(detail.GetDetailPopup()->GetCloseButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return !detail.IsOpen(); }, 120)) << "the detail did not fly back";
    EXPECT_TRUE(card->IsPostcardVisible()) << "the grid card did not come back";
    ASSERT_NO_FATAL_FAILURE(Tap(album.GetCollectionPopup()->GetBackButton()->GetGameObject()));
    EXPECT_TRUE(StepUntil([&] { return !album.IsOpen(); }, 30));
    EXPECT_TRUE(Road().IsOpen()) << "the album's back button leaves the road open";
}

// A process lost between the win and the road: the next start has the step and its reward
// booked once, and the road then plays the step, paying nothing more, once.
TEST_F(SagaJourneyPanelE2ETest, AProcessLostBetweenTheWinAndTheRoadLosesNothingAndDoublesNothing) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    const int coinsBefore = Coins();
    ASSERT_NO_FATAL_FAILURE(TapSagaTile());
    ASSERT_NO_FATAL_FAILURE(TapContinue());
    ASSERT_NO_FATAL_FAILURE(RecordCommits());
    ASSERT_NO_FATAL_FAILURE(WinLevelByDragging());
    EXPECT_FALSE(Road().IsOpen()) << "the kill comes before the road";
    ASSERT_NO_FATAL_FAILURE(RebootAsAKillLeavesTheStore());
    EXPECT_FALSE(Road().IsOpen()) << "a new process opens the menu";
    EXPECT_EQ(Saga().CompletedStepCount(), 1) << "the won step was lost";
    EXPECT_EQ(Saga().DisplayedStepCount(), 0);
    const int coinsAfterWin = Coins();
    EXPECT_GE(coinsAfterWin, coinsBefore + STEP_REWARD) << "the step's reward was lost";

    ASSERT_NO_FATAL_FAILURE(TapSagaTile());
    EXPECT_FALSE(Road().ShouldPlayStepProgress()) << "the step has been played";
    EXPECT_EQ(Saga().DisplayedStepCount(), 1);
    EXPECT_EQ(NodeSprite(1), SagaRoadArt::CURRENT_NODE_SPRITE);
    EXPECT_EQ(Coins(), coinsAfterWin) << "the road paid the reward again";
    EXPECT_EQ(RoadView().GetCoinHolderView()->GetDisplayedCoinAmount(), coinsAfterWin);
    EXPECT_EQ(Saga().PendingRewardStepIndex(), SagaJourneyService::NO_PENDING_STEP);

    // Closed and opened again: the step is not played a second time.
    ASSERT_NO_FATAL_FAILURE(Tap(RoadView().GetBackButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return !Road().IsOpen() && MenuInteractive(); }, 300)) << "back did not return to the menu";
    ASSERT_NO_FATAL_FAILURE(TapSagaTile());
    EXPECT_FALSE(Road().ShouldPlayStepProgress());
    EXPECT_EQ(Coins(), coinsAfterWin);
}

// A process lost once the road has played a won step: the next start has the step shown and its
// reward no longer waiting, so the road neither plays the step nor raises its badge again.
TEST_F(SagaJourneyPanelE2ETest, AProcessLostAfterTheRoadPlayedTheWonStepDoesNotPlayItAgain) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(TapSagaTile());
    ASSERT_NO_FATAL_FAILURE(TapContinue());
    ASSERT_NO_FATAL_FAILURE(RecordCommits());
    ASSERT_NO_FATAL_FAILURE(WinLevelByDragging());
    ASSERT_TRUE(StepUntil([&] { return RoadShown() && !Road().ShouldPlayStepProgress(); }, 1800))
        << "the won step never finished animating";
    ASSERT_EQ(Saga().DisplayedStepCount(), 1);
    const int coinsAfterWin = Coins();
    ASSERT_NO_FATAL_FAILURE(RebootAsAKillLeavesTheStore());

    EXPECT_EQ(Saga().CompletedStepCount(), 1);
    EXPECT_EQ(Saga().DisplayedStepCount(), 1) << "the played step is forgotten and will be played again";
    EXPECT_EQ(Saga().PendingRewardStepIndex(), SagaJourneyService::NO_PENDING_STEP) << "the shown reward waits again";
    EXPECT_EQ(Coins(), coinsAfterWin);
    SagaJourneyMenuView& tile = *View().GetSagaJourneyMenuView();
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && tile.IsVisible(); }, 600)) << "the tile never showed";
    ASSERT_NO_FATAL_FAILURE(Tap(tile.GetGameObject()));
    bool badgeRose = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            int slot = 0;
            const SagaStepVariantView* variant = Road().IsOpen() ? NodeCellOf(0, slot) : nullptr;
            const SagaStepRewardView* badge = variant != nullptr ? variant->GetRewardView(0) : nullptr;
            if (badge != nullptr && badge->IsCollectedAnimationPlaying()) badgeRose = true;
            return RoadShown();
        },
        900))
        << "the tile did not open the road";
    EXPECT_FALSE(badgeRose) << "the road raised the step's paid reward again";
    EXPECT_EQ(NodeSprite(0), SagaRoadArt::COMPLETED_NODE_SPRITE);
    int slot = 0;
    EXPECT_TRUE(NodeCellOf(0, slot)->GetRewardView(0)->IsCollectedPanelShown()) << "the paid step is not drawn collected";
    EXPECT_EQ(Coins(), coinsAfterWin);
}

// A won road whose postcard is in the album: its top cell counts down to the next journey on the
// road's own timer.
TEST_F(SagaJourneyPanelE2ETest, AWonRoadWhosePostcardIsCollectedCountsDownToTheNextJourney) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(4));
    Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, 4);
    Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY, 4);
    Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY, std::string("1"));
    ASSERT_NO_FATAL_FAILURE(TapSagaTile());
    const SagaStepCellView* top = RoadList().GetCellView(1);
    ASSERT_NE(top, nullptr);
    const SagaStepVariantView& last = *top->GetActiveVariantView();
    ASSERT_TRUE(last.GetFinishView(0)->GetGameObject().ActiveSelf()) << "no finish view on a won road";
    EXPECT_FALSE(last.GetPostcardView(0)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(RoadView().GetPostcardNoticeText().empty());
    // The road ends as 2 January begins; it is noon on 27 December.
    EXPECT_EQ(last.GetFinishView(0)->GetTimerText()->GetText(), "Next journey in\n5d 12h");
    _clock.AdvanceSeconds(3600.0);
    EXPECT_TRUE(StepUntil([&] { return last.GetFinishView(0)->GetTimerText()->GetText() == "Next journey in\n5d 11h"; }, 60))
        << last.GetFinishView(0)->GetTimerText()->GetText();
}

}  // namespace
}  // namespace menutest
