#pragma once
#include <string>

#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class VorelPressEffectButton;
namespace engine {
class GameObject;
}

// The claim / continue button of the reward popups: its text, and the pop-in that keeps it
// untappable until it has grown to full size. A plain object owned by its popup. Main thread only.
class RewardPopupCollectButton {
public:
    RewardPopupCollectButton() = default;
    RewardPopupCollectButton(const RewardPopupCollectButton&) = delete;
    RewardPopupCollectButton& operator=(const RewardPopupCollectButton&) = delete;

    void Bind(VorelPressEffectButton& button) { _button = &button; }
    VorelPressEffectButton* Get() const { return _button.Get(); }

    void SetText(const std::string& text);
    std::string GetText() const;
    // "id_claim" or "id_continue". A claim that should animate pops in from scale 0 at startTime
    // over duration (tied to link) and only then takes taps; otherwise the button sits at rest.
    void Update(bool canClaim, bool shouldAnimateScaleUp, float startTime, float duration, engine::GameObject& link);
    // Full size and tappable.
    void ResetScale();
    // Full size and untappable (a claim is running).
    void Lock();
    // Stops a running pop-in where it stands, without its end.
    void KillScaleUp();

private:
    void SetScale(float scale);

    engine::WeakRef<VorelPressEffectButton> _button;
    engine::Sequence _scaleUpSequence;
};
