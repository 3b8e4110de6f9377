#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

using engine::Vector2;
using engine::ui::DrawKind;
using engine::ui::DrawList;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::RenderSystem;

namespace {

class DrawListTest : public UiFixture {
protected:
    static const DrawList& Build() {
        RenderSystem::BuildFrame();
        return RenderSystem::CurrentDrawList();
    }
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
    const std::vector<uint32_t> expected = {backgroundImage.InstanceId(), far.InstanceId(),        tile.InstanceId(),
                                            raised.InstanceId(),          panelImage.InstanceId(), popupImage.InstanceId()};
    EXPECT_EQ(Sources(list), expected);
    EXPECT_EQ(list.commands[1].sortingLayer, engine::ui::SortingLayers::IndexOf("Board"));

    // A tutorial lifting a tile onto the upper overlay puts it above the panel.
    tileObject.SetActive(false);
    engine::ui::SortingLayers::SetRendererLayerRecursive(tileObject, "UpperOverlay");
    tileObject.SetActive(true);
    EXPECT_EQ(tile.SortingLayerName(), "UpperOverlay");
    EXPECT_EQ(Sources(Build()).back(), popupImage.InstanceId());
    EXPECT_EQ(Sources(Build())[4], tile.InstanceId());
}

TEST_F(DrawListTest, ImagesBecomePixelQuadsWithTopLeftOrigin) {
    engine::ui::SpriteRegistry::Register("plate", {60, 60}, {}, {20, 20, 20, 20});
    auto& canvas = MakeOverlayCanvas("canvas");
    Image& plain = MakeImage("plain", &canvas.GetGameObject(), {100, 50});
    plain.SetColor({1, 0, 0, 0.5f});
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
    EXPECT_EQ(v[cmd.firstVertex].color, (engine::ui::DrawColor{255, 0, 0, 128}));
    EXPECT_EQ(list.indices.size(), 6u);

    // A square sprite keeping its aspect in a 100 x 50 box is 50 x 50, centred by the pivot x.
    plain.SetSprite("plate");
    plain.GetRectTransform().SetPivot({0.5f, 1});
    plain.GetRectTransform().SetAnchoredPosition({60, -20});
    plain.SetPreserveAspect(true);
    const DrawList& fitted = Build();
    EXPECT_EQ(fitted.vertices[0].position, Vector2(35, 20));
    EXPECT_EQ(fitted.vertices[2].position, Vector2(85, 70));
    EXPECT_EQ(fitted.commands[0].sprite, "plate");
    plain.SetPreserveAspect(false);
    plain.GetRectTransform().SetPivot({0, 1});
    plain.GetRectTransform().SetAnchoredPosition({10, -20});

    // Sliced: nine quads, corners keep the border size, uvs cut at the borders.
    plain.SetSprite("plate");
    plain.SetType(engine::ui::ImageType::Sliced);
    const DrawList& sliced = Build();
    ASSERT_EQ(sliced.commands.size(), 1u);
    EXPECT_EQ(sliced.commands[0].vertexCount, 36u);
    EXPECT_EQ(sliced.vertices[1].position, Vector2(30, 50));  // bottom-left corner quad: 20 x 20
    EXPECT_NEAR(sliced.vertices[1].uv.x, 1.0f / 3.0f, 1e-6);

    // Filled horizontally to 25 %: one quad a quarter wide, uv cut to match.
    plain.SetType(engine::ui::ImageType::Filled);
    plain.SetFillMethod(engine::ui::FillMethod::Horizontal);
    plain.SetFillAmount(0.25f);
    const DrawList& filled = Build();
    EXPECT_EQ(filled.vertices[1].position, Vector2(35, 20));
    EXPECT_FLOAT_EQ(filled.vertices[1].uv.x, 0.25f);

    // Radial fills are fans whose area follows the amount.
    plain.SetFillMethod(engine::ui::FillMethod::Radial360);
    plain.SetFillAmount(0.5f);
    const DrawList& radial = Build();
    float area = 0;
    const auto& rc = radial.commands[0];
    for (uint32_t i = 0; i < rc.indexCount; i += 3) {
        const Vector2 a = radial.vertices[radial.indices[rc.firstIndex + i]].position;
        const Vector2 b = radial.vertices[radial.indices[rc.firstIndex + i + 1]].position;
        const Vector2 c = radial.vertices[radial.indices[rc.firstIndex + i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    EXPECT_NEAR(area, 100 * 50 * 0.5f, 1.0f);
}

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
    const float unit = 2532.0f / 20.0f;  // pixels per world unit
    EXPECT_NEAR(list.vertices[0].position.x, 585 - 1.25f * unit, 1e-2);
    EXPECT_NEAR(list.vertices[9].position.x - list.vertices[8].position.x, 0.5f * unit, 1e-2);  // last tile half wide
    EXPECT_FLOAT_EQ(list.vertices[9].uv.x, 0.5f);
    EXPECT_EQ(piece.Bounds().width, 2.5f);
}

TEST_F(DrawListTest, GroupsFadeMasksClipAndHiddenThingsAreSkipped) {
    auto& canvas = MakeOverlayCanvas("canvas");
    RectTransform& viewport = MakeRect("viewport", &canvas.GetGameObject(), {100, 100});
    viewport.GetGameObject().AddComponent<engine::ui::Mask>().SetShowMaskGraphic(false);
    viewport.GetGameObject().AddComponent<Image>();
    auto& group = viewport.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    group.SetAlpha(0.5f);
    Image& inside = MakeImage("inside", &viewport.GetGameObject(), {300, 20});
    Image& hidden = MakeImage("hidden", &canvas.GetGameObject(), {10, 10});
    hidden.GetGameObject().SetActive(false);
    Image& disabled = MakeImage("disabled", &canvas.GetGameObject(), {10, 10});
    disabled.SetEnabled(false);

    const DrawList& list = Build();
    ASSERT_EQ(list.commands.size(), 1u);  // the mask's own graphic is not shown
    EXPECT_EQ(list.commands[0].sourceId, inside.InstanceId());
    EXPECT_EQ(list.vertices[0].color.a, 128);
    const auto& clip = list.commands[0].clip;
    EXPECT_TRUE(clip.enabled);
    EXPECT_EQ(clip, (engine::ui::DrawClip{true, 535, 1216, 100, 100}));
}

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
    ASSERT_EQ(cmd.glyphCount, 2u);  // the space is not drawn
    const auto& a = list.glyphs[cmd.firstGlyph];
    const auto& b = list.glyphs[cmd.firstGlyph + 1];
    const Vector2 aOrigin = a.origin;  // the list is rebuilt below
    EXPECT_EQ(a.codePoint, U'a');
    EXPECT_EQ(a.origin, Vector2(585 - 100, 1266 - 50 + 8));  // top-left of the box, baseline 8 down
    EXPECT_EQ(a.color.a, 128);
    EXPECT_FLOAT_EQ(b.origin.x, a.origin.x + 9);
    EXPECT_EQ(b.color, (engine::ui::DrawColor{0, 255, 0, 255}));

    // A fade of the whole label reaches every glyph, rich-text colours included.
    text.SetAlpha(0.5f);
    const DrawList& faded = Build();
    EXPECT_EQ(faded.glyphs[faded.commands[0].firstGlyph + 1].color, (engine::ui::DrawColor{0, 255, 0, 128}));

    // Bent text: a character turned a quarter about the middle of its baseline, and a gradient.
    text.SetAlpha(1.0f);
    text.SetCharacterRotation(0, 90.0f);
    text.SetVertexGradient(true, engine::ui::Color::White(), engine::ui::Color::Black());
    const DrawList& bent = Build();
    const auto& turned = bent.glyphs[bent.commands[0].firstGlyph];
    EXPECT_NEAR(turned.origin.x, aOrigin.x + 3, 1e-3);
    EXPECT_NEAR(turned.origin.y, aOrigin.y + 3, 1e-3);
    EXPECT_FLOAT_EQ(turned.angle, -90.0f);
    EXPECT_EQ(turned.colorBottom, (engine::ui::DrawColor{0, 0, 0, 128}));

    int changes = 0;
    auto connection = engine::ui::Text::OnAnyTextChanged().Subscribe([&](engine::ui::Text& t) {
        EXPECT_FLOAT_EQ(t.CharacterScale(0), 1.0f);  // modifiers already cleared
        ++changes;
    });
    text.SetCharacterScale(0, 2.0f);
    text.SetText("new");
    text.SetText("new");
    EXPECT_EQ(changes, 1);
}

TEST_F(DrawListTest, ParticleBurstsEmitQuadsUntilTheyDie) {
    MakeCamera();
    auto& object = engine::GameObject::Create("burst");
    auto& particles = object.AddComponent<engine::ui::ParticleSystem>();
    particles.SetBursts({{0.0f, 12}});
    particles.SetStartLifetime(0.5f, 0.5f);
    particles.SetDuration(0.5f);
    particles.SetSortingLayerName("UIEffects");
    particles.Play();
    EXPECT_EQ(particles.ParticleCount(), 12);
    EXPECT_TRUE(particles.IsAlive());
    const DrawList& list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].vertexCount, 48u);

