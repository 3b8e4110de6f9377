/*
 * Simulates and draws a small particle effect. Play resets the clock and emission state, then
 * Simulate moves the live particles and adds new ones through Emit and Spawn as bursts and the
 * rate fall due. Populate later turns the same particle list into quads without changing it.
 * Emission and particle life are separate: when emission ends, Simulate still ages what is alive.
 * Random values come from one per-system state, so the order of draws in Spawn decides how a given
 * seed looks.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RenderSystem.h"

namespace engine::ui {

// Gives a value from 0 up to but not including 1: the top 24 bits of the state divided by 2^24,
// which a float holds exactly.
float ParticleSystem::Rand01() {
    // xorshift32: private to the effect so visuals never shift the game's random draws.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::RandRange(const float range[2]) { return range[0] + (range[1] - range[0]) * Rand01(); }

template <typename Fn>
void ParticleSystem::ForSystems(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // Gathers a fresh list instead of using the one SystemsBelow keeps, so this loop does not
    // depend on a cache that could be refilled during the walk.
    for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(false)) fn(*system);
}

void ParticleSystem::Awake() {
    RenderSystem::Install();
    // Mixing in the instance id gives systems with the same starting state different sequences. A
    // seed set before Awake is mixed too, while one set afterwards is used as it is.
    _rng ^= InstanceId() * 2654435761u;
    // Zero must be avoided because xorshift would then return zero forever.
    if (_rng == 0) _rng = 1;
    // Starts this system alone; a child system follows its own setting when it wakes.
    if (_playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        if (s._playing && !s._stopped) return;  // already running: keep going
        s._playing = true;
        s._stopped = false;
        s._time = 0.0f;
        s._emitAccumulator = 0.0f;
        s._nextBurst = 0;
        // Bursts at time 0 come out at once, so a burst shows on the frame it was asked for.
        if (s._startDelay <= 0.0f) s.Simulate(0.0f);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSystems(withChildren, [clear](ParticleSystem& s) {
        s._stopped = true;
        s._playing = false;
        if (clear) s._particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

// A system counts as alive while it waits for its start delay, since Play has already set
// _playing. With children, the first live one ends the search.
bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& s) { return (s._playing && !s._stopped) || !s._particles.empty(); };
    if (!withChildren) return alive(*this);
    for (const ParticleSystem* system : SystemsBelow()) {
        if (alive(*system)) return true;
    }
    return false;
}

const std::vector<ParticleSystem*>& ParticleSystem::SystemsBelow() const {
    const uint64_t generation = GameObject::StructureGeneration();
    // The list holds raw pointers, so it is gathered again whenever the structure generation has
    // moved on or caching is off. The returned reference shows the new contents after such a
    // refill.
    if (!_hasSystemsBelow || _systemsBelowGeneration != generation || !GameObject::CachesEnabled()) {
        _systemsBelow = GetGameObject().GetComponentsInChildren<ParticleSystem>(false);
        _systemsBelowGeneration = generation;
        _hasSystemsBelow = true;
    }
    return _systemsBelow;
}

void ParticleSystem::Spawn(const Vector3& origin) {
    // At the limit the particle is dropped before any random draw, so a full system does not
    // advance its sequence.
    if (static_cast<int>(_particles.size()) >= _maxParticles) return;
    Particle p;
    if (_edgeShape) {
        // Maps the draw to -1..1, so the line reaches ShapeRadius to both sides of the origin.
        const float along = (Rand01() * 2.0f - 1.0f) * _shapeRadius;
        const float axis = GetTransform().RotationZ() * std::numbers::pi_v<float> / 180.0f;
        p.position = {origin.x + std::cos(axis) * along, origin.y + std::sin(axis) * along};
    } else {
        const float spawnAngle = Rand01() * 2.0f * std::numbers::pi_v<float>;
        // The square root spreads particles evenly over the disc's area; without it they would
        // crowd the centre. A draw of 0.25 gives half the radius, and that inner circle is a
        // quarter of the area.
        const float spawnRadius = _shapeRadius * std::sqrt(Rand01());
        p.position = {origin.x + std::cos(spawnAngle) * spawnRadius, origin.y + std::sin(spawnAngle) * spawnRadius};
    }
    p.z = origin.z;
    // The cone is centred on the direction: direction 90 with angle 60 gives 60 to 120 degrees.
    const float dirDegrees = _emitDirection + (Rand01() - 0.5f) * _emitAngle;
    const float dir = dirDegrees * std::numbers::pi_v<float> / 180.0f;
    const float speed = RandRange(_speed);
    p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
    // The floor keeps the lifetime above zero, because Populate divides the age by it.
    p.lifetime = std::max(0.001f, RandRange(_lifetime));
    p.size = RandRange(_size);
    p.rotation = RandRange(_rotation);
    _particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Only the particles that fit are reserved: with 195 alive, a limit of 200 and a count of 10,
    // room is 5. The early return above guarantees the clamp's upper bound is not below its lower
    // one.
    const size_t room = static_cast<size_t>(std::clamp(_maxParticles - static_cast<int>(_particles.size()), 0, count));
    _particles.reserve(_particles.size() + room);
    // Nothing moves during a burst: the world position is worked out once for all of it.
    const Vector3 origin = GetTransform().Position();
    for (int i = 0; i < count; ++i) Spawn(origin);
}

void ParticleSystem::Simulate(float dt) {
    // Age and move what is alive; the ones past their life leave in the same pass.
    const Vector2 fall = _gravity * dt;
    const bool drag = _drag > 0.0f;
    // Clamped at zero so that a long step stops a particle instead of reversing it: drag 4 over
    // 0.5 s would otherwise give a factor of -1.
    const float kept = std::max(0.0f, 1.0f - _drag * dt);
    const float turn = _angularVelocity * dt;
    // Survivors are copied down over the gaps, which keeps their order and needs no second buffer.
    // Emission comes after this pass, so new particles start at age 0 and are not moved in the
    // step that creates them.
    Particle* out = _particles.data();
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += fall;
        if (drag) p.velocity = p.velocity * kept;
        p.position += p.velocity * dt;
        p.rotation += turn;
        if (!(p.age >= p.lifetime)) *out++ = p;
    }
    _particles.resize(static_cast<size_t>(out - _particles.data()));

    // Ageing above has already run, so particles left by Stop or a finished effect still live out
    // their time.
    if (!_playing || _stopped) return;
    const float before = _time;
    _time += dt;
    const float local = _time - _startDelay;
    if (local < 0.0f) return;
    const float localBefore = std::max(0.0f, before - _startDelay);
    // Bursts whose time was reached (all of them again on each loop).
    while (_nextBurst < _bursts.size() && _bursts[_nextBurst].time <= local) Emit(_bursts[_nextBurst++].count);
    if (_rate > 0.0f) {
        // Counts only the part of the step inside the duration: from 0.9 to 1.2 with duration 1
        // and rate 10 adds 0.1 * 10 = 1 particle. Fractions stay in the accumulator, so low rates
        // still emit over several frames.
        _emitAccumulator += (std::min(local, _duration) - std::min(localBefore, _duration)) * _rate;
        if (_emitAccumulator >= 1.0f) {
            const Vector3 origin = GetTransform().Position();
            while (_emitAccumulator >= 1.0f) {
                Spawn(origin);
                // Reduced even when Spawn drops the particle at the limit, so no backlog builds up
                // to burst out later.
                _emitAccumulator -= 1.0f;
            }
        }
    }
    if (local >= _duration) {
        if (_loop) {
            // Keeps the overshoot and does not wait for the start delay again: local 1.25 with
            // duration 1 continues at 0.25 after the delay. The lower bound keeps fmod from
            // dividing by zero.
            _time = _startDelay + std::fmod(local, std::max(0.0001f, _duration));
            _nextBurst = 0;
            while (_nextBurst < _bursts.size() && _bursts[_nextBurst].time <= _time - _startDelay) {
                Emit(_bursts[_nextBurst++].count);
            }
        } else {
            _playing = false;  // no more emission; live particles finish
        }
    }
}

void ParticleSystem::Update() { Simulate(_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

// Clearing _playing as well lets a later Play start from time zero instead of returning early as
// already running.
void ParticleSystem::OnDisable() {
    _particles.clear();
    _playing = false;
}

void ParticleSystem::Populate(DrawContext& context) {
    if (_particles.empty()) return;
    const Color start = _startColor;
    // Without an end colour the particle keeps its start colour and only fades out.
    const Color end = _hasEndColor ? _endColor : _startColor.WithAlpha(0.0f);
    // Color::Lerp's sums, each difference taken once.
    const Color change{end.r - start.r, end.g - start.g, end.b - start.b, end.a - start.a};
    const float alpha = context.alpha;
    const float sizeChange = _endSizeFactor - 1.0f;
    const uint32_t id = InstanceId();
    const PixelMapping mapping = context.Mapping();
    // Pieces share the depth they were born at, so the mapping's sums for it are kept.
    DepthQuadMapping depth(mapping, _particles.front().z);
    // The quads go to the list in one call: what one AddQuad a particle would append.
    static std::vector<DrawVertex> quads;
    // The buffer is shared by all systems and only grows, so its tail can hold vertices from an
    // earlier draw. Just the part up to out is handed on.
    if (quads.size() < 4 * _particles.size()) quads.resize(4 * _particles.size());
    DrawVertex* out = quads.data();
    for (const Particle& p : _particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float a = (start.a + change.a * t) * alpha;
        if (a <= 0.0f) continue;
        // Half the edge length at this age: size 0.2 with end factor 0.5 is 0.2 * 0.75 * 0.5 =
        // 0.075 halfway through life.
        const float half = p.size * (1.0f + sizeChange * t) * 0.5f;
        if (half <= 0.0f) continue;
        const float r = p.rotation * std::numbers::pi_v<float> / 180.0f;
        // Unturned pieces (most) skip the trigonometry: cos(±0) is 1 and sin(±0) is ±0 exactly.
        const float cosR = r == 0.0f ? 1.0f : std::cos(r);
        const float sinR = r == 0.0f ? r : std::sin(r);
        const Vector2 ax{cosR * half, sinR * half};
        const Vector2 ay{-ax.y, ax.x};
        // Compares bits rather than values, so even a NaN depth matches itself and the mapping is
        // rebuilt only when the stored depth differs.
        if (std::bit_cast<uint32_t>(p.z) != std::bit_cast<uint32_t>(depth.Depth())) depth = DepthQuadMapping(mapping, p.z);
        depth.ApplyToVertices(p.position, ax, ay, out);
        const DrawColor color = DrawColor::From({start.r + change.r * t, start.g + change.g * t, start.b + change.b * t, a});
        out[0].uv = {0, 0}, out[1].uv = {1, 0}, out[2].uv = {1, 1}, out[3].uv = {0, 1};
        out[0].color = color, out[1].color = color, out[2].color = color, out[3].color = color;
        out += 4;
    }
    // Invisible particles wrote no vertices, so the count comes from out and can be smaller than
    // the number alive.
    context.list->AddQuads(_sprite.Name(), quads.data(), static_cast<size_t>(out - quads.data()) / 4, context.clip, context.layer,
                           context.order, id);
}

}  // namespace engine::ui
