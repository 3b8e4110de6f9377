/*
 * Animates a press by moving two images relative to rest positions recorded in Initialize. The
 * press and release listeners registered there both go through MoveTo, which replaces the single
 * running sequence, so two motions never compete for the same image. Reset and hide drop that
 * sequence and put the recorded pose back.
 */
#include "ApplicationScope/UI/VorelMoveEffectButton.h"

#include "Core/UISystem/Data/AnimationCurves.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// None for a missing image or one whose transform is not a RectTransform; the callers check for
// it.
engine::ui::RectTransform* RectOf(engine::ui::Image* image) {
    return image == nullptr ? nullptr : dynamic_cast<engine::ui::RectTransform*>(&image->GetTransform());
}
}  // namespace

void VorelMoveEffectButton::SetImages(engine::ui::Image* baseImage, engine::ui::Image* backgroundImage) {
    _baseImage.Reset(baseImage);
    _backgroundImage.Reset(backgroundImage);
}

void VorelMoveEffectButton::Initialize(VorelLock* inputLock, SoundType clickSoundType) {
    VorelButton::Initialize(inputLock, clickSoundType);
    // Fetched at each initialisation and used for the press as well as the release.
    _pressScaleCurve = AnimationCurves::GetAnimationCurve(AnimationCurveType::UIButtonBounce);
    _rectTransform.Reset(dynamic_cast<engine::ui::RectTransform*>(&GetTransform()));
    _backgroundImageRectTransform.Reset(RectOf(_backgroundImage.Get()));
    _baseImageRectTransform.Reset(RectOf(_baseImage.Get()));
    // Mid-press the faces are sunk: keep the rest positions already known.
    if (!_moveEffectSequence.IsActive()) {
        if (engine::ui::RectTransform* rect = _rectTransform.Get()) _transformStartingYPosition = rect->AnchoredPosition().y;
        if (engine::ui::RectTransform* background = _backgroundImageRectTransform.Get()) {
            _backgroundStartingYPosition = background->AnchoredPosition().y;
        }
        if (engine::ui::RectTransform* face = _baseImageRectTransform.Get()) _baseStartingYPosition = face->AnchoredPosition().y;
        if (engine::ui::Image* face = _baseImage.Get()) _baseRestColor = face->GetColor();
    }
    _isInitialized = true;
    // These go into the base class's handler lists, which ResetButton empties, so after a reset
    // the button sinks again only once it is initialised again.
    AddClickDownListener([this] { OnClickDown(); });
    AddClickUpListener([this] { OnClickUp(); });
}

void VorelMoveEffectButton::ResetButton() {
    VorelButton::ResetButton();
    // Stopped without completing, and before the pose is restored: a sequence still running would
    // move the images away from rest again.
    _moveEffectSequence.Kill(false);
    _moveEffectSequence = {};
    RestoreRestPose();
}

void VorelMoveEffectButton::Show() { GetGameObject().SetActive(true); }

void VorelMoveEffectButton::Hide() {
    _moveEffectSequence.Kill(false);
    _moveEffectSequence = {};
    RestoreRestPose();
    GetGameObject().SetActive(false);
}

// The button itself never moves; its face and background go back to where they rest, so a
// button reset or hidden mid-press does not come back sunk.
void VorelMoveEffectButton::RestoreRestPose() {
    // Before Initialize the stored positions are just zeros, and restoring them would shift the
    // images from where they were laid out.
    if (!_isInitialized) return;
    if (engine::ui::RectTransform* rect = _rectTransform.Get()) rect->SetAnchoredPositionY(_transformStartingYPosition);
    if (engine::ui::RectTransform* background = _backgroundImageRectTransform.Get()) {
        background->SetAnchoredPositionY(_backgroundStartingYPosition);
    }
    if (engine::ui::RectTransform* face = _baseImageRectTransform.Get()) {
        face->SetAnchoredPositionY(_baseStartingYPosition);
        face->SetLocalScale(engine::Vector3::One());
    }
    if (engine::ui::Image* face = _baseImage.Get()) face->SetColor(_baseRestColor);
}

// The old sequence stops where it is and the new tweens carry on from there, so a quick release
// turns the images back midway instead of making them jump. The targets come from the rest
// positions, not the current ones, so repeated presses do not add up.
void VorelMoveEffectButton::MoveTo(float backgroundY, float baseY, engine::Vector3 scale) {
    _moveEffectSequence.Kill(false);
    _moveEffectSequence = engine::Tweens::CreateSequence();
    engine::ui::RectTransform* background = _backgroundImageRectTransform.Get();
    engine::ui::RectTransform* face = _baseImageRectTransform.Get();
    // Both rectangles are needed; with either one missing the sequence stays empty and neither
    // image moves.
    if (background == nullptr || face == nullptr) return;
    engine::Tween moveBackground = engine::Tweens::AnchorPosY(*background, backgroundY, _moveDuration);
    engine::Tween moveFace = engine::Tweens::AnchorPosY(*face, baseY, _moveDuration);
    engine::Tween scaleFace = engine::Tweens::Scale(*face, scale, _moveDuration);
    if (_pressScaleCurve) {
        moveBackground.SetEase(*_pressScaleCurve);
        moveFace.SetEase(*_pressScaleCurve);
        scaleFace.SetEase(*_pressScaleCurve);
    }
    // Join starts the three tweens together, so the whole motion lasts _moveDuration rather than
    // three times that.
    _moveEffectSequence.Append(moveBackground).Join(moveFace).Join(scaleFace);
    _moveEffectSequence.SetLink(GetGameObject());
}

void VorelMoveEffectButton::OnClickDown() {
    // With the default change of 12, a background resting at 0 goes to -12 and a face resting at
    // 10 goes to -2, while the face scales to 0.96.
    MoveTo(_backgroundStartingYPosition - _yChangeAmount, _baseStartingYPosition - _yChangeAmount, _pressScaleEnd);
}

void VorelMoveEffectButton::OnClickUp() { MoveTo(_backgroundStartingYPosition, _baseStartingYPosition, engine::Vector3::One()); }