    Frames(20);  // a third of a second
    EXPECT_EQ(particles.ParticleCount(), 12);
    Frames(20);
    EXPECT_EQ(particles.ParticleCount(), 0);
    EXPECT_FALSE(particles.IsAlive());
    EXPECT_TRUE(RenderSystem::CurrentDrawList().Empty());  // the frame loop rebuilt the list
}

// Every change between two frames, made to a scene whose collection, sprite lookups and world
// poses were cached by the frame before: the list must match one built with every cache off.
TEST_F(DrawListTest, CachedBuildsFollowEveryChangeBetweenFrames) {
    MakeCamera();
    engine::ui::SpriteRegistry::Register("tile", {100, 100}, {});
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
    MakeImage("back", &popup.GetGameObject(), {50, 50});
    auto& nestedObject = MakeRect("nested", &popup.GetGameObject()).GetGameObject();
    auto& nested = nestedObject.AddComponent<engine::ui::Canvas>();
    MakeImage("front", &nestedObject, {20, 20});

    auto describe = [](const DrawList& list) {
        std::string out;
        for (const auto& c : list.commands) out += std::to_string(c.sourceId) + ":" + c.sprite + " ";
        for (const auto& v : list.vertices) out += std::to_string(v.position.x) + "," + std::to_string(v.position.y) + " ";
        return out;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"tile hidden", [&] { tiles[1]->GetGameObject().SetActive(false); }},
        {"tile shown again", [&] { tiles[1]->GetGameObject().SetActive(true); }},
        {"board hidden and shown", [&] { board.SetActive(false), Build(), board.SetActive(true); }},
        {"renderer disabled", [&] { tiles[2]->SetEnabled(false); }},
        {"sibling order", [&] { tiles[0]->GetGameObject().SetAsLastSibling(); }},
        {"sorting order", [&] { tiles[3]->SetSortingOrder(-4); }},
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
             engine::ui::SpriteRegistry::Register("tile", {300, 100}, {});
         }},
        {"sprite gone", [&] { engine::ui::SpriteRegistry::Unregister("tile"); }},
        {"tile added",
         [&] {
             engine::ui::SpriteRegistry::Register("tile", {100, 100}, {});
             auto& tile = engine::GameObject::Create("extra", &board).AddComponent<engine::ui::SpriteRenderer>();
             tile.SetSprite("tile");
             tile.SetSortingLayerName("Board");
         }},
        {"tile destroyed", [&] { engine::GameObject::DestroyImmediate(tiles[1]->GetGameObject()); }},
        {"nested canvas sorts on its own", [&] { nested.SetOverrideSorting(true), nested.SetSortingOrder(-1); }},
        {"nested canvas disabled", [&] { nested.SetEnabled(false); }},
    };
    Build();
    for (const auto& [name, change] : changes) {
        change();
        const std::string cached = describe(Build());
        engine::GameObject::SetCachesEnabled(false);
        const std::string plain = describe(Build());
        engine::GameObject::SetCachesEnabled(true);
        EXPECT_EQ(cached, plain) << name;
        EXPECT_FALSE(cached.empty()) << name;
    }
}

}  // namespace

