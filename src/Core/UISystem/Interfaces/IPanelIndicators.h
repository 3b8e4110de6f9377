#pragma once

// What the UI manager asks of a panel that carries the coin holder and the weekend-event
// indicator (the main menu's and the level's). Each change reaches every such panel, whichever
// is on screen, so the other one is right when it comes back.
class IPanelIndicators {
public:
    virtual ~IPanelIndicators() = default;
    virtual void ToggleCoinHolderNotification(bool state) = 0;
    virtual void RefreshWeekendEventIndicatorView(bool isInstant) = 0;
};
