/*
 * Holds the press settings, which are read when a press or release starts, so a change takes
 * effect from the next one.
 */
#pragma once
#include <optional>

#include "ApplicationScope/UI/VorelButton.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"

// A button that shrinks as a whole while held, interactable or not. Main thread only.
class VorelShrinkButton : public VorelButton {
public:
    void SetPressScaleEnd(float scale) { _pressScaleEnd = scale; }
    void SetPressDuration(float seconds) { _pressDuration = seconds; }
    // An empty optional leaves the tween's own default ease in place.
    void SetPressCurve(std::optional<engine::AnimationCurve> curve) { _pressCurve = std::move(curve); }

    void Initialize(VorelLock* inputLock, SoundType clickSoundType) override;
    using VorelButton::Initialize;
    void ResetButton() override;

    bool IsAnimating() const { return _shrinkSequence.IsActive(); }

private:
    void OnClickDown();
    void OnClickUp();
    void ScaleTo(float scale);

    // Factor of full size, not of the current one: 0.9 shows a 200 wide button 180 wide.
    float _pressScaleEnd = 0.9f;
    // Seconds for each direction; a release part-way through a press still takes the full time.
    float _pressDuration = 0.1f;
    std::optional<engine::AnimationCurve> _pressCurve;
    engine::Sequence _shrinkSequence;
};
