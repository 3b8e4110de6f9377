/*
 * Breaks a tile into dust, pieces and piece shadows, using three particle systems: the dust on the
 * effect's own object and the other two on its children. BuildOn fixes the look once, and Play
 * then places the effect, applies an optional sorting layer, seeds the pieces, plays the sound and
 * starts the systems. The lists of systems are gathered on first use and kept across pooled runs.
 * Play waits until no system has live particles and then switches the object off, while Reset
 * restores the saved sorting layers and the pose.
 */
#include "ApplicationScope/Animations/WordCellDisappearEffect.h"

#include <algorithm>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace {
// Tint for the dust and the main pieces. Default, or a value outside the enum, leaves the switch
// and gives white, which does not alter the sprite's own colours.
engine::ui::Color MaterialColor(LetterVisualType material) {
    switch (material) {
        case LetterVisualType::Wood: return engine::ui::Color::FromBytes(170, 110, 60);
        case LetterVisualType::Sand: return engine::ui::Color::FromBytes(230, 200, 130);
        case LetterVisualType::Stone: return engine::ui::Color::FromBytes(150, 150, 160);
        case LetterVisualType::Ice: return engine::ui::Color::FromBytes(190, 235, 255);
        case LetterVisualType::Grass: return engine::ui::Color::FromBytes(110, 200, 90);
        case LetterVisualType::CottonCandy: return engine::ui::Color::FromBytes(255, 170, 220);
        case LetterVisualType::Oyster: return engine::ui::Color::FromBytes(235, 225, 215);
        case LetterVisualType::Melon: return engine::ui::Color::FromBytes(255, 120, 120);
        case LetterVisualType::Pillow: return engine::ui::Color::FromBytes(245, 240, 255);
        case LetterVisualType::Soap: return engine::ui::Color::FromBytes(200, 240, 255);
        case LetterVisualType::Pumpkin: return engine::ui::Color::FromBytes(255, 150, 50);
        case LetterVisualType::Default: break;
    }
    return engine::ui::Color::FromBytes(255, 255, 255);
}

// Common settings for the pieces and their shadows. The two must differ in colour and order only,
// since another speed, lifetime or gravity would pull the shadows away from their pieces even with
// equal seeds.
EffectBuilder::Particles Pieces(engine::ui::Color color, int order) {
    EffectBuilder::Particles pieces;
    pieces.burst = 8;
    pieces.duration = 0.1f;
    pieces.speedMin = 1.5f;
    pieces.speedMax = 3.5f;
    pieces.sizeMin = 0.12f;
    pieces.sizeMax = 0.22f;
    pieces.lifetimeMin = 0.45f;
    pieces.lifetimeMax = 0.7f;
    pieces.gravity = 9.0f;
    pieces.color = color;
    pieces.sortingOrder = order;
    return pieces;
}
}  // namespace

WordCellDisappearEffect& WordCellDisappearEffect::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("WordCellDisappearEffect", &parent);
    auto& effect = object.AddComponent<WordCellDisappearEffect>();
    BuildOn(object, effect, LetterVisualType::Default);
    return effect;
}

// Adds the systems to an object that already carries the effect. The sorting orders stack them:
// dust at 21, shadows at 22, pieces at 23. It prepares the sprites itself, so a factory that calls
// it need not.
void WordCellDisappearEffect::BuildOn(engine::GameObject& object, WordCellDisappearEffect& effect, LetterVisualType material) {
    EffectBuilder::EnsureSprites();
    EffectBuilder::Particles dust = Pieces(MaterialColor(material), 21);
    // Dust starts from the piece settings and keeps their lifetime, but has more, smaller and
    // slower particles that do not fall.
    dust.burst = 12;
    dust.gravity = 0.0f;
    dust.speedMin = 0.3f;
    dust.speedMax = 1.0f;
    dust.sizeMin = 0.05f;
    dust.sizeMax = 0.1f;
    effect._particleSystem = &EffectBuilder::AddParticles(object, dust);

    engine::GameObject& shadow = engine::GameObject::Create("ShadowPiece", &object);
    // This small shift of the emitter is what separates the shadows from the pieces, as both
    // follow the same paths.
    shadow.GetTransform().SetLocalPosition({0.03f, -0.05f, 0.0f});
    engine::ui::ParticleSystem& shadowPieces = EffectBuilder::AddParticles(shadow, Pieces({0.0f, 0.0f, 0.0f, 0.25f}, 22));
    shadowPieces.SetParticleSprite(EffectBuilder::PIECE_SPRITE);
    engine::GameObject& piece = engine::GameObject::Create("MainPiece", &object);
    engine::ui::ParticleSystem& mainPieces = EffectBuilder::AddParticles(piece, Pieces(MaterialColor(material), 23));
    mainPieces.SetParticleSprite(EffectBuilder::PIECE_SPRITE);
    effect._shadowPiece = &shadowPieces;
    effect._mainPiece = &mainPieces;
}

