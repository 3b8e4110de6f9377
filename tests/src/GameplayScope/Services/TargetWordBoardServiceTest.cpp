// The classic objective area: word columns, the hint and firework picks, the rewarded-hint
// anchor, coins of hard words, letter flights, the tile colours of a reveal, and the hint
// progress that a save keeps.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Data/ItemType.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "engine/ui/SpriteRenderer.h"
#include "support/ScopedOverride.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/GridTestScope.h"

namespace {

// Positions and scales come out of float sums and products, so they are compared within this
// margin; Near allows a wider 1e-3 for each colour channel.
constexpr float EPS = 1e-4f;

// Compares only red, green and blue. Alpha is left out, so a plate that is partly faded still
// counts as having the colour.
bool Near(engine::ui::Color a, engine::ui::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

// The helpers look a word up again on each call instead of keeping pointers, so after a second
// Build or a new layout they give the views that are on the board then.
class TargetWordBoardServiceTest : public gridtest::GridFixture {
protected:
    // The event flag is static and would outlive the test. It is switched off here so that the
    // next test starts without coins unless it asks for them.
    void TearDown() override {
        RemoteValues::HardWordCurrencyEventActive = false;
        GridFixture::TearDown();
    }
    // The cast is unchecked: it holds only as long as the scope puts a TargetWordBoardService
    // behind its member.
    TargetWordBoardService& Board() { return static_cast<TargetWordBoardService&>(*_scope->_targetWords); }
    // The pointer starts as null, so a lookup that fails and leaves it alone gives null instead of
    // a stale view.
    TargetWord* View(const std::u16string& word) {
        TargetWord* view = nullptr;
        Board().TryGetTargetWord(word, view);
        return view;
    }
    // The index counts letters from 0, so Slot(u"ABC", 2) is the C. The result is null when the
    // word has no view.
    TargetWordLetter* Slot(const std::u16string& word, int index) {
        TargetWordLetter* letter = nullptr;
        if (TargetWord* view = View(word)) view->TryGetLetterAtIndex(index, letter);
        return letter;
    }
    // Reads the stored balance, not a display, so a payment shows here when it is granted and not
    // when a coin has flown to its place.
    int Coins() { return _scope->_data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)); }
    static engine::ui::Color PlateColor(TargetWordLetter& letter) {
        return letter.GetGameObject().GetComponent<engine::ui::SpriteRenderer>()->GetColor();
    }
};

// ---- the word columns ----

TEST_F(TargetWordBoardServiceTest, NineWordsShareOneCentredColumnAndTenSplitFiveAndFive) {
    // The lengths run 2, 3, 4, 2, 3, 4 and so on, so the list is not sorted and the shortest-first
    // order checked below has to come from the service.
    const std::vector<std::u16string> words = {u"AB", u"CDE", u"FGHI", u"JK", u"LMN", u"OPQR", u"ST", u"UVW", u"XYZA", u"BC"};

    // Takes the first nine words only, three of each length.
    _scope->Build(MakeLevel({u"ABCD"}, std::vector<std::u16string>(words.begin(), words.begin() + 9)));
    const auto& nine = Board().TargetWordsInHintOrder();
    ASSERT_EQ(nine.size(), 9u);
    // A word's first tile sits at the origin of its view, so half the last tile's x is the middle
    // of the row. With a step of s, four letters end at 3s and the centre lies 1.5s to the right
    // of the view.
    auto centreX = [](const TargetWord* view) {
        return view->GetTransform().LocalPosition().x + view->Letters().back()->GetTransform().LocalPosition().x / 2.0f;
    };
    for (const TargetWord* view : nine) EXPECT_NEAR(centreX(view), centreX(nine.front()), EPS);
    // Heights must fall strictly from one word to the next, while lengths may stay equal, since
    // three words share each length.
    for (size_t i = 1; i < nine.size(); ++i) {
        EXPECT_LT(nine[i]->GetTransform().LocalPosition().y, nine[i - 1]->GetTransform().LocalPosition().y) << "top to bottom";
        EXPECT_GE(nine[i]->Word().size(), nine[i - 1]->Word().size()) << "shortest first";
    }

    // The same scope is built a second time. The reference taken for the nine words is not read
    // after this point.
    _scope->Build(MakeLevel({u"ABCD"}, words));
    const auto& ten = Board().TargetWordsInHintOrder();
    ASSERT_EQ(ten.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        // Words 0 to 4 are measured against word 0 and words 5 to 9 against word 5. The views' own
        // x is enough here, because left alignment concerns the first tile and not the centre.
        const size_t columnTop = i < 5 ? 0 : 5;
        EXPECT_NEAR(ten[i]->GetTransform().LocalPosition().x, ten[columnTop]->GetTransform().LocalPosition().x, EPS)
            << "left-aligned in its column";
    }
    EXPECT_GT(ten[5]->GetTransform().LocalPosition().x, ten[0]->GetTransform().LocalPosition().x);
    EXPECT_NEAR(ten[5]->GetTransform().LocalPosition().y, ten[0]->GetTransform().LocalPosition().y, EPS);
    const TargetWordLetter* first = ten[0]->Letters()[0];
    const TargetWordLetter* second = ten[0]->Letters()[1];
    // The local scale of a tile is its size, so the distance between two neighbouring tiles must
    // follow the scale and cannot be a fixed number.
    EXPECT_NEAR(second->GetTransform().LocalPosition().x - first->GetTransform().LocalPosition().x,
                first->GetTransform().LocalScale().x + TargetWordBoardService::TARGET_WORD_LETTER_SPACING, EPS)
        << "a letter step is the tile size plus the spacing";
}

