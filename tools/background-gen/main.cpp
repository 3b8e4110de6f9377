// background-gen: draws the chapter background pictures and the saga cities and packs each into
// its content bundle, laid out as the content hosts serve them.
//
//   background-gen --out DIR [--count N] [--packaged ASSETS]
//
// DIR/<build>/android/sagacities/sagacity_<id>.abundle for the cities 1..4: each holds the saga
// tile's artwork, the road pattern and the postcard, and "City<id>SagaJourneyCityDefinitionData.json"
// naming them. With --packaged, city 1 is also written below ASSETS/AssetResources (it ships with
// the game) together with the placeholder postcard ASSETS/Sprites/SagaJourney/saga_road_placeholder_postcard.png.
//
// DIR/<build>/android/backgrounds/<id>.abundle for both builds, ids 1..N (default 15, the length
// of the built-in background list). Each bundle holds one picture, "Chapter<id>Background.png",
// and "Chapter<id>BackgroundDefinitionData.json" naming it and the chapter's letter selection
// colour set. The same arguments always give the same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <zlib.h>

#include "engine/io/Bundle.h"

namespace fs = std::filesystem;

namespace {

// Half the reference canvas: the picture is stretched over the screen and stays soft.
constexpr int WIDTH = 585;
constexpr int HEIGHT = 1266;
// The letter colours hold one selection set per chapter picture (data/Data/Board/WordLetterColors.json).
constexpr int SELECTION_COLOR_SET_COUNT = 15;

struct Rgb {
    float r, g, b;
};

struct Palette {
    Rgb top, bottom, glow;
};

// One sky per chapter of the built-in list, each its own mood; light shapes stay dim so the
// cream tiles read on every one.
constexpr std::array<Palette, 15> PALETTES = {{
    {{0.16f, 0.20f, 0.45f}, {0.36f, 0.22f, 0.46f}, {0.95f, 0.75f, 0.55f}},  // dusk violet
    {{0.06f, 0.30f, 0.36f}, {0.12f, 0.48f, 0.42f}, {0.80f, 0.95f, 0.75f}},  // lagoon
    {{0.38f, 0.16f, 0.26f}, {0.62f, 0.30f, 0.28f}, {1.00f, 0.80f, 0.60f}},  // ember
    {{0.10f, 0.16f, 0.30f}, {0.18f, 0.36f, 0.56f}, {0.70f, 0.85f, 1.00f}},  // night sea
    {{0.22f, 0.28f, 0.12f}, {0.40f, 0.46f, 0.18f}, {0.95f, 0.92f, 0.60f}},  // olive grove
    {{0.28f, 0.12f, 0.40f}, {0.50f, 0.24f, 0.52f}, {0.98f, 0.70f, 0.90f}},  // orchid
    {{0.36f, 0.22f, 0.10f}, {0.58f, 0.36f, 0.16f}, {1.00f, 0.85f, 0.55f}},  // desert
    {{0.08f, 0.24f, 0.24f}, {0.20f, 0.30f, 0.44f}, {0.75f, 0.95f, 0.95f}},  // glacier
    {{0.30f, 0.08f, 0.14f}, {0.44f, 0.14f, 0.30f}, {1.00f, 0.62f, 0.70f}},  // wine
    {{0.04f, 0.20f, 0.14f}, {0.10f, 0.36f, 0.24f}, {0.70f, 1.00f, 0.80f}},  // pine forest
    {{0.20f, 0.20f, 0.26f}, {0.38f, 0.36f, 0.44f}, {0.92f, 0.90f, 1.00f}},  // slate fog
    {{0.40f, 0.20f, 0.06f}, {0.55f, 0.14f, 0.12f}, {1.00f, 0.78f, 0.40f}},  // autumn
    {{0.04f, 0.10f, 0.22f}, {0.06f, 0.26f, 0.40f}, {0.60f, 0.95f, 1.00f}},  // aurora
    {{0.26f, 0.24f, 0.06f}, {0.46f, 0.34f, 0.08f}, {1.00f, 0.95f, 0.55f}},  // wheat field
    {{0.12f, 0.08f, 0.30f}, {0.20f, 0.10f, 0.22f}, {0.85f, 0.75f, 1.00f}},  // starlight
}};

// A fixed stream of numbers per chapter, so the pictures never change between runs.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

void AppendBigEndian(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void AppendChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    AppendBigEndian(out, static_cast<uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size()))));
}

