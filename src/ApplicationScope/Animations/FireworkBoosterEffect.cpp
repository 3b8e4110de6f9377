/*
 * Launches a rocket with a trail and a shadow, bursts it, then sends clusters to the target
 * letters and reports each arrival. Play is a coroutine in two stages: it waits for _isLaunchDone,
 * which Burst sets from the launch sequence, then fills a second sequence with cluster flights and
 * waits for a shared counter to reach zero. The shadow's starting values are captured in
 * CreateInstance, drive its animation and are put back by Stop. The instance is reused, so Play
 * resets the flags and visuals before launching.
 */
#include "ApplicationScope/Animations/FireworkBoosterEffect.h"

#include <memory>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {
// Negative means down. SetShadowProgress negates it and subtracts the result, so at progress 1 the
// shadow is one unit lower: from -0.2 to -1.2 in local y.
constexpr float FIREWORK_SHADOW_Y_OFFSET = -1.0f;

const engine::AnimationCurve& ShadowYOffsetCurve() {
    static const engine::AnimationCurve curve{{0.0f, 0.0018182397f, 2.3807104f, 2.3807104f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    return curve;
}
// A factor on the initial scale, not a scale of its own: the shadow shrinks to half its size
// during the rise.
const engine::AnimationCurve& ShadowScaleCurve() {
    static const engine::AnimationCurve curve{{0.0f, 1.0f}, {1.0f, 0.5f}};
    return curve;
}
// A factor on the initial alpha. With the shadow's 0.35 it ends at 0.35 * 0.1 = 0.035, almost
// invisible.
const engine::AnimationCurve& ShadowAlphaCurve() {
    static const engine::AnimationCurve curve{{0.0f, 1.0f}, {1.0f, 0.1f}};
    return curve;
}
}  // namespace

const engine::AnimationCurve& FireworkBoosterEffect::FireworkMoveCurve() {
    static const engine::AnimationCurve curve{{0.0f, 0.0f, 1.3507107f, 1.3507107f}, {1.0f, 1.0f, 0.4334204f, 0.4334204f}};
    return curve;
}

FireworkBoosterEffect& FireworkBoosterEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("FireworkBoosterEffect", &parent);
    auto& effect = object.AddComponent<FireworkBoosterEffect>();
    engine::GameObject& rocket = engine::GameObject::Create("Rocket", &object);
    // Sorting orders stack the parts: shadow 38, trail 39, rocket 40, blast and cluster trails 41,
    // cluster tips 42. A new part needs a place in this order.
    effect._tipSpriteRenderer = &EffectBuilder::AddSprite(rocket, EffectBuilder::SPARK_SPRITE, {0.4f, 0.4f}, SORTING_LAYER, 40);
    effect._tipSpriteRenderer->SetColor(engine::ui::Color::FromBytes(255, 200, 120));
    engine::GameObject& shadow = engine::GameObject::Create("Shadow", &object);
    shadow.GetTransform().SetLocalPosition({0.15f, -0.2f, 0.0f});
    effect._shadowSpriteRenderer =
        &EffectBuilder::AddSprite(shadow, EffectBuilder::SPARK_SPRITE, {0.4f, 0.4f}, SORTING_LAYER, 38);
    effect._shadowSpriteRenderer->SetColor({0.0f, 0.0f, 0.0f, 0.35f});
    // Captured after the shadow is fully set up. SetShadowProgress computes from these values and
    // Stop restores them, so changing the shadow's setup below this point would be undone on the
    // first flight.
    effect._shadowInitialLocalPosition = shadow.GetTransform().LocalPosition();
    effect._shadowInitialLocalScale = shadow.GetTransform().LocalScale();
    effect._shadowInitialColor = effect._shadowSpriteRenderer->GetColor();

    engine::GameObject& trail = engine::GameObject::Create("Trail", &object);
    EffectBuilder::Particles trailSparks;
    trailSparks.loop = true;
    trailSparks.rate = 90.0f;
    trailSparks.speedMin = 0.0f;
    trailSparks.speedMax = 0.5f;
    trailSparks.gravity = 1.0f;
    trailSparks.color = engine::ui::Color::FromBytes(255, 190, 90);
    trailSparks.sortingLayer = SORTING_LAYER;
    trailSparks.sortingOrder = 39;
    effect._particleSystem = &EffectBuilder::AddParticles(trail, trailSparks);

    engine::GameObject& blast = engine::GameObject::Create("Blast", &object);
    EffectBuilder::Particles blastSparks;
    blastSparks.burst = 60;
    blastSparks.duration = 0.1f;
    blastSparks.speedMin = 1.5f;
    blastSparks.speedMax = 4.0f;
    blastSparks.lifetimeMin = 0.4f;
    blastSparks.lifetimeMax = 0.8f;
    blastSparks.gravity = 2.0f;
    blastSparks.color = engine::ui::Color::FromBytes(255, 230, 160);
    blastSparks.sortingLayer = SORTING_LAYER;
    blastSparks.sortingOrder = 41;
    effect._blastParticleSystem = &EffectBuilder::AddParticles(blast, blastSparks);

    // The loop index also selects the cluster's colour. Clusters are children of the effect, so
    // they set off from wherever the rocket has stopped.
    for (int i = 0; i < CLUSTER_COUNT; ++i) effect._clusters.emplace_back(&FireworkBoosterCluster::CreateOn(object, i));
    return effect;
}

