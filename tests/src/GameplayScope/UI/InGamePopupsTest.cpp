#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupOpenData.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/UISystem/Components/PopupOverlay.h"
#include "Core/UISystem/Interfaces/ISagaJourneyPanel.h"
#include "Core/UISystem/Popup/HelpCenterFullScreenPopupOpenData.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopupController.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopupOpenData.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopup.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupController.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopup.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopupController.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupController.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupOpenData.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupController.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupOpenData.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopup.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupController.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupOpenData.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupOpenData.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupOpenData.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupOpenData.h"
#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopupOpenData.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupOpenData.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupOpenData.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopupOpenData.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/audio/AudioMixer.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/InGameUITestScope.h"

namespace ingameuitest {
namespace {

// Gives each word a numbered definition, so the text on screen tells which index was chosen: three
// words and a start index of 1 must show "definition 1". An empty word list leaves the definitions
// empty too.
InGameDictionaryPopupOpenData Dictionary(std::vector<std::u16string> words, int startIndex) {
    InGameDictionaryPopupOpenData data;
    data.Source = "InputManager";
    data.FoundTargetWords = std::move(words);
    for (size_t i = 0; i < data.FoundTargetWords.size(); ++i) data.Definitions.push_back("definition " + std::to_string(i));
    data.StartIndex = startIndex;
    return data;
}

// Stands in for a popup of another screen, queued through the same registry.
class OtherPopup final : public IQueueableController {
public:
    explicit OtherPopup(UIManager& ui) : _ui(ui) {}
    // The open data is ignored, which is why the tests can queue this popup with nullptr.
    void Show(std::shared_ptr<IQueueableOpenData>) override { isOpen = true; }
    // Hides without any animation, so both callbacks run before it returns. The flag is cleared
    // before HidePopup because that call can show the next popup at once; if this same popup were
    // next in the queue, clearing the flag later would wipe out its new Show.
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override {
        isOpen = false;
        if (onAnimationComplete) onAnimationComplete();
        _ui.HidePopup();
        if (onHideActionComplete) onHideActionComplete();
    }
    int GetHierarchyWeightScore() const override { return 0; }
    int GetShowPriority() const override { return 0; }
    bool IsOpen() const override { return isOpen; }
    std::string GetControllerName() const override { return "OtherPopupController"; }
    bool isOpen = false;

private:
    // Not owned; the manager must outlive the popup, since Hide calls into it.
    UIManager& _ui;
};

// A popup registered without a view.
class ViewlessPopup final : public BasePopupController {
public:
    std::string GetControllerName() const override { return "ViewlessPopupController"; }
};

// Plays the saga road for the facade and notes each request, so a test can see the source passed
// on, the lock state and how often the panel was raised or hidden.
class SagaPanel final : public ISagaJourneyPanel {
public:
    bool IsSagaJourneyPanelOpen() const override { return isOpen; }
    void ShowSagaJourneyPanel(const std::string& s) override {
        isOpen = true;
        source = s;
    }
    // The co_return makes this a coroutine, as the Routine return type needs; it never suspends,
    // so the flag and the counter change together in one step.
    engine::Routine HideSagaJourneyPanel() override {
        isOpen = false;
        ++hides;
        co_return;
    }
    void BringToFront() override { ++fronts; }
    void SetTransitionInputLocked(bool isLocked) override { locked = isLocked; }
    bool isOpen = false;
    bool locked = false;
    std::string source;
    // Counts rather than flags, so that a repeated call shows up as 2.
    int fronts = 0;
    int hides = 0;
};

// Adds shorthands for the dictionary's controller and view. They look both up on every call
// instead of keeping pointers between steps.
class InGamePopupsTest : public InGameUIFixture {
protected:
    InGameDictionaryPopupController& DictionaryController() { return *UI().GetInGameDictionaryPopupController(); }
    InGameDictionaryPopup& DictionaryView() { return *dynamic_cast<InGameDictionaryPopup*>(DictionaryController().GetPopup()); }
};

TEST_F(InGamePopupsTest, TheDictionaryOpensOnlyWhileItIsAvailable) {
    // The language is consulted on each call: the same words are turned down under Turkish and
    // shown under English, and the refused request does not leave a popup open.
    _scope->language = "turkish";
    UI().ShowInGameDictionaryPopup(Dictionary({u"CAT"}, 0));
    EXPECT_FALSE(UI().IsAnyPopupOpen());
    _scope->language = "english";
    UI().ShowInGameDictionaryPopup(Dictionary({u"CAT"}, 0));
    EXPECT_TRUE(DictionaryController().IsOpen());
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());
    // The popup takes the menu's lock as well as the gameplay lock, although it opens during a
    // level.
    EXPECT_TRUE(InputLock::MainMenuInputLock().IsLocked());
}

TEST_F(InGamePopupsTest, TheDictionaryStartsOnTheTappedWordAndPagesWithinTheList) {
    // The start index counts from 0 and the label from 1, so index 1 of three words reads "2/3".
    // The view also changes the case: the word is stored as DOG and shown as "Dog".
    UI().ShowInGameDictionaryPopup(Dictionary({u"CAT", u"DOG", u"BIRD"}, 1));
    EXPECT_EQ(DictionaryView().GetWordText(), "Dog");
    EXPECT_EQ(DictionaryView().GetDefinitionText(), "definition 1");
    EXPECT_EQ(DictionaryView().GetIndexText(), "2/3");
    EXPECT_TRUE(DictionaryView().GetPreviousButton()->IsInteractable());
    DictionaryView().GetNextButton()->Click();
    DictionaryView().GetNextButton()->Click();  // ignored while the page slides
    // Gives the slide time to finish; buttons and drags are tested again only once the page has
    // settled.
    Seconds(0.5);
    EXPECT_EQ(DictionaryView().GetIndexText(), "3/3");
    EXPECT_FALSE(DictionaryView().GetNextButton()->IsInteractable());
    DictionaryController().OnHorizontalPageDrag(80.0f);
    DictionaryController().OnHorizontalPageDragEnd(80.0f);  // exactly the threshold snaps back
    Seconds(0.5);
    EXPECT_EQ(DictionaryController().GetCurrentIndex(), 2);
    // A drag to the right goes back one page, but only beyond 80: at 80 the index stays 2, at 81
    // it becomes 1.
    DictionaryController().OnHorizontalPageDrag(81.0f);
    DictionaryController().OnHorizontalPageDragEnd(81.0f);
    Seconds(0.5);
    EXPECT_EQ(DictionaryController().GetCurrentIndex(), 1);
}

TEST_F(InGamePopupsTest, AnEmptyDictionaryShowsItsEmptyStateAndClosingReleasesTheLocks) {
    UI().ShowInGameDictionaryPopup(Dictionary({}, 0));
    EXPECT_TRUE(DictionaryView().IsEmptyStateVisible());
    // With no words there is no first page to count, so the label must not read "1/0", and both
    // paging buttons are disabled.
    EXPECT_EQ(DictionaryView().GetIndexText(), "0/0");
    EXPECT_FALSE(DictionaryView().GetPreviousButton()->IsInteractable());
    EXPECT_FALSE(DictionaryView().GetNextButton()->IsInteractable());
    // The event data is a temporary that lives until the end of this statement, long enough for
    // the overlay to handle the tap.
    UI().GetPopupOverlay()->OnPointerUp(*std::make_unique<engine::ui::PointerEventData>());  // a tap outside
    // Closing is not immediate; the locks and the popup's turn are checked only after these
    // frames.
    Frames(2);
    EXPECT_FALSE(DictionaryController().IsOpen());
    EXPECT_FALSE(UI().IsAnyPopupOpen());
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
}

TEST_F(InGamePopupsTest, TheGameplayPopupsQueueAtTheDefaultPriority) {
    OtherPopup earlier(UI());
    // The name used for the queue is the one given here; it need not match what GetControllerName
    // returns.
    UI().RegisterPopupController("EarlierPopup", &earlier);
    BonusLevelIntroPopupOpenData intro;
    UI().ShowBonusLevelIntroPopup(intro);
    ASSERT_TRUE(UI().GetBonusLevelIntroPopupController()->IsOpen());
    UI().ShowInGameDictionaryPopup(Dictionary({u"CAT"}, 0));
    // The intro is still on screen, so these requests wait. With the dictionary at 500, the
    // waiting order becomes this popup at 499, the dictionary, then this popup again at 500, which
    // is why the same controller opens twice below.
    UI().AddPopupQueue("EarlierPopup", nullptr, 499);  // one below the default overtakes it
    UI().AddPopupQueue("EarlierPopup", nullptr, 500);  // an equal one waits its turn
    UI().GetBonusLevelIntroPopupController()->Hide(nullptr, nullptr);
    Frames(1);
    EXPECT_TRUE(earlier.isOpen);
    earlier.Hide(nullptr, nullptr);
    EXPECT_TRUE(DictionaryController().IsOpen());
    DictionaryController().Hide(nullptr, nullptr);
    Frames(1);
    EXPECT_TRUE(earlier.isOpen);
}

TEST_F(InGamePopupsTest, TheBonusIntroLocksPlayHandsBackWhenItsAnimationEndsAndCloses) {
    int completed = 0;
    BonusLevelIntroPopupOpenData intro;
    // Counted rather than flagged, so that handing back twice would fail the test.
    intro.OnIntroAnimationCompleted = [&] { ++completed; };
    UI().ShowBonusLevelIntroPopup(intro);
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());
    UI().GetPopupOverlay()->OnPointerUp(*std::make_unique<engine::ui::PointerEventData>());  // the player cannot close it
    EXPECT_TRUE(UI().GetBonusLevelIntroPopupController()->IsOpen());
    // The check in the middle pins the timing: one second in, the animation is still running and
    // nothing has been handed back; by two seconds the callback has run, the popup has closed
    // itself and the gameplay lock is free.
    Seconds(1.0);
    EXPECT_EQ(completed, 0);
    Seconds(1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(UI().GetBonusLevelIntroPopupController()->IsOpen());
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_FALSE(UI().IsAnyPopupOpen());
}

TEST_F(InGamePopupsTest, TheInterstitialRewardIsGrantedBeforeTheCoinsFlyAndThePopupClosesItself) {
    InterstitialRewardPopupOpenData reward;
    reward.Source = "GameManager";
    reward.RewardAmount = 10;
    // The balance is taken before the popup opens, so the checks hold whatever number of coins the
    // fixture starts with.
    const int before = Coins();
    UI().ShowInterstitialRewardPopup(reward);
    InterstitialRewardPopupController& controller = *UI().GetInterstitialRewardPopupController();
    ASSERT_TRUE(controller.IsOpen());
    EXPECT_EQ(Coins(), before);
    // The wait covers the opening scale and a further 0.75 seconds, by which time the coins have
    // been granted although the popup has not yet been checked as closed.
    Seconds(BasePopup::SCALE_DURATION + 0.75);
    EXPECT_EQ(Coins(), before + 10);  // granted as the flight starts
    Seconds(3.0);
    EXPECT_FALSE(controller.IsOpen());
    // Checked again after the flight: the coins landing must not add the reward a second time, so
    // 10 stays 10 and does not become 20.
    EXPECT_EQ(Coins(), before + 10);
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
}

// The sound toggle is pressed like a player presses it: afterwards the effects go quiet (nothing
// reaches the mixer) until it is pressed again, and the choice is stored for the next launch.
TEST_F(InGamePopupsTest, TheSoundToggleSilencesTheEffectsUntilItIsPressedAgain) {
    UI().AddPopupQueue(InGameSettingsPopupController::VIEW_NAME, std::make_shared<PopupOpenData>(), 500);
    InGameSettingsPopupController& settings = *UI().GetInGameSettingsPopupController();
    ASSERT_TRUE(settings.IsOpen());
    auto* view = dynamic_cast<InGameSettingsPopup*>(settings.GetPopup());
    ASSERT_NE(view, nullptr);
    constexpr int SOUND_TOGGLE = 1;  // music, sound, vibration
    // Looks only at records of the Sfx group, so music in the mixer's history does not disturb the
    // count.
    auto effectsPlayed = [] {
        return std::count_if(engine::AudioMixer::History().begin(), engine::AudioMixer::History().end(),
                             [](const engine::AudioPlayRecord& r) { return r.group == engine::AudioGroup::Sfx; });
    };
    auto playEffects = [this] {
        _scope->_sound->PlaySound(SoundType::UIClickNoSlide);
        _scope->_sound->PlayLetterTap(1);
    };

    view->GetToggleButton(SOUND_TOGGLE)->Click();
    EXPECT_FALSE(view->IsToggleOn(SOUND_TOGGLE));
    EXPECT_EQ(Data().GetPlayerConfig(PlayerConfigKeyConstants::SOUND_ENABLED_KEY), 0);
    // The history is cleared after the click, so that only the sounds played by playEffects are
    // counted.
    engine::AudioMixer::ClearHistory();
    playEffects();
    EXPECT_EQ(effectsPlayed(), 0);

    view->GetToggleButton(SOUND_TOGGLE)->Click();
    EXPECT_TRUE(view->IsToggleOn(SOUND_TOGGLE));
    EXPECT_EQ(Data().GetPlayerConfig(PlayerConfigKeyConstants::SOUND_ENABLED_KEY), 1);
    engine::AudioMixer::ClearHistory();
    playEffects();
    // One record for the click sound and one for the letter tap; a count of 1 would mean that one
    // of the two paths is still silent.
    EXPECT_EQ(effectsPlayed(), 2);
}

// A switch flipped during a level is on disk at once, as the menu's settings panel keeps it.
TEST_F(InGamePopupsTest, ASwitchFlippedInALevelIsKeptByAKill) {
    UI().AddPopupQueue(InGameSettingsPopupController::VIEW_NAME, std::make_shared<PopupOpenData>(), 500);
    InGameSettingsPopupController& settings = *UI().GetInGameSettingsPopupController();
    ASSERT_TRUE(settings.IsOpen());
    auto* view = dynamic_cast<InGameSettingsPopup*>(settings.GetPopup());
    ASSERT_NE(view, nullptr);
    constexpr int MUSIC_TOGGLE = 0;
    // Music has to start switched off, so that the click turns it on and a stored 1 can only be
    // the new choice.
    ASSERT_FALSE(view->IsToggleOn(MUSIC_TOGGLE));
    // Set up before the click, so that what the click commits is among the points; the last one,
    // at Count() - 1, is the state a kill right afterwards would leave.
    testsupport::CommitPoints points(_dir / "points");
    view->GetToggleButton(MUSIC_TOGGLE)->Click();
    // A fatal failure inside Open would end only that function; the macro ends this test as well,
    // so the setting is not read from a state that failed to open.
    ASSERT_NO_FATAL_FAILURE(points.Open(points.Count() - 1));
    EXPECT_EQ(Data().GetPlayerConfig(PlayerConfigKeyConstants::MUSIC_ENABLED_KEY), 1) << "the music is off again after a kill";
}

TEST_F(InGamePopupsTest, SagaWordsAreGroupedByLengthSkippingBlanks) {
    SagaWordsCollectedPopupOpenData data;
    // The lengths are 6, 3, blank, empty, 4 and 3, which leaves three sections in rising order:
    // CAT and DOG, then TREE, then ORANGE. Within a section the words keep the order they came in,
    // even though TREE stands between CAT and DOG here.
    data.Words = {u"ORANGE", u"CAT", u"  ", u"", u"TREE", u"DOG"};
    UI().ShowSagaWordsCollectedPopup(data);
    SagaWordsCollectedPopupController& controller = *UI().GetSagaWordsCollectedPopupController();
    const auto& entries = controller.BuildSectionEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Words, (std::vector<std::u16string>{u"CAT", u"DOG"}));
    // The columns depend on the word length: three-letter words are laid out in five columns,
    // six-letter words in four.
    EXPECT_EQ(entries[0].ColumnCount, 5);
    EXPECT_EQ(entries[0].Header, "3-Letter Words");
    EXPECT_EQ(entries[1].Words.front(), u"TREE");
    EXPECT_EQ(entries[2].ColumnCount, 4);
    // Words keeps the original capitals, while DisplayWords holds the form for the screen.
    EXPECT_EQ(entries[2].DisplayWords.front(), "Orange");
    auto* view = dynamic_cast<SagaWordsCollectedPopup*>(controller.GetPopup());
    EXPECT_EQ(view->GetVisibleSectionCount(), 3);
    EXPECT_GE(view->GetPopupHeight(), view->MinPopupHeight());
}

