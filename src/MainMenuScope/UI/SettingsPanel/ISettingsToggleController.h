#pragma once

// What a settings switch tells when it is flipped: the player-config key it controls and its
// new state.
class ISettingsToggleController {
public:
    virtual ~ISettingsToggleController() = default;
    virtual void ToggleSetting(int settingsButtonIndex, bool isOn) = 0;
};
