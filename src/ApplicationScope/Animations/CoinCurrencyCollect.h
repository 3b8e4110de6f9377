#pragma once
#include <array>
#include <functional>

#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"

class CoinCurrencyCollectVFXData final : public VorelVisualFXData {
public:
    engine::WeakRef<engine::Transform> StartTransform;
    std::function<void()> OnStart;
    std::function<void()> OnEachStepHit;  // once per coin arrival
    UISortingLayer SortingLayer = UISortingLayer::Panel;
    // Puts the effect's root on the layer's canvas (the bool asks for a reset transform).
    std::function<void(engine::Transform&, UISortingLayer, bool)> SetLayerAction;
    float SourceWorldWidth = 0.0f;
    float TargetWorldWidth = 0.0f;
    bool IsScatterEnabled = false;
    bool IsSoundEnabled = false;
    int CoinCount = 0;  // 0 or less: every coin view
};

// A burst of coins that spin, bounce and fly to a coin counter. Pooled.
class CoinCurrencyCollect final : public VorelVisualFX {
public:
    static constexpr int COIN_VIEW_COUNT = 12;
    static constexpr float COIN_ANIMATION_START_LEAD_TIME = 1.0f / 60.0f;
    static constexpr float COIN_MOVE_CLOSE_DISTANCE_RATIO = 0.15f;
    static constexpr float COIN_MOVE_FAR_DISTANCE_RATIO = 0.6f;
    static constexpr float COIN_BOUNCE_SCALE_PEAK = 1.5f;
    static constexpr float COIN_BOUNCE_SCALE_END = 1.3f;
    static constexpr float COIN_BOUNCE_SCALE_UP_DURATION = 0.16f;
    static constexpr float COIN_BOUNCE_SCALE_DOWN_DURATION = 0.16f;
    static constexpr float FALLBACK_COIN_SCALE = 1.0f;
    static constexpr float FALLBACK_COIN_FINAL_SCALE = 1.15f;
    static constexpr float COIN_SHADOW_FINAL_ALPHA = 0.176f;
    static constexpr float COIN_SIZE = 90.0f;  // canvas units of one coin view
    // One turn of a coin about its upright axis, and how thin it gets edge-on.
    static constexpr float COIN_SPIN_PERIOD = 0.5f;
    static constexpr float COIN_SPIN_MIN_WIDTH = 0.12f;
    static constexpr const char* COIN_SPRITE = "UI/coin";

    static CoinCurrencyCollect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;

    // The root canvas's diagonal in world units; 0 outside a canvas.
    float GetRootCanvasWorldDiagonal() const;
    // 0.65 s up to 15 % of the diagonal, 1 s from 60 %, linear between.
    float GetCoinMoveDuration(engine::Vector3 startPosition, engine::Vector3 targetPosition, float canvasWorldDiagonal) const;
    static float GetCoinScale(float coinWorldWidth, float referenceWorldWidth, float fallbackScale);
    int ActiveCoinCount() const;

private:
    struct CoinView {
        engine::WeakRef<engine::GameObject> object;
        engine::WeakRef<engine::ui::Image> coinImage;
        engine::WeakRef<engine::ui::Image> shadowImage;
    };
    float GetCoinWorldWidthAtUnitViewScale(const CoinView& coin) const;
    static engine::Tween SpinTween(const CoinView& coin, float duration);

    std::array<CoinView, COIN_VIEW_COUNT> _coinAnimationItemViews{};
    float _coinScatterRange = 80.0f;
    float _betweenEachCoinSpawnDelay = 0.04f;
    float _coinMoveMinDuration = 0.65f;
    float _coinMoveMaxDuration = 1.0f;
    engine::Sequence _coinCollectSequence;
};
