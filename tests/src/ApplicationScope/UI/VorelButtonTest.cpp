/*
 * Presses, drags and releases a fake pointer over buttons built on an overlay canvas, then checks
 * which handlers ran and where the animations left position, scale and colour. MakeButton builds
 * the object tree and leaves its two child images in fixture fields; the test configures and
 * initialises the button, and Down, Move and Up each send one pointer event and run one frame so
 * that it is handled before the next. Tests of handlers compare a log of strings, while tests of
 * effects run enough frames to outlast the tween and then read the transforms. The lock, the log
 * and the image pointers are shared by everything within one test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelMoveEffectButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelShrinkButton.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;

class VorelButtonTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The tween list is static, so tweens left by an earlier test would go on running in this
        // one.
        engine::Tweens::Clear();
        canvas = &MakeOverlayCanvas("Canvas");
    }
    void TearDown() override {
        // Cleared before the base fixture takes the scene down, so that no tween is left holding
        // an object that is gone.
        engine::Tweens::Clear();
        UiFixture::TearDown();
    }

    // A 200 x 200 button of type T centred on the screen, with a face and a background child.
    template <class T>
    T& MakeButton() {
        RectTransform& rect = MakeRect("Button", &canvas->GetGameObject(), {200, 200});
        // Only the root image takes raycasts. Both children cover the same 200 x 200 area with
        // raycasts off, so the pointer always finds the button's own object.
        rect.GetGameObject().AddComponent<Image>().SetRaycastTarget(true);
        RectTransform& background = MakeRect("Background", &rect.GetGameObject(), {200, 200});
        // Every call overwrites backgroundImage and faceImage, so they belong to the button made
        // last. After that button is destroyed they must not be used until the next MakeButton.
        backgroundImage = &background.GetGameObject().AddComponent<Image>();
        backgroundImage->SetRaycastTarget(false);
        RectTransform& face = MakeRect("Face", &rect.GetGameObject(), {200, 200});
        faceImage = &face.GetGameObject().AddComponent<Image>();
        faceImage->SetRaycastTarget(false);
        return rect.GetGameObject().AddComponent<T>();
    }
    // The listeners capture the fixture and append to one shared log, so the order of its entries
    // is the order in which the handlers ran.
    void Record(VorelButton& button) {
        button.AddClickDownListener([this] { log.push_back("down"); });
        button.AddClickUpListener([this] { log.push_back("up"); });
        button.AddClickListener([this] { log.push_back("click"); });
    }
    // The default point is the centre of the button. The frame that follows lets the UI handle the
    // press before the test goes on.
    void Down(Vector2 p = {585, 1266}) {
        backend.PointerDown(p);
        Frames(1);
    }
    void Move(Vector2 p) {
        backend.PointerMove(p);
        Frames(1);
    }
    void Up(Vector2 p = {585, 1266}) {
        backend.PointerUp(p);
        Frames(1);
    }
    // The cast holds because the objects measured here are made with MakeRect, which gives them a
    // RectTransform.
    static float Y(const Image* image) { return static_cast<RectTransform&>(image->GetTransform()).AnchoredPosition().y; }
    static float Y(const engine::Component& component) {
        return static_cast<RectTransform&>(component.GetTransform()).AnchoredPosition().y;
    }

    engine::ui::Canvas* canvas = nullptr;
    Image* faceImage = nullptr;
    Image* backgroundImage = nullptr;
    // Buttons are handed the address of this lock. As a fixture member it lives until after
    // TearDown, so it outlasts them.
    VorelLock lock{"TestLock"};
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// What the handlers see for a gesture, with the lock taken at one moment of it.
TEST_F(VorelButtonTest, HandlersRunInPressReleaseClickOrderAndNotWhileLocked) {
    // The button is 200 high and centred on y 1266, so it ends at 1366 and y 1800 is well off it.
    const Vector2 inside{585, 1266}, outside{585, 1800};
    // One gesture per row. The flags are applied in the order press, lock, slide off, slide back,
    // release, and expected is the whole log, so an extra handler fails the case as surely as a
    // lacking one.
    struct Case {
        const char* name;
        bool lockedFromStart;
        bool lockAfterPress;
        bool slideOff;
        bool slideBack;
        bool interactable;
        Log expected;
    } cases[] = {
        {"tap", false, false, false, false, true, {"down", "up", "click"}},
        {"tap while locked", true, false, false, false, true, {}},
        {"lock taken while held", false, true, false, false, true, {"down"}},
        {"slide off and release outside", false, false, true, false, true, {"down", "up"}},
        {"slide off and back, release inside", false, false, true, true, true, {"down", "up", "click"}},
        {"not interactable: press and release only", false, false, false, false, false, {"down", "up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Nothing in the loop decreases the lock, so the count a locked case leaves behind has to
        // be cleared here.
        lock.Reset();
        VorelButton& button = MakeButton<VorelButton>();
        button.Initialize(&lock, SoundType::Undefined);
        button.SetInteractable(c.interactable);
        Record(button);
        if (c.lockedFromStart) lock.Increase("test");
        Down(inside);
        // Down has already run its frame, so the press was reported while unlocked; the lock then
        // holds back both the release and the click.
        if (c.lockAfterPress) lock.Increase("test");
        if (c.slideOff) Move(outside);
        if (c.slideBack) Move(inside);
        // The release happens where the pointer last was: outside after sliding off only, inside
        // after sliding off and back or not sliding at all.
        Up(c.slideOff && !c.slideBack ? outside : inside);
        EXPECT_EQ(log, c.expected);
        // Removed at once, because the next case puts its button in the same place and must be the
        // only one under the pointer.
        engine::GameObject::DestroyImmediate(button.GetGameObject());
    }
}

TEST_F(VorelButtonTest, AResetButtonIsSilentAndInitialisingTwiceClicksOnce) {
    VorelButton& button = MakeButton<VorelButton>();
    button.Initialize(&lock, SoundType::Undefined);
    // A second Initialize must not hook the click up twice, or the single Click below would count
    // 2.
    button.Initialize(&lock, SoundType::Undefined);
    int clicks = 0;
    button.AddClickListener([&clicks] { ++clicks; });
    button.Click();
    EXPECT_EQ(clicks, 1);

    button.ResetButton();
    EXPECT_FALSE(button.HasInputLock());
    EXPECT_EQ(button.GetSoundType(), SoundType::Undefined);
    // After the reset neither a direct Click nor a full press and release may reach the listener,
    // so the count stays at 1.
    button.Click();
    Down();
    Up();
    EXPECT_EQ(clicks, 1);
}

TEST_F(VorelButtonTest, ButtonTextSetsEveryComponentOrOne) {
    VorelButton& button = MakeButton<VorelButton>();
    button.SetButtonText("ignored without a caption");
    RectTransform& captionRect = MakeRect("Caption", &button.GetGameObject());
    auto& main = captionRect.GetGameObject().AddComponent<engine::ui::Text>();
    RectTransform& shadowRect = MakeRect("Shadow", &button.GetGameObject());
    auto& shadow = shadowRect.GetGameObject().AddComponent<engine::ui::Text>();
    auto& caption = captionRect.GetGameObject().AddComponent<VorelText>();
    // The order of AddText sets the index: main is 0 and shadow is 1, which is why
    // SetButtonText(1, "GO") changes the shadow alone.
    caption.AddText(main);
    caption.AddText(shadow);
    button.SetButtonTextComponent(&caption);
    button.SetButtonText("PLAY");
    EXPECT_EQ(main.GetText(), "PLAY");
    EXPECT_EQ(shadow.GetText(), "PLAY");
    button.SetButtonText(1, "GO");
    EXPECT_EQ(main.GetText(), "PLAY");
    EXPECT_EQ(shadow.GetText(), "GO");
}

TEST_F(VorelButtonTest, PressEffectSinksShrinksAndDarkensWhileHeldAndComesBack) {
    auto& button = MakeButton<VorelPressEffectButton>();
    // Set before Initialize, since the effect measures from the resting height it finds; RestY
    // then reports 40.
    static_cast<RectTransform&>(button.GetTransform()).SetAnchoredPositionY(40.0f);
    // A face tinted green: pressing darkens that tint, releasing brings it back.
    faceImage->SetColor({0.4f, 0.8f, 0.4f, 1.0f});
    button.SetImages(faceImage, backgroundImage);
    button.SetPressScaleDuration(0.1f);
    button.SetPressScaleEnd({0.9f, 0.9f, 1.0f});
    button.SetPressedColorMultiplier({0.5f, 0.5f, 0.5f, 1.0f});
    // A null lock is allowed: the button simply has none to obey.
    button.Initialize(nullptr, SoundType::Undefined);
    EXPECT_FLOAT_EQ(button.RestY(), 40.0f);

    Down();
    // Twelve frames must outlast the 0.1 s press, so the checks below see end values and not a
    // point on the way.
    Frames(12);
    EXPECT_FLOAT_EQ(Y(button), 40.0f - VorelPressEffectButton::DEFAULT_Y_CHANGE_AMOUNT);
    EXPECT_FLOAT_EQ(faceImage->GetTransform().LocalScale().x, 0.9f);
    // The tint is multiplied channel by channel: red 0.4 x 0.5 = 0.2 and green 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(faceImage->GetColor().r, 0.2f);
    EXPECT_FLOAT_EQ(faceImage->GetColor().g, 0.4f);

    // Sliding off releases at once.
    Move({585, 1900});
    Frames(12);
    EXPECT_FLOAT_EQ(Y(button), 40.0f);
    EXPECT_FLOAT_EQ(faceImage->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(faceImage->GetColor().r, 0.4f);
    // Ends the gesture off the button, so the next Down starts a fresh press.
    Up({585, 1900});

    button.SetCustomYChangeAmount(25.0f);
    button.SetInteractable(false);
    Down();
    Frames(12);
    EXPECT_FLOAT_EQ(Y(button), 40.0f) << "a button that is not interactable does not animate";
    Up();
    button.SetInteractable(true);
    Down();
    Frames(12);
    // The custom amount replaces the default one: 40 - 25 = 15.
    EXPECT_FLOAT_EQ(Y(button), 15.0f);
    // Hidden while held (its screen closed under the finger): it comes back at rest.
    button.GetGameObject().SetActive(false);
    Frames(12);
    button.GetGameObject().SetActive(true);
    // Read without running a frame after reactivation, so the button has to be at rest already and
    // not on its way back.
    EXPECT_FLOAT_EQ(Y(button), 40.0f);
    Up();
    Down();
    Frames(12);
    // A reset mid-press puts the button back where it rests.
    button.ResetButton();
    // Also read without a frame: the reset sets the resting values directly and does not start a
    // release animation.
    EXPECT_FLOAT_EQ(Y(button), 40.0f);
    EXPECT_FLOAT_EQ(faceImage->GetTransform().LocalScale().x, 1.0f);
    Up();
}

// Before Initialize the button may not have noted its face colour yet, so a reset at that point
// must not write one back. The second reset shows that the colour noted by Initialize is the real
// one.
TEST_F(VorelButtonTest, APressEffectButtonResetBeforeItsFirstInitialisationKeepsItsFaceColour) {
    auto& button = MakeButton<VorelPressEffectButton>();
    faceImage->SetColor({0.2f, 0.3f, 0.6f, 1.0f});
    button.SetImages(faceImage, backgroundImage);
    button.ResetButton();  // views reset their buttons before binding them
    EXPECT_FLOAT_EQ(faceImage->GetColor().b, 0.6f);
    button.Initialize(nullptr, SoundType::Undefined);
    button.ResetButton();
    EXPECT_FLOAT_EQ(faceImage->GetColor().r, 0.2f);
}

TEST_F(VorelButtonTest, PlayPressAnimationFinishesARunningPressFirstThenPressesAndReleases) {
    auto& button = MakeButton<VorelPressEffectButton>();
    button.SetImages(faceImage, backgroundImage);
    button.SetPressScaleDuration(0.2f);
    button.Initialize(nullptr, SoundType::Undefined);
    // The pointer is never released in this test, so the return to 0 further down comes from
    // PlayPressAnimation itself.
    Down();
    Frames(3);  // part way down
    button.PlayPressAnimation();
    // The running press jumped to its end: fully sunk at once.
    EXPECT_FLOAT_EQ(Y(button), -VorelPressEffectButton::DEFAULT_Y_CHANGE_AMOUNT);
    // After the jump to the end a new press runs and is followed by its own release. Seven frames
    // in, the button is still clearly sunk; 24 frames later both halves are over.
    Frames(7);
    EXPECT_LT(Y(button), -5.0f) << "pressing again";
    Frames(24);
    EXPECT_FLOAT_EQ(Y(button), 0.0f);
    EXPECT_FALSE(button.IsAnimating());
    button.Hide();
    EXPECT_FALSE(button.GetGameObject().ActiveSelf());
    button.Show();
    EXPECT_TRUE(button.GetGameObject().ActiveSelf());
}

// Differs from the press effect button, which stays still when it is not interactable.
TEST_F(VorelButtonTest, ShrinkAndMoveButtonsAnimateEvenWhenNotInteractable) {
    auto& shrink = MakeButton<VorelShrinkButton>();
    shrink.SetPressScaleEnd(0.8f);
    shrink.SetPressDuration(0.1f);
    shrink.Initialize(nullptr, SoundType::Undefined);
    shrink.SetInteractable(false);
    Down();
    Frames(12);
    EXPECT_FLOAT_EQ(shrink.GetTransform().LocalScale().x, 0.8f);
    Up();
    Frames(12);
    EXPECT_FLOAT_EQ(shrink.GetTransform().LocalScale().x, 1.0f);
    // The move button is created in the same place, so the shrink button has to go first or it
    // could take the pointer.
    engine::GameObject::DestroyImmediate(shrink.GetGameObject());

    auto& move = MakeButton<VorelMoveEffectButton>();
    // Gives the face a resting height of its own before Initialize. Both images sink by 12 from
    // where each one rests: the face from 8 to -4, the background from 0 to -12.
    static_cast<RectTransform&>(faceImage->GetTransform()).SetAnchoredPositionY(8.0f);
    move.SetImages(faceImage, backgroundImage);
    move.SetMoveDuration(0.1f);
    move.SetYChangeAmount(12.0f);
    move.SetPressScaleEnd({0.95f, 0.95f, 1.0f});
    move.Initialize(nullptr, SoundType::Undefined);
    move.SetInteractable(false);
    Down();
    Frames(12);
    EXPECT_FLOAT_EQ(Y(faceImage), -4.0f);
    EXPECT_FLOAT_EQ(Y(backgroundImage), -12.0f);
    EXPECT_FLOAT_EQ(faceImage->GetTransform().LocalScale().x, 0.95f);
    EXPECT_FLOAT_EQ(Y(move), 0.0f) << "the button's own rectangle stays";
    // A reset or hide mid-press leaves nothing sunk.
    move.ResetButton();
    // Each image returns to its own resting height, 8 and 0, and not to a common one.
    EXPECT_FLOAT_EQ(Y(faceImage), 8.0f);
    EXPECT_FLOAT_EQ(Y(backgroundImage), 0.0f);
    EXPECT_FLOAT_EQ(faceImage->GetTransform().LocalScale().x, 1.0f);
    Up();
}

}  // namespace