TEST_F(InGamePopupsTest, ASagaWordOpensTheDictionaryOnItAndTheListReturnsAfterwards) {
    SagaWordsCollectedPopupOpenData data;
    data.Words = {u"CAT", u"TREE"};
    UI().ShowSagaWordsCollectedPopup(data);
    SagaWordsCollectedPopupController& saga = *UI().GetSagaWordsCollectedPopupController();
    auto* view = dynamic_cast<SagaWordsCollectedPopup*>(saga.GetPopup());
    _scope->language = "french";
    // Button 1 belongs to TREE, the second word.
    view->GetWordButtons().at(1)->Click();  // no dictionary in French: nothing happens
    EXPECT_TRUE(saga.IsOpen());
    _scope->language = "english";
    // The same button now closes the list and opens the dictionary on that word.
    view->GetWordButtons().at(1)->Click();
    Frames(1);
    EXPECT_FALSE(saga.IsOpen());
    ASSERT_TRUE(DictionaryController().IsOpen());
    EXPECT_EQ(DictionaryView().GetWordText(), "Tree");
    DictionaryController().Hide(nullptr, nullptr);
    Frames(1);
    // Nobody asks for the list again here: closing the dictionary is enough to bring it back, with
    // the same words as before.
    EXPECT_TRUE(saga.IsOpen());
    EXPECT_EQ(saga.GetWords(), data.Words);
}

