// The help centre through the real input path: opened from the settings, browsed by taps,
// searched by typing into its box (in English, German and Turkish), and written to support with
// the log upload limited to one per five minutes and the mail link escaped.
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/TimeSystem/TimeManager.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopup.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopupController.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFaqCatalog.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopup.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopupController.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterListItemView.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterScrollView.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "engine/io/TextUtf.h"
#include "engine/platform/UrlOpener.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// The entry numbers (1 to 64) of entries, in order.
std::vector<int> Numbers(const std::vector<HelpCenterListItemData>& rows) {
    std::vector<int> numbers;
    for (const HelpCenterListItemData& row : rows) {
        // Category rows carry no entry and are left out, so a list of categories gives an empty
        // result.
        if (row.Entry == nullptr) continue;
        const std::string& key = row.Entry->QuestionKey;
        // Takes the digits after the last underscore, so a key ending in "_33" gives 33. std::stoi
        // throws if that part is not a number, which fails the case.
        numbers.push_back(std::stoi(key.substr(key.rfind('_') + 1)));
    }
    return numbers;
}

// Percent-decoding of one field of a link.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign: in "%26" the check is 2 < 3 and it is
        // decoded, while a cut-off "%2" at the end is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            // Reads the two digits as base 16, so "%26" becomes byte 38, an ampersand. Bytes are
            // decoded one at a time, so a multi-byte UTF-8 letter is put together again in the
            // output.
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            // A plus sign is copied unchanged and not turned into a blank.
            out.push_back(text[i]);
        }
    }
    return out;
}

// Plays the help centre by tapping buttons and typing, then reads back what its view and
// controller show. The helpers build on each other: BootToMenu starts the app in a language,
// OpenHelpCentre goes through the settings, and TapButton, Search and RowTitled act on whatever is
// then on screen. The log upload and the opening of links are process-wide hooks that a case may
// watch or replace, so TearDown puts them back. Controllers are looked up afresh at each use
// because one case reboots the app midway.
class HelpCenterE2ETest : public MenuTestApp {
protected:
    void TearDown() override {
        // Cleared before the base teardown. The handler a case installs holds a reference to a
        // local counter that is gone once the test body has returned, so a late upload must not
        // reach it.
        TavrixLog::SetUploadLogsHandler(nullptr);
        engine::platform::UrlOpener::ResetForTests();
        MenuTestApp::TearDown();
    }

