/*
 * Drives the firework and hint boosters against one fake level that plays the manager, the grid,
 * the effects and the camera, and checks which calls they make and in what order. Activating a
 * booster asks the fake for letters, then for the input lock, then for an effect. The fake plays
 * no effect but keeps its callback, and a test invokes that by hand to make a particle or
 * projectile land. Tests set the fake's public lists and flags before activating, and clear its
 * journal between phases.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameplayScope/Board/Booster/FireworkBooster.h"
#include "GameplayScope/Board/Booster/HintBooster.h"
#include "engine/EngineFixture.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {

// Letters and words are opaque to the boosters: stand-ins are addresses of these slots.
struct Slot {
    // The index within its own array. Letters and words both count from 0, so an id means
    // something only together with its kind.
    int id;
};

// The returned pointer is a handle and not a real object. It may be compared, passed on and cast
// back to Slot, as IdOf does, but reading a member through it would be invalid.
TargetWordLetter* LetterOf(Slot& slot) { return reinterpret_cast<TargetWordLetter*>(&slot); }
TargetWord* WordOf(Slot& slot) { return reinterpret_cast<TargetWord*>(&slot); }

// A fixed board: two target words, "AB" (word 0, letters 0 and 1) and "CDE" (word 1, letters
// 2..4), and a journal of every call the boosters make, in order.
class FakeLevel : public Booster::Manager, public Booster::Grid, public Booster::VisualFX, public Booster::Camera {
public:
    // The handles are addresses inside these arrays, so the fake must not be copied or moved while
    // a booster or a stored callback holds one.
    Slot letters[5]{{0}, {1}, {2}, {3}, {4}};
    Slot words[2]{{0}, {1}};
    std::u16string wordTexts[2]{u"AB", u"CDE"};
    // Order matters: a pick takes letters from the front and the next hint is the first entry.
    // Revealing a letter removes it, so later calls no longer offer it.
    std::vector<int> unrevealed{0, 1, 2, 3, 4};
    // Letters 0 and 4 carry no coin, which gives the sound checks both kinds of reveal.
    std::vector<int> paidLetters{1, 2, 3};  // tiles carrying a coin: their reveal returns true
    bool canActivate = true;
    std::vector<std::string> journal;
    // Empty until an effect has been requested, and replaced by the next request. It outlives the
    // booster that supplied it, which the tests with a destroyed booster make use of.
    std::function<void(TargetWordLetter*)> onParticle;
    std::function<void()> onHintArrived;
    engine::ui::Camera* camera = nullptr;
    engine::Transform* board = nullptr;

    int IdOf(TargetWordLetter* letter) const { return reinterpret_cast<Slot*>(letter)->id; }
    // Letters 0 and 1 belong to word 0 and the rest to word 1, matching the lengths of "AB" and
    // "CDE".
    int WordIdOfLetter(int letter) const { return letter < 2 ? 0 : 1; }

    // Manager
    bool CanActivateBooster() override { return canActivate; }
    void LockInputIfPromisedLettersWillWinLevel() override { journal.push_back("lock?"); }
    void OnHintTargetWordLetterRevealed(const std::u16string& word, TargetWordLetter* letter) override {
        // The number after the colon is the letter's id on the whole board, not its place in the
        // word: the last letter of CDE is logged as "revealed CDE:4".
        journal.push_back("revealed " + engine::text::Utf16ToUtf8(word) + ":" + std::to_string(IdOf(letter)));
    }
    // Grid
    bool TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& out) override {
        journal.push_back("pick " + std::to_string(count));
        out.clear();
        for (int id : unrevealed) {
            // Takes up to count letters in list order, so the pick is repeatable. With {1, 3, 4}
            // left and a count of 5 it hands out three and still succeeds; only an empty list
            // fails.
            if (static_cast<int>(out.size()) < count) out.push_back(LetterOf(letters[id]));
        }
        return !out.empty();
    }
    bool TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& word) override {
        journal.push_back("next");
        // On failure both output pointers keep the values they came with.
        if (unrevealed.empty()) return false;
        letter = LetterOf(letters[unrevealed.front()]);
        word = WordOf(words[WordIdOfLetter(unrevealed.front())]);
        return true;
    }
    bool TryGetTargetWordForLetter(TargetWordLetter* letter, TargetWord*& word) override {
        word = WordOf(words[WordIdOfLetter(IdOf(letter))]);
        return true;
    }
    bool RevealTargetWordLetterOnly(TargetWordLetter* letter, bool sound) override {
        const int id = IdOf(letter);
        // The suffix records whether the booster asked for a sound, so the journal shows which
        // reveals were silent.
        journal.push_back("show " + std::to_string(id) + (sound ? " +sound" : ""));
        // Revealing a letter that is no longer listed removes nothing but still logs and returns
        // its coin state.
        std::erase(unrevealed, id);
        return std::find(paidLetters.begin(), paidLetters.end(), id) != paidLetters.end();
    }
    const std::u16string& GetWord(const TargetWord& word) const override {
        // Undoes the cast made by WordOf, this time on a reference, to reach the slot's index.
        return wordTexts[reinterpret_cast<const Slot&>(word).id];
    }
    engine::Transform* GetBoardContext() const override { return board; }
    // VisualFX
    void PlayFireworkBoosterEffect(const std::vector<TargetWordLetter*>& targets,
                                   std::function<void(TargetWordLetter*)> onReached, std::function<void()>) override {
        // The final callback has no name and is dropped, so a booster that depended on it to
        // finish would stall here.
        journal.push_back("firework x" + std::to_string(targets.size()));
        onParticle = std::move(onReached);
    }
    void PlayHintBoosterEffect(engine::Vector3, TargetWordLetter* letter, std::function<void()> onComplete) override {
        // The start position is ignored. It has a test of its own that calls
        // GetHintEffectStartWorldPosition directly.
        journal.push_back("projectile " + std::to_string(IdOf(letter)));
        onHintArrived = std::move(onComplete);
    }
    // Camera
    engine::ui::Camera* GetMainCamera() const override { return camera; }
};

class BoosterTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& host = engine::GameObject::Create("InGameBoosterManager");
        // Both boosters sit on one host object, so destroying the object of either removes both.
        hint = &host.AddComponent<HintBooster>();
        firework = &host.AddComponent<FireworkBooster>();
        // The same fake is passed for each of the four roles, which puts all calls into one
        // journal and makes their order comparable.
        hint->Initialize(&level, &level, &level, &level);
        firework->Initialize(&level, &level, &level, &level);
        // A plain transform, not a rectangle, which matters for the start position test at the
        // end.
        button = &engine::GameObject::Create("Button").GetTransform();
    }

    FakeLevel level;
    HintBooster* hint = nullptr;
    FireworkBooster* firework = nullptr;
    engine::Transform* button = nullptr;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST_F(BoosterTest, FireworkLocksFirstThenRevealsEachLetterAsItsParticleLands) {
    level.unrevealed = {1, 3, 4};  // three left: they finish the level
    ASSERT_TRUE(firework->Activate(button));
    EXPECT_EQ(level.journal, (Journal{"pick 5", "lock?", "firework x3"})) << "the lock comes before the effect";

    level.journal.clear();
    // The landing order differs from the picked order {1, 3, 4}, so each reveal has to follow the
    // letter passed to the callback and not a stored position.
    for (int id : {4, 1, 3}) level.onParticle(LetterOf(level.letters[id]));
    // Letter 4 has no coin, so the sound waits for the first paid reveal (1), then stays off.
    EXPECT_EQ(level.journal,
              (Journal{"show 4 +sound", "revealed CDE:4", "show 1 +sound", "revealed AB:1", "show 3", "revealed CDE:3"}));
}

TEST_F(BoosterTest, FireworkLettersShowWithoutAnEffectAndNotAfterTheBoosterIsGone) {
    // No effects manager: the reserved letters show at once, or the win lock would never end.
    auto& bare = engine::GameObject::Create("Bare").AddComponent<FireworkBooster>();
    // The null argument is the effects role; the manager, grid and camera are still present.
    bare.Initialize(&level, &level, nullptr, &level);
    level.unrevealed = {0, 1};
    ASSERT_TRUE(bare.Activate(button));
    // Letter 0 has no coin, so its reveal does not use up the sound, and letter 1 is shown with
    // sound too.
    EXPECT_EQ(level.journal, (Journal{"pick 5", "lock?", "show 0 +sound", "revealed AB:0", "show 1 +sound", "revealed AB:1"}));

    // A particle landing after the scene took the booster away reveals nothing.
    level.journal.clear();
    level.unrevealed = {2};
    ASSERT_TRUE(firework->Activate(button));
    level.journal.clear();
    // Only the fake's stored callback survives this, and calling it must not touch the destroyed
    // booster.
    engine::GameObject::DestroyImmediate(firework->GetGameObject());
    level.onParticle(LetterOf(level.letters[2]));
    EXPECT_TRUE(level.journal.empty());
}

TEST_F(BoosterTest, BoostersRefuseWithoutSpendingAnything) {
    EXPECT_FALSE(firework->Activate(nullptr));
    EXPECT_FALSE(hint->Activate(nullptr));
    EXPECT_TRUE(level.journal.empty()) << "a missing button asks nothing";

    level.canActivate = false;
    // The fake does not log CanActivateBooster, so the empty journal shows that the refusal comes
    // before any letter is asked for.
    EXPECT_FALSE(firework->Activate(button));
    EXPECT_FALSE(hint->Activate(button));
    EXPECT_TRUE(level.journal.empty());

    level.canActivate = true;
    level.unrevealed.clear();
    EXPECT_FALSE(firework->Activate(button));
    EXPECT_FALSE(hint->Activate(button));
    // One question to the grid from each booster, and nothing after the failed answer.
    EXPECT_EQ(level.journal, (Journal{"pick 5", "next"})) << "no lock, no effect when nothing is left";
}

TEST_F(BoosterTest, HintFliesToTheChosenLetterThenRevealsIt) {
    level.unrevealed = {2, 3};
    ASSERT_TRUE(hint->Activate(button));
    // The first entry of the list is letter 2, so the projectile goes there. No "show" is logged
    // yet because the reveal waits for the landing.
    EXPECT_EQ(level.journal, (Journal{"next", "lock?", "projectile 2"}));
    level.journal.clear();
    level.onHintArrived();
    EXPECT_EQ(level.journal, (Journal{"show 2 +sound", "revealed CDE:2"}));

    // The rewarded hint's reveal: the same without the projectile.
    level.journal.clear();
    // The caller names the letter and the word, so the journal has no "next". The lock still comes
    // before the reveal.
    hint->RevealLetter(LetterOf(level.letters[3]), WordOf(level.words[1]));
    EXPECT_EQ(level.journal, (Journal{"lock?", "show 3 +sound", "revealed CDE:3"}));

    // A projectile landing after the scene took the booster away reveals nothing.
    level.unrevealed = {4};
    ASSERT_TRUE(hint->Activate(button));
    level.journal.clear();
    engine::GameObject::DestroyImmediate(hint->GetGameObject());
    level.onHintArrived();
    EXPECT_TRUE(level.journal.empty());
}

TEST_F(BoosterTest, HintStartsAtTheButtonsBottomEdgeOnTheBoardPlane) {
    // Without a camera, or for a plain transform, the button's own position.
    button->SetPosition({1.0f, 2.0f, 3.0f});
    // level.camera is still null at this point.
    EXPECT_EQ(hint->GetHintEffectStartWorldPosition(*button), engine::Vector3(1.0f, 2.0f, 3.0f));

    auto& cameraObject = engine::GameObject::Create("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::ui::Camera>();
    camera.SetOrthographicSize(5.0f);
    level.camera = &camera;
    EXPECT_EQ(hint->GetHintEffectStartWorldPosition(*button), engine::Vector3(1.0f, 2.0f, 3.0f)) << "not a rectangle";

    auto& boardObject = engine::GameObject::Create("Board");
    // The board lies at z = 2 and the button at z = 0, so a result that merely kept the button's
    // depth would fail the last check.
    boardObject.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    level.board = &boardObject.GetTransform();
    auto& buttonObject = engine::GameObject::CreateWith<engine::ui::RectTransform>("HintButton", nullptr);
    auto& rect = static_cast<engine::ui::RectTransform&>(buttonObject.GetTransform());
    rect.SetSizeDelta({2.0f, 1.0f});
    rect.SetPosition({1.5f, -1.0f, 0.0f});
    const auto corners = rect.GetWorldCorners();
    const engine::Vector3 start = hint->GetHintEffectStartWorldPosition(rect);
    // Corners 0 and 3 are the two ends of the bottom edge, and the mean of their x values is its
    // middle.
    EXPECT_NEAR(start.x, (corners[0].x + corners[3].x) * 0.5f, 1e-4f);
    EXPECT_NEAR(start.y, corners[0].y, 1e-4f) << "bottom edge";
    EXPECT_FLOAT_EQ(start.z, 2.0f) << "on the board's plane";
}