TEST_F(InGamePopupsTest, HidingTheSagaWinScreenWhenClosedCompletesAtOnce) {
    int completed = 0;
    // A caller waiting for the screen to go must still be told when it was never open, or it would
    // wait forever; the callback runs before the call returns, exactly once.
    UI().HideSagaJourneyWinFullScreenPopup([&] { ++completed; });
    EXPECT_EQ(completed, 1);
    // The callback is optional, also when there is nothing to hide.
    UI().HideSagaJourneyWinFullScreenPopup(nullptr);
}

TEST_F(InGamePopupsTest, TheSagaWinScreenHandsBackAfterItsEntranceAndFadesOutOnRequest) {
    // One journal for all callbacks, so the order between them is checked and not just that each
    // one ran.
    std::vector<std::string> journal;
    OtherPopup below(UI());
    UI().RegisterPopupController("BelowPopup", &below);
    // Takes the queue's turn first, so that the end of the test can show that the win screen
    // neither waited for it nor displaced it.
    UI().AddPopupQueue("BelowPopup", nullptr, 500);
    SagaJourneyWinFullScreenPopupOpenData data;
    data.Source = "GameManager";
    data.OnAnimationCompleted = [&] { journal.push_back("entrance done"); };
    data.OnFadeOutStarted = [&] { journal.push_back("fade out"); };
    UI().ShowSagaJourneyWinFullScreenPopup(data);
    EXPECT_TRUE(UI().IsSagaJourneyWinFullScreenPopupOpen());
    EXPECT_TRUE(UI().GetPopupOverlay()->IsShown());
    Seconds(2.0);
    // Two seconds are enough for the entrance, and the screen then stays: the fade must not start
    // before it is asked for.
    EXPECT_EQ(journal, (std::vector<std::string>{"entrance done"}));
    // The caller's callback comes last, after the fade has been announced and has run.
    UI().HideSagaJourneyWinFullScreenPopup([&] { journal.push_back("hidden"); });
    Seconds(1.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"entrance done", "fade out", "hidden"}));
    EXPECT_FALSE(UI().IsSagaJourneyWinFullScreenPopupOpen());
    EXPECT_TRUE(below.isOpen);  // shown past the queue: the queue's popup stays its active one
    EXPECT_EQ(_scope->_popupQueue->GetActivePopupController(), &below);
}

