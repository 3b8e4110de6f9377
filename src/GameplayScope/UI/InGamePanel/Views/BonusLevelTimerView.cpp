/*
 * Shows, hides and animates away a countdown label, with the object's own active flag as the shown
 * state. Show, Hide and PlayHideAnimation each stop a running hide first, so a late completion
 * cannot switch off a timer that was just shown again. The animated hide and the immediate one end
 * in the same ApplyHiddenState.
 */
#include "GameplayScope/UI/InGamePanel/Views/BonusLevelTimerView.h"

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

BonusLevelTimerView& BonusLevelTimerView::Create(engine::GameObject& parent) {
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect("BonusLevelTimer", parent, {0.0f, 1.0f}, {95.0f, -212.0f}, {170.0f, 84.0f});
    UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::PILL_SPRITE, engine::ui::Color::FromBytes(196, 40, 92, 235));
    auto& view = rect.GetGameObject().AddComponent<BonusLevelTimerView>();
    view._timeText = &WidgetBuilder::AddLabel(rect.GetGameObject(), 52.0f, engine::ui::Color::White(), "0");
    rect.GetGameObject().SetActive(false);
    return view;
}

void BonusLevelTimerView::KillHideSequence() {
    // An interrupted hide must not deactivate the timer when its tweens end.
    if (!_hideSequence.IsActive()) return;
    _hideSequence.OnComplete([] {});
    _hideSequence.Kill(false);
    _hideSequence = {};
}

// Scale returns to 1 because the animation ends at 0; hidden thus means inactive at full size,
// whichever way it came about.
void BonusLevelTimerView::ApplyHiddenState() {
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    GetGameObject().SetActive(false);
}

void BonusLevelTimerView::Show() {
    KillHideSequence();
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    GetGameObject().SetActive(true);
}

void BonusLevelTimerView::Hide() {
    KillHideSequence();
    ApplyHiddenState();
}

// Grows to 1.1 in 0.25 s, then shrinks to 0 in 0.35 s. The object stays active, and IsShown true,
// for those 0.6 s. A timer that is already hidden is left alone.
void BonusLevelTimerView::PlayHideAnimation() {
    KillHideSequence();
    if (!GetGameObject().ActiveSelf()) return;
    _hideSequence = engine::Tweens::CreateSequence();
    _hideSequence.Append(
        engine::Tweens::Scale(GetTransform(), HIDE_SCALE_UP_VALUE, HIDE_SCALE_UP_DURATION).SetEase(engine::Ease::InOutSine));
    _hideSequence.Append(engine::Tweens::Scale(GetTransform(), 0.0f, HIDE_SCALE_DOWN_DURATION).SetEase(engine::Ease::InOutSine));
    _hideSequence.OnComplete([this] { ApplyHiddenState(); });
}

void BonusLevelTimerView::Reset() {
    Hide();
    if (VorelText* text = _timeText.Get()) text->SetText("0");
}

const std::string& BonusLevelTimerView::GetText() const {
    static const std::string empty;
    const VorelText* text = _timeText.Get();
    return text != nullptr ? text->GetText() : empty;
}

bool BonusLevelTimerView::IsShown() const { return GetGameObject().ActiveSelf(); }

void BonusLevelTimerView::SetText(std::string_view text) {
    if (VorelText* label = _timeText.Get()) label->SetText(std::string(text));
}

// IsAlive comes first so that a destroyed view answers false before its object is touched. Unlike
// IsShown, this is also false under an inactive parent.
bool BonusLevelTimerView::IsActiveInScene() const { return IsAlive() && GetGameObject().ActiveInHierarchy(); }
