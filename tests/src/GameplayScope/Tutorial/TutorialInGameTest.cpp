// The first-play tutorial in the whole application: drags on the screen, the queued popup with its
// overlay, and the Got-it button.
#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/Managers/TutorialManager.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/GameplayTestApp.h"

namespace {

namespace Keys = PlayerConfigKeyConstants;

// Every test runs against its own application and save directory, so player config written in one
// test cannot reach the next. Most tests write config keys first, then call Open, then read
// Tutorial() and Popup(), because the tutorials to run are chosen from the stored steps as the
// level starts.
class TutorialInGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        // An id can be reused, so the directory is emptied before the application is built on it.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_tutorial_app_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir, true, false);
        ASSERT_TRUE(_app->IsStarted());
    }
    void TearDown() override {
        // The application goes first, so that nothing in it still uses the directory when that is
        // removed.
        _app.reset();
        std::filesystem::remove_all(_dir);
    }

    DataScope& Data() const { return *_app->App().GetDataScope(); }
    // The manager is resolved through the gameplay scope's injector, so _scope must be set: call
    // this after Open and not while _scope is null.
    TutorialManager& Tutorial() const { return *_scope->GetDependencyInjector().GetDependency<TutorialManager>(); }

    // Starts a campaign level with a fixed board of three target words. The level index is what
    // varies between tests; the words stay the same. It can be called again in one test after
    // DestroyGameplayScope, since it replaces _scope and _level.
    void Open(int levelIndex) {
        Data().SetCurrentLevel(levelIndex);
        _scope = &_app->CreateGameplayScope(GameMode::Campaign);
        _level = MakeLevel({u"CAT", u"DOG", u"SUN"}, {u"CAT", u"DOG", u"SUN"});
        _scope->GetGameManager().StartGame(levelIndex, _level, nullptr, &_scope->GetInGameBoosterManager(), GameMode::Campaign);
        // The popup comes through a queue and is not open when StartGame returns. These steps let
        // it open, so tests can assert on it straight after Open.
        _app->Steps(60);
    }

    // Plays one finger drag over the letters and waits for its effects. Collecting holds a lock
    // while it runs, so the wait ends once no collect lock is held, or after 600 steps; the 30
    // further steps let what follows the collection settle. Without the wait, IsCollected could be
    // asked too early.
    void Drag(const std::vector<WordLetter*>& letters) {
        _app->DragLetters(letters);
        _app->StepUntil([this] { return _scope->GetCollectManager().HeldCollectLockCount() == 0; }, 600);
        _app->Steps(30);
    }

    // The result of the Try call is not passed on, so a caller that relies on the path checks the
    // vector itself, as the hand test does with its size.
    std::vector<WordLetter*> PathOf(const std::u16string& word) {
        std::vector<WordLetter*> letters;
        _scope->GetGridManager().TryGetTutorialWordPathLetters(word, letters);
        return letters;
    }

    // Looks the controller up afresh on each call. The cast gives null when the lookup yields null
    // or another controller type, so tests assert on the pointer before the first use.
    TutorialPopupController* Popup() const {
        return dynamic_cast<TutorialPopupController*>(
            _app->App().GetDependencyInjector().GetDependency<UIManager>()->GetPopupController(
                TutorialPopupController::VIEW_NAME));
    }

    // What the next start reads of the key when the process is lost now: the store's last commit.
    int StoredAfterAKill(testsupport::CommitPoints& points, int key) {
        // Commit points are numbered from zero, so the last of four is number 3. At least one must
        // exist, or the index falls below zero.
        points.Open(points.Count() - 1);
        return Data().GetPlayerConfig(key);
    }

    std::filesystem::path _dir;
    std::unique_ptr<testsupport::GameplayTestApp> _app;
    // Not owned: the application creates and destroys the scope. It dangles after
    // DestroyGameplayScope until it is set to null or Open is called again.
    GameplayScope* _scope = nullptr;
    LevelData _level;
};

