// A press whose screen this build does not have yet is answered: a toast says so, nothing opens
// and nothing is passed over in silence, in the menu and in a level.
#include <functional>
#include <string>
#include <vector>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "GameplayScope/Board/Booster/BoosterType.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopup.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopupController.h"
#include "engine/platform/Input.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

class UnbuiltScreensE2ETest : public MenuTestApp {
protected:
    // A player past the boosters' and the coin badge's first levels who has seen every level
    // tutorial, short of coins and boosters, below the levels whose offers the menu pushes.
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        Data().SetCurrentLevel(16);
        for (const int key : {Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY,
                              Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY,
                              Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY, Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY})
            Data().UpdatePlayerConfig(key, static_cast<int>(TutorialPhaseEnum::Completed));
        for (const ItemType item : {ItemType::Coin, ItemType::Hint}) {
            const int amount = Data().GetInventoryItemAmount(static_cast<int>(item));
            Data().UpdateInventoryItemAmount(static_cast<int>(item), -amount, "test");
        }
        ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    }

    static engine::GameObject& PlusButtonOf(CoinHolderView& holder) {
        engine::GameObject* plus = holder.GetGameObject().FindChild("PlusButtonRoot/PlusButton");
        EXPECT_NE(plus, nullptr);
        return *plus;
    }

    struct Press {
        const char* name;
        std::function<void()> press;
        const char* textKey;  // what the toast says
    };

    // Each press in turn: its toast, no popup open, no lock left and no popup passed over.
    void ExpectEachAnswered(const std::vector<Press>& presses) {
        for (const Press& p : presses) {
            SCOPED_TRACE(p.name);
            Steps(SECOND);  // the back key ignores a press within a second of the last
            Toasts().Reset();
            const size_t before = Lines().size();
            ASSERT_NO_FATAL_FAILURE(p.press());
            Steps(2);
            EXPECT_TRUE(Toasts().IsToastTextActive()) << "the press went unanswered";
            EXPECT_EQ(Toasts().LastText(), LocalizationSystem::Localize(p.textKey));
            EXPECT_NE(Toasts().LastText(), p.textKey) << "the toast shows its key, not a text";
            EXPECT_EQ(FindLine("has no view and is skipped", before), std::string::npos);
            EXPECT_EQ(FindLine("Popup added to queue", before), std::string::npos) << "a screen without a view was queued";
        }
    }

    static constexpr int SECOND = 61;  // frames of the fixed step, and one
};

TEST_F(UnbuiltScreensE2ETest, EachPressOfAScreenNotBuiltYetSaysSoInAToast) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ExpectEachAnswered({
        {"the back key on the home screen",
         [&] {
             _backend->KeyPress(engine::KeyCode::Escape);
             Steps(2);
         },
         "id_coming_soon"},
    });
    EXPECT_TRUE(MenuInteractive()) << "the menu does not take taps after the presses";

    Menu()->PlayNextLevel();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning() && UI().IsInGamePanelStable(); }));
    Steps(SECOND);
    ASSERT_FALSE(UI().IsAnyPopupOpen());
    InGamePanel& panel = *UI().GetInGamePanelController()->GetInGamePanel();

    // The settings popup's help centre: the popup closes for it as always, and says it is coming.
    ASSERT_NO_FATAL_FAILURE(Tap(panel.GetSettingsButton()->GetGameObject()));
    InGameSettingsPopupController& settings = *UI().GetInGameSettingsPopupController();
    ASSERT_TRUE(StepUntil([&] { return settings.IsOpen(); }, 120));
    Steps(SECOND);
    auto* settingsView = dynamic_cast<InGameSettingsPopup*>(settings.GetPopup());
    ASSERT_NE(settingsView, nullptr);
    Toasts().Reset();
    const size_t before = Lines().size();
    ASSERT_NO_FATAL_FAILURE(Tap(settingsView->GetSupportButton()->GetGameObject()));
    Steps(2);
    EXPECT_EQ(Toasts().LastText(), LocalizationSystem::Localize("id_coming_soon"));
    EXPECT_TRUE(StepUntil([&] { return !settings.IsOpen(); }, 120));
    EXPECT_FALSE(UI().IsAnyPopupOpen());
    EXPECT_EQ(FindLine("has no view and is skipped", before), std::string::npos);
}

}  // namespace
}  // namespace menutest