namespace {

TEST_F(DrawListTest, InlineSpritesDrawFromTheTextSpriteAssetInTheirOwnRoom) {
    engine::ui::SpriteRegistry::Register("ad", {64, 64}, {});
    engine::ui::SpriteRegistry::Register("clock", {64, 64}, {});
    engine::ui::SpriteRegistry::SetTextSpriteAsset({"ad", "clock", "never registered"});
    auto& canvas = MakeOverlayCanvas("canvas");
    RectTransform& rect = MakeRect("label", &canvas.GetGameObject(), {200, 100});
    auto& text = rect.GetGameObject().AddComponent<engine::ui::Text>();
    text.SetFontSize(10);
    // An index past the asset, an unregistered picture and a fully transparent tint draw
    // nothing but keep their room.
    text.SetText("a<sprite=1>b<sprite=7><sprite=2><sprite=0 color=#FFFFFF00><sprite=0 color=#FF000080>");

    auto meshes = [](const DrawList& list) {
        std::vector<const engine::ui::DrawCommand*> found;
        for (const auto& c : list.commands) {
            if (c.kind == DrawKind::Mesh) found.push_back(&c);
        }
        return found;
    };
    const DrawList& list = Build();
    const auto drawn = meshes(list);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->sprite, "clock");
    EXPECT_EQ(drawn[1]->sprite, "ad");
    EXPECT_EQ(list.vertices[drawn[0]->firstVertex].color, (engine::ui::DrawColor{255, 255, 255, 255}));
    EXPECT_EQ(list.vertices[drawn[1]->firstVertex].color, (engine::ui::DrawColor{255, 0, 0, 128}));

