// The tutorial popup's texts, its Got-it button per step and the fitting of its panel.
#include <gtest/gtest.h>

#include "ApplicationScope/Extensions/WordDisplayExtensions.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "engine/io/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace {

// Each test gets a popup built from its template in an empty scene, with a small text table and no
// scopes. The panel and text sizes are noted before a text is set, as the base for the fitting
// checks.
class TutorialPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::Clear();
        // The table replaces the game's texts, so the expected strings depend on these five lines
        // alone; {0} marks the place of the highlighted word.
        LocalizationSystem::OnReadComplete(
            "id_intro_first_word=Swipe {0} to find it\n"
            "id_intro_second_word=Now find {0}\n"
            "id_daily_gameplay_swipe_intro=Daily {0}\n"
            "id_intro_letter_number=Numbers show how often a letter is used\n"
            "id_got_it=Got it\n",
            "test");
        engine::GameObject& root = TutorialPopup::BuildTemplate(nullptr);
        _popup = root.GetComponent<TutorialPopup>();
        ASSERT_NE(_popup, nullptr);
        // The root gets a fixed size before the popup is initialized and measured, so the default
        // sizes do not depend on a real screen. The cast requires the template's root to carry a
        // RectTransform.
        static_cast<engine::ui::RectTransform&>(root.GetTransform()).SetSizeDelta({1170.0f, 2532.0f});
        _popup->Initialize(_controller);
        // These defaults must be read before the first SetTutorialText, which may resize both the
        // panel and the text.
        _defaultPanelSize = _popup->GetTutorialPanel()->SizeDelta();
        _defaultTextWidth = _popup->GetTutorialTextRectTransform()->SizeDelta().x;
    }
    void TearDown() override {
        engine::Scene::Clear();
        LocalizationSystem::ResetForTests();
    }

    static TutorialPopupOpenData Data(TutorialPopupStep step, std::u16string word = {}, int index = 0, bool daily = false) {
        TutorialPopupOpenData data;
        data.Step = step;
        data.TargetWord = std::move(word);
        data.ForcedWordIndex = index;
        data.IsDailyPuzzleSwipe = daily;
        return data;
    }

    // The popup is initialized with this controller, so it is a fixture member: it still exists
    // when TearDown clears the scene.
    TutorialPopupController _controller;
    TutorialPopup* _popup = nullptr;
    engine::Vector2 _defaultPanelSize;
    float _defaultTextWidth = 0.0f;
};

TEST_F(TutorialPopupTest, SwipeStepsHighlightTheWordInTheirOwnText) {
    // Without scopes the word takes the base colour of the built-in selection set 0 (#FFB030),
    // darkened until it reads on the cream card (4.5:1).
    const std::string word = _popup->BuildHighlightedWord(u"cat");
    // The word comes out upper-cased and in quotes. Darkening scales the channels alike, by about
    // 0.59: FF becomes 97, B0 becomes 68 and 30 becomes 1C.
    EXPECT_EQ(word, "<color=#97681C><font-weight=900>\"CAT\"</font-weight></color>");
    EXPECT_EQ(_popup->BuildStepText(Data(TutorialPopupStep::ForcedSwipeWord, u"cat")), "Swipe " + word + " to find it");
    // Word index 1 selects the second sentence, and the daily flag below replaces the first
    // sentence although the index is 0.
    EXPECT_EQ(_popup->BuildStepText(Data(TutorialPopupStep::ForcedSwipeWord, u"cat", 1)), "Now find " + word);
    EXPECT_EQ(_popup->BuildStepText(Data(TutorialPopupStep::ForcedSwipeWord, u"cat", 0, true)), "Daily " + word);
    // Without a target word there is nothing to highlight, so the result is an empty text and not
    // a sentence with a gap.
    EXPECT_EQ(_popup->BuildStepText(Data(TutorialPopupStep::ForcedSwipeWord)), "");
}

