// The tutorials' board questions on a board with a curtain in the middle.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "src/GameplayExtrasB/ExtrasTestScope.h"
#include "src/GameplayScope/Support/BoardFixtures.h"

namespace {

class GameplayTutorialBoardServiceTest : public extrastest::BoardFixture {
protected:
    GameplayTutorialBoardService& Tutorial() { return *_scope->_tutorial; }
    // CAT and DOG lie equally far left and right of a curtain over the E of XE.
    void BuildCurtainBoard() {
        LevelData level = MakeLevel({u"CATXDOG", u"---E---"}, {u"CAT", u"DOG", u"XE"});
        auto curtain = std::make_unique<CurtainObstacleData>();
        curtain->Id = 1;
        curtain->RequiredWords = 2;
        curtain->Cells = {{3, 1}};
        level.Obstacles.emplace();
        level.Obstacles->push_back(std::move(curtain));
        _scope->Build(level, GameMode::Campaign);
    }
};

TEST_F(GameplayTutorialBoardServiceTest, NearestWordToACurtainPrefersTheEarlierWordOnATie) {
    BuildCurtainBoard();
    CurtainObstacle* curtain = nullptr;
    ASSERT_TRUE(Tutorial().TryGetClosedCurtainObstacle(curtain));
    // XE runs under the curtain; CAT and DOG tie, so the earlier in display order wins.
    const auto order = _scope->_grid->GetTargetWordsInDisplayOrder();
    const auto cat = std::find(order.begin(), order.end(), u"CAT");
    const auto dog = std::find(order.begin(), order.end(), u"DOG");
    const std::u16string first = cat < dog ? u"CAT" : u"DOG";
    const std::u16string second = cat < dog ? u"DOG" : u"CAT";
    std::u16string word;
    ASSERT_TRUE(Tutorial().TryGetNearestCollectableWord(curtain, word));
    EXPECT_EQ(word, first);
    _scope->_objectives->TryCollect(first);
    ASSERT_TRUE(Tutorial().TryGetNearestCollectableWord(curtain, word));
    EXPECT_EQ(word, second);
    EXPECT_FALSE(Tutorial().TryGetNearestCollectableWord(nullptr, word));
}

TEST_F(GameplayTutorialBoardServiceTest, PathLettersMiddleRowAndTheTileToPointAt) {
    BuildCurtainBoard();
    std::vector<WordLetter*> letters;
    ASSERT_TRUE(Tutorial().TryGetWordPathLetters(u"DOG", letters));
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters.front()->Cell()->Index(), (Vorel2Int{4, 0}));
    EXPECT_TRUE(Tutorial().AreAllPathLettersUncovered(letters));
    ASSERT_TRUE(Tutorial().TryGetWordPathLetters(u"XE", letters));
    EXPECT_FALSE(Tutorial().AreAllPathLettersUncovered(letters));
    EXPECT_FALSE(Tutorial().AreAllPathLettersUncovered({}));
    EXPECT_FALSE(Tutorial().TryGetWordPathLetters(u"NONE", letters));
    EXPECT_TRUE(letters.empty());
    EXPECT_EQ(Tutorial().GetMiddleGridRow(), 1);

    // Every tile counts 1: the higher row wins the tie.
    WordLetter* highest = nullptr;
    ASSERT_TRUE(Tutorial().TryGetHighestUsageWordLetter(highest));
    EXPECT_EQ(highest->Cell()->Index(), (Vorel2Int{3, 1}));
}

}  // namespace
