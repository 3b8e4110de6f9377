/*
 * Creates rectangles and images for views built in code and registers the procedural sprites they
 * name. AddImage and CreatePopupRoot call EnsureSprites themselves, so callers need no setup step
 * before them. Registration goes by name and skips names already present, which makes the repeated
 * calls harmless. CreateRect and CreateStretched only place objects and touch no sprites.
 */
#include "Core/UISystem/Components/UIBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
using engine::ui::Color;
using engine::ui::SpriteRecipe;
using engine::ui::SpriteRegistry;
using engine::ui::SpriteShape;

SpriteRecipe Recipe(SpriteShape shape, Color fill, Color secondary = Color::Black(), float radius = 0.0f) {
    SpriteRecipe recipe;
    recipe.shape = shape;
    recipe.fill = fill;
    recipe.secondary = secondary;
    recipe.radius = radius;
    return recipe;
}

// The first registration of a name wins. A sprite registered elsewhere before this keeps its look,
// and its border too.
void RegisterOnce(const char* name, engine::Vector2 size, SpriteRecipe recipe, engine::ui::SpriteBorder border = {}) {
    if (!SpriteRegistry::Has(name)) SpriteRegistry::Register(name, size, std::move(recipe), border);
}

// The glyph is UTF-8 text, written as byte escapes so that the source encoding does not matter.
// The secondary colour is clear instead of Recipe's default black.
SpriteRecipe Glyph(const char* glyph, Color fill) {
    SpriteRecipe recipe = Recipe(SpriteShape::Glyph, fill, Color::Clear());
    recipe.glyph = glyph;
    return recipe;
}

void EnsureTextIcons() {
    RegisterOnce(UIBuilder::TEXT_ICON_AD_SPRITE, {96.0f, 96.0f}, Glyph("\xE2\x96\xB6", Color::FromBytes(88, 196, 96)));  // ▶
    RegisterOnce(UIBuilder::TEXT_ICON_CLOCK_SPRITE, {96.0f, 96.0f}, Glyph("\xE2\x97\xB7", Color::FromBytes(255, 196, 64)));  // ◷
    RegisterOnce(UIBuilder::TEXT_ICON_SHARE_SPRITE, {96.0f, 96.0f}, Glyph("\xE2\x86\x97", Color::White()));  // ↗
    RegisterOnce(UIBuilder::TEXT_ICON_POSTCARD_SPRITE, {96.0f, 96.0f},
                 Glyph("\xE2\x9C\x89", Color::FromBytes(230, 120, 90)));                                                   // ✉
    RegisterOnce(UIBuilder::TEXT_ICON_MAIL_SPRITE, {96.0f, 96.0f}, Glyph("\xE2\x9C\x89", Color::White()));                 // ✉
    RegisterOnce(UIBuilder::TEXT_ICON_SUN_SPRITE, {96.0f, 96.0f}, Glyph("\xE2\x98\x80", Color::FromBytes(255, 176, 32)));  // ☀
    RegisterOnce(UIBuilder::POINTER_DOWN_SPRITE, {96.0f, 96.0f}, Glyph("\xE2\x96\xBC", Color::White()));                   // ▼
    RegisterOnce(UIBuilder::TEXT_ICON_BLANK_SPRITE, {96.0f, 96.0f},
                 Recipe(SpriteShape::RoundedRect, Color::FromBytes(214, 196, 176), Color::Black(), 18.0f));
    // A text sprite asset that is already installed is kept whole; the icons above are still
    // registered under their names.
    if (!SpriteRegistry::TextSpriteAsset().empty()) return;
    // The place in this list is the number used in the texts' sprite tags, so reordering or
    // inserting changes existing texts. Number 7, the eighth entry, is the mail icon. The
    // advertisement and clock icons are repeated on purpose to fill 5 and 6. The sun and pointer
    // sprites are not listed and have no number.
    SpriteRegistry::SetTextSpriteAsset({UIBuilder::TEXT_ICON_AD_SPRITE, UIBuilder::TEXT_ICON_CLOCK_SPRITE,
                                        UIBuilder::TEXT_ICON_SHARE_SPRITE, UIBuilder::TEXT_ICON_POSTCARD_SPRITE,
                                        UIBuilder::GEM_SPRITE, UIBuilder::TEXT_ICON_AD_SPRITE, UIBuilder::TEXT_ICON_CLOCK_SPRITE,
                                        UIBuilder::TEXT_ICON_MAIL_SPRITE, UIBuilder::TEXT_ICON_BLANK_SPRITE});
}
}  // namespace