// An 8-bit RGB PNG; rows use the "up" filter, which turns a gradient into long runs.
// channels: 3 for RGB, 4 for RGBA.
std::vector<unsigned char> EncodePng(const std::vector<unsigned char>& rgb, int width, int height, int channels = 3) {
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * channels + 1));
    const size_t stride = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y) {
        raw.push_back(2);
        const unsigned char* row = rgb.data() + static_cast<size_t>(y) * stride;
        const unsigned char* above = y > 0 ? row - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) raw.push_back(static_cast<unsigned char>(row[i] - (above != nullptr ? above[i] : 0)));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    AppendBigEndian(header, static_cast<uint32_t>(width));
    AppendBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, static_cast<unsigned char>(channels == 4 ? 6 : 2), 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}

unsigned char ToByte(float value) { return static_cast<unsigned char>(std::clamp(std::lround(value * 255.0f), 0L, 255L)); }

// A vertical gradient with a few soft glows and a band of rolling hills near the bottom.
std::vector<unsigned char> DrawChapter(int id) {
    const Palette& palette = PALETTES[static_cast<size_t>(id - 1) % PALETTES.size()];
    Lcg random{static_cast<uint32_t>(id) * 2654435761u};
    struct Glow {
        float x, y, radius, strength;
    };
    std::vector<Glow> glows;
    for (int i = 0; i < 5; ++i) {
        glows.push_back({random.Next() * WIDTH, random.Next() * HEIGHT * 0.7f, (0.15f + 0.25f * random.Next()) * WIDTH,
                         0.10f + 0.12f * random.Next()});
    }
    const float hillPhase = random.Next() * 6.2831f;
    const float hillHeight = HEIGHT * (0.16f + 0.06f * random.Next());

    std::vector<unsigned char> rgb(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    for (int y = 0; y < HEIGHT; ++y) {
        const float t = static_cast<float>(y) / (HEIGHT - 1);
        Rgb base{palette.top.r + (palette.bottom.r - palette.top.r) * t, palette.top.g + (palette.bottom.g - palette.top.g) * t,
                 palette.top.b + (palette.bottom.b - palette.top.b) * t};
        for (int x = 0; x < WIDTH; ++x) {
            Rgb c = base;
            for (const Glow& glow : glows) {
                const float dx = (x - glow.x) / glow.radius;
                const float dy = (y - glow.y) / glow.radius;
                const float falloff = std::exp(-(dx * dx + dy * dy) * 2.0f) * glow.strength;
                c.r += (palette.glow.r - c.r) * falloff;
                c.g += (palette.glow.g - c.g) * falloff;
                c.b += (palette.glow.b - c.b) * falloff;
            }
            const float ridge = HEIGHT - hillHeight + hillHeight * 0.25f * std::sin(hillPhase + x * 6.2831f / WIDTH * 1.5f);
            // The hills are the sky's own colour, darker, so they frame without drawing the eye;
            // their edge is blended over two pixels.
            const float hill = std::clamp((static_cast<float>(y) - ridge) / 2.0f + 0.5f, 0.0f, 1.0f);
            const float shade = 1.0f - 0.38f * hill;
            c.r *= shade;
            c.g *= shade;
            c.b *= shade;
            const size_t at = (static_cast<size_t>(y) * WIDTH + x) * 3;
            rgb[at] = ToByte(c.r);
            rgb[at + 1] = ToByte(c.g);
            rgb[at + 2] = ToByte(c.b);
        }
    }
    return rgb;
}

// ---- saga cities

struct City {
    Rgb sky, ground, accent;
    int roofStyle;  // 0 flat, 1 pointed, 2 domed
};

// One look per postcard id: Lisbon, Kyoto, Marrakesh, Reykjavik.
constexpr std::array<City, 4> CITIES = {{
    {{0.98f, 0.78f, 0.52f}, {0.86f, 0.42f, 0.30f}, {0.98f, 0.94f, 0.80f}, 0},
    {{0.96f, 0.74f, 0.80f}, {0.36f, 0.20f, 0.30f}, {0.92f, 0.30f, 0.26f}, 1},
    {{0.98f, 0.86f, 0.56f}, {0.78f, 0.46f, 0.22f}, {0.20f, 0.50f, 0.56f}, 2},
    {{0.56f, 0.80f, 0.92f}, {0.20f, 0.30f, 0.42f}, {0.96f, 0.96f, 1.00f}, 1},
}};

struct Canvas {
    int width, height;
    std::vector<unsigned char> rgb;
    Canvas(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {}
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const size_t at = (static_cast<size_t>(y) * width + x) * 3;
        rgb[at] = ToByte(c.r);
        rgb[at + 1] = ToByte(c.g);
        rgb[at + 2] = ToByte(c.b);
    }
};

// The picture as RGBA with its corners cut round (radius pixels, soft edged), as the cards that
// show it are rounded.
std::vector<unsigned char> RoundCorners(const Canvas& canvas, float radius) {
    std::vector<unsigned char> rgba;
    rgba.reserve(static_cast<size_t>(canvas.width) * canvas.height * 4);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const size_t at = (static_cast<size_t>(y) * canvas.width + x) * 3;
            const float cx = std::clamp(x + 0.5f, radius, canvas.width - radius);
            const float cy = std::clamp(y + 0.5f, radius, canvas.height - radius);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            rgba.insert(rgba.end(), {canvas.rgb[at], canvas.rgb[at + 1], canvas.rgb[at + 2],
                                     ToByte(std::clamp(radius + 0.5f - d, 0.0f, 1.0f))});
        }
    }
    return rgba;
}

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A sky with its sun and a skyline of the city's roofs; border > 0 frames it as a card.
Canvas DrawCityScene(int id, int width, int height, int border) {
    const City& city = CITIES[static_cast<size_t>(id - 1) % CITIES.size()];
    Lcg random{static_cast<uint32_t>(id) * 40503u + 17u};
    Canvas canvas(width, height);
    const float sunX = width * (0.25f + 0.5f * random.Next());
    const float sunY = height * 0.32f;
    const float sunRadius = height * 0.13f;
    std::vector<float> roof(static_cast<size_t>(width));
    for (int x = 0; x < width;) {
        const int w = static_cast<int>(width * (0.06f + 0.08f * random.Next()));
        const float top = height * (0.45f + 0.22f * random.Next());
        for (int i = 0; i < w && x + i < width; ++i) {
            const float u = (i + 0.5f) / w;
            float y = top;
            if (city.roofStyle == 1) y = top - height * 0.06f * (1.0f - std::abs(u * 2.0f - 1.0f));
            if (city.roofStyle == 2) y = top - height * 0.05f * std::sqrt(std::max(0.0f, 1.0f - (u * 2 - 1) * (u * 2 - 1)));
            roof[static_cast<size_t>(x + i)] = y;
        }
        x += w;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float t = static_cast<float>(y) / (height - 1);
            Rgb c = Mix(Mix(city.sky, Rgb{1, 1, 1}, 0.35f), city.sky, t);
            const float dx = x - sunX, dy = y - sunY;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < sunRadius)
                c = Mix(c, city.accent, 0.85f);
            else
                c = Mix(c, city.accent, 0.25f * std::exp(-(d - sunRadius) / (sunRadius * 0.8f)));
            if (y >= roof[static_cast<size_t>(x)]) {
                c = Mix(city.ground, Rgb{0, 0, 0}, 0.25f * (static_cast<float>(y) - roof[static_cast<size_t>(x)]) / height);
                // Lit windows on a grid.
                if ((x / 6) % 3 == 1 && (y / 8) % 3 == 1 && random.Next() < 0.9f) c = Mix(c, city.accent, 0.6f);
            }
            if (x < border || y < border || x >= width - border || y >= height - border) c = {0.99f, 0.97f, 0.92f};
            canvas.Set(x, y, c);
        }
    }
    return canvas;
}

