// The gameplay tutorials on a real board: forced words of level 1, the usage-count step of
// level 2, the daily-puzzle steps, the single-tap notice and the wrong-move hint.
#include <algorithm>

#include <gtest/gtest.h>

#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TutorialHand.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "engine/io/TextUtf.h"
#include "tests/support/TutorialTestScope.h"

namespace {

namespace Keys = PlayerConfigKeyConstants;
using tutorialtest::TutorialFixture;

class TutorialManagerTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        // Fixed here so that the booster tests know their levels: below 5 no booster is due, and
        // at 7 both are.
        RemoteValues::BoosterData.HintFirstLevel = 5;
        RemoteValues::BoosterData.FireworkFirstLevel = 7;
    }

    // Three horizontal words, one per row.
    void BuildThreeWordBoard(GameMode mode = GameMode::Campaign) {
        _level = MakeLevel({u"CAT", u"DOG", u"SUN"}, {u"CAT", u"DOG", u"SUN"});
        _scope->Build(_level, mode);
        // The display order comes from the built grid, so the tests name words by their place in
        // _order and not by their text. The level is kept as a member because Start passes it on
        // again.
        _order = Grid().GetTargetWordsInDisplayOrder();
        ASSERT_EQ(_order.size(), 3u);
    }

    // Without a save the level counts as freshly opened; with one, the words collected in it
    // decide where the tutorial resumes.
    void Start(const LevelProgressSaveData* save = nullptr) { Tutorial().TryStartGameplayTutorial(_level, save, Grid()); }

    // Returns null when the cell holds no letter, because the variable is then left as it was set.
    WordLetter* LetterAt(int x, int y) {
        WordLetter* letter = nullptr;
        Grid().TryGetWordLetterAtCell({x, y}, letter);
        return letter;
    }

    // The collected list is optional and has to be created even when it stays empty. A save holds
    // UTF-8 while the board works in UTF-16, hence the conversion.
    static LevelProgressSaveData SaveWith(const std::vector<std::u16string>& collected) {
        LevelProgressSaveData save;
        save.CollectedTargetWords.emplace();
        for (const auto& word : collected) save.CollectedTargetWords->push_back(engine::text::Utf16ToUtf8(word));
        return save;
    }

    LevelData _level;
    std::vector<std::u16string> _order;
};

TEST_F(TutorialManagerTest, LevelOneForcesItsWordsInTurnThenStoresTheUsageCountStep) {
    BuildThreeWordBoard();
    Start();

    // First: the first word in display order (all are horizontal); second: the last; third: the rest.
    ASSERT_EQ(Tutorial().ForcedWords(), (std::vector<std::u16string>{_order[0], _order[2], _order[1]}));
    EXPECT_TRUE(Tutorial().IsForcedCollectionActive());
    EXPECT_TRUE(Tutorial().IsAnyTutorialActive());
    EXPECT_EQ(Tutorial().AllowedWord(), _order[0]);
    EXPECT_TRUE(Tutorial().IsAllowedWord(_order[0]));
    EXPECT_FALSE(Tutorial().IsAllowedWord(_order[1]));  // a real target word, still refused
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::FirstWord));
    // The interface is locked while words are forced, and the check after the third word makes
    // sure that the lock is given back.
    EXPECT_TRUE(InputLock::GameplayUIInputLock().IsLocked());
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::ForcedSwipeWord);
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->TargetWord, _order[0]);
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->ForcedWordIndex, 0);
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Source, "TutorialManager");
    EXPECT_TRUE(Tutorial().AreForcedWordLettersRaised());
    // One raised tile for each letter of the three-letter word.
    EXPECT_EQ(Tutorial().RaisedTutorialLetters().size(), 3u);

    Collect(_order[0]);
    // The forced list is _order[0], _order[2], _order[1], so the second word to swipe is the last
    // one on display.
    EXPECT_EQ(Tutorial().AllowedWord(), _order[2]);
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::SecondWord));
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->ForcedWordIndex, 1);
    EXPECT_NE(Tutorial().GetTutorialHand(), nullptr);  // second word: the hand starts at once

    Collect(_order[2]);
    EXPECT_EQ(Tutorial().AllowedWord(), _order[1]);
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::ThirdWord));
    EXPECT_FALSE(Tutorial().ShownPopupOpenData().has_value());  // the third word plays without popup
    EXPECT_FALSE(Tutorial().AreForcedWordLettersRaised());

    Collect(_order[1]);
    EXPECT_FALSE(Tutorial().IsForcedCollectionActive());
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_TRUE(Tutorial().AllowedWord().empty());
    // Level 1 ends at UsageCount and not at Completed, because one step is left for level 2.
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::UsageCount));
    // Both locks are checked, since one left behind would keep the player from playing on after
    // the tutorial.
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_EQ(Tutorial().GetTutorialHand(), nullptr);
}

TEST_F(TutorialManagerTest, WordsOtherThanTheAllowedOneChangeNothing) {
    BuildThreeWordBoard();
    Start();
    // Both the start and the end of a collection are reported for a word that is not allowed.
    // Neither may lower the tiles, move to the next word or store a step.
    Tutorial().OnForcedTargetWordCollectStarted(_order[1]);
    Tutorial().OnForcedTargetWordCollected(_order[1]);
    EXPECT_EQ(Tutorial().AllowedWord(), _order[0]);
    EXPECT_TRUE(Tutorial().AreForcedWordLettersRaised());
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::FirstWord));
}

