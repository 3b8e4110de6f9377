#pragma once
#include <string>

#include "Core/UISystem/Data/SoundType.h"
#include "GameplayScope/Board/Data/LetterVisualType.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/Color.h"

class SoundManager;

namespace engine {
class GameObject;
namespace ui {
class Image;
class ParticleSystem;
class SpriteRenderer;
}  // namespace ui
}  // namespace engine

// Builds the pieces the effects are made of in code (no editor templates here): their
// procedural sprites, sprite renderers, interface images and particle emitters.
class EffectBuilder {
public:
    static constexpr const char* SPARK_SPRITE = "VisualFX/spark";
    static constexpr const char* PIECE_SPRITE = "VisualFX/piece";
    static constexpr const char* PLATE_SPRITE = "VisualFX/plate";
    static constexpr const char* UI_COIN_SPRITE = "UI/coin";
    static constexpr const char* UI_GEM_SPRITE = "UI/daily_puzzle_gem";
    static constexpr const char* BOARD_LAYER = "Board";

    struct Particles {
        engine::ui::Color color = engine::ui::Color::White();
        float lifetimeMin = 0.3f, lifetimeMax = 0.6f;
        float speedMin = 1.0f, speedMax = 3.0f;
        float sizeMin = 0.05f, sizeMax = 0.12f;
        float duration = 0.2f;  // emission time of one play
        int burst = 0;          // particles at the start
        float rate = 0.0f;      // per second while emitting
        float gravity = 0.0f;   // downwards, world units / s^2
        bool loop = false;
        std::string sortingLayer = BOARD_LAYER;
        int sortingOrder = 20;
    };

    // Registers the effects' sprites once; a sprite registered (or drawn) by someone else wins.
    static void EnsureSprites();
    static engine::ui::SpriteRenderer& AddSprite(engine::GameObject& object, const std::string& sprite, engine::Vector2 size,
                                                 const std::string& sortingLayer, int sortingOrder);
    // A RectTransform child with an image of `size` canvas units.
    static engine::ui::Image& AddImageChild(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                                            engine::Vector2 size);
    static engine::ui::ParticleSystem& AddParticles(engine::GameObject& object, const Particles& settings);
    // A short sparkle on a "HitEffect" child of parent, where a counter or meter takes a hit.
    static engine::ui::ParticleSystem& AddHitSparkle(engine::GameObject& parent, engine::ui::Color color,
                                                     const std::string& sortingLayer);
    // Through the application's sound manager, when there is one.
    static void PlaySound(SoundManager* soundManager, SoundType sound);  // null: silent
    static void PlayTileBreakSound(SoundManager* soundManager, LetterVisualType visualType);
};