// A seamless pattern of soft diamonds in the city's colours for the road panel's background.
Canvas DrawRoadPattern(int id, int size) {
    const City& city = CITIES[static_cast<size_t>(id - 1) % CITIES.size()];
    Canvas canvas(size, size);
    const Rgb base = Mix(city.sky, Rgb{1, 1, 1}, 0.45f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = std::abs((x % (size / 4)) / (size / 4.0f) - 0.5f);
            const float v = std::abs((y % (size / 4)) / (size / 4.0f) - 0.5f);
            const float diamond = std::clamp((0.32f - (u + v)) * 12.0f, 0.0f, 1.0f);
            canvas.Set(x, y, Mix(base, Mix(city.ground, base, 0.55f), diamond * 0.5f));
        }
    }
    return canvas;
}

// The card shown while a city is not loaded: a plain stamp-and-lines postcard back.
Canvas DrawPlaceholderPostcard(int width, int height) {
    Canvas canvas(width, height);
    const Rgb paper{0.93f, 0.91f, 0.86f}, ink{0.62f, 0.64f, 0.70f};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb c = paper;
            const bool stamp = x > width * 0.74f && x < width * 0.92f && y > height * 0.1f && y < height * 0.36f;
            const bool line = x > width * 0.56f && x < width * 0.92f && (y - static_cast<int>(height * 0.5f)) % 34 < 3 &&
                              y > height * 0.45f && y < height * 0.9f;
            const bool divider = std::abs(x - width / 2) < 2 && y > height * 0.12f && y < height * 0.88f;
            if (stamp || line || divider) c = ink;
            if (x < 10 || y < 10 || x >= width - 10 || y >= height - 10) c = {0.99f, 0.98f, 0.95f};
            canvas.Set(x, y, c);
        }
    }
    return canvas;
}