// ---- hint, firework and the rewarded-hint anchor ----

TEST_F(TargetWordBoardServiceTest, TheHintTakesTheLowestLetterIndexStillFreeAndPassesShortWordsOver) {
    _scope->Build(MakeLevel({u"ABCD"}, {u"ABC", u"DEFG", u"HI"}));
    // Letters 0 and 1 of every word are shown or already on a booster's way.
    for (const char16_t* word : {u"ABC", u"DEFG", u"HI"}) {
        // The two ways a letter drops out of the picks are both used: letter 0 is shown, letter 1
        // is only reserved. HI has no third letter and so has nothing left.
        Grid().RevealTargetWordLetterOnly(Slot(word, 0), false);
        Slot(word, 1)->ReserveForBooster();
    }
    std::set<TargetWordLetter*> picked;
    // ABC and DEFG both have letter 2 free, and the test does not fix which comes first, so the
    // picks go into a set. Each pick reserves its letter, which is why the second call cannot give
    // the same one.
    for (int i = 0; i < 2; ++i) {
        TargetWordLetter* letter = nullptr;
        TargetWord* word = nullptr;
        ASSERT_TRUE(Grid().TryGetNextHintTargetWordLetter(letter, word));
        EXPECT_TRUE(letter->IsReservedForBooster());
        EXPECT_EQ(Slot(word->Word(), 2), letter);
        picked.insert(letter);
    }
    EXPECT_EQ(picked, (std::set<TargetWordLetter*>{Slot(u"ABC", 2), Slot(u"DEFG", 2)}));

    TargetWordLetter* letter = nullptr;
    TargetWord* word = nullptr;
    // ABC is used up by now and HI was from the start, so only the G at index 3 of DEFG is left.
    // Once it is reserved, the fourth call has to fail.
    ASSERT_TRUE(Grid().TryGetNextHintTargetWordLetter(letter, word));
    EXPECT_EQ(letter, Slot(u"DEFG", 3));
    EXPECT_FALSE(Grid().TryGetNextHintTargetWordLetter(letter, word)) << "nothing left to hint";
}