TEST_F(TutorialManagerTest, OnlyTheRaisedForcedWordTilesCanBeSelected) {
    BuildThreeWordBoard();
    // The overlay restricts nothing until tiles are raised, so any letter can be selected before
    // the start.
    EXPECT_TRUE(Tutorial().CanSelectLetterThroughTutorialOverlay(LetterAt(0, 0)));  // nothing raised yet
    Start();
    const std::vector<WordLetter*> raised = Tutorial().RaisedTutorialLetters();
    ASSERT_FALSE(raised.empty());
    for (WordLetter* letter : raised) EXPECT_TRUE(Tutorial().CanSelectLetterThroughTutorialOverlay(letter));
    // Counted so that the loop cannot pass without refusing anything: nine tiles less the three
    // raised ones leave six.
    int refused = 0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            WordLetter* letter = LetterAt(x, y);
            if (std::find(raised.begin(), raised.end(), letter) != raised.end()) continue;
            EXPECT_FALSE(Tutorial().CanSelectLetterThroughTutorialOverlay(letter));
            ++refused;
        }
    }
    EXPECT_EQ(refused, 6);
    EXPECT_FALSE(Tutorial().CanSelectLetterThroughTutorialOverlay(nullptr));

    // Accepting the word lowers the tiles at once: the board is free during the flight.
    Tutorial().OnForcedTargetWordCollectStarted(_order[0]);
    EXPECT_TRUE(Tutorial().CanSelectLetterThroughTutorialOverlay(LetterAt(0, 0)));
    // The popup goes at the same moment as the raised tiles, when the word is accepted and not
    // when its flight ends.
    EXPECT_FALSE(Tutorial().ShownPopupOpenData().has_value());
}

TEST_F(TutorialManagerTest, ARestartResumesAtTheFirstForcedWordNotInTheSave) {
    BuildThreeWordBoard();
    // The save lists the two words in another order than they are forced in. Only their presence
    // counts: places 0 and 1 of the forced list are done, so the tutorial resumes at place 2,
    // which is _order[1].
    const LevelProgressSaveData save = SaveWith({_order[2], _order[0]});
    Start(&save);
    EXPECT_EQ(Tutorial().CurrentForcedWordIndex(), 2);
    EXPECT_EQ(Tutorial().AllowedWord(), _order[1]);
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::ThirdWord));
    EXPECT_FALSE(Tutorial().ShownPopupOpenData().has_value());

    // The third word's hand waits 5 s.
    Frames(60, 0.05);
    // 60 frames of 0.05 s make 3 s, still short of the 5 s wait.
    EXPECT_EQ(Tutorial().GetTutorialHand(), nullptr);
    // Another 2.5 s bring the total to 5.5 s, past the wait.
    Frames(50, 0.05);
    ASSERT_NE(Tutorial().GetTutorialHand(), nullptr);
    EXPECT_EQ(Tutorial().GetTutorialHand()->PathLetters().size(), 3u);
}

TEST_F(TutorialManagerTest, ASaveWithEveryForcedWordStoresTheUsageCountAndStartsNothing) {
    BuildThreeWordBoard();
    // Nothing is collected in this test; the step moves on from the words in the save alone.
    const LevelProgressSaveData save = SaveWith(_order);
    Start(&save);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::UsageCount));
    EXPECT_TRUE(Tutorial().IsGameplayTutorialPendingForCurrentLevel());  // still level 1
}

TEST_F(TutorialManagerTest, ASingleWordWithoutAHorizontalPathIsForcedOnceThenTheUsageCountIsStored) {
    // The letters stand in a single column, so CAT can be read only vertically. The forced list
    // then holds just this word instead of three.
    _level = MakeLevel({u"T", u"A", u"C"}, {u"CAT"});
    _scope->Build(_level, GameMode::Campaign);
    Start();
    ASSERT_EQ(Tutorial().ForcedWords(), (std::vector<std::u16string>{u"CAT"}));
    Collect(u"CAT");
    EXPECT_FALSE(Tutorial().IsForcedCollectionActive());
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::UsageCount));
}

TEST_F(TutorialManagerTest, SavesRecordTheForcedWordProgressBeforeTheFlightEnds) {
    BuildThreeWordBoard();
    Start();
    // The step to store is worked out from the words passed in, although no collection has been
    // reported. One word done gives SecondWord, and all three give UsageCount.
    Tutorial().PersistTutorialStateForSave({_order[0]});
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::SecondWord));
    Tutorial().PersistTutorialStateForSave(_order);
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::UsageCount));
    // Outside forced collection a save stores nothing.
    Tutorial().CleanupGameplayTutorialRuntime();
    // The stored step is overwritten with 0, so that any write by the save after it would show.
    Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, 0);
    Tutorial().PersistTutorialStateForSave(_order);
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), 0);
}

