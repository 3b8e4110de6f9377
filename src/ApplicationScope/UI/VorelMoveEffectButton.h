/*
 * Adds a sinking motion to the base button by overriding its Initialize and ResetButton. The
 * images have to be set before Initialize, which finds their rectangles and records their rest
 * pose; presses, releases and resets all work from that record.
 */
#pragma once
#include <optional>

#include "ApplicationScope/UI/VorelButton.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A button whose face and background sink separately while held (the face also shrinks),
// interactable or not. The button's own rectangle stays. Main thread only.
class VorelMoveEffectButton : public VorelButton {
public:
    void SetImages(engine::ui::Image* baseImage, engine::ui::Image* backgroundImage);
    // Read when a motion starts, so a change applies from the next press or release.
    void SetMoveDuration(float seconds) { _moveDuration = seconds; }
    void SetYChangeAmount(float amount) { _yChangeAmount = amount; }
    void SetPressScaleEnd(engine::Vector3 scale) { _pressScaleEnd = scale; }

    // This override would hide the base class's four-argument overload, which the using
    // declaration below brings back.
    void Initialize(VorelLock* inputLock, SoundType clickSoundType) override;
    using VorelButton::Initialize;
    void ResetButton() override;

    void Show();
    virtual void Hide();

    // Initialize relies on the same state to decide whether the images are at rest and may be
    // measured.
    bool IsAnimating() const { return _moveEffectSequence.IsActive(); }
    float BackgroundRestY() const { return _backgroundStartingYPosition; }
    float BaseRestY() const { return _baseStartingYPosition; }

private:
    void OnClickDown();
    void OnClickUp();
    void MoveTo(float backgroundY, float baseY, engine::Vector3 scale);
    void RestoreRestPose();

    engine::WeakRef<engine::ui::RectTransform> _rectTransform;
    engine::WeakRef<engine::ui::Image> _backgroundImage;
    engine::WeakRef<engine::ui::Image> _baseImage;
    float _moveDuration = 0.1f;
    // Subtracted from both rest positions, so a positive amount moves the images down.
    float _yChangeAmount = 12.0f;
    engine::Vector3 _pressScaleEnd{0.96f, 0.96f, 1.0f};
    engine::WeakRef<engine::ui::RectTransform> _backgroundImageRectTransform;
    engine::WeakRef<engine::ui::RectTransform> _baseImageRectTransform;
    // When empty, the tweens keep their own easing.
    std::optional<engine::AnimationCurve> _pressScaleCurve;
    engine::Sequence _moveEffectSequence;
    // Until this is set the rest values below are only defaults, and RestoreRestPose leaves the
    // images alone.
    bool _isInitialized = false;
    float _transformStartingYPosition = 0.0f;
    float _backgroundStartingYPosition = 0.0f;
    float _baseStartingYPosition = 0.0f;
    engine::ui::Color _baseRestColor = engine::ui::Color::White();
};