TEST_F(TargetWordBoardServiceTest, AFireworkGetsAsManyLettersAsAreFree) {
    _scope->Build(MakeLevel({u"ABCD"}, {u"AB", u"CD"}));
    // One of the four letters is shown, which leaves three for a firework that asks for five.
    Grid().RevealTargetWordLetterOnly(Slot(u"AB", 0), false);

    std::vector<TargetWordLetter*> letters;
    ASSERT_TRUE(Grid().TryGetRandomUnrevealedTargetWordLetters(5, letters));
    // The letters are picked at random, so they are compared as a set.
    EXPECT_EQ(std::set<TargetWordLetter*>(letters.begin(), letters.end()),
              (std::set<TargetWordLetter*>{Slot(u"AB", 1), Slot(u"CD", 0), Slot(u"CD", 1)}));
    for (TargetWordLetter* letter : letters) EXPECT_TRUE(letter->IsReservedForBooster());
    // The first call reserved all three letters. The second one fails and must also empty the list
    // it was given, which still holds the letters of the first.
    EXPECT_FALSE(Grid().TryGetRandomUnrevealedTargetWordLetters(5, letters));
    EXPECT_TRUE(letters.empty());
}

TEST_F(TargetWordBoardServiceTest, TheRewardedHintAnchorIsTheHighestWordAndTheLeftOneOnATie) {
    // Ten words of equal length make two columns of five, so entries 0 and 5 are the column tops
    // and stand at the same height.
    const std::vector<std::u16string> words = {u"AB", u"CD", u"EF", u"GH", u"IJ", u"KL", u"MN", u"OP", u"QR", u"ST"};
    _scope->Build(MakeLevel({u"ABCD"}, words));
    const auto& views = Board().TargetWordsInHintOrder();
    ASSERT_EQ(views.size(), 10u);
    TargetWord* leftTop = views[0];
    TargetWord* rightTop = views[5];

    TargetWordLetter* letter = nullptr;
    TargetWord* word = nullptr;
    ASSERT_TRUE(Grid().TryGetTopmostUnrevealedTargetWordFirstLetter(letter, word));
    EXPECT_EQ(word, leftTop);
    EXPECT_EQ(letter, leftTop->Letters()[0]);

    // The left word's next letter is revealed: its candidate moves on to letter 1, same height.
    Grid().RevealTargetWordLetterOnly(leftTop->Letters()[0], false);
    ASSERT_TRUE(Grid().TryGetTopmostUnrevealedTargetWordFirstLetter(letter, word));
    EXPECT_EQ(letter, leftTop->Letters()[1]);

    // Fully shown, it is passed over; the top word of the right column is higher than the rest.
    Grid().RevealTargetWordLetterOnly(leftTop->Letters()[1], false);
    // The second word of the left column also has hidden letters, but it stands lower than entry
    // 5.
    ASSERT_TRUE(Grid().TryGetTopmostUnrevealedTargetWordFirstLetter(letter, word));
    EXPECT_EQ(word, rightTop);
}

// ---- coins ----

struct CoinCase {
    bool eventOn;
    WordType type;
    // Expected both of the word query and of each of its three letters.
    bool hasCoins;
};

class CoinWordTest : public TargetWordBoardServiceTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinWordTest, OnlyHardWordsCarryCoinsAndOnlyDuringTheEvent) {
    // Set before the build, so the letters are created with the event already on or off.
    RemoteValues::HardWordCurrencyEventActive = GetParam().eventOn;
    LevelData level = MakeLevel({u"ABCD"}, {u"ABC"});
    (*level.TargetWords)[0].Type = GetParam().type;
    _scope->Build(level);
    EXPECT_EQ(Grid().HasCoinCurrencyWord(u"ABC"), GetParam().hasCoins);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(u"ABC", i)->HasCoinCurrency(), GetParam().hasCoins);
}

// Only the first case meets both conditions. Each of the others drops one: the event is off, or
// the word is not hard.
INSTANTIATE_TEST_SUITE_P(EventAndType, CoinWordTest,
                         ::testing::Values(CoinCase{true, WordType::Hard, true}, CoinCase{false, WordType::Hard, false},
                                           CoinCase{true, WordType::Normal, false}, CoinCase{true, WordType::Rare, false}));