    void BootToMenu(SystemLanguage language = SystemLanguage::English) {
        LocalizationSystem::SetSelectedLanguage(language);
        MarkFirstLevelPlayed();
        // Written straight into the stored preferences before Boot, so the app starts with level
        // 7. The support mail later has to report the same number.
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::CURRENT_LEVEL_KEY), 7);
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    }

    HelpCenterFullScreenPopupController& Help() const { return *UI().GetScreen<HelpCenterFullScreenPopupController>(); }
    HelpCenterFullScreenPopup& HelpView() const { return *Help().GetHelpCenterPopup(); }
    SettingsPanelController& Settings() const { return *UI().GetScreen<SettingsPanelController>(); }

    void TapButton(VorelButton* button) {
        ASSERT_NE(button, nullptr);
        // A button that exists but is hidden fails here by name, instead of as a puzzling wrong
        // state after the tap.
        ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << button->GetGameObject().Name() << " is not on screen";
        ASSERT_NO_FATAL_FAILURE(Tap(button->GetGameObject()));
        // Gives the tap a few frames to be handled, so callers can check its result at once.
        Steps(3);
    }

    void OpenHelpCentre() {
        ASSERT_NO_FATAL_FAILURE(TapButton(View().GetSettingsButton()));
        ASSERT_TRUE(StepUntil([&] { return Settings().IsOpen() && Settings().IsShown(); }, 60)) << "the settings did not open";
        // Open and shown is not yet settled: the extra frames let the panel come to rest before
        // the next tap aims at one of its buttons.
        Steps(20);
        ASSERT_NO_FATAL_FAILURE(TapButton(Settings().GetSettingsPanel()->GetSupportButton()));
        ASSERT_TRUE(StepUntil([&] { return Help().IsOpen(); }, 60)) << "the help centre did not open";
        Steps(20);
    }

    // The cells of the list on screen, top first.
    std::vector<HelpCenterListItemView*> VisibleRows() const {
        std::vector<HelpCenterListItemView*> rows;
        HelpCenterScrollView* list = HelpView().GetScrollView();
        // No list, or a hidden one, counts as no rows. The search case relies on this when a
        // message stands in place of the results.
        if (list == nullptr || !list->GetGameObject().ActiveInHierarchy()) return rows;
        for (HelpCenterListItemView* row : list->GetGameObject().GetComponentsInChildren<HelpCenterListItemView>()) {
            // Inactive cells and item views under any other name are left out, so what remains is
            // what the player can see.
            if (row->GetGameObject().ActiveInHierarchy() && row->GetGameObject().Name() == "Cell") rows.push_back(row);
        }
        // Sorts by the height of one corner, larger y first. The order of the child objects need
        // not follow their order on screen.
        std::sort(rows.begin(), rows.end(), [](HelpCenterListItemView* a, HelpCenterListItemView* b) {
            return engine::ui::RectTransform::Of(a->GetGameObject())->GetWorldCorners()[1].y >
                   engine::ui::RectTransform::Of(b->GetGameObject())->GetWorldCorners()[1].y;
        });
        return rows;
    }
    // Compares the translated title, and only among the cells on screen. Null therefore means not
    // visible, not missing from the list's data, and callers must check for it before using the
    // row.
    HelpCenterListItemView* RowTitled(const std::string& title) const {
        for (HelpCenterListItemView* row : VisibleRows()) {
            const HelpCenterListItemData& data = row->ItemData();
            if (HelpCenterFaqCatalog::Localize(data.TitleKey, data.TitleFallback) == title) return row;
        }
        return nullptr;
    }

    // Types the query into the search box as a player would: clear it, then the keys.
    void Search(const std::string& query) {
        ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetClearSearchButton()));
        // The clear button does two jobs: it empties the box and gives it the focus. Without focus
        // the typed keys would go nowhere.
        ASSERT_TRUE(HelpView().GetSearchInput()->IsFocused()) << "the search box has no focus";
        _backend->Type(query);
        Steps(3);
        // Catches a box that was not emptied, such as "ADSmidnight", and one that alters what is
        // typed: the blanks around "  ab  " must still be there.
        ASSERT_EQ(HelpView().GetSearchInput()->GetText(), query);
    }
};

