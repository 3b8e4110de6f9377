// Saga goals: one group per word length, each word counted once however it arrives, and the
// whole-word hint with its save record.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/SagaBoard/SagaHintView.h"
#include "GameplayScope/SagaBoard/TargetWordSaga.h"
#include "GameplayScope/SagaBoard/TargetWordSagaBackground.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/SagaTargetWordBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "tests/support/ShippedAssets.h"

namespace {

// A cut-down scope that builds the board together with the managers and services created beside
// it, all in the constructor. Initialize and Reset are empty coroutines, so a test can use the
// board as soon as the scope is constructed. Members are public so the fixture can reach them
// directly.
class SagaScope final : public BaseScope {
public:
    SagaScope() : BaseScope(nullptr, "SagaScope") {
        CreateManager(_camera, Container());
        CreateService(_safeArea);
        CreateService(_objectives);
        CreateService(_wordPaths);
        CreateService(_obstacles);
        CreateService(_random);
        // Created through the interface type, so the scope holds the board as an
        // ITargetWordService like its other services; the concrete class is recovered further
        // down.
        CreateService<ITargetWordService, SagaTargetWordBoardService>(_targetWords);
        CreateManager(_grid, Container());
        // Injection comes after all the Create calls, because DeclareMembers walks the member
        // pointers and they have to be filled in by then.
        GetDependencyInjector().InjectDependencies(this);
        // The tests need calls of the concrete class, such as those for groups and hints. The cast
        // yields null if another implementation is created above, and Board() dereferences the
        // result without a check.
        _board = dynamic_cast<SagaTargetWordBoardService*>(_targetWords);
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // Lists the same eight members that the constructor creates. A service added there needs a
    // Walk here too. _board is left out because it points to the same object as _targetWords.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<SagaScope, BaseScope>()
            .Walk(_camera)
            .Walk(_safeArea)
            .Walk(_objectives)
            .Walk(_wordPaths)
            .Walk(_obstacles)
            .Walk(_random)
            .Walk(_targetWords)
            .Walk(_grid);
    }

    CameraManager* _camera = nullptr;
    SafeAreaService* _safeArea = nullptr;
    ObjectiveService* _objectives = nullptr;
    WordPathService* _wordPaths = nullptr;
    ObstacleService* _obstacles = nullptr;
    RandomService* _random = nullptr;
    ITargetWordService* _targetWords = nullptr;
    GridManager* _grid = nullptr;
    // Second pointer to the object behind _targetWords, not a separate service.
    SagaTargetWordBoardService* _board = nullptr;
};

// Builds a level whose words are all of type Normal. Both word lists are emplaced, so ExtraWords
// is present but empty rather than absent. An empty string is passed through as an entry, which
// the grouping test relies on.
LevelData LevelWith(std::initializer_list<const char16_t*> words) {
    LevelData level;
    level.TargetWords.emplace();
    for (const char16_t* word : words) level.TargetWords->push_back({word, WordType::Normal});
    level.ExtraWords.emplace();
    return level;
}

class SagaTargetWordBoardServiceTest : public ::testing::Test {
protected:
    // Scene, tweens and random state are reached through static calls and outlive a single test,
    // so they are put into a known state before the scope is built. The fixed seed makes draws
    // from engine::Random repeat from run to run.
    void SetUp() override {
        engine::Scene::Clear();
        engine::Tweens::Clear();
        engine::Random::InitState(7);
        _scope = std::make_unique<SagaScope>();
    }
    // The scope is destroyed first, while the scene and the tweens are still there for its
    // destructors; only then are the tweens and the scene cleared.
    void TearDown() override {
        _scope.reset();
        engine::Tweens::Clear();
        engine::Scene::Clear();
    }
    // Gives the same level to both sides: the objective service, which tracks what is collected,
    // and then the board, which builds the groups. It may be called again within a test to replace
    // the level.
    void Load(const LevelData& level) {
        _scope->_objectives->SetObjectives(level.TargetWords, level.ExtraWords);
        Board().CreateTargetWords(level, 0.0f);
    }
    SagaTargetWordBoardService& Board() { return *_scope->_board; }
    ObjectiveService& Objectives() { return *_scope->_objectives; }

