/*
 * Flies one item icon from a world position to a target, with a bounce before it leaves and
 * sparkles trailing it. CreateInstance() builds the hidden icon and its particle child once, and
 * Play() can then run on the same instance again and again. Play() places and scales the icon,
 * bends the height curve for this flight, builds one tween sequence and waits for it to complete.
 * Stop() hides the icon and particles again, as CreateInstance() left them. The icon, particles
 * and sequence are members, so an instance runs one flight at a time.
 */
#include "ApplicationScope/Animations/BoosterCurrencyCollect.h"

#include <algorithm>
#include <cfloat>

#include "ApplicationScope/Animations/BoosterAnimationItemView.h"
#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/Animations/EffectSpace.h"
#include "ApplicationScope/Animations/ItemFlightCurves.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

BoosterCurrencyCollect& BoosterCurrencyCollect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("BoosterCurrencyCollect", &parent);
    auto& effect = object.AddComponent<BoosterCurrencyCollect>();
    BoosterAnimationItemView& view = BoosterAnimationItemView::Create(object, "ItemView", {ITEM_SIZE, ITEM_SIZE});
    // Zero scale keeps the icon invisible until Play() sets a real scale.
    view.GetTransform().SetLocalScale(engine::Vector3::Zero());
    effect._boosterAnimationItemView = &view;
    // A child of the icon, so the emitter travels with it. It stays inactive until Play() switches
    // it on.
    engine::GameObject& sparkle = engine::GameObject::Create("Sparkle", &view.GetGameObject());
    EffectBuilder::Particles settings;
    settings.loop = true;
    settings.rate = 40.0f;
    settings.speedMin = 0.0f;
    settings.speedMax = 0.3f;
    settings.color = engine::ui::Color::FromBytes(255, 236, 150);
    settings.sortingLayer = ToLayerName(UISortingLayer::Animation);
    effect._particleSystem = &EffectBuilder::AddParticles(sparkle, settings);
    sparkle.SetActive(false);
    effect._moveXCurve = ItemFlightCurves::MoveX();
    effect._moveYCurve = ItemFlightCurves::MoveY();
    effect._moveZCurve = ItemFlightCurves::MoveZ();
    return effect;
}

// Alters the member curve for this flight's start and target heights. It has to run before the
// curve is given to the vertical tween.
void BoosterCurrencyCollect::ApplyRiseAmount(float startY, float targetY) {
    ItemFlightCurves::ApplyRiseAmount(_moveYCurve, RISE_KEY_INDEX, RISE_AMOUNT, startY, targetY);
}

