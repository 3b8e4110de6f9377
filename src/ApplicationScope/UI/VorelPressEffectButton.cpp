/*
 * Animates a press by sinking the button's whole rectangle while its face shrinks and changes
 * colour. Pointer presses and releases each play half of the motion, and PlayPressAnimation plays
 * both halves in a row without a pointer. All of them build on AddPressTweens and AddReleaseTweens
 * and share one sequence, which is replaced each time. The rest position and colour recorded by
 * Initialize are the reference for every target.
 */
#include "ApplicationScope/UI/VorelPressEffectButton.h"

#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/AnimationCurves.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// Without a curve the tween keeps its own easing.
void Ease(engine::Tween& tween, const std::optional<engine::AnimationCurve>& curve) {
    if (curve) tween.SetEase(*curve);
}
}  // namespace

// The root carries the button and moves; the stretched "Face" child carries the image and the
// caption, so the caption shrinks with the face. No background is set, and the caller still has to
// call Initialize before presses do anything.
VorelPressEffectButton& VorelPressEffectButton::Create(const std::string& name, engine::GameObject& parent,
                                                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                                       engine::ui::Color color, const std::string& caption, float fontSize) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, anchor, position, size);
    engine::ui::RectTransform& faceRect = UIBuilder::CreateStretched("Face", rect.GetGameObject());
    engine::ui::Image& face = UIBuilder::AddImage(faceRect.GetGameObject(), UIBuilder::BUTTON_SPRITE, color, true);
    VorelText* label = &WidgetBuilder::AddLabel(faceRect.GetGameObject(), fontSize, engine::ui::Color::White(), caption);
    auto& button = rect.GetGameObject().AddComponent<VorelPressEffectButton>();
    button.SetImages(&face, nullptr);
    button.SetButtonTextComponent(label);
    return button;
}

void VorelPressEffectButton::SetImages(engine::ui::Image* baseImage, engine::ui::Image* backgroundImage) {
    _baseImage.Reset(baseImage);
    _backgroundImage.Reset(backgroundImage);
}

void VorelPressEffectButton::SetCustomYChangeAmount(float amount) {
    // The flag tells a custom amount of 0 apart from no custom amount at all.
    _isYChangeAmountDefault = false;
    _customYChangeAmount = amount;
}

void VorelPressEffectButton::Initialize(VorelLock* inputLock, SoundType clickSoundType) {
    VorelButton::Initialize(inputLock, clickSoundType);
    _pressScaleCurve = AnimationCurves::GetAnimationCurve(AnimationCurveType::UIButtonBounce);
    _rectTransform.Reset(dynamic_cast<engine::ui::RectTransform*>(&GetTransform()));
    // With no face image its rectangle stays unresolved, and the press and release tweens are then
    // left out altogether.
    if (engine::ui::Image* face = _baseImage.Get()) {
        _baseImageRectTransform.Reset(dynamic_cast<engine::ui::RectTransform*>(&face->GetTransform()));
    }
    // A second initialisation mid-press must not take the sunk position as the rest.
    if (!_pressEffectSequence.IsActive()) {
        if (engine::ui::RectTransform* rect = _rectTransform.Get()) _transformStartingYPosition = rect->AnchoredPosition().y;
        if (engine::ui::Image* face = _baseImage.Get()) _baseRestColor = face->GetColor();
    }
    _isInitialized = true;
    // Added at every initialisation because ResetButton empties the handler lists of the base
    // class.
    AddClickDownListener([this] { OnClickDown(); });
    AddClickUpListener([this] { OnClickUp(); });
}

void VorelPressEffectButton::ResetButton() {
    VorelButton::ResetButton();
    // Stopped without completing, and before the pose is restored, or the running tweens would
    // pull the button away from rest again.
    _pressEffectSequence.Kill(false);
    _pressEffectSequence = {};
    RestoreRestPose();
}

void VorelPressEffectButton::Show() { GetGameObject().SetActive(true); }

void VorelPressEffectButton::Hide() {
    _pressEffectSequence.Kill(false);
    _pressEffectSequence = {};
    RestoreRestPose();
    GetGameObject().SetActive(false);
}

void VorelPressEffectButton::RestoreRestPose() {
    if (engine::ui::RectTransform* rect = _rectTransform.Get(); rect != nullptr && _isInitialized) {
        rect->SetAnchoredPositionY(_transformStartingYPosition);
    }
    // Before the first initialisation the rest colour is not known yet: the face keeps its own.
    if (engine::ui::Image* face = _baseImage.Get(); face != nullptr && _isInitialized) face->SetColor(_baseRestColor);
    // Needs no initialisation check, since the face's rest scale is always one and nothing has to
    // be recorded for it.
    if (engine::ui::RectTransform* faceRect = _baseImageRectTransform.Get()) faceRect->SetLocalScale(engine::Vector3::One());
}

