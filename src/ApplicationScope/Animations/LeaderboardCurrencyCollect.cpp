/*
 * Builds and plays one token's flight as a single tween sequence: a double pop in place, then a
 * rise to a shared peak and a drop onto the target. Play places the token, starts the sparkle,
 * works out the peak and then awaits the sequence. It leaves the token standing on the target with
 * the sparkle running, so Stop is what hides both and makes the instance fit for another Play. The
 * view and particles are held through weak references and tested before use.
 */
#include "ApplicationScope/Animations/LeaderboardCurrencyCollect.h"

#include <algorithm>

#include "ApplicationScope/Animations/BoosterAnimationItemView.h"
#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/Animations/EffectSpace.h"
#include "ApplicationScope/Animations/ItemFlightCurves.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

LeaderboardCurrencyCollect& LeaderboardCurrencyCollect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("LeaderboardCurrencyCollect", &parent);
    auto& effect = object.AddComponent<LeaderboardCurrencyCollect>();
    BoosterAnimationItemView& view = BoosterAnimationItemView::Create(object, "Token", {ITEM_SIZE, ITEM_SIZE});
    view.Initialize(TOKEN_SPRITE);
    // Scale 0 keeps the token invisible until Play grows it; Stop puts it back to 0.
    view.GetTransform().SetLocalScale(engine::Vector3::Zero());
    effect._animationItemView = &view;
    // A child of the token, so the sparkle travels with it without a tween of its own. It stays
    // inactive until Play.
    engine::GameObject& sparkle = engine::GameObject::Create("Sparkle", &view.GetGameObject());
    EffectBuilder::Particles settings;
    settings.loop = true;
    settings.rate = 30.0f;
    settings.speedMin = 0.0f;
    settings.speedMax = 0.25f;
    settings.color = engine::ui::Color::FromBytes(255, 214, 90);
    settings.sortingLayer = ToLayerName(UISortingLayer::Animation);
    effect._particleSystem = &EffectBuilder::AddParticles(sparkle, settings);
    sparkle.SetActive(false);
    // Only x and z get a curve. Play makes the y move from two tweens, up to the peak and down to
    // the target.
    effect._moveXCurve = ItemFlightCurves::MoveX();
    effect._moveZCurve = ItemFlightCurves::MoveZ();
    return effect;
}

// The second modulo brings negative indices into range: -1 gives -1 % 6 = -1, then 5, the last
// point, and 7 gives 1. Without it the cast to size_t would turn a negative index into a huge one.
engine::Vector2 LeaderboardCurrencyCollect::GetSpawnLocalPosition(int index) {
    const int count = static_cast<int>(SPAWN_LOCAL_POSITIONS.size());
    return SPAWN_LOCAL_POSITIONS[static_cast<size_t>(((index % count) + count) % count)];
}

// Starts from targetY, so a target above all the spawn points still lies below the peak. With
// targetY 2.0 and the highest point at 1.5 the result is 2.25. Heights are compared directly in
// world y, while Play first converts the points into the token's space.
float LeaderboardCurrencyCollect::GetPeakY(const engine::ui::RectTransform& spawnArea, float targetY) {
    float highest = targetY;
    for (const engine::Vector2& point : SPAWN_LOCAL_POSITIONS) {
        highest = std::max(highest, spawnArea.TransformPoint({point.x, point.y, 0.0f}).y);
    }
    return highest + RISE_AMOUNT;
}

