#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "GameplayScope/Board/Data/LetterVisualType.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/ParticleSystem.h"

class WordCellDisappearAnimationData final : public VorelVisualFXData {
public:
    engine::Vector3 WorldPosition{};
    std::string SortingLayerName;  // empty: the template's layers
    LetterVisualType VisualType = LetterVisualType::Default;
    // The pieces' seed when it was drawn ahead (DrawSeed), 0 to draw it on playing.
    uint32_t Seed = 0;
};

// A letter tile breaking into pieces (each piece with its shadow, flying in step) in the level's
// tile material. The materials derive from it with their own look and pool. Pooled.
class WordCellDisappearEffect : public VorelVisualFX {
public:
    static WordCellDisappearEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;  // the plain effect's pool
    void Reset() override;

    uint32_t LastSeed() const { return _lastSeed; }
    // A seed as playing draws it from the shared random; drawn ahead, a start put off to a later
    // frame leaves every later draw as it was.
    static uint32_t DrawSeed();

protected:
    // Builds the pieces on `object` tinted for the material.
    static void BuildOn(engine::GameObject& object, WordCellDisappearEffect& effect, LetterVisualType material);

private:
    void GatherRenderers();
    void GatherSystems();
    bool AnySystemAlive() const;

    ParticleRef _particleSystem;
    ParticleRef _mainPiece;
    ParticleRef _shadowPiece;
    std::vector<ParticleRef> _renderers;
    std::vector<ParticleRef> _activeSystems;  // the whole and its active children, as played
    std::vector<std::string> _defaultSortingLayerIds;
    bool _mainPieceUsesAutoSeed = true;
    uint32_t _lastSeed = 0;
};
