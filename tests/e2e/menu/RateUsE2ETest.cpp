// Rate-us and the feedback form through the real input path: stars and buttons tapped, feedback
// typed. Every way through sends exactly one "user_feedback" with what it ended as.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopup.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupController.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupOpenData.h"
#include "MainMenuScope/UI/RateUsPopup/UserFeedbackAnalytics.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopup.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopupController.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "services/StoreReview/LocalStoreReviewService.h"
#include "tests/e2e/menu/MenuTestApp.h"
#include "tests/support/CommitPoints.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// The reference form of dynamic_cast throws std::bad_cast when the current service is not the
// local one, so a wrongly set up run fails at once instead of checking nothing.
services::LocalAnalyticsService& Analytics() {
    return dynamic_cast<services::LocalAnalyticsService&>(services::IAnalyticsService::Current());
}
services::LocalStoreReviewService& Review() {
    return dynamic_cast<services::LocalStoreReviewService&>(services::IStoreReviewService::Current());
}

// The parameters of every "user_feedback" received, as name -> value.
std::vector<nlohmann::json> FeedbackEvents() {
    // Keeps the order in which the records were received and leaves out every other event, so the
    // size of the result is the number of "user_feedback" sends.
    std::vector<nlohmann::json> events;
    for (const nlohmann::json& record : Analytics().Received()) {
        if (record.value("name", "") != UserFeedbackAnalytics::EVENT_NAME) continue;
        nlohmann::json parameters = nlohmann::json::object();
        // The service keeps parameters as a list of name and value pairs; folding them into one
        // object lets a test look them up by name. A name sent twice would keep its last value.
        for (const nlohmann::json& p : record["parameters"]) parameters[p["name"].get<std::string>()] = p["value"];
        events.push_back(parameters);
    }
    return events;
}

class RateUsE2ETest : public MenuTestApp {
protected:
    void TearDown() override {
        // The review service is reached through a static accessor and is not owned by the fixture,
        // so its state is reset here before the base class tears down.
        Review().ResetForTests();
        MenuTestApp::TearDown();
    }

    // The preferences are written before Boot so that the app starts on them. Callers wrap this
    // and the other helpers in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT only returns from
    // the helper it stands in.
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        // Level 9 comes back in the expectations: as the event's "level" and as the level stored
        // when the popup is dismissed.
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::CURRENT_LEVEL_KEY), 9);
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    }

    // Both accessors dereference what the UI returns, so they are for use only after Boot has
    // succeeded.
    RateUsPopupController& RateUs() const { return *UI().GetScreen<RateUsPopupController>(); }
    ShareFeedbackPopupController& Feedback() const { return *UI().GetScreen<ShareFeedbackPopupController>(); }

    // The null and on-screen checks come before the tap, so a missing or hidden button is reported
    // as such rather than as a tap without effect. The steps afterwards let the app react before
    // the caller looks at the result.
    void TapButton(VorelButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << button->GetGameObject().Name() << " is not on screen";
        ASSERT_NO_FATAL_FAILURE(Tap(button->GetGameObject()));
        Steps(3);
    }

    // Shows the popup by a direct call, so the game's own decision of when to ask plays no part in
    // these tests.
    void OpenRateUs() {
        RateUsPopupOpenData openData;
        openData.Source = "test";
        UI().ShowRateUsPopup(openData);
        ASSERT_TRUE(StepUntil([&] { return RateUs().IsOpen(); }, 60)) << "the rate-us popup did not open";
        Steps(30);  // the scale-in
    }
    // Asks about both popups and about any other one. Rate-us closes before the feedback form
    // opens, so a test that expects the form must wait for it first, or this could succeed in the
    // gap between them.
    void WaitForClosed() {
        ASSERT_TRUE(StepUntil([&] { return !RateUs().IsOpen() && !Feedback().IsOpen() && !UI().IsAnyPopupOpen(); }, 300))
            << "a popup stayed open";
    }
};

