// The language panel through the real input path: a change from the settings reloads the texts,
// the level lists and the menu ("language_change") and loses no level in play of either
// language; the first launch offers the device's and the country's languages and goes on to
// level 1; the preview buttons follow the chosen, device and country languages.
#include <string>
#include <vector>

#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Components/PopupOverlay.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "MainMenuScope/UI/LanguagePanel/LanguageButtonView.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanel.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguageScrollView.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "engine/io/TextUtf.h"
#include "tests/e2e/menu/MenuTestApp.h"
#include "tests/support/ScreenCheck.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// Drives the language panel by taps on the booted app and reads the outcome back from the views,
// the localization system and the stored prefs. The state a case starts from goes into the device
// record and the prefs before the boot. From there the path is settings, language panel, a preview
// button or a list cell, then apply, with a wait for the screen that should follow. Until apply
// the choice lives in the panel alone. The void helpers use ASSERT, which leaves just the helper,
// so callers wrap them in ASSERT_NO_FATAL_FAILURE to stop the test as well.
class LanguagePanelE2ETest : public MenuTestApp {
protected:
    // Starts from the current record and replaces three fields, so the rest of the device stays as
    // it was. The cases call it ahead of the boot.
    static void SetDevice(const char* language, const char* code, const char* country) {
        engine::DeviceRecord device = engine::Device::Current();
        device.language = language;
        device.languageCode = code;
        device.country = country;
        engine::Device::Override(device);
    }
    // The seeds come before Boot so that the app starts with them. They also decide where it
    // lands: the first-launch case below leaves them out and gets the language panel instead of
    // the menu.
    void BootToMenu(SystemLanguage language) {
        LocalizationSystem::SetSelectedLanguage(language);
        MarkFirstLevelPlayed();
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::CURRENT_LEVEL_KEY), 3);
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    }

    // These getters look the screen up again on each call, so no reference outlives a reopened
    // menu or a reboot. The result is dereferenced unchecked: the screen has to exist by then.
    LanguagePanelController& Languages() const { return *UI().GetScreen<LanguagePanelController>(); }
    LanguagePanel& LanguageView() const { return *Languages().GetLanguagePanel(); }
    SettingsPanelController& Settings() const { return *UI().GetScreen<SettingsPanelController>(); }
    PopupOverlay& PanelOverlay() const {
        return *_app->GetDependencyInjector().GetDependency<UILayerManager>()->GetPanelOverlay();
    }

    // A missing or hidden button fails here, with its name where there is one, before any tap is
    // sent. The two steps afterwards let the click take effect before the caller reads the view.
    void TapButton(VorelButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << button->GetGameObject().Name();
        ASSERT_NO_FATAL_FAILURE(Tap(button->GetGameObject()));
        Steps(2);
    }
    // From the menu through the settings' language button; the dimmed overlay never goes off.
    void OpenLanguagesFromSettings() {
        ASSERT_NO_FATAL_FAILURE(Tap(View().GetSettingsButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return Settings().IsShown(); }, 30));
        ASSERT_NO_FATAL_FAILURE(Tap(Settings().GetSettingsPanel()->GetLanguageButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil(
            [&] {
                // This check sits inside the polled condition, so it runs at each poll and catches
                // an overlay that is off for a moment even if it is back when the panel opens.
                EXPECT_TRUE(PanelOverlay().IsShown()) << "the overlay flickered off on the way";
                return Languages().IsOpen();
            },
            30));
    }
    // The list's cell of that language, once the list has built its cells.
    LanguageButtonView* ListCell(SystemLanguage language) {
        // Stays null if the wait runs out, because the result of StepUntil is not checked here;
        // callers assert on the pointer. The helper does not scroll, so it finds a language only
        // among the cells the list counts as visible.
        LanguageButtonView* found = nullptr;
        StepUntil(
            [&] {
                Quellan* list = LanguageView().GetLanguageScrollView()->GetList();
                for (ICell* cell : list->VisibleCells()) {
                    // The list hands out plain ICell pointers, hence the cast. The active check
                    // passes over cells that hold the language but are not shown.
                    auto* button = dynamic_cast<LanguageButtonView*>(cell);
                    if (button != nullptr && button->Language() == language && button->GetGameObject().ActiveInHierarchy())
                        found = button;
                }
                return found != nullptr;
            },
            30);
        return found;
    }
    // Returns copies, so the words can still be compared after the level is gone. With no current
    // level or no target words the result is empty.
    std::vector<std::u16string> LevelWords() {
        std::vector<std::u16string> words;
        const LevelData* level = Gameplay()->GetGameManager().CurrentLevelData();
        if (level != nullptr && level->TargetWords) {
            for (const auto& entry : *level->TargetWords) words.push_back(entry.Word);
        }
        return words;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The words are
    // read before the menu opens, while the level is still the current one.
    std::vector<std::u16string> PlayLevelAndLeave() {
        Menu()->PlayNextLevel();
        EXPECT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the level did not open";
        std::vector<std::u16string> words = LevelWords();
        OpenMenu("ingame_back_to_menu");
        EXPECT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        return words;
    }
};