engine::Routine LeaderboardCurrencyCollect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<LeaderboardCurrencyCollectVFXData>(visualFXData);
    BoosterAnimationItemView* view = _animationItemView.Get();
    // Data of another type, or a destroyed view, ends the routine before anything has been
    // changed.
    if (!data || view == nullptr) co_return;
    engine::Transform& own = GetTransform();
    if (data->SetLayerAction) data->SetLayerAction(own, data->SortingLayer, true);
    own.SetLocalRotationZ(0.0f);
    if (_leaderboardCollectSequence.IsActive()) _leaderboardCollectSequence.Kill(true);
    _leaderboardCollectSequence = engine::Tweens::CreateSequence();

    engine::Transform& icon = view->GetTransform();
    engine::ui::RectTransform* spawnArea = data->SpawnArea.Get();
    // Positions are compared in the token's own space: the tile sits on another canvas.
    float peak = icon.Position().y + RISE_AMOUNT;
    if (spawnArea != nullptr) {
        // SpawnIndex wraps around the six points, so a seventh token starts where the first one
        // did. Without a spawn area the token starts from where it already is, and the peak
        // computed above stays valid.
        const engine::Vector2 local = GetSpawnLocalPosition(data->SpawnIndex);
        icon.SetPosition(EffectSpace::FromScreen(
            icon, EffectSpace::ToScreen(*spawnArea, spawnArea->TransformPoint({local.x, local.y, 0.0f}))));
    }
    icon.SetLocalScale(engine::Vector3::Zero());
    if (engine::ui::ParticleSystem* particles = _particleSystem.Get()) {
        particles->GetGameObject().SetActive(true);
        particles->Play(true);
    }
    const float scale = data->ItemScale;
    engine::Transform* target = data->TargetTransform.Get();
    // A missing target makes the token's own start the destination: x and z stay put, and y rises
    // and comes back. Must be read after the token is placed, or it would return to its old
    // position.
    const engine::Vector3 targetPosition = target != nullptr ? EffectSpace::PositionIn(icon, *target) : icon.Position();
    if (spawnArea != nullptr) {
        // Takes all six points, not only this token's own, so tokens with the same spawn area and
        // target turn at the same height wherever they pop out.
        float highest = targetPosition.y;
        for (const engine::Vector2& point : SPAWN_LOCAL_POSITIONS) {
            const engine::Vector3 world = spawnArea->TransformPoint({point.x, point.y, 0.0f});
            highest = std::max(highest, EffectSpace::FromScreen(icon, EffectSpace::ToScreen(*spawnArea, world)).y);
        }
        peak = highest + RISE_AMOUNT;
    }

    // 0.22 + 0.2 + 0.1 + 0.1 = 0.62 s, the length of the four appended scale tweens. The moves are
    // inserted at this time, so the flight begins just as the pop ends; a new scale step has to be
    // added to this sum too.
    const float popEnd =
        APPEAR_SCALE_UP_DURATION + APPEAR_SCALE_DOWN_DURATION + BOUNCE_SCALE_UP_DURATION + BOUNCE_SCALE_DOWN_DURATION;
    // 0.35 x 0.47 = 0.1645 s of rise, which leaves 0.1855 s for the drop. Both parts add up to
    // MOVE_DURATION, so y arrives together with x and z at 0.97 s.
    const float rise = MOVE_DURATION * RISE_DURATION_RATIO;
    // With ItemScale 1 the scale goes 0, 1.8, 1, 1.1, 1. OutSine up and InSine down on y make the
    // token slow down towards the peak and speed up away from it.
    _leaderboardCollectSequence
        .Append(
            engine::Tweens::Scale(icon, scale * APPEAR_SCALE_MULTIPLIER, APPEAR_SCALE_UP_DURATION).SetEase(engine::Ease::OutSine))
        .Append(engine::Tweens::Scale(icon, scale, APPEAR_SCALE_DOWN_DURATION).SetEase(engine::Ease::InSine))
        .Append(
            engine::Tweens::Scale(icon, scale * BOUNCE_SCALE_MULTIPLIER, BOUNCE_SCALE_UP_DURATION).SetEase(engine::Ease::InSine))
        .Append(engine::Tweens::Scale(icon, scale, BOUNCE_SCALE_DOWN_DURATION).SetEase(engine::Ease::OutSine))
        .Insert(popEnd, engine::Tweens::MoveX(icon, targetPosition.x, MOVE_DURATION).SetEase(_moveXCurve))
        .Insert(popEnd, engine::Tweens::MoveZ(icon, targetPosition.z, MOVE_DURATION).SetEase(_moveZCurve))
        .Insert(popEnd, engine::Tweens::MoveY(icon, peak, rise).SetEase(engine::Ease::OutSine))
        .Insert(popEnd + rise, engine::Tweens::MoveY(icon, targetPosition.y, MOVE_DURATION - rise).SetEase(engine::Ease::InSine));
    _leaderboardCollectSequence.SetLink(GetGameObject());
    auto wait = _leaderboardCollectSequence.AwaitCompletion();
    co_await wait;
}

// Also serves as Reset. Local position zero matters for a later Play without a spawn area, which
// starts from wherever the token was left.
void LeaderboardCurrencyCollect::Stop() {
    if (BoosterAnimationItemView* view = _animationItemView.Get()) {
        view->GetTransform().SetLocalPosition({});
        view->GetTransform().SetLocalScale(engine::Vector3::Zero());
    }
    if (_leaderboardCollectSequence.IsActive()) _leaderboardCollectSequence.Kill(false);
    if (engine::ui::ParticleSystem* particles = _particleSystem.Get()) {
        particles->Stop(true);
        particles->GetGameObject().SetActive(false);
    }
}

void LeaderboardCurrencyCollect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<LeaderboardCurrencyCollect>(pools, *this);
}

BoosterAnimationItemView* LeaderboardCurrencyCollect::ItemView() const { return _animationItemView.Get(); }