std::vector<uint8_t> Png(const Canvas& canvas) {
    const std::vector<unsigned char> png = EncodePng(canvas.rgb, canvas.width, canvas.height);
    return {png.begin(), png.end()};
}

// Corner radius of the city's card pictures, pixels; the definition names it so the game knows
// the pictures are rounded.
constexpr float PICTURE_CORNER_RADIUS = 24.0f;

std::vector<uint8_t> RoundedPng(const Canvas& canvas) {
    const std::vector<unsigned char> png = EncodePng(RoundCorners(canvas, PICTURE_CORNER_RADIUS), canvas.width, canvas.height, 4);
    return {png.begin(), png.end()};
}

bool WriteBundle(const fs::path& path, const std::vector<engine::io::Bundle::Asset>& assets, std::string* error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return engine::io::Bundle::PackToFile(path, assets, error);
}

std::vector<engine::io::Bundle::Asset> CityAssets(int id) {
    const std::string artwork = fmt::format("City{0}MenuArtwork", id);
    const std::string pattern = fmt::format("City{0}RoadPattern", id);
    const std::string postcard = fmt::format("City{0}Postcard", id);
    const std::string definition = fmt::format(
        R"({{"MenuArtworkSprite": "{0}", "RoadPatternSprite": "{1}", "PostcardSprite": "{2}", "PictureCornerRadius": {3}}})",
        artwork, pattern, postcard, PICTURE_CORNER_RADIUS);
    return {
        {fmt::format("City{0}SagaJourneyCityDefinitionData.json", id),
         std::vector<uint8_t>(definition.begin(), definition.end())},
        {artwork + ".png", RoundedPng(DrawCityScene(id, 400, 300, 0))},
        {pattern + ".png", Png(DrawRoadPattern(id, 256))},
        {postcard + ".png", RoundedPng(DrawCityScene(id, 480, 320, 12))},
    };
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "background-gen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    fs::path packaged;
    int count = 15;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--packaged" && i + 1 < argc) {
            packaged = argv[++i];
        } else if (arg == "--count" && i + 1 < argc) {
            count = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: background-gen --out DIR [--count N] [--packaged ASSETS]\n");
            return 2;
        }
    }
    if (out.empty() || count <= 0) {
        std::fprintf(stderr, "usage: background-gen --out DIR [--count N] [--packaged ASSETS]\n");
        return 2;
    }
    for (int id = 1; id <= count; ++id) {
        const std::string picture = fmt::format("Chapter{0}Background", id);
        const std::vector<unsigned char> png = EncodePng(DrawChapter(id), WIDTH, HEIGHT);
        const std::string definition = fmt::format(R"({{"BackgroundSprite": "{0}", "SelectionColorId": {1}}})", picture,
                                                   (id - 1) % SELECTION_COLOR_SET_COUNT);
        const std::vector<engine::io::Bundle::Asset> assets = {
            {fmt::format("Chapter{0}BackgroundDefinitionData.json", id),
             std::vector<uint8_t>(definition.begin(), definition.end())},
            {picture + ".png", std::vector<uint8_t>(png.begin(), png.end())},
        };
        for (const char* build : {"development", "release"}) {
            const fs::path bundle = out / build / "android" / "backgrounds" / fmt::format("{0}.abundle", id);
            std::error_code ec;
            fs::create_directories(bundle.parent_path(), ec);
            std::string error;
            if (!engine::io::Bundle::PackToFile(bundle, assets, &error)) return Fail(error);
        }
        std::printf("background-gen: chapter %d, %zu bytes of picture\n", id, png.size());
    }
    std::string error;
    for (int id = 1; id <= static_cast<int>(CITIES.size()); ++id) {
        const std::vector<engine::io::Bundle::Asset> assets = CityAssets(id);
        const std::string name = fmt::format("sagacities/sagacity_{0}.abundle", id);
        for (const char* build : {"development", "release"}) {
            if (!WriteBundle(out / build / "android" / name, assets, &error)) return Fail(error);
        }
        if (id == 1 && !packaged.empty() && !WriteBundle(packaged / "AssetResources" / name, assets, &error)) return Fail(error);
        std::printf("background-gen: saga city %d\n", id);
    }
    if (!packaged.empty()) {
        const fs::path placeholder = packaged / "Sprites/SagaJourney/saga_road_placeholder_postcard.png";
        std::error_code ec;
        fs::create_directories(placeholder.parent_path(), ec);
        const std::vector<uint8_t> png = RoundedPng(DrawPlaceholderPostcard(480, 320));
        FILE* file = std::fopen(placeholder.c_str(), "wb");
        const bool written = file != nullptr && std::fwrite(png.data(), 1, png.size(), file) == png.size();
        if (file != nullptr) std::fclose(file);
        if (!written) return Fail("cannot write " + placeholder.string());
    }
    return 0;
}
