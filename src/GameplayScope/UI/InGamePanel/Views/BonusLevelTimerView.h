#pragma once
#include <string>

#include "Core/TimeSystem/ITimerText.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class VorelText;
namespace engine {
class GameObject;
}

// The bonus level's countdown under the top bar. The bonus level service writes the time into it
// through the time manager. Main thread only.
class BonusLevelTimerView final : public engine::Component, public ITimerText {
public:
    static constexpr float HIDE_SCALE_UP_VALUE = 1.1f;
    static constexpr float HIDE_SCALE_UP_DURATION = 0.25f;
    static constexpr float HIDE_SCALE_DOWN_DURATION = 0.35f;

    static BonusLevelTimerView& Create(engine::GameObject& parent);

    void Show();  // stops a hide animation, scale 1, active
    void Hide();  // stops a hide animation, the hidden state at once
    void PlayHideAnimation();
    void Reset();  // hidden, text "0"

    ITimerText* GetBonusLevelTimerText() { return this; }
    const std::string& GetText() const;
    bool IsShown() const;

    // ---- ITimerText ----
    void SetText(std::string_view text) override;
    bool IsActiveInScene() const override;

private:
    void ApplyHiddenState();
    void KillHideSequence();

    engine::WeakRef<VorelText> _timeText;
    engine::Sequence _hideSequence;
};