TEST_F(TargetWordBoardServiceTest, ACoinPaidByAHintIsNotPaidAgainWhenTheWordIsSwiped) {
    RemoteValues::HardWordCurrencyEventActive = true;
    LevelData level = MakeLevel({u"ABCD"}, {u"ABCD", u"AB"});
    (*level.TargetWords)[0].Type = WordType::Hard;
    _scope->Build(level);
    // Read after the build, so the checks count only what this test pays and do not depend on the
    // opening balance.
    const int start = Coins();

    // The call returns true because a coin was paid. For a letter already shown, or one without a
    // coin, it returns false.
    EXPECT_TRUE(Grid().RevealTargetWordLetterOnly(Slot(u"ABCD", 1), true));
    EXPECT_EQ(Coins(), start + 1);
    EXPECT_FALSE(Slot(u"ABCD", 1)->HasCoinCurrency());
    EXPECT_FALSE(Grid().RevealTargetWordLetterOnly(Slot(u"ABCD", 1), true)) << "already shown";
    EXPECT_FALSE(Grid().RevealTargetWordLetterOnly(Slot(u"AB", 0), true)) << "a word without coins pays nothing";

    // Reserving comes before granting. One of the four coins was paid by the hint, so the grant
    // adds the other three and the balance ends at start + 4, not start + 5.
    Grid().ReserveCollectiblesForWord(u"ABCD");
    Grid().GrantCoinCurrencyForWord(u"ABCD");
    EXPECT_EQ(Coins(), start + 4);
    // The full amount is already in the balance when the flights start, so a coin landing must not
    // add to it again.
    Grid().PlayTargetWordLetterCollectEffects(u"ABCD", nullptr, nullptr);
    RunFor(2.0f);
    EXPECT_EQ(Coins(), start + 4) << "the flights only move the coins";
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Slot(u"ABCD", i)->IsCollected());
        EXPECT_FALSE(Slot(u"ABCD", i)->HasCoinCurrency());
    }
}

TEST_F(TargetWordBoardServiceTest, TurnedOffCoinsCountAsLeftExceptThoseAlreadyPromised) {
    RemoteValues::HardWordCurrencyEventActive = true;
    LevelData level = MakeLevel({u"ABCD"}, {u"ABC", u"DE"});
    // Both words become hard, which puts five coins on the board: three on ABC and two on DE.
    for (WordEntry& entry : *level.TargetWords) entry.Type = WordType::Hard;
    _scope->Build(level);
    // Reserving DE before the coins are turned off is what keeps its two coins; only the three of
    // ABC are counted as left.
    Grid().ReserveCollectiblesForWord(u"DE");
    const int start = Coins();

    Grid().DisableCoinCurrency();
    EXPECT_EQ(Grid().GetRemainingCoinCount(), 3);
    EXPECT_FALSE(Grid().HasCoinCurrencyWord(u"ABC"));
    // The word query answers no at once, but the coin leaves the letter only after its hiding has
    // run, so time has to pass before the letter is asked.
    RunFor(1.0f);
    EXPECT_FALSE(Slot(u"ABC", 0)->HasCoinCurrency()) << "hidden, then gone";
    EXPECT_TRUE(Slot(u"DE", 0)->HasCoinCurrency()) << "a promised coin stays";
    // The promise still pays out with the coins turned off: two letters, two coins.
    Grid().GrantCoinCurrencyForWord(u"DE");
    EXPECT_EQ(Coins(), start + 2);
}

// ---- letter flights and reveals ----

