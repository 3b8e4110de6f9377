/*
 * Flies an item with a drop shadow from a start transform to a target, matching its width to the
 * source at the beginning and to the target at the end. The effect's root is put at the start and
 * stays there, while a child view holding both images bounces, dips and travels. Play measures the
 * widths, calls PrepareForSpawn to put the view into its starting state, then lays the tweens out
 * on one timeline whose last entry is the hit callback. Reset ends the sequence and makes the view
 * invisible again.
 */
#include "ApplicationScope/Animations/WeekendEventItemCollect.h"

#include <cfloat>
#include <cmath>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/Animations/EffectSpace.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {
// White with no alpha, so the fade to full white changes the alpha alone and never tints the
// sprite.
constexpr engine::ui::Color INITIAL_ITEM_COLOR{1.0f, 1.0f, 1.0f, 0.0f};
// The shadow shows the item's sprite tinted black; it too fades in by alpha alone.
constexpr engine::ui::Color INITIAL_SHADOW_COLOR{0.0f, 0.0f, 0.0f, 0.0f};
constexpr engine::ui::Color SHADOW_FINAL_COLOR{0.0f, 0.0f, 0.0f, WeekendEventItemCollect::ITEM_SHADOW_FINAL_ALPHA};
// In canvas units, to the right and down. The shadow is a child of the view, so the offset grows
// and shrinks with the item.
constexpr engine::Vector2 SHADOW_OFFSET{6.0f, -8.0f};
}  // namespace

WeekendEventItemCollect& WeekendEventItemCollect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("WeekendEventItemCollect", &parent);
    auto& effect = object.AddComponent<WeekendEventItemCollect>();
    engine::GameObject& view = engine::GameObject::CreateWith<engine::ui::RectTransform>("ItemView", &object);
    if (auto* rect = engine::ui::RectTransform::Of(view)) rect->SetSizeDelta({ITEM_SIZE, ITEM_SIZE});
    engine::ui::Image& shadow = EffectBuilder::AddImageChild(view, "Shadow", "", {ITEM_SIZE, ITEM_SIZE});
    if (auto* rect = engine::ui::RectTransform::Of(shadow.GetGameObject())) rect->SetAnchoredPosition(SHADOW_OFFSET);
    engine::ui::Image& image = EffectBuilder::AddImageChild(view, "Image", "", {ITEM_SIZE, ITEM_SIZE});
    effect._itemView = &view;
    effect._itemImage = &image;
    effect._itemShadowImage = &shadow;
    // Scale 0 and clear colours keep a fresh instance invisible until Play.
    effect.PrepareForSpawn(0.0f);
    return effect;
}

// Finds the view scale that makes the item as wide as the reference. An item 1.1 wide at scale 1
// and a reference of 0.55 give 0.5. A reference of zero or less means no width is known, and a
// near-zero item width would make the division blow up, so both give the fallback.
float WeekendEventItemCollect::GetItemScale(float itemWorldWidth, float referenceWorldWidth, float fallbackScale) {
    if (referenceWorldWidth <= 0.0f || itemWorldWidth <= FLT_EPSILON) return fallbackScale;
    return referenceWorldWidth / itemWorldWidth;
}

// Reads the parent's scale and leaves out the effect's own, so it holds only while the effect's
// local scale is 1, as Play sets it. A parent scale of 0.01 gives 1.1. The absolute value keeps
// the width positive under a mirrored parent.
float WeekendEventItemCollect::GetItemWorldWidthAtUnitViewScale() const {
    const engine::Transform* parent = GetTransform().Parent();
    return ITEM_SIZE * (parent != nullptr ? std::abs(parent->LossyScale().x) : 1.0f);
}

