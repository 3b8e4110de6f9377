/*
 * Builds a fixed screen by hand: sprites are registered from recipes under demo_ names, and the
 * images then refer to them by name. Build sets the order, with the empty scene and the render
 * system first, then the sprites, then the background, main and popup canvases. MakeRect is the
 * common step under AddImage and AddText, and both return the new component, so a caller can hang
 * children on its object or adjust it further. Nothing here runs per frame; the one movement is a
 * tween on the popup's button, left looping when Build returns.
 */
#include "DemoScene.h"

#include <array>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Color;
using engine::ui::Image;
using engine::ui::ImageType;
using engine::ui::RectTransform;
using engine::ui::SpriteRecipe;
using engine::ui::SpriteRegistry;
using engine::ui::SpriteShape;
using engine::ui::Text;

// A string that does not parse gives white instead of an error, so a mistyped colour shows up on
// the screen as a white shape.
Color Hex(const char* hex) { return Color::FromHex(hex).value_or(Color::White()); }

// Build calls this before it makes the first canvas, so every name is registered by the time
// AddImage passes it to SetSprite. A new sprite needs its entry here under exactly the name the
// builders use.
void RegisterSprites() {
    // Fills the fields the shapes share. Whatever a call leaves out stays at a black secondary
    // colour, no radius and no outline.
    auto recipe = [](SpriteShape shape, Color fill, Color secondary = Color::Black(), float radius = 0, float outline = 0) {
        SpriteRecipe r;
        r.shape = shape;
        r.fill = fill;
        r.secondary = secondary;
        r.radius = radius;
        r.outline = outline;
        return r;
    };
    SpriteRecipe background = recipe(SpriteShape::Gradient, Hex("1B2A4A"), Hex("5B3C88"));
    SpriteRegistry::Register("demo_background", {64, 256}, background);
    // The last argument is the border that a sliced image keeps unstretched. It is wider than the
    // corner radius (40 against 30), so the round corner keeps its shape at any size, and 128 - 40
    // - 40 = 48 pixels are left in the middle to stretch. The other rounded sprites keep the same
    // rule: 50 over 44, 60 over 48, 48 over 40 and 30 over 28.
    SpriteRegistry::Register("demo_tile", {128, 128}, recipe(SpriteShape::RoundedRect, Hex("FFF4DC"), Hex("B07A3C"), 30, 7),
                             {40, 40, 40, 40});
    SpriteRegistry::Register("demo_board", {128, 128},
                             recipe(SpriteShape::RoundedRect, Color(0, 0, 0, 0.28f), Color::Black(), 44), {50, 50, 50, 50});
    SpriteRegistry::Register("demo_plate", {160, 160}, recipe(SpriteShape::RoundedRect, Hex("FFFFFF"), Hex("3A6FD8"), 48, 10),
                             {60, 60, 60, 60});
    SpriteRegistry::Register("demo_button", {128, 128}, recipe(SpriteShape::RoundedRect, Hex("42B55A"), Hex("2B7A3B"), 40, 8),
                             {48, 48, 48, 48});
    // White, so that the colour given to AddImage decides the look: the same sprite serves as the
    // masked strip, the grey bar back and the green bar fill.
    SpriteRegistry::Register("demo_bar", {64, 64}, recipe(SpriteShape::RoundedRect, Hex("FFFFFF"), Color::Black(), 28),
                             {30, 30, 30, 30});
    SpriteRegistry::Register("demo_badge", {64, 64}, recipe(SpriteShape::Circle, Hex("E2493B")));
    SpriteRegistry::Register("demo_ring", {128, 128}, recipe(SpriteShape::Ring, Hex("3A6FD8"), Color::Black(), 0, 12));
    SpriteRegistry::Register("demo_disc", {128, 128}, recipe(SpriteShape::Circle, Hex("FFC53A")));
    SpriteRegistry::Register("demo_coin", {96, 96}, recipe(SpriteShape::Coin, Hex("FFCB3D"), Hex("B8860B")));
    SpriteRegistry::Register("demo_gem", {96, 96}, recipe(SpriteShape::Gem, Hex("39C6E8"), Hex("1A6F9A")));
    SpriteRegistry::Register("demo_arrow", {96, 96}, recipe(SpriteShape::Arrow, Hex("FFFFFF")));
    // The glyph is a field the helper does not take, so this recipe is kept in a variable and
    // completed before it is registered.
    SpriteRecipe star = recipe(SpriteShape::Glyph, Hex("FFE066"));
    star.glyph = "\u2605";
    SpriteRegistry::Register("demo_star", {96, 96}, star);
}

