/*
 * Registers the pictures of the shop, the purchase results and two inventory items as shape
 * recipes under fixed names. EnsureRegistered asks the shared builder for its own sprites, then
 * hands recipes made by Shape and Glyph to Add, which skips a name already taken. The purchase
 * result popup calls it before building its template, so the names exist when images refer to
 * them.
 */
#include "ApplicationScope/UI/ShopPopup/ShopSprites.h"

#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
using engine::ui::Color;
using engine::ui::SpriteRecipe;
using engine::ui::SpriteRegistry;
using engine::ui::SpriteShape;

// The defaults suit a plain two-colour shape: no corner radius and no outline. Callers that need
// only the outline must still pass the radius, as the loading ring does with 0 and 18.
SpriteRecipe Shape(SpriteShape shape, Color fill, Color secondary = Color::Black(), float radius = 0.0f, float outline = 0.0f) {
    SpriteRecipe recipe;
    recipe.shape = shape;
    recipe.fill = fill;
    recipe.secondary = secondary;
    recipe.radius = radius;
    recipe.outline = outline;
    return recipe;
}

// Clears the secondary colour, which Shape would otherwise leave black.
SpriteRecipe Glyph(const char* glyph, Color fill) {
    SpriteRecipe recipe = Shape(SpriteShape::Glyph, fill, Color::Clear());
    recipe.glyph = glyph;
    return recipe;
}

// The first registration of a name wins. Art registered earlier under the same name is therefore
// kept, and calling EnsureRegistered again changes nothing.
void Add(const char* name, engine::Vector2 size, SpriteRecipe recipe, engine::ui::SpriteBorder border = {}) {
    if (!SpriteRegistry::Has(name)) SpriteRegistry::Register(name, size, std::move(recipe), border);
}
}  // namespace

void ShopSprites::EnsureRegistered() {
    UIBuilder::EnsureSprites();
    // Coin packs: gold growing richer with the pack.
    Add("shop_coin_pack_small", {160, 160},
        Shape(SpriteShape::Coin, Color::FromBytes(255, 214, 90), Color::FromBytes(206, 150, 30)));
    Add("shop_coin_pack_medium", {160, 160},
        Shape(SpriteShape::Coin, Color::FromBytes(255, 196, 40), Color::FromBytes(190, 120, 10)));
    Add("shop_coin_pack_large", {160, 160},
        Shape(SpriteShape::Coin, Color::FromBytes(250, 170, 20), Color::FromBytes(170, 90, 0)));
    Add("shop_free_coin_pack", {160, 160},
        Shape(SpriteShape::Coin, Color::FromBytes(236, 240, 248), Color::FromBytes(150, 160, 180)));
    // Bundles: a gem per bundle; the starter pack's is green.
    Add("shop_bundle_blue", {200, 200}, Shape(SpriteShape::Gem, Color::FromBytes(90, 170, 250), Color::FromBytes(30, 90, 200)));
    Add("shop_bundle_purple", {200, 200},
        Shape(SpriteShape::Gem, Color::FromBytes(180, 120, 240), Color::FromBytes(110, 50, 190)));
    Add("shop_bundle_red", {200, 200}, Shape(SpriteShape::Gem, Color::FromBytes(250, 110, 120), Color::FromBytes(190, 30, 60)));
    Add("shop_bundle_gold", {200, 200}, Shape(SpriteShape::Gem, Color::FromBytes(255, 210, 80), Color::FromBytes(210, 140, 20)));
    Add("shop_starter_pack", {200, 200}, Shape(SpriteShape::Gem, Color::FromBytes(110, 220, 120), Color::FromBytes(30, 150, 60)));
    // Ribbons over a coin pack.
    Add(BEST_VALUE_RIBBON, {96, 96}, Shape(SpriteShape::RoundedRect, Color::White(), Color::White(), 30.0f), {32, 32, 32, 32});
    // The corner radius of 30 fits inside the border of 32, so the curves stay out of the middle:
    // 96 less 32 on both sides leaves 32 by 32.
    Add(GREAT_OFFER_RIBBON, {96, 96}, Shape(SpriteShape::RoundedRect, Color::White(), Color::White(), 30.0f), {32, 32, 32, 32});
    Add(LOADING_ELLIPSE, {160, 160}, Shape(SpriteShape::Ring, Color::White(), Color::White(), 0.0f, 18.0f));
    // The purchase results.
    Add("shop_result_completed", {220, 220}, Glyph("\xE2\x9C\x94", Color::FromBytes(46, 150, 60)));       // ✔
    // The sign is spelled as its three UTF-8 bytes, so the string does not depend on the encoding
    // assumed for the source.
    Add("shop_result_failed", {220, 220}, Glyph("\xE2\x9C\x96", Color::FromBytes(200, 50, 50)));          // ✖
    Add("shop_result_no_connection", {220, 220}, Glyph("\xE2\x9A\xA0", Color::FromBytes(230, 130, 20)));  // ⚠
    // The inventory items, as the boosters' own buttons mark them.
    Add("icon_hint", {128, 128}, Glyph("?", Color::FromBytes(230, 140, 20)));
    Add("icon_firework", {128, 128}, Glyph("\xE2\x9C\xB9", Color::FromBytes(196, 40, 92)));  // ✹
}
