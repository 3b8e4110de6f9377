#pragma once
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

class BasePanelController;
struct PanelOpenData;
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

// The view half of a panel: a full page on the Panel layer. Built once from its template and
// kept; the controller moves it between its layer and the resources scope's shelf.
class BasePanel : public engine::Component {
public:
    // ---- lifecycle ----
    virtual void CreateMembers() {}                                 // once, when the resources scope first builds the view
    virtual void Initialize(BasePanelController& panelController);  // takes its own rectangle
    virtual void Reset();                                           // forgets the rectangle
    // Fills the parent (zero pose and offsets), then StartShowAnimation.
    virtual void OnShown(const PanelOpenData& panelOpenData);
    // Jumps a running show/hide sequence to its end and forgets it.
    virtual void OnHide();
    virtual void StartShowAnimation() {}
    virtual engine::Routine StartHideAnimation() = 0;

    // ---- queries ----
    engine::ui::RectTransform* GetRectTransform() const { return _rectTransform; }
    // The running show or hide animation; invalid when none.
    const engine::Sequence& ShowHideSequence() const { return _showHideSequence; }
    // The button the platform's back key stands for while this panel is on top (its own way
    // out); null when the key passes the panel by.
    virtual engine::ui::Button* GetBackKeyButton() const { return nullptr; }

protected:
    engine::ui::RectTransform* _rectTransform = nullptr;
    engine::Sequence _showHideSequence;
};
