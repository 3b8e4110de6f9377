/*
 * Fits a popup's view to its parent, switches it on and off, and offers a shared scale-in
 * animation. OnShown does not start that animation; StartGenericShowAnimation is a separate call
 * that needs the curve taken in Initialize.
 */
#include "Core/UISystem/Popup/BasePopup.h"

#include "Core/UISystem/Popup/PopupOpenData.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {
// A quick rise that overshoots a little and settles: the shared opening of dialogs.
engine::AnimationCurve DefaultUIOpenCurve() {
    // The middle key gives the overshoot: at 0.6 of the 0.28 s the eased value is 1.06, so the
    // scale is 0.87 + 0.13 * 1.06, about 1.008, before it settles at 1.
    return engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 2.6f}, {0.6f, 1.06f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}
}  // namespace

void BasePopup::Initialize(BasePopupController& popupController) {
    (void)popupController;
    _panelRectTransform = engine::ui::RectTransform::Of(GetGameObject());
    _openAnimationCurve = DefaultUIOpenCurve();
}

void BasePopup::OnShown(const PopupOpenData* openData) {
    (void)openData;
    if (_panelRectTransform != nullptr) {
        _panelRectTransform->SetLocalPosition({0.0f, 0.0f, 0.0f});
        _panelRectTransform->SetLocalRotationZ(0.0f);
        _panelRectTransform->Stretch();
    }
    GetGameObject().SetActive(true);
}

void BasePopup::OnHide() {
    if (_openPopupSequence.IsActive()) _openPopupSequence.Kill(false);
    GetGameObject().SetActive(false);
    _openPopupSequence = {};
}

engine::Routine BasePopup::StartHideAnimation() { co_return; }

void BasePopup::StartGenericShowAnimation() {
    if (_transformBase == nullptr) return;
    _transformBase->SetLocalScale(_startingScale);
    // Killed without completing, because a jump to the end would put the scale back to 1 just
    // after it was set to the starting value.
    if (_openPopupSequence.IsActive()) _openPopupSequence.Kill(false);
    _openPopupSequence = engine::Tweens::CreateSequence();
    _openPopupSequence.Append(engine::Tweens::Scale(*_transformBase, 1.0f, SCALE_DURATION).SetEase(_openAnimationCurve));
}
