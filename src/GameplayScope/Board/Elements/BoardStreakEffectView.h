#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine::ui

// The streak border: dots bursting along the four edges of the board plate and a flash of its
// outline, played when a collected word continues a streak. Board-local units.
class BoardStreakEffectView final : public engine::Component {
public:
    static constexpr int DOTS_EMISSION_COUNT_PER_LETTER = 3;
    static constexpr float DOTS_RADIUS_BASE = 0.6f;
    static constexpr float DOTS_RADIUS_PER_LETTER = 0.3f;
    static constexpr float LINE_FLASH_IN_DURATION = 0.12f;
    static constexpr float LINE_FLASH_OUT_DURATION = 0.45f;
    static constexpr float LINE_FLASH_ALPHA = 0.85f;

    // The anchors, lines and emitters as children of this object.
    void Build(const char* sortingLayer, int sortingOrder);

    void Initialize(engine::Vector3 localPosition, float width, float height, int widthSegments, int heightSegments);
    void PlayEffect();
    void Reset();  // stops and clears the particles, hides the lines
    // An emitter for a side of letterCount letters: the edge's half-length and its one burst.
    static void UpdateDotsParticleSettings(engine::ui::ParticleSystem& dotsParticle, int letterCount);

    engine::ui::ParticleSystem* Effect() const { return _particleSystem; }
    engine::Transform* UpParent() const { return _upParent; }
    engine::Transform* RightParent() const { return _rightParent; }
    engine::Transform* DownParent() const { return _downParent; }
    engine::Transform* LeftParent() const { return _leftParent; }
    engine::Transform* UpLine() const { return _upLineTransform; }
    engine::Transform* RightLine() const { return _rightLineTransform; }
    engine::ui::ParticleSystem* UpDots() const { return _upDotsParticle; }
    engine::ui::ParticleSystem* RightDots() const { return _rightDotsParticle; }

    void OnDestroy() override;

private:
    engine::ui::ParticleSystem* _particleSystem = nullptr;  // the whole effect; holds the emitters
    engine::Transform* _upParent = nullptr;
    engine::Transform* _rightParent = nullptr;
    engine::Transform* _downParent = nullptr;
    engine::Transform* _leftParent = nullptr;
    engine::Transform* _upLineTransform = nullptr;
    engine::Transform* _rightLineTransform = nullptr;
    engine::Transform* _downLineTransform = nullptr;
    engine::Transform* _leftLineTransform = nullptr;
    engine::ui::ParticleSystem* _upDotsParticle = nullptr;
    engine::ui::ParticleSystem* _rightDotsParticle = nullptr;
    engine::ui::ParticleSystem* _downDotsParticle = nullptr;
    engine::ui::ParticleSystem* _leftDotsParticle = nullptr;
    engine::Sequence _lineFlashSequence;
};