    std::unique_ptr<SagaScope> _scope;
};

TEST_F(SagaTargetWordBoardServiceTest, GroupsWordsByLengthShortestFirst) {
    int created = 0;
    // Subscribed before Load because the event fires during the build. The count of 1 shows that
    // it fires once per build, not once per word or group.
    auto connection = Board().OnTargetWordsCreated().Subscribe([&] { ++created; });
    Load(LevelWith({u"SEAT", u"SEA", u"TEAS", u"STEAK", u"EAT", u""}));
    EXPECT_EQ(created, 1);
    EXPECT_EQ(Board().GetGroupLengthsInDisplayOrder(), (std::vector<int>{3, 4, 5}));
    // Six entries go in but five are counted: SEA and EAT, SEAT and TEAS, and STEAK. The empty
    // string forms no group, and asking for an unused length such as 6 gives 0.
    const std::map<int, int> expected{{3, 2}, {4, 2}, {5, 1}, {6, 0}};
    for (const auto& [length, count] : expected) {
        EXPECT_EQ(Board().GetTotalWordCount(length), count) << length;
        EXPECT_EQ(Board().GetRemainingWordCount(length), count) << length;
    }
    const auto order = Board().GetTargetWordsInDisplayOrder();
    ASSERT_EQ(order.size(), 5u);
    // Only the lengths are compared, so the order of words of equal length is left open.
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LE(order[i - 1].size(), order[i].size());
    EXPECT_TRUE(Board().TargetWordsInHintOrder().empty());
    EXPECT_EQ(Board().GetRemainingCoinCount(), 0);
}

// The three levels are loaded into one board with no reset between them, so each Load also has to
// replace the counts left by the level before.
TEST_F(SagaTargetWordBoardServiceTest, ShippedSagaLevelCountsDownEveryGroupToZero) {
    const std::string assetsDir = testsupport::ShippedAssetsDir();
    ASSERT_FALSE(assetsDir.empty());
    const char* assets = assetsDir.c_str();
    for (const char* id : {"2001", "2002", "2003"}) {
        const auto bytes = engine::io::Files::ReadAllBytes(std::filesystem::path(assets) / "SagaJourneyLevels" / "english" /
                                                           (std::string(id) + ".level"));
        // ASSERT rather than EXPECT, because the next line dereferences the optional; the null
        // check on the level below guards Load in the same way.
        ASSERT_TRUE(bytes.has_value()) << id;
        const auto level = LevelCompressionUtility::DecompressLevelData(*bytes);
        ASSERT_NE(level, nullptr) << id;
        Load(*level);

        // Holds the expected count per length. The map iterates in ascending key order, so the
        // lengths collected from it match the shortest-first display order. Later it serves as the
        // running remainder.
        std::map<int, int> byLength;
        for (const WordEntry& entry : *level->TargetWords) ++byLength[static_cast<int>(entry.Word.size())];
        std::vector<int> lengths;
        for (const auto& [length, count] : byLength) {
            lengths.push_back(length);
            EXPECT_EQ(Board().GetTotalWordCount(length), count) << id << " length " << length;
        }
        EXPECT_EQ(Board().GetGroupLengthsInDisplayOrder(), lengths) << id;

        // Every word flies in once; a second flight, a restore or a colourise does not count again.
        for (const WordEntry& entry : *level->TargetWords) {
            // One hit is expected per word, whatever its number of letters. No tween step runs
            // before the checks, so both callbacks must have fired by the time the call returns.
            int hits = 0;
            int completes = 0;
            Board().PlayTargetWordLetterCollectEffects(
                entry.Word, [&](int) { ++hits; }, [&] { ++completes; });
            EXPECT_EQ(hits, 1);
            EXPECT_EQ(completes, 1);
            // Null callbacks are accepted here.
            Board().PlayTargetWordLetterCollectEffects(entry.Word, nullptr, nullptr);
            Board().RevealTargetWord(entry.Word, true);
            Board().PlayTargetWordCollectColorizeEffects(entry.Word);
            const int length = static_cast<int>(entry.Word.size());
            // The decrement happens before the comparison: with three words of length 4, the loop
            // expects 2, then 1, then 0. The repeated calls above must not have lowered the
            // board's count any further.
            EXPECT_EQ(Board().GetRemainingWordCount(length), --byLength[length]) << id;
        }
        for (int length : lengths) EXPECT_EQ(Board().GetRemainingWordCount(length), 0) << id;
    }
}

TEST_F(SagaTargetWordBoardServiceTest, RebuildKeepsCountsAndCountedWords) {
    const LevelData level = LevelWith({u"SEAT", u"SEA", u"TEAS", u"STEAK", u"EAT"});
    Load(level);
    Board().RevealTargetWord(u"SEA", true);
    Board().RevealTargetWord(u"STEAK", true);
    // Unlike Load, this leaves the objective service alone and rebuilds only the board. Lengths 3,
    // 4 and 5 started with 2, 2 and 1 words; after SEA and STEAK, 1, 2 and 0 remain.
    Board().RecreatePreservingState(level, 0.0f);
    EXPECT_EQ(Board().GetRemainingWordCount(3), 1);
    EXPECT_EQ(Board().GetRemainingWordCount(5), 0);
    // The rebuilt group views show the kept counts at once.
    ASSERT_NE(Board().GetGroupView(3), nullptr);
    EXPECT_EQ(Board().GetGroupView(3)->RemainingWordCount(), 1);
    EXPECT_EQ(Board().GetGroupView(4)->RemainingWordCount(), 2);
    EXPECT_TRUE(Board().GetGroupView(5)->IsShowingCompleted());
    EXPECT_FALSE(Board().GetGroupView(3)->IsShowingCompleted());
    // The board must remember which words were counted, not just the numbers. If the rebuild
    // forgot SEA, this call would bring the count down to 0.
    Board().RevealTargetWord(u"SEA", true);
    EXPECT_EQ(Board().GetRemainingWordCount(3), 1);
}

TEST_F(SagaTargetWordBoardServiceTest, HintRevealsWholeWordsAndEndsWhenTheWordIsFoundAnotherWay) {
    Load(LevelWith({u"SEAT", u"SEA", u"EAT"}));
    ASSERT_TRUE(Board().TryRevealNextHintLetter(nullptr));
    // The chosen word is read back instead of assumed, so the test holds whichever of the three
    // words is picked.
    const std::u16string first = Board().HintWord();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Board().HintRevealedLetterCount(), 1);

