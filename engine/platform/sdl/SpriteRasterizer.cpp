#include "engine/platform/sdl/SpriteRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine::platform::sdl {

namespace {

using ui::Color;
using ui::SpriteRecipe;
using ui::SpriteShape;

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Premul Paint(Color c, float coverage) {
    const float a = Clamp01(c.a) * Clamp01(coverage);
    return {Clamp01(c.r) * a, Clamp01(c.g) * a, Clamp01(c.b) * a, a};
}

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, Clamp01(t)); }

// Anti-aliased coverage of a signed distance (pixels, negative inside).
float Coverage(float d) { return Clamp01(0.5f - d); }

float RoundBoxDistance(float px, float py, float hx, float hy, float r) {
    const float qx = std::abs(px) - hx + r;
    const float qy = std::abs(py) - hy + r;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Close enough to the true ellipse distance for anti-aliasing an edge.
float EllipseDistance(float px, float py, float hx, float hy) {
    if (hx <= 0 || hy <= 0) return 1.0f;
    const float len = std::sqrt((px / hx) * (px / hx) + (py / hy) * (py / hy));
    return (len - 1.0f) * std::min(hx, hy);
}

// Distance to the segment a..b, less its radius: a rounded stroke.
float CapsuleDistance(float px, float py, float ax, float ay, float bx, float by, float r) {
    const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    const float t = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
    const float dx = pax - bax * t, dy = pay - bay * t;
    return std::sqrt(dx * dx + dy * dy) - r;
}

// The pointing hand's outline in normalised units (y down): the index finger up to the top left,
// the fist below and to the right, the thumb across it.
float PointingHandDistance(float u, float v) {
    const float finger = CapsuleDistance(u, v, 0.16f, 0.09f, 0.30f, 0.52f, 0.075f);
    const float fist = RoundBoxDistance(u - 0.50f, v - 0.70f, 0.23f, 0.21f, 0.1f);
    const float thumb = CapsuleDistance(u, v, 0.33f, 0.60f, 0.15f, 0.68f, 0.065f);
    return std::min({finger, fist, thumb});
}

struct Point {
    float x, y;
};

template <size_t N>
bool InsideConvex(const Point (&poly)[N], float x, float y) {
    bool anyPositive = false;
    bool anyNegative = false;
    for (size_t i = 0; i < N; ++i) {
        const Point a = poly[i];
        const Point b = poly[(i + 1) % N];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        anyPositive |= cross > 0;
        anyNegative |= cross < 0;
    }
    return !(anyPositive && anyNegative);
}

// Colour of a polygon shape at a normalised point (0..1, y down); transparent outside.
Premul SampleGem(const SpriteRecipe& recipe, float u, float v) {
    static constexpr Point outline[] = {{0.22f, 0.08f}, {0.78f, 0.08f}, {0.98f, 0.36f}, {0.5f, 0.94f}, {0.02f, 0.36f}};
    static constexpr Point crown[] = {{0.22f, 0.08f}, {0.78f, 0.08f}, {0.98f, 0.36f}, {0.02f, 0.36f}};
    static constexpr Point table[] = {{0.35f, 0.08f}, {0.65f, 0.08f}, {0.72f, 0.36f}, {0.28f, 0.36f}};
    static constexpr Point leftFacet[] = {{0.02f, 0.36f}, {0.32f, 0.36f}, {0.5f, 0.94f}};
    static constexpr Point rightFacet[] = {{0.68f, 0.36f}, {0.98f, 0.36f}, {0.5f, 0.94f}};
    if (!InsideConvex(outline, u, v)) return {};
    Color c = recipe.fill;
    if (InsideConvex(table, u, v)) {
        c = Mix(recipe.fill, Color::White(), 0.45f);
    } else if (InsideConvex(crown, u, v)) {
        c = Mix(recipe.fill, Color::White(), 0.2f);
    } else if (InsideConvex(leftFacet, u, v) || InsideConvex(rightFacet, u, v)) {
        c = Mix(recipe.fill, recipe.secondary, 0.55f);
    }
    return Paint(c, 1.0f);
}

Premul SampleArrow(const SpriteRecipe& recipe, float u, float v) {
    static constexpr Point shaft[] = {{0.08f, 0.38f}, {0.56f, 0.38f}, {0.56f, 0.62f}, {0.08f, 0.62f}};
    static constexpr Point head[] = {{0.5f, 0.14f}, {0.94f, 0.5f}, {0.5f, 0.86f}};
    if (InsideConvex(shaft, u, v) || InsideConvex(head, u, v)) return Paint(recipe.fill, 1.0f);
    return {};
}

template <class Sampler>
Premul Supersample(const SpriteRecipe& recipe, int x, int y, int w, int h, Sampler sampler) {
    constexpr int N = 4;
    Premul sum;
    for (int sy = 0; sy < N; ++sy) {
        for (int sx = 0; sx < N; ++sx) {
            const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / N) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / N) / static_cast<float>(h);
            const Premul p = sampler(recipe, u, v);
            sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
        }
    }
    constexpr float inv = 1.0f / (N * N);
    return {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
}