    // Each quad covers its character's box (pixels: rectangle centre at 585, 1266, y down).
    const auto& info = text.GetTextInfo();
    ASSERT_EQ(info.CharacterCount(), 7);
    for (auto [command, index] : {std::pair{drawn[0], 1}, std::pair{drawn[1], 6}}) {
        const auto& ch = info.characters[static_cast<size_t>(index)];
        EXPECT_TRUE(ch.isSprite);
        EXPECT_FLOAT_EQ(ch.topRight.x - ch.bottomLeft.x, 10.0f);  // a sprite is one em wide
        const Vector2 topLeft = list.vertices[command->firstVertex].position;
        EXPECT_FLOAT_EQ(topLeft.x, 585.0f + ch.bottomLeft.x);
        EXPECT_FLOAT_EQ(topLeft.y, 1266.0f - ch.topRight.y);
        const Vector2 bottomRight = list.vertices[command->firstVertex + 2].position;
        EXPECT_FLOAT_EQ(bottomRight.x, 585.0f + ch.topRight.x);
    }
    EXPECT_FLOAT_EQ(info.characters[6].bottomLeft.x, info.characters[2].bottomLeft.x + 6 + 10 + 10 + 10);

    // The label's fade reaches the sprites too.
    text.SetAlpha(0.5f);
    const DrawList& faded = Build();
    EXPECT_EQ(faded.vertices[meshes(faded)[0]->firstVertex].color.a, 128);
    engine::ui::SpriteRegistry::SetTextSpriteAsset({});
}

}  // namespace