engine::Routine BoosterCurrencyCollect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<BoosterCurrencyCollectVFXData>(visualFXData);
    BoosterAnimationItemView* view = _boosterAnimationItemView.Get();
    // Null data, data of another effect's type or a destroyed icon ends the routine at once, with
    // nothing moved or started.
    if (!data || view == nullptr) co_return;
    engine::Transform& own = GetTransform();
    if (data->SetLayerAction) data->SetLayerAction(own, data->SortingLayer, true);
    own.SetLocalRotationZ(0.0f);
    // The old sequence is ended before its handle is overwritten; otherwise its tweens would keep
    // driving the same transform as the new ones.
    if (_boosterCollectSequence.IsActive()) _boosterCollectSequence.Kill(true);
    _boosterCollectSequence = engine::Tweens::CreateSequence();

    engine::Transform& item = view->GetTransform();
    item.SetPosition(data->StartWorldPosition);
    // The sprite must be set before the width is measured below, because the fitted width depends
    // on its aspect ratio.
    view->Initialize(data->ItemSprite);
    engine::ui::ParticleSystem* particles = _particleSystem.Get();
    if (particles != nullptr) particles->GetGameObject().SetActive(true);

    engine::Transform* target = data->TargetTransform.Get();
    // With the target gone, the icon's own position is used. It was set to the start just above,
    // so the icon bounces and then stays in place.
    const engine::Vector3 targetPosition = target != nullptr ? EffectSpace::PositionIn(item, *target) : item.Position();
    const bool hasSourceWidth = data->SourceWorldWidth > 0.0f;
    float scale = data->ItemScale;
    if (hasSourceWidth) {
        const float fitted = view->GetFittedSpriteWorldWidthAtUnitScale();
        // Matches the icon to the width of its source: a source 3 units wide and a sprite fitted
        // to 1.5 give scale 2. A fitted width near zero keeps ItemScale and avoids dividing by it.
        if (fitted > FLT_EPSILON) scale = data->SourceWorldWidth / fitted;
        item.SetLocalScale(engine::Vector3::One() * scale);
    } else {
        // No source width to match: the icon starts at a multiple of its scale and the first tween
        // below brings it to scale itself.
        item.SetLocalScale(engine::Vector3::One() * (scale * APPEAR_SCALE_MULTIPLIER));
    }
    ApplyRiseAmount(data->StartWorldPosition.y, targetPosition.y);

    engine::Sequence& sequence = _boosterCollectSequence;
    if (data->StartDelay > 0.0f) sequence.AppendInterval(data->StartDelay);
    // With a source width the icon already has its final scale, so this step is left out and the
    // bounce comes first.
    if (!hasSourceWidth)
        sequence.Append(engine::Tweens::Scale(item, scale, APPEAR_SCALE_DOWN_DURATION).SetEase(engine::Ease::InSine));
    // Appended tweens run one after another, while the joined ones run together with MoveX. The
    // bounce therefore ends before the flight begins, and the three axes share MOVE_DURATION but
    // follow separate curves.
    sequence
        .Append(engine::Tweens::Scale(item, scale * SCALE_UP_MULTIPLIER2, BOUNCE_SCALE_UP_DURATION).SetEase(engine::Ease::InSine))
        .Append(engine::Tweens::Scale(item, scale, BOUNCE_SCALE_DOWN_DURATION).SetEase(engine::Ease::OutSine))
        .Append(engine::Tweens::MoveX(item, targetPosition.x, MOVE_DURATION).SetEase(_moveXCurve))
        .Join(engine::Tweens::MoveY(item, targetPosition.y, MOVE_DURATION).SetEase(_moveYCurve))
        .Join(engine::Tweens::MoveZ(item, targetPosition.z, MOVE_DURATION).SetEase(_moveZCurve));
    // The sparkles start together with the bounce. With StartDelay 0.5 and a source width that is
    // 0.5 s; without one, APPEAR_SCALE_DOWN_DURATION is added. A negative delay counts as zero,
    // matching the interval skipped above.
    const float sparkleAt = std::max(0.0f, data->StartDelay) + (hasSourceWidth ? 0.0f : APPEAR_SCALE_DOWN_DURATION);
    // The callback fires later, when the particle system may already be destroyed, so it holds a
    // weak reference and checks it.
    engine::WeakRef<engine::ui::ParticleSystem> sparkle = particles;
    sequence.InsertCallback(sparkleAt, [sparkle] {
        if (auto* system = sparkle.Get()) system->Play(true);
    });
    sequence.SetLink(GetGameObject());
    // The routine resumes only after the sequence, so a caller awaiting Play() waits for the whole
    // flight, start delay included.
    auto wait = sequence.AwaitCompletion();
    co_await wait;
}

void BoosterCurrencyCollect::Stop() {
    if (BoosterAnimationItemView* view = _boosterAnimationItemView.Get()) {
        view->GetTransform().SetLocalPosition({});
        // Back to the zero scale of a new instance, so the icon does not show before the next
        // Play().
        view->GetTransform().SetLocalScale(engine::Vector3::Zero());
    }
    if (_boosterCollectSequence.IsActive()) _boosterCollectSequence.Kill(false);
    if (engine::ui::ParticleSystem* particles = _particleSystem.Get()) {
        particles->Stop(true);
        particles->GetGameObject().SetActive(false);
    }
}

void BoosterCurrencyCollect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<BoosterCurrencyCollect>(pools, *this);
}

BoosterAnimationItemView* BoosterCurrencyCollect::ItemView() const { return _boosterAnimationItemView.Get(); }
