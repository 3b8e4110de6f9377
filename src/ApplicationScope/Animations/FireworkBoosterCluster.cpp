/*
 * Moves one coloured spark with a trail from its parent's position to a letter. CreateOn builds it
 * inactive; Play shows it and adds its tweens to a sequence that the caller owns, together with a
 * callback that hides the tip and reports the arrival. Stop and Reset touch only the visuals and
 * the position, so the caller has to kill the sequence itself to end a flight early.
 */
#include "ApplicationScope/Animations/FireworkBoosterCluster.h"

#include <cmath>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr const char* SORTING_LAYER = "UpperOverlay";
const engine::ui::Color CLUSTER_COLORS[] = {
    engine::ui::Color::FromBytes(255, 120, 120), engine::ui::Color::FromBytes(255, 210, 90),
    engine::ui::Color::FromBytes(120, 220, 255), engine::ui::Color::FromBytes(170, 255, 140),
    engine::ui::Color::FromBytes(230, 150, 255)};
}  // namespace

const engine::AnimationCurve& FireworkBoosterCluster::MoveYCurve() {
    static const engine::AnimationCurve curve{{0.0f, 0.0023498535f, 0.47094023f, 0.47094023f},
                                              {0.9984131f, 0.9929085f, 1.6440104f, 1.6440104f}};
    return curve;
}

FireworkBoosterCluster& FireworkBoosterCluster::CreateOn(engine::GameObject& parent, int index) {
    engine::GameObject& object = engine::GameObject::Create("Cluster", &parent);
    auto& cluster = object.AddComponent<FireworkBoosterCluster>();
    // The index wraps around the five colours: 6 gives 6 % 5 = 1, the second one. The unsigned
    // cast keeps the result inside the array for a negative index too.
    const engine::ui::Color color = CLUSTER_COLORS[static_cast<size_t>(index) % std::size(CLUSTER_COLORS)];
    cluster._tipSpriteRenderer =
        &EffectBuilder::AddSprite(object, EffectBuilder::SPARK_SPRITE, {0.25f, 0.25f}, SORTING_LAYER, 42);
    cluster._tipSpriteRenderer->SetColor(color);
    EffectBuilder::Particles sparks;
    sparks.loop = true;
    sparks.rate = 70.0f;
    sparks.speedMin = 0.0f;
    sparks.speedMax = 0.3f;
    sparks.color = color;
    sparks.sortingLayer = SORTING_LAYER;
    sparks.sortingOrder = 41;
    cluster._particleSystem = &EffectBuilder::AddParticles(object, sparks);
    object.SetActive(false);
    return cluster;
}

void FireworkBoosterCluster::Play(engine::Sequence& sequence, TargetWordLetter* targetWordLetter, SoundManager* soundManager,
                                  std::function<void()> onComplete) {
    engine::Transform& own = GetTransform();
    // Back to the parent's position before start is read below; a reused cluster would otherwise
    // set off from the last letter it reached.
    own.SetLocalPosition({});
    GetGameObject().SetActive(true);
    if (auto* tip = _tipSpriteRenderer.Get()) tip->SetEnabled(true);
    if (auto* particles = _particleSystem.Get()) particles->Play();
    const engine::Vector3 start = own.Position();
    // The letter is dereferenced without a check, so callers must pass one that exists. Its
    // position is read once, and later movement is not followed.
    const engine::Vector3 target = targetWordLetter->GetLetterWorldPosition();
    const float dx = target.x - start.x;
    const float dy = target.y - start.y;
    // Duration grows with distance, so clusters share one average speed and nearer letters are
    // reached first. For dx = 3 and dy = 4 the distance is 5 and the flight takes 0.5 s. Depth is
    // left out.
    const float duration = FIREWORK_CLUSTER_MOVE_DURATION * std::sqrt(dx * dx + dy * dy);
    engine::WeakRef<FireworkBoosterCluster> self = this;
    sequence.Insert(0.0f, engine::Tweens::MoveX(own, target.x, duration).SetEase(engine::Ease::Linear))
        .Insert(0.0f, engine::Tweens::MoveY(own, target.y, duration).SetEase(MoveYCurve()))
        .InsertCallback(duration, [self, soundManager, onComplete = std::move(onComplete)] {
            FireworkBoosterCluster* cluster = self.Get();
            // Without the cluster, onComplete does not run either.
            if (cluster == nullptr) return;
            EffectBuilder::PlaySound(soundManager, SoundType::BoosterFireworkLetterHit);
            if (auto* tip = cluster->_tipSpriteRenderer.Get()) tip->SetEnabled(false);
            if (auto* particles = cluster->_particleSystem.Get()) particles->Stop(true);
            if (onComplete) onComplete();
        });
}

// Does not run onComplete. Deactivating the object matters because arrival hides only the tip and
// leaves the object active.
void FireworkBoosterCluster::Stop() {
    if (auto* particles = _particleSystem.Get()) particles->Stop(true);
    if (auto* tip = _tipSpriteRenderer.Get()) tip->SetEnabled(false);
    GetGameObject().SetActive(false);
}

void FireworkBoosterCluster::Reset() { GetTransform().SetLocalPosition({}); }
