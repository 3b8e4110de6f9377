// The settings panel through the real input path: the switches are stored at once, honoured at
// once and still there after a restart; every service button does its action or says why not;
// the support id opens on the sixth hidden tap, counted across openings.
#include <fstream>
#include <string>

#include "ApplicationScope/Managers/FirebaseManager.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Services/ToastTextService.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Components/PopupOverlay.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsButtonView.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/UrlOpener.h"
#include "services/Store/LocalStoreService.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// The accessors look their objects up in the running app on each call, so they still serve a test
// after Restart has brought up another one. A pointer a test took before the restart has no such
// guarantee and should be looked up again.
class SettingsPanelE2ETest : public MenuTestApp {
protected:
    // The pointer form of dynamic_cast gives null when the current store is of another type, and
    // the reset is then skipped. It comes before the base teardown, so the owned products and the
    // restore failure a test has set do not wait for the app to go.
    void TearDown() override {
        if (auto* store = dynamic_cast<services::LocalStoreService*>(&services::IStoreService::Current())) store->ResetForTests();
        MenuTestApp::TearDown();
    }

    // Everything the first frame depends on is set before Boot: the language, because tests
    // compare English text, then the progress and the network. Call it wrapped in
    // ASSERT_NO_FATAL_FAILURE, since a failed ASSERT in a helper leaves only the helper and the
    // test would run on.
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        // Written straight to the preferences, because the app's own data is not up yet. The name
        // is "c_" followed by the numeric key, the same form the tests read back later.
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::CURRENT_LEVEL_KEY), 3);
        // Online, so the store connects and a restore can ask it what the player owns.
        engine::net::NetworkStatus::SetSimulated(true);
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    }
    void Restart() {
        ASSERT_NO_FATAL_FAILURE(Reboot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    }

    // Dereferenced without a check, so this and the accessors below may be used only once the app
    // has booted.
    SettingsPanelController& Settings() const { return *UI().GetScreen<SettingsPanelController>(); }
    SettingsPanel& SettingsView() const { return *Settings().GetSettingsPanel(); }
    ToastTextService& Toasts() const { return *_app->GetDependencyInjector().GetDependency<ToastTextService>(); }

    void OpenSettings() {
        ASSERT_NO_FATAL_FAILURE(Tap(View().GetSettingsButton()->GetGameObject()));
        // Both halves matter: the settings must be open and the panel they were opened from
        // closed, or the next tap could arrive in the middle of the change.
        ASSERT_TRUE(StepUntil([&] { return Settings().IsOpen() && !Panel().IsOpen(); }, 30)) << "the settings did not open";
    }
    // The button must be active together with its parents before it is tapped, so a hidden one
    // fails here by name and not later as a missing effect. The two steps after the tap give its
    // action time to show.
    void TapButton(VorelButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << button->GetGameObject().Name();
        ASSERT_NO_FATAL_FAILURE(Tap(button->GetGameObject()));
        Steps(2);
    }
    // Events of that name the analytics service received.
    int AnalyticsEvents(const std::string& name) const {
        // Opened anew for each count, so it sees what has been written up to now. If the file does
        // not exist, the first getline fails and the count is 0.
        std::ifstream file(_dir / "services" / "analytics.jsonl");
        int count = 0;
        // The closing quote is part of the search, so a longer name that starts the same is not
        // counted. The comparison adds 0 or 1 for a line.
        for (std::string line; std::getline(file, line);) count += line.find("\"name\":\"" + name + "\"") != std::string::npos;
        return count;
    }
    // Pass the history's size from before the action. With 4 entries at that time, index 4 is the
    // first new one, and entries outside the Sfx group, such as music, are passed over.
    int SfxPlaysSince(size_t from) const {
        int plays = 0;
        const auto& history = engine::AudioMixer::History();
        for (size_t i = from; i < history.size(); ++i) plays += history[i].group == engine::AudioGroup::Sfx;
        return plays;
    }
};