// A gradient's direction: the same for every pixel, so worked out once per image.
struct GradientAxis {
    float dx = 0, dy = 1, span = 0.5f;
};

GradientAxis AxisOf(const SpriteRecipe& recipe) {
    // Angle 0 runs from the bottom (fill) to the top (secondary); positive turns it anticlockwise.
    const float a = recipe.angle * std::numbers::pi_v<float> / 180.0f;
    GradientAxis axis;
    axis.dx = -std::sin(a);
    axis.dy = std::cos(a);
    axis.span = 0.5f * (std::abs(axis.dx) + std::abs(axis.dy));
    return axis;
}

// Shapes painted in their fill at a coverage: a pixel is a function of its coverage alone.
bool PaintedByCoverage(const SpriteRecipe& recipe) {
    return (recipe.shape == SpriteShape::RoundedRect && recipe.outline <= 0) || recipe.shape == SpriteShape::Circle;
}

// The coverage of such a shape at a pixel (Shade paints them with it).
float CoverageAt(const SpriteRecipe& recipe, int x, int y, int w, int h) {
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float hx = fw * 0.5f;
    const float hy = fh * 0.5f;
    const float px = static_cast<float>(x) + 0.5f - hx;
    const float py = static_cast<float>(y) + 0.5f - hy;
    if (recipe.shape == SpriteShape::Circle) return Coverage(EllipseDistance(px, py, hx, hy));
    const float r = std::clamp(recipe.radius, 0.0f, std::min(hx, hy));
    return Coverage(RoundBoxDistance(px, py, hx, hy, r));
}

