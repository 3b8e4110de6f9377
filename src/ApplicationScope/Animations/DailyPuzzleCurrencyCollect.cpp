/*
 * Flies a gem image with a shadow and a spark trail from one transform to another. Play first
 * converts both end points into the space the effect lives in, then lays the whole flight out as
 * one tween sequence: a swell on the spot, a dip, a rise to the target, the hit, and a pause for
 * the sparks to fade. The sequence is the shared state: Play awaits it, Stop completes it so the
 * hit is still reported, and Reset cancels it first so that it is not.
 */
#include "ApplicationScope/Animations/DailyPuzzleCurrencyCollect.h"

#include <algorithm>
#include <cmath>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/Animations/EffectSpace.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {
// The gem swells and settles back in its first 0.45 s (the tween aims at 1.7 times the start).
const engine::AnimationCurve& FirstScaleCurve() {
    // Peaks at 0.35 after 40 % of the time and returns to 0. Towards a target of 1.7 times the
    // start that is 1 + 0.7 * 0.35 = 1.245 times at 0.18 s, and the gem is back at its start scale
    // when the flight begins.
    static const engine::AnimationCurve curve{{0.0f, 0.0f, 0.0f, 4.0f}, {0.4f, 0.35f, 0.0f, 0.0f}, {1.0f, 0.0f, -0.5f, 0.0f}};
    return curve;
}
const engine::AnimationCurve& MoveDownCurve() {
    // Fast at first and flat at the end, so the dip comes to rest at its lowest point.
    static const engine::AnimationCurve curve{{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    return curve;
}
const engine::AnimationCurve& MoveUpCurve() {
    // Flat at first and steep at the end: it picks up from the rest at the bottom of the dip and
    // accelerates into the target.
    static const engine::AnimationCurve curve{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.2f, 2.2f}};
    return curve;
}
}  // namespace

DailyPuzzleCurrencyCollect& DailyPuzzleCurrencyCollect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("DailyPuzzleCurrencyCollect", &parent);
    auto& effect = object.AddComponent<DailyPuzzleCurrencyCollect>();
    engine::ui::Image& shadow =
        EffectBuilder::AddImageChild(object, "Shadow", EffectBuilder::UI_GEM_SPRITE, {GEM_SIZE, GEM_SIZE});
    shadow.SetColor({0.0f, 0.0f, 0.0f, 0.2f});
    if (auto* rect = engine::ui::RectTransform::Of(shadow.GetGameObject())) rect->SetAnchoredPosition({6.0f, -10.0f});
    engine::ui::Image& image = EffectBuilder::AddImageChild(object, "Image", EffectBuilder::UI_GEM_SPRITE, {GEM_SIZE, GEM_SIZE});
    engine::GameObject& trail = engine::GameObject::Create("Trail", &object);
    EffectBuilder::Particles sparks;
    sparks.color = engine::ui::Color::FromBytes(150, 230, 255);
    sparks.loop = true;
    // With lifetimes of 0.3 to 0.55 s, at most about 40 * 0.55 = 22 sparks are alive at once.
    sparks.rate = 40.0f;
    sparks.speedMin = 0.0f;
    sparks.speedMax = 0.4f;
    sparks.lifetimeMin = 0.3f;
    sparks.lifetimeMax = 0.55f;
    sparks.sortingLayer = "Animation";
    effect._particleSystem = &EffectBuilder::AddParticles(trail, sparks);
    effect._imageObject = &image.GetGameObject();
    effect._shadowObject = &shadow.GetGameObject();
    return effect;
}

float DailyPuzzleCurrencyCollect::GetMoveDuration(engine::Vector3 start, engine::Vector3 target) {
    const float dx = target.x - start.x;
    const float dy = target.y - start.y;
    return std::clamp(CURRENCY_COLLECT_MOVE_DURATION_PER_DISTANCE * std::sqrt(dx * dx + dy * dy),
                      CURRENCY_COLLECT_MIN_MOVE_DURATION, CURRENCY_COLLECT_MAX_MOVE_DURATION);
}

