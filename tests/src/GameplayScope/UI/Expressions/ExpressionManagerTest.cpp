/*
 * Checks how a played word turns into praise on the screen. RegisterCorrectWord only decides: it
 * weighs the win, the run of wrong words, the longest word and the word's type, and returns the
 * open data. RequestExpression then acts on that data, dropping it at low levels, waiting for the
 * hands or for the old ribbon's exit, and showing the ribbon. The manager owns both views and
 * destroys them on Reset, so a test that resets has to initialise it again and fetch the views
 * anew. The last tests read the visual asset that gives each praise its look.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/UI/Expressions/ExpressionManager.h"
#include "GameplayScope/UI/Expressions/ExpressionView.h"
#include "GameplayScope/UI/Expressions/HandGesturesView.h"
#include "ResourcesScope/Utility/DataAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/SpriteRegistry.h"
#include "tests/support/ExpressionTestSupport.h"

namespace {

using Type = ExpressionType;

// Where the manager picks at random, a test can only check that the result belongs to a set. These
// sets hold the permitted results, and a later test checks that each member really comes up.
const std::set<std::string> COMEBACK_KEYS = {"id_unstoppable", "id_you_made_it", "id_nailed_it", "id_unbeatable"};
const std::set<SoundType> SUCCESS_SOUNDS = {SoundType::WordSuccessFantastic, SoundType::WordSuccessGreat,
                                            SoundType::WordSuccessIncredible};
const std::set<Type> RARE_HARD_TYPES = {Type::Great, Type::Perfect, Type::Fantastic, Type::Incredible};
// Narrower than the rare and hard set: Incredible is not given for the longest word.
const std::set<Type> LONGEST_TYPES = {Type::Great, Type::Perfect, Type::Fantastic};

// The lookup result is used without a check, so the type must have an entry in the default data;
// the lookup gives null for a type without one.
std::string EntryKey(Type type) { return ExpressionVisualData::Default().GetExpressionVisualByType(type)->LocalizationKey; }

// A level whose longest target words are HOUSE and MOUSE; ELK is rare and OWL hard, as target
// words, and FERN and YAK are a rare and a hard extra word.
class ExpressionManagerTest : public ExpressionFixture {
protected:
    void SetUp() override {
        ExpressionFixture::SetUp();
        objectives.SetObjectives(
            std::vector<WordEntry>{{u"CAT", WordType::Normal},
                                   {u"DOGS", WordType::Normal},
                                   {u"HOUSE", WordType::Normal},
                                   {u"MOUSE", WordType::Normal},
                                   {u"ELK", WordType::Rare},
                                   {u"OWL", WordType::Hard}},
            std::vector<WordEntry>{{u"FERN", WordType::Rare}, {u"YAK", WordType::Hard}, {u"TEA", WordType::Normal}});
        manager = &engine::GameObject::Create("Expressions").AddComponent<ExpressionManager>();
        // The collaborators and the level provider are set before Initialize. The first two are
        // left null, so the manager works without a board and places the ribbon from the origin of
        // its layer.
        manager->SetCollaborators(nullptr, nullptr, &objectives);
        // The lambda reads the member at each call, so a test changes the level simply by
        // assigning to it.
        manager->SetCurrentLevelProvider([this] { return level; });
        manager->Initialize();
        view = manager->GetExpressionView();
        hands = manager->GetHandGesturesView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(hands, nullptr);
    }
    void Wrong(int count) {
        for (int i = 0; i < count; ++i) manager->RegisterWrongWord();
    }
    // Builds open data by hand, so that tests of the display need not go through the word rules
    // and their random picks. The sound is left at its default.
    static ExpressionViewOpenData Praise(Type type, const char* key, bool withHands = false) {
        ExpressionViewOpenData data;
        data.ShouldShow = true;
        data.ExpressionType = type;
        data.LocalizationKey = key;
        data.ShouldShowHandGesture = withHands;
        return data;
    }
    // The ribbon's text while it shows; empty while hidden (the localisation is not loaded in
    // tests, so the text is the key).
    std::string Shown() const { return view->IsVisible() ? view->GetHeaderText() : std::string(); }

    ObjectiveService objectives;
    ExpressionManager* manager = nullptr;
    ExpressionView* view = nullptr;
    HandGesturesView* hands = nullptr;
    // Above level five, so praise is shown unless a test lowers it.
    int level = 10;
};

// The rules are tried in a fixed order: win, comeback after three wrong words, longest word, then
// rare or hard. Several rows meet two rules at once to pin this down: HOUSE after four wrong words
// gives the comeback and not the longest praise, and a winning ELK after three gives the win
// praise.
TEST_F(ExpressionManagerTest, ACorrectWordEarnsThePraiseOfTheFirstRuleThatHolds) {
    struct Case {
        const char* name;
        int wrongBefore;
        std::u16string word;
        bool winning;
        std::string winKey;
        bool shows;
        std::set<Type> types;
        std::set<std::string> keys;  // empty: the entry key of the chosen type
        bool withHands;
        std::set<SoundType> sounds;
    };
    // clang-format off
    const Case cases[] = {
        {"winning word with its key", 0, u"CAT", true, "id_perfect_level", true, {Type::WellDone}, {"id_perfect_level"},
         false, {SoundType::WordSuccessPerfect}},
        {"winning word without a key", 0, u"CAT", true, "", true, {Type::WellDone}, {EntryKey(Type::WellDone)}, false,
         {SoundType::WordSuccessPerfect}},
        {"winning word after three wrong words", 3, u"ELK", true, "", true, {Type::WellDone}, {EntryKey(Type::WellDone)},
         false, {SoundType::WordSuccessPerfect}},
        {"comeback after three wrong words", 3, u"CAT", false, "", true, {Type::Nice}, COMEBACK_KEYS, true,
         SUCCESS_SOUNDS},
        {"comeback wins over the longest word", 4, u"HOUSE", false, "", true, {Type::Nice}, COMEBACK_KEYS, true,
         SUCCESS_SOUNDS},
        {"two wrong words are no comeback", 2, u"CAT", false, "", false, {}, {}, false, {}},
        {"the longest word", 0, u"HOUSE", false, "", true, LONGEST_TYPES, {}, false, SUCCESS_SOUNDS},
        {"a rare word", 0, u"ELK", false, "", true, RARE_HARD_TYPES, {"id_expression_rare_word"}, true,
         {SoundType::RareHardWord}},
        {"a hard word", 0, u"OWL", false, "", true, RARE_HARD_TYPES, {"id_expression_hard_word"}, true,
         {SoundType::RareHardWord}},
        {"a plain word", 0, u"CAT", false, "", false, {}, {}, false, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Reset clears the wrong-word count and the mark that the longest word was praised.
        // Without it a row would depend on the rows before it.
        manager->Reset();
        manager->Initialize();
        Wrong(c.wrongBefore);
        const ExpressionViewOpenData data = manager->RegisterCorrectWord(c.word, c.winning, c.winKey);
        // A correct word ends the run of wrong ones even when it earns no praise, as CAT after two
        // wrong words does.
        EXPECT_EQ(manager->ConsecutiveWrongCount(), 0) << c.name;
        EXPECT_EQ(data.ShouldShow, c.shows) << c.name;
        if (!c.shows) {
            // The whole struct is compared, so a refusal must not leave a key, a sound or the
            // hands set.
            EXPECT_EQ(data, ExpressionViewOpenData{}) << c.name;
            continue;
        }
        EXPECT_TRUE(c.types.count(data.ExpressionType)) << c.name;
        // The type may be a random pick, so the expected key can be worked out only from the
        // result: if HOUSE gives Great, the key must be the one in the entry for Great.
        const std::set<std::string> keys = c.keys.empty() ? std::set<std::string>{EntryKey(data.ExpressionType)} : c.keys;
        EXPECT_TRUE(keys.count(data.LocalizationKey)) << c.name << ": " << data.LocalizationKey;
        EXPECT_EQ(data.ShouldShowHandGesture, c.withHands) << c.name;
        EXPECT_TRUE(c.sounds.count(data.SoundType)) << c.name;
    }
}

TEST_F(ExpressionManagerTest, OnlyTheFirstOfTheLongestWordsEarnsTheLongestPraise) {
    // HOUSE and MOUSE share the greatest length of five. Whichever is played first takes the
    // praise, so the later HOUSE falls through to the rules for its type and, being normal, earns
    // nothing.
    EXPECT_TRUE(manager->RegisterCorrectWord(u"MOUSE", false, "").ShouldShow);
    EXPECT_TRUE(manager->IsLongestWordExpressionUsed());
    EXPECT_FALSE(manager->RegisterCorrectWord(u"HOUSE", false, "").ShouldShow);
    manager->Reset();
    EXPECT_FALSE(manager->IsLongestWordExpressionUsed()) << "a new level may praise its longest word again";
}

TEST_F(ExpressionManagerTest, AComebackUsesUpTheWrongWordsSoALaterRareWordGetsTheRarePraise) {
    Wrong(3);
    EXPECT_EQ(manager->RegisterCorrectWord(u"CAT", false, "").ExpressionType, Type::Nice);
    // Two more wrong words stay below the three a comeback needs. Had the earlier three still
    // counted, the total of five would give Nice instead of the rare praise.
    Wrong(2);
    const ExpressionViewOpenData rare = manager->RegisterCorrectWord(u"ELK", false, "");
    EXPECT_EQ(rare.LocalizationKey, "id_expression_rare_word");
    EXPECT_TRUE(RARE_HARD_TYPES.count(rare.ExpressionType));
}

TEST_F(ExpressionManagerTest, EveryPickAmongTheRandomChoicesCanComeUp) {
    std::set<std::string> keys;
    std::set<SoundType> sounds;
    std::set<Type> rareTypes;
    // With an even pick among four, the chance of missing a given one in 200 rounds is 0.75 to the
    // power 200, or about 1e-25, so chance alone will not fail the test. CAT uses up the three
    // wrong words in each round, which leaves OWL to the hard-word rule.
    for (int i = 0; i < 200; ++i) {
        Wrong(3);
        const ExpressionViewOpenData comeback = manager->RegisterCorrectWord(u"CAT", false, "");
        keys.insert(comeback.LocalizationKey);
        sounds.insert(comeback.SoundType);
        rareTypes.insert(manager->RegisterCorrectWord(u"OWL", false, "").ExpressionType);
    }
    EXPECT_EQ(keys, COMEBACK_KEYS);
    EXPECT_EQ(sounds, SUCCESS_SOUNDS);
    EXPECT_EQ(rareTypes, RARE_HARD_TYPES);
}

TEST_F(ExpressionManagerTest, AtLevelFiveOnlyTheWinPraiseShows) {
    struct Case {
        int level;
        ExpressionViewOpenData data;
        bool shows;
    };
    ExpressionViewOpenData notToShow = Praise(Type::WellDone, "id_expression_well_done");
    notToShow.ShouldShow = false;
    // Level five is the last one that holds praise back: Great is dropped at 5 and shown at 6,
    // while WellDone passes at 5. The last row shows that ShouldShow set to false wins even over
    // the win praise at a high level.
    const Case cases[] = {
        {5, Praise(Type::Great, "id_expression_great"), false},
        {5, Praise(Type::WellDone, "id_expression_well_done"), true},
        {6, Praise(Type::Great, "id_expression_great"), true},
        {6, Praise(Type::Nice, "id_unstoppable", true), true},
        {20, notToShow, false},
    };
    for (const Case& c : cases) {
        manager->Reset();
        manager->Initialize();
        // Reset has destroyed the old view and Initialize has made another, so the pointer from
        // SetUp must not be used any more.
        view = manager->GetExpressionView();
        level = c.level;
        manager->RequestExpression(c.data);
        Seconds(0.5f);  // past the hands' delay
        EXPECT_EQ(view->IsVisible(), c.shows) << "level " << c.level << " " << c.data.LocalizationKey;
    }
}

TEST_F(ExpressionManagerTest, RareAndHardExtraWordsArePraisedWithoutHandsAboveLevelFive) {
    struct Case {
        int level;
        std::u16string word;
        std::string key;  // empty: nothing shows
    };
    // The rows cover both ways to get nothing at level ten, a normal extra word and a word in no
    // list, and then a rare word held back by the level.
    const Case cases[] = {
        {10, u"FERN", "id_expression_rare_word"},
        {10, u"YAK", "id_expression_hard_word"},
        {10, u"TEA", ""},
        {10, u"ZZZ", ""},
        {5, u"FERN", ""},
    };
    for (const Case& c : cases) {
        manager->Reset();
        manager->Initialize();
        view = manager->GetExpressionView();
        hands = manager->GetHandGesturesView();
        level = c.level;
        // Gives the count a value other than zero, so that a reset by the extra word would be
        // noticed.
        Wrong(2);
        manager->TryShowExtraWordExpression(c.word);
        EXPECT_EQ(manager->ConsecutiveWrongCount(), 2) << "an extra word leaves the wrong-word count alone";
        EXPECT_EQ(Shown(), c.key) << c.level << " " << c.key;
        EXPECT_FALSE(hands->IsVisible());
    }
}

TEST_F(ExpressionManagerTest, TheRibbonShowsForItsIntroAndHidesWithTheHands) {
    manager->RequestExpression(Praise(Type::Nice, "id_nailed_it", true));
    EXPECT_TRUE(hands->IsVisible());
    EXPECT_GE(hands->ShownPictureIndex(), 0);
    EXPECT_FALSE(view->IsVisible()) << "the ribbon waits for the hands";
    // The hands are placed relative to the ribbon, so the offset holds even while the ribbon is
    // still waiting.
    EXPECT_EQ(hands->GetAnchoredPosition().y - view->GetAnchoredPosition().y, ExpressionManager::HAND_GESTURES_Y_OFFSET);
    // Long enough for the hands' delay to pass and the ribbon to start. A full display duration
    // counted from here therefore ends after the ribbon's own.
    Seconds(0.35f);
    EXPECT_EQ(Shown(), "id_nailed_it");
    EXPECT_TRUE(view->GetAnimator()->IsPlaying(ExpressionView::PLAY_STATE_NAME));
    Seconds(view->GetDisplayDuration() + 0.05f);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(hands->IsVisible());
}

TEST_F(ExpressionManagerTest, TheWinPraisePlaysItsOwnStateForTheIntroLength) {
    // Passes the data straight from the decision to the display, as the two are meant to be used
    // together. The win praise has no hands, so the ribbon shows at once.
    manager->RequestExpression(manager->RegisterCorrectWord(u"CAT", true, ""));
    EXPECT_TRUE(view->IsLevelWin());
    EXPECT_TRUE(view->GetAnimator()->IsPlaying(ExpressionView::LEVEL_WIN_STATE_NAME));
    // Checked 0.1 seconds before the end and 0.05 after it, which ties the ribbon's time on screen
    // to the display duration from both sides.
    Seconds(view->GetDisplayDuration() - 0.1f);
    EXPECT_TRUE(view->IsVisible());
    Seconds(0.15f);
    EXPECT_FALSE(view->IsVisible());
}

TEST_F(ExpressionManagerTest, ARequestWhileARibbonShowsWaitsForItsExit) {
    manager->RequestExpression(Praise(Type::Great, "id_expression_great"));
    Seconds(0.5f);
    manager->RequestExpression(Praise(Type::Perfect, "id_expression_perfect"));
    EXPECT_TRUE(manager->HasPendingExpression());
    // A second request does not swap the text in place. It sends the shown ribbon into its exit
    // state and keeps the new data pending until that has played.
    EXPECT_TRUE(view->GetAnimator()->IsPlaying(ExpressionView::EXIT_STATE_NAME));
    EXPECT_EQ(Shown(), "id_expression_great") << "the old ribbon leaves first";
    Seconds(view->GetExitDuration() + 0.05f);
    EXPECT_FALSE(manager->HasPendingExpression());
    EXPECT_EQ(Shown(), "id_expression_perfect");
    EXPECT_EQ(view->GetBodySpriteName(), "expression_ribbon_body_perfect");
}

TEST_F(ExpressionManagerTest, OfTwoRequestsDuringAnExitOnlyTheLastShows) {
    manager->RequestExpression(Praise(Type::Great, "id_expression_great"));
    Seconds(0.2f);
    manager->RequestExpression(Praise(Type::Perfect, "id_expression_perfect"));
    // Only one request can wait, so this one overwrites the one before it. Perfect is lost without
    // ever being shown.
    manager->RequestExpression(Praise(Type::Fantastic, "id_expression_fantastic"));
    std::set<std::string> seen;
    // The text is sampled in every frame, because a praise that showed only briefly would be
    // missed by a look at the end.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        seen.insert(Shown());
    }
    EXPECT_EQ(seen.count("id_expression_perfect"), 0u);
    EXPECT_EQ(seen.count("id_expression_fantastic"), 1u);
}

TEST_F(ExpressionManagerTest, ARequestDuringTheHandsDelayReplacesTheWaitingPraise) {
    manager->RequestExpression(Praise(Type::Nice, "id_unbeatable", true));
    Seconds(0.1f);
    // During the delay no ribbon is visible, so there is no exit to wait for: the new praise shows
    // at once and the hands of the old one go. The frames below run past the old delay, where a
    // timer left over would bring the first praise back.
    manager->RequestExpression(Praise(Type::Great, "id_expression_great"));
    EXPECT_EQ(Shown(), "id_expression_great");
    EXPECT_FALSE(hands->IsVisible());
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        seen.insert(Shown());
    }
    EXPECT_EQ(seen.count("id_unbeatable"), 0u) << "the waiting praise never shows";
}

TEST_F(ExpressionManagerTest, TheRemainingDurationCountsDownTheShownOrWaitingPraise) {
    const float full = view->GetDisplayDuration();
    EXPECT_GT(full, 0.0f);
    // With nothing showing, the answer is the full duration and not zero, so a caller that waits
    // for it gets a positive time in either case.
    EXPECT_FLOAT_EQ(manager->GetActiveExpressionRemainingDuration(), full) << "nothing shows";

    manager->RequestExpression(Praise(Type::Great, "id_expression_great"));
    Seconds(0.5f);
    EXPECT_NEAR(manager->GetActiveExpressionRemainingDuration(), full - 0.5f, 0.02f);

    manager->RequestExpression(Praise(Type::Perfect, "id_expression_perfect"));
    // The exit has only just begun, so the whole of it is still to come, followed by a full
    // display of the waiting praise.
    EXPECT_NEAR(manager->GetActiveExpressionRemainingDuration(), view->GetExitDuration() + full, 0.02f)
        << "the waiting praise follows the exit";

    float lowest = 1e9f;
    // Either condition keeps the loop going, so that it also spans a moment when the old ribbon is
    // gone and the next is still pending. The bound of 180 frames ends it if the show never does.
    for (int i = 0; i < 180 && (view->IsVisible() || manager->HasPendingExpression()); ++i) {
        lowest = std::min(lowest, manager->GetActiveExpressionRemainingDuration());
        Frames(1);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FLOAT_EQ(manager->GetActiveExpressionRemainingDuration(), full);
}

TEST_F(ExpressionManagerTest, TheRibbonsShadowRestsAboveTheBoard) {
    // Without a grid the board's top is at the origin of the layer.
    manager->RequestExpression(Praise(Type::Great, "id_expression_great"));
    EXPECT_GT(view->GetShadowBottomEdgeOffset(), 0.0f);
    // Raising the ribbon by the distance from its position down to the shadow's lower edge puts
    // that edge on the board's top, here 0. The constant is added to that.
    EXPECT_FLOAT_EQ(view->GetAnchoredPosition().y, view->GetShadowBottomEdgeOffset() + ExpressionManager::EXPRESSION_Y_OFFSET);
    EXPECT_FLOAT_EQ(view->GetAnchoredPosition().x, 0.0f);
}

TEST_F(ExpressionManagerTest, ResetStopsTheShowAndDestroysTheViews) {
    Wrong(2);
    // The reset comes while the hands are up and the ribbon still waits, so there is a running
    // delay to stop as well as views to destroy.
    manager->RequestExpression(Praise(Type::Nice, "id_unbeatable", true));
    manager->Reset();
    // The views are gone only after a frame has run, so the null checks have to wait for it.
    Frames(1);
    EXPECT_EQ(manager->GetExpressionView(), nullptr);
    EXPECT_EQ(manager->GetHandGesturesView(), nullptr);
    EXPECT_EQ(manager->ConsecutiveWrongCount(), 0);
    EXPECT_FALSE(manager->HasPendingExpression());
    manager->RequestExpression(Praise(Type::Great, "id_expression_great"));  // ignored, no crash
    Seconds(1.0f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ExpressionManagerTest, APartialOrDamagedAssetIsReadSafely) {
    ExpressionVisualData partial;
    partial.Expressions.push_back(ExpressionVisualData::Default().Expressions[1]);  // Great only
    // The view now has no look for Perfect. It must still show the text, which comes from the open
    // data and not from the visual entry.
    view->Initialize(partial);
    view->OnShow(Praise(Type::Perfect, "id_expression_perfect"));
    EXPECT_EQ(view->GetHeaderText(), "id_expression_perfect");

    // Entries are read one by one: the string and the object without a type are skipped, and the
    // good one is kept. Type 2 reads as Perfect. Damage to the outer shape is different: a
    // top-level array or an Expressions that is no array gives no data at all.
    const auto data = ExpressionVisualData::FromJson(nlohmann::json::parse(R"({"Expressions": [
        {"ExpressionType": 2, "RibbonBodySprite": "b", "RibbonEndSprite": "e", "LocalizationKey": "k"},
        "not an entry", {"RibbonBodySprite": "no type"}]})"));
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->Expressions.size(), 1u);
    EXPECT_EQ(data->GetExpressionVisualByType(Type::Perfect)->LocalizationKey, "k");
    EXPECT_EQ(data->GetExpressionVisualByType(Type::Great), nullptr);
    EXPECT_FALSE(ExpressionVisualData::FromJson(nlohmann::json::parse(R"([1, 2])")).has_value());
    EXPECT_FALSE(ExpressionVisualData::FromJson(nlohmann::json::parse(R"({"Expressions": 3})")).has_value());
}

TEST_F(ExpressionManagerTest, TheShippedAssetHasALookForEveryPraise) {
    // Covers the load done during SetUp, where a failure would leave only a line in the log.
    EXPECT_FALSE(LogHas("could not be loaded"));
    const auto shipped = DataAssets::Load<ExpressionVisualData>(ExpressionVisualData::RESOURCE_PATH);
    ASSERT_TRUE(shipped.has_value());
    for (Type type : {Type::Nice, Type::Great, Type::Perfect, Type::Fantastic, Type::Incredible, Type::WellDone}) {
        const ExpressionVisualEntry* entry = shipped->GetExpressionVisualByType(type);
        ASSERT_NE(entry, nullptr) << ToExpressionTypeName(type);
        EXPECT_TRUE(engine::ui::SpriteRegistry::Has(entry->RibbonBodySprite)) << entry->RibbonBodySprite;
        EXPECT_TRUE(engine::ui::SpriteRegistry::Has(entry->RibbonEndSprite)) << entry->RibbonEndSprite;
        // EntryKey reads the default data, so this also checks that the shipped asset and the
        // defaults name the same key for each type.
        EXPECT_EQ(entry->LocalizationKey, EntryKey(type));
    }
}

}  // namespace