TEST_F(TutorialManagerTest, LevelTwoShowsTheUsageCountStepUntilGotIt) {
    // The step is pending only when both parts match: UsageCount is stored and the level is 2.
    Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::UsageCount));
    SetLevel(2);
    EXPECT_TRUE(Tutorial().IsGameplayTutorialPendingForCurrentLevel());
    BuildThreeWordBoard();
    Start();
    EXPECT_TRUE(Tutorial().IsUsageCountStepActive());
    EXPECT_TRUE(Tutorial().IsAnyTutorialActive());
    EXPECT_FALSE(Tutorial().IsForcedCollectionActive());
    EXPECT_NE(Tutorial().RaisedUsageCountLetter(), nullptr);
    // This step is for reading, so the board is locked together with the interface, and the button
    // is what releases them.
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_TRUE(InputLock::GameplayUIInputLock().IsLocked());
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::UsageCountInfo);

    Tutorial().OnTutorialGotItClicked();
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_EQ(Tutorial().RaisedUsageCountLetter(), nullptr);
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    // Completed is stored on the button and not when the step is shown.
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::Completed));
    EXPECT_FALSE(Tutorial().IsGameplayTutorialPendingForCurrentLevel());
}

TEST_F(TutorialManagerTest, TheFirstPlayTutorialStartsOnlyWhereItsStepBelongs) {
    struct Case {
        int level;
        GameplayTutorialStep step;
        bool pending;
        bool starts;
    };
    // Level 1 takes the forced-word steps and level 2 only the usage count. A step stored for
    // another level is neither pending nor started, as with FirstWord at level 2 or UsageCount at
    // level 3.
    const Case cases[] = {
        {1, GameplayTutorialStep::Completed, false, false}, {2, GameplayTutorialStep::FirstWord, false, false},
        {2, GameplayTutorialStep::Completed, false, false}, {3, GameplayTutorialStep::UsageCount, false, false},
        {1, GameplayTutorialStep::SecondWord, true, true},
    };
    BuildThreeWordBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " step " << static_cast<int>(c.step));
        // The board is shared by all cases, so whatever a case started is cleaned up before the
        // next one; otherwise a running tutorial would be taken for a new start.
        Tutorial().CleanupGameplayTutorialRuntime();
        SetLevel(c.level);
        Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(c.step));
        EXPECT_EQ(Tutorial().IsGameplayTutorialPendingForCurrentLevel(), c.pending);
        Start();
        EXPECT_EQ(Tutorial().IsAnyTutorialActive(), c.starts);
    }
}

TEST_F(TutorialManagerTest, CleaningUpTheLevelReleasesEveryLockAndForgetsTheStep) {
    BuildThreeWordBoard();
    Start();
    ASSERT_TRUE(InputLock::GameplayUIInputLock().IsLocked());
    Tutorial().CleanupGameplayTutorialRuntime();
    // Only what is running is dropped: the tiles, the lock and the popup. The progress in the
    // player config is left untouched.
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_FALSE(Tutorial().AreForcedWordLettersRaised());
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    EXPECT_FALSE(Tutorial().ShownPopupOpenData().has_value());
    // The stored step stays for the next start.
    EXPECT_EQ(Stored(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), static_cast<int>(GameplayTutorialStep::FirstWord));
}

// ---- single-letter taps ----

TEST_F(TutorialManagerTest, TheFifthSingleTapInARowShowsTheSwipeNoticeAndStartsAgain) {
    // The first-play tutorial is marked as done, because taps during a tutorial are not counted.
    Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::Completed));
    std::vector<std::string> notices;
    auto connection =
        Tutorial().OnGridTopNotificationRequested.Subscribe([&](float, const std::string& key) { notices.push_back(key); });

    for (int i = 0; i < 4; ++i) Tutorial().TryShowSingleLetterTapTutorial(1.0f);
    EXPECT_EQ(Stored(Keys::SINGLE_LETTER_TAP_COUNT_KEY), 4);
    EXPECT_TRUE(notices.empty());
    Tutorial().TryShowSingleLetterTapTutorial(1.0f);
    EXPECT_EQ(notices, (std::vector<std::string>{"id_intro_swipe"}));
    // The notice sets the count back to 0, so the next one needs five more taps in a row.
    EXPECT_EQ(Stored(Keys::SINGLE_LETTER_TAP_COUNT_KEY), 0);

    // Four taps, a swipe, four taps: nothing.
    for (int i = 0; i < 4; ++i) Tutorial().TryShowSingleLetterTapTutorial(1.0f);
    Tutorial().ResetSingleLetterTapCount();
    for (int i = 0; i < 4; ++i) Tutorial().TryShowSingleLetterTapTutorial(1.0f);
    // Eight taps in total would have been enough without the reset between them, so the one notice
    // is still the first.
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(Stored(Keys::SINGLE_LETTER_TAP_COUNT_KEY), 4);
}

