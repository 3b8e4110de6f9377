/*
 * Checks the list of draw commands, vertices, indices and glyphs the UI engine hands to a
 * rendering backend. Many tests set up a small scene, have the shared RenderSystem build a frame
 * and read the current list, with expected pixels worked out by hand. The larger ones walk a table
 * of scene changes and compare a build that reuses kept results with one made while caching is
 * off, both turned into text bit for bit. The last group exercises quad appending, pixel mapping
 * and colour conversion directly, with no scene. Registries, caches and the list are global state,
 * so the order of builds matters.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

using engine::Vector2;
using engine::ui::DrawKind;
using engine::ui::DrawList;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::RenderSystem;

namespace {

std::string Bits(float f) { return std::to_string(std::bit_cast<uint32_t>(f)); }
// Each channel is promoted to int by to_string, so it prints as a number and not as a character:
// half-transparent red reads 255.0.0.128.
std::string Bytes(engine::ui::DrawColor c) {
    return std::to_string(c.r) + "." + std::to_string(c.g) + "." + std::to_string(c.b) + "." + std::to_string(c.a);
}

// Every field a backend reads, floats by their bits.
std::string Describe(const DrawList& list) {
    // The text runs in a fixed order: one line for each command, then vertices, indices and
    // glyphs. Names in transparentSprites are not part of it, so two lists that differ only there
    // describe alike.
    std::ostringstream out;
    for (const auto& c : list.commands) {
        // First and count are both written, so a run that kept its content but was moved to the
        // wrong place in the shared arrays still shows as a difference.
        out << int(c.kind) << ' ' << c.sprite << ' ' << c.firstVertex << '+' << c.vertexCount << ' ' << c.firstIndex << '+'
            << c.indexCount << ' ' << c.firstGlyph << '+' << c.glyphCount << ' ' << Bits(c.pixelSize) << ' ' << c.fontWeight
            << ' ' << c.italic << ' ' << Bits(c.angle) << " clip " << c.clip.enabled << ' ' << Bits(c.clip.x) << ' '
            << Bits(c.clip.y) << ' ' << Bits(c.clip.width) << ' ' << Bits(c.clip.height) << ' ' << c.sortingLayer << ' '
            << c.sortingOrder << ' ' << c.sourceId << '\n';
    }
    for (const auto& v : list.vertices) {
        out << Bits(v.position.x) << ',' << Bits(v.position.y) << ',' << Bits(v.uv.x) << ',' << Bits(v.uv.y) << ','
            << Bytes(v.color) << ' ';
    }
    out << '\n';
    for (uint32_t i : list.indices) out << i << ' ';
    out << '\n';
    for (const auto& g : list.glyphs) {
        // The code point is cast because C++20 deletes the narrow stream's inserter for char32_t.
        // Both colours are written, since a gradient gives a glyph a different bottom colour.
        out << uint32_t(g.codePoint) << ',' << Bits(g.origin.x) << ',' << Bits(g.origin.y) << ',' << Bits(g.scale) << ','
            << Bytes(g.color) << ',' << Bytes(g.colorBottom) << ',' << Bits(g.angle) << ' ';
    }
    return out.str();
}

// Shared helpers for tests that need a scene. MakeImage gives an object a sized rectangle and an
// Image, Build makes the frame, and Sources reduces the result to who was drawn and in what order.
class DrawListTest : public UiFixture {
protected:
    // The reference is to the render system's one current list, which the next BuildFrame writes
    // over. Copy any value that must be compared across two builds; references into its vectors do
    // not outlast the rebuild.
    static const DrawList& Build() {
        RenderSystem::BuildFrame();
        return RenderSystem::CurrentDrawList();
    }
    // Leaving the sprite out gives an image with an empty sprite name, which is still drawn, as a
    // plain coloured quad.
    static Image& MakeImage(const std::string& name, engine::GameObject* parent, Vector2 size, std::string sprite = "") {
        RectTransform& rect = MakeRect(name, parent, size);
        auto& image = rect.GetGameObject().AddComponent<Image>();
        image.SetSprite(std::move(sprite));
        return image;
    }
    // Source ids of the commands, in draw order.
    static std::vector<uint32_t> Sources(const DrawList& list) {
        std::vector<uint32_t> ids;
        for (const auto& c : list.commands) ids.push_back(c.sourceId);
        return ids;
    }
};

// Sorting goes by layer first, then by sorting order, then by distance from the camera with the
// farther one first. The scene mixes an overlay canvas, two camera canvases and three world
// sprites so that all of them have to fall into one sequence.
TEST_F(DrawListTest, OneOrderAcrossCanvasesAndWorldSprites) {
    MakeCamera();
    engine::ui::SpriteRegistry::Register("tile", {100, 100}, {});
    // Created front-most first, to show creation order does not decide.
    auto& popup = MakeOverlayCanvas("popup", "Popup");
    Image& popupImage = MakeImage("popup image", &popup.GetGameObject(), {10, 10});

    auto& panelObject = engine::GameObject::CreateWith<RectTransform>("panel", nullptr);
    auto& panel = panelObject.AddComponent<engine::ui::Canvas>();
    panel.SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    panel.SetWorldCamera(engine::ui::Camera::Main());
    panel.SetPlaneDistance(6);
    panel.SetSortingLayerName("Panel");
    Image& panelImage = MakeImage("panel image", &panelObject, {10, 10});

    auto& tileObject = engine::GameObject::Create("tile");
    auto& tile = tileObject.AddComponent<engine::ui::SpriteRenderer>();
    tile.SetSprite("tile");
    tile.SetSortingLayerName("Board");
    auto& raisedObject = engine::GameObject::Create("raised tile");
    auto& raised = raisedObject.AddComponent<engine::ui::SpriteRenderer>();
    raised.SetSprite("tile");
    raised.SetSortingLayerName("Board");
    raised.SetSortingOrder(5);
    auto& farObject = engine::GameObject::Create("far tile");
    // Same layer and same order as the first tile, but three units deeper, so it must be drawn
    // before that tile even though it was created after it.
    farObject.GetTransform().SetPosition({0, 0, 3});
    auto& far = farObject.AddComponent<engine::ui::SpriteRenderer>();
    far.SetSprite("tile");
    far.SetSortingLayerName("Board");

    auto& backgroundObject = engine::GameObject::CreateWith<RectTransform>("background", nullptr);
    auto& background = backgroundObject.AddComponent<engine::ui::Canvas>();
    background.SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    background.SetWorldCamera(engine::ui::Camera::Main());
    background.SetSortingLayerName("Background");
    Image& backgroundImage = MakeImage("background image", &backgroundObject, {10, 10});

    const DrawList& list = Build();
    // Background comes first, then the Board layer: the far tile at z 3, the tile at z 0, and the
    // raised tile last because order 5 beats depth. Panel and Popup follow.
    const std::vector<uint32_t> expected = {backgroundImage.InstanceId(), far.InstanceId(),        tile.InstanceId(),
                                            raised.InstanceId(),          panelImage.InstanceId(), popupImage.InstanceId()};
    EXPECT_EQ(Sources(list), expected);
    EXPECT_EQ(list.commands[1].sortingLayer, engine::ui::SortingLayers::IndexOf("Board"));

    // A tutorial lifting a tile onto the upper overlay puts it above the panel.
    tileObject.SetActive(false);
    // The layer is changed while the object is inactive, so the call has to reach renderers that
    // are not being drawn, and the new layer must hold once the object is active again.
    engine::ui::SortingLayers::SetRendererLayerRecursive(tileObject, "UpperOverlay");
    tileObject.SetActive(true);
    EXPECT_EQ(tile.SortingLayerName(), "UpperOverlay");
    EXPECT_EQ(Sources(Build()).back(), popupImage.InstanceId());
    // The sequence is now background, far, raised, panel, tile, popup. The tile has moved from
    // index 2 to index 4: above the panel, still below the popup.
    EXPECT_EQ(Sources(Build())[4], tile.InstanceId());
}

// One image is taken through each image type in turn. Every stage starts from the state the stage
// before it left, so settings that would disturb the next numbers are put back in between.
TEST_F(DrawListTest, ImagesBecomePixelQuadsWithTopLeftOrigin) {
    engine::ui::SpriteRegistry::Register("plate", {60, 60}, {}, {20, 20, 20, 20});
    auto& canvas = MakeOverlayCanvas("canvas");
    Image& plain = MakeImage("plain", &canvas.GetGameObject(), {100, 50});
    plain.SetColor({1, 0, 0, 0.5f});
    // With anchors and pivot all at the top-left corner, the anchored position is the offset of
    // the image's own top-left corner. Rectangles measure y upwards, so -20 means 20 pixels down
    // in the list, whose y grows downwards.
    plain.GetRectTransform().SetAnchors({0, 1}, {0, 1});
    plain.GetRectTransform().SetPivot({0, 1});
    plain.GetRectTransform().SetAnchoredPosition({10, -20});

    const DrawList& list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& cmd = list.commands[0];
    EXPECT_EQ(cmd.kind, DrawKind::Mesh);
    EXPECT_TRUE(cmd.sprite.empty());
    ASSERT_EQ(cmd.vertexCount, 4u);
    const auto& v = list.vertices;
    EXPECT_EQ(v[cmd.firstVertex].position, Vector2(10, 20));       // top-left, 20 below the top
    EXPECT_EQ(v[cmd.firstVertex + 2].position, Vector2(110, 70));  // bottom-right
    // Half alpha is 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(v[cmd.firstVertex].color, (engine::ui::DrawColor{255, 0, 0, 128}));
    EXPECT_EQ(list.indices.size(), 6u);

    // A square sprite keeping its aspect in a 100 x 50 box is 50 x 50, centred by the pivot x.
    plain.SetSprite("plate");
    plain.GetRectTransform().SetPivot({0.5f, 1});
    plain.GetRectTransform().SetAnchoredPosition({60, -20});
    plain.SetPreserveAspect(true);
    const DrawList& fitted = Build();
    // The pivot sits at x 60, so a width of 50 runs from 60 - 25 = 35 to 60 + 25 = 85, while the
    // unfitted box would run from 10 to 110. The height is full, from y 20 to 70.
    EXPECT_EQ(fitted.vertices[0].position, Vector2(35, 20));
    EXPECT_EQ(fitted.vertices[2].position, Vector2(85, 70));
    EXPECT_EQ(fitted.commands[0].sprite, "plate");
    // Puts the box back at x 10 to 110 and y 20 to 70, which the sliced, filled and radial numbers
    // below count on.
    plain.SetPreserveAspect(false);
    plain.GetRectTransform().SetPivot({0, 1});
    plain.GetRectTransform().SetAnchoredPosition({10, -20});

    // Sliced: nine quads, corners keep the border size, uvs cut at the borders.
    plain.SetSprite("plate");
    plain.SetType(engine::ui::ImageType::Sliced);
    const DrawList& sliced = Build();
    ASSERT_EQ(sliced.commands.size(), 1u);
    EXPECT_EQ(sliced.commands[0].vertexCount, 36u);
    // The box ends at y 70, so its bottom border of 20 begins at 50. Vertex 1 is the top-right
    // corner of that first quad, at x 10 + 20 = 30. In the picture the same cut lies at 20 of 60
    // pixels, hence the uv of one third.
    EXPECT_EQ(sliced.vertices[1].position, Vector2(30, 50));  // bottom-left corner quad: 20 x 20
    EXPECT_NEAR(sliced.vertices[1].uv.x, 1.0f / 3.0f, 1e-6);

    // Filled horizontally to 25 %: one quad a quarter wide, uv cut to match.
    plain.SetType(engine::ui::ImageType::Filled);
    plain.SetFillMethod(engine::ui::FillMethod::Horizontal);
    plain.SetFillAmount(0.25f);
    const DrawList& filled = Build();
    // A quarter of the width of 100 is 25, so the right edge lies at 10 + 25 = 35.
    EXPECT_EQ(filled.vertices[1].position, Vector2(35, 20));
    EXPECT_FLOAT_EQ(filled.vertices[1].uv.x, 0.25f);

    // Radial fills are fans whose area follows the amount.
    plain.SetFillMethod(engine::ui::FillMethod::Radial360);
    plain.SetFillAmount(0.5f);
    const DrawList& radial = Build();
    // The fan's exact triangles are left open; only the area they cover together is checked. Half
    // of 100 x 50 is 2500 square pixels.
    float area = 0;
    const auto& rc = radial.commands[0];
    for (uint32_t i = 0; i < rc.indexCount; i += 3) {
        const Vector2 a = radial.vertices[radial.indices[rc.firstIndex + i]].position;
        const Vector2 b = radial.vertices[radial.indices[rc.firstIndex + i + 1]].position;
        const Vector2 c = radial.vertices[radial.indices[rc.firstIndex + i + 2]].position;
        // Half the cross product of two edges is a triangle's area. Taking the absolute value
        // makes the sum independent of the winding.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    EXPECT_NEAR(area, 100 * 50 * 0.5f, 1.0f);
}

// A width of 2.5 units over a tile one unit wide needs two whole tiles and one half: three quads,
// so 12 vertices.
TEST_F(DrawListTest, TiledSpritesRepeatAtTheirOwnSizeAndCutTheLastTile) {
    MakeCamera();
    engine::ui::SpriteRegistry::Register("stripe", {100, 100}, {});  // one world unit at 100 per unit
    auto& object = engine::GameObject::Create("curtain piece");
    auto& piece = object.AddComponent<engine::ui::SpriteRenderer>();
    piece.SetSprite("stripe");
    piece.SetDrawMode(engine::ui::SpriteDrawMode::Tiled);
    piece.SetSize({2.5f, 1.0f});
    const DrawList& list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    ASSERT_EQ(list.commands[0].vertexCount, 12u);
    // The expected view is 20 units high on a screen of 2532 pixels, which makes 126.6 pixels to a
    // unit. The piece is centred at x 585, so its left edge lies at 585 - 1.25 * 126.6 = 426.75.
    const float unit = 2532.0f / 20.0f;  // pixels per world unit
    EXPECT_NEAR(list.vertices[0].position.x, 585 - 1.25f * unit, 1e-2);
    // Vertices 8 and 9 are the top corners of the third quad. They lie 63.3 pixels apart, and the
    // uv stops at 0.5 so that the cut tile shows half the picture instead of squeezing all of it.
    EXPECT_NEAR(list.vertices[9].position.x - list.vertices[8].position.x, 0.5f * unit, 1e-2);  // last tile half wide
    EXPECT_FLOAT_EQ(list.vertices[9].uv.x, 0.5f);
    EXPECT_EQ(piece.Bounds().width, 2.5f);
}

// Five images exist but only one may be drawn: the mask's graphic, the inactive object's image and
// the disabled image have to drop out, each for a different reason.
TEST_F(DrawListTest, GroupsFadeMasksClipAndHiddenThingsAreSkipped) {
    auto& canvas = MakeOverlayCanvas("canvas");
    RectTransform& viewport = MakeRect("viewport", &canvas.GetGameObject(), {100, 100});
    // The mask still clips with its own graphic hidden; the clip comes from the viewport's
    // rectangle and is carried by the child's command.
    viewport.GetGameObject().AddComponent<engine::ui::Mask>().SetShowMaskGraphic(false);
    viewport.GetGameObject().AddComponent<Image>();
    auto& group = viewport.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    group.SetAlpha(0.5f);
    Image& inside = MakeImage("inside", &viewport.GetGameObject(), {300, 20});
    Image& hidden = MakeImage("hidden", &canvas.GetGameObject(), {10, 10});
    // Here the whole object is inactive, whereas the next image has only its component disabled.
    // Both ways of hiding must be honoured.
    hidden.GetGameObject().SetActive(false);
    Image& disabled = MakeImage("disabled", &canvas.GetGameObject(), {10, 10});
    disabled.SetEnabled(false);

    const DrawList& list = Build();
    ASSERT_EQ(list.commands.size(), 1u);  // the mask's own graphic is not shown
    EXPECT_EQ(list.commands[0].sourceId, inside.InstanceId());
    // The child's own colour is opaque; the 128 comes from the group's alpha of 0.5 on its parent.
    EXPECT_EQ(list.vertices[0].color.a, 128);
    const auto& clip = list.commands[0].clip;
    EXPECT_TRUE(clip.enabled);
    // The viewport is centred on the screen at (585, 1266), so a 100 x 100 box starts at 585 - 50
    // = 535 and 1266 - 50 = 1216. The clip uses the same y-down pixels as the vertices.
    EXPECT_EQ(clip, (engine::ui::DrawClip{true, 535, 1216, 100, 100}));
}

// Graphics with no alpha add no commands, yet their sprite names can be collected for a backend
// that asks. Collection is a switch on the render system, set before the build it applies to.
TEST_F(DrawListTest, TransparentGraphicsNameTheirSpritesOnlyWhileABackendAsks) {
    MakeCamera();
    engine::ui::SpriteRegistry::Register("tile", {100, 100}, {});
    engine::ui::SpriteRegistry::Register("plate", {100, 100}, {});
    engine::ui::SpriteRegistry::Register("shown", {100, 100}, {});
    // A board waiting to fade in: many clear tiles of a few sprites, and one tile shown.
    for (int i = 0; i < 6; ++i) {
        auto& tile = engine::GameObject::Create("tile").AddComponent<engine::ui::SpriteRenderer>();
        // Three tiles use one sprite and three the other, so the result also shows that each name
        // is reported once.
        tile.SetSprite(i % 2 == 0 ? "tile" : "plate");
        tile.SetColor(engine::ui::Color(1, 1, 1, 0));
    }
    auto& shown = engine::GameObject::Create("shown").AddComponent<engine::ui::SpriteRenderer>();
    shown.SetSprite("shown");
    auto& canvas = MakeOverlayCanvas("canvas");
    // This sprite name is never registered here, and it is reported all the same.
    MakeImage("clear image", &canvas.GetGameObject(), {10, 10}, "panel").SetColor(engine::ui::Color(1, 1, 1, 0));

    RenderSystem::AskTransparentSprites(true);
    const DrawList& list = Build();
    std::vector<std::string> names = list.transparentSprites;
    // Sorting a copy keeps the check free of the order in which the names were gathered.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"panel", "plate", "tile"}));
    EXPECT_EQ(Sources(list), (std::vector<uint32_t>{shown.InstanceId()}));  // nothing of them is drawn
    RenderSystem::AskTransparentSprites(false);
    // With this tile clear as well, all seven sprite tiles have names that could be reported, so
    // an empty result can only come from the switch being off.
    shown.SetColor(engine::ui::Color(1, 1, 1, 0));
    EXPECT_TRUE(Build().transparentSprites.empty());  // no backend asks
}

// One label is followed through a plain build, a fade, a turned character with a gradient, and
// finally the change notification. The half alpha given to the first character stays in force
// until the text is replaced.
TEST_F(DrawListTest, TextRunsCarryGlyphsInPixels) {
    auto& canvas = MakeOverlayCanvas("canvas");
    RectTransform& rect = MakeRect("label", &canvas.GetGameObject(), {200, 100});
    auto& text = rect.GetGameObject().AddComponent<engine::ui::Text>();
    text.SetFontSize(10);
    text.SetText("a <color=#00FF00>b</color>");
    text.SetCharacterAlpha(0, 0.5f);

    const DrawList& list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& cmd = list.commands[0];
    EXPECT_EQ(cmd.kind, DrawKind::Text);
    EXPECT_FLOAT_EQ(cmd.pixelSize, 10.0f);
    // Three characters are laid out, but only the letters give glyphs. The space still takes its
    // room, which is why the second letter's origin lies further off than one letter's width.
    ASSERT_EQ(cmd.glyphCount, 2u);  // the space is not drawn
    const auto& a = list.glyphs[cmd.firstGlyph];
    const auto& b = list.glyphs[cmd.firstGlyph + 1];
    const Vector2 aOrigin = a.origin;  // the list is rebuilt below
    EXPECT_EQ(a.codePoint, U'a');
    EXPECT_EQ(a.origin, Vector2(585 - 100, 1266 - 50 + 8));  // top-left of the box, baseline 8 down
    EXPECT_EQ(a.color.a, 128);
    // At size 10 the letter advances 6 and the space 3, so the next letter starts 9 pixels on.
    EXPECT_FLOAT_EQ(b.origin.x, a.origin.x + 9);
    EXPECT_EQ(b.color, (engine::ui::DrawColor{0, 255, 0, 255}));

    // A fade of the whole label reaches every glyph, rich-text colours included.
    text.SetAlpha(0.5f);
    const DrawList& faded = Build();
    // The tag sets only the colour of the second letter; the label's alpha is applied on top,
    // giving 128.
    EXPECT_EQ(faded.glyphs[faded.commands[0].firstGlyph + 1].color, (engine::ui::DrawColor{0, 255, 0, 128}));

    // Bent text: a character turned a quarter about the middle of its baseline, and a gradient.
    text.SetAlpha(1.0f);
    text.SetCharacterRotation(0, 90.0f);
    text.SetVertexGradient(true, engine::ui::Color::White(), engine::ui::Color::Black());
    const DrawList& bent = Build();
    const auto& turned = bent.glyphs[bent.commands[0].firstGlyph];
    // The letter is 6 wide, so it turns about a point 3 to the right of its origin. A quarter turn
    // anticlockwise brings the origin directly below that point, 3 down, which is +3 in both x and
    // y in pixels.
    EXPECT_NEAR(turned.origin.x, aOrigin.x + 3, 1e-3);
    EXPECT_NEAR(turned.origin.y, aOrigin.y + 3, 1e-3);
    // Rotations count anticlockwise with y up. The list's y points down, so the sign flips.
    EXPECT_FLOAT_EQ(turned.angle, -90.0f);
    // The gradient's bottom is black, but the alpha of 0.5 set on this character at the start
    // still applies.
    EXPECT_EQ(turned.colorBottom, (engine::ui::DrawColor{0, 0, 0, 128}));

    int changes = 0;
    // The handler runs inside SetText. The scale of 2 set just before must already be gone when it
    // is called, so it reads 1 for the new text.
    auto connection = engine::ui::Text::OnAnyTextChanged().Subscribe([&](engine::ui::Text& t) {
        EXPECT_FLOAT_EQ(t.CharacterScale(0), 1.0f);  // modifiers already cleared
        ++changes;
    });
    text.SetCharacterScale(0, 2.0f);
    text.SetText("new");
    text.SetText("new");
    // The second SetText passes the text already there, which must not notify again.
    EXPECT_EQ(changes, 1);
}

TEST_F(DrawListTest, ParticleBurstsEmitQuadsUntilTheyDie) {
    MakeCamera();
    auto& object = engine::GameObject::Create("burst");
    auto& particles = object.AddComponent<engine::ui::ParticleSystem>();
    particles.SetBursts({{0.0f, 12}});
    // Equal lower and upper bounds leave no spread, so the whole burst dies at the same age and
    // the counts below are exact.
    particles.SetStartLifetime(0.5f, 0.5f);
    particles.SetDuration(0.5f);
    particles.SetSortingLayerName("UIEffects");
    particles.Play();
    // The burst is set for time 0, and its particles exist as soon as Play returns, before any
    // frame has run.
    EXPECT_EQ(particles.ParticleCount(), 12);
    EXPECT_TRUE(particles.IsAlive());
    const DrawList& list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    // Each particle is one quad, and all of them share a command: 12 * 4 = 48 vertices.
    EXPECT_EQ(list.commands[0].vertexCount, 48u);

    Frames(20);  // a third of a second
    EXPECT_EQ(particles.ParticleCount(), 12);
    // Forty frames in all make two thirds of a second, past the lifetime of 0.5, so none may be
    // left.
    Frames(20);
    EXPECT_EQ(particles.ParticleCount(), 0);
    EXPECT_FALSE(particles.IsAlive());
    EXPECT_TRUE(RenderSystem::CurrentDrawList().Empty());  // the frame loop rebuilt the list
}

// Pieces born at two depths under a perspective view each land where the camera maps a point
// at their own depth (the mapping worked out for one depth is not reused for the other), with
// their colour's bytes.
TEST_F(DrawListTest, ParticlePiecesAtTwoDepthsEachMapAtTheirOwn) {
    engine::ui::Camera& camera = MakeCamera();
    camera.SetOrthographic(false);
    camera.SetFieldOfView(60.0f);
    auto& object = engine::GameObject::Create("burst");
    object.GetTransform().SetPosition({1.25f, -0.5f, 0.0f});
    auto& particles = object.AddComponent<engine::ui::ParticleSystem>();
    // With no speed and no time passing between birth and build, each piece lies exactly where it
    // was emitted and its corners can be worked out to the last bit.
    particles.SetStartSpeed(0.0f, 0.0f);
    particles.SetStartSize(0.4f, 0.4f);
    particles.SetStartColor({0.2f, 0.4f, 0.6f, 0.8f});
    particles.SetSortingLayerName("UIEffects");
    particles.Emit(2);
    // Moving the emitter must not carry along the two pieces already born. They stay at z 0 and
    // the next three are born at z 6.
    object.GetTransform().SetPosition({1.25f, -0.5f, 6.0f});
    particles.Emit(3);
    const DrawList& list = Build();
    // Five pieces at two depths still merge into a single command of 5 * 4 = 20 vertices.
    ASSERT_EQ(list.commands.size(), 1u);
    ASSERT_EQ(list.vertices.size(), 20u);
    const float height = static_cast<float>(engine::Screen::Height());
    // The reference goes through the camera's own mapping of a single point. Its screen y counts
    // from the bottom, so it is taken from the height, and the results are returned as bits to
    // make the match exact.
    auto pixel = [&](float x, float y, float z) {
        const engine::Vector3 screen = camera.WorldToScreenPoint({x, y, z});
        return std::pair(std::bit_cast<uint32_t>(screen.x), std::bit_cast<uint32_t>(height - screen.y));
    };
    const float c[2] = {1.25f, -0.5f}, half = 0.2f;
    // The order of a quad's corners in the list is top-left, top-right, bottom-right, bottom-left.
    // These offsets are in world units, where y points up.
    const float corners[4][2] = {{-half, half}, {half, half}, {half, -half}, {-half, -half}};
    for (size_t v = 0; v < list.vertices.size(); ++v) {
        // The first two pieces own vertices 0 to 7 and were born at z 0; the rest belong to the
        // pieces at z 6.
        const float z = v < 8 ? 0.0f : 6.0f;
        const auto& corner = corners[v % 4];
        const engine::ui::DrawVertex& vertex = list.vertices[v];
        EXPECT_EQ(std::pair(std::bit_cast<uint32_t>(vertex.position.x), std::bit_cast<uint32_t>(vertex.position.y)),
                  pixel(c[0] + corner[0], c[1] + corner[1], z))
            << v;
        EXPECT_EQ(vertex.color, engine::ui::DrawColor::From({0.2f, 0.4f, 0.6f, 0.8f})) << v;
    }
    // Guards the comparison above: if both depths mapped to the same pixels, mixing them up would
    // go unnoticed.
    EXPECT_NE(list.vertices[0].position.x, list.vertices[8].position.x) << "the depths map apart";
}

// An effect asks whether it or any child still plays every frame; the answer follows every
// change to the children between the asks.
TEST_F(DrawListTest, AnEffectIsAliveWhileItOrAnActiveChildPlaysWhateverChangesBetweenAsks) {
    // The parent never plays by itself, so each answer comes from its children. The expected
    // answer flips at every ask, which means a kept answer that missed the change in between is
    // wrong each time.
    auto& root = engine::GameObject::Create("effect");
    auto& parent = root.AddComponent<engine::ui::ParticleSystem>();
    auto& pieceObject = engine::GameObject::Create("piece");
    pieceObject.SetParent(&root, false);
    auto& piece = pieceObject.AddComponent<engine::ui::ParticleSystem>();
    EXPECT_FALSE(parent.IsAlive());
    piece.Play(false);
    EXPECT_TRUE(parent.IsAlive()) << "a playing child";
    pieceObject.SetActive(false);
    EXPECT_FALSE(parent.IsAlive()) << "an inactive child does not count";
    pieceObject.SetActive(true);
    piece.Play(false);  // its disable stopped it
    EXPECT_TRUE(parent.IsAlive());
    // Added before the other child is destroyed and not yet playing, so the next answer must be
    // false although the parent still has a child with a particle system.
    auto& laterObject = engine::GameObject::Create("later");
    laterObject.SetParent(&root, false);
    auto& later = laterObject.AddComponent<engine::ui::ParticleSystem>();
    engine::GameObject::DestroyImmediate(pieceObject);
    EXPECT_FALSE(parent.IsAlive()) << "a destroyed child is gone";
    later.Play(false);
    EXPECT_TRUE(parent.IsAlive()) << "a child added after the last ask";
    // Nothing stops this child; only its place in the hierarchy changes, and that alone must alter
    // the parent's answer.
    laterObject.SetParent(nullptr, false);
    EXPECT_FALSE(parent.IsAlive()) << "a child moved away";
}

// Every change between two frames, made to a scene whose collection, sprite lookups and world
// poses were cached by the frame before: the list must match one built with every cache off.
TEST_F(DrawListTest, CachedBuildsFollowEveryChangeBetweenFrames) {
    auto& camera = MakeCamera();
    engine::ui::SpriteRegistry::Register("tile", {100, 100}, {});
    // A long name, past the short-string buffer, as the inline sprites' names are reused.
    engine::ui::SpriteRegistry::Register("coin-icon-of-the-shop", {64, 64}, {});
    engine::ui::SpriteRegistry::Register("clock", {64, 64}, {});
    // Tags refer to this shared list by position: sprite=0 is the coin and sprite=1 the clock,
    // until one of the changes below swaps them.
    engine::ui::SpriteRegistry::SetTextSpriteAsset({"coin-icon-of-the-shop", "clock"});
    auto& board = engine::GameObject::Create("board");
    std::vector<engine::ui::SpriteRenderer*> tiles;
    for (int i = 0; i < 4; ++i) {
        auto& object = engine::GameObject::Create("tile " + std::to_string(i), &board);
        object.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        auto& tile = object.AddComponent<engine::ui::SpriteRenderer>();
        tile.SetSprite("tile");
        tile.SetSortingLayerName("Board");
        tiles.push_back(&tile);
    }
    auto& popup = MakeOverlayCanvas("popup", "Popup");
    Image& back = MakeImage("back", &popup.GetGameObject(), {50, 50});
    auto& nestedObject = MakeRect("nested", &popup.GetGameObject()).GetGameObject();
    auto& nested = nestedObject.AddComponent<engine::ui::Canvas>();
    MakeImage("front", &nestedObject, {20, 20});
    // A label between two images of its canvas, and a letter on the board drawn through the
    // camera: texts keep what they appended and append it again while nothing changed.
    RectTransform& labelRect = MakeRect("label", &popup.GetGameObject(), {200, 100});
    // Children are drawn in sibling order. Index 1 puts the label after the first image and before
    // the nested canvas, so texts and meshes alternate in the list.
    labelRect.GetGameObject().SetSiblingIndex(1);
    auto& label = labelRect.GetGameObject().AddComponent<engine::ui::Text>();
    label.SetFontSize(20);
    // The last tag names a sprite that is not registered yet; one of the changes below registers
    // it without touching the label.
    label.SetText("3 <sprite=0> left, <color=#FF0000>hurry</color> <sprite name=\"late\">");
    auto& letterObject = engine::GameObject::CreateWith<RectTransform>("letter", &board);
    auto& letter = letterObject.AddComponent<engine::ui::Text>();
    letter.SetFontSize(1.0f);
    letter.SetText("Q");
    letter.SetSortingLayerName("Board");
    // The order is only sorted again when something it sorts by moved: a sprite beside the
    // board on its layer, a camera canvas on that layer and a second camera show a stale one.
    auto& beside = engine::GameObject::Create("beside").AddComponent<engine::ui::SpriteRenderer>();
    beside.SetSprite("clock");
    beside.SetSortingLayerName("Board");
    auto& hudObject = engine::GameObject::CreateWith<RectTransform>("hud", nullptr);
    auto& hud = hudObject.AddComponent<engine::ui::Canvas>();
    hud.SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    hud.SetWorldCamera(&camera);
    hud.SetPlaneDistance(5);
    hud.SetSortingLayerName("Board");
    MakeImage("hud plate", &hudObject, {30, 30});
    auto& farCameraObject = engine::GameObject::Create("far camera");
    // This camera stays out of use until late in the table, where the MainCamera tag is moved to
    // it. Its different distance and size then change every pose drawn through the main camera.
    farCameraObject.GetTransform().SetPosition({0, 0, -40});
    farCameraObject.AddComponent<engine::ui::Camera>().SetOrthographicSize(10);

    // The changes run in order and are never undone between rows, so each one acts on what the
    // earlier ones left. Some depend on that: a sprite registered in one row is used by later
    // ones, and the tile destroyed partway is not touched afterwards. Keep this in mind when
    // moving or inserting a row.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing changed", [] {}},
        {"label text", [&] { label.SetText("2 <sprite=0> left, <color=#FF0000>hurry</color> <sprite name=\"late\">"); }},
        {"label colour only",
         [&] {
             label.SetColor({0.2f, 0.4f, 1.0f, 1.0f});
         }},
        {"label alpha only", [&] { label.SetAlpha(0.3f); }},
        {"label rect resized: wraps anew",
         [&] {
             // The width drops from 200 to 90, so the line breaks move while text, font and size
             // stay the same.
             labelRect.SetSizeDelta({90, 100});
         }},
        {"label font size", [&] { label.SetFontSize(14); }},
        {"label moved",
         [&] {
             labelRect.SetAnchoredPosition({12, -30});
         }},
        {"sprite tag", [&] { label.SetText("2 <sprite=1> left, <color=#FF0000>hurry</color> <sprite name=\"late\">"); }},
        {"named sprite registered",
         [&] {
             // The label itself is not touched. Its text has named this sprite from the start, so
             // a text that is kept must also notice when a name it uses begins to exist.
             engine::ui::SpriteRegistry::Register("late", {32, 32}, {});
         }},
        {"shared sprite set",
         [&] {
             // The same two names in the other order: the unchanged tag sprite=1 now means the
             // coin instead of the clock.
             engine::ui::SpriteRegistry::SetTextSpriteAsset({"clock", "coin-icon-of-the-shop"});
         }},
        {"own sprite set",
         [&] {
             // From here on the label goes by its own list rather than the shared one, so its tag
             // resolves to a different sprite again.
             label.SetSpriteAsset({"tile", "tile"});
         }},
        {"character scaled", [&] { label.SetCharacterScale(0, 1.5f); }},
        {"character turned", [&] { label.SetCharacterRotation(2, 30.0f); }},
        {"character recoloured",
         [&] {
             label.SetCharacterColor(4, {0, 1, 0, 0.5f});
         }},
        {"gradient",
         [&] {
             label.SetVertexGradient(true, {1, 1, 1, 1}, {0, 0, 0, 1});
         }},
        {"modifiers cleared", [&] { label.ClearCharacterModifiers(); }},
        {"alignment", [&] { label.SetAlignment(engine::ui::TextAlignment::Center); }},
        {"fewer characters shown", [&] { label.SetMaxVisibleCharacters(5); }},
        {"popup faded", [&] { popup.GetGameObject().AddComponent<engine::ui::CanvasGroup>().SetAlpha(0.5f); }},
        {"popup scaled", [&] { popup.SetScaleFactor(2.0f); }},
        {"font metrics reinstalled", [&] { engine::ui::FontMetrics::Install(nullptr); }},
        {"camera moved",
         [&] {
             camera.GetTransform().SetPosition({1, 2, -10});
         }},
        {"camera zoomed", [&] { camera.SetOrthographicSize(7); }},
        {"screen resized", [&] { engine::Screen::SetSize(1080, 1920); }},
        {"letter turned", [&] { letterObject.GetTransform().SetLocalRotationZ(20.0f); }},
        {"letter sorting order", [&] { letter.SetSortingOrder(3); }},
        {"tile hidden", [&] { tiles[1]->GetGameObject().SetActive(false); }},
        {"tile shown again", [&] { tiles[1]->GetGameObject().SetActive(true); }},
        {"board hidden and shown", [&] { board.SetActive(false), Build(), board.SetActive(true); }},
        {"renderer disabled", [&] { tiles[2]->SetEnabled(false); }},
        {"sibling order", [&] { tiles[0]->GetGameObject().SetAsLastSibling(); }},
        {"sorting order", [&] { tiles[3]->SetSortingOrder(-4); }},
        {"tile recoloured",
         [&] {
             tiles[0]->SetColor({1, 0.5f, 0, 1});
         }},
        {"tile faded", [&] { tiles[0]->SetAlpha(0.4f); }},
        {"tile flipped", [&] { tiles[0]->SetFlipX(true), tiles[3]->SetFlipY(true); }},
        {"tile sliced to a size",
         [&] {
             // A size of its own replaces the sprite's natural one. The mode must be set along
             // with it, since the two changes reach the list in the same frame.
             tiles[3]->SetDrawMode(engine::ui::SpriteDrawMode::Sliced), tiles[3]->SetSize({2, 1});
         }},
        {"tile sprite swapped", [&] { tiles[0]->SetSprite("clock"); }},
        {"tile on another layer", [&] { tiles[0]->SetSortingLayerName("UpperOverlay"); }},
        {"letter on another layer", [&] { letter.SetSortingLayerName("Popup"); }},
        {"layer added and used", [&] { engine::ui::SortingLayers::Add("Front"), tiles[3]->SetSortingLayerName("Front"); }},
        {"layer list reset", [&] { engine::ui::SortingLayers::Reset(); }},
        {"moved nearer the camera",
         [&] {
             tiles[0]->GetTransform().SetLocalPosition({0, 0, -2});
         }},
        {"board moved",
         [&] {
             board.GetTransform().SetLocalPosition({1, 2, 0});
         }},
        {"tile reparented", [&] { tiles[3]->GetGameObject().SetParent(nullptr); }},
        {"sprite re-registered larger",
         [&] {
             // Renderers refer to the sprite by name and none of them is changed here. The picture
             // behind the name becomes three times as wide, and every quad made from it has to
             // follow.
             engine::ui::SpriteRegistry::Register("tile", {300, 100}, {});
         }},
        {"sprite gone", [&] { engine::ui::SpriteRegistry::Unregister("tile"); }},
        {"tile added",
         [&] {
             // The row before took this sprite out of the registry, so it has to be put back
             // before a new tile can show it.
             engine::ui::SpriteRegistry::Register("tile", {100, 100}, {});
             auto& tile = engine::GameObject::Create("extra", &board).AddComponent<engine::ui::SpriteRenderer>();
             tile.SetSprite("tile");
             tile.SetSortingLayerName("Board");
         }},
        {"tile destroyed", [&] { engine::GameObject::DestroyImmediate(tiles[1]->GetGameObject()); }},
        {"image recoloured",
         [&] {
             back.SetColor({0.5f, 1, 0.25f, 1});
         }},
        {"image sprite set and sliced",
         [&] {
             // The border of 10 on each side is what gives the sliced type its nine quads. The
             // same sprite is used again by a tile further down.
             engine::ui::SpriteRegistry::Register("plate", {40, 40}, {}, {10, 10, 10, 10});
             back.SetSprite("plate"), back.SetType(engine::ui::ImageType::Sliced);
         }},
        {"image middle left out", [&] { back.SetFillCenter(false); }},
        {"image filled radially", [&] { back.SetType(engine::ui::ImageType::Filled), back.SetFillAmount(0.3f); }},
        {"image fill turned", [&] { back.SetFillClockwise(false), back.SetFillOrigin(2); }},
        {"image rounded", [&] { back.SetType(engine::ui::ImageType::Simple), back.SetCornerRadius(8); }},
        {"image keeps its aspect",
         [&] {
             // The sprite is square, so in a box of 80 x 30 it shrinks to 30 x 30, and the result
             // also depends on the pivot, which the next row moves.
             back.SetPreserveAspect(true), back.GetRectTransform().SetSizeDelta({80, 30});
         }},
        {"image pivot",
         [&] {
             back.GetRectTransform().SetPivot({0, 1});
         }},
        {"image turned", [&] { back.GetTransform().SetLocalRotationZ(15.0f); }},
        // A change late in the order, then one early: what lies after the early one moves on.
        {"last tile moved a little",
         [&] {
             tiles[3]->GetTransform().SetLocalPosition({3.25f, 0, 0});
         }},
        {"first tile gains a slice",
         [&] { tiles[0]->SetSprite("plate"), tiles[0]->SetDrawMode(engine::ui::SpriteDrawMode::Sliced); }},
        {"first tile loses it again", [&] { tiles[0]->SetDrawMode(engine::ui::SpriteDrawMode::Simple); }},
        {"nested canvas sorts on its own", [&] { nested.SetOverrideSorting(true), nested.SetSortingOrder(-1); }},
        {"nested canvas disabled", [&] { nested.SetEnabled(false); }},
        {"board brought nearer than the sprite beside it",
         [&] {
             // The sprite beside the board stays at z 0 on the same layer with the same order.
             // Only depth decides between them, so moving the parent alone must cause a new sort.
             board.GetTransform().SetLocalPosition({1, 2, -5});
         }},
        {"camera canvas pushed back", [&] { hud.SetPlaneDistance(30); }},
        {"main camera is another one", [&] { camera.GetGameObject().SetTag("Untagged"), farCameraObject.SetTag("MainCamera"); }},
        {"camera canvas on another layer", [&] { hud.SetSortingLayerName("Default"), beside.SetSortingLayerName("Default"); }},
        {"camera canvas ordered above", [&] { hud.SetSortingOrder(2); }},
        {"camera canvas drawn as an overlay", [&] { hud.SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay); }},
        {"nested canvas enabled and the popup sorted below it",
         [&] { nested.SetEnabled(true), popup.SetSortingLayerName("Default"), popup.SetSortingOrder(-2); }},
    };
    // Fills the caches before the first change; without it the first comparison would have nothing
    // stale to catch.
    Build();
    for (const auto& [name, change] : changes) {
        change();
        // Turned into text at once, because the next build writes over the same list.
        const std::string cached = Describe(Build());
        // With caching off, the same scene is built from nothing, which gives the reference.
        // Caching goes back on right after, so the next row again starts from kept results.
        engine::GameObject::SetCachesEnabled(false);
        const std::string plain = Describe(Build());
        engine::GameObject::SetCachesEnabled(true);
        EXPECT_EQ(cached, plain) << name;
        EXPECT_FALSE(cached.empty()) << name;
        // Texts kept nothing through the plain build: this one keeps the list again.
        EXPECT_EQ(Describe(Build()), plain) << name;
    }
    // The shared sprite list is global, so it is emptied for whatever runs next.
    engine::ui::SpriteRegistry::SetTextSpriteAsset({});
}

// A board of tiles and letters drawn through the camera, unchanged ones passed over between
// frames without being asked: every change to one of them, to what they all go by or to their
// places in the list shows in the next frame as a build with every cache off gives it.
TEST_F(DrawListTest, PassedOverBoardRenderersFollowEveryChangeBetweenFrames) {
    auto& camera = MakeCamera();
    engine::ui::SpriteRegistry::Register("tile", {100, 100}, {});
    engine::ui::SpriteRegistry::Register("plate", {40, 40}, {}, {10, 10, 10, 10});
    auto& board = engine::GameObject::Create("board");
    std::vector<engine::ui::SpriteRenderer*> tiles;
    std::vector<engine::ui::Text*> letters;
    for (int i = 0; i < 6; ++i) {
        auto& object = engine::GameObject::Create("tile " + std::to_string(i), &board);
        object.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        auto& tile = object.AddComponent<engine::ui::SpriteRenderer>();
        tile.SetSprite("tile");
        tile.SetSortingLayerName("Board");
        tiles.push_back(&tile);
        auto& letterObject = engine::GameObject::CreateWith<RectTransform>("letter", &object);
        // The letter's object was created with a RectTransform, so the lookup cannot come back
        // null.
        RectTransform::Of(letterObject)->SetSizeDelta({1, 1});
        auto& letter = letterObject.AddComponent<engine::ui::Text>();
        letter.SetFontSize(0.5f);
        letter.SetAlignment(engine::ui::TextAlignment::Center);
        letter.SetText(std::string(1, static_cast<char>('A' + i)));
        letter.SetSortingLayerName("Board");
        letters.push_back(&letter);
    }
    // A canvas after the board ends a stretch; a tile in an overlay canvas is always asked.
    auto& popup = MakeOverlayCanvas("popup", "Popup");
    MakeImage("back", &popup.GetGameObject(), {50, 50});
    // A sprite renderer inside an overlay canvas gets its place from the canvas and not from the
    // camera, unlike the board's tiles.
    auto& hosted = engine::GameObject::Create("hosted", &popup.GetGameObject()).AddComponent<engine::ui::SpriteRenderer>();
    hosted.SetSprite("tile");
    hosted.SetSortingLayerName("Popup");
    hosted.SetSortingOrder(1);

    // Rows build on one another here as well. Tile 1 and its letter are destroyed partway, which
    // leaves their pointers in the vectors dangling; no later row may use index 1.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing changed", [] {}},
        {"middle tile recoloured",
         [&] {
             tiles[2]->SetColor({1, 0.5f, 0, 1});
         }},
        {"middle letter's text", [&] { letters[2]->SetText("Q"); }},
        {"middle letter's colour only",
         [&] {
             letters[3]->SetColor({0, 0, 1, 1});
         }},
        {"middle letter's rect wider",
         [&] {
             // The box grows from 1 to 3 units wide while the text, its font and its colour stay
             // the same, so the change can only be noticed through the rectangle.
             letters[3]->GetRectTransform().SetSizeDelta({3, 1});
         }},
        {"middle letter's pivot moved: its rect shifts under it",
         [&] {
             letters[3]->GetRectTransform().SetPivot({0, 0});
         }},
        {"font metrics reinstalled", [&] { engine::ui::FontMetrics::Install(nullptr); }},
        {"middle tile moved",
         [&] {
             tiles[3]->GetTransform().SetLocalPosition({3.5f, 0.25f, 0});
         }},
        {"middle letter turned", [&] { letters[1]->GetTransform().SetLocalRotationZ(30.0f); }},
        {"board moved",
         [&] {
             // Only the parent is touched, yet the world pose of every tile and letter below it
             // changes.
             board.GetTransform().SetLocalPosition({1, 2, 0});
         }},
        {"camera moved",
         [&] {
             camera.GetTransform().SetPosition({1, 2, -10});
         }},
        {"camera zoomed", [&] { camera.SetOrthographicSize(7); }},
        {"screen resized", [&] { engine::Screen::SetSize(1080, 1920); }},
        {"sprite re-registered larger",
         [&] {
             engine::ui::SpriteRegistry::Register("tile", {300, 100}, {});
         }},
        {"first tile ordered below the rest, in the same place", [&] { tiles[0]->SetSortingOrder(-1); }},
        {"last letter ordered above the rest, in the same place", [&] { letters[5]->SetSortingOrder(2); }},
        {"middle tile sliced: what follows lies further on",
         [&] { tiles[2]->SetSprite("plate"), tiles[2]->SetDrawMode(engine::ui::SpriteDrawMode::Sliced); }},
        {"middle tile simple again", [&] { tiles[2]->SetDrawMode(engine::ui::SpriteDrawMode::Simple); }},
        {"middle tile without a sprite", [&] { tiles[4]->SetSprite(""); }},
        {"middle tile with one again", [&] { tiles[4]->SetSprite("tile"); }},
        {"last tile faded out", [&] { tiles[5]->SetAlpha(0.0f); }},
        {"last tile shown again", [&] { tiles[5]->SetAlpha(1.0f); }},
        {"middle tile's transform replaced", [&] { tiles[1]->GetGameObject().ReplaceTransform<RectTransform>(); }},
        {"middle tile destroyed: the ones after it move up",
         [&] { engine::GameObject::DestroyImmediate(tiles[1]->GetGameObject()); }},
        {"tile added at the end",
         [&] {
             auto& tile = engine::GameObject::Create("extra", &board).AddComponent<engine::ui::SpriteRenderer>();
             tile.SetSprite("tile");
             tile.SetSortingLayerName("Board");
         }},
        {"first tile hidden", [&] { tiles[0]->GetGameObject().SetActive(false); }},
        {"the tile in the popup moved",
         [&] {
             // The parent canvas is an overlay, so this offset is taken in the canvas's own units
             // and not in the camera's view.
             hosted.GetTransform().SetLocalPosition({20, 20, 0});
         }},
        {"last letter changed, then the first tile",
         [&] { letters[5]->SetText("Z"), Build(), tiles[0]->GetGameObject().SetActive(true); }},
    };
    Build();
    for (const auto& [name, change] : changes) {
        // Two frames as the loop makes them, so what the first kept is passed over by the second.
        Build();
        // Everything kept so far is now out of date in exactly one respect, which the next build
        // has to find for itself.
        change();
        const std::string cached = Describe(Build());
        engine::GameObject::SetCachesEnabled(false);
        const std::string plain = Describe(Build());
        engine::GameObject::SetCachesEnabled(true);
        EXPECT_EQ(cached, plain) << name;
        // The plain build leaves no kept results to skip over. This build makes them again, and
        // only the one after it, which is compared, can pass over unchanged renderers.
        Build();
        EXPECT_EQ(Describe(Build()), plain) << name;
    }
}

// Several changes in one frame, as a fade or a collect makes them: runs after a change are moved
// up rather than drawn again, runs whose colours alone changed are repainted where they lie, and
// the records follow their renderers to new places in the order. Each frame must match one built
// with every cache off.
TEST_F(DrawListTest, FramesOfManyChangesMatchABuildWithEveryCacheOff) {
    auto& camera = MakeCamera();
    engine::ui::SpriteRegistry::Register("tile", {100, 100}, {});
    engine::ui::SpriteRegistry::Register("plate", {40, 40}, {}, {10, 10, 10, 10});
    engine::ui::SpriteRegistry::Register("coin-icon-of-the-shop", {64, 64}, {});
    auto& board = engine::GameObject::Create("board");
    std::vector<engine::ui::SpriteRenderer*> tiles;
    std::vector<engine::ui::Text*> letters;
    for (int i = 0; i < 5; ++i) {
        auto& object = engine::GameObject::Create("tile " + std::to_string(i), &board);
        object.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        auto& tile = object.AddComponent<engine::ui::SpriteRenderer>();
        tile.SetSprite("tile");
        tile.SetSortingLayerName("Board");
        tiles.push_back(&tile);
        auto& letterObject = engine::GameObject::CreateWith<RectTransform>("letter", &object);
        RectTransform::Of(letterObject)->SetSizeDelta({1, 1});
        auto& letter = letterObject.AddComponent<engine::ui::Text>();
        letter.SetFontSize(0.4f);
        // The tag counts as a character: index 0 is the picture, 1 the varying letter and 2 the B.
        // The rows that hide a letter or scale the picture away go by these indices.
        letter.SetText(std::string("<sprite=0>") + static_cast<char>('A' + i) + "B");
        letter.SetSpriteAsset({"coin-icon-of-the-shop"});
        letter.SetSortingLayerName("Board");
        // Order 1 against the tiles' 0 draws all letters after all tiles, so a tile that grows or
        // shrinks shifts every letter behind it.
        letter.SetSortingOrder(1);
        letters.push_back(&letter);
    }
    auto& popup = MakeOverlayCanvas("popup", "Popup");
    auto& group = popup.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    MakeImage("back", &popup.GetGameObject(), {50, 50});
    // The window is 120 x 40 and its label 200 x 60, so the label's command carries a clip that
    // has to follow the window.
    RectTransform& window = MakeRect("window", &popup.GetGameObject(), {120, 40});
    window.GetGameObject().AddComponent<engine::ui::Mask>();
    auto& labelObject = MakeRect("label", &window.GetGameObject(), {200, 60}).GetGameObject();
    auto& label = labelObject.AddComponent<engine::ui::Text>();
    label.SetFontSize(20);
    // The tag brings its own alpha, hex 80, that is 128 of 255. Fading the label has to scale that
    // value rather than replace it.
    label.SetText("12 <color=#FF000080>left</color>");
    // Goes through both vectors without a check, so every pointer in them must belong to a living
    // component.
    auto fadeAll = [&](float alpha) {
        for (auto* tile : tiles) tile->SetAlpha(alpha);
        for (auto* letter : letters) letter->SetAlpha(alpha);
    };

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the whole board faded", [&] { fadeAll(0.5f); }},
        {"the whole board faded over two frames", [&] { fadeAll(0.6f), Build(), fadeAll(0.7f); }},
        {"faded again, tinted too",
         [&] {
             // SetColor replaces the whole colour. Its alpha repeats the 0.75 just given to all,
             // so this tile differs from the rest only in tint.
             fadeAll(0.75f), tiles[2]->SetColor({1, 0.5f, 0.25f, 0.75f});
         }},
        {"first tile sliced: every run after it moves on",
         [&] { tiles[0]->SetSprite("plate"), tiles[0]->SetDrawMode(engine::ui::SpriteDrawMode::Sliced); }},
        {"first tile simple again and the last letter faded",
         [&] { tiles[0]->SetDrawMode(engine::ui::SpriteDrawMode::Simple), letters[4]->SetAlpha(0.2f); }},
        {"a tile faded out whole, the next one tinted",
         [&] {
             // A tile with no alpha leaves the list altogether, so its neighbour is recoloured in
             // the same frame in which its vertices move up.
             tiles[1]->SetAlpha(0.0f), tiles[2]->SetColor({0, 1, 0, 1});
         }},
        {"shown again while the board fades", [&] { fadeAll(0.3f); }},
        {"a tile recoloured and moved at once",
         [&] {
             // Repainting in place would be right for the colour but would leave the quad where it
             // was, so the two changes together call for a fresh quad.
             tiles[3]->SetColor({0.2f, 0.2f, 1, 1}), tiles[3]->GetTransform().SetLocalPosition({3.5f, 0.5f, 0});
         }},
        {"a letter's character hidden, then the board faded",
         [&] { letters[1]->SetCharacterAlpha(1, 0.0f), Build(), fadeAll(0.9f); }},
        {"a letter's picture scaled away, then the board faded",
         [&] { letters[2]->SetCharacterScale(0, 0.0f), Build(), fadeAll(0.6f); }},
        {"a letter with a gradient faded",
         [&] {
             // The build in between keeps the gradient's two colours first. The fade then has to
             // scale both the top and the bottom of each glyph.
             letters[3]->SetVertexGradient(true, {1, 1, 1, 1}, {0.5f, 0, 0, 1}), Build(), letters[3]->SetAlpha(0.4f);
         }},
        {"a letter faded to nothing", [&] { letters[0]->SetAlpha(0.5f), Build(), letters[0]->SetAlpha(0.0f); }},
        {"and back", [&] { letters[0]->SetAlpha(1.0f), Build(), letters[0]->SetAlpha(0.9f); }},
        {"two tiles swap places in the order while the board fades",
         [&] { fadeAll(0.5f), Build(), fadeAll(0.45f), tiles[1]->SetSortingOrder(-1), tiles[4]->SetSortingOrder(-2); }},
        {"the order put back while the board fades",
         [&] { fadeAll(0.5f), Build(), fadeAll(0.55f), tiles[1]->SetSortingOrder(0), tiles[4]->SetSortingOrder(0); }},
        {"a tile added before the others, the board faded",
         [&] {
             // This tile is not added to the vector, so the fade passes it by and it stays opaque
             // in front of a run of faded ones.
             auto& object = engine::GameObject::Create("first", &board);
             object.SetSiblingIndex(0);
             auto& tile = object.AddComponent<engine::ui::SpriteRenderer>();
             tile.SetSprite("tile");
             tile.SetSortingLayerName("Board");
             fadeAll(0.8f);
         }},
        {"a tile destroyed and another made, the rest tinted",
         [&] {
             engine::GameObject::DestroyImmediate(tiles[2]->GetGameObject());
             // Both vectors drop the destroyed tile and its letter, because later rows fade
             // everything in them and would otherwise follow dead pointers.
             tiles.erase(tiles.begin() + 2), letters.erase(letters.begin() + 2);
             auto& tile = engine::GameObject::Create("made", &board).AddComponent<engine::ui::SpriteRenderer>();
             tile.SetSprite("plate");
             tile.SetSortingLayerName("Board");
             // The new tile has no letter, so from here on the same index no longer means a tile
             // and its letter once past the existing pairs.
             tiles.push_back(&tile);
             for (auto* t : tiles) t->SetColor({1, 1, 0.5f, 0.9f});
         }},
        {"the popup faded by its group", [&] { group.SetAlpha(0.5f); }},
        {"the label faded to nothing", [&] { label.SetAlpha(0.3f), Build(), label.SetAlpha(0.0f); }},
        {"the label shown again", [&] { label.SetAlpha(0.7f); }},
        {"the label's mask moved while it fades",
         [&] {
             // The colour and the clip change together: the glyphs could be repainted where they
             // lie, but the command's clip rectangle must move as well.
             label.SetAlpha(0.6f), window.SetAnchoredPosition({5, 3});
         }},
        {"the popup's label recoloured, its group faded further",
         [&] {
             // The label becomes opaque while its group fades further, so its final alpha is 1 *
             // 0.25. A text repainted from its own colour alone would come out too strong.
             label.SetColor({0, 0, 0, 1}), group.SetAlpha(0.25f);
         }},
        {"the camera moved while the board fades",
         [&] {
             // Every position changes along with every colour on the board, so nothing there can
             // be kept from the frame before.
             camera.GetTransform().SetPosition({0.5f, 0, -10}), fadeAll(0.4f);
         }},
    };
    Build();
    for (const auto& [name, change] : changes) {
        Build();
        change();
        // Copied into text before the plain build, which reuses the same list.
        const std::string cached = Describe(Build());
        engine::GameObject::SetCachesEnabled(false);
        const std::string plain = Describe(Build());
        engine::GameObject::SetCachesEnabled(true);
        EXPECT_EQ(cached, plain) << name;
        // The frame after keeps what this one made.
        Build();
        // Compared after two builds with caching on, so a result that was right when made but kept
        // wrongly shows up here.
        EXPECT_EQ(Describe(Build()), plain) << name;
    }
}

// A colour or alpha change repaints a text's characters from the layout it has.
TEST_F(DrawListTest, RecolouringATextDoesNotLayItOutAgain) {
    // Behaves like the headless metrics but counts how often a character's width is asked for,
    // which stands for the work of laying out. Only the widths are counted; the vertical measures
    // are passed on untouched.
    struct CountingMetrics : engine::ui::FontMetrics {
        int* advances;
        engine::ui::HeadlessFontMetrics plain;
        explicit CountingMetrics(int* counter) : advances(counter) {}
        // The method is const, so the count lives outside the object and is reached through a
        // pointer. The counter must outlive the installed metrics.
        float Advance(char32_t c, float size, int weight) const override {
            ++*advances;
            return plain.Advance(c, size, weight);
        }
        float Ascent(float size) const override { return plain.Ascent(size); }
        float Descent(float size) const override { return plain.Descent(size); }
        float LineHeight(float size) const override { return plain.LineHeight(size); }
    };
    int advances = 0;
    engine::ui::FontMetrics::Install(std::make_unique<CountingMetrics>(&advances));
    auto& canvas = MakeOverlayCanvas("canvas");
    auto& text = MakeRect("label", &canvas.GetGameObject(), {200, 100}).GetGameObject().AddComponent<engine::ui::Text>();
    text.SetText("12 words <color=#00FF00>left</color>");
    Build();
    // If layout never asked for a width, the equality further down would hold without proving
    // anything, so the count must have risen first.
    ASSERT_GT(advances, 0);

    const int laidOut = advances;
    text.SetColor({1, 0, 0, 1});
    const DrawList& red = Build();
    EXPECT_EQ(red.glyphs[0].color, (engine::ui::DrawColor{255, 0, 0, 255}));
    // The last glyph belongs to the tagged word, whose colour wins over the label's new red.
    EXPECT_EQ(red.glyphs.back().color, (engine::ui::DrawColor{0, 255, 0, 255}));  // its own colour stays
    text.SetAlpha(0.5f);
    EXPECT_EQ(Build().glyphs[0].color, (engine::ui::DrawColor{255, 0, 0, 128}));
    // Two colour changes and two builds later, not a single width has been asked for again.
    EXPECT_EQ(advances, laidOut);

    // New text does need a layout, which shows that the counter still works and that the text was
    // not simply left unbuilt.
    text.SetText("11 words left");
    Build();
    EXPECT_GT(advances, laidOut);
    // Takes the counting metrics out while the counter they point to still exists.
    engine::ui::FontMetrics::Install(nullptr);
}

// A clear text draws nothing, rich-text colours included, but a character coloured on its own
// shows; one changed while clear shows as a build with every cache off draws it.
TEST_F(DrawListTest, AClearTextShowsOnlyCharactersColouredOnTheirOwn) {
    auto& canvas = MakeOverlayCanvas("canvas");
    auto label = [&](const char* name, const char* text) -> engine::ui::Text& {
        auto& t = MakeRect(name, &canvas.GetGameObject(), {200, 100}).GetGameObject().AddComponent<engine::ui::Text>();
        t.SetText(text);
        t.SetAlpha(0.0f);
        return t;
    };
    engine::ui::Text& plain = label("plain", "AB");
    // Both tags ask for full alpha, but the label's own alpha of 0 is multiplied in, so neither
    // brings a character back.
    engine::ui::Text& tagged = label("tagged", "<color=#FF0000FF>CD</color> <alpha=#FF>E");
    EXPECT_TRUE(Build().glyphs.empty());
    // A colour set on a single character does not go through the label's alpha, so the B at index
    // 1 becomes visible while the A stays clear.
    plain.SetCharacterColor(1, {0, 0, 1, 1});
    const DrawList& own = Build();
    ASSERT_EQ(own.glyphs.size(), 1u);
    EXPECT_EQ(own.glyphs[0].codePoint, U'B');

    // The texts and a box size change while nothing is visible, and a build runs in that state.
    // Layout put off because nothing was drawn must still be up to date when the alpha comes back.
    plain.SetText("XYZ"), tagged.SetText("<color=#00FF00>F</color>G");
    plain.GetRectTransform().SetSizeDelta({80, 40});
    Build();
    plain.SetAlpha(1.0f), tagged.SetAlpha(0.5f);
    const std::string shown = Describe(Build());
    engine::GameObject::SetCachesEnabled(false);
    const std::string fresh = Describe(Build());
    engine::GameObject::SetCachesEnabled(true);
    EXPECT_EQ(shown, fresh);
    // No build has run since the uncached one, so this counts its glyphs: three of XYZ and two of
    // FG.
    EXPECT_EQ(RenderSystem::CurrentDrawList().glyphs.size(), 5u);
}

// Colour bytes round half away from zero, as lround does, at every step boundary.
// Quads appended in one call: the very list that one AddQuad a quad gives, whether they merge into
// the command before them or start one.
TEST(DrawListQuadsTest, ManyQuadsAtOnceAppendWhatOneAtATimeDoes) {
    // Takes quads from AddQuad, called once for each, as the reference for AddQuads, which
    // receives all vertices at once. Corners and uvs are given in the same order in both.
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto quad = [](float x) { return std::vector<Vector2>{{x, 1}, {x + 2, 1}, {x + 2, 3}, {x, 3}}; };
    const engine::ui::DrawClip clip{true, 1, 2, 30, 40};
    struct Case {
        const char* before;  // the sprite of a quad appended first from the same source
        size_t count;
    };
    // The cases are: a first quad with the same sprite, one with another sprite, an empty list
    // with one or several quads, and no quads at all, which must add nothing, not even an empty
    // command.
    for (const Case& c : {Case{"dot", 3}, Case{"ring", 3}, Case{"", 1}, Case{"", 4}, Case{"dot", 0}}) {
        DrawList one, many;
        for (DrawList* list : {&one, &many}) {
            // Both lists start from the same content, so any difference comes from the calls that
            // follow.
            if (*c.before != '\0') list->AddQuad(c.before, quad(-5).data(), uvs, {}, clip, 2, 7, 9);
        }
        std::vector<engine::ui::DrawVertex> vertices;
        for (size_t q = 0; q < c.count; ++q) {
            // Quads are 2 wide and start 3.5 apart, and each has its own red value, so a quad that
            // is skipped, repeated or put in the wrong place changes the text.
            const std::vector<Vector2> corners = quad(static_cast<float>(q) * 3.5f);
            const engine::ui::DrawColor color{static_cast<uint8_t>(q), 2, 3, 200};
            one.AddQuad("dot", corners.data(), uvs, color, clip, 2, 7, 9);
            for (int k = 0; k < 4; ++k) vertices.push_back({corners[static_cast<size_t>(k)], uvs[k], color});
        }
        // For the count of 0 the vector is empty and its data pointer may be null, so nothing may
        // be read through it.
        many.AddQuads("dot", vertices.data(), c.count, clip, 2, 7, 9);
        EXPECT_EQ(Describe(many), Describe(one)) << c.before << " " << c.count;
    }
}

// A quad's four corners mapped at once land on the very pixels each mapped alone does, through
// an overlay, an orthographic and a perspective view (a point on the eye's plane included).
TEST(PixelMappingTest, FourCornersAtOnceLandWhereEachAloneDoes) {
    engine::ui::CameraProjection ortho;
    ortho.eye = {0.3f, -1.2f, -10.0f};
    ortho.pixels = {0.0f, 0.0f, 426.0f, 922.0f};
    ortho.aspect = 426.0f / 922.0f;
    ortho.orthographicSize = 5.3f;
    // Copied from the orthographic view after its eye and pixel area are set, so the two differ
    // only in the kind of projection. The mappings below point to both objects, which must live as
    // long as they are used.
    engine::ui::CameraProjection perspective = ortho;
    perspective.orthographic = false;
    perspective.tanHalfFieldOfView = 0.5773503f;
    const engine::ui::PixelMapping mappings[] = {{nullptr, 922.0f}, {&ortho, 922.0f}, {&perspective, 1710.0f}};
    // A quad is given by its centre and two half axes, with all four corners at one depth.
    struct Quad {
        Vector2 c, ax, ay;
        float z;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Besides an ordinary and a turned quad, the set holds one shrunk to a point at z -10, which
    // is the eye's own depth, one with very large and very small numbers, and one with a NaN.
    // Several zeros are negative, to show that their sign is treated alike.
    const Quad quads[] = {{{1.25f, -2.5f}, {0.1f, 0.0f}, {-0.0f, 0.1f}, 0.0f},
                          {{-3.7f, 4.1f}, {0.07f, 0.03f}, {-0.03f, 0.07f}, 2.5f},
                          {{0.0f, 0.0f}, {-0.0f, -0.0f}, {0.0f, -0.0f}, -10.0f},
                          {{1e6f, -1e-6f}, {3e-5f, 1e3f}, {-1e3f, 3e-5f}, 0.3f},
                          {{2.0f, nan}, {0.5f, 0.5f}, {-0.5f, 0.5f}, 1.0f}};
    // Compared as bits, a NaN can match a NaN and the two zeros are told apart; plain float
    // equality would do neither.
    auto bits = [](Vector2 v) { return std::pair(std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y)); };
    for (size_t m = 0; m < std::size(mappings); ++m) {
        for (size_t q = 0; q < std::size(quads); ++q) {
            const Quad& d = quads[q];
            Vector2 corners[4];
            // There are two ways to map a quad at once: directly, and through a mapping worked out
            // beforehand for one depth. Both must agree with the single-point one.
            mappings[m].ApplyToQuad(d.c, d.ax, d.ay, d.z, corners);
            engine::ui::DrawVertex quad[4];
            engine::ui::DepthQuadMapping(mappings[m], d.z).ApplyToVertices(d.c, d.ax, d.ay, quad);
            // The additions keep this order on purpose: float rounding depends on it, and the
            // results are compared to the last bit.
            const Vector2 alone[4] = {d.c - d.ax + d.ay, d.c + d.ax + d.ay, d.c + d.ax - d.ay, d.c - d.ax - d.ay};
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(bits(corners[k]), bits(mappings[m].Apply({alone[k].x, alone[k].y, d.z}))) << m << " " << q << " " << k;
                EXPECT_EQ(bits(quad[k].position), bits(corners[k])) << m << " " << q << " " << k;
            }
        }
    }
}

TEST(DrawColorTest, BytesRoundAsLroundDoes) {
    // The NaN test comes first because clamp would pass a NaN through and lround has no defined
    // result for it. Infinities are clamped to 0 or 1 like any other value out of range.
    auto expected = [](float v) { return std::isnan(v) ? 0 : static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::vector<float> values = {-0.0f,
                                 -1.0f,
                                 2.0f,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::denorm_min()};
    for (int k = 0; k <= 255; ++k) {
        // The first value is where byte k lies exactly, the second the boundary at which rounding
        // moves on to k + 1. For k 127 the boundary is 127.5 / 255 = 0.5, which has to give 128.
        for (float v : {k / 255.0f, (k + 0.5f) / 255.0f}) {
            float below = v, above = v;
            // Steps through neighbouring floats, up to three on either side of the value, because
            // a conversion that takes a shortcut goes wrong first right beside a boundary.
            for (int step = 0; step < 4; ++step) {
                values.push_back(below), values.push_back(above);
                below = std::nextafter(below, -1.0f), above = std::nextafter(above, 2.0f);
            }
        }
    }
    // Each channel apart, so one taking another's value shows.
    for (size_t i = 0; i < values.size(); ++i) {
        // Each channel takes the value one place further on, wrapping around at the end, so every
        // value passes through all four channels.
        const float r = values[i], g = values[(i + 1) % values.size()], b = values[(i + 2) % values.size()],
                    a = values[(i + 3) % values.size()];
        const engine::ui::DrawColor bytes = engine::ui::DrawColor::From({r, g, b, a});
        EXPECT_EQ(bytes.r, expected(r)) << r;
        EXPECT_EQ(bytes.g, expected(g)) << g;
        EXPECT_EQ(bytes.b, expected(b)) << b;
        EXPECT_EQ(bytes.a, expected(a)) << a;
    }
}

}  // namespace

namespace {

TEST_F(DrawListTest, InlineSpritesDrawFromTheTextSpriteAssetInTheirOwnRoom) {
    engine::ui::SpriteRegistry::Register("ad", {64, 64}, {});
    engine::ui::SpriteRegistry::Register("clock", {64, 64}, {});
    // Index 0 is the ad, 1 the clock, and 2 a name with no registered sprite behind it.
    engine::ui::SpriteRegistry::SetTextSpriteAsset({"ad", "clock", "never registered"});
    auto& canvas = MakeOverlayCanvas("canvas");
    RectTransform& rect = MakeRect("label", &canvas.GetGameObject(), {200, 100});
    auto& text = rect.GetGameObject().AddComponent<engine::ui::Text>();
    text.SetFontSize(10);
    // An index past the asset, an unregistered picture and a fully transparent tint draw
    // nothing but keep their room.
    text.SetText("a<sprite=1>b<sprite=7><sprite=2><sprite=0 color=#FFFFFF00><sprite=0 color=#FF000080>");

    // The pointers lead into the list's own commands, so they are good only until the next build.
    auto meshes = [](const DrawList& list) {
        std::vector<const engine::ui::DrawCommand*> found;
        for (const auto& c : list.commands) {
            if (c.kind == DrawKind::Mesh) found.push_back(&c);
        }
        return found;
    };
    const DrawList& list = Build();
    const auto drawn = meshes(list);
    // Of the five sprite tags only the clock and the last, half-transparent red ad may draw.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->sprite, "clock");
    EXPECT_EQ(drawn[1]->sprite, "ad");
    EXPECT_EQ(list.vertices[drawn[0]->firstVertex].color, (engine::ui::DrawColor{255, 255, 255, 255}));
    EXPECT_EQ(list.vertices[drawn[1]->firstVertex].color, (engine::ui::DrawColor{255, 0, 0, 128}));

    // Each quad covers its character's box (pixels: rectangle centre at 585, 1266, y down).
    const auto& info = text.GetTextInfo();
    // Sprites count as characters whether or not they draw: two letters and five tags make seven.
    ASSERT_EQ(info.CharacterCount(), 7);
    // The drawn commands belong to characters 1 and 6; the undrawn sprites in between have
    // characters but no command.
    for (auto [command, index] : {std::pair{drawn[0], 1}, std::pair{drawn[1], 6}}) {
        const auto& ch = info.characters[static_cast<size_t>(index)];
        EXPECT_TRUE(ch.isSprite);
        EXPECT_FLOAT_EQ(ch.topRight.x - ch.bottomLeft.x, 10.0f);  // a sprite is one em wide
        const Vector2 topLeft = list.vertices[command->firstVertex].position;
        EXPECT_FLOAT_EQ(topLeft.x, 585.0f + ch.bottomLeft.x);
        // Text positions are measured upwards from the centre of the rectangle, so the top edge is
        // taken from the centre's pixel row of 1266.
        EXPECT_FLOAT_EQ(topLeft.y, 1266.0f - ch.topRight.y);
        const Vector2 bottomRight = list.vertices[command->firstVertex + 2].position;
        EXPECT_FLOAT_EQ(bottomRight.x, 585.0f + ch.topRight.x);
    }
    // From the letter b to the last sprite lie the letter's own 6 pixels and three undrawn sprites
    // of 10 each, 36 in all.
    EXPECT_FLOAT_EQ(info.characters[6].bottomLeft.x, info.characters[2].bottomLeft.x + 6 + 10 + 10 + 10);

    // The label's fade reaches the sprites too.
    text.SetAlpha(0.5f);
    const DrawList& faded = Build();
    // The clock's tag has no tint, so its alpha is the label's alone: 0.5 gives 128. Its command
    // is looked up again because the rebuild replaced the earlier ones.
    EXPECT_EQ(faded.vertices[meshes(faded)[0]->firstVertex].color.a, 128);
    engine::ui::SpriteRegistry::SetTextSpriteAsset({});
}

}  // namespace