void VorelPressEffectButton::AddPressTweens(engine::Sequence& sequence) {
    engine::ui::RectTransform* rect = _rectTransform.Get();
    engine::ui::RectTransform* faceRect = _baseImageRectTransform.Get();
    engine::ui::Image* face = _baseImage.Get();
    // All three parts or none: with one missing, nothing is added and the sequence stays empty.
    // That is also the case before Initialize, when the rectangles are not resolved yet.
    if (rect == nullptr || faceRect == nullptr || face == nullptr) return;
    engine::Tween scale = engine::Tweens::Scale(*faceRect, _pressScaleEnd, _pressScaleDuration);
    // Measured from the recorded rest position, so a press that interrupts another one does not
    // sink deeper.
    engine::Tween move = engine::Tweens::AnchorPosY(*rect, _transformStartingYPosition - SinkDistance(), _pressScaleDuration);
    // Multiplies the rest colour rather than the current one, so quick presses do not compound:
    // with a multiplier of 0.8 a channel resting at 0.5 goes to 0.4 each time.
    engine::Tween color = engine::Tweens::ColorTo(*face, _baseRestColor * _pressedColorMultiplier, _pressScaleDuration);
    Ease(scale, _pressScaleCurve);
    Ease(move, _pressScaleCurve);
    Ease(color, _pressScaleCurve);
    // Append places the scale after whatever the sequence already holds and Join runs the other
    // two beside it, so this half lasts _pressScaleDuration.
    sequence.Append(scale).Join(move).Join(color);
}

// Mirrors AddPressTweens with the rest values as targets. Added to a sequence that already holds
// the press, it starts when the press has ended.
void VorelPressEffectButton::AddReleaseTweens(engine::Sequence& sequence) {
    engine::ui::RectTransform* rect = _rectTransform.Get();
    engine::ui::RectTransform* faceRect = _baseImageRectTransform.Get();
    engine::ui::Image* face = _baseImage.Get();
    if (rect == nullptr || faceRect == nullptr || face == nullptr) return;
    engine::Tween scale = engine::Tweens::Scale(*faceRect, engine::Vector3::One(), _pressScaleDuration);
    engine::Tween move = engine::Tweens::AnchorPosY(*rect, _transformStartingYPosition, _pressScaleDuration);
    engine::Tween color = engine::Tweens::ColorTo(*face, _baseRestColor, _pressScaleDuration);
    Ease(scale, _pressScaleCurve);
    Ease(move, _pressScaleCurve);
    Ease(color, _pressScaleCurve);
    sequence.Append(scale).Join(move).Join(color);
}

void VorelPressEffectButton::OnClickDown() {
    // The base class checks only the lock before running press handlers, so this check is what
    // keeps a button that is not interactable still.
    if (!IsInteractable()) return;
    _pressEffectSequence.Kill(false);
    _pressEffectSequence = engine::Tweens::CreateSequence();
    AddPressTweens(_pressEffectSequence);
    _pressEffectSequence.SetLink(GetGameObject());
}

void VorelPressEffectButton::OnClickUp() {
    if (!IsInteractable()) return;
    // Leaves a press that is still running where it is, and the release carries on from that
    // point.
    _pressEffectSequence.Kill(false);
    _pressEffectSequence = engine::Tweens::CreateSequence();
    AddReleaseTweens(_pressEffectSequence);
    _pressEffectSequence.SetLink(GetGameObject());
}

void VorelPressEffectButton::PlayPressAnimation() {
    // Unlike the pointer paths, this completes the running sequence first, so the new press starts
    // from that sequence's end values. It checks neither the lock nor interactability and runs no
    // press, release or click handlers. The two halves together last twice _pressScaleDuration.
    _pressEffectSequence.Kill(true);
    _pressEffectSequence = engine::Tweens::CreateSequence();
    AddPressTweens(_pressEffectSequence);
    AddReleaseTweens(_pressEffectSequence);
    _pressEffectSequence.SetLink(GetGameObject());
}

// For a button that has been moved after Initialize; otherwise the next press or reset would take
// it back to the old height. Call it only at rest: it does not check for a running sequence, and
// mid-press it would record the sunk position.
void VorelPressEffectButton::RefreshPressEffectStartingPosition() {
    if (engine::ui::RectTransform* rect = _rectTransform.Get()) _transformStartingYPosition = rect->AnchoredPosition().y;
}

// Swaps only the sprites, skipping an image that is not set; the recorded rest colour still
// applies to the new face.
void VorelPressEffectButton::SetSprite(const engine::ui::Sprite& baseSprite, const engine::ui::Sprite& backgroundSprite) {
    if (engine::ui::Image* face = _baseImage.Get()) face->SetSprite(baseSprite);
    if (engine::ui::Image* background = _backgroundImage.Get()) background->SetSprite(backgroundSprite);
}