// What a search shows: the rows of the entries found, or the message instead of a list.
TEST_F(HelpCenterE2ETest, TheSearchFindsQuestionAndAnswerWordsInAnyCaseAndSaysWhenItCannot) {
    // The message decides which branch a case takes: null means that a list with the expected
    // entries must show, otherwise the list must be gone and this text shown.
    struct Case {
        const char* name;
        SystemLanguage language;
        std::string query;
        std::vector<int> expected;  // empty: the message
        const char* message;
    };
    // Every entry whose English question or answer holds "ads" in any case.
    std::vector<int> ads;
    // The expected numbers are worked out from the catalogue itself, so edited texts do not break
    // the case. They come in catalogue order, and the search has to return them in that order.
    for (const HelpCenterFaqCategory& category : HelpCenterFaqCatalog::Categories()) {
        for (const HelpCenterFaqEntry& entry : category.Entries) {
            // Question and answer are joined with a blank so that no match can run across the
            // seam. This is a plain substring test, so a word like "loads" counts as a hit.
            const std::string text = engine::text::ToLower(entry.QuestionFallback + " " + entry.AnswerFallback, "");
            if (text.find("ads") != std::string::npos)
                ads.push_back(std::stoi(entry.QuestionKey.substr(entry.QuestionKey.rfind('_') + 1)));
        }
    }
    // Guards against a search word that has all but vanished from the catalogue, which would leave
    // the case proving little.
    ASSERT_GT(ads.size(), 5u);
    // The query with blanks is six characters long but only two without them, so the minimum of
    // three counts the trimmed text. The German rows show that the search reads the translated
    // texts. In the Turkish row the dotted capital must become a plain i; the usual lowering gives
    // i plus a combining dot, which would not match.
    const std::vector<Case> cases = {
        {"question words", SystemLanguage::English, "daily puzzle", {32, 33, 34, 35}, nullptr},
        {"answer words only", SystemLanguage::English, "midnight", {33}, nullptr},
        {"any case", SystemLanguage::English, "ADS", ads, nullptr},
        {"two letters between blanks", SystemLanguage::English, "  ab  ", {}, "Enter at least 3 characters"},
        {"no hit", SystemLanguage::English, "xylophone", {}, "No matches found"},
        {"German answer words", SystemLanguage::German, "Mitternacht", {33}, nullptr},
        {"German, an English word finds nothing", SystemLanguage::German, "midnight", {}, "Keine Treffer gefunden"},
        {"Turkish dotted capital", SystemLanguage::Turkish, "İPUCU", {13, 24}, nullptr},
    };
    SystemLanguage booted = SystemLanguage::Unknown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are grouped by language, so the app boots once for English and reboots only
        // for German and Turkish. Within a language the search stays open and just the query
        // changes.
        if (c.language != booted) {
            if (booted == SystemLanguage::Unknown) {
                ASSERT_NO_FATAL_FAILURE(BootToMenu(c.language));
            } else {
                // The language is set inside the reboot, so the new start-up builds its texts from
                // it. The help centre is gone afterwards and has to be opened again below.
                ASSERT_NO_FATAL_FAILURE(Reboot([&] { LocalizationSystem::SetSelectedLanguage(c.language); }));
                ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
            }
            booted = c.language;
            ASSERT_NO_FATAL_FAILURE(OpenHelpCentre());
            ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetSearchButton()));
            ASSERT_EQ(Help().ViewState(), HelpCenterViewState::Search);
        }
        ASSERT_NO_FATAL_FAILURE(Search(c.query));
        if (c.message != nullptr) {
            EXPECT_TRUE(HelpView().IsSearchEmptyTextShown());
            EXPECT_EQ(HelpView().SearchEmptyText(), c.message);
            EXPECT_TRUE(VisibleRows().empty()) << "rows stay under the message";
        } else {
            EXPECT_FALSE(HelpView().IsSearchEmptyTextShown());
            // Compares the list's data and not its cells, since a long result such as the one for
            // "ADS" need not fit on the screen.
            EXPECT_EQ(Numbers(HelpView().GetScrollView()->Items()), c.expected);
            // Must hold before the front row is read on the next line, because front() on an empty
            // vector is undefined.
            ASSERT_FALSE(VisibleRows().empty());
            EXPECT_EQ(VisibleRows().front()->ItemData().Entry, HelpView().GetScrollView()->Items().front().Entry)
                << "the first hit is the top row";
        }
    }
}

// Back walks up one step, an answer opened from the results goes back to them with the query
// kept, and leaving the search forgets it.
TEST_F(HelpCenterE2ETest, BackWalksUpAndAnAnswerFromTheResultsReturnsToThem) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenHelpCentre());
    EXPECT_EQ(HelpView().HeaderText(), "Help Center");
    // Compares addresses: the top row must point at the catalogue's own first category, not at a
    // copy with the same title.
    EXPECT_EQ(VisibleRows().front()->ItemData().Category, &HelpCenterFaqCatalog::Categories().front());
    EXPECT_FALSE(HelpView().GetCloseButton()->GetGameObject().ActiveInHierarchy()) << "back closes the category list";

    // The tap below goes through the row pointer, so a missing row has to stop the case here.
    ASSERT_NE(RowTitled("Shop and Purchases"), nullptr);
    ASSERT_NO_FATAL_FAILURE(TapButton(RowTitled("Shop and Purchases")->GetItemButton()));
    EXPECT_EQ(Help().ViewState(), HelpCenterViewState::Questions);
    EXPECT_EQ(HelpView().SectionTitleText(), "<b>Shop and Purchases</b>");
    // Pins both the content and the order of the category, entries 39 to 45.
    EXPECT_EQ(Numbers(HelpView().GetScrollView()->Items()), (std::vector<int>{39, 40, 41, 42, 43, 44, 45}));
    ASSERT_NE(RowTitled("Can I get a refund?"), nullptr);
    ASSERT_NO_FATAL_FAILURE(TapButton(RowTitled("Can I get a refund?")->GetItemButton()));
    EXPECT_TRUE(HelpView().IsAnswerShown());
    EXPECT_NE(HelpView().AnswerBodyText().find("Refunds are handled by the store"), std::string::npos);
    // The same button serves as back at each depth: from the answer to the questions, then to the
    // categories, and there it closes the help centre.
    ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetHideButton()));
    EXPECT_EQ(Help().ViewState(), HelpCenterViewState::Questions) << "back from an answer returns to its questions";
    ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetHideButton()));
    EXPECT_EQ(Help().ViewState(), HelpCenterViewState::Categories);

    ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetSearchButton()));
    ASSERT_NO_FATAL_FAILURE(Search("refund"));
    ASSERT_NE(RowTitled("Can I get a refund?"), nullptr);
    ASSERT_NO_FATAL_FAILURE(TapButton(RowTitled("Can I get a refund?")->GetItemButton()));
    // The same answer was opened from its category above. This flag is what tells the two ways in
    // apart, and back must lead to the results instead of the questions.
    EXPECT_TRUE(Help().IsShowingSearchAnswer());
    ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetHideButton()));
    EXPECT_EQ(Help().ViewState(), HelpCenterViewState::Search) << "back from a search answer returns to the results";
    EXPECT_EQ(HelpView().GetSearchInput()->GetText(), "refund") << "the query is kept";
    // The kept query has to come with its results, not just with the text in the box.
    EXPECT_NE(RowTitled("Can I get a refund?"), nullptr);
    ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetHideButton()));
    EXPECT_EQ(Help().ViewState(), HelpCenterViewState::Categories);
    EXPECT_EQ(Help().SearchQuery(), "") << "leaving the search forgets the query";

    ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetHideButton()));
    EXPECT_FALSE(Help().IsOpen()) << "back on the categories closes the help centre";
    // Opening the help centre passed through the settings, so this also shows that neither of them
    // leaves the menu locked.
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked()) << "the menu's lock is given back";
}