TEST_F(TutorialInGameTest, LevelOneIsPlayedThroughItsForcedWordsWithTheirPopup) {
    Open(1);
    ASSERT_TRUE(Tutorial().IsForcedCollectionActive());
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Popup()->IsOpen());
    ASSERT_NE(Popup()->GetTutorialOpenData(), nullptr);
    EXPECT_EQ(Popup()->GetTutorialOpenData()->TargetWord, Tutorial().AllowedWord());
    // The two locks are separate. Here the UI is blocked while the board stays free, because the
    // player has to drag the forced word; the Got-it steps in the later tests lock the board
    // instead.
    EXPECT_TRUE(InputLock::GameplayUIInputLock().IsLocked());
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());

    // A real target word other than the allowed one is refused.
    const std::u16string allowed = Tutorial().AllowedWord();
    // Gives DOG when CAT is allowed, and CAT when DOG or SUN is. The result is a target word of
    // the level in each case, so a refusal can come only from the tutorial and not from the word
    // being unknown.
    const std::u16string other = allowed == u"CAT" ? u"DOG" : u"CAT";
    Drag(PathOf(other));
    EXPECT_FALSE(_scope->GetObjectiveService().IsCollected(other));

    // The allowed word moves on after each collection, so it is read again in every round. The
    // bound of three is the number of target words and ends the loop even if the forced step never
    // does.
    for (int word = 0; word < 3 && Tutorial().IsForcedCollectionActive(); ++word) {
        const std::u16string next = Tutorial().AllowedWord();
        Drag(PathOf(next));
        EXPECT_TRUE(_scope->GetObjectiveService().IsCollected(next)) << "forced word " << word;
    }
    EXPECT_FALSE(Tutorial().IsForcedCollectionActive());
    EXPECT_TRUE(_scope->GetGameManager().IsLevelWon());
    // The last forced word both wins the level and stores the next step. That stored value is the
    // one the level two tests write by hand.
    EXPECT_EQ(Data().GetPlayerConfig(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::UsageCount));
    EXPECT_FALSE(Popup()->IsOpen());
}

TEST_F(TutorialInGameTest, ALevelDestroyedWithoutItsResetTakesTheRunningStepAndItsBoardWithIt) {
    Open(1);
    // The reference is taken before the scope goes, because Tutorial() needs a live _scope. It
    // stays valid afterwards, as the manager outlives the gameplay scope that injects it.
    TutorialManager& tutorial = Tutorial();
    ASSERT_TRUE(tutorial.IsForcedCollectionActive());
    ASSERT_TRUE(tutorial.AreForcedWordLettersRaised());

    // No Reset is called on the level first, so the manager has to drop its step, its raised
    // letters and its UI lock in answer to the destruction alone.
    _app->DestroyGameplayScope();
    _scope = nullptr;
    EXPECT_FALSE(tutorial.IsAnyTutorialActive());
    EXPECT_FALSE(tutorial.AreForcedWordLettersRaised());
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    // Later calls from the next level find no board of the old one.
    tutorial.RefreshForcedWordHighlight();
    // These calls and the steps after them would touch freed letters if the manager still held
    // pointers into the destroyed board.
    tutorial.SetWordTutorialPathVisualsActive(true);
    _app->Steps(30);

    // Losing the level does not count as finishing the step. The stored value still stands at the
    // forced words, so the same tutorial starts again.
    Open(1);
    EXPECT_TRUE(Tutorial().IsForcedCollectionActive()) << "the stored step was kept";
}

TEST_F(TutorialInGameTest, LevelTwoWaitsForGotItBeforeTheBoardPlays) {
    // Stands in for a player who has finished level one. It must be stored before Open, which
    // starts the level that reads it.
    Data().UpdatePlayerConfig(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::UsageCount));
    Open(2);
    ASSERT_TRUE(Tutorial().IsUsageCountStepActive());
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Popup()->IsOpen());
    ASSERT_NE(Popup()->GetTutorialPopup(), nullptr);
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());
    // The same drag is made again after the click, where it collects the word. That second result
    // shows that the lock stopped this one, and not a bad path.
    Drag(PathOf(u"CAT"));
    EXPECT_FALSE(_scope->GetObjectiveService().IsCollected(u"CAT"));

    VorelButton* gotIt = Popup()->GetTutorialPopup()->GetGotItButton();
    ASSERT_NE(gotIt, nullptr);
    // Click is called on the button directly and not through a touch on the screen, so its being
    // visible has to be checked separately.
    ASSERT_TRUE(gotIt->GetGameObject().ActiveInHierarchy());
    gotIt->Click();
    _app->Steps(10);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_FALSE(Popup()->IsOpen());
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    Drag(PathOf(u"CAT"));
    EXPECT_TRUE(_scope->GetObjectiveService().IsCollected(u"CAT"));
}