// Goes English, Turkish, English in one run. The target words of a level played in each of the
// first two languages show whether the level lists were swapped, and a marker save shows whether
// progress survives the trip.
TEST_F(LanguagePanelE2ETest, AChangeFromTheSettingsReloadsTextsListsAndMenuAndARoundTripLosesNoLevelInPlay) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(SystemLanguage::English));
    const std::vector<std::u16string> englishWords = PlayLevelAndLeave();
    ASSERT_FALSE(englishWords.empty());
    // A level left half-way in English.
    engine::io::Prefs::SetString(DataScope::LEVEL_INDEX_KEY, "3");
    // The text serves as a marker that is compared character for character at the end. It is
    // written after PlayLevelAndLeave so that playing that level cannot overwrite it, and the
    // language key beside it says whose progress it is.
    engine::io::Prefs::SetString(DataScope::LEVEL_SAVE_KEY, "{\"english level in play\":1}");
    engine::io::Prefs::SetString(DataScope::LEVEL_PROGRESS_LANGUAGE_KEY, "english");

    ASSERT_NO_FATAL_FAILURE(OpenLanguagesFromSettings());
    EXPECT_TRUE(LanguageView().GetHideButton()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(LanguageView().IsSecondViewShown()) << "English phone in the US: one preview";
    ASSERT_NO_FATAL_FAILURE(TapButton(LanguageView().GetOtherLanguagesButton()));
    ASSERT_TRUE(LanguageView().IsScrollActive());
    LanguageButtonView* turkish = ListCell(SystemLanguage::Turkish);
    ASSERT_NE(turkish, nullptr);
    ASSERT_NO_FATAL_FAILURE(TapButton(turkish->GetButton()));
    int marked = 0;
    // Adding the bools counts the marked entries. One means that picking Turkish also took the
    // mark off English; had the old mark stayed, the sum would be 2.
    for (const LanguageData& entry : LanguageView().GetLanguageScrollView()->Entries()) marked += entry.IsSelected;
    EXPECT_EQ(marked, 1);
    // The tap changes the panel's pending choice and leaves the stored language alone until apply.
    EXPECT_EQ(LanguageView().PendingSelectedLanguage(), SystemLanguage::Turkish);
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguage(), SystemLanguage::English) << "stored before apply";

    ASSERT_NO_FATAL_FAILURE(TapButton(LanguageView().GetApplyButton()));
    // Being interactive is not enough: the menu before this change was opened with
    // "ingame_back_to_menu", so the source tells the reopened menu from the earlier one.
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && Menu()->Source() == "language_change"; }))
        << "the menu did not reopen for the change";
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguage(), SystemLanguage::Turkish);
    EXPECT_EQ(LocalizationSystem::Localize("id_settings_header"), "Ayarlar");
    EXPECT_EQ(engine::io::Prefs::GetString(DataScope::LEVEL_SAVE_KEY, ""), "") << "the English level stayed in play";
    // A Turkish level is played and left here, so the English save put aside has to outlast real
    // play in the other language too.
    EXPECT_NE(PlayLevelAndLeave(), englishWords) << "the level list stayed English";

    // Turkish names with their dotted and dotless i, in the panel.
    ASSERT_NO_FATAL_FAILURE(OpenLanguagesFromSettings());
    // English was both the chosen and the device language before, which left one preview. With
    // Turkish chosen the two differ, so the second button appears and offers English.
    ASSERT_TRUE(LanguageView().IsSecondViewShown());
    EXPECT_EQ(LanguageView().GetFirstLanguageButtonView()->NameText(), "Türkçe");
    EXPECT_EQ(LanguageView().GetSecondLanguageButtonView()->NameText(), "İngilizce");
    ASSERT_NO_FATAL_FAILURE(TapButton(LanguageView().GetOtherLanguagesButton()));
    // Expected names are in Turkish because the panel writes language names in the language now
    // selected, not in each language's own spelling.
    const std::pair<SystemLanguage, const char*> names[] = {
        {SystemLanguage::Spanish, "İspanyolca"}, {SystemLanguage::French, "Fransızca"}, {SystemLanguage::Russian, "Rusça"}};
    for (const auto& [language, name] : names) {
        LanguageButtonView* cell = ListCell(language);
        ASSERT_NE(cell, nullptr) << name;
        EXPECT_EQ(cell->NameText(), name);
    }
    EXPECT_EQ(testsupport::JoinFaults(testsupport::ScreenCheck::Capture().TextFaults()), "");

    // Back to English with the preview button: the English level in play comes back.
    ASSERT_NO_FATAL_FAILURE(TapButton(LanguageView().GetHideButton()));
    ASSERT_TRUE(StepUntil([&] { return Settings().IsShown(); }, 30)) << "closing did not return to the settings";
    ASSERT_NO_FATAL_FAILURE(OpenLanguagesFromSettings());
    ASSERT_NO_FATAL_FAILURE(TapButton(LanguageView().GetSecondLanguageButtonView()->GetButton()));
    // Picking the second preview has to take the selection off the first, so that apply has one
    // choice to act on.
    EXPECT_FALSE(LanguageView().GetFirstLanguageButtonView()->IsSelected());
    ASSERT_NO_FATAL_FAILURE(TapButton(LanguageView().GetApplyButton()));
    // The stored language is part of the condition, so the checks below do not run on a menu that
    // is still Turkish.
    ASSERT_TRUE(
        StepUntil([&] { return MenuInteractive() && LocalizationSystem::GetSelectedLanguage() == SystemLanguage::English; }));
    // The marker is back unchanged although a Turkish level was played in between, and the
    // language key names English again.
    EXPECT_EQ(engine::io::Prefs::GetString(DataScope::LEVEL_SAVE_KEY, ""), "{\"english level in play\":1}");
    EXPECT_EQ(engine::io::Prefs::GetString(DataScope::LEVEL_PROGRESS_LANGUAGE_KEY, ""), "english");
    EXPECT_EQ(LocalizationSystem::Localize("id_settings_header"), "Settings");
}

