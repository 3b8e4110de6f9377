/*
 * Press and release both go through ScaleTo, which replaces the running scale sequence, so the
 * stored sequence is the one driving the button's size.
 */
#include "ApplicationScope/UI/VorelShrinkButton.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void VorelShrinkButton::Initialize(VorelLock* inputLock, SoundType clickSoundType) {
    VorelButton::Initialize(inputLock, clickSoundType);
    AddClickDownListener([this] { OnClickDown(); });
    AddClickUpListener([this] { OnClickUp(); });
}

void VorelShrinkButton::ResetButton() {
    VorelButton::ResetButton();
    // Stopped before the scale is set, so that no later tween step overwrites full size.
    _shrinkSequence.Kill(false);
    _shrinkSequence = {};
    GetTransform().SetLocalScale(engine::Vector3::One());
}

void VorelShrinkButton::ScaleTo(float scale) {
    // Killed without completing, so a release at scale 0.95 grows from there instead of first
    // jumping to 0.9.
    _shrinkSequence.Kill(false);
    _shrinkSequence = engine::Tweens::CreateSequence();
    engine::Tween tween = engine::Tweens::Scale(GetTransform(), scale, _pressDuration);
    if (_pressCurve) tween.SetEase(*_pressCurve);
    _shrinkSequence.Append(tween);
    _shrinkSequence.SetLink(GetGameObject());
}

void VorelShrinkButton::OnClickDown() { ScaleTo(_pressScaleEnd); }

void VorelShrinkButton::OnClickUp() { ScaleTo(1.0f); }
