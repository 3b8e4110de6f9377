// The level-completed screen after a campaign win: the bar's reward booked once whatever
// interrupts it, the end views by bar state, the popup chain's order and rules, the word
// feedback, and the way back to the menu.
#include <algorithm>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupController.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelEndPopupChain.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlow.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupController.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupController.h"
#include "tests/support/LevelCompletedTestSupport.h"
#include "tests/support/StandInPopup.h"

namespace levelcompletedtest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// Runs the level-win flow against a panel that records what is done to it, such as buttons shown,
// effects played and whether the win completed. Begin starts the sequence, frames are stepped
// until the panel reports the end, and Kill cuts it short. The reward is checked in the stored
// data as well as on the panel, so a display that merely looks right does not pass. The popup
// chain is followed through the log, which names each popup as it is queued, and through the
// popups' open state. The plain rules of the chain are static functions, checked with tables that
// need no screen.
class LevelCompletedFlowTest : public LevelCompletedFixture {
protected:
    void SetUp() override {
        // The chain's rating and remove-ads popups get stand-in views, so they show in their turn.
        for (const char* viewName : {RateUsPopupController::VIEW_NAME, RemoveAdsPopupController::VIEW_NAME})
            _standIns.push_back(testsupport::StandInPopup::Register(viewName));
        LevelCompletedFixture::SetUp();
        TavrixLog::SetDisplayLoggingActive(true);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            // QueuedPopups reads the same list under this lock, after a flush, so a line still on
            // its way is neither missed nor read half written.
            std::lock_guard lock(_logMutex);
            _log.emplace_back(line);
        });
        _flow = &_panel->root->AddComponent<LevelWinFlow>();
        _flow->Initialize(*_controller, *_panel);
    }
    void TearDown() override {
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        LevelCompletedFixture::TearDown();
        for (const std::string& path : _standIns) TemplateRegistry::Unregister(path);
    }

    // Adds to the stored progress one win at a time and does not set it, so the result equals the
    // argument only when the bar starts empty. Ten fills the bar.
    void SetBar(int progress) {
        for (int i = 0; i < progress; ++i) Data().IncrementLevelEndProgress();
    }
    // The limit is turned into frames at 60 a second, 1200 for the default of 20 seconds. False
    // means that the win never completed in that time.
    bool RunToEnd(double maxSeconds = 20.0) {
        return FramesUntil([this] { return _panel->winComplete; }, static_cast<int>(maxSeconds * 60.0));
    }
    // The popups the chain queued, by controller name, in the order it queued them.
    std::vector<std::string> QueuedPopups() {
        TavrixLog::Flush();
        std::lock_guard lock(_logMutex);
        std::vector<std::string> names;
        const std::string prefix = "Popup added to queue: ";
        for (const std::string& line : _log) {
            const size_t at = line.find(prefix);
            if (at == std::string::npos) continue;
            const std::string rest = line.substr(at + prefix.size());
            // The controller name runs up to the next space. If none follows, find gives npos and
            // substr keeps the whole rest, so a name at the end of a line is read too.
            names.push_back(rest.substr(0, rest.find(' ')));
        }
        return names;
    }
    bool Queued(const std::string& controllerName) {
        const auto names = QueuedPopups();
        return std::find(names.begin(), names.end(), controllerName) != names.end();
    }
    // The name has to belong to a registered popup controller, because the result of the cast is
    // used without a check.
    BasePopupController& PopupOf(const char* viewName) {
        return *dynamic_cast<BasePopupController*>(UI().GetPopupController(viewName));
    }
    bool IsActive(LevelEndBottomButton button) const { return _panel->GetBottomButton(button)->ActiveSelf(); }

    LevelWinFlow* _flow = nullptr;
    std::mutex _logMutex;
    std::vector<std::string> _log;
    std::vector<std::string> _standIns;
};