// Each call counts its own letters: two words flying at once finish once each, and a tile shows
// only when its own letter lands.
TEST_F(TargetWordBoardServiceTest, OverlappingFlightsEachCompleteOnceAfterTheirLastLetter) {
    _scope->Build(MakeLevel({u"CAT", u"DOG"}, {u"CAT", u"DOG"}));
    // Filled in the order the letters land, which the test leaves open; the list is sorted before
    // it is compared.
    std::vector<int> catHits;
    int catDone = 0;
    int dogDone = 0;
    Grid().PlayTargetWordLetterCollectEffects(
        u"CAT", [&](int i) { catHits.push_back(i); }, [&] { ++catDone; });
    Grid().PlayTargetWordLetterCollectEffects(u"DOG", nullptr, [&] { ++dogDone; });
    // No frame has run since the flights were started, so no letter can have landed yet.
    EXPECT_FALSE(Slot(u"CAT", 0)->IsRevealed()) << "nothing shows before a letter lands";
    // Long enough for both words to finish. A completion that fired per letter, or for both words
    // together, would show as a count other than 1.
    RunFor(3.0f);
    EXPECT_EQ(catDone, 1);
    EXPECT_EQ(dogDone, 1);
    std::sort(catHits.begin(), catHits.end());
    EXPECT_EQ(catHits, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Slot(u"CAT", i)->IsCollected());
        EXPECT_TRUE(Slot(u"DOG", i)->IsCollected());
    }
}

TEST_F(TargetWordBoardServiceTest, ACollectedTileWearsTheSelectionColoursAndAHintTileTheRegularOnes) {
    _scope->Build(MakeLevel({u"CAT"}, {u"CAT"}));
    const WordLetterColor selection = Grid().GetSelectionColor();
    const WordLetterColor regular = Grid().GetWordLetterColors().RegularColors;
    // If both palettes had the same base colour, the later checks could not tell a collected tile
    // from a hinted one.
    ASSERT_FALSE(Near(selection.BaseColor, regular.BaseColor));
    TargetWordLetter& hidden = *Slot(u"CAT", 0);
    TargetWordLetter& hinted = *Slot(u"CAT", 1);
    // Taken while the tile is at rest, as the size it has to come back to after the dip.
    const engine::Vector3 tileScale = hinted.GetTransform().LocalScale();
    EXPECT_TRUE(Near(PlateColor(hidden), regular.BaseColor));

    // Instant: painted at once, no dip.
    Board().RevealTargetWordLetter(&hidden, true);
    EXPECT_TRUE(Near(PlateColor(hidden), selection.BaseColor));
    EXPECT_FALSE(hidden.IsRevealAnimating());

    // A hint shows the letter without collecting it, so the plate keeps the regular colour.
    Grid().RevealTargetWordLetterOnly(&hinted, false);
    EXPECT_TRUE(hinted.IsRevealed());
    EXPECT_FALSE(hinted.IsCollected());
    EXPECT_TRUE(Near(PlateColor(hinted), regular.BaseColor));
    // Gives any motion of the hint reveal time to end, so that the dip measured next starts from
    // the resting size.
    RunFor(0.3f);

    // A flight landing on a hinted tile: recoloured, it dips and comes back to its own size.
    Board().RevealTargetWordLetter(&hinted, false);
    EXPECT_TRUE(hinted.IsCollected());
    // The new colour is there at once, while the scale is only beginning to move.
    EXPECT_TRUE(Near(PlateColor(hinted), selection.BaseColor));
    EXPECT_TRUE(hinted.IsRevealAnimating());
    // After 0.1 s the tile is smaller than at rest; after 0.3 s in all it must have its exact size
    // again, not one that drifted.
    RunFor(0.1f);
    EXPECT_LT(hinted.GetTransform().LocalScale().x, tileScale.x);
    RunFor(0.2f);
    EXPECT_FALSE(hinted.IsRevealAnimating());
    EXPECT_NEAR(hinted.GetTransform().LocalScale().x, tileScale.x, EPS);

    // Showing the whole word fills the tiles still hidden.
    Grid().RevealTargetWord(u"CAT", true);
    // Only the T was still hidden. It is checked without letting time run, because the word is
    // shown instantly.
    EXPECT_TRUE(Slot(u"CAT", 2)->IsCollected());
    EXPECT_TRUE(Near(PlateColor(*Slot(u"CAT", 2)), selection.BaseColor));
}

// ---- a new safe area ----