TEST_F(SettingsPanelE2ETest, SwitchesAreStoredAtOnceHonouredAtOnceAndKeptAcrossARestart) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    // A new player: music off, sound on, vibration as the remote value says (off on Android).
    EXPECT_FALSE(SettingsView().GetSwitch(0)->IsOn());
    // The switches are addressed by index throughout: 0 is music, 1 is sound, 2 is vibration.
    EXPECT_TRUE(SettingsView().GetSwitch(1)->IsOn());
    EXPECT_FALSE(SettingsView().GetSwitch(2)->IsOn());

    auto* music = _app->GetDependencyInjector().GetDependency<MusicManager>();
    ASSERT_NE(music->Source(), nullptr);
    EXPECT_FALSE(music->Source()->IsClipPlaying());
    ASSERT_NO_FATAL_FAILURE(TapButton(SettingsView().GetSwitch(0)->GetButton()));  // music on
    // The default of -1 tells a key that was never written from a stored 0 or 1. It is read right
    // after the tap, so a value saved only on closing would fail.
    EXPECT_EQ(engine::io::Prefs::GetInt("c_" + std::to_string(Keys::MUSIC_ENABLED_KEY), -1), 1);
    EXPECT_TRUE(music->Source()->IsClipPlaying()) << "turning music on did not start the menu's track";

    ASSERT_NO_FATAL_FAILURE(TapButton(SettingsView().GetSwitch(1)->GetButton()));  // sound off
    EXPECT_EQ(engine::io::Prefs::GetInt("c_" + std::to_string(Keys::SOUND_ENABLED_KEY), -1), 0);
    // Taken after the tap that turns sound off, so a click from that tap itself does not count
    // against the silence expected next.
    const size_t afterOff = engine::AudioMixer::History().size();
    ASSERT_NO_FATAL_FAILURE(TapButton(SettingsView().GetSwitch(2)->GetButton()));  // vibration on: a click, unheard
    EXPECT_EQ(SfxPlaysSince(afterOff), 0) << "a sound played with sound off";
    EXPECT_EQ(engine::io::Prefs::GetInt("c_" + std::to_string(Keys::VIBRATION_ENABLED_KEY), -1), 1);
    EXPECT_EQ(AnalyticsEvents("sound_off"), 1) << "one switch, one event";

    ASSERT_NO_FATAL_FAILURE(Restart());
    // The managers are asked before the settings are opened, which shows that the stored values
    // take effect at startup and do not wait for the panel.
    EXPECT_FALSE(_app->GetDependencyInjector().GetDependency<SoundManager>()->IsEnabled());
    EXPECT_TRUE(_app->GetDependencyInjector().GetDependency<MusicManager>()->IsEnabled());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    // All three are the opposite of what a new player sees, so falling back to the defaults could
    // not pass.
    EXPECT_TRUE(SettingsView().GetSwitch(0)->IsOn());
    EXPECT_FALSE(SettingsView().GetSwitch(1)->IsOn());
    EXPECT_TRUE(SettingsView().GetSwitch(2)->IsOn());
}

TEST_F(SettingsPanelE2ETest, EveryServiceButtonDoesItsActionOrSaysWhyNot) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    const std::string coming = LocalizationSystem::Localize("id_coming_soon");

    ASSERT_NO_FATAL_FAILURE(TapButton(SettingsView().GetTermsOfUseButton()));
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(engine::platform::UrlOpener::Requested().empty());
    EXPECT_EQ(engine::platform::UrlOpener::Requested().back(), Settings().TermsOfUseUrl());
    ASSERT_NO_FATAL_FAILURE(TapButton(SettingsView().GetPrivacyButton()));
    EXPECT_EQ(engine::platform::UrlOpener::Requested().back(), Settings().PrivacyPolicyUrl());
    // rfind with position 0 can match only at the very start, so a result of 0 means the address
    // begins with https.
    EXPECT_EQ(Settings().TermsOfUseUrl().rfind("https://", 0), 0u);
    EXPECT_EQ(Settings().PrivacyPolicyUrl().rfind("https://", 0), 0u);

    // Screens still to come say so, and the settings stay.
    for (VorelButton* button :
         {SettingsView().GetSupportButton(), SettingsView().GetDeleteAccountButton(), SettingsView().GetSaveProgressButton()}) {
        // All three buttons give the same text, so the last toast is cleared first; otherwise the
        // answer to one button would pass for the next.
        Toasts().Reset();
        ASSERT_NO_FATAL_FAILURE(TapButton(button));
        EXPECT_EQ(Toasts().LastText(), coming) << button->GetGameObject().Name();
        EXPECT_TRUE(Settings().IsShown());
        EXPECT_FALSE(UI().IsAnyPopupOpen());
    }

    // Restore with nothing owned answers, and an owned remove-ads comes back.
    ASSERT_NO_FATAL_FAILURE(TapButton(SettingsView().GetRestorePurchaseButton()));
    EXPECT_EQ(Toasts().LastText(), LocalizationSystem::Localize("id_restore_purchases_done"));
    EXPECT_NE(Data().GetPlayerConfig(Keys::IS_REMOVE_ADS_PLAYER_KEY), 1);
    auto& store = dynamic_cast<services::LocalStoreService&>(services::IStoreService::Current());
    // Ownership is set only after the empty restore has left the flag unset, so the 1 read below
    // must come from the second restore.
    store.SetOwnedProducts({"remove_ads"});
    ASSERT_NO_FATAL_FAILURE(TapButton(SettingsView().GetRestorePurchaseButton()));
    EXPECT_EQ(Data().GetPlayerConfig(Keys::IS_REMOVE_ADS_PLAYER_KEY), 1);
    // The line above reads the running app's data and this one the stored preference; both must
    // change without a restart.
    EXPECT_EQ(engine::io::Prefs::GetInt("c_" + std::to_string(Keys::IS_REMOVE_ADS_PLAYER_KEY), 0), 1) << "not stored at once";
    // The product is still owned here, so the failure text comes from the failed restore and not
    // from having nothing to restore.
    store.SetRestoreFails(true);
    ASSERT_NO_FATAL_FAILURE(TapButton(SettingsView().GetRestorePurchaseButton()));
    EXPECT_EQ(Toasts().LastText(), LocalizationSystem::Localize("id_restore_purchases_failed"));

    EXPECT_EQ(SettingsView().LanguageButtonText(), "Language | English");
}