TEST_F(LevelCompletedFlowTest, AFullBarPaysItsRewardOnceAndOffersTheNextChapterWithoutBackButtonOrRating) {
    RemoteValues::IsRateUsActive = true;
    Data().SetCurrentLevel(14);  // a rating level: only the full bar keeps the rating away
    SetBar(10);
    const int before = Coins();
    _flow->Begin();
    // The stored progress already counts this win, but the screen still has to play it. The bar
    // therefore starts at 9 of 10 and moves up by one.
    EXPECT_EQ(_panel->bar->CurrentProgress(), 9) << "the bar starts one short of the win";
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Coins(), before + 25);
    EXPECT_EQ(Data().GetLevelEndProgress(), 0);
    EXPECT_EQ(_panel->bar->CurrentProgress(), 0);
    EXPECT_EQ(_panel->rewardEffects, 1);
    // The counter on screen has to agree with the inventory once the reward is booked, whichever
    // of the two moved first.
    EXPECT_EQ(_panel->coins->GetDisplayedCoinAmount(), Coins());
    EXPECT_TRUE(IsActive(LevelEndBottomButton::NextChapter));
    EXPECT_FLOAT_EQ(_panel->GetBottomButton(LevelEndBottomButton::NextChapter)->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(IsActive(LevelEndBottomButton::StartLevel));
    EXPECT_FALSE(_panel->back->GetGameObject().ActiveSelf());
    EXPECT_FALSE(_panel->weekendVisible);
    EXPECT_FALSE(Queued("RateUsPopupController"));
    EXPECT_TRUE(_panel->interactable);
    // More time passes after the end to show that no leftover step of the sequence books the 25
    // coins again.
    Seconds(5.0);
    EXPECT_EQ(Coins(), before + 25) << "paid a second time";
}

TEST_F(LevelCompletedFlowTest, LeavingDuringTheFillBooksThePendingRewardAtOnceAndNeverAgain) {
    SetBar(10);
    const int before = Coins();
    _flow->Begin();
    Seconds(2.5);  // the bar is filling
    // Proves that the reward is still open at this point. Otherwise the check after Kill could
    // pass on coins that the sequence had already paid.
    ASSERT_EQ(Coins(), before);
    _flow->Kill();
    EXPECT_EQ(Coins(), before + 25);
    EXPECT_FALSE(_flow->IsLevelWinRewardPending());
    Seconds(6.0);
    // Kill pays only while a reward is pending. The first call settled it, so this one, six
    // seconds later, must change nothing.
    _flow->Kill();
    EXPECT_EQ(Coins(), before + 25);
    EXPECT_FALSE(_panel->winComplete) << "a killed flow went on";
}

TEST_F(LevelCompletedFlowTest, ABarNotFullEndsWithTheBackButtonTheNextLevelAndTheRatingAtItsLevel) {
    RemoteValues::IsRateUsActive = true;
    Data().SetCurrentLevel(14);
    SetBar(4);
    const int before = Coins();
    _flow->Begin();
    // The rating shows at the end; the screen settles once the player has closed it.
    BasePopupController& rateUs = PopupOf(RateUsPopupController::VIEW_NAME);
    bool ratingShown = false;
    // The rating is closed from inside the condition because the chain waits for the player:
    // waiting for winComplete alone would run into the limit. The flag remembers that the popup
    // did appear, since it is closed again by the end.
    ASSERT_TRUE(FramesUntil(
        [&] {
            if (rateUs.IsOpen()) {
                ratingShown = true;
                rateUs.Hide(nullptr, nullptr);
            }
            return _panel->winComplete;
        },
        20 * 60));
    EXPECT_TRUE(ratingShown);
    // Four of ten earns nothing, so the coins stay as they were and the bar keeps its 4 instead of
    // emptying.
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(_panel->bar->CurrentProgress(), 4);
    EXPECT_TRUE(IsActive(LevelEndBottomButton::StartLevel));
    EXPECT_FALSE(IsActive(LevelEndBottomButton::FreeReward)) << "no rewarded advertisement is ready";
    EXPECT_FALSE(IsActive(LevelEndBottomButton::NextChapter));
    EXPECT_EQ(_panel->particles[static_cast<int>(LevelEndBottomButton::StartLevel)], 1);
    EXPECT_TRUE(_panel->back->GetGameObject().ActiveSelf());
    EXPECT_GE(_panel->characterOpens, 1);
    EXPECT_EQ(_panel->congrats->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(_panel->celebrationImage->SizeDelta().x, LevelWinFlow::CELEBRATION_IMAGE_END_WIDTH);
    EXPECT_FLOAT_EQ(_panel->celebrationImage->AnchoredPosition().x, -400.0f) << "the plate moved when it grew from its left edge";
}

TEST_F(LevelCompletedFlowTest, TheBackButtonHidesThePanelSendsTheFeedbackOnceAndEntersTheMenu) {
    SetBar(1);
    _scope->_definitions->CaptureCompletedLevelWords({"CAT", "DOG"});
    // Only CAT gets a mark, so one feedback event is expected although two words were captured.
    ASSERT_TRUE(_scope->_definitions->TryRegisterWordFeedback(u"CAT", true));
    _controller->OnPanelShown(true);
    _flow->Begin();
    ASSERT_TRUE(RunToEnd());
    ASSERT_TRUE(_flow->CanReturnFromLevelCompletedState());
    _panel->back->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickInstantClose);
    _panel->back->AddClickListener([this] { _flow->OnBackToMainMenuButtonClicked(); });
    _panel->back->Click();
    // Two clicks in the same frame must still count as one return: one hide animation, one entry
    // into the menu and one feedback event.
    _panel->back->Click();  // a second tap while the panel hides
    Frames(3);
    EXPECT_EQ(_panel->hideAnimations, 1);
    EXPECT_EQ(_panel->menuStateEntries, 1);
    EXPECT_EQ(CountEvents(CompletedLevelWordFeedback::EVENT_NAME), 1);
    // Hiding the panel is a second occasion at which feedback could go out. What the back button
    // already sent must not be sent again.
    _controller->OnPanelHidden();
    EXPECT_EQ(CountEvents(CompletedLevelWordFeedback::EVENT_NAME), 1) << "feedback sent twice";
}