// A banner lays the same words out again on their own views: a tile a hint is flying to, and
// whatever hangs on a tile (the rewarded-hint bubble), stay where they belong.
TEST_F(TargetWordBoardServiceTest, ABannerLaysTheWordsOutAgainWithoutLosingHeldTiles) {
    _scope->Build(MakeLevel({u"ABCD"}, {u"ABC", u"DEFG", u"HI"}));
    TargetWordLetter* hinted = nullptr;
    TargetWord* hintedWord = nullptr;
    ASSERT_TRUE(Grid().TryGetNextHintTargetWordLetter(hinted, hintedWord));
    // The word and the index are noted before the new layout, so that the same tile can be looked
    // up afterwards and compared by pointer.
    const std::u16string word = hintedWord->Word();
    const int index = static_cast<int>(std::find(hintedWord->Letters().begin(), hintedWord->Letters().end(), hinted) -
                                       hintedWord->Letters().begin());
    // The bubble is a child of a tile, so it would go away with the tile if the layout replaced
    // its views.
    engine::GameObject& bubble = engine::GameObject::Create("Bubble", &Slot(u"DEFG", 0)->GetGameObject());
    Grid().RevealTargetWordLetterOnly(Slot(u"ABC", 2), false);  // the hint took a letter 0
    const float tileBefore = Slot(u"HI", 0)->GetTransform().LocalScale().x;

    // The new layout is done within this call: no frame runs before the checks. A larger offset
    // leaves less room, so the tiles shrink.
    _scope->_safeArea->SetBannerHeightOffset(300.0f);

    EXPECT_LT(Slot(u"HI", 0)->GetTransform().LocalScale().x, tileBefore);
    // Tile 0 sits at x = 0 in its word, so the x of tile 1 alone is one step.
    EXPECT_NEAR(Slot(u"HI", 1)->GetTransform().LocalPosition().x,
                Slot(u"HI", 0)->GetTransform().LocalScale().x + TargetWordBoardService::TARGET_WORD_LETTER_SPACING, EPS);
    EXPECT_EQ(Slot(word, index), hinted);
    EXPECT_TRUE(hinted->IsReservedForBooster()) << "no second booster may pick it";
    EXPECT_TRUE(bubble.ActiveInHierarchy());
    EXPECT_TRUE(Slot(u"ABC", 2)->IsRevealed());
    // The last check expects index 0 at the front. If the hint chose ABC, whose letter 2 is shown
    // as well, the list is {0, 2} and still begins with 0.
    ASSERT_EQ(index, 0);
    Grid().RevealTargetWordLetterOnly(hinted, false);
    EXPECT_EQ(View(word)->GetRevealedLetterIndices().front(), 0) << "the hint lands on its own word";
}

// Other words than the ones shown: the area is built anew and keeps what it can by word.
TEST_F(TargetWordBoardServiceTest, OtherWordsAreBuiltAnewKeepingFoundAndHintedLetters) {
    _scope->Build(MakeLevel({u"ABCD"}, {u"ABC", u"DE"}));
    // DE is fully found and ABC has one hinted letter, so the two kinds of progress can be told
    // apart after the rebuild.
    Grid().RevealTargetWord(u"DE", true);
    Grid().RevealTargetWordLetterOnly(Slot(u"ABC", 2), false);

    // FGH is new, so the word list differs and the views cannot simply be laid out again.
    Board().RecreatePreservingState(MakeLevel({u"ABCD"}, {u"ABC", u"DE", u"FGH"}), 3.0f);
    ASSERT_EQ(Board().TargetWordsInHintOrder().size(), 3u);
    EXPECT_TRUE(Slot(u"DE", 1)->IsCollected());
    EXPECT_EQ(View(u"ABC")->GetRevealedLetterIndices(), (std::vector<int>{2}));
    // A carried-over hint stays a hint: the letter is shown but not collected.
    EXPECT_FALSE(Slot(u"ABC", 2)->IsCollected());
    EXPECT_TRUE(View(u"FGH")->GetRevealedLetterIndices().empty());
}

// ---- saves ----

