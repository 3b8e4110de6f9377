#include "ApplicationScope/UI/ToastText.h"

#include "ApplicationScope/UI/VorelText.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {
engine::ui::RectTransform* RectOf(VorelText* text) {
    return text == nullptr ? nullptr : dynamic_cast<engine::ui::RectTransform*>(&text->GetTransform());
}
}  // namespace

void ToastText::PlayAnimation(const std::string& message, Action onComplete) {
    VorelText* text = _toastText.Get();
    engine::ui::RectTransform* rect = RectOf(text);
    if (text == nullptr || rect == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    // A toast still running gives way: its completion runs first.
    if (_toastTextSequence.IsActive()) {
        engine::Sequence running = _toastTextSequence;
        _toastTextSequence = {};
        running.Kill(true);
    }
    text->SetText(message);
    text->GetGameObject().SetActive(true);
    _toastTextSequence = engine::Tweens::CreateSequence();
    _toastTextSequence.OnComplete([this, onComplete = std::move(onComplete)] {
        ResetVisuals();
        if (onComplete) onComplete();
    });
    _toastTextSequence.Append(engine::Tweens::Scale(*rect, 1.0f, SCALE_DURATION).SetEase(engine::Ease::OutQuad));
    _toastTextSequence.AppendInterval(SHOW_DURATION);
    _toastTextSequence.Append(engine::Tweens::AnchorPosY(*rect, MOVE_Y_OFFSET, MOVE_Y_DURATION).SetEase(engine::Ease::OutQuad));
    _toastTextSequence.Join(text->DoFade(0.0f, FADE_DURATION));
    _toastTextSequence.SetLink(GetGameObject());
}

void ToastText::ResetVisuals() {
    VorelText* text = _toastText.Get();
    if (text == nullptr) return;
    text->GetGameObject().SetActive(false);
    if (engine::ui::RectTransform* rect = RectOf(text)) {
        rect->SetLocalScale(engine::Vector3::Zero());
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    text->SetAllColorAlpha(1.0f);
}

void ToastText::Reset() {
    if (VorelText* text = _toastText.Get()) {
        text->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        text->SetAllColorAlpha(1.0f);
    }
    engine::Sequence running = _toastTextSequence;
    _toastTextSequence = {};
    running.Kill(true);
}