// German is stored before the boot and nothing is picked in the panel, so apply meets a choice
// equal to the stored language. It then acts as a way back to the settings.
TEST_F(LanguagePanelE2ETest, ApplyingTheSelectedLanguageOnlyReturnsToAFreshSettingsPanel) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(SystemLanguage::German));
    ASSERT_NO_FATAL_FAILURE(OpenLanguagesFromSettings());
    ASSERT_NO_FATAL_FAILURE(TapButton(LanguageView().GetApplyButton()));
    ASSERT_TRUE(StepUntil([&] { return Settings().IsShown(); }, 30));
    EXPECT_TRUE(PanelOverlay().IsShown());
    // The source is still the one from the boot. A reload would have reopened the menu as
    // "language_change", as in the case above.
    EXPECT_EQ(Menu()->Source(), "MainMenuScope") << "the menu was reopened for no change";
    EXPECT_FALSE(Languages().IsOpen());
}

TEST_F(LanguagePanelE2ETest, AFirstLaunchOffersTheDeviceAndCountryLanguagesAndGoesOnToLevelOne) {
    // An English device in Brazil gives two different offers: English from the device and
    // Portuguese from the country. No language and no played level are seeded, which makes this a
    // first launch.
    SetDevice("English", "en", "BR");
    ASSERT_NO_FATAL_FAILURE(Boot());
    // An open panel is not enough while the scene is still opening, so the taps wait for both.
    ASSERT_TRUE(StepUntil([&] { return Languages().IsOpen() && !_app->IsSceneOpening(); })) << "no language panel";
    EXPECT_TRUE(Languages().IsFirstLaunchFlow());
    EXPECT_FALSE(LanguageView().GetHideButton()->GetGameObject().ActiveSelf()) << "the first launch can be closed";
    EXPECT_EQ(LanguageView().GetFirstLanguageButtonView()->Language(), SystemLanguage::English);
    // The device's language is already selected on arrival. The test then takes the other button,
    // so Portuguese at the end can only come from the tap.
    EXPECT_TRUE(LanguageView().GetFirstLanguageButtonView()->IsSelected());
    ASSERT_TRUE(LanguageView().IsSecondViewShown());
    EXPECT_EQ(LanguageView().GetSecondLanguageButtonView()->Language(), SystemLanguage::Portuguese);
    ASSERT_NO_FATAL_FAILURE(TapButton(LanguageView().GetSecondLanguageButtonView()->GetButton()));
    ASSERT_NO_FATAL_FAILURE(TapButton(LanguageView().GetApplyButton()));
    // Waits for a running level without touching the menu, since apply leads straight into play in
    // this flow.
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the first level did not follow";
    EXPECT_EQ(Gameplay()->CurrentLevelIndex(), 1);
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguage(), SystemLanguage::Portuguese);
    EXPECT_TRUE(LocalizationSystem::HasUserSelectedLanguage());
    EXPECT_EQ(LocalizationSystem::Localize("id_language"), "Idioma");
}