void UIBuilder::EnsureSprites() {
    // The border must cover the corner radius, or the rounding would stretch with the image. Here
    // 48 covers a radius of 40 and leaves 128 - 2 * 48 = 32 units in the middle to stretch.
    RegisterOnce(PANEL_SPRITE, {128.0f, 128.0f}, Recipe(SpriteShape::RoundedRect, Color::White(), Color::White(), 40.0f),
                 {48.0f, 48.0f, 48.0f, 48.0f});
    RegisterOnce(BUTTON_SPRITE, {96.0f, 96.0f}, Recipe(SpriteShape::RoundedRect, Color::White(), Color::White(), 28.0f),
                 {36.0f, 36.0f, 36.0f, 36.0f});
    // The radius is almost half of 96, which gives round ends; borders of 47 leave a stretchable
    // middle of 2 units.
    RegisterOnce(PILL_SPRITE, {96.0f, 96.0f}, Recipe(SpriteShape::RoundedRect, Color::White(), Color::White(), 47.0f),
                 {47.0f, 47.0f, 47.0f, 47.0f});
    RegisterOnce(CIRCLE_SPRITE, {128.0f, 128.0f}, Recipe(SpriteShape::Circle, Color::White()));
    RegisterOnce(COIN_SPRITE, {128.0f, 128.0f},
                 Recipe(SpriteShape::Coin, Color::FromBytes(255, 201, 40), Color::FromBytes(196, 130, 18)));
    RegisterOnce(GEM_SPRITE, {128.0f, 128.0f},
                 Recipe(SpriteShape::Gem, Color::FromBytes(90, 200, 250), Color::FromBytes(40, 120, 220)));
    RegisterOnce(WHITE_SPRITE, {8.0f, 8.0f}, Recipe(SpriteShape::Solid, Color::White()));
    RegisterOnce(STAR_SPRITE, {128.0f, 128.0f}, Glyph("\xE2\x98\x85", Color::FromBytes(255, 190, 40)));  // ★
    // Comes after the gem above, which the text icon list refers to by name.
    EnsureTextIcons();
}

engine::ui::RectTransform& UIBuilder::CreateRect(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                                 engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>(name, &parent);
    auto& rect = *engine::ui::RectTransform::Of(object);
    // Both anchors are the same point, so the size delta is the real size and the position is an
    // offset from that point of the parent.
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::ui::RectTransform& UIBuilder::CreateStretched(const std::string& name, engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>(name, &parent);
    auto& rect = *engine::ui::RectTransform::Of(object);
    rect.Stretch();
    return rect;
}

// Adds the image and picks its drawing mode from the sprite. An empty name sets no sprite, leaving
// just the colour. Taps are ignored unless raycastTarget is passed as true.
engine::ui::Image& UIBuilder::AddImage(engine::GameObject& object, const std::string& sprite, engine::ui::Color color,
                                       bool raycastTarget) {
    EnsureSprites();
    auto& image = object.AddComponent<engine::ui::Image>();
    if (!sprite.empty()) image.SetSprite(sprite);
    // A sprite with a border is drawn sliced, so its corners keep their shape at any size; the
    // panel, button and pill have one. Others, such as the circle or coin, keep the image's
    // default type.
    if (engine::ui::SpriteInfo const* info = SpriteRegistry::Find(sprite); info != nullptr && !info->border.IsZero()) {
        image.SetType(engine::ui::ImageType::Sliced);
    }
    image.SetColor(color);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

// Gives back two objects: the full-size root through the out parameter and the box as the result.
// Content belongs under the box, while showing or hiding the whole popup goes through root. A null
// parent is passed on to CreateWith.
engine::ui::RectTransform& UIBuilder::CreatePopupRoot(const std::string& name, engine::GameObject* parent,
                                                      engine::Vector2 boxSize, engine::GameObject*& root) {
    EnsureSprites();
    root = &engine::GameObject::CreateWith<engine::ui::RectTransform>(name, parent);
    engine::ui::RectTransform::Of(*root)->Stretch();
    engine::ui::RectTransform& box = CreateRect("Base", *root, {0.5f, 0.5f}, {0.0f, 0.0f}, boxSize);
    // The box catches taps so they do not fall through to the overlay behind it.
    AddImage(box.GetGameObject(), PANEL_SPRITE, POPUP_BOX_COLOR, true);
    return box;
}
