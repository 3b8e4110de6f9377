/*
 * Creates and configures the building blocks of the effects from code: registered sprite recipes,
 * sprite renderers, images and particle emitters. The builders refer to sprites by name, and
 * EnsureSprites supplies the recipes behind the shared names, so effects call it before they build
 * their objects. The emitters come back configured but not started; the caller keeps the returned
 * reference and plays it when the effect runs. Nothing is cached here: sprites live in the
 * engine's registry and components on the objects they were added to.
 */
#include "ApplicationScope/Animations/EffectBuilder.h"

#include "ApplicationScope/Managers/SoundManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"

namespace {
// The first registration under a name stays; a later one with another size or recipe is ignored
// without notice.
void RegisterOnce(const char* name, engine::Vector2 size, engine::ui::SpriteRecipe recipe) {
    if (!engine::ui::SpriteRegistry::Has(name)) engine::ui::SpriteRegistry::Register(name, size, std::move(recipe));
}

// Fills a recipe in one expression. A shape that needs no corner radius, outline or glyph leaves
// those at zero or empty.
engine::ui::SpriteRecipe Recipe(engine::ui::SpriteShape shape, engine::ui::Color fill, engine::ui::Color secondary,
                                float radius = 0.0f, float outline = 0.0f, std::string glyph = {}) {
    engine::ui::SpriteRecipe recipe;
    recipe.shape = shape;
    recipe.fill = fill;
    recipe.secondary = secondary;
    recipe.radius = radius;
    recipe.outline = outline;
    recipe.glyph = std::move(glyph);
    return recipe;
}
}  // namespace

// Cheap to repeat, as each name is looked up before it is registered, so every effect's
// CreateInstance can call it without knowing which came first.
void EffectBuilder::EnsureSprites() {
    using engine::ui::Color;
    using engine::ui::SpriteShape;
    const Color gold = Color::FromBytes(255, 200, 40);
    const Color goldRim = Color::FromBytes(200, 130, 20);
    const Color gem = Color::FromBytes(80, 200, 255);
    const Color gemFacet = Color::FromBytes(30, 120, 220);
    // The spark, piece and plate are plain white, which lets each user tint them: AddParticles
    // colours the spark through the start colour.
    RegisterOnce(SPARK_SPRITE, {32, 32}, Recipe(SpriteShape::Circle, Color::White(), Color::White()));
    RegisterOnce(PIECE_SPRITE, {48, 48}, Recipe(SpriteShape::RoundedRect, Color::White(), Color::White(), 10.0f));
    RegisterOnce(PLATE_SPRITE, {100, 100}, Recipe(SpriteShape::RoundedRect, Color::White(), Color::White(), 24.0f));
    RegisterOnce(UI_COIN_SPRITE, {128, 128}, Recipe(SpriteShape::Coin, gold, goldRim));
    RegisterOnce(UI_GEM_SPRITE, {128, 128}, Recipe(SpriteShape::Gem, gem, gemFacet));
    RegisterOnce("VisualFX/leaderboard_token", {128, 128}, Recipe(SpriteShape::Gem, Color::FromBytes(255, 214, 90), goldRim));
    RegisterOnce("VisualFX/rank_up_arrow", {96, 96}, Recipe(SpriteShape::Arrow, Color::White(), Color::White()));
    // Same recipes as the interface coin and gem, but under names of their own, so either one can
    // be replaced without changing the other.
    RegisterOnce("Board/target_word_coin", {128, 128}, Recipe(SpriteShape::Coin, gold, goldRim));
    RegisterOnce("Board/daily_puzzle_gem", {128, 128}, Recipe(SpriteShape::Gem, gem, gemFacet));
    RegisterOnce("Board/rewarded_hint_icon", {128, 128},
                 Recipe(SpriteShape::Glyph, Color::FromBytes(255, 215, 60), Color::Clear(), 0.0f, 0.0f, "\xF0\x9F\x92\xA1"));
    RegisterOnce("Board/rewarded_hint_ad_icon", {64, 64},
                 Recipe(SpriteShape::RoundedRect, Color::FromBytes(70, 190, 90), Color::White(), 14.0f, 3.0f));
}

