#pragma once
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"

class BasePopupController;
struct PopupOpenData;
namespace engine::ui {
class RectTransform;
}

// The view half of a popup: a dialog on the Popup layer above the dimming overlay.
class BasePopup : public engine::Component {
public:
    static constexpr float SCALE_DURATION = 0.28f;
    static constexpr float STARTING_SCALE = 0.87f;

    // ---- lifecycle ----
    // Takes its own rectangle and the shared opening curve.
    virtual void Initialize(BasePopupController& popupController);
    virtual void Reset() {}
    // Fills the parent and activates the view.
    virtual void OnShown(const PopupOpenData* openData);
    // Stops the opening where it stands and deactivates the view.
    virtual void OnHide();
    virtual void StartShowAnimation() {}
    virtual engine::Routine StartHideAnimation();  // ends at once

    // Scales TransformBase from 0.87 to 1 over 0.28 s along the opening curve.
    void StartGenericShowAnimation();

    // ---- queries ----
    engine::ui::RectTransform* GetPanelRectTransform() const { return _panelRectTransform; }
    engine::Transform* GetTransformBase() const { return _transformBase; }
    void SetTransformBase(engine::Transform* transformBase) { _transformBase = transformBase; }
    const engine::Sequence& OpenPopupSequence() const { return _openPopupSequence; }

protected:
    engine::Vector3 _startingScale{STARTING_SCALE, STARTING_SCALE, STARTING_SCALE};
    engine::Transform* _transformBase = nullptr;  // the inner box that scales in; a child
    engine::ui::RectTransform* _panelRectTransform = nullptr;
    engine::Sequence _openPopupSequence;
    engine::AnimationCurve _openAnimationCurve;
};
