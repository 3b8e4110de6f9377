/*
 * Drives the dictionary popup with simulated finger moves and button clicks, then checks paging,
 * scrolling, word feedback, page pooling and layout. Open shows the popup and waits until it
 * stands still, because the drag helpers aim at screen points. Press moves the finger and keeps it
 * down, so a test can read the state in mid-drag before Release ends the gesture. Distances are
 * given in canvas units and turned into pixels from the panel's real scale. Current and Incoming
 * ask the view afresh on every call, so the same expression can name another word after a page
 * turn.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Dictionary/InGameDictionaryWordPage.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopup.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupController.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/InGameUITestScope.h"

namespace ingameuitest {
namespace {

// Thirty numbered senses joined by line breaks, with none before the first or after the last. The
// scroll test needs this to overflow the viewport by more than 200 units.
std::string LongDefinition() {
    std::string text;
    for (int i = 1; i <= 30; ++i) {
        if (i > 1) text += "\n";
        text += std::to_string(i) + ". (noun) a sense long enough to take a line of its own";
    }
    return text;
}

class InGameDictionaryPopupTest : public InGameUIFixture {
protected:
    // Drags begin where the finger went down, so a page's offset is the finger's whole travel.
    void SetUp() override {
        InGameUIFixture::SetUp();
        // The threshold is static and so shared with other tests; it is saved here and put back in
        // TearDown.
        _savedDragThreshold = engine::ui::EventSystem::DragThreshold();
        engine::ui::EventSystem::SetDragThreshold(0.0f);
    }
    void TearDown() override {
        engine::ui::EventSystem::SetDragThreshold(_savedDragThreshold);
        InGameUIFixture::TearDown();
    }

    InGameDictionaryPopupController& Controller() { return *UI().GetInGameDictionaryPopupController(); }
    // Valid only once the controller holds a popup of this type, since a failed cast would give a
    // null pointer to dereference.
    InGameDictionaryPopup& View() { return *dynamic_cast<InGameDictionaryPopup*>(Controller().GetPopup()); }
    InGameDictionaryWordPage& Current() { return *View().GetCurrentWordPage(); }
    InGameDictionaryWordPage& Incoming() { return *View().GetIncomingWordPage(); }

    // A failed ASSERT leaves only this helper, not the test that called it, so the test would go
    // on without the wait below.
    void Open(std::vector<std::u16string> words, int startIndex, std::vector<std::string> definitions = {}) {
        InGameDictionaryPopupOpenData data;
        data.Source = "InGamePanelController";
        data.FoundTargetWords = std::move(words);
        data.Definitions = std::move(definitions);
        data.StartIndex = startIndex;
        UI().ShowInGameDictionaryPopup(data);
        ASSERT_TRUE(Controller().IsOpen());
        Seconds(0.5);  // the popup has scaled in: screen points stay put
    }

    // Screen points of the definitions panel's centre and of a point `units` to its side.
    engine::Vector2 PanelCentre() {
        // Measured on the page's parent, because the page itself moves sideways during a slide.
        auto* panel = dynamic_cast<engine::ui::RectTransform*>(
            Current().GetGameObject().Parent() != nullptr ? &Current().GetGameObject().Parent()->GetTransform() : nullptr);
        const engine::Vector3 screen = engine::ui::Camera::Main()->WorldToScreenPoint(panel->WorldCenter());
        return {screen.x, screen.y};
    }
    // Canvas units of the pages' parent per screen pixel.
    float UnitsPerPixel() {
        auto* panel = dynamic_cast<engine::ui::RectTransform*>(&Current().GetGameObject().Parent()->GetTransform());
        engine::Vector2 a, b;
        engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, PanelCentre(), engine::ui::Camera::Main(),
                                                                             a);
        // Two screen points 100 pixels apart are projected into the panel and their local x
        // distance is divided by 100. If they land 50 units apart, the scale is 0.5 units per
        // pixel.
        engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *panel, PanelCentre() + engine::Vector2{100.0f, 0.0f}, engine::ui::Camera::Main(), b);
        return (b.x - a.x) / 100.0f;
    }

    // Down on the page and moves by `units` (pointer kept down); Release lifts it.
    void Press(engine::Vector2 unitsOffset, int steps = 6) {
        // The inverse scale gives pixels per unit: at 0.5 units per pixel, k is 2 and a drag of
        // -120 units becomes -240 pixels. The horizontal scale is used for y as well.
        const float k = 1.0f / UnitsPerPixel();
        _start = PanelCentre();
        _end = _start + engine::Vector2{unitsOffset.x * k, unitsOffset.y * k};
        _backend.PointerDown(_start);
        Frames(1);
        // With a zero threshold a ten-thousandth of the way is enough; for 120 units that is
        // 0.012, far inside the tolerances of the checks.
        _backend.PointerMove(_start + (_end - _start) * 0.0001f);  // the drag begins here
        Frames(1);
        // Equal steps, one frame each so that every move is processed. The last has t = 1 and ends
        // exactly on _end; 120 units in 6 steps move 20 units at a time.
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            _backend.PointerMove(_start + (_end - _start) * t);
            Frames(1);
        }
    }
    void Release() {
        // Lifts at the point of the last move, so the release adds no travel. Press must have run
        // first, as it sets _end.
        _backend.PointerUp(_end);
        Frames(1);
    }

    engine::Vector2 _start, _end;
    // Only a starting value; SetUp overwrites it before a test body runs.
    float _savedDragThreshold = 10.0f;
};

TEST_F(InGameDictionaryPopupTest, APageDragCommitsPastEightyUnitsTowardAnExistingNeighbourAndOtherwiseSnapsBack) {
    struct Case {
        const char* name;
        int start;
        float dx;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {"left turns to the next word", 1, -120.0f, 2},
        {"right turns to the previous word", 1, 120.0f, 0},
        {"just short of 80 units snaps back", 1, -79.0f, 1},
        {"a short drag snaps back", 1, 60.0f, 1},
        {"left on the last word stays", 2, -200.0f, 2},
        {"right on the first word stays", 0, 200.0f, 0},
    };
    // clang-format on
    const std::vector<std::u16string> words = {u"CAT", u"DOG", u"BIRD"};
    for (const Case& c : cases) {
        // Adds the row's name to any failure message from this pass of the loop.
        SCOPED_TRACE(c.name);
        Open(words, c.start);
        Press({c.dx, 0.0f});
        // With three words, a left drag needs an index below 2 and a right drag one above 0.
        // Starting at 2 with dx -200 therefore has no neighbour.
        const bool hasNeighbour = c.dx < 0.0f ? c.start < 2 : c.start > 0;
        if (hasNeighbour) {
            // Both pages follow the finger, the neighbour one panel width beside the shown one.
            EXPECT_NEAR(Current().SlideOffset(), c.dx, 1.0f);
            // Fatal, because the slide and word checks below mean nothing unless the neighbour is
            // shown.
            ASSERT_TRUE(Incoming().GetGameObject().ActiveSelf());
            // A left drag of 120 puts the next page at panel width - 120; a right drag puts the
            // previous one at 120 - panel width.
            EXPECT_NEAR(Incoming().SlideOffset(), c.dx + (c.dx < 0.0f ? 1.0f : -1.0f) * View().GetPanelWidth(), 1.0f);
            EXPECT_EQ(Incoming().Word(), words[static_cast<size_t>(c.start + (c.dx < 0.0f ? 1 : -1))]);
            // Every row that gets here starts on the middle word, which has a previous one, so it
            // is the drag that disables the button.
            EXPECT_FALSE(View().GetPreviousButton()->IsInteractable());
        } else {
            // Without a neighbour the page does not follow the finger at all, even for a 200 unit
            // drag.
            EXPECT_FLOAT_EQ(Current().SlideOffset(), 0.0f);
            EXPECT_FALSE(Incoming().GetGameObject().ActiveSelf());
        }
        Release();
        // Gives the turn or the snap back time to finish; the checks below describe the settled
        // state.
        Seconds(0.5);
        EXPECT_EQ(Controller().GetCurrentIndex(), c.expected);
        EXPECT_EQ(Current().Word(), words[static_cast<size_t>(c.expected)]);
        EXPECT_FLOAT_EQ(Current().SlideOffset(), 0.0f);
        EXPECT_FALSE(Incoming().GetGameObject().ActiveSelf());
        EXPECT_FALSE(Controller().IsWordTransitionInProgress());
        // The label counts from one: index 2 reads "3/3".
        EXPECT_EQ(View().GetIndexText(), std::to_string(c.expected + 1) + "/3");
        EXPECT_EQ(View().GetNextButton()->IsInteractable(), c.expected < 2);
        // Each row must start from a closed popup, so this one is hidden and given two frames.
        Controller().Hide(nullptr, nullptr);
        Frames(2);
    }
}

TEST_F(InGameDictionaryPopupTest, AVerticalDragScrollsALongDefinitionWithinItsLength) {
    Open({u"CAT", u"DOG"}, 0, {LongDefinition(), "1. (noun) a short one"});
    const float maxScroll = Current().GetMaxVerticalScroll();
    // Leaves room for the 40 unit drag below, which would otherwise be clamped and prove nothing
    // about following the finger.
    ASSERT_GT(maxScroll, 200.0f);
    EXPECT_GE(Current().GetContentHeight(), Current().GetViewportHeight());

    // The diagonal is about 11.3 units long, so it stays under 12 along its length as well as on
    // each axis.
    Press({8.0f, 8.0f});  // under 12 units: nothing moves
    EXPECT_EQ(Current().DragAxis(), InGameDictionaryDragAxis::None);
    EXPECT_FLOAT_EQ(Current().GetContentY(), 0.0f);
    Release();

    Press({40.0f, 40.0f});  // a diagonal tie scrolls
    EXPECT_EQ(Current().DragAxis(), InGameDictionaryDragAxis::Vertical);
    // Moving the finger up raises the content offset by the same amount, so 40 units up gives 40.
    EXPECT_NEAR(Current().GetContentY(), 40.0f, 1.0f);
    EXPECT_FLOAT_EQ(Current().SlideOffset(), 0.0f);
    Release();

    Press({0.0f, maxScroll + 500.0f}, 10);  // clamped at the end of the text
    EXPECT_NEAR(Current().GetContentY(), maxScroll, 0.01f);
    Release();
    // Starts from the end of the text, so the finger must travel back the whole scroll length; the
    // extra 500 tests the clamp.
    Press({0.0f, -(maxScroll + 500.0f)}, 10);  // and at its top
    EXPECT_NEAR(Current().GetContentY(), 0.0f, 0.01f);
    Release();
    // None of the drags above may have turned the page, the diagonal one included.
    EXPECT_EQ(Controller().GetCurrentIndex(), 0);

    View().GetNextButton()->Click();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Current().GetMaxVerticalScroll(), 0.0f);  // a short definition cannot be scrolled
    Press({0.0f, 150.0f});
    EXPECT_FLOAT_EQ(Current().GetContentY(), 0.0f);
    Release();
}

TEST_F(InGameDictionaryPopupTest, ALikeIsSavedShownAndKeptWhenPagingAwayAndBack) {
    Open({u"CAT", u"DOG"}, 0);
    ASSERT_EQ(Current().GetLikeLook(), 0);
    Current().GetLikeButton()->Click();
    // The feedback is optional, so an unset value fails this comparison just as a dislike would.
    EXPECT_EQ(_scope->_definitions->GetWordFeedback(u"CAT"), true);
    EXPECT_EQ(Current().GetLikeLook(), 1);     // active
    EXPECT_EQ(Current().GetDislikeLook(), 2);  // deactive
    // Reads the saved data back, to show that the choice is stored and not merely drawn on the
    // page.
    const auto stored = Data().LoadInProgressDictionaryWordFeedback();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->LikedWords, (std::vector<std::string>{"CAT"}));

    View().GetNextButton()->Click();
    Seconds(0.5);
    EXPECT_EQ(Current().GetLikeLook(), 0);  // the next word has no choice
    View().GetPreviousButton()->Click();
    Seconds(0.5);
    // Paging back must restore the choice for CAT after the neutral look shown for DOG.
    EXPECT_EQ(Current().WordFeedback(), true);
    EXPECT_EQ(Current().GetLikeLook(), 1);

    Current().GetDislikeButton()->Click();  // switching is allowed
    EXPECT_EQ(_scope->_definitions->GetWordFeedback(u"CAT"), false);
    // The states follow the order of the words, so CAT is at 0. A dislike replaces the like
    // instead of standing beside it.
    EXPECT_EQ(Controller().GetWordFeedbackStates()[0], false);
    EXPECT_EQ(Current().GetLikeLook(), 2);
    EXPECT_EQ(Current().GetDislikeLook(), 1);
}

TEST_F(InGameDictionaryPopupTest, ALikeTappedOnThePageSlidingOutIsKeptForItsOwnWord) {
    Open({u"CAT", u"DOG"}, 0);
    View().GetNextButton()->Click();
    // Long enough for the slide to start but not to end; the two ASSERTs below make sure the tap
    // really falls in between.
    Frames(3);
    ASSERT_TRUE(View().IsWordSlideActive());
    ASSERT_EQ(Current().Word(), u"CAT");  // still on its way out
    Current().GetLikeButton()->Click();
    Seconds(0.5);
    // The tap counts for CAT, the word on the tapped page, although the popup is already turning
    // to DOG, which stays without a choice.
    EXPECT_EQ(Controller().GetWordFeedbackStates(), (std::vector<std::optional<bool>>{true, std::nullopt}));
    EXPECT_EQ(Current().Word(), u"DOG");
    EXPECT_EQ(Current().GetLikeLook(), 0);
}

TEST_F(InGameDictionaryPopupTest, TheTwoPagesComeFromThePoolWhileOpenAndGoBackWhenItCloses) {
    Open({}, 0);
    EXPECT_FALSE(Controller().HoldsWordPages());  // the empty state needs no page
    Controller().Hide(nullptr, nullptr);
    Frames(2);

    Open({u"CAT", u"DOG", u"BIRD"}, 7);  // an index past the end lands on the last word
    EXPECT_EQ(View().GetIndexText(), "3/3");
    // The pointers are kept from before the close, so the same two pages can be inspected once the
    // controller has let go of them.
    InGameDictionaryWordPage* pages[] = {View().GetCurrentWordPage(), View().GetIncomingWordPage()};
    ASSERT_NE(pages[0], nullptr);
    ASSERT_NE(pages[1], nullptr);
    EXPECT_NE(pages[0], pages[1]);
    Controller().Hide(nullptr, nullptr);
    Frames(2);
    EXPECT_FALSE(Controller().HoldsWordPages());
    for (InGameDictionaryWordPage* page : pages) {
        EXPECT_EQ(page->GetGameObject().Parent(), _scope->_pools->PoolCanvas());
        EXPECT_FALSE(page->GetGameObject().ActiveSelf());
        // A page goes back without its word, so its next user does not start with an old one.
        EXPECT_TRUE(page->Word().empty());
    }
    // Opening and closing must leave both locks free, or input would stay blocked after the popup
    // is gone.
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());

    // Queued twice: the queue shows the second before the first's hide has finished; the second
    // keeps the pages it shows.
    Open({u"CAT"}, 0);
    InGameDictionaryPopupOpenData again;
    again.Source = "InputManager";
    again.FoundTargetWords = {u"DOG"};
    // Requested while the first popup is still open, so it has to wait until the Hide below.
    UI().ShowInGameDictionaryPopup(again);
    Controller().Hide(nullptr, nullptr);
    Frames(2);
    ASSERT_TRUE(Controller().IsOpen());
    ASSERT_TRUE(Controller().HoldsWordPages());
    EXPECT_EQ(View().GetWordText(), "Dog");
    EXPECT_TRUE(View().GetCurrentWordPage()->GetGameObject().ActiveInHierarchy());
}

TEST_F(InGameDictionaryPopupTest, TheFeedbackButtonsSitTenUnitsRightOfTheWordHoweverLongItIs) {
    Open({u"CAT", u"UNCHARACTERISTICALLY"}, 0);
    // Edges are worked out from the pivot: at x 50 with pivot 0.5 and width 20, the left edge is
    // 40 and the right edge 60.
    auto buttonsLeft = [&] {
        const engine::ui::RectTransform& buttons = *Current().GetButtonsParent();
        return buttons.AnchoredPosition().x - buttons.Pivot().x * buttons.SizeDelta().x;
    };
    auto wordRight = [&] {
        const engine::ui::RectTransform& word = *Current().GetWordTextRect();
        return word.AnchoredPosition().x + (1.0f - word.Pivot().x) * word.SizeDelta().x;
    };
    // Copied as a number, because Current will show the longer word after the page turn.
    const float shortWidth = Current().GetWordTextRect()->SizeDelta().x;
    EXPECT_NEAR(buttonsLeft(), wordRight() + InGameDictionaryWordPage::WORD_BUTTONS_SPACING, 0.01f);
    View().GetNextButton()->Click();
    Seconds(0.5);
    // Proves that the word's box really grew, so the second spacing check covers a different
    // layout from the first.
    EXPECT_GT(Current().GetWordTextRect()->SizeDelta().x, shortWidth);
    EXPECT_NEAR(buttonsLeft(), wordRight() + InGameDictionaryWordPage::WORD_BUTTONS_SPACING, 0.01f);
}

}  // namespace
}  // namespace ingameuitest
