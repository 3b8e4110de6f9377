// Level 1 won by drags through the real input path on a fresh install, then the menu's
// level-completed screen: its timeline and reward chain run to their end with every lock given
// back, the back button is tapped where it is drawn, and the menu state offers the next level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlow.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "engine/ui/Camera.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace {

// Plays level 1 after a fresh launch by feeding pointer events to the backend, then follows the
// level-completed screen to its end and back to the menu state. WinLevel picks the next word from
// the tutorial or the objectives, LivePath turns it into screen points through Screen, and the
// points are queued as one drag. Queued events are only worked off while frames are stepped, so
// each round drains the queue and waits for the collect locks before the next word is chosen. The
// gameplay scope is fetched again each round because it can be gone after the win.
class LevelCompletedE2ETest : public menutest::MenuTestApp {
protected:
    // The grid answers in world space and the pointer works in screen space, so the position goes
    // through the main camera and the depth is dropped. It is the letter's position at the time of
    // the call, so a path has to be built right before its drag.
    static engine::Vector2 Screen(GameplayScope& scope, const WordLetter& letter) {
        const engine::Vector3 world = scope.GetGridManager().GetLetterWorldPosition(letter);
        const engine::Vector3 screen = engine::ui::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // The tiles of a word a player can still swipe: the tutorial's own path for a forced word.
    std::vector<engine::Vector2> LivePath(GameplayScope& scope, const std::u16string& word) const {
        std::vector<engine::Vector2> points;
        const auto* tutorial = scope.GetDependencyInjector().GetDependency<TutorialManager>();
        std::vector<WordLetter*> letters;
        // A forced word uses the tutorial's own tiles, without the live check below. If the grid
        // finds no such path, the ordinary search still gets its turn.
        if (tutorial->IsForcedCollectionActive() && scope.GetGridManager().TryGetTutorialWordPathLetters(word, letters)) {
            for (WordLetter* letter : letters) points.push_back(Screen(scope, *letter));
            return points;
        }
        for (const WordPath& path : scope.GetWordPathService().CurrentResult()->GetPaths(word)) {
            // Drops the points of a path that was rejected halfway; otherwise the drag would start
            // on its tiles.
            points.clear();
            bool live = true;
            for (const Vorel2Int& cell : path) {
                WordLetter* letter = nullptr;
                // The order matters: the letter is only dereferenced after the lookup succeeded,
                // and one dead tile short-circuits the rest of the path.
                live = live && scope.GetGridManager().TryGetWordLetterAtCell(cell, letter) && letter->IsLive() &&
                       letter->Cell()->IsActive();
                if (live) points.push_back(Screen(scope, *letter));
            }
            if (live) return points;
        }
        // An empty result means that no path is fully live; WinLevel turns it into a failure.
        return {};
    }

    void WinLevel() {
        // At most 40 words are tried, so a word that is never accepted cannot loop forever.
        // Running out is no failure here; the caller's wait for the menu reports it.
        for (int guard = 0; guard < 40 && Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon(); ++guard) {
            GameplayScope& scope = *Gameplay();
            const auto* tutorial = scope.GetDependencyInjector().GetDependency<TutorialManager>();
            const auto pending = scope.GetObjectiveService().PendingTargetWords();
            const std::u16string word = tutorial->IsForcedCollectionActive() ? tutorial->AllowedWord()
                                        : pending.empty()                    ? std::u16string()
                                                                             : pending.front();
            if (word.empty()) break;
            const std::vector<engine::Vector2> points = LivePath(scope, word);
            ASSERT_FALSE(points.empty()) << "no live path for a pending word";
            // One frame boundary goes before each later event. A word of four tiles gives one
            // press, three moves and one release, with four NextFrame calls between them.
            _backend->PointerDown(points.front());
            for (size_t i = 1; i < points.size(); ++i) {
                _backend->NextFrame();
                _backend->PointerMove(points[i]);
            }
            _backend->NextFrame();
            _backend->PointerUp(points.back());
            ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 200));
            // A missing gameplay scope counts as done, since the last word may already have led
            // out of the level; testing it first also avoids a null dereference.
            ASSERT_TRUE(StepUntil(
                [&] { return Gameplay() == nullptr || Gameplay()->GetCollectManager().HeldCollectLockCount() == 0; }, 600));
        }
    }
};

TEST_F(LevelCompletedE2ETest, WinningLevelOneShowsTheLevelCompletedScreenItsChainAndTheWayBackToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "a first launch goes into level 1";
    ASSERT_EQ(Gameplay()->CurrentLevelIndex(), 1);
    const int coinsBefore = Data().GetInventoryItemAmount(1);
    ASSERT_NO_FATAL_FAILURE(WinLevel());
    ASSERT_TRUE(StepUntil([&] { return MenuReady(); }, 6000)) << "the win never reached the menu";
    ASSERT_EQ(Menu()->Source(), "level_completed");
    ASSERT_TRUE(StepUntil([&] { return Panel().IsOpen() && View().IsLevelCompletedState(); }, 600));
    LevelWinFlow* flow = Panel().GetLevelWinFlow();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->IsLevelWinFlowActive()) << "the screen did not play its timeline";
    // The stored progress already includes this win while the bar still shows the value before it:
    // with 1 stored, the bar starts at 0 and reaches 1 by the end of the flow.
    const int progress = Data().GetLevelEndProgress();
    ASSERT_GE(progress, 1) << "the win was not counted on the level-end bar";
    EXPECT_EQ(View().GetLevelEndProgressBar()->CurrentProgress(), progress - 1) << "the bar starts one short of the win";
    EXPECT_FALSE(View().IsLevelWinAnimationComplete());

    ASSERT_TRUE(StepUntil([&] { return View().IsLevelWinAnimationComplete(); }, 60 * 90))
        << "the level-completed flow never ended";
    EXPECT_EQ(View().GetLevelEndProgressBar()->CurrentProgress(), progress);
    EXPECT_FALSE(View().IsNextChapterLevelCompleted());
    EXPECT_TRUE(View().GetStartLevelMenuView()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(View().GetStartLevelMenuView()->GetTransform().LocalScale().x, 1.0f);
    VorelButton* back = View().GetBackToMainMenuButton();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(UI().IsAnyPopupOpen()) << "the chain left a popup open";
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked()) << "a lock outlived the flow";
    EXPECT_EQ(Data().GetInventoryItemAmount(1), coinsBefore) << "coins booked without a full bar";
    EXPECT_TRUE(Panel().CanReturnFromLevelCompletedState());

    // The back button, tapped where it is drawn, hides the screen and brings the menu state.
    ASSERT_NO_FATAL_FAILURE(Tap(back->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && View().IsMenuState(); }, 600))
        << "the way back never reached the menu";
    EXPECT_FALSE(back->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(View().GetStartLevelMenuView()->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(View().GetSettingsButton()->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Data().GetCurrentLevel(), 2);
}

}  // namespace
