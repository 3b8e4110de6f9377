/*
 * Keeps two versions of the gem count: the pending numbers and the text on screen.
 * SetPendingProgress changes the numbers alone, and the text follows when the callback of
 * PlayHitAnimation runs, so the count can wait for a gem to land. SetProgress writes both at once.
 * A new hit and Reset both go through StopHit, which leaves the view at full scale with an empty
 * sequence handle.
 */
#include "GameplayScope/UI/InGamePanel/Views/DailyPuzzleProgressView.h"

#include <fmt/format.h>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

DailyPuzzleProgressView& DailyPuzzleProgressView::Create(engine::GameObject& parent) {
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect("DailyPuzzleProgress", parent, {0.5f, 0.0f}, {0.0f, 70.0f}, {160.0f, 140.0f});
    UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::PANEL_SPRITE, engine::ui::Color::FromBytes(16, 28, 58, 190));
    auto& view = rect.GetGameObject().AddComponent<DailyPuzzleProgressView>();
    engine::ui::RectTransform& gem =
        UIBuilder::CreateRect("CurrencyImage", rect.GetGameObject(), {0.5f, 1.0f}, {0.0f, -42.0f}, {70.0f, 70.0f});
    UIBuilder::AddImage(gem.GetGameObject(), UIBuilder::GEM_SPRITE, engine::ui::Color::White());
    view._currencyImage = &gem.GetGameObject();
    engine::ui::RectTransform& text =
        UIBuilder::CreateRect("ProgressText", rect.GetGameObject(), {0.5f, 0.0f}, {0.0f, 34.0f}, {150.0f, 56.0f});
    view._progressText = &WidgetBuilder::AddLabel(text.GetGameObject(), 44.0f, engine::ui::Color::White(), "0/0");
    return view;
}

void DailyPuzzleProgressView::SetVisible(bool isVisible) { GetGameObject().SetActive(isVisible); }

bool DailyPuzzleProgressView::IsVisible() const { return GetGameObject().ActiveSelf(); }

void DailyPuzzleProgressView::SetPendingProgress(int current, int total) {
    _pendingCurrentProgress = current;
    _pendingTotalProgress = total;
}

void DailyPuzzleProgressView::SetProgress(int current, int total) {
    SetPendingProgress(current, total);
    WriteText(current, total);
}

void DailyPuzzleProgressView::WriteText(int current, int total) {
    if (VorelText* text = _progressText.Get()) text->SetText(fmt::format("{0}/{1}", current, total));
}

// The scale is put back to 1 after the kill, since a hit can be stopped halfway through its
// shrink.
void DailyPuzzleProgressView::StopHit() {
    if (_hitSequence.IsActive()) _hitSequence.Kill(true);
    _hitSequence = {};
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::ui::ParticleSystem* effect = _hitEffect.Get()) effect->Stop(true, true);
}

// Shrinks to 0.85 over the first 0.1 s and is back at 1 by 0.25 s. Stopping the previous hit first
// keeps two sequences from scaling the same transform when gems arrive close together.
void DailyPuzzleProgressView::PlayHitAnimation() {
    StopHit();
    if (_sounds != nullptr) _sounds->PlaySound(SoundType::DiamondHit);
    _hitSequence = engine::Tweens::CreateSequence();
    _hitSequence.Insert(0.0f, engine::Tweens::Scale(GetTransform(), 0.85f, 0.1f).SetEase(engine::Ease::OutSine));
    _hitSequence.Insert(0.1f, engine::Tweens::Scale(GetTransform(), 1.0f, 0.15f).SetEase(engine::Ease::InOutSine));
    // Reads the pending fields when it runs instead of capturing them, so numbers stored between
    // the call and the callback are the ones shown.
    _hitSequence.InsertCallback(0.0f, [this] {
        WriteText(_pendingCurrentProgress, _pendingTotalProgress);
        if (engine::ui::ParticleSystem* effect = _hitEffect.Get()) effect->Play(true);
    });
}

// StopHit comes before SetProgress so that a hit's callback cannot write older numbers over the
// final 0/0.
void DailyPuzzleProgressView::Reset() {
    SetVisible(false);
    StopHit();
    SetProgress(0, 0);
}

// Null once the gem object is gone, so callers check it before using it as a target.
engine::Transform* DailyPuzzleProgressView::GetCurrencyImageTransform() const {
    engine::GameObject* gem = _currencyImage.Get();
    return gem != nullptr ? &gem->GetTransform() : nullptr;
}

const std::string& DailyPuzzleProgressView::GetProgressText() const {
    static const std::string empty;
    const VorelText* text = _progressText.Get();
    return text != nullptr ? text->GetText() : empty;
}