// The profile popup seen without its view, from before the interface builds its screens.
class LevelCompletedFlowWithoutProfileViewTest : public LevelCompletedFlowTest {
    // As a member it is created with the fixture, before SetUp runs, so the view is already
    // missing when the screens are built. It is released only after TearDown.
    const testsupport::WithoutPopupView _noProfileView{ProfilePopupController::VIEW_NAME};
};

// The shipped leaderboard wants its intro at level 64, but the profile popup cannot open: the
// chain goes on without it instead of giving the whole win to an intro that never opens.
TEST_F(LevelCompletedFlowWithoutProfileViewTest, TheChainShowsItsPopupsLowestNumberFirstPastAnIntroThatCannotOpen) {
    RemoteValues::IsRateUsActive = true;
    RemoteValues::RemoveAdsActive = true;
    RemoteValues::RemoveAdsForceShow = true;
    Data().UpdatePlayerConfig(Keys::FIRST_INTERSTITIAL_SHOWN_KEY, 1);
    Data().SetCurrentLevel(64);
    ASSERT_TRUE(_scope->_leaderboard->ShouldShowIntro()) << "the shipped leaderboard is not due; the case needs it";
    _controller->PopupChain().ShowLevelEndPopups(false);  // remove-ads is queued before rate-us
    Frames(2);
    // This is the order of queueing, not of showing. The offer is queued first, yet the rating
    // opens first because its number 50 is lower than the offer's 60.
    EXPECT_EQ(QueuedPopups(), (std::vector<std::string>{"RemoveAdsPopupController", "RateUsPopupController"}));
    BasePopupController& rateUs = PopupOf(RateUsPopupController::VIEW_NAME);
    BasePopupController& removeAds = PopupOf(RemoveAdsPopupController::VIEW_NAME);
    EXPECT_TRUE(rateUs.IsOpen()) << "the rating (50) shows first";
    EXPECT_FALSE(removeAds.IsOpen());
    // The next popup waits until the open one is closed, so the offer can appear only after this
    // call.
    rateUs.Hide(nullptr, nullptr);
    EXPECT_TRUE(FramesUntil([&] { return removeAds.IsOpen(); }, 120)) << "the offer (60) never came after the rating";
    EXPECT_FALSE(Queued("ProfilePopupController")) << "the intro without a view was queued";
}

TEST_F(LevelCompletedFlowTest, ADueLeaderboardIntroIsTheWholeChain) {
    RemoteValues::IsRateUsActive = true;
    Data().SetCurrentLevel(14);
    int intros = 0;
    // Replacing the two rules makes the intro due without depending on leaderboard data, and the
    // counter shows how often the chain asked for it.
    LevelCompletedController::Rules rules;
    rules.IsLeaderboardIntroDue = [] { return true; };
    rules.ShowLeaderboardIntro = [&intros] { ++intros; };
    LevelCompletedController::Dependencies deps;
    deps.Ui = _scope->_ui;
    deps.Data = _scope->_data.get();
    // Binds the controller a second time, to the same interface, data and panel but with the
    // replaced rules.
    _controller->Bind(deps, _panel.get(), rules);
    _controller->PopupChain().ShowLevelEndPopups(false);
    Frames(2);
    EXPECT_EQ(intros, 1);
    // Level 14 with the rating active would normally queue the rating. An empty queue shows that
    // the due intro ended the chain before it got that far, and the hold count of 0 that the queue
    // was not left blocked.
    EXPECT_TRUE(QueuedPopups().empty());
    EXPECT_EQ(_scope->_popupQueue->HoldCount(), 0);
}