TEST_F(TutorialInGameTest, AtLevelSevenBothBoosterTutorialsFollowEachOtherThroughTheQueue) {
    // With the three other tutorials stored as completed, only the two booster ones are left to
    // start at this level.
    Data().UpdatePlayerConfig(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::Completed));
    Data().UpdatePlayerConfig(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    Data().UpdatePlayerConfig(Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    Open(7);
    ASSERT_TRUE(Tutorial().IsBoosterTutorialActiveFor(BoosterType::Hint));
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Popup()->IsOpen());
    EXPECT_EQ(Popup()->GetTutorialOpenData()->Step, TutorialPopupStep::HintBoosterInfo);
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());

    Popup()->GetTutorialPopup()->GetGotItButton()->Click();
    _app->Steps(10);
    // The second tutorial follows from the click alone, without a new StartGame. Its popup uses
    // the same controller, so the step in the open data is what tells the two apart.
    ASSERT_TRUE(Tutorial().IsBoosterTutorialActiveFor(BoosterType::Firework));
    ASSERT_TRUE(Popup()->IsOpen());
    EXPECT_EQ(Popup()->GetTutorialOpenData()->Step, TutorialPopupStep::FireworkBoosterInfo);

    Popup()->GetTutorialPopup()->GetGotItButton()->Click();
    _app->Steps(10);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_FALSE(Popup()->IsOpen());
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
}

// A tutorial step done is on disk at once: a process lost right after, before the level's next
// save, does not show the step again.
TEST_F(TutorialInGameTest, AStepDoneInALevelIsKeptByAKillBeforeTheLevelsNextSave) {
    Data().UpdatePlayerConfig(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::UsageCount));
    Open(2);
    ASSERT_TRUE(Tutorial().IsUsageCountStepActive());
    // Set up before the click, so that the commit the click causes is among the points. The
    // directory lies inside _dir and is removed with it.
    testsupport::CommitPoints points(_dir / "points");
    Popup()->GetTutorialPopup()->GetGotItButton()->Click();
    _app->Steps(10);
    // The step has to be over in memory first; only then does the stored value say whether its end
    // was committed too.
    ASSERT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_EQ(StoredAfterAKill(points, Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::Completed))
        << "the usage-count step comes back after a kill";
}

// The booster tutorials store their end as they start, so that one seen is never shown again.
TEST_F(TutorialInGameTest, ABoosterTutorialStartedIsKeptByAKill) {
    Data().UpdatePlayerConfig(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::Completed));
    Data().UpdatePlayerConfig(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    Data().UpdatePlayerConfig(Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    // Set up before Open, unlike in the test above, because this tutorial stores its end while the
    // level starts. No button is clicked before the stored value is read.
    testsupport::CommitPoints points(_dir / "points");
    Open(5);
    ASSERT_TRUE(Tutorial().IsBoosterTutorialActiveFor(BoosterType::Hint));
    EXPECT_EQ(StoredAfterAKill(points, Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY), static_cast<int>(TutorialPhaseEnum::Completed))
        << "the hint tutorial comes back after a kill";
}

}  // namespace

