#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Core/UISystem/Data/SoundType.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

class VorelLock;

// The game's button. A click does nothing while its input lock is held or it is not
// interactable; otherwise it sends "<event name>_button_clicked" (with an event name), plays its
// click sound and the selection vibration, then runs its handlers. Main thread only.
class VorelButton : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    using Action = std::function<void()>;

    // inputLock may be none (always clickable); SoundType::Undefined plays nothing.
    void Initialize(VorelLock* inputLock, SoundType clickSoundType, std::string eventName = {}, bool isHapticEnabled = true);
    void AddListener(Action onClick) { _listeners.push_back(std::move(onClick)); }
    // Drops the handlers and the lock; the button does nothing until initialised again.
    void ResetButton();
    void SetInteractable(bool interactable) { _isInteractable = interactable; }
    bool IsInteractable() const { return _isInteractable; }
    bool HasInputLock() const { return _inputLock != nullptr; }

    // What a click does, without the pointer (tests, the tutorials' spotlight).
    void Click();
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

private:
    VorelLock* _inputLock = nullptr;
    SoundType _clickSoundType = SoundType::Undefined;
    std::string _eventName;
    bool _isHapticEnabled = true;
    bool _isInteractable = true;
    std::vector<Action> _listeners;
};