// `highlight` false: a coin without its highlight, the same on every side of its middle (the
// highlight leaves every pixel outside its own ellipse exactly as it was).
Premul Shade(const SpriteRecipe& recipe, const GradientAxis& axis, int x, int y, int w, int h, bool highlight = true) {
    if (PaintedByCoverage(recipe)) return Paint(recipe.fill, CoverageAt(recipe, x, y, w, h));
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float hx = fw * 0.5f;
    const float hy = fh * 0.5f;
    const float px = static_cast<float>(x) + 0.5f - hx;  // from the centre, y down
    const float py = static_cast<float>(y) + 0.5f - hy;
    const float minHalf = std::min(hx, hy);
    switch (recipe.shape) {
        case SpriteShape::Solid: return Paint(recipe.fill, 1.0f);
        case SpriteShape::RoundedRect: {
            const float r = std::clamp(recipe.radius, 0.0f, minHalf);
            const float d = RoundBoxDistance(px, py, hx, hy, r);
            if (recipe.outline <= 0) return Paint(recipe.fill, Coverage(d));
            const float inner = Coverage(d + recipe.outline);
            return Paint(Mix(recipe.secondary, recipe.fill, inner), Coverage(d));
        }
        case SpriteShape::Circle: return Paint(recipe.fill, Coverage(EllipseDistance(px, py, hx, hy)));
        case SpriteShape::Ring: {
            const float t = recipe.outline > 0 ? recipe.outline : std::max(1.0f, 0.12f * minHalf * 2.0f);
            const float d = EllipseDistance(px, py, hx, hy);
            return Paint(recipe.fill, Coverage(std::abs(d + t * 0.5f) - t * 0.5f));
        }
        case SpriteShape::Gradient: {
            const float qx = px / fw;
            const float qy = -py / fh;
            const float span = axis.span;
            const float t = span > 0 ? (qx * axis.dx + qy * axis.dy) / span * 0.5f + 0.5f : 0.5f;
            return Paint(Mix(recipe.fill, recipe.secondary, t), 1.0f);
        }
        case SpriteShape::Coin: {
            const float d = EllipseDistance(px, py, hx, hy);
            if (Coverage(d) <= 0.0f) return {};  // outside: clear whatever its colour
            const float rim = std::max(1.0f, 0.11f * minHalf);
            Color c = Mix(recipe.secondary, recipe.fill, Coverage(d + rim));
            // An embossed inner line and a soft highlight towards the top left.
            const float line = std::abs(d + rim * 2.6f) - std::max(0.6f, rim * 0.25f);
            c = Mix(c, recipe.secondary, Coverage(line) * 0.6f);
            if (highlight) {
                const float hl = EllipseDistance(px + hx * 0.3f, py + hy * 0.3f, hx * 0.35f, hy * 0.25f);
                c = Mix(c, Color::White(), Clamp01(-hl / std::max(1.0f, minHalf * 0.3f)) * 0.35f);
            }
            return Paint(c, Coverage(d));
        }
        case SpriteShape::Gem: return Supersample(recipe, x, y, w, h, SampleGem);
        case SpriteShape::Arrow: return Supersample(recipe, x, y, w, h, SampleArrow);
        case SpriteShape::Glyph: return {};
        case SpriteShape::PointingHand: {
            const float side = std::min(fw, fh);
            const float d = PointingHandDistance((static_cast<float>(x) + 0.5f) / fw, (static_cast<float>(y) + 0.5f) / fh) * side;
            const float rim = recipe.outline > 0 ? recipe.outline : std::max(1.0f, 0.03f * side);
            return Paint(Mix(recipe.secondary, recipe.fill, Coverage(d + rim)), Coverage(d));
        }
    }
    return Paint(recipe.fill, 1.0f);
}

// lround of v * 255 without the library call: halves round up, and x - trunc(x) is exact for
// 0 <= x < 256 (NaN, which lround turns into 0 here as well, gives 0).
uint8_t ToByte(float v) {
    const float x = Clamp01(v) * 255.0f;
    if (!(x >= 0.0f)) return 0;
    const int whole = static_cast<int>(x);
    return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

}  // namespace

uint32_t RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return (uint32_t{pixels[i]} << 24) | (uint32_t{pixels[i + 1]} << 16) | (uint32_t{pixels[i + 2]} << 8) |
           uint32_t{pixels[i + 3]};
}

void SpriteRasterizer::TextureSize(Vector2 spriteSize, int& width, int& height) {
    auto side = [](float v) {
        if (!std::isfinite(v)) return 1;
        return std::clamp(static_cast<int>(std::lround(v)), 1, MAX_SIDE);
    };
    width = side(spriteSize.x);
    height = side(spriteSize.y);
}

namespace {
bool s_mirrors = true;
}  // namespace

void SpriteRasterizer::SetMirrorsForTests(bool mirrors) { s_mirrors = mirrors; }