// Adds the renderer to the given object itself, not to a child. The drawn size is the caller's and
// need not match the size in the sprite's recipe.
engine::ui::SpriteRenderer& EffectBuilder::AddSprite(engine::GameObject& object, const std::string& sprite, engine::Vector2 size,
                                                     const std::string& sortingLayer, int sortingOrder) {
    auto& renderer = object.AddComponent<engine::ui::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    renderer.SetSize(size);
    renderer.SetSortingLayerName(sortingLayer);
    renderer.SetSortingOrder(sortingOrder);
    return renderer;
}

engine::ui::Image& EffectBuilder::AddImageChild(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                                                engine::Vector2 size) {
    // Created with a RectTransform from the start, because the size is set through it.
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>(name, &parent);
    if (auto* rect = engine::ui::RectTransform::Of(object)) rect->SetSizeDelta(size);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.SetSprite(sprite);
    // Effect images lie over the interface and must not take the pointer input meant for what is
    // beneath them.
    image.SetRaycastTarget(false);
    return image;
}

// Creates a new child on each call, so call it once per parent and replay the emitter it returns.
// The last of the 14 sparks is gone at most 0.45 s after the start, since they all appear in one
// burst.
engine::ui::ParticleSystem& EffectBuilder::AddHitSparkle(engine::GameObject& parent, engine::ui::Color color,
                                                         const std::string& sortingLayer) {
    engine::GameObject& sparkle = engine::GameObject::Create("HitEffect", &parent);
    Particles settings;
    settings.burst = 14;
    settings.duration = 0.1f;
    settings.speedMin = 0.6f;
    settings.speedMax = 1.6f;
    settings.lifetimeMin = 0.25f;
    settings.lifetimeMax = 0.45f;
    settings.color = color;
    settings.sortingLayer = sortingLayer;
    return AddParticles(sparkle, settings);
}

// Applies the settings to a new emitter on the object itself. With both burst and rate left at 0
// it emits nothing, so a caller has to set one of them: a burst for a single puff, a rate with
// loop for a trail.
engine::ui::ParticleSystem& EffectBuilder::AddParticles(engine::GameObject& object, const Particles& settings) {
    auto& particles = object.AddComponent<engine::ui::ParticleSystem>();
    // Pooled effects are built ahead of use; without this the burst could go off on creation
    // instead of in Play.
    particles.SetPlayOnAwake(false);
    particles.SetLoop(settings.loop);
    particles.SetDuration(settings.duration);
    particles.SetStartLifetime(settings.lifetimeMin, settings.lifetimeMax);
    particles.SetStartSpeed(settings.speedMin, settings.speedMax);
    particles.SetStartSize(settings.sizeMin, settings.sizeMax);
    particles.SetStartColor(settings.color);
    particles.SetRateOverTime(settings.rate);
    // The whole burst leaves at time 0 of a play. Zero or a negative count adds no burst.
    if (settings.burst > 0) particles.SetBursts({engine::ui::ParticleSystem::Burst{0.0f, settings.burst}});
    // The setting is positive downwards, the engine's y axis points up: a gravity of 2 becomes (0,
    // -2).
    particles.SetGravity({0.0f, -settings.gravity});
    particles.SetEmitAngle(360.0f);
    particles.SetParticleSprite(SPARK_SPRITE);
    particles.SetSortingLayerName(settings.sortingLayer);
    particles.SetSortingOrder(settings.sortingOrder);
    return particles;
}

// A null manager is allowed, so effects can run without sound and callers need no check of their
// own.
void EffectBuilder::PlaySound(SoundManager* soundManager, SoundType sound) {
    if (soundManager != nullptr) soundManager->PlaySound(sound);
}

void EffectBuilder::PlayTileBreakSound(SoundManager* soundManager, LetterVisualType visualType) {
    if (soundManager != nullptr) soundManager->PlayTileBreak(visualType);
}