TEST_F(TutorialManagerTest, SingleTapsCountNeitherAboveLevelTenNorInDailyLevelsNorDuringATutorial) {
    BuildThreeWordBoard();
    // Returns the count stored after five taps. A 0 can mean that the taps were ignored or that
    // the fifth showed the notice and reset the count, so the number of notices is needed to tell
    // the two apart.
    auto fiveTaps = [&] {
        Store(Keys::SINGLE_LETTER_TAP_COUNT_KEY, 0);
        for (int i = 0; i < 5; ++i) Tutorial().TryShowSingleLetterTapTutorial(1.0f);
        return Stored(Keys::SINGLE_LETTER_TAP_COUNT_KEY);
    };
    int notices = 0;
    auto connection = Tutorial().OnGridTopNotificationRequested.Subscribe([&](float, const std::string&) { ++notices; });

    SetLevel(11);
    EXPECT_EQ(fiveTaps(), 0);
    SetLevel(10);
    // Level 10 is still within the range, so it is the running daily session alone that stops the
    // counting.
    _scope->_daily->BeginSession(_order);
    EXPECT_EQ(fiveTaps(), 0);
    _scope->_daily->EndSession();
    SetLevel(1);
    Start();  // the forced words run
    ASSERT_TRUE(Tutorial().IsAnyTutorialActive());
    EXPECT_EQ(fiveTaps(), 0);
    // No notice in the three cases proves that their zeros come from ignored taps and not from a
    // reset.
    EXPECT_EQ(notices, 0);
    // The forced words would still suppress the taps, so they are cleaned up before the case that
    // has to count.
    Tutorial().CleanupGameplayTutorialRuntime();
    SetLevel(10);
    // The result is not looked at, because it is 0 here too; the notice below shows that the taps
    // counted.
    fiveTaps();
    EXPECT_EQ(notices, 1);
}

// ---- wrong-move hint ----

TEST_F(TutorialManagerTest, EightWrongMovesShowTheHintOnTheTopmostUnrevealedWord) {
    Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::Completed));
    SetLevel(10);
    BuildThreeWordBoard();
    // One short of the eight that are needed. The refresh that follows must therefore show
    // nothing.
    for (int i = 0; i < 7; ++i) Tutorial().RegisterWrongMove(Grid());
    EXPECT_FALSE(Tutorial().ShouldRefreshTutorialPathVisuals());
    Tutorial().RefreshForcedWordHighlight();
    EXPECT_FALSE(Tutorial().IsWrongMoveHintActive());

    // The eighth move makes a refresh due, and the hint is expected once
    // RefreshForcedWordHighlight has run.
    Tutorial().RegisterWrongMove(Grid());
    EXPECT_TRUE(Tutorial().ShouldRefreshTutorialPathVisuals());
    Tutorial().RefreshForcedWordHighlight();
    ASSERT_TRUE(Tutorial().IsWrongMoveHintActive());
    // The expected word is asked of the target board itself, so the test does not depend on which
    // word the layout puts on top.
    TargetWordLetter* letter = nullptr;
    TargetWord* topmost = nullptr;
    ASSERT_TRUE(Grid().TargetWordBoard()->TryGetTopmostUnrevealedTargetWordFirstLetter(letter, topmost));
    EXPECT_EQ(Tutorial().WrongMoveHintWord(), topmost->Word());
    // Showing the hint uses up the count, so the next hint needs eight new wrong moves.
    EXPECT_EQ(Tutorial().WrongMoveCount(), 0);
    ASSERT_NE(Tutorial().GetTutorialHand(), nullptr);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());  // the hint is no tutorial step

    // While shown, wrong moves are not counted; an accepted word takes the hint away.
    Tutorial().RegisterWrongMove(Grid());
    EXPECT_EQ(Tutorial().WrongMoveCount(), 0);
    // Pausing only deactivates the hand's object and keeps the hint. HideWrongMoveHint below
    // removes the hand altogether, and the getter then returns null.
    Tutorial().SetWordTutorialPathVisualsActive(false);
    EXPECT_FALSE(Tutorial().GetTutorialHand()->GetGameObject().ActiveSelf());
    Tutorial().SetWordTutorialPathVisualsActive(true);
    EXPECT_TRUE(Tutorial().GetTutorialHand()->GetGameObject().ActiveSelf());
    Tutorial().HideWrongMoveHint();
    EXPECT_FALSE(Tutorial().IsWrongMoveHintActive());
    EXPECT_TRUE(Tutorial().WrongMoveHintWord().empty());
    EXPECT_EQ(Tutorial().GetTutorialHand(), nullptr);
}

TEST_F(TutorialManagerTest, WrongMovesAreNotCountedAboveLevelTenOrInDailyLevels) {
    Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::Completed));
    BuildThreeWordBoard();
    SetLevel(11);
    // Eight moves would be enough for a hint at a level that counts them.
    for (int i = 0; i < 8; ++i) Tutorial().RegisterWrongMove(Grid());
    EXPECT_EQ(Tutorial().WrongMoveCount(), 0);
    SetLevel(3);
    // Level 3 is within the range, so only the daily session can be the reason that nothing is
    // counted.
    _scope->_daily->BeginSession(_order);
    for (int i = 0; i < 8; ++i) Tutorial().RegisterWrongMove(Grid());
    EXPECT_EQ(Tutorial().WrongMoveCount(), 0);
}

// ---- daily puzzle ----

