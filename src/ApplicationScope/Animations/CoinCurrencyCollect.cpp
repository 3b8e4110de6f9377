/*
 * Sends a group of coins from a start point to a target, each with its own delay, bounce, spin and
 * flight time. CreateInstance() builds a fixed set of hidden coins; Play() shows as many as asked
 * for, sizes them to the source and target widths and puts all their tweens into one shared
 * sequence at absolute times. Each landing calls the step callback. Play() finishes when the last
 * tween does. Stop() only ends the sequence, while Reset() also hides the coins and undoes the
 * spin, so a reused instance starts like a new one.
 */
#include "ApplicationScope/Animations/CoinCurrencyCollect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/Animations/EffectSpace.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::ui::Color SHADOW_FINAL_COLOR{0.0f, 0.0f, 0.0f, CoinCurrencyCollect::COIN_SHADOW_FINAL_ALPHA};

// Changes only the x scale of one image, so the spin does not disturb the scale tweens, which act
// on the coin object above it.
void SetSpinWidth(engine::ui::Image* image, float width) {
    if (image == nullptr) return;
    engine::Transform& transform = image->GetTransform();
    const engine::Vector3 scale = transform.LocalScale();
    transform.SetLocalScale({width, scale.y, scale.z});
}
constexpr engine::Vector2 SHADOW_OFFSET{6.0f, -8.0f};
}  // namespace

CoinCurrencyCollect& CoinCurrencyCollect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("CoinCurrencyCollect", &parent);
    auto& effect = object.AddComponent<CoinCurrencyCollect>();
    for (int i = 0; i < COIN_VIEW_COUNT; ++i) {
        engine::GameObject& coin = engine::GameObject::CreateWith<engine::ui::RectTransform>("Coin", &object);
        if (auto* rect = engine::ui::RectTransform::Of(coin)) rect->SetSizeDelta({COIN_SIZE, COIN_SIZE});
        engine::ui::Image& shadow =
            EffectBuilder::AddImageChild(coin, "Shadow", EffectBuilder::UI_COIN_SPRITE, {COIN_SIZE, COIN_SIZE});
        if (auto* rect = engine::ui::RectTransform::Of(shadow.GetGameObject())) rect->SetAnchoredPosition(SHADOW_OFFSET);
        engine::ui::Image& image =
            EffectBuilder::AddImageChild(coin, "Image", EffectBuilder::UI_COIN_SPRITE, {COIN_SIZE, COIN_SIZE});
        // Hidden until Play() picks how many coins to show.
        coin.SetActive(false);
        effect._coinAnimationItemViews[static_cast<size_t>(i)] = CoinView{&coin, &image, &shadow};
    }
    return effect;
}

float CoinCurrencyCollect::GetCoinScale(float coinWorldWidth, float referenceWorldWidth, float fallbackScale) {
    // A reference width of zero or less means there is nothing to match, and a coin width near
    // zero cannot be divided by. Otherwise a reference of 3 and a coin of 1.5 give scale 2.
    if (referenceWorldWidth <= 0.0f || coinWorldWidth <= FLT_EPSILON) return fallbackScale;
    return referenceWorldWidth / coinWorldWidth;
}

float CoinCurrencyCollect::GetRootCanvasWorldDiagonal() const {
    auto* canvas = GetGameObject().GetComponentInParent<engine::ui::Canvas>();
    if (canvas == nullptr) return 0.0f;
    // The root canvas is measured rather than the nearest one, so a nested canvas does not shrink
    // the yardstick for flight distances. A root 16 by 12 world units gives a diagonal of 20.
    engine::ui::Canvas& root = canvas->RootCanvas();
    const engine::ui::RectTransform& rect = root.GetRectTransform();
    const engine::Vector3 scale = rect.LossyScale();
    const float width = rect.Width() * std::abs(scale.x);
    const float height = rect.Height() * std::abs(scale.y);
    return std::sqrt(width * width + height * height);
}

float CoinCurrencyCollect::GetCoinMoveDuration(engine::Vector3 startPosition, engine::Vector3 targetPosition,
                                               float canvasWorldDiagonal) const {
    // No canvas, or one with no size, gives no yardstick, so the shortest flight time is used.
    if (canvasWorldDiagonal <= FLT_EPSILON) return _coinMoveMinDuration;
    const float nearDistance = COIN_MOVE_CLOSE_DISTANCE_RATIO * canvasWorldDiagonal;
    const float farDistance = COIN_MOVE_FAR_DISTANCE_RATIO * canvasWorldDiagonal;
    // Depth is ignored: only the distance across the screen plane sets the flight time.
    const float dx = targetPosition.x - startPosition.x;
    const float dy = targetPosition.y - startPosition.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Zero at the near distance or closer, one at the far distance or beyond. Halfway between them
    // t is 0.5, and the duration lies midway between minimum and maximum. Equal distances would
    // divide by zero, so they count as near.
    const float t =
        nearDistance == farDistance ? 0.0f : std::clamp((distance - nearDistance) / (farDistance - nearDistance), 0.0f, 1.0f);
    return _coinMoveMinDuration + t * (_coinMoveMaxDuration - _coinMoveMinDuration);
}

