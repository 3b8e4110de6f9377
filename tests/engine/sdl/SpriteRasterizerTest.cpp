/*
 * Draws sprite recipes into RGBA images and checks the resulting pixels, compiled only when
 * LETTERBREAK_HAS_SDL is defined. Recipe builds a shape with a red fill and a blue secondary,
 * Rasterize turns it into an image of the wanted size, and At picks a pixel by relative position
 * for comparison with an expected colour. Further tests cover edge smoothing and size limits. The
 * last one flips a static switch in the rasterizer, which it leaves on, to compare mirrored
 * drawing with full drawing.
 */
#ifdef LETTERBREAK_HAS_SDL
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/platform/sdl/SpriteRasterizer.h"

using engine::platform::sdl::RgbaImage;
using engine::platform::sdl::SpriteRasterizer;
using engine::ui::Color;
using engine::ui::SpriteRecipe;
using engine::ui::SpriteShape;

namespace {

// The low byte is alpha, so RED and BLUE are opaque.
constexpr uint32_t RED = 0xFF0000FF;
constexpr uint32_t BLUE = 0x0000FFFF;
constexpr uint32_t CLEAR = 0x00000000;

// Red and blue share no channel, so a probe can tell the fill, the secondary and a mix of both
// apart. Fields not set here, such as the angle, keep the defaults of SpriteRecipe.
SpriteRecipe Recipe(SpriteShape shape, float radius = 0, float outline = 0) {
    SpriteRecipe r;
    r.shape = shape;
    r.fill = Color::Red();
    r.secondary = Color::Blue();
    r.radius = radius;
    r.outline = outline;
    return r;
}

struct Probe {
    // Both must stay below 1: on a side of 100 pixels 0.99 lands on index 99, while 1.0 would give
    // 100, one past the last pixel.
    float u, v;  // normalised, y down
    uint32_t expected;
};

struct ShapeCase {
    const char* name;
    SpriteRecipe recipe;
    std::vector<Probe> probes;
};

// The casts drop the fraction, so 0.995 on a side of 100 becomes 99.5 and then index 99, the last
// row or column.
uint32_t At(const RgbaImage& image, float u, float v) {
    return image.At(static_cast<int>(u * static_cast<float>(image.width)),
                    static_cast<int>(v * static_cast<float>(image.height)));
}

// Probes sit where a wrong shape would show. With a radius of 1000 on a 100-pixel square, the
// expected result fits a radius cut to 50: pixel (8, 8) has its centre about 58.7 from the middle,
// outside the arc, so it must be clear.
TEST(SpriteRasterizerTest, ShapesPutTheirColoursWhereTheRecipeSays) {
    SpriteRecipe gradient = Recipe(SpriteShape::Gradient);
    SpriteRecipe sideways = Recipe(SpriteShape::Gradient);
    sideways.angle = 90;  // anticlockwise: fill on the right, secondary on the left
    // clang-format off
    const std::vector<ShapeCase> cases = {
        {"solid", Recipe(SpriteShape::Solid), {{0.0f, 0.0f, RED}, {0.99f, 0.99f, RED}}},
        {"rounded", Recipe(SpriteShape::RoundedRect, 30), {{0.0f, 0.0f, CLEAR}, {0.5f, 0.5f, RED}, {0.5f, 0.0f, RED}}},
        {"rounded outline", Recipe(SpriteShape::RoundedRect, 30, 10), {{0.5f, 0.02f, BLUE}, {0.5f, 0.5f, RED}, {0.0f, 0.0f, CLEAR}}},
        {"radius past half", Recipe(SpriteShape::RoundedRect, 1000), {{0.5f, 0.5f, RED}, {0.08f, 0.08f, CLEAR}}},
        {"circle", Recipe(SpriteShape::Circle), {{0.5f, 0.5f, RED}, {0.02f, 0.02f, CLEAR}, {0.5f, 0.02f, RED}}},
        {"ring", Recipe(SpriteShape::Ring, 0, 10), {{0.5f, 0.5f, CLEAR}, {0.5f, 0.04f, RED}, {0.01f, 0.01f, CLEAR}}},
        {"gradient", gradient, {{0.5f, 0.995f, RED}, {0.5f, 0.0f, BLUE}}},
        {"gradient turned", sideways, {{0.995f, 0.5f, RED}, {0.0f, 0.5f, BLUE}}},
        {"coin", Recipe(SpriteShape::Coin), {{0.5f, 0.995f, BLUE}, {0.7f, 0.65f, RED}, {0.01f, 0.01f, CLEAR}}},
        {"gem", Recipe(SpriteShape::Gem), {{0.01f, 0.01f, CLEAR}, {0.99f, 0.99f, CLEAR}}},
        {"arrow", Recipe(SpriteShape::Arrow), {{0.85f, 0.5f, RED}, {0.3f, 0.5f, RED}, {0.85f, 0.15f, CLEAR}, {0.3f, 0.2f, CLEAR}}},
        {"glyph left to the fonts", Recipe(SpriteShape::Glyph), {{0.5f, 0.5f, CLEAR}}},
        {"pointing hand", Recipe(SpriteShape::PointingHand),
         {{0.16f, 0.09f, RED}, {0.5f, 0.7f, RED}, {0.72f, 0.7f, BLUE}, {0.95f, 0.05f, CLEAR}, {0.05f, 0.95f, CLEAR}}},
    };
    // clang-format on
    for (const ShapeCase& c : cases) {
        const RgbaImage image = SpriteRasterizer::Rasterize(c.recipe, 100, 100);
        // Four bytes per pixel. This is an ASSERT because the probes below index into the buffer
        // and rely on its full size.
        ASSERT_EQ(image.pixels.size(), 100u * 100u * 4u) << c.name;
        for (const Probe& p : c.probes) {
            const uint32_t got = At(image, p.u, p.v);
            // A clear pixel is judged by alpha alone, since its colour channels are invisible.
            // Other probes allow 12 steps per channel, which leaves room for a gradient that is
            // not quite pure at its outermost pixel row.
            EXPECT_TRUE(p.expected == CLEAR ? Alpha(got) == 0 : Near(got, p.expected, 12))
                << c.name << " at (" << p.u << ", " << p.v << "): got " << std::hex << got << ", want " << p.expected;
        }
    }
}

TEST(SpriteRasterizerTest, GemShowsFacetsInsideItsOutline) {
    SpriteRecipe gem = Recipe(SpriteShape::Gem);
    const RgbaImage image = SpriteRasterizer::Rasterize(gem, 120, 120);
    const uint32_t table = At(image, 0.5f, 0.2f);  // lightened top face
    const uint32_t facet = At(image, 0.3f, 0.5f);  // fill mixed with the secondary
    EXPECT_EQ(Alpha(table), 255);
    // Neither red nor blue has any green, so green here can come only from the lightening.
    EXPECT_GT(Green(table), 60);
    // Blue and red are both required: pure fill would have no blue, and pure secondary no red.
    EXPECT_GT(Blue(facet), 60);
    EXPECT_GT(Red(facet), 60);
}

TEST(SpriteRasterizerTest, EdgesAreAntiAliased) {
    const RgbaImage image = SpriteRasterizer::Rasterize(Recipe(SpriteShape::Circle), 64, 64);
    int partial = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int a = Alpha(image.At(x, y));
            // The condition adds 1 for a partly covered pixel and 0 for a fully clear or opaque
            // one.
            partial += a > 0 && a < 255;
        }
    }
    // A hard-edged circle would count 0; this one has an outline about 200 pixels long.
    EXPECT_GT(partial, 40);
    // Straight alpha: a half-covered edge pixel still carries the full fill colour.
    for (int x = 0; x < 32; ++x) {
        // Walks the middle row inwards from the left and checks the first pixel of middling alpha.
        // Colour premultiplied by alpha would show red near 128 at half coverage and fail.
        const uint32_t p = image.At(x, 32);
        if (Alpha(p) > 20 && Alpha(p) < 235) {
            EXPECT_GT(Red(p), 240);
            break;
        }
    }
}

