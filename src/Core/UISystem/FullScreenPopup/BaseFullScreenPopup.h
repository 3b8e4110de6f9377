#pragma once
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

class BaseFullScreenPopupController;
struct PopupOpenData;
namespace engine::ui {
class RectTransform;
}

// The view half of a popup that covers the whole screen, without the dimming overlay.
class BaseFullScreenPopup : public engine::Component {
public:
    // ---- lifecycle ----
    virtual void CreateMembers();  // takes its own rectangle; once, when first built
    virtual void Initialize(BaseFullScreenPopupController& controller) = 0;
    virtual void Reset() = 0;
    // Fills the parent and activates the view.
    virtual void OnShown(const PopupOpenData* openData);
    // Stops the show/hide sequence where it stands and deactivates the view.
    virtual void OnHide();
    virtual void StartShowAnimation() {}
    virtual void StartHideAnimation() {}

    engine::ui::RectTransform* GetRectTransform() const { return _rectTransform; }
    const engine::Sequence& ShowHideSequence() const { return _showHideSequence; }

protected:
    engine::ui::RectTransform* _rectTransform = nullptr;
    engine::Sequence _showHideSequence;
};
