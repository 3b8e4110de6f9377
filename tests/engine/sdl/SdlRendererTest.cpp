#ifdef LETTERBREAK_HAS_SDL
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "SdlTestSupport.h"
#include "engine/io/Files.h"
#include "engine/platform/sdl/SdlFontMetrics.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/ui/SpriteRegistry.h"
#include "tests/support/TempDir.h"

using engine::Vector2;
using engine::platform::sdl::RgbaImage;
using engine::platform::sdl::SdlOffscreen;
using engine::ui::Color;
using engine::ui::DrawClip;
using engine::ui::DrawColor;
using engine::ui::DrawGlyph;
using engine::ui::DrawList;
using engine::ui::DrawVertex;
using engine::ui::SpriteRecipe;
using engine::ui::SpriteRegistry;
using engine::ui::SpriteShape;

namespace {

constexpr uint32_t BLACK = 0x000000FF;
constexpr DrawColor RED{255, 0, 0, 255};
constexpr DrawColor GREEN{0, 255, 0, 255};
constexpr DrawColor BLUE{0, 0, 255, 255};
constexpr DrawColor WHITE{255, 255, 255, 255};

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteRegistry::Clear();
        std::string error;
        target = SdlOffscreen::Create(64, 64, &error);
        ASSERT_NE(target, nullptr) << error;
        list.screenWidth = 64;
        list.screenHeight = 64;
        list.clearColor = Color::Black();
    }
    void TearDown() override { SpriteRegistry::Clear(); }

    void Quad(const std::string& sprite, float x, float y, float w, float h, DrawColor color, DrawClip clip = {}) {
        const Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        list.AddQuad(sprite, corners, uvs, color, clip, 0, 0, ++source);
    }
    RgbaImage Draw() {
        target->Draw(list);
        return target->ReadPixels();
    }
    // Bounding box of pixels brighter than the clear colour: x0, y0, x1, y1 (x1/y1 exclusive).
    static std::array<int, 4> Ink(const RgbaImage& image) {
        std::array<int, 4> box{image.width, image.height, 0, 0};
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint32_t p = image.At(x, y);
                if (Red(p) + Green(p) + Blue(p) < 200) continue;
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x + 1), box[3] = std::max(box[3], y + 1);
            }
        }
        return box;
    }

    std::unique_ptr<SdlOffscreen> target;
    DrawList list;
    uint32_t source = 0;
};

TEST_F(SdlRendererTest, DrawsCommandsInListOrderOverTheClearColour) {
    list.clearColor = Color::FromBytes(10, 20, 30);
    Quad("", 8, 8, 48, 48, RED);
    Quad("", 8, 8, 24, 48, GREEN);  // later: on top
    const RgbaImage image = Draw();
    EXPECT_TRUE(Near(image.At(2, 2), 0x0A141EFF, 2));
    EXPECT_TRUE(Near(image.At(16, 30), 0x00FF00FF));
    EXPECT_TRUE(Near(image.At(48, 30), 0xFF0000FF));
    EXPECT_EQ(target->Stats().meshCommands, 2);
}

TEST_F(SdlRendererTest, ClipRectsLimitDrawingAndAnEmptyClipHidesTheCommand) {
    Quad("", 0, 0, 64, 64, RED, DrawClip{true, 16, 16, 16, 16});
    Quad("", 0, 0, 64, 64, GREEN, DrawClip{true, 40, 40, 0, 10});
    Quad("", 48, 0, 16, 8, BLUE);  // no clip again after clipped commands
    const RgbaImage image = Draw();
    EXPECT_TRUE(Near(image.At(24, 24), 0xFF0000FF));
    EXPECT_TRUE(Near(image.At(8, 24), BLACK));
    EXPECT_TRUE(Near(image.At(40, 24), BLACK));
    EXPECT_TRUE(Near(image.At(44, 44), BLACK));
    EXPECT_TRUE(Near(image.At(56, 4), 0x0000FFFF));
    EXPECT_EQ(target->Stats().skippedCommands, 1);
}

TEST_F(SdlRendererTest, SpritesAreTintedByVertexColourAndKeepTheirAlpha) {
    SpriteRegistry::Register("white", {32, 32}, SpriteRecipe{});
    SpriteRecipe round;
    round.shape = SpriteShape::Circle;
    SpriteRegistry::Register("disc", {32, 32}, round);
    Quad("white", 0, 0, 32, 32, BLUE);
    Quad("disc", 32, 32, 32, 32, WHITE);
    Quad("nowhere", 32, 0, 32, 32, GREEN);  // unknown sprite: vertex colour only
    Quad("white", 0, 32, 32, 32, DrawColor{255, 255, 255, 128});
    const RgbaImage image = Draw();
    EXPECT_TRUE(Near(image.At(16, 16), 0x0000FFFF));
    EXPECT_TRUE(Near(image.At(48, 48), 0xFFFFFFFF));
    EXPECT_TRUE(Near(image.At(33, 33), BLACK, 40));  // outside the disc
    EXPECT_TRUE(Near(image.At(48, 16), 0x00FF00FF));
    EXPECT_TRUE(Near(image.At(16, 48), 0x808080FF, 6));  // half alpha over black
}

