// The settings popup of a level changes the scene through what the application registers, not a
// global: with the whole application running, its back button lands on the main menu.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopupController.h"
#include "MainMenuScope/MainMenuScope.h"
#include "tests/support/GameplayTestApp.h"
#include "tests/support/TempDir.h"

namespace {

// The test drives a full application: it starts campaign level 30 on a small board of its own,
// opens the settings popup, presses back and waits for the main menu.
TEST(InGameSettingsBackToMenuTest, TheBackButtonOpensTheMainMenuFromTheSettingsPopup) {
    // The directory is declared outside the inner block, so the application using it is destroyed
    // first.
    const NamedTempDir dir("letterbreak_settings_back");
    {
        testsupport::GameplayTestApp app(dir);
        ASSERT_TRUE(app.IsStarted());
        app.App().GetDataScope()->SetCurrentLevel(30);
        GameplayScope& scope = app.CreateGameplayScope(GameMode::Campaign);
        scope.GetGameManager().StartGame(30, testsupport::MakeBoardLevel(3, 1, u"ABC", {u"AB", u"BC"}), nullptr,
                                         &scope.GetInGameBoosterManager(), GameMode::Campaign);
        auto* ui = app.App().GetDependencyInjector().GetDependency<UIManager>();
        // The popup is requested once the in-game panel has settled; the wait gives up after 240
        // steps and fails the test.
        ASSERT_TRUE(app.StepUntil([ui] { return ui->IsInGamePanelStable(); }, 240));

        ui->GetInGamePanelController()->ShowInGameSettingsPopup();
        InGameSettingsPopupController* settings = ui->GetInGameSettingsPopupController();
        ASSERT_TRUE(app.StepUntil([settings] { return settings->IsOpen(); }, 240));
        settings->OnBackToMenuButtonClicked();
        // The active scope is looked up afresh on every call, and the cast gives null as long as
        // it is not the main menu.
        auto menu = [&app] { return dynamic_cast<MainMenuScope*>(app.App().ActiveScope()); };
        // An active menu scope is not enough, because the scene may still be opening.
        ASSERT_TRUE(app.StepUntil([&] { return menu() != nullptr && !app.App().IsSceneOpening(); }, 1200));
        EXPECT_EQ(menu()->Source(), InGameSettingsPopupController::BACK_TO_MENU_SOURCE);
        EXPECT_FALSE(settings->IsOpen());
    }
}

}  // namespace
