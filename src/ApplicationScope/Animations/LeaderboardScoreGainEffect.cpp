/*
 * Floats a score label upwards while fading it out. CreateInstance builds one rect that carries
 * both the label and a canvas group; Play positions it, sets the text and awaits a sequence that
 * moves the rect and fades the group. Stop ends the sequence and puts position and alpha back for
 * the next use.
 */
#include "ApplicationScope/Animations/LeaderboardScoreGainEffect.h"

#include <string>

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::ui::Color SCORE_COLOR = engine::ui::Color::FromBytes(255, 214, 90);
}

LeaderboardScoreGainEffect& LeaderboardScoreGainEffect::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("LeaderboardScoreGainEffect", &parent);
    auto& effect = object.AddComponent<LeaderboardScoreGainEffect>();
    engine::ui::RectTransform& rect = UIBuilder::CreateRect("ScoreGain", object, {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 90.0f});
    effect._scoreGainRectTransform = &rect;
    // The fade acts on the group's alpha, so the label's own colour is never changed and needs no
    // restoring.
    effect._canvasGroup = &rect.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    // The text is a placeholder; Play overwrites it with the actual gain.
    effect._scoreGainText = &WidgetBuilder::AddLabel(rect.GetGameObject(), 64.0f, SCORE_COLOR, "+0");
    return effect;
}

engine::Routine LeaderboardScoreGainEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<LeaderboardScoreGainEffectData>(visualFXData);
    engine::ui::RectTransform* rect = _scoreGainRectTransform.Get();
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    // The rect and the group are required because the tweens act on them. A missing label is
    // tolerated further down and only leaves the text unset.
    if (!data || rect == nullptr || group == nullptr) co_return;
    engine::Transform& own = GetTransform();
    if (data->SetLayerAction) data->SetLayerAction(own, data->SortingLayer, true);
    own.SetLocalRotationZ(0.0f);
    // Has to come before the tweens are built, since the rise is relative to this point: from an
    // anchored y of 12 the label ends at 82.
    rect->SetPosition(data->StartWorldPosition);
    group->SetAlpha(1.0f);
    if (VorelText* text = _scoreGainText.Get()) text->SetText(SCORE_GAIN_TEXT_PREFIX + std::to_string(data->ScoreGain));

    if (_scoreGainSequence.IsActive()) _scoreGainSequence.Kill(true);
    _scoreGainSequence = engine::Tweens::CreateSequence();
    // The label stays fully opaque for the first 0.35 s so the number can be read. The fade then
    // takes 0.55 s and ends together with the rise at 0.9 s.
    _scoreGainSequence
        .Insert(0.0f, engine::Tweens::AnchorPosY(*rect, RISE_AMOUNT, RISE_DURATION).SetRelative().SetEase(engine::Ease::OutSine))
        .Insert(FADE_START_TIME, engine::Tweens::Fade(*group, 0.0f, FADE_DURATION).SetEase(engine::Ease::InQuad));
    _scoreGainSequence.SetLink(GetGameObject());
    auto wait = _scoreGainSequence.AwaitCompletion();
    co_await wait;
}

// The sequence is ended first, so it cannot move or fade the label again after the reset.
void LeaderboardScoreGainEffect::Stop() {
    if (_scoreGainSequence.IsActive()) _scoreGainSequence.Kill(false);
    if (engine::ui::RectTransform* rect = _scoreGainRectTransform.Get()) rect->SetLocalPosition({});
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(1.0f);
}

void LeaderboardScoreGainEffect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<LeaderboardScoreGainEffect>(pools, *this);
}

VorelText* LeaderboardScoreGainEffect::ScoreGainText() const { return _scoreGainText.Get(); }
engine::ui::CanvasGroup* LeaderboardScoreGainEffect::Group() const { return _canvasGroup.Get(); }