void WeekendEventItemCollect::PrepareForSpawn(float startScale) {
    if (auto* view = _itemView.Get()) {
        view->GetTransform().SetLocalScale(engine::Vector3::One() * startScale);
        // A flight leaves the view at the target, so it has to be brought back to the root before
        // the next one.
        if (auto* rect = engine::ui::RectTransform::Of(*view)) rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (auto* image = _itemImage.Get()) image->SetColor(INITIAL_ITEM_COLOR);
    if (auto* shadow = _itemShadowImage.Get()) shadow->SetColor(INITIAL_SHADOW_COLOR);
}

engine::Routine WeekendEventItemCollect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<WeekendEventItemCollectVFXData>(visualFXData);
    if (!data) co_return;
    engine::Transform& own = GetTransform();
    // Called first, so the positions and widths below are measured after whatever it does to the
    // transform.
    if (data->SetLayerAction) data->SetLayerAction(own, data->SortingLayer, true);
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
    engine::Transform* start = data->StartTransform.Get();
    // With no start transform the effect plays from wherever its root already is.
    if (start != nullptr) own.SetPosition(EffectSpace::PositionIn(own, *start));

    // The old flight has to end before PrepareForSpawn, or its tweens could overwrite the starting
    // state.
    if (_itemCollectSequence.IsActive()) _itemCollectSequence.Kill(true);
    _itemCollectSequence = engine::Tweens::CreateSequence();
    auto* image = _itemImage.Get();
    auto* shadow = _itemShadowImage.Get();
    engine::GameObject* view = _itemView.Get();
    if (image != nullptr) image->SetSprite(data->ItemSprite);
    if (shadow != nullptr) shadow->SetSprite(data->ItemSprite);

    const float width = GetItemWorldWidthAtUnitViewScale();
    engine::Transform* target = data->TargetTransform.Get();
    // Source and target widths are converted relative to this effect so that they can be compared
    // with its own width; without a transform to convert from, the number is used as given.
    const float sourceWidth =
        start != nullptr ? EffectSpace::LengthIn(own, *start, data->SourceWorldWidth) : data->SourceWorldWidth;
    const float targetWidth =
        target != nullptr ? EffectSpace::LengthIn(own, *target, data->TargetWorldWidth) : data->TargetWorldWidth;
    const float startScale = GetItemScale(width, sourceWidth, FALLBACK_ITEM_SCALE);
    const float finalScale = GetItemScale(width, targetWidth, FALLBACK_ITEM_FINAL_SCALE);
    PrepareForSpawn(startScale);
    // With no target the view dips and then returns to the root's position.
    const engine::Vector3 targetPosition = target != nullptr ? EffectSpace::PositionIn(own, *target) : own.Position();
    // The hit callback gets a weak reference and its own copy of the function, so it does not
    // depend on the data record staying alive.
    engine::WeakRef<WeekendEventItemCollect> self = this;
    auto onHit = data->OnEachStepHit;

    // The sequence starts 1/60 s in, so the item is already moving on its first shown frame.
    const float lead = ITEM_ANIMATION_START_LEAD_TIME;
    // Moves the later steps forward by the lead and never below 0: the second bounce step goes
    // from 0.16 s to about 0.143 s, the flight from 0.32 s to 0.303 s and the hit from 0.85 s to
    // 0.833 s.
    auto at = [lead](float time) { return std::max(0.0f, time - lead); };
    if (image != nullptr) {
        _itemCollectSequence.Insert(0.0f,
                                    engine::Tweens::ColorTo(*image, engine::ui::Color::White(), ITEM_FADE_IN_MOTION_DURATION)
                                        .SetEase(engine::Ease::OutSine));
    }
    if (shadow != nullptr) {
        _itemCollectSequence.Insert(
            0.0f,
            engine::Tweens::ColorTo(*shadow, SHADOW_FINAL_COLOR, ITEM_FADE_IN_MOTION_DURATION).SetEase(engine::Ease::OutSine));
    }
    if (view != nullptr) {
        engine::Transform& viewTransform = view->GetTransform();
        // A quarter of the item's width at its starting scale: 1.1 wide at scale 0.5 dips by
        // 0.1375.
        const float moveDown = width * startScale * ITEM_MOVE_DOWN_WIDTH_RATIO;
        const float travel = ITEM_BOUNCE_SCALE_UP_DURATION + ITEM_BOUNCE_SCALE_DOWN_DURATION;
        // The bounce multiplies the starting scale, so 0.5 goes to 0.75, then 0.65, and then to
        // the final scale during the flight. Y eases in a little later than X (at half time about
        // 25% of the way against 29%), which bends the path. The dip is relative to the start,
        // while the flight goes to absolute positions.
        _itemCollectSequence
            .Insert(0.0f, engine::Tweens::Scale(viewTransform, startScale * ITEM_BOUNCE_SCALE_PEAK, ITEM_BOUNCE_SCALE_UP_DURATION)
                              .SetEase(engine::Ease::OutSine))
            .Insert(at(ITEM_BOUNCE_SCALE_UP_DURATION),
                    engine::Tweens::Scale(viewTransform, startScale * ITEM_BOUNCE_SCALE_END, ITEM_BOUNCE_SCALE_DOWN_DURATION)
                        .SetEase(engine::Ease::InOutSine))
            .Insert(0.0f, engine::Tweens::MoveY(viewTransform, -moveDown, ITEM_MOVE_DOWN_DURATION)
                              .SetRelative()
                              .SetEase(engine::Ease::InOutSine))
            .Insert(at(travel),
                    engine::Tweens::Scale(viewTransform, finalScale, ITEM_MOVE_MOTION_DURATION).SetEase(engine::Ease::InOutSine))
            .Insert(
                at(travel),
                engine::Tweens::MoveX(viewTransform, targetPosition.x, ITEM_MOVE_MOTION_DURATION).SetEase(engine::Ease::InSine))
            .Insert(
                at(travel),
                engine::Tweens::MoveY(viewTransform, targetPosition.y, ITEM_MOVE_MOTION_DURATION).SetEase(engine::Ease::InQuad))
            .Insert(
                at(travel),
                engine::Tweens::MoveZ(viewTransform, targetPosition.z, ITEM_MOVE_MOTION_DURATION).SetEase(engine::Ease::InSine));
    }
    // Placed where the flight tweens end, and outside the check for the view, so the hit is still
    // reported when there is no view to move.
    _itemCollectSequence.InsertCallback(
        at(ITEM_BOUNCE_SCALE_UP_DURATION + ITEM_BOUNCE_SCALE_DOWN_DURATION + ITEM_MOVE_MOTION_DURATION), [self, onHit] {
            if (self.Get() != nullptr && onHit) onHit();
        });
    _itemCollectSequence.SetLink(GetGameObject());
    auto wait = _itemCollectSequence.AwaitCompletion();
    co_await wait;
}

// Ends the tweens only; Reset adds the step that hides the item.
void WeekendEventItemCollect::Stop() {
    if (_itemCollectSequence.IsActive()) _itemCollectSequence.Kill(false);
}

void WeekendEventItemCollect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<WeekendEventItemCollect>(pools, *this);
}

// The sequence is ended first so that no tween can change the view after it has been cleared.
void WeekendEventItemCollect::Reset() {
    Stop();
    PrepareForSpawn(0.0f);
}