TEST_F(SdlRendererTest, ReRegisteredSpriteGetsANewTexture) {
    SpriteRecipe red;
    red.fill = Color::Red();
    SpriteRegistry::Register("tile", {16, 16}, red);
    Quad("tile", 0, 0, 64, 64, WHITE);
    EXPECT_TRUE(Near(Draw().At(32, 32), 0xFF0000FF));
    SpriteRecipe green;
    green.fill = Color::Green();
    SpriteRegistry::Register("tile", {16, 16}, green);
    EXPECT_TRUE(Near(Draw().At(32, 32), 0x00FF00FF));
    EXPECT_EQ(target->Stats().spriteTextures, 1u);
}

TEST_F(SdlRendererTest, SpritesOfTransparentGraphicsAreMadeAheadAShareAFrame) {
    SpriteRecipe red;
    red.fill = Color::Red();
    // 256 x 256 each: two fit one frame's share, and every frame makes one at least.
    for (const char* name : {"a", "b", "c"}) SpriteRegistry::Register(name, {256, 256}, red);
    SpriteRegistry::Register("huge", {1024, 1024}, red);
    list.transparentSprites = {"a", "nowhere", "b", "c", "huge"};
    EXPECT_TRUE(Near(Draw().At(32, 32), BLACK));  // nothing drawn
    EXPECT_EQ(target->Stats().spriteTextures, 2u);
    list.transparentSprites.clear();  // named once is enough
    Draw();
    EXPECT_EQ(target->Stats().spriteTextures, 3u);
    Draw();
    EXPECT_EQ(target->Stats().spriteTextures, 4u);
    Draw();
    EXPECT_EQ(target->Stats().spriteTextures, 4u);  // the unknown name is dropped
    Quad("c", 0, 0, 64, 64, WHITE);
    EXPECT_TRUE(Near(Draw().At(32, 32), 0xFF0000FF));
    EXPECT_EQ(target->Stats().spriteTextures, 4u);
}

TEST_F(SdlRendererTest, ImageFilesInTheAssetsWinOverRecipesAndDamagedOnesFallBack) {
    const NamedTempDir assets("lb-sdl-assets");
    std::filesystem::create_directories(assets / "Sprites");
    {
        auto art = SdlOffscreen::Create(8, 8);
        ASSERT_NE(art, nullptr);
        DrawList blue;
        blue.clearColor = Color::Blue();
        art->Draw(blue);
        ASSERT_TRUE(art->SavePng(assets / "Sprites" / "art.png"));
    }
    std::ofstream(assets / "Sprites" / "broken.png") << "\x89PNG not really";
    const auto previous = engine::io::Files::AssetsDir();
    engine::io::Files::SetAssetsDir(assets);
    SpriteRecipe red;
    red.fill = Color::Red();
    SpriteRegistry::Register("art", {8, 8}, red);
    SpriteRegistry::Register("broken", {8, 8}, red);
    Quad("art", 0, 0, 32, 64, WHITE);
    Quad("broken", 32, 0, 32, 64, WHITE);
    const RgbaImage image = Draw();
    EXPECT_TRUE(Near(image.At(16, 32), 0x0000FFFF));
    EXPECT_TRUE(Near(image.At(48, 32), 0xFF0000FF));
    engine::io::Files::SetAssetsDir(previous);
}

TEST_F(SdlRendererTest, ScaledNeighbouringQuadsLeaveNoSeams) {
    // A screen three times the target's size, as in the window; edges fall between pixels.
    target = SdlOffscreen::Create(150, 40);
    ASSERT_NE(target, nullptr);
    list.screenWidth = 413;
    list.screenHeight = 110;
    SpriteRegistry::Register("white", {4, 4}, SpriteRecipe{});
    // Neighbours share their edge coordinates exactly, as the slicer makes them.
    for (int i = 0; i < 10; ++i) {
        const float x0 = static_cast<float>(i) * 41.3f;
        const float x1 = static_cast<float>(i + 1) * 41.3f;
        const Vector2 corners[4] = {{x0, 0}, {x1, 0}, {x1, 110}, {x0, 110}};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        list.AddQuad("white", corners, uvs, RED, {}, 0, 0, ++source);
    }
    const RgbaImage image = Draw();
    for (int x = 0; x < 148; ++x)
        EXPECT_TRUE(Near(image.At(x, 20), 0xFF0000FF)) << "gap at x = " << x << ": " << std::hex << image.At(x, 20);
}

