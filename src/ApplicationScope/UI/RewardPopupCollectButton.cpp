/*
 * Drives a reward popup's button between rest, pop-in and lock. Update sets the text and either
 * puts the button at rest or starts a sequence that grows it from 0 to 1 and lets it take taps on
 * completion. Bind must come first; without a live button there is nothing to change.
 */
#include "ApplicationScope/UI/RewardPopupCollectButton.h"

#include "ApplicationScope/UI/RewardClaimCurves.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

void RewardPopupCollectButton::SetText(const std::string& text) {
    if (VorelPressEffectButton* button = _button.Get()) button->SetButtonText(text);
}

std::string RewardPopupCollectButton::GetText() const {
    const VorelPressEffectButton* button = _button.Get();
    const VorelText* text = button != nullptr ? button->GetButtonText() : nullptr;
    return text != nullptr ? text->GetText() : std::string();
}

void RewardPopupCollectButton::Update(bool canClaim, bool shouldAnimateScaleUp, float startTime, float duration,
                                      engine::GameObject& link) {
    SetText(LocalizationSystem::Localize(canClaim ? "id_claim" : "id_continue"));
    VorelPressEffectButton* button = _button.Get();
    if (button == nullptr) return;
    // A continue button never animates, whatever the second flag says.
    if (!canClaim || !shouldAnimateScaleUp) {
        ResetScale();
        return;
    }
    // An earlier pop-in must stop first, or its tween would go on writing the scale set here.
    KillScaleUp();
    SetScale(0.0f);
    button->SetInteractable(false);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    // With startTime 0.2 and duration 0.5 the curve's key at about 1.12 falls near 0.2 + 0.669 *
    // 0.5 = 0.53 s, and the scale settles at 1 by 0.7 s.
    sequence.Insert(
        startTime,
        engine::Tweens::Scale(button->GetTransform(), 1.0f, duration).SetEase(RewardClaimCurves::ScaleUpAnimationCurve()));
    // Weak, because the button may be destroyed before the sequence completes.
    engine::WeakRef<VorelPressEffectButton> ref = button;
    sequence.OnComplete([ref] {
        if (VorelPressEffectButton* done = ref.Get()) done->SetInteractable(true);
    });
    sequence.SetLink(link);
    _scaleUpSequence = sequence;
}

void RewardPopupCollectButton::ResetScale() {
    KillScaleUp();
    SetScale(1.0f);
    if (VorelPressEffectButton* button = _button.Get()) button->SetInteractable(true);
}

void RewardPopupCollectButton::Lock() {
    KillScaleUp();
    SetScale(1.0f);
    if (VorelPressEffectButton* button = _button.Get()) button->SetInteractable(false);
}

void RewardPopupCollectButton::KillScaleUp() {
    // Cleared before the kill, so anything the kill calls back sees no running pop-in.
    engine::Sequence running = _scaleUpSequence;
    _scaleUpSequence = {};
    // No completion runs, so taps stay off; ResetScale and Lock therefore set scale and
    // interactability themselves.
    running.Kill(false);
}

void RewardPopupCollectButton::SetScale(float scale) {
    if (VorelPressEffectButton* button = _button.Get()) button->GetTransform().SetLocalScale({scale, scale, 1.0f});
}