class DailyPuzzleTutorialTest : public TutorialManagerTest {
protected:
    // The first-play tutorial is stored as completed, so that a daily step is the only thing that
    // can start. The daily step itself is left to each test.
    void SetUp() override {
        TutorialManagerTest::SetUp();
        Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::Completed));
        SetLevel(12);
        // Every booster tutorial is done, so nothing follows the daily steps.
        Store(Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
        Store(Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    }
    // The board has to be built before the session begins, because the session takes its words
    // from the grid in display order.
    void BuildDaily(std::vector<std::u16string> rows, std::vector<std::u16string> words) {
        _level = MakeLevel(std::move(rows), words);
        _scope->Build(_level, GameMode::DailyPuzzle);
        _scope->_daily->BeginSession(Grid().GetTargetWordsInDisplayOrder());
    }
};

TEST_F(DailyPuzzleTutorialTest, TheForcedWordLeadsToTheGemInformationAndGotItCompletesIt) {
    Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::FirstWord));
    BuildDaily({u"CAT", u"DOGS"}, {u"CAT", u"DOGS"});
    EXPECT_FALSE(Tutorial().IsDailyPuzzleTutorialCompleted());
    Tutorial().TryStartDailyPuzzleLevelTutorial(Grid());

    ASSERT_TRUE(Tutorial().IsDailyPuzzleForcedWordStepActive());
    EXPECT_EQ(Tutorial().AllowedWord(), Grid().GetDailyPuzzleTutorialForcedWord());
    // CAT has three letters and DOGS four.
    EXPECT_EQ(Tutorial().AllowedWord(), u"CAT");  // the shortest with a horizontal path
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_TRUE(Tutorial().ShownPopupOpenData()->IsDailyPuzzleSwipe);
    EXPECT_NE(Tutorial().GetTutorialHand(), nullptr);           // the daily hand starts at once
    EXPECT_EQ(Grid().BoardSortingLayerName(), "UpperOverlay");  // the whole play area is raised

    // The word is entered in the objectives by hand, so that the save further down finds it among
    // the collected words. The start and the end of the collection are also reported separately,
    // to look at the state in between.
    _scope->_objectives->TryCollect(u"CAT");
    Tutorial().OnForcedTargetWordCollectStarted(u"CAT");
    // From the accepted word on, the gem has to land in the bottom row; the rule returns to Random
    // when the step is completed.
    EXPECT_EQ(_scope->_gem->GemPlacementRule(), DailyPuzzleGemPlacementRule::BottomRow);
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_FALSE(Tutorial().ShownPopupOpenData().has_value());
    Tutorial().PersistTutorialStateForSave(_scope->_objectives->GetCollectedTargetWords());
    // A save during the flight already stores the gem step, so a restart at this moment does not
    // force the word again.
    EXPECT_EQ(Stored(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY), static_cast<int>(DailyPuzzleTutorialStep::GemInfo));

    Tutorial().OnForcedTargetWordCollected(u"CAT");
    EXPECT_TRUE(Tutorial().IsDailyPuzzleGemInfoStepActive());
    EXPECT_TRUE(Tutorial().IsAnyTutorialActive());
    // The play area goes back to its own layer as soon as the forced word is done, before the
    // information is shown.
    EXPECT_EQ(Grid().BoardSortingLayerName(), "Board");
    EXPECT_FALSE(Tutorial().ShownPopupOpenData().has_value());  // the information waits 0.6 s
    // 10 frames of 0.05 s make 0.5 s, just under the wait of 0.6 s.
    Frames(10, 0.05);
    EXPECT_FALSE(Tutorial().ShownPopupOpenData().has_value());
    // Four more frames bring it to 0.7 s.
    Frames(4, 0.05);
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::DailyPuzzleGemInfo);
    // Both locks must hold at this point, because the information is closed by its button and not
    // by a move on the board.
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_TRUE(InputLock::GameplayUIInputLock().IsLocked());

    Tutorial().OnTutorialGotItClicked();
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_TRUE(Tutorial().IsDailyPuzzleTutorialCompleted());
    EXPECT_EQ(Stored(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY), static_cast<int>(DailyPuzzleTutorialStep::Completed));
    EXPECT_EQ(_scope->_gem->GemPlacementRule(), DailyPuzzleGemPlacementRule::Random);
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
}

TEST_F(DailyPuzzleTutorialTest, ARestartAtTheGemStepShowsItAtOnce) {
    Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::GemInfo));
    EXPECT_TRUE(Tutorial().IsDailyPuzzleGemInfoStepPending());
    BuildDaily({u"CAT", u"DOGS"}, {u"CAT", u"DOGS"});
    Tutorial().TryStartDailyPuzzleLevelTutorial(Grid());
    EXPECT_TRUE(Tutorial().IsDailyPuzzleGemInfoStepActive());
    EXPECT_FALSE(Tutorial().IsForcedCollectionActive());
    // No frames have run since the start, so the 0.6 s wait applies only after a forced word.
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::DailyPuzzleGemInfo);
    // The rule for the gem is not stored with the step, so a restart has to set it again.
    EXPECT_EQ(_scope->_gem->GemPlacementRule(), DailyPuzzleGemPlacementRule::BottomRow);
}