TEST_F(TargetWordBoardServiceTest, HintProgressComesBackAsTheSameLettersOrAsTheFirstOnes) {
    const LevelData level = MakeLevel({u"ABCD"}, {u"ABCD", u"EF", u"GHI"});
    _scope->Build(level);
    Grid().RevealTargetWordLetterOnly(Slot(u"ABCD", 0), false);
    Grid().RevealTargetWordLetterOnly(Slot(u"ABCD", 2), false);
    Grid().RevealTargetWordLetterOnly(Slot(u"GHI", 1), false);
    Grid().RevealTargetWord(u"EF", true);

    // The argument names the words already collected. GHI has its H shown but is on that list, so
    // its reveal is not saved either, and only ABCD remains.
    const std::vector<HintTargetWordProgress> saved = Grid().CaptureHintTargetWordProgress({u"EF", u"GHI"});
    ASSERT_EQ(saved.size(), 1u) << "collected words and words without reveals are left out";
    EXPECT_EQ(saved[0].Word, "ABCD");
    EXPECT_EQ(saved[0].RevealedLetterCount, 2);
    EXPECT_EQ(saved[0].RevealedLetterIndices, (std::vector<int32_t>{0, 2}));

    // Built again from the same level, so the board starts with nothing shown and whatever appears
    // comes from the saved entries.
    _scope->Build(level);
    // An entry without indices. Its count is then taken from the front of the word, so a count of
    // 2 shows letters 0 and 1 of GHI.
    HintTargetWordProgress countOnly;
    countOnly.Word = "GHI";
    countOnly.RevealedLetterCount = 2;
    HintTargetWordProgress collected{"EF", 1, std::vector<int32_t>{0}};
    // ABCD has letters 0 to 3, so 7 and -1 fall outside and must add nothing to the 0 and 2 of the
    // first entry.
    HintTargetWordProgress outside{"ABCD", 1, std::vector<int32_t>{7, -1}};
    // EF is passed as collected, so its entry is skipped and the word stays without revealed
    // letters.
    Grid().ApplyHintTargetWordProgress({saved[0], countOnly, collected, outside}, {u"EF"});
    EXPECT_EQ(View(u"ABCD")->GetRevealedLetterIndices(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(Slot(u"ABCD", 0)->IsCollected());
    EXPECT_EQ(View(u"GHI")->GetRevealedLetterIndices(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(View(u"EF")->GetRevealedLetterIndices().empty());
}

TEST_F(TargetWordBoardServiceTest, WithTheFirstLetterShownOnlyFurtherRevealsAreSaved) {
    // The setting is static; the override ends with this scope, so other tests do not see it.
    const ScopedOverride<bool> showFirstLetter(GridManager::ShowFirstLetter, true);
    _scope->Build(MakeLevel({u"ABCD"}, {u"ABC", u"DE"}));
    EXPECT_TRUE(Slot(u"ABC", 0)->IsRevealed());
    // A first letter that is shown from the start is not progress, so there is nothing to save
    // yet.
    EXPECT_TRUE(Grid().CaptureHintTargetWordProgress({}).empty());
    Grid().RevealTargetWordLetterOnly(Slot(u"DE", 1), false);
    const std::vector<HintTargetWordProgress> saved = Grid().CaptureHintTargetWordProgress({});
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Word, "DE");
    // The count includes the letter shown from the start: D and E make 2, although only E was
    // revealed later.
    EXPECT_EQ(saved[0].RevealedLetterCount, 2);
}

// ---- the win ----

TEST_F(TargetWordBoardServiceTest, TheWinFallEndsOnceWhenTheLastTileHasFallen) {
    _scope->Build(MakeLevel({u"ABCD"}, {u"ABCD", u"EF"}));
    int done = 0;
    Board().PlayTargetWordsFallAnimation([&] { ++done; });
    // The last tile starts at 0.05 + 0.06 = 0.11 s and lands at 0.71 s, so the callback is still
    // due at 0.5 s and has come by 1.0 s.
    RunFor(0.5f);
    EXPECT_EQ(done, 0);
    RunFor(0.5f);  // latest start 0.05 + 3 x 0.02, plus 0.6 s of fall
    EXPECT_EQ(done, 1);
    // Another second passes to catch a callback that would fire a second time.
    RunFor(1.0f);
    EXPECT_EQ(done, 1);
}

}  // namespace