// Fills two parallel lists: entry i of the layer names belongs to entry i of the systems. It has
// to run before the first change of layer, or Reset would restore the changed name as the default.
void WordCellDisappearEffect::GatherRenderers() {
    if (!_renderers.empty()) return;
    for (engine::ui::ParticleSystem* system : GetGameObject().GetComponentsInChildren<engine::ui::ParticleSystem>(true)) {
        _renderers.emplace_back(system);
        _defaultSortingLayerIds.push_back(system->SortingLayerName());
    }
}

// The range starts at 1 because 0 stands for a seed not yet drawn, both in the data and in
// _lastSeed.
uint32_t WordCellDisappearEffect::DrawSeed() { return static_cast<uint32_t>(engine::Random::Range(1, 2147483647)); }

// The systems the whole plays with its children; gathered once, as the pieces never change.
void WordCellDisappearEffect::GatherSystems() {
    if (!_activeSystems.empty()) return;
    if (engine::ui::ParticleSystem* whole = _particleSystem.Get()) {
        // Takes active objects only, which is why Play switches the effect on before gathering.
        for (engine::ui::ParticleSystem* system :
             whole->GetGameObject().GetComponentsInChildren<engine::ui::ParticleSystem>(false)) {
            _activeSystems.emplace_back(system);
        }
    }
}

// Asks each system about itself alone, since the children are in the list too. A system that has
// been destroyed counts as finished.
bool WordCellDisappearEffect::AnySystemAlive() const {
    return std::any_of(_activeSystems.begin(), _activeSystems.end(), [](const ParticleRef& system) {
        const engine::ui::ParticleSystem* s = system.Get();
        return s != nullptr && s->IsAlive(false);
    });
}

engine::Routine WordCellDisappearEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<WordCellDisappearAnimationData>(visualFXData);
    if (!data) co_return;
    GetGameObject().SetActive(true);
    engine::Transform& own = GetTransform();
    own.SetPosition(data->WorldPosition);
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
    // An empty name skips the gathering as well, so an instance that never changes layer has
    // nothing to restore.
    if (!data->SortingLayerName.empty()) {
        GatherRenderers();
        for (auto& renderer : _renderers) {
            if (auto* system = renderer.Get()) system->SetSortingLayerName(data->SortingLayerName);
        }
    }
    // The shadows fly exactly as the pieces do: both emitters share one seed per break.
    auto* main = _mainPiece.Get();
    auto* shadow = _shadowPiece.Get();
    if (main != nullptr && shadow != nullptr) {
        // A seed drawn ahead is used as it is: with 7 in the data both emitters get 7 and no
        // random number is drawn. With 0 a new one is drawn here, once for both.
        if (_mainPieceUsesAutoSeed || _lastSeed == 0) _lastSeed = data->Seed != 0 ? data->Seed : DrawSeed();
        main->SetRandomSeed(_lastSeed);
        shadow->SetRandomSeed(_lastSeed);
    }
    // Comes before the check on the particles, so the sound does not depend on them. The visual
    // type is used only for the sound here; the tint was fixed by BuildOn.
    EffectBuilder::PlayTileBreakSound(GetSoundManager(), data->VisualType);
    if (_particleSystem.Get() == nullptr) co_return;
    GatherSystems();
    for (const ParticleRef& system : _activeSystems) {
        // Started without its children, because they have their own entries and would otherwise be
        // started twice.
        if (engine::ui::ParticleSystem* s = system.Get()) s->Play(false);
    }
    engine::WeakRef<WordCellDisappearEffect> self = this;
    auto finished = engine::WaitWhile([self] {
        const WordCellDisappearEffect* effect = self.Get();
        return effect != nullptr && effect->_particleSystem.Get() != nullptr && effect->AnySystemAlive();
    });
    co_await finished;
    GetGameObject().SetActive(false);
}

// Called on the dust system, whose object is the parent of both piece emitters.
void WordCellDisappearEffect::Stop() {
    if (auto* particles = _particleSystem.Get()) particles->Stop(true, true);
}

// Names the plain class's pool, so a derived material with its own pool has to override this.
void WordCellDisappearEffect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<WordCellDisappearEffect>(pools, *this);
}

// Keeps the gathered lists, so later runs need not search the children again.
void WordCellDisappearEffect::Reset() {
    Stop();
    // Does nothing if no run has asked for a layer, as both lists are then still empty.
    for (size_t i = 0; i < _renderers.size() && i < _defaultSortingLayerIds.size(); ++i) {
        if (auto* system = _renderers[i].Get()) system->SetSortingLayerName(_defaultSortingLayerIds[i]);
    }
    engine::Transform& own = GetTransform();
    own.SetPosition({});
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
}