// All cases share one boot, so each pass first puts back the state that the previous one changed.
// Stars at or above the threshold end as "native"; fewer stars lead to the feedback form, which
// ends as "given" or "cancelled".
TEST_F(RateUsE2ETest, EveryOutcomeSendsOneUserFeedbackAndOnlyAHighRatingAsksTheStore) {
    struct Case {
        const char* name;
        int stars;  // 0: closed without choosing
        int threshold;
        bool sendStore;
        std::optional<std::string> feedback;  // typed and shared on the feedback form; none: closed
        // The expected "feedback_status" of the event.
        const char* status;
        int rating;
        // Whether the store review is launched. This is separate from the status: with sendStore
        // off, five stars still end as "native" but launch nothing.
        bool review;
    };
    // The threshold decides, not the number of stars alone: three stars at threshold three count
    // as a high rating, while four at threshold five go to the form.
    const std::vector<Case> cases = {
        {"five stars at the default threshold", 5, 5, true, std::nullopt, "native", 5, true},
        {"four stars, feedback shared", 4, 5, true, std::string("Too many ads & \"popups\""), "given", 4, false},
        {"four stars, feedback closed", 4, 5, true, std::nullopt, "cancelled", 4, false},
        {"three stars at threshold three", 3, 3, true, std::nullopt, "native", 3, true},
        {"five stars with the store review off", 5, 5, false, std::nullopt, "native", 5, false},
        {"closed without a star", 0, 5, true, std::nullopt, "dismissed", 0, false},
    };
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both remote values are static and keep what the last case gave them, so every case sets
        // both before its popup opens.
        RemoteValues::RateUsStarCount = c.threshold;
        RemoteValues::RateUsSendStore = c.sendStore;
        // The end of each pass checks both stored answers, so they start from 0; otherwise a 1 or
        // a 9 left by an earlier case could pass for this one's.
        Data().UpdatePlayerConfig(Keys::RATE_US_IS_SUBMITTED_KEY, 0);
        Data().UpdatePlayerConfig(Keys::RATE_US_LAST_SHOWN_LEVEL_KEY, 0);
        Analytics().ClearReceived();
        // The launch count runs on across the cases, so only the difference from this starting
        // value is compared.
        const int launchesBefore = Review().LaunchCount();
        ASSERT_NO_FATAL_FAILURE(OpenRateUs());
        RateUsPopup& view = *RateUs().GetRateUsPopup();
        EXPECT_FALSE(view.IsSubmitActive()) << "submit waits for a star";

        if (c.stars == 0) {
            ASSERT_NO_FATAL_FAILURE(TapButton(view.GetHideButton()));
        } else {
            // Star buttons count from zero: four stars tap index 3, and then four stars must be
            // lit, the tapped one and those before it.
            ASSERT_NO_FATAL_FAILURE(TapButton(view.GetStarButton(c.stars - 1)));
            EXPECT_EQ(view.LitStarCount(), c.stars);
            ASSERT_NO_FATAL_FAILURE(TapButton(view.GetSubmitButton()));
            ASSERT_TRUE(StepUntil([&] { return !RateUs().IsOpen(); }, 120));
            // Only a rating below the threshold expects the form. At threshold five, four stars
            // enter here; three stars at threshold three skip it.
            if (c.stars < c.threshold) {
                ASSERT_TRUE(StepUntil([&] { return Feedback().IsOpen(); }, 120)) << "no feedback form";
                Steps(30);
                EXPECT_EQ(Feedback().Rating(), c.stars);
                ShareFeedbackPopup& form = *Feedback().GetShareFeedbackPopup();
                EXPECT_FALSE(form.IsShareActive()) << "share waits for words";
                if (c.feedback) {
                    // The tap puts the focus in the input field, so that the typed text goes
                    // there.
                    ASSERT_NO_FATAL_FAILURE(Tap(form.GetFeedbackInput()->GetGameObject()));
                    _backend->Type(*c.feedback);
                    Steps(3);
                    EXPECT_TRUE(form.IsShareActive());
                    ASSERT_NO_FATAL_FAILURE(TapButton(form.GetShareButton()));
                    EXPECT_TRUE(StepUntil([&] { return form.IsThanksShown(); }, 60)) << "no thank-you on sharing";
                } else {
                    ASSERT_NO_FATAL_FAILURE(TapButton(form.GetHideButton()));
                }
            }
        }
        // Events are counted only after everything has closed, so one sent on closing is included
        // and a second one would be noticed.
        ASSERT_NO_FATAL_FAILURE(WaitForClosed());

        const std::vector<nlohmann::json> events = FeedbackEvents();
        // This has to be an ASSERT: front() on an empty vector is undefined.
        ASSERT_EQ(events.size(), 1u) << "one event per way through";
        const nlohmann::json& event = events.front();
        EXPECT_EQ(event["feedback_status"], c.status);
        EXPECT_EQ(event["rating"], c.rating);
        EXPECT_EQ(event["level"], 9);
        EXPECT_EQ(event["language"], "english");
        // Words are expected only with "given"; every other ending must report length 0 and carry
        // no "feedback0".
        const std::string text = c.feedback && std::string(c.status) == "given" ? *c.feedback : std::string();
        // size() counts bytes, which equals the reported length here because the text is plain
        // ASCII. The shared sentence has 23 characters, so it also fits whole into "feedback0".
        EXPECT_EQ(event["feedback_length"], static_cast<int>(text.size()));
        if (text.empty()) {
            EXPECT_FALSE(event.contains("feedback0"));
        } else {
            EXPECT_EQ(event["feedback0"], text);
        }
        EXPECT_EQ(Review().LaunchCount() - launchesBefore, c.review ? 1 : 0) << "the store review";
        // Any submitted star counts as an answer, even when the form is then closed: four stars
        // and "cancelled" store 1 here and leave the last shown level at 0.
        EXPECT_EQ(Data().GetPlayerConfig(Keys::RATE_US_IS_SUBMITTED_KEY), c.stars > 0 ? 1 : 0);
        EXPECT_EQ(Data().GetPlayerConfig(Keys::RATE_US_LAST_SHOWN_LEVEL_KEY), c.stars == 0 ? 9 : 0)
            << "a dismissal remembers the level";
    }
}