TEST_F(SdlRendererTest, BadRangesAreSkippedNotRead) {
    Quad("", 0, 0, 64, 64, RED);
    list.commands.back().indexCount += 600;  // past the end of the indices
    engine::ui::DrawCommand text;
    text.kind = engine::ui::DrawKind::Text;
    text.pixelSize = 20;
    text.firstGlyph = 5;
    text.glyphCount = 3;  // no glyphs at all
    list.commands.push_back(text);
    const RgbaImage image = Draw();
    EXPECT_TRUE(Near(image.At(32, 32), BLACK));
    EXPECT_EQ(target->Stats().skippedCommands, 2);
}

// The software renderer redraws only what changed: after every change of a sequence the
// picture must equal a full redraw of the same list, pixel for pixel.
class SdlIncrementalTest : public ::testing::Test {
protected:
    struct Sprite {
        std::string name;
        float x, y, w, h;
        DrawColor color = WHITE;
        DrawClip clip = {};
        bool flip = false;
    };
    struct Label {
        std::u32string text;
        float x, y, size;
        DrawColor top = WHITE, bottom = WHITE;
        float angle = 0.0f;
    };
    struct Scene {
        Color clear = Color::FromBytes(20, 30, 40);
        std::vector<Sprite> sprites;  // back to front, labels above them
        std::vector<Label> labels;
    };

    void SetUp() override {
        SpriteRegistry::Clear();
        SpriteRecipe plate;
        plate.shape = SpriteShape::RoundedRect;
        plate.fill = Color::FromBytes(255, 244, 220);
        plate.secondary = Color::FromBytes(176, 122, 60);
        plate.radius = 12;
        plate.outline = 3;
        SpriteRegistry::Register("plate", {64, 64}, plate);
        SpriteRecipe disc;
        disc.shape = SpriteShape::Circle;
        SpriteRegistry::Register("disc", {32, 32}, disc);
        SpriteRecipe sky;
        sky.shape = SpriteShape::Gradient;
        sky.fill = Color::FromBytes(27, 42, 74);
        sky.secondary = Color::FromBytes(91, 60, 136);
        SpriteRegistry::Register("sky", {16, 64}, sky);
        metrics = engine::platform::sdl::SdlFontMetrics::Create();
        incremental = SdlOffscreen::Create(WIDTH, HEIGHT);
        full = SdlOffscreen::Create(WIDTH, HEIGHT);
        ASSERT_NE(incremental, nullptr);
        ASSERT_NE(full, nullptr);
    }
    void TearDown() override { SpriteRegistry::Clear(); }

    // The list a frame of the scene makes, on a screen larger than the output (as in the window).
    static DrawList Build(const Scene& scene) {
        DrawList list;
        list.screenWidth = 3 * WIDTH;
        list.screenHeight = 3 * HEIGHT;
        list.clearColor = scene.clear;
        uint32_t source = 0;
        for (const Sprite& s : scene.sprites) {
            const Vector2 corners[4] = {{s.x, s.y}, {s.x + s.w, s.y}, {s.x + s.w, s.y + s.h}, {s.x, s.y + s.h}};
            const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const Vector2 flipped[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
            list.AddQuad(s.name, corners, s.flip ? flipped : uvs, s.color, s.clip, 0, 0, ++source);
        }
        for (const Label& l : scene.labels) {
            list.BeginText(l.size, 700, false, l.angle, {}, 0, 0, ++source);
            float x = l.x;
            for (char32_t c : l.text) {
                DrawGlyph glyph;
                glyph.codePoint = c;
                glyph.origin = {x, l.y};
                glyph.color = l.top;
                glyph.colorBottom = l.bottom;
                list.AddGlyph(glyph);
                x += l.size * 0.6f;
            }
        }
        return list;
    }

    // Draws the scene on both outputs; fails for each pixel where they differ.
    void ExpectSameColours(const Scene& scene, const char* what) {
        const DrawList list = Build(scene);
        incremental->Draw(list);
        ExpectSameAsFull(list, what);
    }

    // The incremental target against the full one drawing `list` whole: no pixel may differ.
    void ExpectSameAsFull(const DrawList& list, const std::string& what) {
        full->Invalidate();
        full->Draw(list);
        const RgbaImage a = incremental->ReadPixels();
        const RgbaImage b = full->ReadPixels();
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        int differing = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                if (a.At(x, y) != b.At(x, y) && differing++ < 3) {
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << a.At(x, y) << ", drawn whole "
                                  << b.At(x, y);
                }
            }
        }
        EXPECT_EQ(differing, 0) << what;
    }

    static constexpr int WIDTH = 150;
    static constexpr int HEIGHT = 200;
    std::unique_ptr<engine::ui::FontMetrics> metrics;
    std::unique_ptr<SdlOffscreen> incremental;
    std::unique_ptr<SdlOffscreen> full;
};