    // Found by swipe before all letters showed: the hint ends, the next one picks among the rest.
    Objectives().TryCollect(first);
    Board().RevealTargetWord(first, false);
    EXPECT_TRUE(Board().HintWord().empty());
    ASSERT_TRUE(Board().TryRevealNextHintLetter(nullptr));
    const std::u16string second = Board().HintWord();
    EXPECT_NE(second, first);

    std::u16string completed;
    // Starts at 1 because the call that picked the word already showed its first letter. A
    // three-letter word takes two more calls, a four-letter word three.
    for (size_t i = 1; i < second.size(); ++i) {
        ASSERT_TRUE(Board().TryRevealNextHintLetter([&](const std::u16string& w) { completed = w; }));
    }
    // The word counts as complete once its last letter has popped in, not before.
    EXPECT_TRUE(completed.empty());
    // The completion callback is driven by the tweens, so without this step it would not run and
    // completed would stay empty.
    engine::Tweens::Step(1.0f, 1.0f);
    EXPECT_EQ(completed, second);
    std::u16string full;
    EXPECT_TRUE(Board().TryGetFullyRevealedHintWord(full));
    EXPECT_EQ(full, second);
    EXPECT_FALSE(Board().TryRevealNextHintLetter(nullptr));  // every letter already shows
}

TEST_F(SagaTargetWordBoardServiceTest, HintRecordRoundTripsAndStaleRecordsAreIgnored) {
    Load(LevelWith({u"SEAT", u"SEA", u"EAT"}));
    // With no hint running, the capture gives an empty list rather than a record with zero
    // letters.
    EXPECT_TRUE(Board().CaptureHintTargetWordProgress({}).empty());
    Board().TryRevealNextHintLetter(nullptr);
    const auto saved = Board().CaptureHintTargetWordProgress({});
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].RevealedLetterCount, 1);

    // One saved record and the hint expected after applying it. The record's word is a narrow
    // string, while the expected word is UTF-16 to match HintWord().
    struct Case {
        const char* word;
        int count;
        bool collectFirst;
        const char16_t* expectedWord;
        int expectedCount;
    };
    // An ignored record reads back as an empty word with a count of 0, the same as having no hint
    // at all.
    const Case cases[] = {
        {"SEAT", 2, false, u"SEAT", 2},
        {"SEAT", 9, false, u"SEAT", 4},  // a count past the word shows the whole word
        {"SEAT", 0, false, u"", 0},
        {"EAT", 2, true, u"", 0},  // collected meanwhile
    };
    for (const Case& c : cases) {
        // Both services are reset, because the hint started before the loop, or by the previous
        // case, would otherwise still be there when the next record is applied.
        Board().Reset();
        _scope->_objectives->Reset();
        Load(LevelWith({u"SEAT", u"SEA", u"EAT"}));
        // Runs after Load, which sets the objectives, and before the record is applied. Only the
        // objective service is told; the board gets no reveal call for the word.
        if (c.collectFirst) Objectives().TryCollect(engine::text::Utf8ToUtf16(c.word));
        Board().ApplyHintTargetWordProgress({HintTargetWordProgress{c.word, c.count, std::nullopt}}, {});
        EXPECT_EQ(Board().HintWord(), c.expectedWord) << c.word << " " << c.count;
        EXPECT_EQ(Board().HintRevealedLetterCount(), c.expectedCount) << c.word << " " << c.count;
    }
}

