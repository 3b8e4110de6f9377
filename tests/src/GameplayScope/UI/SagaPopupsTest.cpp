/*
 * Opens the two saga popups through their controllers on the shared in-game UI fixture and checks
 * the resulting views. The words popup is given word lists of different sizes, and its sections,
 * cell sizes and height are compared with worked-out values. The win screen is stepped through its
 * entrance and exit by adding up seconds, while a journal records the order of its callbacks. Both
 * parts also check what a popup keeps or restores after it is hidden, so the order of opening,
 * stepping and closing matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/Ribbon/RibbonView.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopup.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupController.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupOpenData.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopup.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupController.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupOpenData.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedSection.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/InGameUITestScope.h"

namespace ingameuitest {
namespace {

// `count` words of `length` letters, all different.
std::vector<std::u16string> MakeWords(int length, int count) {
    // The first two letters encode the index, so 0 gives "AAA", 26 gives "ABA" and 27 gives "BBA"
    // at length three. This needs a length of at least two, and the words stay different and
    // within A to Z for counts up to 676.
    std::vector<std::u16string> words;
    for (int i = 0; i < count; ++i) {
        std::u16string word(static_cast<size_t>(length), u'A');
        word[0] = static_cast<char16_t>(u'A' + i % 26);
        word[1] = static_cast<char16_t>(u'A' + i / 26);
        words.push_back(word);
    }
    return words;
}

class SagaPopupsTest : public InGameUIFixture {
protected:
    SagaWordsCollectedPopupController& Words() { return *UI().GetSagaWordsCollectedPopupController(); }
    // The cast result is dereferenced unchecked, so the controller must already hold a popup of
    // exactly this kind.
    SagaWordsCollectedPopup& WordsView() { return *dynamic_cast<SagaWordsCollectedPopup*>(Words().GetPopup()); }

    // A failed assertion here leaves this helper but not the calling test, which then goes on with
    // a popup that did not open.
    void OpenWords(std::vector<std::u16string> words) {
        SagaWordsCollectedPopupOpenData data;
        data.Source = "InputManager";
        data.Words = std::move(words);
        UI().ShowSagaWordsCollectedPopup(data);
        ASSERT_TRUE(Words().IsOpen());
    }
    // The two frames after hiding let work put off to the end of a frame finish before the next
    // opening.
    void CloseWords() {
        Words().Hide(nullptr, nullptr);
        Frames(2);
    }

    SagaJourneyWinFullScreenPopup& WinView() {
        return *dynamic_cast<SagaJourneyWinFullScreenPopup*>(
            UI().GetSagaJourneyWinFullScreenPopupController()->GetFullScreenPopup());
    }
    // Positions are compared in screen pixels, because the confetti's local coordinates depend on
    // its parent and say nothing about the screen edge.
    static float ScreenX(const engine::Transform& transform) {
        return engine::ui::RectTransformUtility::WorldToScreenPoint(engine::ui::Camera::Main(), transform.Position()).x;
    }
};

TEST_F(SagaPopupsTest, SectionsRunShortestFirstWithFourColumnsFromSixLetters) {
    // The blank entry must be dropped: the other words have three, four and six letters, which
    // makes three sections.
    OpenWords({u"ORANGE", u"CAT", u"TREE", u" ", u"DOG"});
    ASSERT_EQ(WordsView().GetVisibleSectionCount(), 3);
    struct Expected {
        int columns;
        std::vector<std::string> words;
    };
    // Words of one length share a section, and sections follow word length rather than input
    // order, so the six-letter word given first ends up last.
    const Expected expected[] = {{5, {"Cat", "Dog"}}, {5, {"Tree"}}, {4, {"Orange"}}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SagaWordsCollectedSection& section = *WordsView().GetSectionView(i);
        const Expected& e = expected[i];
        EXPECT_EQ(section.GetColumnCount(), e.columns);
        // The row is 905 units wide with gaps of 10 between cells. Five columns give (905 - 40) /
        // 5 = 173, and four give (905 - 30) / 4 = 218.75.
        EXPECT_FLOAT_EQ(section.GetCellSize().x,
                        (905.0f - 10.0f * static_cast<float>(e.columns - 1)) / static_cast<float>(e.columns));
        EXPECT_GE(section.GetHeaderWidth(), SagaWordsCollectedSection::MIN_HEADER_WIDTH);
        // The separator reaches 60 units past the header but is at least 280 wide, so the minimum
        // applies to headers narrower than 220.
        EXPECT_FLOAT_EQ(section.GetSeparatorWidth(), std::max(section.GetHeaderWidth() + 60.0f, 280.0f));
        std::vector<std::string> shown;
        for (VorelButton* button : section.GetWordButtons())
            shown.push_back(button->GetGameObject().GetComponentInChildren<VorelText>()->GetText());
        EXPECT_EQ(shown, e.words);
    }
    EXPECT_EQ(WordsView().GetSectionView(0)->GetHeaderText(), "3-Letter Words");
    CloseWords();

    // An empty list still opens the popup, and the sections of the previous opening must no longer
    // be visible.
    OpenWords({});
    EXPECT_EQ(WordsView().GetVisibleSectionCount(), 0);
}

TEST_F(SagaPopupsTest, TheBodyFitsItsWordsBetween700And1244UnitsAndScrollsPastThat) {
    // Thirty words in three sections should land between the two height limits, while the 120
    // words in six sections below should run past the upper one.
    std::vector<std::u16string> middle;
    for (int length : {3, 4, 5}) {
        for (const std::u16string& word : MakeWords(length, 10)) middle.push_back(word);
    }
    std::vector<std::u16string> many;
    for (int length : {3, 4, 5, 6, 7, 8}) {
        for (const std::u16string& word : MakeWords(length, 20)) many.push_back(word);
    }

    OpenWords({u"CAT"});
    EXPECT_FLOAT_EQ(WordsView().GetPopupHeight(), 700.0f);
    // At the minimum height the viewport is taller than its content, so there is nothing to
    // scroll.
    EXPECT_GT(WordsView().GetViewportHeight(), WordsView().GetContentHeight());
    CloseWords();

    OpenWords(middle);
    EXPECT_GT(WordsView().GetPopupHeight(), 700.0f);
    EXPECT_LT(WordsView().GetPopupHeight(), 1244.0f);
    EXPECT_NEAR(WordsView().GetViewportHeight(), WordsView().GetContentHeight(), 0.01f);  // fits exactly
    CloseWords();

    OpenWords(many);
    EXPECT_FLOAT_EQ(WordsView().GetPopupHeight(), 1244.0f);
    EXPECT_GT(WordsView().GetContentHeight(), WordsView().GetViewportHeight() + 500.0f);
    EXPECT_EQ(WordsView().GetWordButtons().size(), many.size());
    // The count is taken at its largest, so that the next opening with a single word can show that
    // spare section views are hidden and not destroyed.
    const int sectionViews = WordsView().GetSectionViewCount();
    CloseWords();

    OpenWords({u"CAT"});  // the views are kept and the height starts over
    EXPECT_EQ(WordsView().GetSectionViewCount(), sectionViews);
    EXPECT_EQ(WordsView().GetVisibleSectionCount(), 1);
    EXPECT_FLOAT_EQ(WordsView().GetPopupHeight(), 700.0f);
    Frames(2);  // the old words are gone after the frame
    EXPECT_EQ(WordsView().GetWordButtons().size(), 1u);
}

TEST_F(SagaPopupsTest, TheSagaWinScreenKeepsItsTimingsAimsItsConfettiAtTheScreenEdgesAndRestoresItself) {
    std::vector<std::string> journal;
    SagaJourneyWinFullScreenPopupOpenData data;
    data.Source = "GameManager";
    data.OnAnimationCompleted = [&] { journal.push_back("entrance done"); };
    data.OnFadeOutStarted = [&] { journal.push_back("fade out"); };
    SagaJourneyWinFullScreenPopup& view = WinView();
    engine::Transform& left = *view.GetConfettiLeftTransform();
    engine::Transform& right = *view.GetConfettiRightTransform();
    // The home position and the earth's scale are read before anything moves, because the last
    // checks compare against them.
    const engine::Vector3 leftHome = left.LocalPosition();
    const engine::Vector3 earthScale = view.GetEarthImageTransform()->LocalScale();
    // The shift comes after the home was read. Since the emitter must end at the home position,
    // the view may not take its position at opening as the one to restore.
    left.SetLocalPosition({leftHome.x + 300.0f, leftHome.y, leftHome.z});  // wherever it stood, it goes to the edge

    UI().ShowSagaJourneyWinFullScreenPopup(data);
    // The left emitter belongs at pixel 0 and the right one at the screen width, each within half
    // a pixel; only x is moved.
    EXPECT_NEAR(ScreenX(left), 0.0f, 0.5f);
    EXPECT_NEAR(ScreenX(right), static_cast<float>(engine::Screen::Width()), 0.5f);
    EXPECT_FLOAT_EQ(left.LocalPosition().y, leftHome.y);
    EXPECT_TRUE(view.GetScreenOpenEffect()->IsAlive(true));
    EXPECT_TRUE(view.GetRibbonView()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(view.GetWinAnimator()->IsPlaying(SagaJourneyWinFullScreenPopup::EARTH_ENTRANCE_STATE_NAME));
    EXPECT_EQ(view.GetWinText(), "id_expression_well_done");
    // The entrance starts from a transparent text and an earth of scale zero, so neither may show
    // at full strength in the first frame.
    EXPECT_FLOAT_EQ(view.GetWinTextAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(view.GetEarthImageTransform()->LocalScale().x, 0.0f);

    Seconds(0.62);  // the text has faded in, the earth not yet grown
    EXPECT_FLOAT_EQ(view.GetWinTextAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(view.GetEarthImageTransform()->LocalScale().x, 0.0f);
    Seconds(1.1);  // 1.72 s
    EXPECT_NEAR(view.GetEarthImageTransform()->LocalScale().x, earthScale.x, 0.001f);
    // The earth has its full size by now, yet the callback is still held back until the pause
    // after the animation ends.
    EXPECT_TRUE(journal.empty());
    Seconds(0.1);  // 1.82 s: the hold is over
    EXPECT_EQ(journal, (std::vector<std::string>{"entrance done"}));

    bool hidden = false;
    UI().HideSagaJourneyWinFullScreenPopup([&] { hidden = true; });
    Seconds(0.1);
    EXPECT_TRUE(view.GetWinAnimator()->IsPlaying(SagaJourneyWinFullScreenPopup::EARTH_EXIT_STATE_NAME));
    // One entry means the fade-out has not begun 0.7 s after the hide request; it has to begin
    // before 0.8 s.
    Seconds(0.6);  // 0.7 s
    EXPECT_EQ(journal.size(), 1u);
    Seconds(0.1);  // 0.8 s
    EXPECT_EQ(journal, (std::vector<std::string>{"entrance done", "fade out"}));
    // The start of the fade-out and the end of hiding are separate moments: the hide callback
    // follows between 0.8 s and 1.1 s.
    EXPECT_FALSE(hidden);
    Seconds(0.3);  // 1.1 s
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(UI().IsSagaJourneyWinFullScreenPopupOpen());
    EXPECT_FALSE(view.GetRibbonView()->GetGameObject().ActiveSelf());
    // Once hidden, the view gets back its full alphas, the earth's scale and the confetti's place,
    // so that the next opening does not start from the faded state.
    EXPECT_FLOAT_EQ(view.GetWinTextAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(view.GetPopupCanvasGroup()->Alpha(), 1.0f);
    EXPECT_EQ(view.GetEarthImageTransform()->LocalScale().x, earthScale.x);
    EXPECT_EQ(left.LocalPosition().x, leftHome.x);
}

}  // namespace
}  // namespace ingameuitest
