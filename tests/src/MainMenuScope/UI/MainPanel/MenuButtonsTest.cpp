// The menu's big buttons keep their captions readable on their faces (4.5:1 or better).
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "MainMenuScope/UI/MainPanel/Views/FreeRewardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/NextChapterMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/ColorContrast.h"

namespace {

using testsupport::Contrast;

// Each test starts with an empty scene that holds only a panel, the parent under which the views
// are created.
class MenuButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::Clear();
        _panel = &engine::GameObject::CreateWith<engine::ui::RectTransform>("Panel", nullptr);
    }
    // Tweens and routines are cleared before the scene, so that none of them is left pointing at
    // objects that the scene clear removes.
    void TearDown() override {
        engine::Tweens::Clear();
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
    }
    // Not owned here. The pointer is good from SetUp until the scene is cleared.
    engine::GameObject* _panel = nullptr;
};

TEST_F(MenuButtonsTest, EveryBigButtonsCaptionReadsOnItsFace) {
    // The three views have separate Create functions, so each case wraps its own in a function
    // that returns just the button. The loop can then treat them alike, and the name tells which
    // one failed.
    struct Case {
        const char* name;
        std::function<VorelPressEffectButton*(engine::GameObject&)> create;
    };
    const Case cases[] = {
        {"start level",
         [](engine::GameObject& p) {
             return StartLevelMenuView::Create(p, {0.0f, 0.0f}).GetButton();
         }},
        {"next chapter",
         [](engine::GameObject& p) {
             return NextChapterMenuView::Create(p, {0.0f, 0.0f}).GetButton();
         }},
        {"free reward",
         [](engine::GameObject& p) {
             return FreeRewardMenuView::Create(p, {0.0f, 0.0f}).GetButton();
         }},
    };
    for (const Case& c : cases) {
        VorelPressEffectButton* button = c.create(*_panel);
        // Every link from button to face to caption is asserted before it is followed, so a
        // missing part ends the test with the case's name and not with a crash.
        ASSERT_NE(button, nullptr) << c.name;
        const auto* face = button->GetGameObject().GetComponent<engine::ui::Image>();
        ASSERT_NE(face, nullptr) << c.name;
        ASSERT_NE(button->GetButtonText(), nullptr) << c.name;
        engine::ui::Text* caption = button->GetButtonText()->GetMainText();
        ASSERT_NE(caption, nullptr) << c.name;
        // Compares the colours set on the two components, not rendered pixels. 4.5:1 is the WCAG
        // AA minimum for text of normal size; black on white reaches 21:1.
        EXPECT_GE(Contrast(caption->GetColor(), face->GetColor()), 4.5) << c.name;
    }
}

}  // namespace
