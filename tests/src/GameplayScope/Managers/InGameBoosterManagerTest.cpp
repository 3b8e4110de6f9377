/*
 * Runs a real InGameBoosterManager against one fake object that plays its board, game, daily gem,
 * effects and camera. Activating a booster reserves letters in the fake and hands it effect
 * callbacks, which it keeps until a test fires them, so the state between paying and landing can
 * be checked. When a word completes, the manager marks it in a real ObjectiveService, and the fake
 * reads that same service to decide whether the level is won. Calls made through the different
 * roles go into one journal, which lets the tests compare their order. Analytics events and
 * haptics are captured by the fixture, and stock is read from a real DataScope.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Data/ItemType.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/PersistenceTestSupport.h"

namespace {

// Stands in for both a target word and a target letter. Only its address travels through the
// manager, and the id is the index into the fake's arrays.
struct Slot {
    int id;
};
// The result is an opaque handle. It may be stored, passed on and given back to IdOf, but it must
// not be used as a real TargetWordLetter, because the memory behind it is a Slot.
TargetWordLetter* LetterOf(Slot& slot) { return reinterpret_cast<TargetWordLetter*>(&slot); }
TargetWord* WordOf(Slot& slot) { return reinterpret_cast<TargetWord*>(&slot); }
// Valid only for pointers made by LetterOf or WordOf, since it reads the memory as a Slot again.
// Taking a void pointer lets it serve both kinds of handle.
int IdOf(const void* p) { return static_cast<const Slot*>(p)->id; }

// The target-word board of the level "CAT" / "DOG": word 0 owns letters 0..2, word 1 letters
// 3..5. Picking letters reserves them, as the grid manager does; a reveal shows one.
class FakeBoard : public InGameBoosterManager::Board,
                  public InGameBoosterManager::Game,
                  public InGameBoosterManager::DailyGem,
                  public Booster::VisualFX,
                  public Booster::Camera {
public:
    explicit FakeBoard(ObjectiveService& objectives) : _objectives(objectives) {}

    // Each id equals its position, so IdOf gives the index into revealed and reserved directly.
    Slot letters[6]{{0}, {1}, {2}, {3}, {4}, {5}};
    Slot words[2]{{0}, {1}};
    std::u16string texts[2]{u"CAT", u"DOG"};
    // A letter counts as free while both its flags are false. Picking it sets reserved; revealing
    // it sets revealed and clears reserved.
    bool revealed[6]{};
    bool reserved[6]{};
    // Calls in the order they arrive, across the board, game and gem roles. Some tests compare the
    // whole list, so a new entry in any of the logging methods changes what they expect.
    std::vector<std::string> journal;
    // Holds one callback per target, at the same index as its letter in particleTargets.
    std::vector<std::function<void(TargetWordLetter*)>> particles;
    std::vector<TargetWordLetter*> particleTargets;
    std::function<void()> hintArrival;
    bool won = false;
    bool sagaHintLetterLeft = true;
    std::function<void(const std::u16string&)> sagaWordCompleted;
    std::u16string restoredSagaHintWord;  // fully revealed before the save
    // Daily gem
    bool hasGem = false;
    Vorel2Int gemCell{};
    // Gets one entry for each word judged while a gem is on the board, telling whether its path
    // crossed the gem cell.
    std::vector<bool> gemJudgements;

    static int WordOfLetter(int id) { return id < 3 ? 0 : 1; }
    // Gives -1 for a text that is neither word, and callers must test for that before using the
    // result as an index.
    int WordIndex(const std::u16string& word) const { return word == texts[0] ? 0 : word == texts[1] ? 1 : -1; }

    // Booster::Grid
    bool TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& out) override {
        out.clear();
        // Takes the lowest free ids instead of random ones, so tests can predict the targets. With
        // fewer free letters than count it returns the shorter list and still succeeds; only an
        // empty list is a failure.
        for (int i = 0; i < 6 && static_cast<int>(out.size()) < count; ++i) {
            if (!revealed[i] && !reserved[i]) {
                reserved[i] = true;
                out.push_back(LetterOf(letters[i]));
            }
        }
        return !out.empty();
    }
    bool TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& word) override {
        // Takes the first free letter in id order and reserves it, so a second hint before the
        // first lands would get the next one. Both out parameters stay untouched when no letter is
        // free.
        for (int i = 0; i < 6; ++i) {
            if (!revealed[i] && !reserved[i]) {
                reserved[i] = true;
                letter = LetterOf(letters[i]);
                word = WordOf(words[WordOfLetter(i)]);
                return true;
            }
        }
        return false;
    }
    bool TryGetTargetWordForLetter(TargetWordLetter* letter, TargetWord*& word) override {
        word = WordOf(words[WordOfLetter(IdOf(letter))]);
        return true;
    }
    bool RevealTargetWordLetterOnly(TargetWordLetter* letter, bool) override {
        revealed[IdOf(letter)] = true;
        reserved[IdOf(letter)] = false;
        return false;
    }
    const std::u16string& GetWord(const TargetWord& word) const override { return texts[IdOf(&word)]; }
    engine::Transform* GetBoardContext() const override { return nullptr; }
    // Board
    bool IsTargetWordFullyRevealed(const std::u16string& word) override {
        const int w = WordIndex(word);
        // Each word owns three letters in a row, so DOG, with index 1, checks ids 3 to 5. The test
        // for w >= 0 has to come first, or an unknown word would start the range before the array.
        return w >= 0 && std::all_of(revealed + w * 3, revealed + w * 3 + 3, [](bool b) { return b; });
    }
    // Counts reserved letters as well as revealed ones, so a word is already promised while its
    // particles are still in flight.
    bool AreTargetWordLettersPromised(const std::u16string& word) override {
        const int w = WordIndex(word);
        if (w < 0) return false;
        for (int i = w * 3; i < w * 3 + 3; ++i) {
            if (!revealed[i] && !reserved[i]) return false;
        }
        return true;
    }
    bool TryRevealNextSagaHintLetter(std::function<void(const std::u16string&)> onWordCompleted) override {
        journal.push_back("saga hint");
        // Nothing is revealed here. The callback is kept so that a test can complete the word
        // itself.
        sagaWordCompleted = std::move(onWordCompleted);
        return sagaHintLetterLeft;
    }
    // Offers the same word on every call while restoredSagaHintWord is set, so the fake does
    // nothing to prevent a second collection.
    bool TryGetFullyRevealedSagaHintWord(std::u16string& word) override {
        word = restoredSagaHintWord;
        return !word.empty();
    }
    void GrantCoinCurrencyForWord(const std::u16string& word) override { Log("coins", word); }
    void PlayTargetWordLetterCollectEffects(const std::u16string& word) override { Log("fly", word); }
    void PlayTargetWordCollectColorizeEffects(const std::u16string& word) override { Log("colour", word); }
    void UpdateUsageCounts(const std::vector<Vorel2Int>& indices) override {
        journal.push_back("counts " + std::to_string(indices.size()));
    }
    // Game
    bool IsLevelWon() const override { return won; }
    void CheckLevelWin() override {
        // The win depends on the shared ObjectiveService, so a word must be marked collected
        // before this call for it to count.
        if (_objectives.PendingTargetWords().empty()) won = true;
        journal.push_back(won ? "win" : "no win");
    }
    void SaveProgress() override { journal.push_back("save"); }
    void PlayDailyPuzzleGemCollectAnimation() override { journal.push_back("gem flies"); }
    void RefreshDailyPuzzleProgressView(bool) override { journal.push_back("gem view"); }
    // DailyGem
    bool HasGemCell() const override { return hasGem; }
    Vorel2Int GemCell() const override { return gemCell; }
    bool TryCollectTargetWordGem(const std::u16string&, bool pathIncludesGemCell, bool& gemEarned) override {
        // Without a gem nothing is recorded and gemEarned keeps the value the caller gave it.
        if (!hasGem) return false;
        gemJudgements.push_back(pathIncludesGemCell);
        gemEarned = pathIncludesGemCell;
        return true;
    }
    void RefreshCurrency() override { journal.push_back("gem refresh"); }
    // VisualFX
    void PlayFireworkBoosterEffect(const std::vector<TargetWordLetter*>& targets,
                                   std::function<void(TargetWordLetter*)> onParticleReachedTarget,
                                   std::function<void()>) override {
        // Keeps the particles in the air until LandParticles is called. The effect's own
        // completion callback is not kept.
        particleTargets = targets;
        particles.assign(targets.size(), onParticleReachedTarget);
    }
    void PlayHintBoosterEffect(engine::Vector3, TargetWordLetter*, std::function<void()> onComplete) override {
        hintArrival = std::move(onComplete);
    }
    // Camera
    engine::ui::Camera* GetMainCamera() const override { return nullptr; }

    void LandParticles() {
        // Lands them in target order. With letters 1 to 5 in flight, CAT completes at letter 2 and
        // DOG at letter 5.
        for (size_t i = 0; i < particles.size(); ++i) particles[i](particleTargets[i]);
        particles.clear();
    }

private:
    void Log(const char* what, const std::u16string& word) {
        journal.push_back(std::string(what) + " " + engine::text::Utf16ToUtf8(word));
    }
    ObjectiveService& _objectives;
};

class InGameBoosterManagerTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // The locks are reached through static accessors, so a count left by one test would carry
        // over to the next. They are reset before and after each test.
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        data = MakeDataScope();
        // Must match the words and letter order written into FakeBoard, which does not read the
        // level.
        level = MakeLevel({u"CAT", u"DOG"}, {u"CAT", u"DOG"});
        paths.FindWordPaths(level);
        objectives.SetObjectives(level.TargetWords, level.ExtraWords);
        button = &engine::GameObject::Create("Button");
        manager = &engine::GameObject::Create("Boosters").AddComponent<InGameBoosterManager>();
        manager->CreateBoosters();
        InGameBoosterManager::Collaborators c;
        c.board = &board;
        c.objectiveService = &objectives;
        c.wordPathService = &paths;
        c.game = &board;
        c.visualFX = &board;
        c.camera = &board;
        c.dailyGem = &board;
        c.dataScope = data.get();
        c.playHaptic = [this](engine::HapticPattern p) { haptics.push_back(p); };
        manager->Bind(c);
        manager->Initialize();
        // Flattens each event to its name and booster type, such as "booster_used hint", with "?"
        // when the type is absent.
        manager->SetEventSink([this](std::string_view name, AnalyticsParameters p) {
            const auto* type = FindAnalyticsParameter(p, InGameBoosterManager::BOOSTER_TYPE_PARAMETER_NAME);
            used.push_back(std::string(name) + " " + (type ? std::get<std::string>(*type) : "?"));
        });
    }
    void TearDown() override {
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        PersistenceTest::TearDown();
    }
    int Stock(ItemType item) const { return data->GetInventoryItemAmount(static_cast<int>(item)); }
    void SetStock(ItemType item, int amount) {
        // The inventory call takes a change, not a total, so going from 3 to 0 passes -3.
        data->UpdateInventoryItemAmount(static_cast<int>(item), amount - Stock(item), "test");
    }
    engine::Transform* Button() { return &button->GetTransform(); }

    std::unique_ptr<DataScope> data;
    LevelData level;
    WordPathService paths;
    ObjectiveService objectives;
    // Declared after objectives, because it keeps a reference to that service and must not outlive
    // it.
    FakeBoard board{objectives};
    engine::GameObject* button = nullptr;
    InGameBoosterManager* manager = nullptr;
    std::vector<std::string> used;
    std::vector<engine::HapticPattern> haptics;
};

}  // namespace

TEST_F(InGameBoosterManagerTest, AHintIsPaidAndReportedThenRevealsOnArrival) {
    SetStock(ItemType::Hint, 2);
    ASSERT_TRUE(manager->ActivateHintBooster(Button()));
    EXPECT_EQ(Stock(ItemType::Hint), 1);
    EXPECT_EQ(used, (std::vector<std::string>{"booster_used hint"}));
    EXPECT_FALSE(board.revealed[0]) << "the letter shows when the projectile lands";
    ASSERT_TRUE(board.hintArrival);
    board.hintArrival();
    EXPECT_TRUE(board.revealed[0]);
    EXPECT_EQ(board.journal, (std::vector<std::string>{"no win", "save"})) << "no word is complete yet";
    EXPECT_FALSE(manager->IsBoosterWinInputLocked());
}

TEST_F(InGameBoosterManagerTest, AFireworkThatFinishesTheLevelLocksInputBeforeItsParticlesLand) {
    SetStock(ItemType::Firework, 1);
    // Leaves five free letters. The firework reserves all of them, so every letter is revealed or
    // reserved and the win is certain before anything lands.
    board.revealed[0] = true;  // an earlier hint
    ASSERT_TRUE(manager->ActivateFireworkBooster(Button()));
    EXPECT_EQ(board.particleTargets.size(), 5u);
    EXPECT_TRUE(manager->IsBoosterWinInputLocked());
    EXPECT_EQ(InputLock::GameplayInputLock().Count(), 1);
    EXPECT_EQ(InputLock::GameplayUIInputLock().Count(), 1);
    EXPECT_FALSE(manager->ActivateHintBooster(Button())) << "no booster once the win is promised";

    board.LandParticles();
    EXPECT_TRUE(objectives.IsCollected(u"CAT"));
    EXPECT_TRUE(objectives.IsCollected(u"DOG"));
    EXPECT_TRUE(board.won);
    EXPECT_EQ(haptics.size(), 2u) << "one booster hit per completed word";
    // The last word wins; the progress is not saved after the win.
    EXPECT_EQ(std::vector<std::string>(board.journal.end() - 3, board.journal.end()),
              (std::vector<std::string>{"colour DOG", "counts 3", "win"}));
    EXPECT_EQ(Stock(ItemType::Firework), 0);
    EXPECT_EQ(used, (std::vector<std::string>{"booster_used firework"}));
}

TEST_F(InGameBoosterManagerTest, ABoosterThatCannotActIsNeitherPaidNorReported) {
    struct Case {
        const char* name;
        int hints;
        int fireworks;
        bool boardDone;
        GameMode mode;
        bool firework;
    };
    const Case cases[] = {
        {"hint without stock", 0, 3, false, GameMode::Campaign, false},
        {"firework without stock", 3, 0, false, GameMode::Campaign, true},
        {"hint with nothing left to reveal", 3, 3, true, GameMode::Campaign, false},
        {"firework with nothing left to reveal", 3, 3, true, GameMode::Campaign, true},
        {"firework in a saga level", 3, 3, false, GameMode::SagaJourney, true},
    };
    for (const auto& c : cases) {
        SetStock(ItemType::Hint, c.hints);
        SetStock(ItemType::Firework, c.fireworks);
        // Reserving every letter is enough to leave nothing to pick, since both pickers skip
        // reserved letters. A false value frees them again for the next row.
        std::fill(std::begin(board.reserved), std::end(board.reserved), c.boardDone);
        // Set for every row, so that the mode of an earlier row does not carry over.
        manager->SetupForLevel(c.mode);
        used.clear();
        board.hintArrival = {};
        board.particles.clear();
        const bool activated = c.firework ? manager->ActivateFireworkBooster(Button()) : manager->ActivateHintBooster(Button());
        EXPECT_FALSE(activated) << c.name;
        EXPECT_TRUE(used.empty()) << c.name;
        // Both stocks are checked, so a charge to the wrong booster would show as well.
        EXPECT_EQ(Stock(ItemType::Hint), c.hints) << c.name;
        EXPECT_EQ(Stock(ItemType::Firework), c.fireworks) << c.name;
        EXPECT_FALSE(board.hintArrival || !board.particles.empty()) << c.name << ": no effect played";
    }
}

TEST_F(InGameBoosterManagerTest, InASagaLevelTheHintTakesTheSagaPathAndItsWordFliesWithCoins) {
    SetStock(ItemType::Hint, 1);
    manager->SetupForLevel(GameMode::SagaJourney);
    EXPECT_FALSE(manager->IsFireworkBoosterAvailable());
    ASSERT_TRUE(manager->ActivateHintBooster(Button()));
    EXPECT_EQ(used, (std::vector<std::string>{"booster_used saga_hint"}));
    EXPECT_EQ(Stock(ItemType::Hint), 0);
    ASSERT_TRUE(board.sagaWordCompleted);
    board.sagaWordCompleted(u"CAT");
    EXPECT_TRUE(objectives.IsCollected(u"CAT"));
    // The three counts are the cells of CAT. DOG is still pending, so the check finds no win and
    // the progress is saved.
    EXPECT_EQ(board.journal, (std::vector<std::string>{"saga hint", "coins CAT", "fly CAT", "counts 3", "no win", "save"}));
    EXPECT_EQ(haptics.size(), 1u);
}

TEST_F(InGameBoosterManagerTest, ADailyGemCountsWhenAnyPathOfTheBoosterWordCrossesIt) {
    board.hasGem = true;
    board.gemCell = {1, 1};  // the O of DOG
    // Shows all six letters directly, without a booster, so that both words are ready to be
    // collected.
    std::fill(board.revealed, board.revealed + 3, true);
    std::fill(board.revealed + 3, board.revealed + 6, true);
    EXPECT_TRUE(manager->TryCollectCompletedTargetWord(u"CAT"));
    EXPECT_TRUE(manager->TryCollectCompletedTargetWord(u"DOG"));
    EXPECT_FALSE(manager->TryCollectCompletedTargetWord(u"DOG")) << "a collected word is not collected again";
    // CAT lies in row 0 and misses the cell at column 1, row 1, while DOG crosses it. The refused
    // third call adds no entry.
    EXPECT_EQ(board.gemJudgements, (std::vector<bool>{false, true}));
    EXPECT_NE(std::find(board.journal.begin(), board.journal.end(), "gem flies"), board.journal.end());
    EXPECT_NE(std::find(board.journal.begin(), board.journal.end(), "gem refresh"), board.journal.end());
}

TEST_F(InGameBoosterManagerTest, ARestoredSagaHintWordThatWasFullyRevealedIsCollectedOnceAtStart) {
    board.restoredSagaHintWord = u"DOG";
    manager->TryCollectCompletedSagaHint();
    EXPECT_FALSE(objectives.IsCollected(u"DOG")) << "only in saga levels";

    manager->SetupForLevel(GameMode::SagaJourney);
    manager->TryCollectCompletedSagaHint();
    EXPECT_TRUE(objectives.IsCollected(u"DOG"));
    // The fake still offers DOG here, so the single "fly DOG" below shows that the manager does
    // not collect it again.
    manager->TryCollectCompletedSagaHint();
    EXPECT_EQ(std::count(board.journal.begin(), board.journal.end(), "fly DOG"), 1);
    EXPECT_TRUE(used.empty()) << "restoring spends nothing";
}
