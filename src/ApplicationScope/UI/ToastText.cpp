#include "ApplicationScope/UI/ToastText.h"

#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
engine::ui::RectTransform* RectOf(VorelText* text) {
    return text == nullptr ? nullptr : dynamic_cast<engine::ui::RectTransform*>(&text->GetTransform());
}
}  // namespace

ToastText& ToastText::CreateInstance(engine::GameObject& parent) {
    engine::ui::RectTransform& root = UIBuilder::CreateStretched("ToastText", parent);
    auto& toast = root.GetGameObject().AddComponent<ToastText>();
    engine::ui::RectTransform& labelRect =
        UIBuilder::CreateRect("Message", root.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1050.0f, 120.0f});
    auto& shadow =
        UIBuilder::CreateStretched("Shadow", labelRect.GetGameObject()).GetGameObject().AddComponent<engine::ui::Text>();
    shadow.GetRectTransform().SetAnchoredPosition({3.0f, -5.0f});
    auto& main = UIBuilder::CreateStretched("Main", labelRect.GetGameObject()).GetGameObject().AddComponent<engine::ui::Text>();
    for (engine::ui::Text* text : {&main, &shadow}) {
        text->SetFontSize(56.0f);
        text->SetAutoSize(true);
        text->SetFontSizeMin(32.0f);
        text->SetFontSizeMax(56.0f);
        text->SetFontWeight(700);
        text->SetAlignment(engine::ui::TextAlignment::Center);
        text->SetRaycastTarget(false);
    }
    shadow.SetColor(engine::ui::Color(0.0f, 0.0f, 0.0f, 1.0f));
    auto& label = labelRect.GetGameObject().AddComponent<VorelText>();
    label.AddText(main);
    label.AddText(shadow);
    toast.SetToastText(&label);
    toast.ResetVisuals();
    return toast;
}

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
