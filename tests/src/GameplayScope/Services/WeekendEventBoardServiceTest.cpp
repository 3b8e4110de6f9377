// Weekend-event items on target-word letters: selection sampling with the shared random source
// pinned, one item per word on a hidden coin-free letter, and the saved placement.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "engine/io/TextUtf.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/ExtrasTestScope.h"

namespace {

// A word's slots: '*' marks a revealed slot, '$' a slot with a coin, other letters hidden.
TargetWord& MakeWord(engine::GameObject& parent, const std::u16string& word, const std::string& marks = "") {
    // The marks go slot by slot and may be shorter than the word; slots past their end count as
    // hidden. An empty string therefore gives a word with all its letters hidden and no coins.
    TargetWord& view = TargetWord::CreateInstance(parent);
    std::vector<TargetWordLetter*> letters;
    for (size_t i = 0; i < word.size(); ++i) {
        const char mark = i < marks.size() ? marks[i] : '.';
        TargetWordLetter& letter = TargetWordLetter::CreateInstance(view.GetGameObject());
        // A '$' sets both the third and the fourth argument, a '*' only the second, so a slot is
        // either shown or carries a coin, never both.
        letter.Initialize(word[i], mark == '*', mark == '$', mark == '$', nullptr);
        letters.push_back(&letter);
    }
    view.Initialize(word, letters, 1.0f);
    return view;
}

// Words are mostly built by hand under one parent object, so a test can choose the state of each
// letter without building a level.
class WeekendEventBoardServiceTest : public extrastest::BoardFixture {
protected:
    // The event data is filled before the base sets the board up, so the scope is created with the
    // event already running.
    void SetUp() override {
        RemoteValues::WeekendEventData = {};
        RemoteValues::WeekendEventData.IsActive = true;
        RemoteValues::WeekendEventData.DurationHours = 24 * 7;  // the window never closes
        BoardFixture::SetUp();
        // The resolver is static and shared by all letters. It gives one sprite name for whatever
        // number it is asked, and TearDown clears it again.
        TargetWordLetter::SetWeekendEventItemSpriteResolver([](int) { return std::optional<std::string>("Board/item"); });
        _scope->_weekend->SetupForLevel(GameMode::Campaign);
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with an
        // event that does not collect.
        ASSERT_TRUE(_scope->_weekend->IsCollectingActive());
        _parent = &engine::GameObject::Create("words");
    }
    // Undoes the static resolver and the static event data, both of which would otherwise carry
    // over into the next test.
    void TearDown() override {
        TargetWordLetter::SetWeekendEventItemSpriteResolver({});
        BoardFixture::TearDown();
        RemoteValues::WeekendEventData = {};
    }
    WeekendEventBoardService& Items() { return *_scope->_items; }

