/*
 * Installs bare controllers in a registry under a view name and looks them up again by class and
 * by name. Each Add call returns a reference, and the tests compare its address with what the Find
 * calls return, so the registry must hand out the very object it keeps. The second test tries
 * names and classes that clash and checks that nothing of them remains.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Core/UISystem/Managers/ScreenRegistry.h"

namespace {

class NewsPanelController final : public BasePanelController {};
class NewsPopupController final : public BasePopupController {
public:
    std::string GetControllerName() const override { return "NewsPopupController"; }
};
// A second popup class, so that a test can reuse a view name without also reusing the class.
class OtherNewsPopupController final : public BasePopupController {
public:
    std::string GetControllerName() const override { return "OtherNewsPopupController"; }
};
class NewsFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    std::string GetControllerName() const override { return "NewsFullScreenPopupController"; }
};

TEST(ScreenRegistryTest, ScreensAreFoundByViewNameAndByClassInInstallOrder) {
    ScreenRegistry screens;
    int templates = 0;
    NewsPanelController& panel = screens.AddPanel<NewsPanelController>("NewsPanel", [&] { ++templates; });
    NewsPopupController& popup = screens.AddPopup<NewsPopupController>("NewsPopup");
    NewsFullScreenPopupController& full = screens.AddFullScreenPopup<NewsFullScreenPopupController>("NewsFullScreenPopup");

    EXPECT_EQ(screens.Find<NewsPanelController>(), &panel);
    EXPECT_EQ(screens.Find<NewsPopupController>(), &popup);
    EXPECT_EQ(screens.Find<OtherNewsPopupController>(), nullptr);
    EXPECT_EQ(screens.FindPanel("NewsPanel"), &panel);
    EXPECT_EQ(screens.FindPanel("NewsPopup"), nullptr);  // a popup is no panel
    EXPECT_EQ(screens.FindPopup("NewsPopup"), &popup);
    EXPECT_EQ(screens.FindPopup("NewsFullScreenPopup"), &full);
    EXPECT_EQ(screens.FindPopup("NewsPanel"), nullptr);
    EXPECT_EQ(screens.FindPopup("Unknown"), nullptr);

    ASSERT_EQ(screens.Entries().size(), 3u);
    EXPECT_EQ(screens.Entries()[0]->Kind, ScreenKind::Panel);
    EXPECT_EQ(screens.Entries()[1]->Kind, ScreenKind::Popup);
    EXPECT_EQ(screens.Entries()[2]->Kind, ScreenKind::FullScreenPopup);
    // Installing the panel only stores the callback: the counter reaches 1 through this call, not
    // through AddPanel.
    screens.Entries()[0]->RegisterTemplate();
    EXPECT_EQ(templates, 1);
    EXPECT_FALSE(screens.Entries()[1]->RegisterTemplate);
}

TEST(ScreenRegistryTest, InstallingAViewNameOrAClassTwiceIsRefused) {
    ScreenRegistry screens;
    screens.AddPopup<NewsPopupController>("NewsPopup");
    EXPECT_THROW(screens.AddPopup<OtherNewsPopupController>("NewsPopup"), std::logic_error);
    // The line above repeats the name with a new class, this one the class with a new name, so
    // either clash alone is enough to refuse.
    EXPECT_THROW(screens.AddPopup<NewsPopupController>("NewsPopupAgain"), std::logic_error);
    EXPECT_THROW(screens.AddPopup<OtherNewsPopupController>(""), std::logic_error);
    EXPECT_EQ(screens.Entries().size(), 1u);
    EXPECT_EQ(screens.Find<OtherNewsPopupController>(), nullptr);
}

}  // namespace