TEST_F(SagaTargetWordBoardServiceTest, GoalViewsFormRowsOnAPanelThatTakesTheTap) {
    // Twelve letters fit one row without a camera; the nine-letter group passes 13 and wraps
    // (and is too long to take a partner from the row above).
    Load(LevelWith({u"SEA", u"SEAT", u"EAT", u"STEAK", u"TEASINGLY"}));
    const auto& views = Board().GetGroupViewsInDisplayOrder();
    ASSERT_EQ(views.size(), 4u);
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i]->WordLength(), Board().GetGroupLengthsInDisplayOrder()[i]);
        EXPECT_EQ(views[i]->RemainingWordCount(), Board().GetTotalWordCount(views[i]->WordLength()));
        EXPECT_EQ(views[i]->GetTransform().Parent(), Board().TargetWordsContext());
    }
    const auto& rows = Board().GetGroupRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[1].size(), 1u);
    // Rows are centred on the context, one row spacing apart, top row first.
    const float spacing = Board().GetRowSpacing();
    EXPECT_FLOAT_EQ(spacing, views[0]->GetContentHeight() * SagaTargetWordBoardService::GROUP_ROW_SPACING_RATIO);
    // With two rows centred on zero, each sits half a spacing away from it, the top one at
    // positive y.
    EXPECT_NEAR(rows[0][0]->GetTransform().LocalPosition().y, spacing / 2.0f, 1e-5f);
    EXPECT_NEAR(rows[1][0]->GetTransform().LocalPosition().y, -spacing / 2.0f, 1e-5f);
    for (const auto& row : rows) {
        const TargetWordSaga* first = row.front();
        const TargetWordSaga* last = row.back();
        // A group's position is its centre, so half the width is taken off for the left edge and
        // added for the right. Edges at equal distances, such as -3 and 3, show that the row is
        // centred even when its groups differ in width.
        const float left = first->GetTransform().LocalPosition().x - first->GetContentWidth() / 2.0f;
        const float right = last->GetTransform().LocalPosition().x + last->GetContentWidth() / 2.0f;
        EXPECT_NEAR(left, -right, 1e-5f);
    }

    TargetWordSagaBackground* panel = Board().GetBackgroundView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Header()->GetText(), LocalizationSystem::Localize("id_saga_goals"));
    EXPECT_EQ(Board().GetFirstTargetWordWorldPosition().x, views[0]->GetWorldPosition().x);

    // The tap that opens the words-collected list: on a group or the panel, not beside them.
    EXPECT_TRUE(Board().ContainsTargetWordGroup(views[2]->GetWorldPosition()));
    // Copied by value, so the point can still be tested after the panel has been handed back.
    const engine::Vector3 header = panel->Header()->GetTransform().Position();
    EXPECT_TRUE(Board().ContainsTargetWordGroup(header));
    EXPECT_FALSE(Board().ContainsTargetWordGroup({header.x + 40.0f, header.y, 0.0f}));

    // A rebuild hands the views back; the map holds only the new ones.
    Board().ReturnTargetWordObjects();
    EXPECT_EQ(Board().GetGroupView(3), nullptr);
    EXPECT_EQ(Board().GetBackgroundView(), nullptr);
    EXPECT_FALSE(Board().ContainsTargetWordGroup(header));
}

TEST_F(SagaTargetWordBoardServiceTest, AlreadyFoundFeedbackAndGoalsFadeRunOnTheGroupViews) {
    Load(LevelWith({u"SEA", u"EAT", u"SEAT"}));
    TargetWordSaga* threes = Board().GetGroupView(3);
    ASSERT_NE(threes, nullptr);
    // SEA has not been collected or revealed in this test, and no tween step follows, so the group
    // must show the word as soon as the call returns.
    Board().PlayTargetWordFoundFeedback(u"SEA", 0.1f);
    EXPECT_EQ(Board().AlreadyFoundGroupLength(), 3);
    EXPECT_EQ(threes->ShownWord(), u"SEA");
    // The unmatched word has five characters. It does more than get ignored: it also clears the
    // feedback still showing on the group of three.
    Board().PlayTargetWordFoundFeedback(u"NOPE!", 0.0f);  // no group of five: the feedback ends
    EXPECT_EQ(Board().AlreadyFoundGroupLength(), 0);
    EXPECT_TRUE(threes->ShownWord().empty());

    // The win fades the goals out; the next build starts from the rest colours.
    Board().PlayLettersFadeAnimation(true);
    // Runs the fade to its end, so the header's alpha can be checked at exactly 0.
    engine::Tweens::Step(1.0f, 1.0f);
    engine::ui::Text* header = Board().GetBackgroundView()->Header();
    EXPECT_FLOAT_EQ(header->GetColor().a, 0.0f);
    Load(LevelWith({u"SEA", u"EAT", u"SEAT"}));
    // The header is fetched again instead of reusing the pointer, since Load has rebuilt the
    // views. Full alpha shows that the faded colour is not carried into the new build.
    EXPECT_FLOAT_EQ(Board().GetBackgroundView()->Header()->GetColor().a, 1.0f);
}

}  // namespace