TEST_F(SdlIncrementalTest, RedrawingWhatChangedGivesTheSamePixelsAsAFullRedraw) {
    Scene scene;
    scene.sprites = {
        {"sky", 0, 0, 450, 600},
        {"plate", 30, 30, 180, 180},
        {"plate", 240, 30, 180, 180, DrawColor{255, 200, 200, 230}},
        {"disc", 100, 300, 120, 120, DrawColor{255, 224, 102, 255}},
        {"", 260, 300, 100, 60, DrawColor{40, 160, 90, 200}},
        {"plate", 50, 450, 350, 100, WHITE, DrawClip{true, 60, 470, 200, 60}},
    };
    scene.labels = {{U"WORD", 60, 140, 48, DrawColor{90, 58, 26, 255}, DrawColor{90, 58, 26, 255}},
                    {U"12", 300, 120, 30, DrawColor{226, 73, 59, 255}, DrawColor{120, 20, 20, 255}}};

    enum class Redraw { None, Part, Whole };
    struct Step {
        const char* what;
        Redraw redraw;
        std::function<void(Scene&)> change;
    };
    const std::vector<Step> steps = {
        {"nothing changes", Redraw::None, [](Scene&) {}},
        {"a plate moves", Redraw::Part, [](Scene& s) { s.sprites[1].x += 7, s.sprites[1].y += 2; }},
        {"a plate grows", Redraw::Part, [](Scene& s) { s.sprites[2].w += 20, s.sprites[2].h += 13; }},
        {"a disc fades", Redraw::Part, [](Scene& s) { s.sprites[3].color.a = 90; }},
        {"a plate flips", Redraw::Part, [](Scene& s) { s.sprites[2].flip = true; }},
        {"a sprite joins below the others", Redraw::Part,
         [](Scene& s) {
             s.sprites.insert(s.sprites.begin() + 1, {"disc", 150, 100, 200, 200});
         }},
        {"two overlapping sprites swap", Redraw::Part,
         [](Scene& s) {
             std::swap(s.sprites[2], s.sprites[3]);
             s.sprites[3].x = 120, s.sprites[3].y = 120;
         }},
        {"a sprite leaves", Redraw::Part, [](Scene& s) { s.sprites.erase(s.sprites.begin() + 4); }},
        {"the clip moves", Redraw::Part, [](Scene& s) { s.sprites.back().clip.x += 40; }},
        {"text changes", Redraw::Part, [](Scene& s) { s.labels[0].text = U"WORLD"; }},
        {"text turns", Redraw::Part, [](Scene& s) { s.labels[1].angle = 30; }},
        {"text with a gradient moves", Redraw::Part, [](Scene& s) { s.labels[1].x -= 9; }},
        // Within the same output pixel: the same picture, so nothing to draw.
        {"text moves by a tenth of a pixel", Redraw::None, [](Scene& s) { s.labels[0].x += 0.1f; }},
        {"a sprite's picture is replaced", Redraw::Part,
         [](Scene&) {
             SpriteRecipe red;
             red.fill = Color::Red();
             SpriteRegistry::Register("disc", {32, 32}, red);
         }},
        {"a sprite joins off the screen", Redraw::None,
         [](Scene& s) {
             s.sprites.push_back({"plate", -400, -400, 100, 100});
         }},
        {"the clear colour changes", Redraw::Whole, [](Scene& s) { s.clear = Color::FromBytes(60, 10, 10); }},
        {"everything leaves", Redraw::Whole, [](Scene& s) { s.sprites.clear(), s.labels.clear(); }},
    };
    incremental->Draw(Build(scene));
    for (const auto& [what, redraw, change] : steps) {
        change(scene);
        const DrawList list = Build(scene);
        const bool drew = incremental->Draw(list);
        const int64_t redrawn = incremental->Stats().redrawnPixels;
        ExpectSameAsFull(list, what);
        EXPECT_EQ(full->Stats().redrawnPixels, int64_t{WIDTH} * HEIGHT) << what;
        EXPECT_EQ(drew, redraw != Redraw::None) << what;
        if (redraw == Redraw::None) {
            EXPECT_EQ(redrawn, 0) << what;
        }
        if (redraw == Redraw::Part) {
            EXPECT_LT(redrawn, int64_t{WIDTH} * HEIGHT) << what << ": redrawn whole";
        }
    }
}

// Changes scattered over the screen: those close together are drawn as one rectangle, apart
// as few, so many changes a frame end in at most 16 rectangles (or one around them all), and
// every pixel still equals a full redraw.
TEST_F(SdlIncrementalTest, ScatteredChangesAreDrawnInFewRectanglesWithEveryPixel) {
    auto grid = [](int frame, int spacing) {
        Scene scene;
        scene.sprites.push_back({"sky", 0, 0, 450, 600});
        for (int i = 0; i < 150; ++i) {
            const auto x = static_cast<float>(i % 10 * spacing), y = static_cast<float>(i / 10 * spacing);
            const bool changed = (i * 7 + frame) % 5 == 0;
            scene.sprites.push_back({"disc", x, y, 12, 12, changed ? DrawColor{255, 80, 40, 255} : DrawColor{40, 120, 255, 200}});
        }
        return scene;
    };
    for (const int spacing : {40, 13}) {  // apart, and near enough to merge into runs
        for (int frame = 0; frame < 6; ++frame) {
            const Scene scene = grid(frame, spacing);
            ExpectSameColours(scene, ("spacing " + std::to_string(spacing) + ", frame " + std::to_string(frame)).c_str());
            if (frame > 0) {
                EXPECT_GE(incremental->Stats().dirtyRects, 1) << spacing << ", frame " << frame;
                EXPECT_LE(incremental->Stats().dirtyRects, 16) << spacing << ", frame " << frame;
            }
        }
    }
}