void FireworkBoosterEffect::SetShadowProgress(float progress) {
    auto* shadow = _shadowSpriteRenderer.Get();
    if (shadow == nullptr) return;
    engine::Transform& transform = shadow->GetTransform();
    // Starts from the captured values rather than the current ones, so repeated calls do not add
    // up and progress can be set in any order.
    engine::Vector3 position = _shadowInitialLocalPosition;
    position.y -= -FIREWORK_SHADOW_Y_OFFSET * ShadowYOffsetCurve().Evaluate(progress);
    transform.SetLocalPosition(position);
    transform.SetLocalScale(_shadowInitialLocalScale * ShadowScaleCurve().Evaluate(progress));
    engine::ui::Color color = _shadowInitialColor;
    color.a = _shadowInitialColor.a * ShadowAlphaCurve().Evaluate(progress);
    shadow->SetColor(color);
}

void FireworkBoosterEffect::Burst() {
    // Allows one burst per flight; Play clears the flag for the next one.
    if (_hasBurst) return;
    _hasBurst = true;
    // Releases the first wait in Play, which then sends out the clusters.
    _isLaunchDone = true;
    EffectBuilder::PlaySound(GetSoundManager(), SoundType::BoosterFireworksExplode);
    if (auto* tip = _tipSpriteRenderer.Get()) tip->SetEnabled(false);
    if (auto* shadow = _shadowSpriteRenderer.Get()) shadow->SetEnabled(false);
    if (auto* trail = _particleSystem.Get()) trail->Stop(true);
    if (auto* blast = _blastParticleSystem.Get()) blast->Play();
}

