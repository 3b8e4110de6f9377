/*
 * Pops a currency icon up at a start point, bounces it and sends it to a target. CreateInstance
 * builds the icon view with a sparkle below it, Play runs one tween sequence on the view, and Stop
 * ends that sequence and shrinks the view to nothing. The sequence is kept in a member so that a
 * new Play or a Stop can reach a flight still running. It is the view that flies; the effect's own
 * transform is only turned upright and handed to the layer callback.
 */
#include "ApplicationScope/Animations/MenuViewCurrencyCollect.h"

#include "ApplicationScope/Animations/BoosterAnimationItemView.h"
#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/Animations/EffectSpace.h"
#include "ApplicationScope/Animations/ItemFlightCurves.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

// The parts are built under a new child of parent and the effect keeps only weak references to
// them, so later code has to check that they still exist.
MenuViewCurrencyCollect& MenuViewCurrencyCollect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("MenuViewCurrencyCollect", &parent);
    auto& effect = object.AddComponent<MenuViewCurrencyCollect>();
    BoosterAnimationItemView& view = BoosterAnimationItemView::Create(object, "ItemView", {ITEM_SIZE, ITEM_SIZE});
    // Scale 0 keeps the icon unseen until Play grows it; Stop goes back to the same state.
    view.GetTransform().SetLocalScale(engine::Vector3::Zero());
    effect._animationItemView = &view;
    engine::GameObject& sparkle = engine::GameObject::Create("Sparkle", &view.GetGameObject());
    EffectBuilder::Particles settings;
    settings.loop = true;
    settings.rate = 40.0f;
    settings.speedMin = 0.0f;
    settings.speedMax = 0.3f;
    settings.color = engine::ui::Color::FromBytes(255, 150, 90);
    settings.sortingLayer = ToLayerName(UISortingLayer::Animation);
    effect._particleSystem = &EffectBuilder::AddParticles(sparkle, settings);
    sparkle.SetActive(false);
    // The instance keeps its own curves, since ApplyRiseAmount rewrites its Y curve for the flight
    // at hand.
    effect._moveXCurve = ItemFlightCurves::MoveX();
    effect._moveYCurve = ItemFlightCurves::MoveY();
    effect._moveZCurve = ItemFlightCurves::MoveZ();
    return effect;
}

// An ease curve works in fractions of the way from start to target, so a fixed rise in world units
// is a different fraction for each distance. For a drop of 3 units, 0.05 is about 1/60 of the way,
// which is why both heights are needed.
void MenuViewCurrencyCollect::ApplyRiseAmount(float startY, float targetY) {
    ItemFlightCurves::ApplyRiseAmount(_moveYCurve, RISE_KEY_INDEX, RISE_AMOUNT, startY, targetY);
}

engine::Routine MenuViewCurrencyCollect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<MenuViewCurrencyCollectVFXData>(visualFXData);
    BoosterAnimationItemView* view = _animationItemView.Get();
    // Data of another class, or a lost view, ends the routine before anything is changed.
    if (!data || view == nullptr) co_return;
    engine::Transform& own = GetTransform();
    if (data->SetLayerAction) data->SetLayerAction(own, data->SortingLayer, true);
    own.SetLocalRotationZ(0.0f);
    // The old sequence must end before the pose is set below, or its tweens could overwrite it,
    // and before the handle is replaced, after which it could not be reached.
    if (_menuViewCollectSequence.IsActive()) _menuViewCollectSequence.Kill(true);
    _menuViewCollectSequence = engine::Tweens::CreateSequence();

    engine::Transform& item = view->GetTransform();
    item.SetPosition(data->StartWorldPosition);
    item.SetLocalScale(engine::Vector3::Zero());
    view->Initialize(data->ItemSprite);
    if (engine::ui::ParticleSystem* particles = _particleSystem.Get()) {
        particles->GetGameObject().SetActive(true);
        particles->Play(true);
    }
    const float scale = data->ItemScale;
    engine::Transform* target = data->TargetTransform.Get();
    // Without a target the icon flies to where it already is, so it bounces in place and the
    // sequence keeps its full length.
    const engine::Vector3 targetPosition = target != nullptr ? EffectSpace::PositionIn(item, *target) : item.Position();
    ApplyRiseAmount(data->StartWorldPosition.y, targetPosition.y);

    // Appended steps follow one another and the joined moves run together, one tween per axis so
    // that X, Y and Z can have their own curves. With an item scale of 1 the icon reaches 1.8 at
    // 0.22 s, 1 at 0.35 s, 1.1 at 0.45 s and 1 at 0.55 s, then flies until 0.85 s.
    _menuViewCollectSequence
        .Append(
            engine::Tweens::Scale(item, scale * APPEAR_SCALE_MULTIPLIER, APPEAR_SCALE_UP_DURATION).SetEase(engine::Ease::OutSine))
        .Append(engine::Tweens::Scale(item, scale, APPEAR_SCALE_DOWN_DURATION).SetEase(engine::Ease::InSine))
        .Append(engine::Tweens::Scale(item, scale * SCALE_UP_MULTIPLIER2, BOUNCE_SCALE_UP_DURATION).SetEase(engine::Ease::InSine))
        .Append(engine::Tweens::Scale(item, scale, BOUNCE_SCALE_DOWN_DURATION).SetEase(engine::Ease::OutSine))
        .Append(engine::Tweens::MoveX(item, targetPosition.x, MOVE_DURATION).SetEase(_moveXCurve))
        .Join(engine::Tweens::MoveY(item, targetPosition.y, MOVE_DURATION).SetEase(_moveYCurve))
        .Join(engine::Tweens::MoveZ(item, targetPosition.z, MOVE_DURATION).SetEase(_moveZCurve));
    _menuViewCollectSequence.SetLink(GetGameObject());
    auto wait = _menuViewCollectSequence.AwaitCompletion();
    co_await wait;
}

// Reset calls this too, so a pooled instance waits with its icon at the origin of its parent and
// at scale 0.
void MenuViewCurrencyCollect::Stop() {
    if (BoosterAnimationItemView* view = _animationItemView.Get()) {
        view->GetTransform().SetLocalPosition({});
        view->GetTransform().SetLocalScale(engine::Vector3::Zero());
    }
    if (_menuViewCollectSequence.IsActive()) _menuViewCollectSequence.Kill(false);
    if (engine::ui::ParticleSystem* particles = _particleSystem.Get()) {
        particles->Stop(true);
        particles->GetGameObject().SetActive(false);
    }
}

// The template argument names the pool, so it has to stay this class.
void MenuViewCurrencyCollect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<MenuViewCurrencyCollect>(pools, *this);
}