// Write to us: the log goes up once in five minutes, the mail opens every time, and what the
// device reports cannot end the link or add fields to it.
TEST_F(HelpCenterE2ETest, WriteToUsUploadsTheLogOnceInFiveMinutesAndOpensAnEscapedMail) {
    engine::DeviceRecord device = engine::Device::Current();
    // Each of these characters has a meaning in a link: an ampersand starts another field, a hash
    // ends the query, and a blank is not allowed at all.
    device.model = "Phone&body=spoof#x ?y";
    engine::Device::Override(device);
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    // In place of the storage upload start-up installs.
    std::atomic<int> uploads{0};
    // Counts the calls and uploads nothing. It is installed after the boot because start-up would
    // otherwise put its own handler over it. The counter is atomic so that it holds whichever
    // thread runs the handler.
    TavrixLog::SetUploadLogsHandler([&uploads](std::string) -> engine::Routine {
        ++uploads;
        co_return;
    });
    ASSERT_NO_FATAL_FAILURE(OpenHelpCentre());
    // Forgets links requested so far, so the count of two below covers just the two taps of this
    // case.
    engine::platform::UrlOpener::ResetForTests();

    ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetWriteToUsButton()));
    ASSERT_TRUE(StepUntil([&] { return uploads.load() == 1; }, 120)) << "the log was not handed to the upload";
    const int64_t next = Data().GetPlayerConfigInt64(Keys::NEXT_LOG_SEND_TIME_KEY);
    // The next allowed upload is 300 seconds ahead, which is five minutes. The two seconds of
    // tolerance cover the clock moving on between the tap and this check.
    EXPECT_NEAR(static_cast<double>(next), static_cast<double>(TimeManager::GetTimeStatic() + 300), 2.0);
    ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetWriteToUsButton()));
    // Frames for a wrong second upload to show itself; there is no event to wait for.
    Steps(60);
    EXPECT_EQ(uploads.load(), 1) << "a second tap within five minutes uploads nothing";

    const std::vector<std::string>& links = engine::platform::UrlOpener::Requested();
    ASSERT_EQ(links.size(), 2u) << "the mail opens on every tap";
    const std::string& link = links.front();
    // rfind with position 0 is a test for the start of the string.
    ASSERT_EQ(link.rfind("mailto:", 0), 0u);
    EXPECT_TRUE(engine::platform::UrlOpener::IsAcceptable(link));
    EXPECT_EQ(link.find('#'), std::string::npos);
    EXPECT_EQ(link.find(' '), std::string::npos);
    const size_t subject = link.find("?subject=");
    const size_t body = link.find("&body=");
    ASSERT_NE(subject, std::string::npos);
    ASSERT_NE(body, std::string::npos);
    // An ampersand after the body's own would mean that the one in the model name was written
    // unescaped.
    EXPECT_EQ(link.find('&', body + 1), std::string::npos) << "the model added a field: " << link;
    // The offsets are the lengths of the parts before each field: 7 for "mailto:", 9 for
    // "?subject=" and 6 for "&body=". The fields are cut out first and decoded afterwards, so a
    // decoded ampersand cannot be taken for a separator.
    EXPECT_EQ(Unescape(link.substr(7, subject - 7)), "support@example.com") << "the maker's support mailbox";
    EXPECT_EQ(Unescape(link.substr(subject + 9, body - subject - 9)), "Letterbreak Support Mail");
    const std::string text = Unescape(link.substr(body + 6));
    // The body starts with five empty lines, then the level and the model. The model must come
    // back whole, which shows that its special characters were escaped and not dropped.
    EXPECT_EQ(text.rfind("\n\n\n\n\nLevel: 7\nPhone&body=spoof#x ?y\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nEnglish\nv"), std::string::npos) << text;
}

