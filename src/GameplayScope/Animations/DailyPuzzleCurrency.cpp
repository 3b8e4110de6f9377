/*
 * Moves the gem's holder object while a child object does the drawing. Press and release are two
 * halves of one relative move: each shifts the holder by OFFSET_AMOUNT along y, so a running
 * sequence has to be finished before the next one starts, or the offset would count from a midway
 * height. _isPressed tells which half is due and turns away repeats. Pop-in and fades go to the
 * visual controller through a weak reference and are skipped when it is gone.
 */
#include "GameplayScope/Animations/DailyPuzzleCurrency.h"

#include "GameplayScope/Animations/DailyPuzzleCurrencyVisualController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

// The visual is a child of its own so that its pop-in scale does not overwrite the scale that fits
// the holder to the cell.
DailyPuzzleCurrency& DailyPuzzleCurrency::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("DailyPuzzleCurrency", &parent);
    auto& currency = object.AddComponent<DailyPuzzleCurrency>();
    engine::GameObject& visual = engine::GameObject::Create("Visual", &object);
    currency._visualController = &DailyPuzzleCurrencyVisualController::CreateOn(visual);
    return currency;
}

const engine::AnimationCurve& DailyPuzzleCurrency::ReleaseCurve() {
    static const engine::AnimationCurve curve{{0.0f, 0.0f, 2.5822272f, 2.5822272f}, {1.0f, 1.0f, 0.058047533f, 0.058047533f}};
    return curve;
}

// Kill(true) jumps to the end position and runs the end callback, so callers set their own pose
// after this call, not before.
void DailyPuzzleCurrency::CompletePressSequence() {
    if (_pressSequence.IsActive()) _pressSequence.Kill(true);
}

void DailyPuzzleCurrency::AttachTo(engine::Transform* wordCellTransform, bool playSpawnAnimation, SoundManager* sounds) {
    CompletePressSequence();
    engine::Transform& own = GetGameObject().GetTransform();
    own.SetParent(wordCellTransform, false);
    own.SetLocalPosition(ATTACH_LOCAL_POSITION);
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(ATTACH_LOCAL_SCALE);
    _isPressed = false;
    if (auto* visual = _visualController.Get()) {
        if (playSpawnAnimation) {
            visual->PlaySpawnAnimation(sounds);
        } else {
            visual->ShowWithoutSpawnAnimation();
        }
    }
}

void DailyPuzzleCurrency::PlayPressAnimation() {
    if (_isPressed) return;
    CompletePressSequence();
    _pressSequence = engine::Tweens::CreateSequence();
    // From the seat at y 0.3399 the dip ends at 0.3399 - 0.028 = 0.3119.
    _pressSequence.Append(engine::Tweens::LocalMoveY(GetGameObject().GetTransform(), -OFFSET_AMOUNT, PRESS_DURATION)
                              .SetRelative()
                              .SetEase(engine::Ease::OutBack));
    _pressSequence.SetLink(GetGameObject());
    _isPressed = true;
}

void DailyPuzzleCurrency::PlayReleaseAnimation() {
    if (!_isPressed) return;
    CompletePressSequence();
    // Unpressed from the start: a new press during the spring-back must dip again, and a second
    // release must not lift the gem above its seat.
    _isPressed = false;
    engine::WeakRef<DailyPuzzleCurrency> self = this;
    _pressSequence = engine::Tweens::CreateSequence();
    _pressSequence.Append(engine::Tweens::LocalMoveY(GetGameObject().GetTransform(), OFFSET_AMOUNT, RELEASE_DURATION)
                              .SetRelative()
                              .SetEase(ReleaseCurve()));
    _pressSequence
        .OnComplete([self] {
            // Relative steps may leave a rounding error; writing the exact seat keeps repeated
            // presses from drifting.
            if (DailyPuzzleCurrency* currency = self.Get()) {
                currency->GetGameObject().GetTransform().SetLocalPosition(ATTACH_LOCAL_POSITION);
            }
        })
        .SetLink(GetGameObject());
}

void DailyPuzzleCurrency::PlayFadeAnimation(bool isFadeOut) {
    if (auto* visual = _visualController.Get()) visual->PlayFadeAnimation(isFadeOut);
}

void DailyPuzzleCurrency::Reset() {
    // Comes first: finishing a release writes the attach position, which the zero position below
    // must replace.
    CompletePressSequence();
    _pressSequence = {};
    if (auto* visual = _visualController.Get()) visual->Reset();
    engine::Transform& own = GetGameObject().GetTransform();
    own.SetParent(nullptr, false);
    own.SetLocalPosition({});
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
    _isPressed = false;
}