// Makes a root object, as the null parent shows. The root rect is updated last, after the sorting
// is set and before any child exists, so the builders add their children to a canvas that already
// has its size.
GameObject& MakeCanvas(const std::string& name, const std::string& layer, int order) {
    auto& object = GameObject::CreateWith<RectTransform>(name, nullptr);
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingLayerName(layer);
    canvas.SetSortingOrder(order);
    canvas.UpdateRootRect();
    return object;
}

// A rectangle centred at `position` (canvas units from the parent's centre, y up).
RectTransform& MakeRect(const std::string& name, GameObject& parent, Vector2 position, Vector2 size) {
    auto& object = GameObject::CreateWith<RectTransform>(name, &parent);
    // The cast holds because CreateWith made the object with a RectTransform as its transform.
    // Anchors and pivot keep their defaults, and the centred coordinates used by all the builders
    // rest on that.
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// The new object is a child of `parent`, so `position` counts from that parent's centre: a badge
// added to a tile moves with the tile.
Image& AddImage(GameObject& parent, const std::string& name, const std::string& sprite, Vector2 position, Vector2 size,
                ImageType type = ImageType::Simple, Color color = Color::White()) {
    RectTransform& rect = MakeRect(name, parent, position, size);
    auto& image = rect.GetGameObject().AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetType(type);
    image.SetColor(color);
    return image;
}

// Wrapping is off and the text is centred, so a line too long for `size` runs out evenly on both
// sides instead of breaking. The masked line in BuildTexts depends on this.
Text& AddText(GameObject& parent, const std::string& name, const std::string& content, Vector2 position, Vector2 size,
              float fontSize, Color color, int weight = 400) {
    RectTransform& rect = MakeRect(name, parent, position, size);
    auto& text = rect.GetGameObject().AddComponent<Text>();
    text.SetText(content);
    text.SetFontSize(fontSize);
    text.SetFontWeight(weight);
    text.SetColor(color);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetWordWrapping(false);
    return text;
}

void BuildBackground() {
    GameObject& canvas = MakeCanvas("Background Canvas", "Background", 0);
    // The 10 x 10 size is just a starting value; Stretch below replaces it by making the rect fill
    // the canvas.
    Image& image = AddImage(canvas, "Background", "demo_background", {0, 0}, {10, 10});
    static_cast<RectTransform&>(image.GetGameObject().GetTransform()).Stretch();
}

void BuildHeader(GameObject& canvas) {
    Image& back = AddImage(canvas, "Back", "demo_arrow", {-470, 1110}, {96, 96});
    // The arrow sprite is turned half a circle to point the opposite way, which saves a second
    // sprite.
    back.GetGameObject().GetTransform().SetLocalRotationZ(180.0f);
    AddImage(canvas, "Coin", "demo_coin", {40, 1110}, {88, 88});
    AddText(canvas, "Coins", "1250", {170, 1110}, {160, 90}, 56, Color::White(), 700);
    AddImage(canvas, "Gem", "demo_gem", {340, 1110}, {88, 88});
    AddText(canvas, "Gems", "35", {450, 1110}, {120, 90}, 56, Color::White(), 700);
    AddText(canvas, "Title", "Letterbreak", {0, 950}, {1000, 140}, 110, Hex("FFE9B0"), 900);
}

void BuildBoard(GameObject& canvas) {
    constexpr float BOARD_Y = 300.0f;
    // Distance between tile centres. With tiles of 184 it leaves gaps of 16, and five tiles span 4
    // * 200 + 184 = 984, so the 1060 board shows a margin of 38 on each side.
    constexpr float PITCH = 200.0f;
    AddImage(canvas, "Board", "demo_board", {0, BOARD_Y}, {1060, 1060}, ImageType::Sliced);
    // Read row by row, five to a row, and the last row is Cyrillic. The array size has to match
    // the 5 x 5 loops, and each entry must be filled: a missing one would be a null pointer, which
    // cannot become a std::string.
    static constexpr std::array<const char*, 25> LETTERS = {"W", "O", "R", "D", "S", "T", "İ", "L", "E", "Ş", "B", "R", "E",
                                                            "A", "K", "Ç", "Ö", "Ü", "Ğ", "I", "П", "Р", "И", "В", "Ж"};
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const int index = row * 5 + column;
            // Column 2 and row 2 are the middle, and y falls as the row grows, so row 0 is at the
            // top. Index 7 is row 1, column 2: x = 0 and y = 300 + 200 = 500.
            const Vector2 centre{(static_cast<float>(column) - 2.0f) * PITCH, BOARD_Y + (2.0f - static_cast<float>(row)) * PITCH};
            Image& tile = AddImage(canvas, "Tile " + std::to_string(index), "demo_tile", centre, {184, 184}, ImageType::Sliced);
            GameObject& t = tile.GetGameObject();
            AddText(t, "Letter", LETTERS[static_cast<size_t>(index)], {0, -6}, {170, 150}, 104, Hex("5A3A1A"), 700);
            AddImage(t, "Badge", "demo_badge", {62, 62}, {58, 58});
            // Evaluated from left to right as ((index * 7) % 3) + 1, which varies the counts
            // between 1 and 3 without random numbers: index 5 gives 35 % 3 + 1 = 3.
            AddText(t, "Count", std::to_string(index * 7 % 3 + 1), {62, 62}, {58, 58}, 36, Color::White(), 700);
        }
    }
}