RgbaImage SpriteRasterizer::Rasterize(const ui::SpriteRecipe& recipe, int width, int height) {
    RgbaImage image;
    image.width = std::clamp(width, 1, MAX_SIDE);
    image.height = std::clamp(height, 1, MAX_SIDE);
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    uint8_t* out = image.pixels.data();
    const GradientAxis axis = recipe.shape == SpriteShape::Gradient ? AxisOf(recipe) : GradientAxis{};
    // Running straight up or down, a gradient is one colour along each row (x only meets a zero).
    const bool rowsUniform = recipe.shape == SpriteShape::Gradient && axis.dx == 0.0f;
    // A plate's or a disc's inside and outside are one coverage throughout: painted once.
    const bool byCoverage = PaintedByCoverage(recipe);
    // Their distances, and those of rimmed plates and rings, read only |x| and |y| from the
    // middle, which are exact either side of it: the left half of the top half is worked out,
    // the rest mirrored.
    // A coin is too, but for its highlight, painted over the mirrored disc afterwards.
    const bool coin = recipe.shape == SpriteShape::Coin;
    const bool mirrored =
        (byCoverage || recipe.shape == SpriteShape::RoundedRect || recipe.shape == SpriteShape::Ring || coin) && s_mirrors;
    const int rows = mirrored ? (image.height + 1) / 2 : image.height;
    const int columns = mirrored ? (image.width + 1) / 2 : image.width;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    auto write = [](uint8_t* pixel, const Premul& p) {
        if (p.a <= 0.0f) {
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
            return;
        }
        pixel[0] = ToByte(p.r / p.a);
        pixel[1] = ToByte(p.g / p.a);
        pixel[2] = ToByte(p.b / p.a);
        pixel[3] = ToByte(p.a);
    };
    float lastCoverage = -1.0f;
    const uint8_t* lastPixel = nullptr;
    for (int y = 0; y < rows; ++y) {
        out = image.pixels.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < columns; ++x, out += 4) {
            if (rowsUniform && x > 0) {
                std::memcpy(out, out - 4, 4);
                continue;
            }
            if (byCoverage) {
                const float coverage = CoverageAt(recipe, x, y, image.width, image.height);
                if (lastPixel != nullptr && coverage == lastCoverage) {
                    std::memcpy(out, lastPixel, 4);
                    continue;
                }
                lastCoverage = coverage;
                lastPixel = out;
            }
            write(out, Shade(recipe, axis, x, y, image.width, image.height, !(coin && mirrored)));
        }
        uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = columns; x < image.width; ++x)
            std::memcpy(row + static_cast<size_t>(x) * 4, row + static_cast<size_t>(image.width - 1 - x) * 4, 4);
    }
    for (int y = rows; y < image.height; ++y) {
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * rowBytes,
                    image.pixels.data() + static_cast<size_t>(image.height - 1 - y) * rowBytes, rowBytes);
    }
    if (coin && mirrored) {
        // The highlight's ellipse (centred 0.3 of the half sides up and left of the middle, 0.35
        // and 0.25 of them across) with two pixels to spare, worked out whole.
        const float hx = static_cast<float>(image.width) * 0.5f;
        const float hy = static_cast<float>(image.height) * 0.5f;
        const int x0 = std::max(0, static_cast<int>(std::floor(hx * 0.35f)) - 3);
        const int x1 = std::min(image.width, static_cast<int>(std::ceil(hx * 1.05f)) + 3);
        const int y0 = std::max(0, static_cast<int>(std::floor(hy * 0.45f)) - 3);
        const int y1 = std::min(image.height, static_cast<int>(std::ceil(hy * 0.95f)) + 3);
        for (int y = y0; y < y1; ++y) {
            uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * rowBytes;
            for (int x = x0; x < x1; ++x)
                write(row + static_cast<size_t>(x) * 4, Shade(recipe, axis, x, y, image.width, image.height));
        }
    }
    return image;
}

}  // namespace engine::platform::sdl
