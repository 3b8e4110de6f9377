#pragma once

class MainPanel;

// The level-completed screen's timeline (intro, bar reward, flights, buttons, popup chain). The
// main panel starts it when it enters the state and kills it whenever it leaves.
class ILevelCompletedFlow {
public:
    virtual ~ILevelCompletedFlow() = default;

    virtual void Start(MainPanel& mainPanel) = 0;
    virtual void Kill() = 0;  // stops where it stands; safe when not running
    virtual bool IsRunning() const = 0;
    virtual void OnDictionaryButtonClicked() {}  // the completed level's dictionary
    // The views the screen shows once its timeline is over, for a bar that was full or not.
    virtual void ShowEndStateViews(bool wasBarFull) = 0;
};
