// background-gen: draws the chapter background pictures and packs each into its content bundle,
// laid out as the content hosts serve them.
//
//   background-gen --out DIR [--count N]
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
std::vector<unsigned char> EncodePng(const std::vector<unsigned char>& rgb, int width, int height) {
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    const size_t stride = static_cast<size_t>(width) * 3;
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
    header.insert(header.end(), {8, 2, 0, 0, 0});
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

int Fail(const std::string& message) {
    std::fprintf(stderr, "background-gen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    int count = 15;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--count" && i + 1 < argc) {
            count = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: background-gen --out DIR [--count N]\n");
            return 2;
        }
    }
    if (out.empty() || count <= 0) {
        std::fprintf(stderr, "usage: background-gen --out DIR [--count N]\n");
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
    return 0;
}