struct RateUsCase {
    int currentLevel;
    int lastShownLevel;
    bool expected;
};

TEST(LevelEndRulesTest, TheRatingIsDueAtAShowLevelOrOnceAShowLevelWasPassedSinceTheLastOne) {
    // Level 14 is due when nothing was shown before, but not when it was itself the last one.
    // Level 15 after 14 has passed no new show level, while 65 after 14 has, so a player who skips
    // the exact level is still asked. From 264 to 300 no further one lies in between.
    const RateUsCase cases[] = {{14, 0, true},   {14, 14, false}, {70, 10, true},    {13, 0, false},
                                {15, 14, false}, {64, 14, true},  {300, 264, false}, {65, 14, true}};
    for (const RateUsCase& c : cases) {
        EXPECT_EQ(LevelEndPopupChain::RateUsRuleHolds(c.currentLevel, c.lastShownLevel), c.expected)
            << "level " << c.currentLevel << ", last shown " << c.lastShownLevel;
    }
}

struct FreeRewardCase {
    bool active;
    bool iapLogic;
    int startLevel;
    int currentLevel;
    int firstPurchaseLevel;
    bool expected;
};

TEST(LevelEndRulesTest, TheFreeRewardIsWithheldFromPlayersWhoBoughtBeforeItsFirstLevel) {
    // The switch comes first: inactive means no. Without the purchase logic neither the start
    // level nor a purchase counts, so level 5 passes. With it, level 29 is too early and 30 is
    // enough; a first purchase at 12 withholds the reward, one at 30 does not, and 0 stands for no
    // purchase.
    const FreeRewardCase cases[] = {{false, false, 0, 50, 0, false}, {true, false, 30, 5, 3, true},
                                    {true, true, 30, 29, 0, false},  {true, true, 30, 30, 0, true},
                                    {true, true, 30, 40, 12, false}, {true, true, 30, 40, 30, true}};
    for (const FreeRewardCase& c : cases) {
        LevelEndRewardedData data;
        data.LevelEndRewardedButtonActive = c.active;
        data.IAPLogicIsActive = c.iapLogic;
        data.StartLevel = c.startLevel;
        EXPECT_EQ(LevelEndPopupChain::CanShowLevelEndFreeReward(data, c.currentLevel, c.firstPurchaseLevel), c.expected)
            << "level " << c.currentLevel << ", first purchase " << c.firstPurchaseLevel;
    }
}

TEST_F(LevelCompletedFlowTest, AStoredFeedbackRecordIsSentOnceAndADamagedOneDroppedUnsent) {
    PendingDictionaryWordFeedbackSaveData damaged;
    // Two words with a single mark cannot be paired up. The record is dropped whole, without
    // sending the one word that has a mark, and it is removed from storage so that it is not tried
    // again.
    damaged.Words = std::vector<std::string>{"CAT", "DOG"};
    damaged.IsLiked = std::vector<bool>{true};
    Data().SavePendingDictionaryWordFeedback(damaged);
    _controller->WordFeedback().SendPersistedDictionaryWordFeedback();
    EXPECT_EQ(CountEvents(CompletedLevelWordFeedback::EVENT_NAME), 0);
    EXPECT_FALSE(Data().LoadPendingDictionaryWordFeedback().has_value());

    PendingDictionaryWordFeedbackSaveData record;
    record.Language = "german";
    record.Words = std::vector<std::string>{"HAUS", "BAUM"};
    record.IsLiked = std::vector<bool>{true, false};
    Data().SavePendingDictionaryWordFeedback(record);
    _controller->WordFeedback().SendPersistedDictionaryWordFeedback();
    // The first call sends one event for each word and removes the record, so this second call
    // finds nothing and the count stays at 2.
    _controller->WordFeedback().SendPersistedDictionaryWordFeedback();
    // An ASSERT, because the next line takes the last received event and needs the list not to be
    // empty.
    ASSERT_EQ(CountEvents(CompletedLevelWordFeedback::EVENT_NAME), 2);
    EXPECT_NE(_analytics.Received().back().dump().find("german"), std::string::npos);
}

}  // namespace
}  // namespace levelcompletedtest