TEST_F(TutorialPopupTest, TheWordIsUpperCasedByTheRulesOfTheLevelsLanguage) {
    // The lambda cuts out what lies between the first and the last quote. That works because the
    // colour and weight tags contain no quotes themselves.
    const auto highlighted = [this](const std::u16string& word) {
        const std::string text = _popup->BuildHighlightedWord(word);
        const size_t open = text.find('"');
        return text.substr(open + 1, text.rfind('"') - open - 1);
    };
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::Turkish);
    // Turkish pairs i with İ and ı with I, so "kriz" keeps its dot and "ılık" has none. English
    // turns the same "kriz" into "KRIZ".
    EXPECT_EQ(highlighted(u"kriz"), "KRİZ");
    EXPECT_EQ(highlighted(u"ılık"), "ILIK");
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    EXPECT_EQ(highlighted(u"kriz"), "KRIZ");
    // The chosen language is stored under a preferences key; removing it keeps the choice from
    // reaching later tests. The checks above are EXPECTs, so this line runs even when one fails.
    engine::io::Prefs::DeleteKey(LocalizationSystem::SELECTED_LANGUAGE_PREFS_KEY);
}

TEST_F(TutorialPopupTest, EachStepShowsItsKeyAndOnlyTheInformationStepsHaveGotIt) {
    struct Case {
        TutorialPopupStep step;
        const char* key;
        bool gotIt;
    };
    // The steps run on one popup in this order, so the button has to be switched off again after a
    // step that showed it, and on again later.
    const Case cases[] = {
        {TutorialPopupStep::UsageCountInfo, "id_intro_letter_number", true},
        {TutorialPopupStep::ExtraWordInfo, "id_intro_extra_words", false},
        {TutorialPopupStep::HintBoosterInfo, "id_intro_hint", true},
        {TutorialPopupStep::FireworkBoosterInfo, "id_intro_firework", true},
        {TutorialPopupStep::DailyPuzzleGemInfo, "id_daily_gameplay_second_intro", true},
        {TutorialPopupStep::BackwardWord, "id_intro_backwards", false},
        {TutorialPopupStep::CurtainCollectWord, "id_intro_curtain", false},
        {TutorialPopupStep::CurtainCountInfo, "id_intro_curtain_count", true},
        {TutorialPopupStep::LeaderboardIconInfo, "id_intro_leaderboard", false},
        {TutorialPopupStep::SagaJourneyInfoButton, "id_saga_info_intro", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        _popup->ShowStep(Data(c.step));
        // Most of these keys are not in the fixture's table, so the shown text is compared with
        // whatever Localize returns for the key.
        EXPECT_EQ(_popup->GetTutorialText()->GetText(), LocalizationSystem::Localize(c.key));
        EXPECT_EQ(_popup->IsGotItButtonVisible(), c.gotIt);
    }
}

TEST_F(TutorialPopupTest, ThePanelKeepsItsSizeForShortTextsAndWidensWithinItsLimitForLongOnes) {
    _popup->SetTutorialText("Short");
    EXPECT_EQ(_popup->GetTutorialPanel()->SizeDelta().x, _defaultPanelSize.x);
    EXPECT_EQ(_popup->GetTutorialPanel()->SizeDelta().y, _defaultPanelSize.y);

    std::string longText;
    // Forty times five characters make 200, enough to outgrow the default text width.
    for (int i = 0; i < 40; ++i) longText += "word ";
    _popup->SetTutorialText(longText);
    const float width = _popup->GetTutorialTextRectTransform()->SizeDelta().x;
    EXPECT_GT(width, _defaultTextWidth);
    EXPECT_LE(width, _defaultTextWidth + TutorialPopup::MAX_HORIZONTAL_GROWTH);
    // The fitted width must be a whole number of units, and still within the growth limit after
    // rounding up.
    EXPECT_EQ(width, std::ceil(width));
    EXPECT_GE(_popup->GetTutorialPanel()->SizeDelta().y, _defaultPanelSize.y);

    // Line breaks that still leave three lines are joined into one paragraph.
    _popup->SetTutorialText(longText + "\nlast\n\nline");
    EXPECT_EQ(_popup->GetTutorialText()->GetText().find('\n'), std::string::npos);
}

}  // namespace