// The first button shows the chosen language. The second shows the device's language if it differs
// from the first, otherwise the country's if that differs, otherwise it is hidden.
TEST_F(LanguagePanelE2ETest, ThePreviewButtonsFollowTheChosenDeviceAndCountryLanguages) {
    struct Case {
        SystemLanguage chosen;
        const char* deviceLanguage;
        const char* deviceCode;
        const char* country;
        SystemLanguage first;
        // No value means that the second button must not be shown.
        std::optional<SystemLanguage> second;
    };
    // Traced: Turkish chosen on a German phone puts German second, and Spain is not consulted.
    // German chosen on the same phone leaves the device nothing new, so Spain supplies Spanish. In
    // Germany all three agree and one button remains.
    const Case cases[] = {
        {SystemLanguage::Turkish, "German", "de", "ES", SystemLanguage::Turkish, SystemLanguage::German},
        {SystemLanguage::German, "German", "de", "ES", SystemLanguage::German, SystemLanguage::Spanish},
        {SystemLanguage::German, "German", "de", "DE", SystemLanguage::German, std::nullopt},
        // Italy's language is not offered: it counts as English.
        {SystemLanguage::English, "English", "en", "IT", SystemLanguage::English, std::nullopt},
    };
    bool booted = false;
    for (const Case& c : cases) {
        // One seeding for both ways of starting: called directly before the first Boot, handed to
        // Reboot for the later cases, so each case starts the app with its own device and stored
        // language.
        const auto prepare = [&] {
            SetDevice(c.deviceLanguage, c.deviceCode, c.country);
            LocalizationSystem::SetSelectedLanguage(c.chosen);
            MarkFirstLevelPlayed();
            engine::io::Prefs::SetInt("c_" + std::to_string(Keys::CURRENT_LEVEL_KEY), 3);
        };
        if (booted) {
            ASSERT_NO_FATAL_FAILURE(Reboot(prepare));
        } else {
            prepare();
            ASSERT_NO_FATAL_FAILURE(Boot());
            booted = true;
        }
        const std::string where = std::string(c.deviceLanguage) + " phone in " + c.country;
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); })) << where;
        ASSERT_NO_FATAL_FAILURE(OpenLanguagesFromSettings());
        EXPECT_EQ(LanguageView().GetFirstLanguageButtonView()->Language(), c.first) << where;
        EXPECT_TRUE(LanguageView().GetFirstLanguageButtonView()->IsSelected()) << where;
        EXPECT_EQ(LanguageView().IsSecondViewShown(), c.second.has_value()) << where;
        // The second button is read only when the case expects one. It is an offer, so it must not
        // carry the selection, which belongs to the chosen language.
        if (c.second) {
            EXPECT_EQ(LanguageView().GetSecondLanguageButtonView()->Language(), *c.second) << where;
            EXPECT_FALSE(LanguageView().GetSecondLanguageButtonView()->IsSelected()) << where;
        }
    }
}

}  // namespace
}  // namespace menutest