TEST_F(DailyPuzzleTutorialTest, NoDailyStepStartsWithOneTargetWordOrOutsideItsSteps) {
    Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::FirstWord));
    BuildDaily({u"CAT"}, {u"CAT"});
    Tutorial().TryStartDailyPuzzleLevelTutorial(Grid());
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    // The stored step stays at FirstWord, so the tutorial is still open for a later puzzle with
    // more words.
    EXPECT_EQ(Stored(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY), static_cast<int>(DailyPuzzleTutorialStep::FirstWord));

    for (const DailyPuzzleTutorialStep step : {DailyPuzzleTutorialStep::ButtonIntro, DailyPuzzleTutorialStep::Completed}) {
        Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(step));
        Tutorial().TryStartDailyPuzzleLevelTutorial(Grid());
        EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    }
}

// ---- curtain, backward word, extra word, boosters ----

class LaterTutorialsTest : public TutorialManagerTest {
protected:
    // Level 3 with the first play done: below both booster levels, so a booster tutorial starts
    // only where a test raises the level.
    void SetUp() override {
        TutorialManagerTest::SetUp();
        Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::Completed));
        SetLevel(3);
    }
    // CAT and DOG lie left and right of a curtain over the E of XE.
    void BuildCurtainBoard(int requiredWords = 2) { BuildCurtainBoard({u"CATXDOG", u"---E---"}, 3, requiredWords); }
    // The curtain covers column curtainX of the second row, and that has to be the column of the
    // E. The overload above puts it at 3, two cells from the centre of CAT and of DOG alike.
    void BuildCurtainBoard(std::vector<std::u16string> rows, int curtainX, int requiredWords = 2) {
        _level = MakeLevel(std::move(rows), {u"CAT", u"DOG", u"XE"});
        auto curtain = std::make_unique<CurtainObstacleData>();
        curtain->Id = 1;
        curtain->RequiredWords = requiredWords;
        curtain->Cells = {{curtainX, 1}};
        // The obstacle list is optional and must be created before the curtain is moved into it.
        _level.Obstacles.emplace();
        _level.Obstacles->push_back(std::move(curtain));
        _scope->Build(_level, GameMode::Campaign);
    }
};

TEST_F(LaterTutorialsTest, TheCurtainTutorialForcesTheNearestWordThenExplainsTheCountUntilGotIt) {
    // The curtain sits nearer DOG (centre 2 cells away) than CAT (3 cells away).
    BuildCurtainBoard({u"CAT-XDOG", u"----E---"}, 4);
    Tutorial().TryStartCurtainObstacleTutorial(Grid());
    ASSERT_TRUE(Tutorial().IsCurtainObstacleStepActive());
    const std::u16string word = Tutorial().AllowedWord();
    EXPECT_EQ(engine::text::Utf16ToUtf8(word), "DOG");
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::CurtainCollectWord);
    EXPECT_EQ(Tutorial().GetTutorialHand(), nullptr);  // 0.4 s late
    // 0.5 s, past the delay of 0.4 s.
    Frames(10, 0.05);
    EXPECT_NE(Tutorial().GetTutorialHand(), nullptr);

    // The curtain needs two words by default. After this one it is still closed and shows a
    // number, which the next step can explain.
    Collect(word);
    EXPECT_TRUE(Tutorial().IsCurtainCountStepActive());
    EXPECT_FALSE(Tutorial().IsForcedCollectionActive());
    // InProgress records that the word is done and the count is not yet confirmed. A restart from
    // here goes straight to the count.
    EXPECT_EQ(Stored(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY), static_cast<int>(TutorialPhaseEnum::InProgress));
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::CurtainCountInfo);
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());

    Tutorial().OnTutorialGotItClicked();
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_EQ(Stored(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY), static_cast<int>(TutorialPhaseEnum::Completed));
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    // A completed phase is final: a second start on the same board does nothing.
    Tutorial().TryStartCurtainObstacleTutorial(Grid());
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
}

TEST_F(LaterTutorialsTest, ACurtainThatOneWordOpensHasItsNumberExplainedBeforeThatWord) {
    // With a single required word the forced swipe would open the curtain and take its number
    // away, so the two steps run in reverse order.
    BuildCurtainBoard(1);
    Tutorial().TryStartCurtainObstacleTutorial(Grid());
    ASSERT_TRUE(Tutorial().IsCurtainCountStepActive()) << "the number must be explained while the curtain still shows it";
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::CurtainCountInfo);

    Tutorial().OnTutorialGotItClicked();
    Frames(10, 0.05);
    // Got it does not end the tutorial here; after a few frames it leads to the forced word.
    ASSERT_TRUE(Tutorial().IsCurtainObstacleStepActive());
    const std::u16string word = Tutorial().AllowedWord();
    // The centres of CAT and DOG are both two cells from this curtain, so either one may be
    // chosen.
    EXPECT_TRUE(word == u"CAT" || word == u"DOG");
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::CurtainCollectWord);

    Collect(word);
    Frames(10, 0.05);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    // In this order it is the collected word that completes the phase, not the button.
    EXPECT_EQ(Stored(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY), static_cast<int>(TutorialPhaseEnum::Completed));
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
}

TEST_F(LaterTutorialsTest, TheCurtainTutorialForcesCatWhenTheCurtainIsNearerIt) {
    // The mirror image of the board before: the centre of CAT is two cells from the curtain and
    // that of DOG three.
    BuildCurtainBoard({u"CATX-DOG", u"---E----"}, 3);
    Tutorial().TryStartCurtainObstacleTutorial(Grid());
    ASSERT_TRUE(Tutorial().IsCurtainObstacleStepActive());
    EXPECT_EQ(engine::text::Utf16ToUtf8(Tutorial().AllowedWord()), "CAT");
}