// What a player types reaches the event cleaned: no zero-width spaces or control characters,
// cut into chunks of at most 100 units that never split a character, and at most 1000 units in all.
TEST_F(RateUsE2ETest, FeedbackTextIsCleanedChunkedAndLimited) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    // With the threshold at five, the two stars tapped below are sure to lead to the feedback
    // form.
    RemoteValues::RateUsStarCount = 5;
    ASSERT_NO_FATAL_FAILURE(OpenRateUs());
    ASSERT_NO_FATAL_FAILURE(TapButton(RateUs().GetRateUsPopup()->GetStarButton(1)));
    ASSERT_NO_FATAL_FAILURE(TapButton(RateUs().GetRateUsPopup()->GetSubmitButton()));
    ASSERT_TRUE(StepUntil([&] { return Feedback().IsOpen(); }, 200));
    Steps(30);
    ShareFeedbackPopup& form = *Feedback().GetShareFeedbackPopup();
    ASSERT_NO_FATAL_FAILURE(Tap(form.GetFeedbackInput()->GetGameObject()));
    // Four characters, three zero-width spaces and one ordinary blank, which the four backspaces
    // below take out again.
    _backend->Type("\u200B\u200B \u200B");
    Steps(3);
    EXPECT_FALSE(form.IsShareActive()) << "zero-width spaces are no feedback";
    for (int i = 0; i < 4; ++i) {
        _backend->KeyPress(engine::KeyCode::Backspace);
        Steps(2);
    }
    // The chunk positions checked below count from the first typed letter, so nothing may be left
    // in the field.
    ASSERT_EQ(form.GetFeedbackInput()->GetText(), "");

    // 99 letters, then a character of two UTF-16 units across the first chunk's end, a tab and
    // a bell, then enough to pass the limit.
    std::string typed(99, 'a');
    typed += "\U0001F600\t\a";
    // After cleaning this makes 99 + 2 + 1 + 1200 = 1302 units, the bell being dropped, which is
    // well over the limit of 1000.
    typed += std::string(1200, 'b');
    _backend->Type(typed);
    Steps(3);
    ASSERT_TRUE(form.IsShareActive());
    Analytics().ClearReceived();
    ASSERT_NO_FATAL_FAILURE(TapButton(form.GetShareButton()));
    ASSERT_NO_FATAL_FAILURE(WaitForClosed());
    const std::vector<nlohmann::json> events = FeedbackEvents();
    ASSERT_EQ(events.size(), 1u);
    const nlohmann::json& event = events.front();
    EXPECT_EQ(event["feedback_status"], "given");
    EXPECT_EQ(event["rating"], 2);
    EXPECT_EQ(event["feedback_length"], UserFeedbackAnalytics::MAX_FEEDBACK_LENGTH);
    // The emoji would take units 100 and 101. Only its first half would fit, so the chunk ends at
    // 99.
    EXPECT_EQ(event["feedback0"], std::string(99, 'a')) << "the emoji goes whole into the next chunk";
    // rfind with position 0 matches only at the start, so this is a test for a prefix.
    EXPECT_EQ(event["feedback1"].get<std::string>().rfind("\U0001F600 b", 0), 0u) << "the tab became a blank, the bell went";
    int chunks = 0;
    while (event.contains("feedback" + std::to_string(chunks))) ++chunks;
    // The first chunk holds 99 units and the next nine 100 each, which makes 999; the one unit
    // left needs an eleventh chunk, "feedback10".
    EXPECT_EQ(chunks, 11) << "1000 units in chunks of at most 100, one shortened by the emoji";
    EXPECT_FALSE(event.contains("feedback11"));
}