TEST(SpriteRasterizerTest, TextureSizesStayInBounds) {
    struct Case {
        engine::Vector2 size;
        int w, h;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each side is limited to 1 to 1024 on its own, so 5000 x 20000 becomes square and loses its
    // proportions. Zero, negative and NaN sides become 1, and 12.4 becomes 12.
    const Case cases[] = {{{100, 50}, 100, 50}, {{0, -5}, 1, 1}, {{5000, 20000}, 1024, 1024}, {{nan, 12.4f}, 1, 12}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        SpriteRasterizer::TextureSize(c.size, w, h);
        EXPECT_EQ(w, c.w) << c.size.x;
        EXPECT_EQ(h, c.h) << c.size.y;
    }
    // Rasterize raises a zero side to 1 itself, without a prior call to TextureSize.
    EXPECT_EQ(SpriteRasterizer::Rasterize(Recipe(SpriteShape::Solid), 0, -3).width, 1);
}

// Plates (rimmed or not), discs, rings and coins (but for their highlight) are painted a quarter
// at a time and mirrored: every pixel, on odd and even sides, in the middle row and column too,
// must be what working each one out gives.
TEST(SpriteRasterizerTest, MirroredPlatesAndDiscsMatchEveryPixelWorkedOut) {
    SpriteRecipe translucent = Recipe(SpriteShape::RoundedRect, 30);
    translucent.fill = Color{0.2f, 0.6f, 0.9f, 0.45f};
    SpriteRecipe rimmedTranslucent = Recipe(SpriteShape::RoundedRect, 20, 6);
    rimmedTranslucent.secondary = Color{0.9f, 0.3f, 0.1f, 0.6f};
    SpriteRecipe translucentCoin = Recipe(SpriteShape::Coin);
    translucentCoin.fill = Color{0.95f, 0.8f, 0.2f, 0.7f};
    translucentCoin.secondary = Color{0.5f, 0.3f, 0.05f, 0.9f};
    // Radius 500 is more than half of the longest side below (256), and radius 0 leaves square
    // corners.
    const SpriteRecipe recipes[] = {Recipe(SpriteShape::RoundedRect, 12),
                                    Recipe(SpriteShape::RoundedRect, 0),
                                    Recipe(SpriteShape::RoundedRect, 500),
                                    Recipe(SpriteShape::Circle),
                                    translucent,
                                    Recipe(SpriteShape::RoundedRect, 30, 7),
                                    Recipe(SpriteShape::RoundedRect, 0, 2.5f),
                                    rimmedTranslucent,
                                    Recipe(SpriteShape::Ring, 0, 5),
                                    Recipe(SpriteShape::Ring),
                                    Recipe(SpriteShape::Coin),
                                    translucentCoin};
    // On an odd side the middle line is its own mirror image, such as column 48 of 97. Sides of 1
    // consist of nothing else.
    const int sizes[][2] = {{128, 128}, {97, 41}, {40, 7}, {1, 1}, {2, 3}, {1, 9}, {255, 256}};
    for (const SpriteRecipe& recipe : recipes) {
        for (const auto& size : sizes) {
            // The switch is shared static state, so it must be set before each of the two calls;
            // ending on true leaves mirroring on for whatever runs next.
            SpriteRasterizer::SetMirrorsForTests(false);
            const RgbaImage whole = SpriteRasterizer::Rasterize(recipe, size[0], size[1]);
            SpriteRasterizer::SetMirrorsForTests(true);
            const RgbaImage mirrored = SpriteRasterizer::Rasterize(recipe, size[0], size[1]);
            // Compares bytes exactly, with no tolerance, for 12 recipes at 7 sizes.
            EXPECT_TRUE(whole.pixels == mirrored.pixels)
                << static_cast<int>(recipe.shape) << " radius " << recipe.radius << " at " << size[0] << "x" << size[1];
        }
    }
}

}  // namespace
#endif