float CoinCurrencyCollect::GetCoinWorldWidthAtUnitViewScale(const CoinView& coin) const {
    const engine::GameObject* object = coin.object.Get();
    if (object == nullptr) return 0.0f;
    // Takes the scale from the effect's parent and leaves out the effect's own. That holds because
    // Play() sets the effect's local scale to one before asking for this width.
    const engine::Transform* parent = GetTransform().Parent();
    const float parentScale = parent != nullptr ? std::abs(parent->LossyScale().x) : 1.0f;
    return COIN_SIZE * parentScale;
}

int CoinCurrencyCollect::ActiveCoinCount() const {
    // Landing does not hide a coin, so coins that have reached the target are still counted.
    int count = 0;
    for (const CoinView& coin : _coinAnimationItemViews) {
        if (const auto* object = coin.object.Get(); object != nullptr && object->ActiveSelf()) ++count;
    }
    return count;
}

engine::Routine CoinCurrencyCollect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<CoinCurrencyCollectVFXData>(visualFXData);
    if (!data) co_return;
    engine::Transform& own = GetTransform();
    if (data->SetLayerAction) data->SetLayerAction(own, data->SortingLayer, true);
    own.SetLocalRotationZ(0.0f);
    // The coin width calculation relies on this scale of one.
    own.SetLocalScale(engine::Vector3::One());
    engine::Transform* start = data->StartTransform.Get();
    // The effect itself moves to the start, because the coins are placed relative to it below.
    // Without a start transform it stays where it is.
    if (start != nullptr) own.SetPosition(EffectSpace::PositionIn(own, *start));
    if (data->IsSoundEnabled) EffectBuilder::PlaySound(GetSoundManager(), SoundType::CoinCollect);

    // A sequence still running from an earlier Play() is ended first, or two sets of tweens would
    // pull at the same coins.
    if (_coinCollectSequence.IsActive()) _coinCollectSequence.Kill(true);
    _coinCollectSequence = engine::Tweens::CreateSequence();
    if (data->OnStart) _coinCollectSequence.OnStart(data->OnStart);

    // Zero or a negative count means all coins, and a larger count is capped at the number built:
    // with COIN_VIEW_COUNT + 5 asked for, COIN_VIEW_COUNT fly.
    const int n = data->CoinCount <= 0 ? COIN_VIEW_COUNT : std::min(data->CoinCount, COIN_VIEW_COUNT);
    engine::Transform* target = data->TargetTransform.Get();
    // Without a target the coins gather at the effect's own position, which was set to the start
    // above.
    const engine::Vector3 targetPosition = target != nullptr ? EffectSpace::PositionIn(own, *target) : own.Position();
    const float diagonal = GetRootCanvasWorldDiagonal();
    // Both widths are converted through the transform they belong to. If that transform is gone,
    // the given number is used unchanged.
    const float sourceWidth =
        start != nullptr ? EffectSpace::LengthIn(own, *start, data->SourceWorldWidth) : data->SourceWorldWidth;
    const float targetWidth =
        target != nullptr ? EffectSpace::LengthIn(own, *target, data->TargetWorldWidth) : data->TargetWorldWidth;
    // The landing callbacks run later, so they hold the effect weakly and do nothing once it is
    // destroyed.
    engine::WeakRef<CoinCurrencyCollect> self = this;
    auto onHit = data->OnEachStepHit;

    for (int i = 0; i < COIN_VIEW_COUNT; ++i) {
        CoinView& coin = _coinAnimationItemViews[static_cast<size_t>(i)];
        engine::GameObject* object = coin.object.Get();
        if (object == nullptr) continue;
        // Coins beyond the count are switched off explicitly, since an earlier Play() with a
        // higher count may have left them on.
        object->SetActive(i < n);
        if (i >= n) continue;
        const float width = GetCoinWorldWidthAtUnitViewScale(coin);
        const float startScale = GetCoinScale(width, sourceWidth, FALLBACK_COIN_SCALE);
        const float finalScale = GetCoinScale(width, targetWidth, FALLBACK_COIN_FINAL_SCALE);
        engine::Transform& coinTransform = object->GetTransform();
        // The coin starts as wide as the source and ends as wide as the target; each end falls
        // back to its own constant when no width is given.
        coinTransform.SetLocalScale(engine::Vector3::One() * startScale);
        if (auto* image = coin.coinImage.Get()) image->SetColor(engine::ui::Color::White());
        if (auto* shadow = coin.shadowImage.Get()) shadow->SetColor(SHADOW_FINAL_COLOR);
        if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&coinTransform)) {
            // Scatter offsets x and y separately, so starting points fill a square around the
            // effect's position. Without it all coins start at one point and only their delays set
            // them apart.
            rect->SetAnchoredPosition(data->IsScatterEnabled
                                          ? engine::Vector2{engine::Random::Range(-_coinScatterRange, _coinScatterRange),
                                                            engine::Random::Range(-_coinScatterRange, _coinScatterRange)}
                                          : engine::Vector2{0.0f, 0.0f});
        } else {
            coinTransform.SetLocalPosition({});
        }
        // The first coin starts 1/60 s into its own animation: it is already moving when shown.
        const float t0 = std::max(0.0f, static_cast<float>(i) * _betweenEachCoinSpawnDelay - COIN_ANIMATION_START_LEAD_TIME);
        // Measured after the coin has been placed, so scattered coins can have different flight
        // times.
        const float move = GetCoinMoveDuration(coinTransform.Position(), targetPosition, diagonal);
        // Three scale tweens follow one another while the coin is already moving. The last one
        // takes what remains of the flight: if move were 0.6 s and the two bounces 0.1 s each, it
        // would last 0.4 s and end on landing. A flight shorter than the bounces gives it zero
        // length instead of a negative one. InBack makes y and z pull back slightly before heading
        // for the target.
        _coinCollectSequence
            .Insert(t0, engine::Tweens::Scale(coinTransform, startScale * COIN_BOUNCE_SCALE_PEAK, COIN_BOUNCE_SCALE_UP_DURATION)
                            .SetEase(engine::Ease::OutSine))
            .Insert(t0 + COIN_BOUNCE_SCALE_UP_DURATION,
                    engine::Tweens::Scale(coinTransform, startScale * COIN_BOUNCE_SCALE_END, COIN_BOUNCE_SCALE_DOWN_DURATION)
                        .SetEase(engine::Ease::InOutSine))
            .Insert(t0 + COIN_BOUNCE_SCALE_UP_DURATION + COIN_BOUNCE_SCALE_DOWN_DURATION,
                    engine::Tweens::Scale(coinTransform, finalScale,
                                          std::max(0.0f, move - COIN_BOUNCE_SCALE_UP_DURATION - COIN_BOUNCE_SCALE_DOWN_DURATION))
                        .SetEase(engine::Ease::InOutSine))
            .Insert(t0, engine::Tweens::MoveX(coinTransform, targetPosition.x, move).SetEase(engine::Ease::InSine))
            .Insert(t0, engine::Tweens::MoveY(coinTransform, targetPosition.y, move).SetEase(engine::Ease::InBack))
            .Insert(t0, engine::Tweens::MoveZ(coinTransform, targetPosition.z, move).SetEase(engine::Ease::InBack))
            .Insert(t0, SpinTween(coin, move))
            .InsertCallback(t0 + move, [self, onHit] {
                // Runs once for each coin shown, at that coin's own landing time, so n coins give
                // n calls in a full run.
                if (self.Get() != nullptr && onHit) onHit();
            });
    }
    _coinCollectSequence.SetLink(GetGameObject());
    auto wait = _coinCollectSequence.AwaitCompletion();
    co_await wait;
}