TEST_F(InGamePopupsTest, TheSagaRoadIsShownLockedOnceAfterALevelAndHiddenOnRequest) {
    SagaPanel panel;
    UI().SetSagaJourneyPanel(&panel);
    UI().ShowSagaJourneyPanelAfterLevel();
    // Repeated on purpose: a panel that is already open must not be raised again, so the count
    // below stays at 1.
    UI().ShowSagaJourneyPanelAfterLevel();
    EXPECT_TRUE(panel.isOpen);
    EXPECT_EQ(panel.source, "MainPanelController");
    EXPECT_EQ(panel.fronts, 1);
    EXPECT_TRUE(panel.locked);
    UI().UnlockSagaJourneyPanelAfterLevelEnd();
    EXPECT_FALSE(panel.locked);
    // Hiding runs as a routine, so the panel is given a frame before it is checked.
    UI().CloseSagaJourneyPanel();
    Frames(1);
    EXPECT_FALSE(panel.isOpen);
    EXPECT_TRUE(Run(UI().HideSagaJourneyPanel(), 1));  // closed: ends at once
    // The second request found the panel closed and did not reach it.
    EXPECT_EQ(panel.hides, 1);
}

TEST_F(InGamePopupsTest, APopupHiddenTwiceLeavesTheQueuesNextPopupShown) {
    OtherPopup next(UI());
    UI().RegisterPopupController("NextPopup", &next);
    UI().AddPopupQueue("InGameSettingsPopup", nullptr, 500);
    UI().AddPopupQueue("NextPopup", nullptr, 500);
    InGameSettingsPopupController& settings = *UI().GetInGameSettingsPopupController();
    ASSERT_TRUE(settings.IsOpen());
    settings.Hide(nullptr, nullptr);
    // If this second call also gave up a turn, it would take the one that now belongs to the next
    // popup, and that popup would be closed or skipped.
    settings.Hide(nullptr, nullptr);  // while its hide runs
    Frames(2);
    ASSERT_TRUE(next.isOpen);
    int completions = 0;
    // With nothing left to hide, neither callback runs; a completion reported here would add to
    // the count, which must stay 0.
    settings.Hide([&] { ++completions; }, [&] { ++completions; });  // after its hide finished
    Frames(2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(_scope->_popupQueue->GetActivePopupController(), &next);
    EXPECT_TRUE(UI().IsAnyVisiblePopupOpen());
}

// The analytics relay of the process, recording what the queue reports.
class PopupAnalyticsTest : public InGamePopupsTest {
protected:
    // The recording service is put in place before the relay is initialized, and Firebase is
    // reported as ready so that the relay does not wait for it. Whatever was received during the
    // start is dropped at the end, leaving only the test's own events.
    void SetUp() override {
        InGamePopupsTest::SetUp();
        services::IAnalyticsService::SetCurrent(&_analytics);
        TavrixAnalytics::GetFirebaseInitialized = [] { return true; };
        TavrixAnalytics::Initialize();
        _analytics.ClearReceived();
    }
    // Undoes the setup in reverse: the relay is reset while the service is still there, and the
    // service is unregistered before the fixture that owns it is destroyed.
    void TearDown() override {
        TavrixAnalytics::ResetForTests();
        services::IAnalyticsService::SetCurrent(nullptr);
        InGamePopupsTest::TearDown();
    }
    // Picks the popup_name of each popup_shown record, in the order received; other events are
    // passed over, so the list reads as the order in which popups appeared.
    std::vector<std::string> ShownPopups() const {
        std::vector<std::string> names;
        for (const auto& record : _analytics.Received()) {
            if (record["name"] != "popup_shown") continue;
            for (const auto& parameter : record["parameters"]) {
                if (parameter["name"] == "popup_name") names.push_back(parameter["value"].get<std::string>());
            }
        }
        return names;
    }
    // Registered by address for the whole process, so TearDown has to unregister it before this
    // member goes away.
    services::LocalAnalyticsService _analytics;
};

TEST_F(PopupAnalyticsTest, OnlyPopupsThatReallyShowAreReported) {
    OtherPopup next(UI());
    UI().RegisterPopupController("NextPopup", &next);
    ViewlessPopup viewless;
    viewless.CreateMembers(UI(), "ViewlessPopup");
    UI().RegisterPopupController("ViewlessPopup", &viewless);
    TutorialPopupController& tutorial = *UI().GetTutorialPopupController();
    // While the queue is held nothing shows, so the tutorial can be cancelled when it is waiting
    // rather than open.
    UI().HoldPopupQueue();
    tutorial.NotifyQueued();
    UI().ShowTutorialPopup(TutorialPopupOpenData{});
    UI().AddPopupQueue("ViewlessPopup", nullptr, 500);  // no view: it gives the queue back at once
    UI().AddPopupQueue("NextPopup", nullptr, 500);
    int hidden = 0;
    // The callback runs at once, since a popup that was never shown has no animation to wait for.
    tutorial.HideTutorial([&] { ++hidden; });  // cancelled while it waits
    EXPECT_EQ(hidden, 1);
    UI().ReleasePopupQueue();
    EXPECT_FALSE(tutorial.IsOpen());
    EXPECT_TRUE(next.isOpen);
    // Neither the cancelled tutorial nor the popup without a view may be reported. The name comes
    // from GetControllerName, hence "OtherPopupController" and not "NextPopup".
    EXPECT_EQ(ShownPopups(), (std::vector<std::string>{"OtherPopupController"}));
}

TEST_F(InGamePopupsTest, EveryScreenIsRegisteredUnderItsViewName) {
    const char* panels[] = {
        "MainPanel",         "InGamePanel",      "SettingsPanel",   "LanguagePanel", "DailyPuzzleCompletedPanel",
        "FortuneWheelPanel", "SagaJourneyPanel", "LeaderboardPanel"};
    for (const char* name : panels) EXPECT_NE(UI().GetPanelController(name), nullptr) << name;
    const char* popups[] = {"ExtraWordsPopup",
                            "InGameDictionaryPopup",
                            "WeekendEventRewardPopup",
                            "DailyDashRewardPopup",
                            "InGameSettingsPopup",
                            "InterstitialRewardPopup",
                            "ShopPopup",
                            "ShopResultPopup",
                            "RateUsPopup",
                            "RewardPopup",
                            "TutorialPopup",
                            "BackgroundTransitionFullScreenPopup",
                            "HelpCenterFullScreenPopup",
                            "SagaJourneyCollectionFullScreenPopup",
                            "SagaJourneyInfoFullScreenPopup",
                            "SagaJourneyPostcardPopup",
                            "SagaJourneyPostcardDetailPopup",
                            "SagaWordsCollectedPopup",
                            "LeaderboardRewardFullScreenPopup",
                            "SagaJourneyWinFullScreenPopup",
                            "DeleteAccountPopup",
                            "RemoveAdsPopup",
                            "ShareFeedbackPopup",
                            "QuitGamePopup",
                            "ProfilePopup",
                            "BonusLevelIntroPopup",
                            "LeaderboardJoinPopup",
                            "LeaderboardInfoFullScreenPopup"};
    for (const char* name : popups) {
        IQueueableController* controller = UI().GetPopupController(name);
        ASSERT_NE(controller, nullptr) << name;
        // The names follow one rule: "ShopPopup" belongs to "ShopPopupController". A popup whose
        // controller is named differently fails here.
        EXPECT_EQ(controller->GetControllerName(), std::string(name) + "Controller");
        EXPECT_EQ(UI().GetPanelController(name), nullptr) << name;
    }
    // Catches screens missing from the lists above: 8 panels and 28 popups make 36 entries, so a
    // newly registered screen has to be added to one of the lists as well.
    EXPECT_EQ(UI().Screens().Entries().size(), std::size(panels) + std::size(popups));
    // Looking a screen up by type must lead to the same object as looking it up by name.
    EXPECT_EQ(UI().GetScreen<MainPanelController>(), UI().GetPanelController("MainPanel"));
    EXPECT_EQ(UI().GetPopupController("NoSuchPopup"), nullptr);
    UI().AddPopupQueue("NoSuchPopup", nullptr, 500);  // ignored
    EXPECT_FALSE(UI().IsAnyPopupOpen());
    // The saga road's info button is the saga info tutorial's target.
    EXPECT_NE(UI().GetSagaJourneyInfoButtonRectTransform(), nullptr);
    EXPECT_FALSE(UI().IsSettingsPanelOpen());
}

// Destroys each view while it is open, without a Hide, to prove that the locks go with the view. A
// lock left behind would keep the player's input blocked with no popup to close. The cases share
// one UI, so each has to leave both locks free and the queue empty for the next.
TEST_F(InGamePopupsTest, APopupViewDestroyedWhileShownLetsGoOfItsLocks) {
    struct Case {
        const char* view;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"SagaWordsCollectedPopup", [this] { UI().ShowSagaWordsCollectedPopup(SagaWordsCollectedPopupOpenData{}); }},
        {InGameSettingsPopupController::VIEW_NAME,
         [this] { UI().AddPopupQueue(InGameSettingsPopupController::VIEW_NAME, std::make_shared<PopupOpenData>(), 500); }},
        {"InterstitialRewardPopup",
         [this] {
             InterstitialRewardPopupOpenData reward;
             reward.RewardAmount = 10;
             UI().ShowInterstitialRewardPopup(reward);
         }},
        {"BonusLevelIntroPopup", [this] { UI().ShowBonusLevelIntroPopup(BonusLevelIntroPopupOpenData{}); }},
        {"InGameDictionaryPopup", [this] { UI().ShowInGameDictionaryPopup(Dictionary({u"CAT"}, 0)); }},
        {"RewardPopup", [this] { UI().ShowRewardPopup(10, "test", true); }},  // over a level: the gameplay lock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        c.open();
        auto* controller = dynamic_cast<BasePopupController*>(UI().GetPopupController(c.view));
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->IsOpen());
        // Makes sure that there is a lock to lose; otherwise the checks after the destruction
        // would pass without proving anything.
        ASSERT_TRUE(InputLock::GameplayInputLock().IsLocked());
        engine::GameObject::DestroyImmediate(controller->GetPopup()->GetGameObject());
        EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
        EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
        UI().ClearQueue();  // the queue would hide the gone view at teardown
    }
}