// From a level: the in-game settings' support button closes the settings and opens the help
// centre over the level, which holds the level's input and puts the banner away until it closes.
TEST_F(HelpCenterE2ETest, FromALevelTheSupportButtonOpensItHoldingTheLevelsInputAndBanner) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    // Stored before the boot, as in BootToMenu, but this case needs level 16, so it does the boot
    // steps itself.
    engine::io::Prefs::SetInt("c_" + std::to_string(Keys::CURRENT_LEVEL_KEY), 16);
    // These tutorials are marked as done so that none of them starts in the level and gets in the
    // way of the taps.
    for (const int key : {Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY,
                          Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY,
                          Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY, Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY})
        engine::io::Prefs::SetInt("c_" + std::to_string(key), static_cast<int>(TutorialPhaseEnum::Completed));
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    Menu()->PlayNextLevel();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning() && UI().IsInGamePanelStable(); }));
    Steps(61);
    // A popup left over the level would take the tap meant for the settings button.
    ASSERT_FALSE(UI().IsAnyPopupOpen());
    struct Case {
        const char* name;
        bool bannerBefore;
    };
    // Both starting states are needed. With the banner shown, the case proves that it comes back;
    // with it hidden, that closing the help centre does not simply switch it on.
    for (const Case c : {Case{"the banner shown", true}, Case{"the banner hidden", false}}) {
        SCOPED_TRACE(c.name);
        AdvertisementManager::ToggleBanner(c.bannerBefore);
        // The banner may take some frames to follow the switch, and the comparison at the end is
        // only worth something if the starting state was really reached.
        ASSERT_TRUE(StepUntil([&] { return AdvertisementManager::IsBannerShown() == c.bannerBefore; }, 300));
        InGamePanel& panel = *UI().GetInGamePanelController()->GetInGamePanel();
        ASSERT_NO_FATAL_FAILURE(TapButton(panel.GetSettingsButton()));
        InGameSettingsPopupController& settings = *UI().GetInGameSettingsPopupController();
        ASSERT_TRUE(StepUntil([&] { return settings.IsOpen(); }, 120));
        Steps(61);
        ASSERT_NO_FATAL_FAILURE(TapButton(dynamic_cast<InGameSettingsPopup*>(settings.GetPopup())->GetSupportButton()));
        // Waits for both halves of the handover, so a help centre opened on top of settings that
        // stay open does not pass.
        ASSERT_TRUE(StepUntil([&] { return Help().IsOpen() && !settings.IsOpen(); }, 120)) << "the help centre did not open";
        Steps(20);
        EXPECT_TRUE(HelpView().IsOpenedFromGameplay());
        // This is the level's own lock, separate from the main menu lock that the other cases
        // check.
        EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked()) << "the board still takes touches";
        EXPECT_FALSE(AdvertisementManager::IsBannerShown()) << "the banner stays over the help centre";
        ASSERT_NO_FATAL_FAILURE(TapButton(HelpView().GetHideButton()));
        ASSERT_TRUE(StepUntil([&] { return !Help().IsOpen(); }, 60));
        // The lock and the banner are given a few frames after the close before they are compared
        // with the state at the start of the pass.
        Steps(10);
        EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked()) << "the level's input was not given back";
        EXPECT_EQ(AdvertisementManager::IsBannerShown(), c.bannerBefore) << "the banner is not as it was";
        // The level must survive the visit; the second pass also needs it, since it taps the same
        // level's settings button again.
        EXPECT_TRUE(LevelRunning());
    }
}

}  // namespace
}  // namespace menutest
