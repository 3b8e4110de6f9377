/*
 * Drives the debug panel by typed commands and by taps and keys sent through the test backend,
 * then checks what reached the options behind it. `Options` holds the values and hands out rows
 * whose getters and setters point back at it, so a test edits something in the panel and reads the
 * plain fields. The fixture registers those rows after Initialize and drops them with Shutdown.
 * Taps go to the screen position of a part of the overlay, and frames have to run before their
 * effect can be checked.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "services/DebugPanel/DebugPanel.h"
#include "services/DebugPanel/DebugPanelOverlay.h"

using services::DebugOption;
using services::DebugPanel;
using services::DebugPanelOverlay;

namespace {

// A small options object: what the panel shows and edits is what it holds.
struct Options {
    int level = 1;
    bool flag = false;
    int choice = 0;
    int presses = 0;
    std::vector<std::string> notices;

    std::vector<DebugOption> Rows() {
        std::vector<DebugOption> rows;
        // The locals here have the same names as the fields, so the lambdas need `this->` to reach
        // the value and not the row. They keep a pointer to this object, which therefore has to
        // stay in place while the rows are registered. This setter clamps: -4 is stored as 1.
        DebugOption level{"02. Second",
                          1,
                          "Level",
                          "Level",
                          DebugOption::Kind::Int,
                          {},
                          [this] { return this->level; },
                          [this](int v) { this->level = std::max(1, v); },
                          {}};
        DebugOption press{"01. First", 5, "Press Me", "PressMe", DebugOption::Kind::Action, {}, {}, {}, [this] { ++presses; }};
        // A flag travels as an int: it reads as 1 or 0, and a non-zero value sets it, so writing 5
        // reads back as 1.
        DebugOption flag{"01. First",
                         2,
                         "Flag",
                         "Flag",
                         DebugOption::Kind::Bool,
                         {},
                         [this] { return this->flag ? 1 : 0; },
                         [this](int v) { this->flag = v != 0; },
                         {}};
        // The value is an index into the three names, 0 to 2. The setter does not check it, so
        // refusing 3 or -1 is up to the panel.
        DebugOption choice{"01. First",
                           5,
                           "Choice",
                           "Choice",
                           DebugOption::Kind::Enum,
                           {"Zero", "One", "Two"},
                           [this] { return this->choice; },
                           [this](int v) { this->choice = v; },
                           {}};
        // Level is registered first and Flag third, so the expected display order cannot come from
        // registration alone. PressMe and Choice share category and number 5; PressMe is added
        // first and must stay first.
        for (auto* row : {&level, &press, &flag, &choice}) rows.push_back(*row);
        return rows;
    }
};

class DebugPanelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DebugPanel::Initialize();
        DebugPanel::AddOptionContainer(options.Rows());
        _notices =
            DebugPanel::OnPropertyChanged().Subscribe([this](const std::string& name) { options.notices.push_back(name); });
        Frames(2);
    }
    // The panel is shut down while `options` still exists, because the registered rows and the
    // notice handler both point into this fixture.
    void TearDown() override {
        _notices.Disconnect();
        DebugPanel::Shutdown();
        EngineFixture::TearDown();
    }

    // Valid between Initialize and Shutdown; after that there is no such object to find.
    DebugPanelOverlay& Overlay() const {
        return *engine::GameObject::Find(DebugPanelOverlay::OBJECT_NAME)->GetComponent<DebugPanelOverlay>();
    }
    // Corners 0 and 2 lie opposite each other, so their average is the middle. The canvases are
    // updated first, since a row that was just built or scrolled may not have its final place yet.
    static engine::Vector2 ScreenPointOf(engine::GameObject& object) {
        engine::ui::Canvas::ForceUpdateCanvases();
        const auto corners = engine::ui::RectTransform::Of(object)->GetWorldCorners();
        const engine::Vector3 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f, 0.0f};
        return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, middle);
    }
    void Tap(engine::Vector2 point) {
        backend.Tap(point);
        Frames(2);
    }
    void Tap(engine::GameObject& object) { Tap(ScreenPointOf(object)); }
    // Uses EXPECT because gtest's ASSERT macros need a function that returns void. The row must
    // already be built, so the panel has to be open.
    engine::GameObject& Part(const char* row, const char* part) const {
        engine::GameObject* found = Overlay().RowOf(row)->FindDescendant(part);
        EXPECT_NE(found, nullptr) << row << "/" << part;
        return *found;
    }
    engine::Vector2 Corner() const {
        return {5.0f, static_cast<float>(engine::Screen::Height()) - 5.0f};  // top-left, y up
    }

    Options options;
    engine::Event<const std::string&>::Connection _notices;
};

TEST_F(DebugPanelTest, OptionsShowByCategoryThenSortNumberAndTiesKeepTheirOrder) {
    EXPECT_EQ(DebugPanel::Categories(), (std::vector<std::string>{"01. First", "02. Second"}));
    EXPECT_EQ(DebugPanel::OptionNames(), (std::vector<std::string>{"Flag", "PressMe", "Choice", "Level"}));
}

TEST_F(DebugPanelTest, CommandsAndEditsReachTheOptionsAndBadOnesAreRefused) {
    // The commands run in order on one set of options. Level goes to 7, the refused ones leave it
    // there, and "Level=-4" is accepted but stored as 1: accepted means the option was given the
    // value, not that it kept it. An enum is set by name and refuses an unknown one, a number must
    // be read to its end ("3x" is refused), an action takes no value and a flag needs one.
    struct Case {
        const char* command;
        bool accepted;
    } cases[] = {
        {"Level=7", true},       {"Flag = true", true}, {"Choice=Two", true}, {"PressMe", true},
        {"Level=x", false},      {"Level=3x", false},   {"Choice=3", false},  {"Choice=Three", false},
        {"NoSuchOption", false}, {"PressMe=1", false},  {"Flag", false},      {"Level=-4", true},
    };
    for (const auto& c : cases) EXPECT_EQ(DebugPanel::Apply(c.command), c.accepted) << c.command;
    EXPECT_EQ(options.level, 1) << "the option clamps what it is given";
    EXPECT_TRUE(options.flag);
    EXPECT_EQ(options.choice, 2);
    EXPECT_EQ(options.presses, 1);
    EXPECT_EQ(DebugPanel::Value("Choice"), 2);
    EXPECT_EQ(DebugPanel::Value("PressMe"), std::nullopt);
    EXPECT_FALSE(DebugPanel::SetValue("Choice", -1));
    EXPECT_TRUE(DebugPanel::SetValue("Flag", 5));
    EXPECT_EQ(DebugPanel::Value("Flag"), 1);
}

// Every start of a development build registers the options with the panel closed: it builds its
// rows only when it opens, and then follows options added while it shows.
TEST_F(DebugPanelTest, ItsRowsAreBuiltWhenItOpensAndFollowOptionsAddedWhileItShows) {
    engine::GameObject* content = Overlay().Sheet()->FindDescendant("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->ChildCount(), 0) << "the closed panel built its rows";
    DebugPanel::Open();
    Frames(1);
    EXPECT_EQ(content->ChildCount(), 6);  // two categories and four options
    ASSERT_NE(Overlay().RowOf("Level"), nullptr);
    EXPECT_NE(Overlay().RowOf("Level")->FindDescendant("Field"), nullptr);

    int extraPresses = 0;
    DebugOption extra{"03. Third", 1, "Extra", "Extra", DebugOption::Kind::Action, {}, {}, {}, [&] { ++extraPresses; }};
    DebugPanel::AddOptionContainer({extra});
    EXPECT_NE(Overlay().RowOf("Extra"), nullptr);
    // The new option brings a category of its own, so two children join the six: a heading and a
    // row. No frame runs between adding it and this check.
    EXPECT_EQ(content->ChildCount(), 8);
    Tap(*Overlay().RowOf("Extra")->FindDescendant("Button"));
    EXPECT_EQ(extraPresses, 1);
}

TEST_F(DebugPanelTest, ClosedItTakesNoTouchAndCornerTapsOrF1OpenItWhileTheBackKeyClosesIt) {
    // A game button under the panel's place on the screen.
    engine::GameObject& game = engine::GameObject::CreateWith<engine::ui::RectTransform>("GameCanvas", nullptr);
    game.AddComponent<engine::ui::Canvas>().SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    engine::GameObject& button = engine::GameObject::CreateWith<engine::ui::RectTransform>("GameButton", &game);
    // Anchored to all four sides of its canvas, the button counts a touch wherever the panel lets
    // one through.
    engine::ui::RectTransform::Of(button)->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    button.AddComponent<engine::ui::Image>();
    int gamePresses = 0;
    button.AddComponent<engine::ui::Button>().OnClick.SubscribeForever([&] { ++gamePresses; });
    Frames(1);
    const engine::Vector2 middle{engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f};

    EXPECT_FALSE(Overlay().Sheet()->ActiveSelf());
    Tap(middle);
    EXPECT_EQ(gamePresses, 1) << "the closed panel took the touch";

    // A back button placed near the corner is not the gesture when it is tapped quickly.
    const float inset = 0.08f * static_cast<float>(std::min(engine::Screen::Width(), engine::Screen::Height()));
    // Three taps would be enough in the corner itself. These are 8% of the shorter side away from
    // both edges, which is 96 pixels on a screen 1200 wide.
    for (int i = 0; i < 3; ++i) Tap({inset, static_cast<float>(engine::Screen::Height()) - inset});
    EXPECT_FALSE(DebugPanel::IsOpen()) << "quick taps near the corner opened the panel";

    // Two corner taps are not enough, and a tap elsewhere starts the count again.
    Tap(Corner());
    Tap(Corner());
    Tap(middle);
    Tap(Corner());
    Tap(Corner());
    EXPECT_FALSE(DebugPanel::IsOpen());
    Tap(Corner());
    EXPECT_TRUE(DebugPanel::IsOpen());
    // The corner taps reach the game; the one that opens the panel ends on it.
    EXPECT_EQ(gamePresses, 9);
    Tap(middle);
    EXPECT_EQ(gamePresses, 9) << "the open panel let a touch through";

    // The back key closes it and is not seen again by whoever polls after the panel.
    backend.KeyPress(engine::KeyCode::Escape);
    // This frame is run by hand so that GetKeyDown is asked while the key press still belongs to
    // the current frame. One frame later it would answer false even if the panel had left the key
    // alone.
    backend.NextFrame();
    loop.Step();
    EXPECT_FALSE(DebugPanel::IsOpen());
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    EXPECT_FALSE(Overlay().Sheet()->ActiveSelf());
    backend.KeyPress(engine::KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(DebugPanel::IsOpen()) << "the back key opens nothing";

    backend.KeyPress(engine::KeyCode::F1);
    Frames(2);
    EXPECT_TRUE(DebugPanel::IsOpen());
    Tap(*Overlay().CloseButton());
    EXPECT_FALSE(DebugPanel::IsOpen());
}

TEST_F(DebugPanelTest, TheEditorsChangeTheValuesAndShowWhatTheOptionTook) {
    DebugPanel::Open();
    Frames(2);
    Tap(Part("Flag", "Toggle"));
    EXPECT_TRUE(options.flag);
    EXPECT_EQ(Part("Flag", "Toggle").GetComponentInChildren<engine::ui::Text>()->GetText(), "On");

    // Choice stands at 0, so going back one must give the last of the three names, index 2.
    Tap(Part("Choice", "Previous"));
    EXPECT_EQ(options.choice, 2) << "the choice wraps round";
    EXPECT_EQ(Part("Choice", "Value").GetComponent<engine::ui::Text>()->GetText(), "Two");

    Tap(Part("PressMe", "Button"));
    EXPECT_EQ(options.presses, 1);

    // Level is the last row; it has to be scrolled into view before a tap at its position can hit
    // it.
    Overlay().ScrollTo("Level");
    Frames(2);
    Tap(Part("Level", "Increase"));
    EXPECT_EQ(options.level, 2);
    auto* field = Part("Level", "Field").GetComponent<engine::ui::InputField>();
    Tap(Part("Level", "Field"));
    ASSERT_TRUE(field->IsFocused());
    field->SetText("-3");
    backend.KeyPress(engine::KeyCode::Return);
    Frames(2);
    EXPECT_EQ(options.level, 1);
    EXPECT_EQ(field->GetText(), "1") << "the field shows the value the option kept";

    // A value changed elsewhere shows after its notice.
    options.level = 40;
    // The field was written directly, which the panel cannot notice, so the text follows the
    // notice. The edits made above through the editors sent none: the list checked last holds this
    // one name.
    DebugPanel::NotifyPropertyChanged("Level");
    EXPECT_EQ(field->GetText(), "40");
    EXPECT_EQ(options.notices, (std::vector<std::string>{"Level"}));
}

// A mouse click can go down and up within one frame; such taps count too.
TEST_F(DebugPanelTest, QuickCornerClicksWithinOneFrameEachOpenIt) {
    for (int i = 0; i < 3; ++i) {
        backend.PointerDown(Corner());
        backend.PointerUp(Corner());
        Frames(2);
    }
    EXPECT_TRUE(DebugPanel::IsOpen());
}

// Runs without the fixture because it calls Shutdown itself, and with the panel still open, so the
// open state has to be reset too. The scene is cleared by hand for the same reason.
TEST(DebugPanelLifetimeTest, ShutdownRemovesTheWindowAndClosesThePanel) {
    DebugPanel::Initialize();
    DebugPanel::Open();
    ASSERT_NE(engine::GameObject::Find(DebugPanelOverlay::OBJECT_NAME), nullptr);
    DebugPanel::Shutdown();
    EXPECT_FALSE(DebugPanel::IsOpen());
    EXPECT_EQ(engine::GameObject::Find(DebugPanelOverlay::OBJECT_NAME), nullptr);
    EXPECT_TRUE(DebugPanel::OptionNames().empty());
    engine::Scene::Clear();
}

}  // namespace