TEST_F(LaterTutorialsTest, ACurtainCountShownOnceComesBackEvenOverAnotherTutorial) {
    // InProgress stands for a run that was interrupted while the count was on show.
    Store(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::InProgress));
    BuildCurtainBoard();
    // The extra-word tutorial is put back to its first phase, so that it can start and be the one
    // in the way.
    Store(Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, 0);
    Tutorial().TryStartExtraWordTutorial();
    ASSERT_TRUE(Tutorial().IsExtraWordTutorialActive());
    Tutorial().TryStartCurtainObstacleTutorial(Grid());
    EXPECT_TRUE(Tutorial().IsCurtainCountStepActive());
    // The forced word was done in the interrupted run, so only the count comes back.
    EXPECT_FALSE(Tutorial().IsCurtainObstacleStepActive());
}

TEST_F(LaterTutorialsTest, AWordReadRightToLeftIsForcedOnceAndCompletesTheBackwardTutorial) {
    // The first row reads TAC, so CAT can be traced only from right to left.
    _level = MakeLevel({u"TAC", u"DOG"}, {u"CAT", u"DOG"});
    _scope->Build(_level, GameMode::Campaign);
    Tutorial().TryStartBackwardWordTutorial(Grid());
    ASSERT_TRUE(Tutorial().IsBackwardWordStepActive());
    EXPECT_EQ(Tutorial().AllowedWord(), u"CAT");
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::BackwardWord);
    // The raised tiles are the right-to-left path: T A C from the right.
    ASSERT_EQ(Tutorial().RaisedTutorialLetters().size(), 3u);
    // The list begins with the C in column 2, so it follows the order of the swipe and not that of
    // the columns.
    EXPECT_EQ(Tutorial().RaisedTutorialLetters().front()->Cell()->Index(), (Vorel2Int{2, 0}));

    Collect(u"CAT");
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_TRUE(Tutorial().IsBackwardWordTutorialCompleted());
    // The tutorial is finished after its one word, so a second start must be ignored.
    Tutorial().TryStartBackwardWordTutorial(Grid());
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
}

TEST_F(LaterTutorialsTest, TheExtraWordTutorialLocksTheBoardUntilTheMeterIsTapped) {
    BuildThreeWordBoard();
    Tutorial().TryStartExtraWordTutorial();
    ASSERT_TRUE(Tutorial().IsExtraWordTutorialActive());
    // Marked as completed when it starts and not when the meter is tapped, so a level left in the
    // middle does not show it again.
    EXPECT_TRUE(Tutorial().IsExtraWordTutorialCompleted());  // stored at once
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());
    ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::ExtraWordInfo);

    int opened = 0;
    // The action passed in runs after the tutorial is closed or, as the second call shows,
    // directly when none is running. The caller can therefore use this one path in both
    // situations.
    Tutorial().CompleteExtraWordTutorialInteraction([&] { ++opened; });
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    Tutorial().CompleteExtraWordTutorialInteraction([&] { ++opened; });  // no tutorial: straight on
    EXPECT_EQ(opened, 2);
    Tutorial().TryStartExtraWordTutorial();
    EXPECT_FALSE(Tutorial().IsExtraWordTutorialActive());
}

TEST_F(LaterTutorialsTest, AtLevelSevenTheHintTutorialComesFirstAndTheFireworkFollowsItsGotIt) {
    BuildThreeWordBoard();
    // Below the first booster level, which this fixture sets to 5.
    SetLevel(4);
    EXPECT_FALSE(Tutorial().GetPendingBoosterTutorialType().has_value());
    SetLevel(7);
    // Level 7 is past the first level of both boosters, and the hint is taken first.
    ASSERT_EQ(Tutorial().GetPendingBoosterTutorialType(), BoosterType::Hint);
    EXPECT_TRUE(Tutorial().ShouldSkipInGamePanelShowAnimation());
    Tutorial().TryStartBoosterTutorials();
    EXPECT_TRUE(Tutorial().IsBoosterTutorialActiveFor(BoosterType::Hint));
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::HintBoosterInfo);

    Tutorial().OnTutorialGotItClicked();
    // The second tutorial starts within the same click, with no frame in between.
    EXPECT_TRUE(Tutorial().IsBoosterTutorialActiveFor(BoosterType::Firework));
    EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, TutorialPopupStep::FireworkBoosterInfo);

    int fired = 0;
    // A booster other than the one being explained still runs its action but leaves the tutorial
    // in place.
    Tutorial().CompleteBoosterTutorialInteraction(BoosterType::Hint, [&] { ++fired; });  // not the running one
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(Tutorial().IsBoosterTutorialActive());
    Tutorial().CompleteBoosterTutorialInteraction(BoosterType::Firework, [&] { ++fired; });
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_FALSE(Tutorial().GetPendingBoosterTutorialType().has_value());
}

// ---- menu steps ----