engine::Routine DailyPuzzleCurrencyCollect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<DailyPuzzleCurrencyCollectVFXData>(visualFXData);
    if (!data) co_return;
    engine::Transform& own = GetTransform();
    own.SetLocalRotationZ(0.0f);
    engine::Transform* start = data->StartTransform.Get();
    // Must come before startPosition is read, since the duration is measured from where the gem
    // now stands. Without a start transform it flies from its present place.
    if (start != nullptr) own.SetPosition(EffectSpace::PositionIn(own, *start));
    engine::Transform* target = data->TargetTransform.Get();
    const engine::Vector3 startPosition = own.Position();
    // With no target the gem dips and comes back to where it started, so the hit is still
    // reported.
    const engine::Vector3 targetPosition = target != nullptr ? EffectSpace::PositionIn(own, *target) : startPosition;
    engine::Transform* source = data->SourceTransform.Get();
    const engine::Vector3 sourceScale = source != nullptr ? source->LocalScale() : engine::Vector3::One();
    const engine::Vector3 baseScale = sourceScale * CURRENCY_COLLECT_START_SCALE_MULTIPLIER;
    own.SetLocalScale(baseScale);
    // The previous flight hid both images at its hit, so a reused instance has to show them again.
    if (auto* image = _imageObject.Get()) image->SetActive(true);
    if (auto* shadow = _shadowObject.Get()) shadow->SetActive(true);
    if (auto* particles = _particleSystem.Get()) {
        particles->Clear();
        particles->Play();
    }

    // Distances are measured in the space the gem flies in.
    const float move = GetMoveDuration(startPosition, targetPosition);
    // The caps keep move - down and move - up from going negative. As move is at least 0.7, they
    // leave 0.22 and 0.3 unchanged for now.
    const float down = std::min(move, CURRENCY_COLLECT_MOVE_DOWN_DURATION);
    const float up = std::min(move, CURRENCY_COLLECT_SCALE_UP_DURATION);
    const float lead = CURRENCY_COLLECT_FIRST_SCALE_DURATION;
    const float moveDownAmount = EffectSpace::LengthIn(own, own, CURRENCY_COLLECT_MOVE_DOWN_AMOUNT);
    // The callbacks hold a weak reference and a copy of the hit function, so they need neither a
    // living effect nor the play data.
    engine::WeakRef<DailyPuzzleCurrencyCollect> self = this;
    auto onHit = data->OnComplete;
    _isDone = false;

    if (_coinCollectSequence.IsActive()) _coinCollectSequence.Kill(true);
    _coinCollectSequence = engine::Tweens::CreateSequence();
    // For a distance of 2.3, move is 0.805: the swell runs to 0.45 s, the dip to 0.67 s, and x, y
    // and the final shrink all end at 1.255 s, together with the hit. The two y tweens must not
    // overlap, as both drive the same coordinate. The end scale is absolute, unlike the others:
    // from a source scale of 1 the gem goes 1.6, 2.72, 0.85.
    _coinCollectSequence
        .Insert(0.0f, engine::Tweens::Scale(own, baseScale * CURRENCY_COLLECT_SCALE_UP_VALUE, lead).SetEase(FirstScaleCurve()))
        .Insert(lead, engine::Tweens::MoveX(own, targetPosition.x, move).SetEase(engine::Ease::InOutSine))
        .Insert(lead, engine::Tweens::MoveY(own, -moveDownAmount, down).SetRelative().SetEase(MoveDownCurve()))
        .Insert(lead + down, engine::Tweens::MoveY(own, targetPosition.y, move - down).SetEase(MoveUpCurve()))
        .Insert(lead, engine::Tweens::Scale(own, baseScale * CURRENCY_COLLECT_SCALE_UP_VALUE, up).SetEase(engine::Ease::OutSine))
        .Insert(lead + up,
                engine::Tweens::Scale(own, CURRENCY_COLLECT_END_SCALE_VALUE, move - up).SetEase(engine::Ease::InOutSine))
        .InsertCallback(lead + move,
                        [self, onHit] {
                            DailyPuzzleCurrencyCollect* effect = self.Get();
                            if (effect == nullptr) return;
                            if (onHit) onHit();
                            // Ends emission but lets the sparks already in the air fade, which is
                            // why the images are hidden one by one and the object stays active.
                            if (auto* particles = effect->_particleSystem.Get()) particles->Stop(false);
                            if (auto* image = effect->_imageObject.Get()) image->SetActive(false);
                            if (auto* shadow = effect->_shadowObject.Get()) shadow->SetActive(false);
                        })
        .InsertCallback(move + CURRENCY_COLLECT_COMPLETION_DELAY, [self] {
            // The delay counts from the start of the flight time without the lead, so this comes
            // 1.0 - 0.45 = 0.55 s after the hit, the longest life of a spark. Being the last
            // entry, it also sets when Play's wait ends.
            if (auto* effect = self.Get()) effect->_isDone = true;
        });
    // Ties the sequence to the object, so the tweens do not outlive the transform they move.
    _coinCollectSequence.SetLink(GetGameObject());
    auto wait = _coinCollectSequence.AwaitCompletion();
    co_await wait;
}

void DailyPuzzleCurrencyCollect::Stop() {
    if (_coinCollectSequence.IsActive()) _coinCollectSequence.Kill(true);
    if (auto* particles = _particleSystem.Get()) particles->Stop(true, true);
}

void DailyPuzzleCurrencyCollect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<DailyPuzzleCurrencyCollect>(pools, *this);
}

void DailyPuzzleCurrencyCollect::Reset() {
    // A flight returned early (a reset) must not report a landing.
    if (_coinCollectSequence.IsActive()) _coinCollectSequence.Kill(false);
    // The sequence is already dead here, so Stop skips its completing kill and just ends the
    // particles.
    Stop();
}
