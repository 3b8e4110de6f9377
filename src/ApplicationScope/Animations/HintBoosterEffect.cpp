/*
 * Flies a spark with a trail from a given point to a letter and reports the landing. Play keeps
 * the callback in _onMoveComplete and starts a sequence that runs Hit on arrival. Stop still
 * delivers a callback that is waiting, while Reset drops it and kills the sequence without
 * completing it. Hit, Stop and Reset agree through _onMoveComplete: once it is empty, there is
 * nothing left to report.
 */
#include "ApplicationScope/Animations/HintBoosterEffect.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

// Shapes the vertical movement only. Horizontal movement is linear over the same 0.55 s, which is
// what turns the path into an arc.
const engine::AnimationCurve& HintBoosterEffect::HintMoveYCurve() {
    static const engine::AnimationCurve curve{{-0.0031166077f, -0.0023498535f, 1.821745f, 1.821745f},
                                              {0.9984131f, 0.9929085f, 0.23833404f, 0.23833404f}};
    return curve;
}

HintBoosterEffect& HintBoosterEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("HintBoosterEffect", &parent);
    auto& effect = object.AddComponent<HintBoosterEffect>();
    engine::GameObject& tip = engine::GameObject::Create("Tip", &object);
    effect._tipSpriteRenderer = &EffectBuilder::AddSprite(tip, EffectBuilder::SPARK_SPRITE, {0.35f, 0.35f}, SORTING_LAYER, 40);
    effect._tipSpriteRenderer->SetColor(engine::ui::Color::FromBytes(255, 240, 150));
    engine::GameObject& trail = engine::GameObject::Create("Trail", &object);
    EffectBuilder::Particles sparks;
    sparks.loop = true;
    sparks.rate = 80.0f;
    sparks.speedMin = 0.0f;
    sparks.speedMax = 0.4f;
    sparks.color = engine::ui::Color::FromBytes(255, 220, 110);
    sparks.sortingLayer = SORTING_LAYER;
    // One below the tip's 40, so the trail is drawn behind it.
    sparks.sortingOrder = 39;
    effect._particleSystem = &EffectBuilder::AddParticles(trail, sparks);
    return effect;
}

void HintBoosterEffect::Hit() {
    EffectBuilder::PlaySound(GetSoundManager(), SoundType::BoosterHintLetterHit);
    if (auto* tip = _tipSpriteRenderer.Get()) tip->SetEnabled(false);
    if (auto* particles = _particleSystem.Get()) particles->Stop(true);
    // The callback is taken out of the member before it runs, so it cannot be delivered twice. It
    // comes last, when the tip and trail are already off.
    if (auto landed = std::exchange(_onMoveComplete, {})) landed();
}

engine::Routine HintBoosterEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<HintBoosterEffectData>(visualFXData);
    if (!data) co_return;
    TargetWordLetter* letter = data->TargetWordLetter.Get();
    // Without a letter nothing is shown and OnMoveComplete does not run.
    if (letter == nullptr) co_return;
    engine::Transform& own = GetTransform();
    GetGameObject().SetActive(true);
    own.SetPosition(data->StartWorldPosition);
    // Hit and Reset both switch the tip off, so a reused instance has to switch it on again.
    if (auto* tip = _tipSpriteRenderer.Get()) tip->SetEnabled(true);
    if (auto* particles = _particleSystem.Get()) {
        // Removes sparks left from the previous flight, which would otherwise appear beside the
        // new one.
        particles->Clear();
        particles->Play();
    }
    EffectBuilder::PlaySound(GetSoundManager(), SoundType::BoosterHintLaunch);
    _onMoveComplete = data->OnMoveComplete;

    // Read once at launch; the spark does not follow a letter that moves afterwards.
    const engine::Vector3 target = letter->GetLetterWorldPosition();
    engine::WeakRef<HintBoosterEffect> self = this;
    _moveSequence = engine::Tweens::CreateSequence();
    // Hit runs at 0.55 s, and the appended interval of equal length makes the sequence 1.1 s. Play
    // therefore finishes 0.55 s after the landing.
    _moveSequence.Insert(0.0f, engine::Tweens::MoveX(own, target.x, HINT_MOVE_DURATION).SetEase(engine::Ease::Linear))
        .Insert(0.0f, engine::Tweens::MoveY(own, target.y, HINT_MOVE_DURATION).SetEase(HintMoveYCurve()))
        .InsertCallback(HINT_MOVE_DURATION,
                        [self] {
                            if (auto* effect = self.Get()) effect->Hit();
                        })
        .AppendInterval(HINT_MOVE_DURATION);
    _moveSequence.SetLink(GetGameObject());
    auto wait = _moveSequence.AwaitCompletion();
    co_await wait;
}

void HintBoosterEffect::Stop() {
    if (_moveSequence.IsActive()) _moveSequence.Kill(true);
    // Reached with a callback only if completing the sequence did not already run Hit.
    if (_onMoveComplete) Hit();
}

void HintBoosterEffect::ReturnToPool(ObjectPoolManager* pools) { BoardObjectPools::Return<HintBoosterEffect>(pools, *this); }

void HintBoosterEffect::Reset() {
    _onMoveComplete = {};
    // Not completed, unlike in Stop: completing could run Hit, which plays the landing sound even
    // without a callback.
    if (_moveSequence.IsActive()) _moveSequence.Kill(false);
    if (auto* tip = _tipSpriteRenderer.Get()) tip->SetEnabled(false);
    if (auto* particles = _particleSystem.Get()) particles->Stop(true, true);
}