TEST_F(InGamePopupsTest, TheMenuFacadesQueueTheirBuiltScreensAndAnswerTheOthersAtOnce) {
    std::vector<std::string> notAvailable;  // the screens not built yet say so when asked for
    std::vector<std::string> queued;
    std::vector<std::string> skipped;  // passed over without a word
    // The sink may be called from another thread, so the lists it fills are guarded, and the log
    // is flushed before they are read.
    std::mutex mutex;
    TavrixLog::SetDisplayLoggingActive(true);
    TavrixLog::SetConsoleSinkForTests([&](std::string_view line) {
        std::lock_guard lock(mutex);
        constexpr std::string_view NOTICE = " has no view yet; the player is told it is not available.";
        constexpr std::string_view QUEUED = "Popup added to queue: ";
        if (const auto end = line.find(NOTICE); end != std::string_view::npos) {
            // Searches backwards from the notice to skip any prefix of the line. In "The X screen
            // has no view yet; ..." the match is at 0 and the notice at 12, so 12 - 0 - 4 = 8
            // characters remain: "X screen".
            const auto at = line.rfind("The ", end);
            notAvailable.emplace_back(line.substr(at + 4, end - at - 4));
        }
        if (const auto at = line.find(QUEUED); at != std::string_view::npos) {
            const std::string_view rest = line.substr(at + QUEUED.size());
            // Cuts the line before " popup count", leaving for example "ShopPopupController with
            // priority 500". Without that text, find returns npos and the whole rest is kept.
            queued.emplace_back(rest.substr(0, rest.find(" popup count")));
        }
        if (line.find("has no view and is skipped") != std::string_view::npos) skipped.emplace_back(line);
    });
    // Held so that every request is logged before any popup takes its turn; the list below is
    // therefore in the order of the calls, not of the priorities.
    UI().HoldPopupQueue();
    UI().ShowProfilePopup({});
    UI().ShowLeaderboardJoinPopup({});
    UI().ShowLeaderboardInfoFullScreenPopup({});
    UI().ShowLeaderboardRewardFullScreenPopup({});
    UI().ShowRewardPopup({});
    UI().ShowBackgroundTransitionFullScreenPopup({});
    UI().ShowShopPopup(true);
    TavrixLog::Flush();
    {
        // The lock is confined to this block. Releasing the queue logs more lines, and the sink
        // needs the mutex for them.
        std::lock_guard lock(mutex);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(notAvailable.empty()) << notAvailable.front();
        EXPECT_EQ(
            queued,
            (std::vector<std::string>{
                "ProfilePopupController with priority 500", "LeaderboardJoinPopupController with priority 500",
                "LeaderboardInfoFullScreenPopupController with priority 500",
                "LeaderboardRewardFullScreenPopupController with priority 20", "RewardPopupController with priority 500",
                "BackgroundTransitionFullScreenPopupController with priority 500", "ShopPopupController with priority 500"}));
    }
    UI().ReleasePopupQueue();
    // The season reward goes first and, with nothing pending, gives its turn back at once; the
    // leaderboard screens show in their order and are closed as a player would.
    for (const char* view : {"ProfilePopup", "LeaderboardJoinPopup", "LeaderboardInfoFullScreenPopup"}) {
        SCOPED_TRACE(view);
        auto* controller = dynamic_cast<IQueueableController*>(UI().GetPopupController(view));
        ASSERT_NE(controller, nullptr);
        // Polls for up to 60 frames instead of waiting a fixed time, so the test does not depend
        // on how long the previous popup takes to go; the assertion after it catches a popup that
        // never came.
        for (int i = 0; i < 60 && !controller->IsOpen(); ++i) Frames(1);
        ASSERT_TRUE(controller->IsOpen());
        controller->Hide(nullptr, nullptr);
        for (int i = 0; i < 60 && controller->IsOpen(); ++i) Frames(1);
    }
    // The coin reward popup shows in its turn and closes itself; the chapters screen waits for
    // its cards, then the queue is empty.
    const auto* reward = dynamic_cast<const BasePopupController*>(UI().GetPopupController("RewardPopup"));
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->IsOpen());
    for (int i = 0; i < 600 && reward->IsOpen(); ++i) Frames(1);
    EXPECT_FALSE(reward->IsOpen());
    // The transition screen was queued right after the reward, so it has the turn as soon as the
    // reward has closed.
    EXPECT_TRUE(UI().IsNextChapterTransitioning());
    Seconds(3.5);
    // Then the shop, which stays until closed.
    auto* shop = dynamic_cast<BasePopupController*>(UI().GetPopupController("ShopPopup"));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsOpen());
    shop->Hide(nullptr, nullptr);
    Frames(2);
    // Pending lines are written out while the sink is still set. The sink refers to locals of this
    // test, so it is removed before they go out of scope, and the skipped list can then be read
    // without the mutex.
    TavrixLog::Flush();
    TavrixLog::SetConsoleSinkForTests(nullptr);
    TavrixLog::ResetForTests();
    EXPECT_TRUE(skipped.empty()) << skipped.front();
    EXPECT_FALSE(UI().IsAnyPopupOpen());
    // With the queue empty there is no overlay to hide, and the call has to say so.
    EXPECT_FALSE(UI().TryHideSagaJourneyOverlayPopup());
    EXPECT_FALSE(UI().IsNextChapterTransitioning());

    // The side screens wait for the player, so they are only queued here, under their names and
    // priorities, and dropped again.
    queued.clear();
    TavrixLog::SetDisplayLoggingActive(true);
    TavrixLog::SetConsoleSinkForTests([&](std::string_view line) {
        std::lock_guard lock(mutex);
        constexpr std::string_view QUEUED = "Popup added to queue: ";
        if (const auto at = line.find(QUEUED); at != std::string_view::npos) {
            const std::string_view rest = line.substr(at + QUEUED.size());
            queued.emplace_back(rest.substr(0, rest.find(" popup count")));
        }
    });
    UI().HoldPopupQueue();
    UI().ShowHelpCenterFullScreenPopup({});
    UI().ShowQuitGamePopup({});
    UI().ShowRateUsPopup({});
    UI().ShowShareFeedbackPopup({});
    UI().ShowRemoveAdsPopup({});
    TavrixLog::Flush();
    {
        std::lock_guard lock(mutex);
        // Again the order of the calls: the rate popup with 50 and the remove-ads popup with 60
        // would go ahead of the others once the queue is released.
        EXPECT_EQ(queued, (std::vector<std::string>{
                              "HelpCenterFullScreenPopupController with priority 500",
                              "QuitGamePopupController with priority 500", "RateUsPopupController with priority 50",
                              "ShareFeedbackPopupController with priority 500", "RemoveAdsPopupController with priority 60"}));
    }
    // Emptied before the release; the other way round, the release would show the first waiting
    // popup.
    UI().ClearQueue();
    UI().ReleasePopupQueue();
    TavrixLog::SetConsoleSinkForTests(nullptr);
    EXPECT_FALSE(UI().IsAnyPopupOpen());
}

}  // namespace
}  // namespace ingameuitest
