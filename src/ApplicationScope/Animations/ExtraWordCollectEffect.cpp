/*
 * Flies a word from one transform to another as a text label with a spark trail, then reports the
 * arrival. CreateInstance builds the label and the emitter once, and Play reuses them for later
 * flights. Play stores the arrival callback in _onHit and starts a tween sequence whose timed
 * callback runs Hit. Stop can lead to Hit as well, so _onHit is emptied as it is used, and Reset
 * empties it before stopping.
 */
#include "ApplicationScope/Animations/ExtraWordCollectEffect.h"

#include <cmath>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/Animations/EffectSpace.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

// Eases only the vertical part of the flight. MoveX runs linearly over the same time, and the
// difference between the two bends the path; a linear curve here would give a straight line.
const engine::AnimationCurve& ExtraWordCollectEffect::MoveYCurve() {
    static const engine::AnimationCurve curve{{0.0f, 0.0f, -0.31536677f, -0.31536677f, 0.0f, 0.45903057f},
                                              {1.0f, 1.0f, 2.5507205f, 2.5507205f, 0.22009587f, 0.0f}};
    return curve;
}

const engine::AnimationCurve& ExtraWordCollectEffect::ScaleDownCurve() {
    static const engine::AnimationCurve curve{{0.0f, 0.0f, -0.12514864f, -0.12514864f}, {1.0f, 1.0f, 1.485632f, 1.485632f}};
    return curve;
}

ExtraWordCollectEffect& ExtraWordCollectEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("ExtraWordCollectEffect", &parent);
    auto& effect = object.AddComponent<ExtraWordCollectEffect>();
    engine::GameObject& textObject = engine::GameObject::CreateWith<engine::ui::RectTransform>("Text", &object);
    if (auto* rect = engine::ui::RectTransform::Of(textObject)) rect->SetSizeDelta({900.0f, 120.0f});
    auto& text = textObject.AddComponent<engine::ui::Text>();
    text.SetFontSize(FONT_SIZE);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(engine::ui::Color::White());
    text.SetRaycastTarget(false);
    engine::GameObject& sparks = engine::GameObject::Create("Sparks", &object);
    EffectBuilder::Particles settings;
    // Looping emission keeps the trail going for the whole flight, until Hit stops it. The sizes
    // and speeds set below are replaced in Play, where the layer's scale is known.
    settings.loop = true;
    settings.rate = 50.0f;
    settings.speedMin = SPARK_SPEED_MIN;
    settings.speedMax = SPARK_SPEED_MAX;
    settings.sizeMin = SPARK_SIZE_MIN;
    settings.sizeMax = SPARK_SIZE_MAX;
    settings.color = engine::ui::Color::FromBytes(255, 230, 120);
    settings.sortingLayer = "UIEffects";
    effect._particleSystem = &EffectBuilder::AddParticles(sparks, settings);
    effect._text = &text;
    return effect;
}

void ExtraWordCollectEffect::Hit() {
    // Emptied before the call, so a Stop that comes later, or from inside the callback, finds
    // nothing left to report.
    auto onHit = std::exchange(_onHit, {});
    if (auto* text = _text.Get()) text->GetGameObject().SetActive(false);
    if (auto* particles = _particleSystem.Get()) particles->Stop(true);
    if (onHit) onHit();
}

engine::Routine ExtraWordCollectEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<ExtraWordCollectAnimationData>(visualFXData);
    if (!data) co_return;
    engine::Transform* start = data->StartTransform.Get();
    engine::Transform* target = data->TargetTransform.Get();
    // Leaves before the object is shown, so neither OnSpawn nor OnHit runs when an end of the
    // flight is gone.
    if (start == nullptr || target == nullptr) co_return;
    GetGameObject().SetActive(true);
    engine::Transform& own = GetTransform();
    if (auto* text = _text.Get()) {
        text->GetGameObject().SetActive(true);
        text->SetText(engine::text::Utf16ToUtf8(data->ExtraWord));
    }
    if (auto* particles = _particleSystem.Get()) {
        // Particles live in world units, not canvas units: on a camera canvas one canvas unit is
        // a tiny fraction of a world unit, so the canvas-sized sparks are scaled by the layer.
        const engine::Transform* layer = GetTransform().Parent();
        // With a parent scale of 0.01 the sparks become 0.08 to 0.16 in size and 0.1 to 0.4 in
        // speed. The absolute value keeps them positive under a mirrored parent.
        const float unit = layer != nullptr ? std::abs(layer->LossyScale().x) : 1.0f;
        particles->SetStartSize(SPARK_SIZE_MIN * unit, SPARK_SIZE_MAX * unit);
        particles->SetStartSpeed(SPARK_SPEED_MIN * unit, SPARK_SPEED_MAX * unit);
        particles->Play();
    }
    // Where the start is seen on screen, in the interface layer's space.
    own.SetPosition(EffectSpace::PositionIn(own, *start));
    _onHit = data->OnHit;
    if (data->OnSpawn) data->OnSpawn();
    EffectBuilder::PlaySound(GetSoundManager(), SoundType::BonusWord);

    const engine::Vector3 targetPosition = EffectSpace::PositionIn(own, *target);
    engine::WeakRef<ExtraWordCollectEffect> self = this;
    own.SetLocalScale(engine::Vector3::One() * PEAK_SCALE_VALUE);
    if (_moveSequence.IsActive()) _moveSequence.Kill(true);
    _moveSequence = engine::Tweens::CreateSequence();
    // Both moves and the shrink from 1.7 to 0.8 end at 0.55 s, when Hit runs. The appended second
    // makes the sequence 1.55 s long, so Play stays suspended for a while after the text is
    // hidden.
    _moveSequence.Insert(0.0f, engine::Tweens::MoveX(own, targetPosition.x, MOVE_DURATION).SetEase(engine::Ease::Linear))
        .Insert(0.0f, engine::Tweens::MoveY(own, targetPosition.y, MOVE_DURATION).SetEase(MoveYCurve()))
        .Insert(0.0f, engine::Tweens::Scale(own, END_SCALE_VALUE, MOVE_DURATION).SetEase(ScaleDownCurve()))
        .InsertCallback(MOVE_DURATION,
                        [self] {
                            if (auto* effect = self.Get()) effect->Hit();
                        })
        .AppendInterval(RETURN_TO_POOL_DELAY);
    _moveSequence.SetLink(GetGameObject());
    auto wait = _moveSequence.AwaitCompletion();
    co_await wait;
}

void ExtraWordCollectEffect::Stop() {
    if (_moveSequence.IsActive()) _moveSequence.Kill(true);
    // A Hit already run by the completed sequence has emptied _onHit, so this covers only a
    // callback that is still waiting.
    if (_onHit) Hit();
}

void ExtraWordCollectEffect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<ExtraWordCollectEffect>(pools, *this);
}

void ExtraWordCollectEffect::Reset() {
    // Must come before Stop, which would otherwise run the callback for a flight that is being
    // discarded.
    _onHit = {};
    Stop();
    if (auto* particles = _particleSystem.Get()) particles->Clear();
}