// Under opaque copies nothing is drawn, their opaque middles are copied unblended and the rest
// is blended straight into the output: the pixels must equal the SDL renderer drawing every
// command whole, for a full redraw and for a partial one.
TEST_F(SdlIncrementalTest, LeavingOutWhatOpaqueCopiesCoverKeepsEveryColour) {
    SpriteRecipe round;
    round.shape = SpriteShape::RoundedRect;
    round.fill = Color::FromBytes(120, 200, 90);
    round.radius = 40;
    SpriteRegistry::Register("round", {128, 128}, round);
    Scene scene;
    scene.sprites = {
        {"sky", 0, 0, 450, 600},
        {"disc", 20, 20, 300, 300, DrawColor{0, 0, 0, 90}},  // a shadow, mostly under the panel
        {"round", 30, 30, 390, 420},                         // the panel: opaque but for its corners
        {"plate", 60, 60, 150, 150},
        {"plate", 90, 90, 150, 150, DrawColor{255, 255, 255, 200}},               // translucent: hides nothing
        {"plate", 200, 100, 180, 180, WHITE, DrawClip{true, 200, 100, 90, 180}},  // hides only within its clip
        {"round", 240, 120, 150, 150, DrawColor{255, 120, 120, 255}, {}, true},
        {"disc", 150, 320, 200, 200},
        {"", 180, 360, 80, 80, DrawColor{30, 60, 200, 255}},  // untextured geometry under the disc's middle
        {"disc", 160, 330, 180, 180, DrawColor{250, 250, 250, 255}},
    };
    scene.labels = {{U"HI", 80, 160, 60, DrawColor{90, 58, 26, 255}, DrawColor{90, 58, 26, 255}}};
    full->SetSkipsCovered(false);
    ExpectSameColours(scene, "whole");
    EXPECT_GT(incremental->Stats().coveredPixels, int64_t{WIDTH} * HEIGHT / 4) << "nothing was left out";
    EXPECT_EQ(full->Stats().coveredPixels, 0);
    scene.sprites[3].x += 40;  // a plate slides over the panel's middle
    ExpectSameColours(scene, "a plate moves");
    EXPECT_FALSE(incremental->Stats().wholeRedraw);
    scene.sprites[2].color.a = 250;  // the panel starts to fade: it no longer hides the shadow
    ExpectSameColours(scene, "the panel fades");
}

// A copy hidden whole under an opaque one is not even stretched; once it shows (its cover
// fades, moves off it, or it moves out) it is made and drawn.
TEST_F(SdlIncrementalTest, ACopyHiddenWholeIsMadeOnceItShows) {
    Scene scene;
    scene.sprites = {
        {"plate", 60, 60, 200, 200},
        {"disc", 240, 300, 150, 150, DrawColor{250, 200, 90, 255}},
        {"sky", 0, 0, 450, 600},  // opaque, over the whole output
    };
    full->SetSkipsCovered(false);
    ExpectSameColours(scene, "hidden");
    EXPECT_EQ(incremental->Stats().scaledTextures, 1u) << "copies under the sky were made";
    scene.sprites[2].color.a = 230;
    ExpectSameColours(scene, "the cover fades");
    // The tinted disc gets its copy now; the fading sky and the white plate are drawn from
    // untinted pixels kept apart.
    EXPECT_EQ(incremental->Stats().scaledTextures, 2u);
    scene.sprites[2].color.a = 255;
    ExpectSameColours(scene, "the cover is opaque again");
    scene.sprites[2].y = 270;  // the sky slides down off the plate; the disc stays under it
    ExpectSameColours(scene, "the cover moves");
    scene.sprites[1].y = 30;  // the disc comes out
    ExpectSameColours(scene, "the hidden one moves out");
}

