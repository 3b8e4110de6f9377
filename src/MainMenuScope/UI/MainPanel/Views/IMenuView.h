#pragma once

class MainPanelController;

// One tile or button of the main panel. Each keeps the controller given to Initialize; Show
// activates it and refreshes it, Hide deactivates it. Main thread only.
class IMenuView {
public:
    virtual ~IMenuView() = default;

    virtual int SiblingIndex() const { return 0; }  // nothing reads it
    virtual void Initialize(MainPanelController& mainPanelController) = 0;
    virtual void Reset() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ShowNotification(int count) { (void)count; }
};