// The answer, given or declined, is on disk as the popup goes: a process lost right after does
// not ask again at this level.
TEST_F(RateUsE2ETest, AnAnswerGivenOrDeclinedIsKeptByAKill) {
    // Each case names the one stored value that its answer must leave behind, and what that value
    // is.
    struct Case {
        const char* name;
        int stars;  // 0: closed without choosing
        int key;
        int kept;
    };
    const Case cases[] = {
        {"declined", 0, Keys::RATE_US_LAST_SHOWN_LEVEL_KEY, 9},
        {"five stars", 5, Keys::RATE_US_IS_SUBMITTED_KEY, 1},
    };
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both expected values differ from 0, so a 9 or a 1 read back at the end can only come
        // from this pass's answer.
        Data().UpdatePlayerConfig(Keys::RATE_US_IS_SUBMITTED_KEY, 0);
        Data().UpdatePlayerConfig(Keys::RATE_US_LAST_SHOWN_LEVEL_KEY, 0);
        ASSERT_NO_FATAL_FAILURE(OpenRateUs());
        // Created after the resets and the opening, so that the answer falls within what it
        // records. Each case gets a directory of its own.
        testsupport::CommitPoints points(_dir / "points" / c.name);
        RateUsPopup& view = *RateUs().GetRateUsPopup();
        if (c.stars == 0) {
            ASSERT_NO_FATAL_FAILURE(TapButton(view.GetHideButton()));
        } else {
            ASSERT_NO_FATAL_FAILURE(TapButton(view.GetStarButton(c.stars - 1)));
            ASSERT_NO_FATAL_FAILURE(TapButton(view.GetSubmitButton()));
        }
        ASSERT_NO_FATAL_FAILURE(WaitForClosed());
        // The next start reads the last commit; the app goes on over that state.
        ASSERT_NO_FATAL_FAILURE(points.Open(points.Count() - 1));
        EXPECT_EQ(Data().GetPlayerConfig(c.key), c.kept) << "a kill brings the question back";
    }
}

}  // namespace
}  // namespace menutest