void BuildTexts(GameObject& canvas) {
    AddText(canvas, "Turkish", "İstanbul ığdır şçöü", {0, -330}, {1100, 100}, 72, Color::White());
    AddText(canvas, "Cyrillic", "Привет, мир", {0, -430}, {1100, 100}, 72, Hex("FFE066"), 700);
    // A mask trims a line that is longer than its box.
    Image& strip = AddImage(canvas, "Strip", "demo_bar", {0, -550}, {820, 90}, ImageType::Sliced, Color(1, 1, 1, 0.18f));
    strip.GetGameObject().AddComponent<engine::ui::Mask>();
    // A child of the strip, not of the canvas, because the mask clips what lies under its own
    // object. The 1400 box reaches 290 past each end of the 820 strip.
    AddText(strip.GetGameObject(), "Clipped", "Masked text runs past both edges of its strip", {0, 0}, {1400, 90}, 56,
            Color::White());
}

void BuildPopup() {
    GameObject& canvas = MakeCanvas("Popup Canvas", "Popup", 10);
    Image& plate = AddImage(canvas, "Plate", "demo_plate", {0, -900}, {960, 560}, ImageType::Sliced);
    GameObject& p = plate.GetGameObject();
    AddText(p, "Heading", "Well done!", {0, 190}, {800, 100}, 76, Hex("22335A"), 900);
    AddImage(p, "Bar Back", "demo_bar", {60, 70}, {620, 56}, ImageType::Sliced, Hex("D9DEE8"));
    // Same place and size as the bar back, so the two line up exactly; at 0.7 the fill covers 434
    // of the 620 units.
    Image& fill = AddImage(p, "Bar Fill", "demo_bar", {60, 70}, {620, 56}, ImageType::Filled, Hex("42B55A"));
    fill.SetFillMethod(engine::ui::FillMethod::Horizontal);
    fill.SetFillAmount(0.7f);
    AddImage(p, "Timer Ring", "demo_ring", {-340, 70}, {110, 110});
    // Shares its centre with the ring; 80 inside 110 leaves 15 units around the disc.
    Image& timer = AddImage(p, "Timer", "demo_disc", {-340, 70}, {80, 80}, ImageType::Filled);
    timer.SetFillMethod(engine::ui::FillMethod::Radial360);
    timer.SetFillOrigin(2);
    timer.SetFillAmount(0.65f);
    Image& button = AddImage(p, "Button", "demo_button", {0, -130}, {480, 140}, ImageType::Sliced);
    GameObject& b = button.GetGameObject();
    AddImage(b, "Star", "demo_star", {-170, 4}, {84, 84});
    AddText(b, "Label", "Continue", {30, 0}, {340, 120}, 62, Color::White(), 700);
    // A gentle pulse, so the window visibly runs its frames.
    engine::Tweens::Scale(b.GetTransform(), 1.06f, 0.6f).SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace

void DemoScene::Build() {
    engine::Scene::LoadEmpty("Demo");
    engine::ui::RenderSystem::Install();
    engine::ui::RenderSystem::SetClearColor(Hex("101820"));
    RegisterSprites();
    BuildBackground();
    // Header, board and texts share this canvas; the background and the popup make their own, so
    // sorting can place them behind and in front.
    GameObject& main = MakeCanvas("Main Canvas", "Board", 0);
    BuildHeader(main);
    BuildBoard(main);
    BuildTexts(main);
    BuildPopup();
}