    engine::GameObject* _parent = nullptr;
};

TEST_F(WeekendEventBoardServiceTest, MoreItemsThanWordsGivesOnePerEligibleWordOnAnAvailableLetter) {
    // The free letters are the A of SEA, all of EAT, none of TEA, and the S and T of SEAT. The
    // 'allowed' map below lists the same indices.
    std::vector<TargetWord*> words{&MakeWord(*_parent, u"SEA", "*$."), &MakeWord(*_parent, u"EAT"),
                                   &MakeWord(*_parent, u"TEA", "***"), &MakeWord(*_parent, u"SEAT", ".$*.")};
    // Five items are asked for with four words on hand, so the number placed is limited by the
    // words that can take one.
    Items().PlaceItems(5, words);
    const auto& items = Items().Items();
    ASSERT_EQ(items.size(), 3u);  // TEA shows every letter, so three candidates
    const std::map<std::string, std::vector<int>> allowed{{"SEA", {2}}, {"EAT", {0, 1, 2}}, {"SEAT", {0, 3}}};
    std::map<std::string, int> perWord;
    for (const auto& item : items) {
        ++perWord[item.Word];
        ASSERT_TRUE(allowed.count(item.Word)) << item.Word;
        const auto& ok = allowed.at(item.Word);
        EXPECT_NE(std::find(ok.begin(), ok.end(), item.LetterIndex), ok.end()) << item.Word << " " << item.LetterIndex;
    }
    for (const auto& [word, count] : perWord) EXPECT_EQ(count, 1) << word;
}

TEST_F(WeekendEventBoardServiceTest, PinnedSeedRepeatsThePlacementAndEveryWordIsEquallyLikely) {
    std::vector<TargetWord*> words{&MakeWord(*_parent, u"SEA"), &MakeWord(*_parent, u"EAT"), &MakeWord(*_parent, u"TEAS"),
                                   &MakeWord(*_parent, u"SEAT")};
    engine::Random::InitState(99);
    // The same views are used for each placement, so PlaceItems has to clear the last one first: a
    // letter that still carried an item would not be available and the seed would not repeat the
    // result.
    Items().PlaceItems(2, words);
    // Copied, because the next placement changes the list it comes from.
    const auto first = Items().Items();
    engine::Random::InitState(99);
    Items().PlaceItems(2, words);
    EXPECT_EQ(Items().Items(), first);

    // Selection sampling gives each of the four words an item in half of the placements, and
    // each letter of a word a share of its word's.
    constexpr int RUNS = 4000;
    // With two items for four words each word expects 2000 hits in 4000 runs and may miss by 200,
    // over six standard deviations. Each letter of SEA expects about 667 and may miss by about
    // 200.
    std::map<std::string, int> wordHits;
    std::map<int, int> seaLetterHits;
    // A fixed seed makes the counts the same on each run, so the margins cannot fail by chance.
    engine::Random::InitState(2024);
    for (int run = 0; run < RUNS; ++run) {
        Items().PlaceItems(2, words);
        ASSERT_EQ(Items().Items().size(), 2u);
        for (const auto& item : Items().Items()) {
            ++wordHits[item.Word];
            if (item.Word == "SEA") ++seaLetterHits[item.LetterIndex];
        }
    }
    for (const char* word : {"SEA", "EAT", "TEAS", "SEAT"}) {
        EXPECT_NEAR(wordHits[word], RUNS / 2, RUNS / 20) << word;
    }
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(seaLetterHits[i], wordHits["SEA"] / 3, wordHits["SEA"] / 10) << i;
}

TEST_F(WeekendEventBoardServiceTest, NoCandidateStoresAnEmptyListAndNothingPlacedStoresNone) {
    // Before any placement there is no list at all, which a save can tell apart from an empty one.
    EXPECT_FALSE(Items().CaptureItemProgress().has_value());
    _scope->_objectives->SetObjectives(std::vector<WordEntry>{{u"SEA", WordType::Normal}, {u"EAT", WordType::Normal}},
                                       std::vector<WordEntry>{});
    // SEA drops out because it is collected, and EAT because each of its letters has a coin, so
    // three items find no candidate.
    _scope->_objectives->TryCollect(u"SEA");
    std::vector<TargetWord*> words{&MakeWord(*_parent, u"SEA"), &MakeWord(*_parent, u"EAT", "$$$")};
    Items().PlaceItems(3, words);
    ASSERT_TRUE(Items().CaptureItemProgress().has_value());
    EXPECT_TRUE(Items().CaptureItemProgress()->empty());

    // Asking for zero items still counts as a placement, so the list is there and empty.
    Items().PlaceItems(0, words);
    ASSERT_TRUE(Items().CaptureItemProgress().has_value());
    EXPECT_TRUE(Items().CaptureItemProgress()->empty());

    // A reset goes back to having no list, and it also ends the collecting session.
    Items().Reset();
    EXPECT_FALSE(Items().CaptureItemProgress().has_value());
    EXPECT_FALSE(_scope->_weekend->IsCollectingActive());  // the level session ends with the scene
}

TEST_F(WeekendEventBoardServiceTest, ItemsAreShownEachTimeAndAttachedOnce) {
    std::vector<TargetWord*> words{&MakeWord(*_parent, u"SEA"), &MakeWord(*_parent, u"EAT")};
    std::vector<std::pair<std::u16string, bool>> attached;
    // The connection is kept in a variable so that it lives through the placement below.
    auto connection = Items().OnItemAttached.Subscribe(
        [&](const std::u16string& word, int, bool immediately) { attached.emplace_back(word, immediately); });
    Items().PlaceItems(2, words);
    ASSERT_EQ(attached.size(), 2u);
    for (const auto& [word, immediately] : attached) EXPECT_FALSE(immediately);  // new items play their reveal
    // A letter already carrying an item is not available for a second one.
    const auto item = Items().Items().front();
    const TargetWord* carrier = item.Word == "SEA" ? words[0] : words[1];
    EXPECT_FALSE(Items().IsLetterAvailable(carrier, item.LetterIndex));
    // This drops only the entry, taking the list from two to one; the letter goes on showing its
    // item until it is hidden too.
    Items().RemoveItem(carrier->Word());
    TargetWordLetter* letter = nullptr;
    ASSERT_TRUE(carrier->TryGetLetterAtIndex(item.LetterIndex, letter));
    letter->HideCollectible();  // the entry and the letter's item are separate
    EXPECT_TRUE(Items().IsLetterAvailable(carrier, item.LetterIndex));
    EXPECT_EQ(Items().Items().size(), 1u);
}

TEST_F(WeekendEventBoardServiceTest, ResumedLevelRestoresItemsOnTheBoardAndDropsRevealedOnes) {
    // The O in the second row lies at (2,1), next to the T of CATS, and so makes TO a word that
    // can be spelled.
    _scope->Build(MakeLevel({u"CATS", u"--O-"}, {u"CAT", u"TO", u"CATS"}), GameMode::Campaign);
    const auto& words = _scope->_grid->TargetWordsInHintOrder();
    ASSERT_EQ(words.size(), 3u);

    std::vector<bool> shownAtOnce;
    auto connection = Items().OnItemAttached.Subscribe([&](const std::u16string&, int, bool now) { shownAtOnce.push_back(now); });
    TargetWord* cats = nullptr;
    ASSERT_TRUE(_scope->_grid->TryGetTargetWord(u"CATS", cats));
    TargetWordLetter* revealed = nullptr;
    ASSERT_TRUE(cats->TryGetLetterAtIndex(1, revealed));
    revealed->RevealLetterOnly(true);  // a hint showed this letter since the save
    // Only {"CAT", 2} fits. Letter 1 of CATS is already shown, GONE is not on the board, and TO
    // has no letter 7.
    Items().ApplyItemProgress(std::vector<WeekendEventItemSaveData>{{"CAT", 2}, {"CATS", 1}, {"GONE", 0}, {"TO", 7}});
    ASSERT_EQ(Items().Items(), (std::vector<WeekendEventItemSaveData>{{"CAT", 2}}));
    // A restored item appears at once, with true in the event, while a newly placed one reports
    // false and plays its reveal.
    EXPECT_EQ(shownAtOnce, (std::vector<bool>{true}));

    // Revealing the letter collects the item; the next save no longer holds it.
    std::vector<std::pair<std::u16string, int>> collected;
    auto collectedConnection =
        Items().OnItemCollected.Subscribe([&](const std::u16string& word, int index) { collected.emplace_back(word, index); });
    TargetWord* cat = nullptr;
    ASSERT_TRUE(_scope->_grid->TryGetTargetWord(u"CAT", cat));
    TargetWordLetter* other = nullptr;
    ASSERT_TRUE(cat->TryGetLetterAtIndex(0, other));
    // Letter 0 of the same word carries nothing, so being in the right word is not enough.
    EXPECT_FALSE(Items().TryCollectItem(other));
    TargetWordLetter* carrier = nullptr;
    ASSERT_TRUE(cat->TryGetLetterAtIndex(2, carrier));
    EXPECT_TRUE(Items().TryCollectItem(carrier));
    // The first call used the item up. A second one must neither succeed nor raise the event
    // again, as the single entry below shows.
    EXPECT_FALSE(Items().TryCollectItem(carrier));
    EXPECT_EQ(collected, (std::vector<std::pair<std::u16string, int>>{{u"CAT", 2}}));
    // The list is empty but present, so a later load can tell that the items were placed and
    // collected.
    ASSERT_TRUE(Items().CaptureItemProgress().has_value());
    EXPECT_TRUE(Items().CaptureItemProgress()->empty());
}

TEST_F(WeekendEventBoardServiceTest, NothingIsCollectedWhileTheEventDoesNotCollect) {
    _scope->Build(MakeLevel({u"CATS", u"--O-"}, {u"CAT", u"TO", u"CATS"}), GameMode::Campaign);
    // No words are passed here; the item has to land on a word of the built board, as the lookup
    // below requires.
    Items().PlaceItems(1);
    ASSERT_EQ(Items().Items().size(), 1u);
    const auto item = Items().Items().front();
    TargetWord* word = nullptr;
    // Items keep their word as UTF-8 while the board looks words up as UTF-16.
    ASSERT_TRUE(_scope->_grid->TryGetTargetWord(engine::text::Utf8ToUtf16(item.Word), word));
    TargetWordLetter* letter = nullptr;
    ASSERT_TRUE(word->TryGetLetterAtIndex(item.LetterIndex, letter));
    // The mode is changed after the item was placed, so the letter still holds one. Reserving and
    // collecting both refuse, and the item stays where it is.
    _scope->_weekend->SetupForLevel(GameMode::SagaJourney);
    EXPECT_FALSE(Items().TryReserveItem(letter));
    EXPECT_FALSE(Items().TryCollectItem(letter));
    EXPECT_EQ(Items().Items().size(), 1u);
}

}  // namespace
