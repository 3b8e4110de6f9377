#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Core/UISystem/Data/SoundType.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"

class VorelLock;
#include "ApplicationScope/UI/VorelText.h"

// The game's button. While its input lock is held it ignores presses, releases and clicks.
// Otherwise a press runs the press handlers, a release (or the finger sliding off while pressed)
// the release handlers, and a click sends "<event name>_button_clicked" (with an event name),
// plays its click sound and the selection vibration, then runs the click handlers. Sound and
// vibration are skipped quietly before the application scope exists. Main thread only.
class VorelButton : public engine::ui::Button {
public:
    using Action = std::function<void()>;

    // ---- engine button ---------------------------------------------------------------------------
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;
    // Switched off while held: that counts as the release, so nothing comes back pressed.
    void OnDisable() override;

    // ---- lifecycle (a view initialises its buttons once and resets them when it resets) --------
    // inputLock may be none (never locked); SoundType::Undefined plays nothing. Initialising
    // again without a reset keeps one click registration (handlers still add up).
    virtual void Initialize(VorelLock* inputLock, SoundType clickSoundType);
    // The same, also naming the analytics event and the vibration.
    void Initialize(VorelLock* inputLock, SoundType clickSoundType, std::string eventName, bool isHapticEnabled = true);
    // Lock none, sound Undefined, vibration on, interactable, every handler and click listener gone.
    virtual void ResetButton();

    // ---- handlers ----------------------------------------------------------------------------------
    void AddClickListener(Action onClickAction) { _onClick.push_back(std::move(onClickAction)); }
    void AddClickDownListener(Action onClickDownAction) { _onClickDown.push_back(std::move(onClickDownAction)); }
    void AddClickUpListener(Action onClickUpAction) { _onClickUp.push_back(std::move(onClickUpAction)); }
    void AddListener(Action onClickAction) { AddClickListener(std::move(onClickAction)); }

    // ---- settings ----------------------------------------------------------------------------------
    void SetEventName(std::string eventName) { _eventName = std::move(eventName); }
    const std::string& EventName() const { return _eventName; }
    void SetSoundType(SoundType clickSoundType) { _clickSoundType = clickSoundType; }
    SoundType GetSoundType() const { return _clickSoundType; }
    void SetHapticEnabled(bool isHapticEnabled) { _isHapticEnabled = isHapticEnabled; }
    bool IsHapticEnabled() const { return _isHapticEnabled; }
    bool HasInputLock() const { return _inputLock != nullptr; }
    // False for a button that would do nothing when pressed.
    bool HasListeners() const { return !_onClick.empty() || !_onClickDown.empty() || !_onClickUp.empty(); }
    bool IsLocked() const;

    // The caption (may be none): every text component of it, or the one at index.
    void SetButtonTextComponent(VorelText* buttonText);
    VorelText* GetButtonText() const { return _buttonText.Get(); }
    void SetButtonText(const std::string& text);
    void SetButtonText(int index, const std::string& text);

    // What a click does, without the pointer (tests, the tutorials' spotlight).
    void Click() { Press(); }

protected:
    void OnButtonClicked();
    void RunHandlers(const std::vector<Action>& handlers);

private:
    std::string _eventName;
    engine::WeakRef<VorelText> _buttonText;
    VorelLock* _inputLock = nullptr;  // one of the program-wide input locks; outlives buttons
    std::vector<Action> _onClick;
    std::vector<Action> _onClickDown;
    std::vector<Action> _onClickUp;
    SoundType _clickSoundType = SoundType::Undefined;
    bool _isHapticEnabled = true;
    bool _isClickRegistered = false;
    bool _isReleasePending = false;  // pressed, release handlers not yet run
};
