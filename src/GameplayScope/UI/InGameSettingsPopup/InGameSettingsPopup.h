/*
 * Declares the popup view that the static BuildTemplate assembles and the BasePopup overrides then
 * drive. It refers to its widgets weakly and to its controller by raw pointer, owning neither. The
 * getters give outside code the buttons and the switch states, and may return null once a widget
 * is gone.
 */
#pragma once
#include <array>

#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"

class InGameSettingsPopupController;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}

// The in-game settings dialog: three switches, home, support and the build version.
class InGameSettingsPopup final : public BasePopup {
public:
    static constexpr const char* INPUT_LOCK_SOURCE = "InGameSettingsPopup";

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    // 0 music, 1 sound, 2 vibration.
    VorelButton* GetToggleButton(int index) const;
    bool IsToggleOn(int index) const;
    VorelButton* GetHideButton() const;
    VorelButton* GetBackToMenuButton() const;
    VorelButton* GetSupportButton() const;

private:
    void RefreshToggle(int index);

    // Set by Initialize and cleared by Reset; also null when the controller passed in is of
    // another type.
    InGameSettingsPopupController* _popupController = nullptr;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<VorelButton> _backToMenuButton;
    engine::WeakRef<VorelButton> _supportButton;
    // This array and the two below run in parallel: index 1 is the sound row's button, label and
    // knob.
    std::array<engine::WeakRef<VorelButton>, 3> _toggleButtons;
    std::array<engine::WeakRef<VorelText>, 3> _toggleLabels;
    std::array<engine::WeakRef<engine::GameObject>, 3> _toggleKnobs;
    engine::WeakRef<VorelText> _backToMenuText;
    engine::WeakRef<VorelText> _helpSupportText;
    engine::WeakRef<VorelText> _buildVersionText;
    VorelLockHold _inputLockHold;  // while shown; let go when the view dies
};
