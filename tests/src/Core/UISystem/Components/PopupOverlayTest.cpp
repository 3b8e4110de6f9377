/*
 * Checks which taps on a popup overlay reach the tap callback, the click sound and the haptic.
 * Each Activate call replaces the settings of the one before, and a tap is sent by hand as a
 * pointer-up. A fake feedback object records what the overlay passes on.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Core/UISystem/Components/PopupOverlay.h"
#include "Core/UISystem/Interfaces/IUIFeedback.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/CoreTestSupport.h"

namespace {

class RecordingFeedback final : public IUIFeedback {
public:
    void PlayClickSound(SoundType soundType) override { sounds.push_back(soundType); }
    void PlaySelectionHaptic() override { ++haptics; }
    void BeginSilentSoundWarmUp() override {}
    void EndSilentSoundWarmUp() override {}

    std::vector<SoundType> sounds;
    int haptics = 0;
};

using PopupOverlayTest = EngineTest;

TEST_F(PopupOverlayTest, ATapPlaysTheShownPopupsClickThroughTheFeedbackItWasGiven) {
    engine::GameObject& layer = engine::GameObject::CreateWith<engine::ui::RectTransform>("Overlay", nullptr);
    PopupOverlay& overlay = PopupOverlay::Create(layer);
    engine::ui::PointerEventData tap;
    int taps = 0;

    overlay.OnPointerUp(tap);  // no feedback and not shown: nothing at all
    RecordingFeedback feedback;
    overlay.SetFeedback(&feedback);
    overlay.Activate(
        true, [&] { ++taps; }, nullptr, 0.0f, 0.6f, SoundType::UIClickNoSlide, true);
    overlay.OnPointerUp(tap);
    // Turns the haptic off and gives Undefined as the sound, which is still passed on: two sounds
    // are recorded in the end but one haptic.
    overlay.Activate(
        true, [&] { ++taps; }, nullptr, 0.0f, 0.6f, SoundType::Undefined, false);
    overlay.OnPointerUp(tap);
    // Hides the overlay; the sound and haptic given here must have no effect on the next tap.
    overlay.Activate(false, nullptr, nullptr, 0.0f, 0.0f, SoundType::UIClickNoSlide, true);
    overlay.OnPointerUp(tap);

    EXPECT_EQ(taps, 2);
    EXPECT_EQ(feedback.sounds, (std::vector<SoundType>{SoundType::UIClickNoSlide, SoundType::Undefined}));
    EXPECT_EQ(feedback.haptics, 1);
}

}  // namespace