// A fade: every frame the panel, its shadow, tiles and text are drawn in a new colour (blended
// from their untinted pixels), then the colours hold (tinted copies are made and reused), turn
// opaque in a tint (their middles hide what is below) and end white; untextured bars are filled
// once and blended where they move. Every frame must equal the
// SDL renderer drawing every command whole, and where opaque copies cover everything the clear
// colour is left out, so taking one away must show it again. The same with the work done ahead
// cut short: held colours then wait for their copies (blended from untinted pixels meanwhile)
// and stretches show no opaque parts until their turn.
TEST_F(SdlIncrementalTest, AFadeGivesTheSameColoursEveryFrameAsDrawingItWhole) {
    SpriteRecipe round;
    round.shape = SpriteShape::RoundedRect;
    round.fill = Color::FromBytes(120, 200, 90);
    round.radius = 40;
    SpriteRegistry::Register("round", {128, 128}, round);
    full->SetSkipsCovered(false);
    auto frame = [&](uint8_t alpha, bool tinted, float shift) {
        const auto tint = [&](uint8_t r, uint8_t g, uint8_t b) {
            return tinted ? DrawColor{r, g, b, alpha} : DrawColor{255, 255, 255, alpha};
        };
        Scene scene;
        scene.sprites = {
            {"sky", 0, 0, 450, 600},
            {"disc", 20, 20, 420, 460, DrawColor{0, 0, 0, static_cast<uint8_t>(alpha / 4)}},  // the panel's shadow
            {"round", 30, 30, 390, 420, tint(92, 64, 110)},
            {"plate", 60 + shift, 60, 150, 150, tint(238, 228, 210)},
            {"plate", 240, 60, 150, 150, tint(238, 228, 210), {}, true},
            {"plate", 60, 240, 192, 192, tint(250, 244, 230)},  // the texture's own size in output pixels
            {"plate", 200, 240, 180, 180, tint(238, 228, 210), DrawClip{true, 200, 240, 90, 180}},
            {"round", 0, 480, 450, 120, tint(255, 120, 120)},
        };
        scene.labels = {{U"FADE", 80, 160, 60, tint(90, 58, 26), tint(90, 58, 26)},
                        {U"12", 300, 150, 30, tint(226, 73, 59), tint(120, 20, 20)}};
        return scene;
    };
    std::vector<std::pair<std::string, Scene>> frames;
    for (int step = 0; step <= 12; ++step) {
        frames.emplace_back("fading, step " + std::to_string(step), frame(static_cast<uint8_t>(step * 20), true, 0));
    }
    for (int i = 0; i < 3; ++i) frames.emplace_back("held, " + std::to_string(i), frame(240, true, static_cast<float>(i)));
    for (int i = 0; i < 3; ++i) frames.emplace_back("opaque, " + std::to_string(i), frame(255, true, static_cast<float>(i)));
    for (int i = 0; i < 3; ++i) frames.emplace_back("white, " + std::to_string(i), frame(255, false, static_cast<float>(i)));
    Scene uncovered = frame(255, false, 0);
    uncovered.sprites.erase(uncovered.sprites.begin());
    frames.emplace_back("the sky leaves", uncovered);
    // Untextured bars above it all, one in a gradient, filled once and moved (by whole output
    // pixels and not), one of them clipped.
    auto addBars = [](DrawList& list, size_t index) {
        const float x = static_cast<float>(index % 4) * 3.0f + (index % 5 == 4 ? 0.5f : 0.0f);
        const DrawColor top{40, 160, 90, 200}, bottom{200, 40, 90, 120};
        const DrawVertex gradient[4] = {
            {{x, 380}, {0, 0}, top}, {{x + 450, 380}, {0, 0}, top}, {{x + 450, 470}, {0, 0}, bottom}, {{x, 470}, {0, 0}, bottom}};
        list.AddFan("", gradient, 4, {}, 0, 0, 900);
        DrawVertex flat[4];
        for (int k = 0; k < 4; ++k) flat[k] = {{gradient[k].position.x + 30, gradient[k].position.y - 200}, {0, 0}, top};
        list.AddFan("", flat, 4, DrawClip{true, 0, 150, 300, 100}, 0, 0, 901);
    };
    std::vector<size_t> copiesWhenHeld;
    for (const int64_t ahead : {int64_t{1} << 19, int64_t{0}, int64_t{3000}}) {
        incremental = SdlOffscreen::Create(WIDTH, HEIGHT);
        ASSERT_NE(incremental, nullptr);
        incremental->SetAheadPixels(ahead);
        for (size_t i = 0; i < frames.size(); ++i) {
            const auto& [what, scene] = frames[i];
            DrawList list = Build(scene);
            if (i + 1 < frames.size()) addBars(list, i);
            incremental->Draw(list);
            ExpectSameAsFull(list, what + ", ahead " + std::to_string(ahead));
            if (what == "held, 2") copiesWhenHeld.push_back(incremental->Stats().scaledTextures);
        }
        EXPECT_EQ(incremental->ReadPixels().At(1, 1), 0x141E28FFu) << "the clear colour where only the sky was, ahead " << ahead;
    }
    ASSERT_EQ(copiesWhenHeld.size(), 3u);
    EXPECT_LT(copiesWhenHeld[1], copiesWhenHeld[0]) << "no tinted copies made with nothing to spend ahead";
    EXPECT_LT(copiesWhenHeld[1], copiesWhenHeld[2]) << "a few made a frame";
}

