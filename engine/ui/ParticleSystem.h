#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Color.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::ui {

struct DrawContext;

// A small particle emitter, enough for bursts and sparkles: particles start at the object
// (inside a circle of `ShapeRadius`), fly out at `StartSpeed` in a random direction within the
// cone `EmitAngle` around `EmitDirection` (degrees; 360 = all round), fall with `Gravity`,
// shrink and fade to `EndSize` / end alpha over their life, and draw as quads of `ParticleSprite`
// (a solid square without one) in world space, sorted like a sprite renderer. Positions are
// kept in world space. Randomness is private to each system, so effects never disturb the
// game's shared random draws.
class ParticleSystem : public Component {
public:
    ParticleSystem() { AddKindTag(kinds::Particles); }
    struct Burst {
        float time = 0.0f;  // seconds after Play
        int count = 10;
    };

    // ---- settings ------------------------------------------------------------------------------
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool v) { _playOnAwake = v; }
    float StartDelay() const { return _startDelay; }
    void SetStartDelay(float seconds) { _startDelay = seconds; }
    void SetStartLifetime(float min, float max) { _lifetime[0] = min, _lifetime[1] = max; }
    void SetStartSpeed(float min, float max) { _speed[0] = min, _speed[1] = max; }
    void SetStartSize(float min, float max) { _size[0] = min, _size[1] = max; }
    void SetStartRotation(float minDegrees, float maxDegrees) { _rotation[0] = minDegrees, _rotation[1] = maxDegrees; }
    void SetAngularVelocity(float degreesPerSecond) { _angularVelocity = degreesPerSecond; }
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color c) { _startColor = c; }
    void SetEndColor(Color c) { _endColor = c, _hasEndColor = true; }  // default: start colour, alpha 0
    void SetEndSizeFactor(float factor) { _endSizeFactor = factor; }   // size at death / start size
    void SetGravity(Vector2 g) { _gravity = g; }                       // world units / s^2
    void SetDrag(float perSecond) { _drag = perSecond; }
    float ShapeRadius() const { return _shapeRadius; }
    void SetShapeRadius(float r) { _shapeRadius = r; }
    // Edge: spawn along a line of half-length ShapeRadius through the origin, along the
    // object's world x axis (its z rotation), instead of inside a disc.
    bool IsEdgeShape() const { return _edgeShape; }
    void SetEdgeShape(bool edge) { _edgeShape = edge; }
    void SetEmitDirection(float degrees) { _emitDirection = degrees; }
    void SetEmitAngle(float degrees) { _emitAngle = degrees; }
    float RateOverTime() const { return _rate; }
    void SetRateOverTime(float perSecond) { _rate = perSecond; }
    void SetBursts(std::vector<Burst> bursts) { _bursts = std::move(bursts); }
    const std::vector<Burst>& Bursts() const { return _bursts; }
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int n) { _maxParticles = n; }
    bool UseUnscaledTime() const { return _unscaledTime; }
    void SetUseUnscaledTime(bool v) { _unscaledTime = v; }
    const Sprite& ParticleSprite() const { return _sprite; }
    void SetParticleSprite(Sprite s) { _sprite = std::move(s); }
    const std::string& SortingLayerName() const { return _sortingLayer.Name(); }
    void SetSortingLayerName(std::string name) { _sortingLayer.SetName(std::move(name)); }
    int SortingLayerIndex() const { return _sortingLayer.Index(); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        _sortingOrder = order;
        SortKeys::NoteChanged();
    }
    void SetRandomSeed(uint32_t seed) { _rng = seed != 0 ? seed : 1; }

    // ---- control ---------------------------------------------------------------------------------
    // withChildren: also the particle systems of active descendants.
    void Play(bool withChildren = true);
    // Stops emitting; particles alive finish their life unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now.
    void Emit(int count);
    // Playing (emitting or waiting for its delay) or with live particles.
    bool IsAlive(bool withChildren = true) const;
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && !_stopped; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    float PlaybackTime() const { return _time; }

    // Advances by `dt` seconds (Update calls it with the frame's delta).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Populate(DrawContext& context);

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float rotation = 0.0f;
        float z = 0.0f;
    };
    float Rand01();
    float RandRange(const float range[2]);
    void Spawn(const Vector3& origin);  // origin: this system's world position
    template <typename Fn>
    void ForSystems(bool withChildren, Fn&& fn);
    // The live systems of this object and its active children, as GetComponentsInChildren finds
    // them; kept until the scene's structure changes (an effect asks every frame while it plays).
    const std::vector<ParticleSystem*>& SystemsBelow() const;

    float _duration = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    float _startDelay = 0.0f;
    float _lifetime[2] = {0.5f, 1.0f};
    float _speed[2] = {1.0f, 3.0f};
    float _size[2] = {0.1f, 0.2f};
    float _rotation[2] = {0.0f, 0.0f};
    float _angularVelocity = 0.0f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    bool _hasEndColor = false;
    float _endSizeFactor = 1.0f;
    Vector2 _gravity;
    float _drag = 0.0f;
    float _shapeRadius = 0.0f;
    bool _edgeShape = false;
    float _emitDirection = 90.0f;
    float _emitAngle = 360.0f;
    float _rate = 0.0f;
    std::vector<Burst> _bursts{Burst{}};
    mutable std::vector<ParticleSystem*> _systemsBelow;
    mutable uint64_t _systemsBelowGeneration = 0;
    mutable bool _hasSystemsBelow = false;
    int _maxParticles = 200;
    bool _unscaledTime = false;
    Sprite _sprite;
    SortingLayerRef _sortingLayer;
    int _sortingOrder = 0;

    bool _playing = false;
    bool _stopped = false;
    float _time = 0.0f;  // since Play, delay included
    float _emitAccumulator = 0.0f;
    size_t _nextBurst = 0;
    uint32_t _rng = 0x9E3779B9u;
    std::vector<Particle> _particles;
};

}  // namespace engine::ui
