/*
 * Plays pointer and key events through a scripted backend and checks what the static Input, Screen
 * and Device queries report. Tests queue input on the backend, then call loop.Step() to carry it
 * into the state they read. Screen and Device are checked without stepping: a value that is set
 * shows in the next query.
 */
#include <string>

#include <gtest/gtest.h>

#include "../EngineFixture.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

class PlatformTest : public EngineFixture {};

TEST_F(PlatformTest, AScriptedDragGoesThroughEveryTouchPhase) {
    // Two move steps cover 200 units, so x goes 100, 200, 300; the lift takes a fourth frame at
    // 300, and the fifth has no touch while the mouse position stays at 300.
    backend.Drag({100, 200}, {300, 200}, 2);
    struct Frame {
        int touches;
        TouchPhase phase;
        float x;
        bool down, held, up;
        // clang-format off
    } expected[] = {
        {1, TouchPhase::Began, 100, true, true, false},
        {1, TouchPhase::Moved, 200, false, true, false},
        {1, TouchPhase::Moved, 300, false, true, false},
        {1, TouchPhase::Ended, 300, false, false, true},
        {0, TouchPhase::Began, 300, false, false, false},
    };
    // clang-format on
    for (const auto& f : expected) {
        loop.Step();
        SCOPED_TRACE(Time::FrameCount());
        ASSERT_EQ(Input::TouchCount(), f.touches);
        // The last row has no touch, so its phase is a filler that is not compared.
        if (f.touches > 0) {
            EXPECT_EQ(Input::GetTouch(0).phase, f.phase);
            EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, f.x);
        }
        EXPECT_FLOAT_EQ(Input::MousePosition().x, f.x);
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
        EXPECT_EQ(Input::GetMouseButton(0), f.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
    }
    EXPECT_EQ(backend.PendingFrames(), 0u);
}

TEST_F(PlatformTest, AHeldStillTouchIsStationaryAndMultiTouchOffShowsOnlyThePrimary) {
    backend.PointerDown({10, 10}, 0);
    backend.PointerDown({50, 50}, 1);
    loop.Step();
    EXPECT_EQ(Input::TouchCount(), 2);
    loop.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Takes effect without another step: the two pointers held down are reported as one at once.
    Input::SetMultiTouchEnabled(false);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // out of range: a default touch
}

TEST_F(PlatformTest, AKeyPressIsDownForOneFrame) {
    backend.KeyPress(KeyCode::Escape);
    loop.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    loop.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(PlatformTest, ScreenSafeAreaStaysInsideTheScreen) {
    EXPECT_EQ(Screen::Width(), 1170);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 102, 1170, 2289));
    // Clipped to the screen: the left edge -10 becomes 0 and the right edge 1990 becomes 1170,
    // while y 50 and height 100 already fit.
    Screen::SetSafeArea(Rect(-10, 50, 2000, 100));
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 50, 1170, 100));
    Screen::SetSafeArea(Rect(5000, 0, 10, 10));  // nothing left: the full screen
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1170, 2532));

    platform::HeadlessConfig small;
    small.screenWidth = 720;
    small.screenHeight = 1280;
    small.safeArea = Rect(0, 0, 720, 1200);
    // Constructing a second backend is enough to make Screen report that backend's size and safe
    // area.
    platform::HeadlessBackend other(small);
    EXPECT_EQ(Screen::Height(), 1280);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 720, 1200));
    Screen::Reset();
}

TEST_F(PlatformTest, DeviceLanguageAndCountryComeFromTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
        const char* code;
        const char* country;
    } cases[] = {
        {"tr_TR.UTF-8", "Turkish", "tr", "TR"}, {"ru_RU", "Russian", "ru", "RU"}, {"de-de", "German", "de", "DE"},
        {"C.UTF-8", "English", "en", ""},       {"", "English", "en", ""},        {"xx_YY", "English", "en", "YY"},
    };
    // The country is upper-cased, so de-de gives DE; an unknown language falls back to English but
    // keeps its country, as xx_YY does.
    for (const auto& c : cases) {
        const DeviceRecord r = Device::FromLocale(c.locale);
        EXPECT_EQ(r.language, c.language) << c.locale;
        EXPECT_EQ(r.languageCode, c.code) << c.locale;
        EXPECT_EQ(r.country, c.country) << c.locale;
    }
    DeviceRecord test;
    test.model = "Pixel Test";
    test.country = "TR";
    // Replaces the record the static queries read until Reset drops it.
    Device::Override(test);
    EXPECT_EQ(Device::Model(), "Pixel Test");
    EXPECT_EQ(Device::Country(), "TR");
    Device::Reset();
    EXPECT_EQ(Device::Model(), "Letterbreak Desktop");
    EXPECT_GT(Device::SystemMemoryMB(), 0);
}

}  // namespace
