/*
 * Follows the rewarded hint bubble from the wrong moves that bring it up, through the
 * advertisement started by a touch, to the letter revealed as the reward. FakeLevel answers the
 * questions of the service from plain arrays, and FakeBubble logs what it is told and holds its
 * disappear callback. The fixture runs the service over the ads layer with a network that closes
 * an advertisement only when told to. Typical control flow is LoadAd, WrongMoves, TouchBubble and
 * Finish. Much of the rest checks answers that come late, twice or for a cancelled advertisement,
 * and that the two shared input locks are released.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/AdvertisementSystem/RewardedService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "GameplayScope/Services/RewardedHintService.h"
#include "tests/support/AdsTestSupport.h"

namespace {

// The address of a Slot is passed off as a letter or word pointer. Such a pointer serves only as
// an identity that IdOf turns back into a number; reading it as a real letter or word would be
// undefined.
struct Slot {
    int id;
};
TargetWordLetter* LetterOf(Slot& slot) { return reinterpret_cast<TargetWordLetter*>(&slot); }
TargetWord* WordOf(Slot& slot) { return reinterpret_cast<TargetWord*>(&slot); }
int IdOf(const void* p) { return static_cast<const Slot*>(p)->id; }

// Logs attach and disappear requests in order. A disappear lasts until the test calls
// EndDisappear, and a held callback is also what marks the bubble as disappearing.
class FakeBubble : public RewardedHintService::Bubble {
public:
    int attachedTo = -1;
    std::vector<std::string> calls;
    std::function<void()> disappearDone;

    void AttachTo(TargetWordLetter* letter, bool spawn) override {
        attachedTo = IdOf(letter);
        calls.push_back("attach " + std::to_string(attachedTo) + (spawn ? " spawn" : ""));
    }
    // Only x is compared: TouchBubble uses 1 and hits, while a touch at 5 misses.
    bool ContainsWorldPoint(engine::Vector3 p) const override { return p.x == 1.0f; }
    void PlayDisappearAnimation(std::function<void()> onComplete) override {
        calls.push_back("disappear");
        disappearDone = std::move(onComplete);
    }
    bool IsDisappearing() const override { return static_cast<bool>(disappearDone); }
    void PlayFadeAnimation(bool) override {}
    // The callback is taken out before it runs, so the bubble no longer counts as disappearing
    // when the service attaches it again from inside. It must be holding one, as calling an empty
    // function throws.
    void EndDisappear() { std::exchange(disappearDone, {})(); }
};

// Two target words, "AB" (letters 0, 1) on top and "CD" (letters 2, 3) below.
class FakeLevel : public RewardedHintService::Level {
public:
    // Letter i belongs to word i / 2, so letters 2 and 3 map to word 1.
    Slot letters[4]{{0}, {1}, {2}, {3}};
    Slot words[2]{{0}, {1}};
    std::u16string texts[2]{u"AB", u"CD"};
    bool revealed[4]{};
    bool collected[2]{};
    bool won = false;
    bool tutorial = false;
    std::vector<int> freeReveals;
    FakeBubble bubble;
    bool bubbleTaken = false;

    // Takes the first letter that is neither revealed nor part of a collected word. With letter 0
    // revealed it gives letter 1 of the same word; with word 0 collected it skips to letter 2.
    // When nothing is left the outputs stay untouched.
    bool TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter, TargetWord*& word) override {
        for (int i = 0; i < 4; ++i) {
            if (!revealed[i] && !collected[i / 2]) {
                letter = LetterOf(letters[i]);
                word = WordOf(words[i / 2]);
                return true;
            }
        }
        return false;
    }
    bool IsLetterRevealed(const TargetWordLetter& letter) const override { return revealed[IdOf(&letter)]; }
    const std::u16string& GetWord(const TargetWord& word) const override { return texts[IdOf(&word)]; }
    bool IsLevelWon() const override { return won; }
    bool IsAnyTutorialActive() const override { return tutorial; }
    int CurrentCampaignLevel() const override { return 20; }
    bool IsRewardedAdAvailable() const override { return true; }
    // Marking the letter as revealed makes the next search move on, as it would in a real level.
    void RevealHintTargetWordLetter(TargetWordLetter* letter, TargetWord*) override {
        freeReveals.push_back(IdOf(letter));
        revealed[IdOf(letter)] = true;
    }
    // The log starts empty for each bubble taken, which lets the tests compare it as a whole.
    RewardedHintService::Bubble* TakeBubble() override {
        bubbleTaken = true;
        bubble.calls.clear();
        return &bubble;
    }
    // Dropping the callback means a returned bubble cannot finish an old disappear.
    void ReturnBubble(RewardedHintService::Bubble*) override {
        bubbleTaken = false;
        bubble.disappearDone = {};
    }
};

// The hint bubble over the real advertisement path: the ads layer on the scripted network,
// whose stand-in card a test closes as a person would (watched, or early).
class RewardedHintServiceTest : public testsupport::AdvertisementTest {
protected:
    // The remote values and input locks are shared by the process, so they are set afresh for each
    // test. Auto close is off to keep an advertisement open until Finish, and the service gets its
    // level and event before Initialize.
    void SetUp() override {
        AdvertisementTest::SetUp();
        RemoteValues::RewardedHintData = {true, 3, 5};
        RemoteValues::RewardedAdData = {true, 1, false};
        network.SetAutoClose(false);
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        service.SetLevel(&level);
        service.SetObjectiveEvents(&collected);
        service.Initialize();
    }
    // The service is reset while the ads layer beneath it still exists.
    void TearDown() override {
        service.Reset();
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        AdvertisementTest::TearDown();
    }
    // A rewarded ad loads (after the quiet time of a close, when there was one).
    void LoadAd() {
        AdvertisementManager::LoadRewardedAd();
        Advance(11.5);
    }
    void Finish(bool watched) {
        network.CloseShowing(watched);
        Step();
    }
    bool Shown() const { return service.View() != nullptr; }
    void WrongMoves(int n) {
        for (int i = 0; i < n; ++i) service.RegisterWrongMove();
    }
    bool TouchBubble() { return service.TryHandleClick({1.0f, 0.0f, 0.0f}); }
    // Adds up both locks: 2 while an advertisement runs and 0 once they are released.
    int Locks() const { return InputLock::GameplayInputLock().Count() + InputLock::GameplayUIInputLock().Count(); }

    // The service holds pointers to the level and the event, so both are declared ahead of it and
    // outlive it. This event is separate from the collected array inside FakeLevel.
    FakeLevel level;
    engine::Event<const std::u16string&> collected;
    RewardedHintService service;
};

}  // namespace

TEST_F(RewardedHintServiceTest, TheBubbleShowsFromTheThirdWrongMoveWhileAnAdIsReady) {
    WrongMoves(2);
    EXPECT_FALSE(Shown());
    // The third wrong move is enough, but no advertisement is ready. The count is kept, so loading
    // one brings up the bubble without a further move.
    WrongMoves(1);
    EXPECT_FALSE(Shown()) << "no ready advertisement";
    LoadAd();  // the loaded event refreshes the placement
    ASSERT_TRUE(Shown());
    EXPECT_EQ(level.bubble.calls, (std::vector<std::string>{"attach 0 spawn"}));

    level.tutorial = true;
    // The tutorial flag is only a value in the level, so the service has to be asked to look at it
    // again.
    service.RefreshPlacement();
    EXPECT_FALSE(Shown()) << "not during a tutorial";
}

TEST_F(RewardedHintServiceTest, OnlyTheAdsRewardRevealsTheLetter) {
    LoadAd();
    WrongMoves(3);
    ASSERT_TRUE(Shown());

    ASSERT_TRUE(TouchBubble());
    EXPECT_EQ(network.ShowCount(), 1);
    EXPECT_EQ(AdvertisementManager::GetRewardedService().RewardedSource(), "rewarded_hint");
    EXPECT_EQ(Locks(), 2);
    EXPECT_FALSE(TouchBubble()) << "a second touch while the ad runs passes through";
    // A failed advertisement gives no letter but costs no progress either: the locks open, and the
    // count of 3 keeps the bubble in place for another try.
    Finish(false);  // closed before the reward
    EXPECT_TRUE(level.freeReveals.empty());
    EXPECT_EQ(Locks(), 0);
    EXPECT_TRUE(Shown()) << "the bubble stays after a failure";
    EXPECT_EQ(service.WrongMoveCount(), 3);

    // The first advertisement was used up by the early close, so a second touch needs a new one.
    LoadAd();
    ASSERT_TRUE(TouchBubble());
    Finish(true);
    EXPECT_EQ(level.freeReveals, (std::vector<int>{0}));
    EXPECT_EQ(Locks(), 0);
    EXPECT_FALSE(Shown());

    // No advertisement is pending any more, so this call must not reveal another letter.
    service.OnRewardedAdCompleted();  // a late second completion
    EXPECT_EQ(level.freeReveals.size(), 1u);

    LoadAd();
    // The reward set the count back to 0, and two moves are again too few. Letter 0 is revealed by
    // now, which puts the next bubble on letter 1.
    WrongMoves(2);
    EXPECT_FALSE(Shown()) << "counted from 0 again";
    WrongMoves(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(level.bubble.attachedTo, 1);
}

TEST_F(RewardedHintServiceTest, ATouchWithoutAReadyAdIsSwallowedAndStartsNothing) {
    LoadAd();
    WrongMoves(3);
    ASSERT_TRUE(Shown());
    // The advertisement vanishes after the bubble was placed. The touch still belongs to the
    // bubble and is consumed, but no locks are taken for something that cannot be shown.
    network.DropReadyAds();
    EXPECT_TRUE(TouchBubble());
    EXPECT_FALSE(service.IsShowingAd());
    EXPECT_EQ(network.ShowCount(), 0);
    EXPECT_EQ(Locks(), 0);
    EXPECT_FALSE(service.TryHandleClick({5.0f, 0.0f, 0.0f})) << "a touch beside the bubble passes";
}

TEST_F(RewardedHintServiceTest, CollectingTheBubblesWordWaitsForItsFirstLetterThenMovesOn) {
    LoadAd();
    WrongMoves(3);
    ASSERT_EQ(level.bubble.attachedTo, 0);
    // Set before the event, because the level must already skip this word when the service looks
    // for the next letter.
    level.collected[0] = true;
    collected.Invoke(u"AB");
    EXPECT_TRUE(service.IsWaitingForFirstLetterHit());
    EXPECT_EQ(level.bubble.calls, (std::vector<std::string>{"attach 0 spawn"})) << "stays until the letters land";
    EXPECT_FALSE(TouchBubble()) << "no advertisement while it waits";

    // The wait ends only for the word the bubble sits on, so the landing of CD changes nothing.
    service.OnFirstTargetWordLetterHit(u"CD");  // another word's flight
    EXPECT_TRUE(service.IsWaitingForFirstLetterHit());
    service.OnFirstTargetWordLetterHit(u"AB");
    EXPECT_EQ(level.bubble.calls.back(), "disappear");
    // The move to the next word happens in the callback: letters 0 and 1 are passed over with
    // their collected word, and the bubble appears again on letter 2.
    level.bubble.EndDisappear();
    EXPECT_EQ(level.bubble.calls.back(), "attach 2 spawn");
    EXPECT_EQ(service.AttachedLetter(), LetterOf(level.letters[2]));
}

TEST_F(RewardedHintServiceTest, ACompletionAfterTheLetterShowedOrTheSceneEndedRevealsNothing) {
    LoadAd();
    WrongMoves(3);
    ASSERT_TRUE(TouchBubble());
    // The letter is revealed behind the back of the running advertisement. The reward then has no
    // letter to give and does not pick another, yet the wrong moves are still counted from 0
    // again.
    level.revealed[0] = true;  // a booster got there first
    Finish(true);
    EXPECT_TRUE(level.freeReveals.empty());
    EXPECT_EQ(service.WrongMoveCount(), 0);

    LoadAd();
    WrongMoves(3);
    ASSERT_TRUE(TouchBubble());
    service.CancelPendingAd();
    Finish(true);
    EXPECT_TRUE(level.freeReveals.empty());
}

TEST_F(RewardedHintServiceTest, AnAdsAnswerAfterTheSceneEndedOrForACancelledAdDoesNothing) {
    // The scene ends while the advertisement shows: the service is reset and destroyed, and the
    // ads layer answers afterwards.
    LoadAd();
    // A second service with its own level plays the scene that ends. Only it gets wrong moves
    // here, so the touch and the advertisement belong to it.
    FakeLevel otherLevel;
    auto ending = std::make_unique<RewardedHintService>();
    ending->SetLevel(&otherLevel);
    ending->Initialize();
    for (int i = 0; i < 3; ++i) ending->RegisterWrongMove();
    ASSERT_TRUE(ending->TryHandleClick({1.0f, 0.0f, 0.0f}));
    ending->CancelPendingAd();
    ending->Reset();
    // Destroyed while the advertisement is still open, so the answer below must not reach the
    // object through a callback left behind.
    ending.reset();
    Finish(true);
    EXPECT_TRUE(otherLevel.freeReveals.empty());

    // A cancelled advertisement's answer is not taken for the next one, which still works.
    LoadAd();
    WrongMoves(3);
    ASSERT_TRUE(TouchBubble());
    service.CancelPendingAd();
    // The locks are cleared by hand in the middle of the cancelled advertisement, so the final
    // count of 0 speaks for the one that follows.
    InputLock::GameplayInputLock().Reset();
    InputLock::GameplayUIInputLock().Reset();
    Finish(true);
    EXPECT_TRUE(level.freeReveals.empty());
    EXPECT_FALSE(service.IsShowingAd());
    LoadAd();
    // No new moves are registered: the three from before the cancelled advertisement still count
    // and are enough for the bubble.
    service.RefreshPlacement();
    ASSERT_TRUE(TouchBubble());
    EXPECT_TRUE(service.IsShowingAd());
    Finish(true);
    // Exactly one reveal, although two advertisements of this service were watched to the end.
    EXPECT_EQ(level.freeReveals, (std::vector<int>{0}));
    EXPECT_EQ(Locks(), 0);
}
