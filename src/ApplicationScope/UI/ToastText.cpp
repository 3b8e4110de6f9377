/*
 * Shows a short message on a dark plate that grows in, stays, then rises and fades out.
 * CreateInstance builds the label with its plate and leaves it hidden; PlayAnimation fills it and
 * runs one tween sequence, whose completion calls ResetVisuals and then the caller's callback. One
 * label serves all messages of the instance, so a new message ends the running one first.
 */
#include "ApplicationScope/UI/ToastText.h"

#include <algorithm>

#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
// The message rides on a dark plate of its own, so it reads over a cream card, a picture or a
// button alike, and never lies bare on another text.
constexpr engine::ui::Color PLATE_COLOR = engine::ui::Color::FromBytes(24, 26, 44, 235);
constexpr float PLATE_PADDING_X = 56.0f;
constexpr float PLATE_HEIGHT = 112.0f;

// Null for a missing label, and also when its transform is not a rect transform.
engine::ui::RectTransform* RectOf(VorelText* text) {
    return text == nullptr ? nullptr : dynamic_cast<engine::ui::RectTransform*>(&text->GetTransform());
}
}  // namespace

ToastText& ToastText::CreateInstance(engine::GameObject& parent) {
    engine::ui::RectTransform& root = UIBuilder::CreateStretched("ToastText", parent);
    auto& toast = root.GetGameObject().AddComponent<ToastText>();
    engine::ui::RectTransform& labelRect =
        UIBuilder::CreateRect("Message", root.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1050.0f, 120.0f});
    // A child of the label's rect, so it scales, moves and hides with the message. Made before the
    // text so that it lies behind it.
    engine::ui::RectTransform& plate =
        UIBuilder::CreateRect("Plate", labelRect.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1050.0f, PLATE_HEIGHT});
    toast._plate.Reset(&UIBuilder::AddImage(plate.GetGameObject(), UIBuilder::PANEL_SPRITE, PLATE_COLOR));
    // Neither plate nor text takes pointer hits, so the toast does not block the controls under
    // it.
    toast._plate.Get()->SetRaycastTarget(false);
    auto& main = UIBuilder::CreateStretched("Main", labelRect.GetGameObject()).GetGameObject().AddComponent<engine::ui::Text>();
    main.SetFontSize(56.0f);
    main.SetAutoSize(true);
    main.SetFontSizeMin(32.0f);
    main.SetFontSizeMax(56.0f);
    main.SetFontWeight(700);
    main.SetAlignment(engine::ui::TextAlignment::Center);
    main.SetRaycastTarget(false);
    auto& label = labelRect.GetGameObject().AddComponent<VorelText>();
    label.AddText(main);
    toast.SetToastText(&label);
    toast.ResetVisuals();
    return toast;
}

void ToastText::PlayAnimation(const std::string& message, Action onComplete) {
    VorelText* text = _toastText.Get();
    engine::ui::RectTransform* rect = RectOf(text);
    // With nothing to animate, the callback still runs at once, so a caller waiting for it is not
    // left hanging.
    if (text == nullptr || rect == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    // A toast still running gives way: its completion runs first.
    if (_toastTextSequence.IsActive()) {
        // The member is cleared before the kill because completing the old toast runs its
        // callback, which may call back into this object and must not find the old sequence there.
        engine::Sequence running = _toastTextSequence;
        _toastTextSequence = {};
        running.Kill(true);
    }
    // Comes after the kill, since the old toast's completion hides the label and would hide the
    // new message too.
    text->SetText(message);
    text->GetGameObject().SetActive(true);
    engine::ui::Image* plate = _plate.Get();
    if (plate != nullptr) {
        // As wide as the message needs, no wider than its box.
        const engine::ui::Text* main = text->GetMainText();
        // Measured after the new text is set. A message 400 wide gives 400 + 112 = 512; one 1000
        // wide gives 1112, which is cut to the box's 1050.
        const float width = main != nullptr ? main->GetPreferredWidth() + 2.0f * PLATE_PADDING_X : rect->Width();
        plate->GetRectTransform().SetSizeDelta({std::min(width, rect->Width()), PLATE_HEIGHT});
    }
    _toastTextSequence = engine::Tweens::CreateSequence();
    _toastTextSequence.OnComplete([this, onComplete = std::move(onComplete)] {
        // Resetting comes before the callback, so a toast started from the callback is not hidden
        // again.
        ResetVisuals();
        if (onComplete) onComplete();
    });
    // Grows from the zero scale left by ResetVisuals.
    _toastTextSequence.Append(engine::Tweens::Scale(*rect, 1.0f, SCALE_DURATION).SetEase(engine::Ease::OutQuad));
    _toastTextSequence.AppendInterval(SHOW_DURATION);
    _toastTextSequence.Append(engine::Tweens::AnchorPosY(*rect, MOVE_Y_OFFSET, MOVE_Y_DURATION).SetEase(engine::Ease::OutQuad));
    // Joined to the move, so the rise and both fades start together once the pause is over.
    _toastTextSequence.Join(text->DoFade(0.0f, FADE_DURATION));
    if (plate != nullptr) _toastTextSequence.Join(engine::Tweens::Fade(*plate, 0.0f, FADE_DURATION));
    // Ties the sequence to this object, which its completion callback captures.
    _toastTextSequence.SetLink(GetGameObject());
}

// Restores the state a new run starts from: hidden, scale zero, centred and opaque. Skipping the
// scale or the alpha would make the next toast appear without growing or stay invisible.
void ToastText::ResetVisuals() {
    VorelText* text = _toastText.Get();
    if (text == nullptr) return;
    text->GetGameObject().SetActive(false);
    if (engine::ui::RectTransform* rect = RectOf(text)) {
        rect->SetLocalScale(engine::Vector3::Zero());
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    text->SetAllColorAlpha(1.0f);
    // The fade took the plate's alpha to 0; setting the whole colour brings back its own 235
    // rather than full opacity.
    if (engine::ui::Image* plate = _plate.Get()) plate->SetColor(PLATE_COLOR);
}

void ToastText::Reset() {
    if (VorelText* text = _toastText.Get()) {
        text->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        text->SetAllColorAlpha(1.0f);
    }
    if (engine::ui::Image* plate = _plate.Get()) plate->SetColor(PLATE_COLOR);
    // Cleared first for the same reason as in PlayAnimation. A toast cut short here still
    // completes, so its callback runs during the reset.
    engine::Sequence running = _toastTextSequence;
    _toastTextSequence = {};
    running.Kill(true);
}