// Untextured quads drawn straight are filled once and blended as the software renderer blends
// them: one colour throughout and gradients, translucent, opaque and clear, moved, in each
// output layout the window may have (drawn by the renderer itself where they are not kept).
TEST(SdlShapeTest, KeptShapesBlendAsTheRendererDrawsThemInEveryLayout) {
    constexpr int W = 120, H = 90;
    for (const uint32_t layout : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        struct Output {
            SDL_Surface* surface;
            SDL_Renderer* renderer;
            std::unique_ptr<engine::platform::sdl::SdlRenderer> drawer;
        };
        auto open = [&](bool skips) {
            Output o;
            o.surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, layout);
            o.renderer = o.surface != nullptr ? SDL_CreateSoftwareRenderer(o.surface) : nullptr;
            if (o.renderer != nullptr)
                o.drawer = std::make_unique<engine::platform::sdl::SdlRenderer>(o.renderer, layout, o.surface);
            if (o.drawer != nullptr) o.drawer->SetSkipsCovered(skips);
            return o;
        };
        Output mine = open(true), sdl = open(false);
        ASSERT_TRUE(mine.drawer != nullptr && sdl.drawer != nullptr) << SDL_GetPixelFormatName(layout);
        const uint8_t alphas[] = {200, 255, 0, 90, 1, 254};
        for (int frame = 0; frame < 12; ++frame) {
            DrawList list;
            list.screenWidth = W;
            list.screenHeight = H;
            list.clearColor = Color::FromBytes(20, 30, 40);
            const float x = static_cast<float>(frame % 3) * 2.0f;
            const DrawColor top{40, 160, 90, alphas[frame % 6]}, bottom{200, 40, 90, alphas[(frame + 2) % 6]};
            const DrawVertex gradient[4] = {{{x + 5, 10}, {0, 0}, top},
                                            {{x + 105, 10}, {0, 0}, top},
                                            {{x + 105, 60}, {0, 0}, bottom},
                                            {{x + 5, 60}, {0, 0}, bottom}};
            list.AddFan("", gradient, 4, {}, 0, 0, 1);
            DrawVertex flat[4];
            for (int k = 0; k < 4; ++k) flat[k] = {{gradient[k].position.x + 8, gradient[k].position.y + 25}, {0, 0}, bottom};
            list.AddFan("", flat, 4, DrawClip{true, 0, 40, 90, 40}, 0, 0, 2);
            mine.drawer->Draw(list);
            sdl.drawer->Invalidate();
            sdl.drawer->Draw(list);
            int differing = 0;
            for (int y = 0; y < H; ++y) {
                for (int px = 0; px < W; ++px) {
                    const auto at = [&](const Output& o) {
                        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(o.surface->pixels) +
                                                                 y * o.surface->pitch)[px];
                    };
                    differing += at(mine) != at(sdl);
                }
            }
            EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(layout) << " frame " << frame;
        }
        for (Output* o : {&mine, &sdl}) {
            o->drawer.reset();
            SDL_DestroyRenderer(o->renderer);
            SDL_FreeSurface(o->surface);
        }
    }
}

// A rectangle of one colour is filled without the renderer's triangle walk: whichever diagonal
// splits it and whichever way its triangles wind, thin or square, at any alpha, over a gradient,
// the pixels are those the renderer draws, in each output layout.
TEST(SdlShapeTest, RectanglesOfOneColourFillAsTheRendererFillsThem) {
    constexpr int W = 300, H = 200;
    const SDL_Rect rects[] = {{17, 33, 64, 64}, {4, 9, 250, 3}, {101, 5, 37, 151}, {0, 0, 299, 199}, {60, 120, 33, 41}};
    const uint8_t alphas[] = {255, 128, 1, 0};
    for (const uint32_t layout : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Surface* surfaces[2] = {};
        SDL_Renderer* renderers[2] = {};
        std::unique_ptr<engine::platform::sdl::SdlRenderer> drawers[2];
        for (int i = 0; i < 2; ++i) {
            surfaces[i] = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, layout);
            ASSERT_NE(surfaces[i], nullptr);
            renderers[i] = SDL_CreateSoftwareRenderer(surfaces[i]);
            ASSERT_NE(renderers[i], nullptr);
            drawers[i] = std::make_unique<engine::platform::sdl::SdlRenderer>(renderers[i], layout, surfaces[i]);
            drawers[i]->SetSkipsCovered(i == 0);  // 1: drawn whole by the renderer itself
        }
        int frame = 0;
        for (const SDL_Rect& r : rects) {
            for (const uint8_t alpha : alphas) {
                for (int order = 0; order < 4; ++order) {
                    DrawList list;
                    list.screenWidth = W;
                    list.screenHeight = H;
                    list.clearColor = Color::FromBytes(20, 30, 40);
                    const DrawColor top{40, 160, 90, 200}, bottom{200, 40, 90, 120};
                    const DrawVertex backdrop[4] = {
                        {{0, 0}, {0, 0}, top}, {{W, 0}, {0, 0}, top}, {{W, H}, {0, 0}, bottom}, {{0, H}, {0, 0}, bottom}};
                    list.AddFan("", backdrop, 4, {}, 0, 0, 1);
                    const DrawColor color{static_cast<uint8_t>(90 + frame % 7 * 20), 200, 30, alpha};
                    const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
                    const float x1 = x0 + static_cast<float>(r.w), y1 = y0 + static_cast<float>(r.h);
                    const Vector2 ring[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                    DrawVertex quad[4];
                    for (int k = 0; k < 4; ++k) {
                        // Starting one corner on splits along the other diagonal; odd orders wind back.
                        const int at = order % 2 == 0 ? (k + order / 2) % 4 : (4 - k + order / 2) % 4;
                        quad[k] = {ring[at], {0, 0}, color};
                    }
                    list.AddFan("", quad, 4, {}, 0, 0, 2);
                    drawers[0]->Draw(list);
                    drawers[1]->Invalidate();
                    drawers[1]->Draw(list);
                    int differing = 0;
                    for (int y = 0; y < H; ++y) {
                        const auto* a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surfaces[0]->pixels) +
                                                                          y * surfaces[0]->pitch);
                        const auto* b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surfaces[1]->pixels) +
                                                                          y * surfaces[1]->pitch);
                        for (int x = 0; x < W; ++x) differing += a[x] != b[x];
                    }
                    EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(layout) << " rect " << r.x << "," << r.y << " " << r.w
                                            << "x" << r.h << " alpha " << int{alpha} << " order " << order;
                    ++frame;
                }
            }
        }
        for (int i = 0; i < 2; ++i) {
            drawers[i].reset();
            SDL_DestroyRenderer(renderers[i]);
            SDL_FreeSurface(surfaces[i]);
        }
    }
}