engine::Routine FireworkBoosterEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<FireworkBoosterEffectData>(visualFXData);
    // With no letters the rocket is not launched at all.
    if (!data || data->TargetWordLetters.empty()) co_return;
    // Hides clusters left active by an earlier flight, since arrival does not deactivate them.
    for (auto& cluster : _clusters) {
        if (auto* c = cluster.Get()) c->Stop();
    }
    engine::Transform& own = GetTransform();
    own.SetPosition({0.0f, FIREWORK_START_Y_POSITION, 0.0f});
    own.SetLocalScale(engine::Vector3::One());
    GetGameObject().SetActive(true);
    // Both flags are still true after an earlier flight. Left so, the first wait would end at once
    // and Burst would return without doing anything.
    _isLaunchDone = false;
    _hasBurst = false;
    if (auto* trail = _particleSystem.Get()) trail->Play();
    if (auto* tip = _tipSpriteRenderer.Get()) tip->SetEnabled(true);
    if (auto* shadow = _shadowSpriteRenderer.Get()) shadow->SetEnabled(true);
    // Puts the shadow in its starting pose now, instead of showing the previous one until the
    // tween first updates.
    SetShadowProgress(0.0f);

    EffectBuilder::PlaySound(GetSoundManager(), SoundType::BoosterFireworksLaunch);
    engine::WeakRef<FireworkBoosterEffect> self = this;
    _launchSequence = engine::Tweens::CreateSequence();
    // The rocket climbs 10.75 units, from -7 to 3.75, in 0.75 s. Burst runs at the end of the
    // climb, and the appended 0.01 s brings the sequence to 0.76 s. The virtual tween covers the
    // same 0.75 s with linear progress, leaving the easing to the shadow's own curves.
    _launchSequence
        .Insert(
            0.0f,
            engine::Tweens::Move(own, {0.0f, FIREWORK_END_Y_POSITION, 0.0f}, FIREWORK_MOVE_DURATION).SetEase(FireworkMoveCurve()))
        .InsertCallback(FIREWORK_MOVE_DURATION,
                        [self] {
                            if (auto* effect = self.Get()) effect->Burst();
                        })
        .Insert(0.0f, engine::Tweens::Virtual(0.0f, 1.0f, FIREWORK_MOVE_DURATION,
                                              [self](float progress) {
                                                  if (auto* effect = self.Get()) effect->SetShadowProgress(progress);
                                              })
                          .SetEase(engine::Ease::Linear)
                          .SetTarget(GetGameObject()))
        .AppendInterval(FIREWORK_POST_MOVE_INTERVAL);
    _launchSequence.SetLink(GetGameObject());
    // The null test ends the wait if the effect is destroyed during the launch, when nothing would
    // set the flag any more.
    auto launched = engine::WaitUntil([self] { return self.Get() == nullptr || self->_isLaunchDone; });
    co_await launched;

    // Every promised letter is reached: past the clusters, a letter is reached with the burst.
    auto pending = std::make_shared<int>(0);
    auto onReached = data->OnParticleReachedTarget;
    _clustersMoveSequence = engine::Tweens::CreateSequence();
    bool anyFlight = false;
    for (size_t i = 0; i < data->TargetWordLetters.size(); ++i) {
        TargetWordLetter* letter = data->TargetWordLetters[i].Get();
        // Letters and clusters are paired by index. With five clusters and seven letters, letters
        // 0 to 4 get a flight, while 5 and 6 are reported at once below.
        FireworkBoosterCluster* cluster = i < _clusters.size() ? _clusters[i].Get() : nullptr;
        // A letter that no longer exists is neither counted nor reported, and its cluster stays
        // unused.
        if (letter == nullptr) continue;
        if (cluster == nullptr) {
            if (onReached) onReached(letter);
            continue;
        }
        // Counted before the flight is added, so each arrival callback has its own increment to
        // take back.
        ++*pending;
        anyFlight = true;
        engine::WeakRef<TargetWordLetter> target = letter;
        cluster->Play(_clustersMoveSequence, letter, GetSoundManager(), [pending, onReached, target] {
            // Lowered even when the letter has gone in the meantime; otherwise the final wait
            // would keep waiting for it.
            --*pending;
            if (TargetWordLetter* reached = target.Get(); reached != nullptr && onReached) onReached(reached);
        });
    }
    if (anyFlight) {
        _clustersMoveSequence.SetLink(GetGameObject());
    } else {
        // No tween was added, so the empty sequence is dropped. The counter is still 0, and the
        // wait below depends on the launch sequence alone.
        _clustersMoveSequence.Kill();
    }
    auto landed = engine::WaitUntil([self, pending] {
        FireworkBoosterEffect* effect = self.Get();
        return effect == nullptr || (*pending <= 0 && !effect->_launchSequence.IsActive());
    });
    co_await landed;
}

void FireworkBoosterEffect::Stop() {
    // Killed without completing, so the arrival callbacks in this sequence are not run.
    if (_clustersMoveSequence.IsActive()) _clustersMoveSequence.Kill(false);
    for (auto& cluster : _clusters) {
        if (auto* c = cluster.Get()) c->Stop();
    }
    // Completing the launch can run Burst and move the shadow to its final pose, so the hiding and
    // restoring below has to come after it.
    if (_launchSequence.IsActive()) _launchSequence.Kill(true);
    if (auto* tip = _tipSpriteRenderer.Get()) tip->SetEnabled(false);
    if (auto* shadow = _shadowSpriteRenderer.Get()) {
        shadow->SetEnabled(false);
        shadow->GetTransform().SetLocalPosition(_shadowInitialLocalPosition);
        shadow->GetTransform().SetLocalScale(_shadowInitialLocalScale);
        shadow->SetColor(_shadowInitialColor);
    }
    if (auto* trail = _particleSystem.Get()) trail->Stop(true);
    GetTransform().SetLocalScale(engine::Vector3::One());
}

void FireworkBoosterEffect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<FireworkBoosterEffect>(pools, *this);
}

void FireworkBoosterEffect::Reset() {
    Stop();
    for (auto& cluster : _clusters) {
        if (auto* c = cluster.Get()) c->Reset();
    }
    // Has to follow Stop, which can itself start the blast by completing the launch.
    if (auto* blast = _blastParticleSystem.Get()) blast->Stop(true, true);
    if (auto* trail = _particleSystem.Get()) trail->Clear();
}