TEST_F(SettingsPanelE2ETest, TheSupportIdOpensOnTheSixthHiddenTapCountedAcrossOpenings) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    VorelButton* hidden = SettingsView().GetFirebaseIdHiddenButton();
    // Three taps now, two after reopening and one more make 3 + 2 + 1 = 6. A count that started
    // again on opening would stand at 3 at the end and show nothing.
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(TapButton(hidden));
    EXPECT_FALSE(SettingsView().IsSupportIdShown());
    ASSERT_NO_FATAL_FAILURE(TapButton(SettingsView().GetHideButton()));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 120)) << "closing did not lead back to the menu";
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(TapButton(hidden));
    EXPECT_FALSE(SettingsView().IsSupportIdShown());
    ASSERT_NO_FATAL_FAILURE(TapButton(hidden));
    ASSERT_TRUE(SettingsView().IsSupportIdShown());
    const std::string id = _app->GetDependencyInjector().GetDependency<FirebaseManager>()->PlayerFirebaseId();
    // With an empty id the text comparison below would pass without proving that the id is shown.
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(SettingsView().SupportIdText(), "Customer Support Id: \n " + id + "\n Backend Id: \n ");
    // ActiveSelf reads the object's own flag, so an inactive parent could not make this pass.
    EXPECT_FALSE(hidden->GetGameObject().ActiveSelf()) << "the hidden area stays active after the sixth tap";
}

// The back key and the menu ask whether the settings are open: that is the controller's own
// flag, from its Show until its Hide, whatever its view's object says meanwhile.
TEST_F(SettingsPanelE2ETest, TheOpenQueryFollowsTheControllersShownFlagAndTheOverlayClosesThePanel) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    EXPECT_TRUE(UI().IsSettingsPanelOpen());
    // Switched off behind the controller's back, so the view and the controller's flag disagree
    // and the query shows which of them it reads. It is switched on again before the overlay is
    // tried.
    SettingsView().GetGameObject().SetActive(false);
    EXPECT_TRUE(UI().IsSettingsPanelOpen()) << "the query read the view's state";
    SettingsView().GetGameObject().SetActive(true);

    PopupOverlay* overlay = _app->GetDependencyInjector().GetDependency<UILayerManager>()->GetPanelOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsShown()) << "no dimmed overlay under the settings";
    // A tap on the dimmed overlay beside the card closes the panel.
    _backend->Tap({5.0f, 5.0f});
    ASSERT_TRUE(StepUntil([&] { return !UI().IsSettingsPanelOpen(); }, 30)) << "the overlay tap did not close the settings";
    // The open query may turn false before the menu takes input again, so the overlay is checked
    // only after this second wait.
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 120));
    EXPECT_FALSE(overlay->IsShown());
}

}  // namespace
}  // namespace menutest