// The coin and its shadow turn about the upright axis for the whole flight, each coin from its
// own random point of the turn so that they do not spin in step.
engine::Tween CoinCurrencyCollect::SpinTween(const CoinView& coin, float duration) {
    // Weak references, because the tween calls the lambda for the whole flight and an image may be
    // destroyed meanwhile; SetSpinWidth() skips a null one.
    engine::WeakRef<engine::ui::Image> image = coin.coinImage;
    engine::WeakRef<engine::ui::Image> shadow = coin.shadowImage;
    const float start = engine::Random::Range(0.0f, 1.0f);
    // A flight twice as long as COIN_SPIN_PERIOD makes two full turns, so the spin speed is the
    // same for short and long flights.
    const float turns = duration / COIN_SPIN_PERIOD;
    auto spin = [image, shadow](float turn) {
        // The cosine gives the apparent width of a turning disc. At turn 0 or 0.5 the width is 1,
        // face on; at 0.25 the cosine is about 0 and the minimum keeps the edge-on coin from
        // vanishing.
        const float width = std::max(COIN_SPIN_MIN_WIDTH, std::abs(std::cos(turn * 2.0f * std::numbers::pi_v<float>)));
        SetSpinWidth(image.Get(), width);
        SetSpinWidth(shadow.Get(), width);
    };
    // Applied at once because the tween may start later in the sequence; until then the coin would
    // show the width left from before.
    spin(start);
    return engine::Tweens::Virtual(start, start + turns, duration, std::move(spin)).SetEase(engine::Ease::Linear);
}

void CoinCurrencyCollect::Stop() {
    // Coins stay visible where they are; hiding them is left to Reset().
    if (_coinCollectSequence.IsActive()) _coinCollectSequence.Kill(false);
}

void CoinCurrencyCollect::ReturnToPool(ObjectPoolManager* pools) { BoardObjectPools::Return<CoinCurrencyCollect>(pools, *this); }

void CoinCurrencyCollect::Reset() {
    // The sequence ends before the widths are restored, so no spin tween can overwrite them
    // afterwards.
    Stop();
    for (CoinView& coin : _coinAnimationItemViews) {
        if (auto* object = coin.object.Get()) object->SetActive(false);
        // A flight can end at any point of a turn, so both images get their full width back.
        SetSpinWidth(coin.coinImage.Get(), 1.0f);
        SetSpinWidth(coin.shadowImage.Get(), 1.0f);
    }
}