// A menu step as the main menu builds one: it locks the board's interface while it runs and
// finishes itself on its popup's button.
class FakeMenuStep final : public ITutorialStep {
public:
    // The host is kept as a reference, so it has to outlive the step.
    explicit FakeMenuStep(ITutorialStepHost& host) : _host(host) {}
    TutorialStepKind Kind() const override { return TutorialStepKind::Menu; }
    // Takes the lock that one of the two ways out, OnGotIt or End, has to give back.
    void Begin() override {
        ++begun;
        _host.LockGameplayUIInput();
    }
    // The lock is released here before the host is told, because a step that finishes itself gets
    // no call to End.
    void OnGotIt() override {
        _host.UnlockGameplayUIInput();
        _host.FinishStep(*this);
    }
    // The way out when the step is stopped from outside, as by a reset. It has to release the lock
    // itself, since the button was not pressed.
    void End() override {
        ++ended;
        _host.UnlockGameplayUIInput();
    }
    // Calls are counted so that a test can tell a step ended from outside from one that finished
    // by itself.
    int begun = 0;
    int ended = 0;

private:
    ITutorialStepHost& _host;
};

TEST_F(LaterTutorialsTest, AMenuStepBlocksTheOthersUntilItFinishesAndAResetEndsOneStillRunning) {
    // At level 7 a booster tutorial is due, so the refusal below is caused by the menu step alone.
    SetLevel(7);
    // The test holds its own share of the step, so the counters can still be read after the
    // manager has let go of it.
    auto first = std::make_shared<FakeMenuStep>(Tutorial().StepHost());
    Tutorial().StartMenuStep(first);
    EXPECT_EQ(first->begun, 1);
    EXPECT_TRUE(Tutorial().IsAnyTutorialActive());
    EXPECT_EQ(Tutorial().MenuStep(), first.get());
    Tutorial().TryStartBoosterTutorials();
    EXPECT_FALSE(Tutorial().IsBoosterTutorialActive()) << "a menu step blocks the others";
    // The level's clean-up leaves the menu's step alone.
    Tutorial().CleanupGameplayTutorialRuntime();
    EXPECT_EQ(Tutorial().MenuStep(), first.get());

    Tutorial().OnTutorialGotItClicked();
    EXPECT_EQ(Tutorial().MenuStep(), nullptr);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_EQ(first->ended, 0) << "a step that finished itself is not ended again";
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());

    auto second = std::make_shared<FakeMenuStep>(Tutorial().StepHost());
    Tutorial().StartMenuStep(second);
    Tutorial().Reset();
    // Here the button was never pressed, so it is the call to End that gives the lock back.
    EXPECT_EQ(second->ended, 1);
    EXPECT_EQ(Tutorial().MenuStep(), nullptr);
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
}

// ---- the hand ----

TEST_F(TutorialManagerTest, TheHandLightsThePathTileByTileAndClearsItWhenPaused) {
    BuildThreeWordBoard();
    Start();
    // 10 frames of 0.05 s make 0.5 s.
    Frames(10, 0.05);  // the level-open delay of 0.4 s
    TutorialHand* hand = Tutorial().GetTutorialHand();
    ASSERT_NE(hand, nullptr);
    // A copy of the path, so that the tiles can be followed through the pauses below.
    const std::vector<WordLetter*> path = hand->PathLetters();
    ASSERT_EQ(path.size(), 3u);
    EXPECT_TRUE(TutorialHand::IsStraightPath(path));
    EXPECT_EQ(path[0]->State(), WordLetterState::Selected);
    // Tiles lit with no hand in sight read as a selection stuck on the board.
    const auto* sprite = hand->GetGameObject().GetComponentInChildren<engine::ui::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->GetSprite().Info(), nullptr) << "the hand has no picture to draw";
    // Two cells at 2 units a second: the last tile lights before the hold ends.
    Frames(20, 0.05);
    // One second has passed, the time that two cells take, and the first tile is still lit: the
    // path fills up and does not move along.
    for (WordLetter* letter : path) EXPECT_EQ(letter->State(), WordLetterState::Selected);
    EXPECT_TRUE(path[0]->HasLink());

    // A pause has to clear the links between the tiles as well as their colour, or the path would
    // look like a selection of the player's.
    Tutorial().SetWordTutorialPathVisualsActive(false);
    for (WordLetter* letter : path) EXPECT_EQ(letter->State(), WordLetterState::Default);
    EXPECT_FALSE(path[0]->HasLink());
    Tutorial().SetWordTutorialPathVisualsActive(true);
    // Resuming starts the path from its beginning: the first tile is lit at once and the second
    // waits for the hand to arrive.
    EXPECT_EQ(path[0]->State(), WordLetterState::Selected);
    EXPECT_EQ(path[1]->State(), WordLetterState::Default);

    // A swipe of a wrong word hides the hand at its start; the refresh after it brings it back.
    Tutorial().SetWordTutorialPathVisualsActive(false);
    Tutorial().RefreshForcedWordHighlight();
    // The pointer taken before the pauses is used again, because the same hand is switched back on
    // and no new one is made.
    EXPECT_TRUE(hand->GetGameObject().ActiveSelf());
    EXPECT_EQ(path[0]->State(), WordLetterState::Selected);
}

}  // namespace
