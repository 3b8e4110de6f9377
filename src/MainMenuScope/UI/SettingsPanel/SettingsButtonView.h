#pragma once
#include <string>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

enum class SoundType : int32_t;
class ISettingsToggleController;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}

// One switch of the settings: its label and a pill that shows "on" or "off". A tap flips it
// and tells the controller the key it controls.
class SettingsButtonView final : public engine::Component {
public:
    // A switch row of width x height at position under parent.
    static SettingsButtonView& Create(const std::string& name, engine::GameObject& parent, float y, float width);

    void Initialize(ISettingsToggleController& settingsController, int buttonIndex, SoundType clickSoundType);
    void Show(bool isEnabled, const std::string& headerTextKey);
    void Hide();
    void UpdateVisuals();
    void Localize(const std::string& header, const std::string& on, const std::string& off);  // the header only
    void Reset();

    bool IsOn() const { return _isOn; }
    int ButtonIndex() const { return _settingsButtonIndex; }
    VorelButton* GetButton() const { return _settingsButton.Get(); }
    VorelText* GetHeaderText() const { return _headerText.Get(); }

private:
    void OnClicked();

    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelButton> _settingsButton;
    engine::WeakRef<engine::GameObject> _enabledParent;
    engine::WeakRef<engine::GameObject> _disabledParent;
    ISettingsToggleController* _settingsController = nullptr;
    int _settingsButtonIndex = 0;
    bool _isOn = true;
};
