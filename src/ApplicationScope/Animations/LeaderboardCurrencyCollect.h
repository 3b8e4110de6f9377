#pragma once
#include <array>
#include <functional>

#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"

class BoosterAnimationItemView;
namespace engine::ui {
class ParticleSystem;
class RectTransform;
}  // namespace engine::ui

class LeaderboardCurrencyCollectVFXData final : public VorelVisualFXData {
public:
    UISortingLayer SortingLayer = UISortingLayer::Animation;
    std::function<void(engine::Transform&, UISortingLayer, bool)> SetLayerAction;
    engine::WeakRef<engine::ui::RectTransform> SpawnArea;
    int SpawnIndex = 0;
    float ItemScale = 1.0f;
};

// One score token: pops out of the tile's spawn area, rises above the highest spawn point and
// dives into the tile's icon, landing 0.97 s after it starts. Pooled.
class LeaderboardCurrencyCollect final : public VorelVisualFX {
public:
    static constexpr float SPAWN_DELAY = 0.05f;  // s between two tokens of a run
    static constexpr float APPEAR_SCALE_MULTIPLIER = 1.8f;
    static constexpr float APPEAR_SCALE_UP_DURATION = 0.22f;
    static constexpr float APPEAR_SCALE_DOWN_DURATION = 0.2f;
    static constexpr float BOUNCE_SCALE_MULTIPLIER = 1.1f;
    static constexpr float BOUNCE_SCALE_UP_DURATION = 0.1f;
    static constexpr float BOUNCE_SCALE_DOWN_DURATION = 0.1f;
    static constexpr float MOVE_DURATION = 0.35f;
    static constexpr float RISE_AMOUNT = 0.25f;  // world units above the highest spawn point
    static constexpr float RISE_DURATION_RATIO = 0.47f;
    static constexpr float ITEM_SIZE = 110.0f;  // canvas units
    static constexpr const char* TOKEN_SPRITE = "VisualFX/leaderboard_token";
    // The six places a run's tokens pop out of, in the spawn area's local units.
    static constexpr std::array<engine::Vector2, 6> SPAWN_LOCAL_POSITIONS = {
        engine::Vector2{-30.0f, 35.0f}, engine::Vector2{25.0f, 40.0f},   engine::Vector2{40.0f, 0.0f},
        engine::Vector2{-40.0f, -5.0f}, engine::Vector2{-15.0f, -40.0f}, engine::Vector2{30.0f, -35.0f}};

    static LeaderboardCurrencyCollect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override { Stop(); }

    static float SpawnDelay() { return SPAWN_DELAY; }
    static engine::Vector2 GetSpawnLocalPosition(int index);  // index mod 6
    // The highest of targetY and the six spawn points (world y), plus RISE_AMOUNT.
    static float GetPeakY(const engine::ui::RectTransform& spawnArea, float targetY);
    BoosterAnimationItemView* ItemView() const;

private:
    engine::WeakRef<BoosterAnimationItemView> _animationItemView;
    engine::WeakRef<engine::ui::ParticleSystem> _particleSystem;
    engine::AnimationCurve _moveXCurve;
    engine::AnimationCurve _moveZCurve;
    engine::Sequence _leaderboardCollectSequence;
};
