/*
 * Registers the road's art as sprites drawn from simple recipes, so the cell parts can refer to it
 * by name. EnsureSprites fills one recipe per sprite, through the two helpers or by hand, and
 * RegisterOnce adds it unless the name is taken. Repeated calls therefore change nothing.
 */
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaRoadArt.h"

#include "engine/ui/SpriteRegistry.h"

namespace SagaRoadArt {
namespace {
using engine::ui::Color;
using engine::ui::SpriteRecipe;
using engine::ui::SpriteShape;

void RegisterOnce(const char* name, engine::Vector2 size, SpriteRecipe recipe) {
    // A sprite already registered under the name stays, so art put there first wins over the drawn
    // one.
    if (!engine::ui::SpriteRegistry::Has(name)) engine::ui::SpriteRegistry::Register(name, size, std::move(recipe));
}

SpriteRecipe Disc(Color fill, Color rim) {
    SpriteRecipe recipe;
    recipe.shape = SpriteShape::RoundedRect;
    recipe.fill = fill;
    recipe.secondary = rim;
    // Half of the 150 side the discs are registered with, which rounds the rect into a full
    // circle; a different disc size needs a different radius.
    recipe.radius = 75.0f;
    recipe.outline = 10.0f;
    return recipe;
}

SpriteRecipe Glyph(const char* glyph, Color fill) {
    SpriteRecipe recipe;
    recipe.shape = SpriteShape::Glyph;
    recipe.fill = fill;
    recipe.secondary = Color::Clear();
    recipe.glyph = glyph;
    return recipe;
}
}  // namespace

void EnsureSprites() {
    RegisterOnce(LOCKED_NODE_SPRITE, {150.0f, 150.0f}, Disc(Color::FromBytes(206, 210, 222), Color::FromBytes(150, 156, 176)));
    RegisterOnce(CURRENT_NODE_SPRITE, {150.0f, 150.0f}, Disc(Color::FromBytes(255, 200, 64), Color::FromBytes(255, 250, 225)));
    RegisterOnce(COMPLETED_NODE_SPRITE, {150.0f, 150.0f}, Disc(Color::FromBytes(40, 128, 56), Color::FromBytes(200, 240, 200)));
    SpriteRecipe piece;
    piece.shape = SpriteShape::Circle;
    piece.fill = Color::FromBytes(255, 246, 220);
    RegisterOnce(ROAD_PIECE_SPRITE, {40.0f, 40.0f}, piece);
    SpriteRecipe coin;
    coin.shape = SpriteShape::Coin;
    coin.fill = Color::FromBytes(255, 200, 40);
    coin.secondary = Color::FromBytes(200, 130, 20);
    RegisterOnce(COIN_ICON_SPRITE, {96.0f, 96.0f}, coin);
    // The marks of the boosters' own buttons, in their colours.
    RegisterOnce(HINT_ICON_SPRITE, {96.0f, 96.0f}, Glyph("?", Color::FromBytes(255, 176, 46)));
    RegisterOnce(ROCKET_ICON_SPRITE, {96.0f, 96.0f}, Glyph("\u2739", Color::FromBytes(196, 40, 92)));
    RegisterOnce(COLLECTED_SPRITE, {96.0f, 96.0f}, Glyph("\xE2\x9C\x93", Color::White()));
}
}  // namespace SagaRoadArt