// The booster a tutorial lifts above the dimmed board stays where the bottom bar put it, level
// with the other booster still in the bar: it never lands on the tiles it is about.
TEST_F(TutorialInGameTest, ABoosterLiftedByItsTutorialStaysInTheBottomBarOffTheBoard) {
    Data().UpdatePlayerConfig(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::Completed));
    Data().UpdatePlayerConfig(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    Data().UpdatePlayerConfig(Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    Open(7);
    UIManager& ui = *_app->App().GetDependencyInjector().GetDependency<UIManager>();
    // The layout is brought up to date first, since a booster that has just been lifted may still
    // have old corners. Corners 0 and 2 lie diagonally opposite, so half the sum of their heights
    // is the middle: 100 and 300 give 200.
    const auto middleY = [&ui](BoosterType type) {
        engine::ui::Canvas::ForceUpdateCanvases();
        const auto corners = ui.GetBoosterViewRectTransform(type)->GetWorldCorners();
        return (corners[0].y + corners[2].y) / 2.0f;
    };
    // Takes the lowest tile position on the three by three board. It starts from the largest float
    // so that the first tile found replaces it, and skips cells without a tile.
    const auto boardBottom = [this] {
        float bottom = std::numeric_limits<float>::max();
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                if (WordLetter* tile = _app->Tile(x, y)) {
                    bottom = std::min(bottom, _scope->GetGridManager().GetLetterWorldPosition(*tile).y);
                }
            }
        }
        return bottom;
    };
    // The pairs follow the order of the queue: hint first, then firework. The click at the end of
    // each round starts the next tutorial, so in the second round the hint booster must be back in
    // the bar to serve as the measure.
    for (const auto& [lifted, inBar] :
         {std::pair{BoosterType::Hint, BoosterType::Firework}, std::pair{BoosterType::Firework, BoosterType::Hint}}) {
        ASSERT_TRUE(Tutorial().IsBoosterTutorialActiveFor(lifted));
        EXPECT_NEAR(middleY(lifted), middleY(inBar), 1.0f) << "the lifted booster left the bar";
        EXPECT_LT(middleY(lifted), boardBottom()) << "the lifted booster stands over the board";
        Popup()->GetTutorialPopup()->GetGotItButton()->Click();
        _app->Steps(10);
    }
}

// The hand of a forced word starts a moment after the level opens. A finger already on the
// board by then keeps its own selection: the hand lights no tile under it and waits for the
// release before it traces the word.
TEST_F(TutorialInGameTest, AHandDueWhileTheFingerIsOnTheBoardWaitsForTheRelease) {
    // This repeats Open but runs only two steps. The 60 steps of Open could let the hand start
    // before the finger is down.
    Data().SetCurrentLevel(1);
    _scope = &_app->CreateGameplayScope(GameMode::Campaign);
    _level = MakeLevel({u"CAT", u"DOG", u"SUN"}, {u"CAT", u"DOG", u"SUN"});
    _scope->GetGameManager().StartGame(1, _level, nullptr, &_scope->GetInGameBoosterManager(), GameMode::Campaign);
    _app->Steps(2);
    ASSERT_TRUE(Tutorial().IsForcedCollectionActive());
    const std::vector<WordLetter*> word = PathOf(Tutorial().AllowedWord());
    // At least three letters are needed: word[0] goes under the finger, word[1] shows the hand at
    // work later, and the loop needs tiles to check.
    ASSERT_GE(word.size(), 3u);
    // Presses on the first letter only, and the false leaves the finger down, so the selection
    // stays at one tile.
    _app->DragThrough({_app->LetterScreenPosition(*word[0])}, false);
    _app->Steps(90);  // past the hand's start delay, the finger still down
    EXPECT_EQ(word[0]->State(), WordLetterState::Selected) << "the hand unlit the tile under the finger";
    for (size_t i = 1; i < word.size(); ++i) {
        EXPECT_EQ(word[i]->State(), WordLetterState::Default) << "the hand lit tile " << i << " during the touch";
    }
    _app->Backend().PointerUp(_app->LetterScreenPosition(*word[0]));
    // The touch selected only the first tile and has ended, so a selected second tile can come
    // only from the hand. The state is polled because the hand lights the tiles in turn and the
    // exact step is not fixed.
    EXPECT_TRUE(_app->StepUntil([&] { return word[1]->State() == WordLetterState::Selected; }, 300))
        << "the hand never traced the word after the release";
}