class SdlTextTest : public SdlRendererTest {
protected:
    void Glyph(char32_t cp, Vector2 origin, float size, float angle = 0.0f, float scale = 1.0f, DrawColor color = WHITE) {
        list.BeginText(size, 400, false, angle, {}, 0, 0, ++source);
        DrawGlyph glyph;
        glyph.codePoint = cp;
        glyph.origin = origin;
        glyph.scale = scale;
        glyph.color = color;
        glyph.colorBottom = color;
        list.AddGlyph(glyph);
    }
};

TEST_F(SdlTextTest, GlyphInkSitsOnTheBaselineInsideItsAdvance) {
    auto metrics = engine::platform::sdl::SdlFontMetrics::Create();
    ASSERT_NE(metrics, nullptr);
    Glyph(U'H', {10, 40}, 32);
    const auto box = Ink(Draw());
    EXPECT_GE(box[0], 10);
    EXPECT_LE(box[2], 10 + static_cast<int>(std::ceil(metrics->Advance(U'H', 32, 400))));
    EXPECT_NEAR(box[3], 40, 1);               // H has no descender
    EXPECT_NEAR(40 - box[1], 0.73f * 32, 3);  // cap height of DejaVu Sans
    EXPECT_EQ(target->Stats().glyphs, 1);
}

TEST_F(SdlTextTest, GlyphScaleAngleAndColourApply) {
    Glyph(U'H', {8, 30}, 16, 0, 2.0f, DrawColor{255, 255, 0, 255});
    RgbaImage image = Draw();
    auto box = Ink(image);
    EXPECT_NEAR(30 - box[1], 0.73f * 32, 3);  // scaled about the pen position
    bool yellow = false;
    for (int y = box[1]; y < box[3] && !yellow; ++y) {
        for (int x = box[0]; x < box[2]; ++x) yellow |= Near(image.At(x, y), 0xFFFF00FF, 10);
    }
    EXPECT_TRUE(yellow);

    list.Clear();
    list.clearColor = Color::Black();
    Glyph(U'H', {20, 20}, 24, 90.0f);  // clockwise: what stood above the pen now lies to its right
    box = Ink(Draw());
    EXPECT_GE(box[0], 19);
    EXPECT_GE(box[1], 19);
    EXPECT_NEAR(box[2] - 20, 0.73f * 24, 3);
}

TEST_F(SdlTextTest, GlyphGradientAndOwnAngleApply) {
    list.BeginText(40, 700, false, 45.0f, {}, 0, 0, ++source);
    DrawGlyph glyph;
    glyph.codePoint = U'I';
    glyph.origin = {20, 20};
    glyph.color = RED;         // top of the glyph box
    glyph.colorBottom = BLUE;  // baseline side
    glyph.angle = 45.0f;       // with the command's 45: a quarter turn
    list.AddGlyph(glyph);
    const RgbaImage image = Draw();
    const auto box = Ink(image);
    EXPECT_GE(box[0], 19);  // turned clockwise: the stem lies right of the pen
    EXPECT_GE(box[1], 19);
    EXPECT_LE(box[3] - box[1], 12);
    // The top of the glyph now points right: red there, blue towards the pen.
    const int y = (box[1] + box[3]) / 2;
    const uint32_t far = image.At(box[2] - 2, y);
    const uint32_t near = image.At(box[0] + 3, y);
    EXPECT_GT(Red(far), Blue(far));
    EXPECT_GT(Blue(near), Red(near));
}

}  // namespace
#endif
