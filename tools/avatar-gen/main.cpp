// avatar-gen: draws the player pictures of the profile (avatars, classic frames and the
// leaderboard frame) and the inventory item icons as PNG files into the assets folder's sprite
// folder.
//
//   avatar-gen DIR
//
// DIR/profile_avatar_<i>.png (i = 0..AVATAR_COUNT-1), DIR/profile_frame_<i>.png
// (i = 0..FRAME_COUNT-1) and DIR/profile_frame_leaderboard.png, named as
// Data/UI/ProfileVisualsData lists them, and DIR/icon_coin.png, icon_hint.png and
// icon_firework.png, the item pictures rewards show. The same arguments always give the same
// bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

// Paints every picture in layers on a square float canvas, encodes it as PNG in memory and writes
// it to disk. The Draw functions call the canvas's shape methods, which hand Fill a signed
// distance function; Fill turns distance into coverage and Blend composites the colour over what
// is already there. The order of calls is therefore the order of the layers. The canvas's y grows
// upwards, so larger y values sit higher in the picture, and Png flips the rows on output. main
// draws the whole set and folds the write results into one flag.
constexpr int SIZE = 256;
// DrawAvatar indexes BACKGROUNDS modulo this count, so the table needs at least this many entries.
// COLORS in DrawFrame depends on FRAME_COUNT in the same way.
constexpr int AVATAR_COUNT = 12;
constexpr int FRAME_COUNT = 6;
constexpr float PI = 3.14159265f;

// Channels run from 0 to 1 and colour is not premultiplied by alpha.
struct Rgba {
    float r, g, b, a;
};

// Takes 0xRRGGBB with alpha apart: 0xf2a65a gives r = 242/255, about 0.95.
Rgba Hex(unsigned value, float a = 1.0f) {
    return {static_cast<float>((value >> 16) & 0xff) / 255.0f, static_cast<float>((value >> 8) & 0xff) / 255.0f,
            static_cast<float>(value & 0xff) / 255.0f, a};
}

class Canvas {
public:
    // Starts fully transparent, so whatever no shape covers stays see-through in the PNG.
    Canvas() : _pixels(static_cast<size_t>(SIZE) * SIZE, Rgba{0, 0, 0, 0}) {}

    // Source-over with a soft edge of one pixel: coverage from the signed distance.
    void Blend(int x, int y, Rgba c, float coverage) {
        // The bounds test lets shapes overhang the canvas.
        if (x < 0 || y < 0 || x >= SIZE || y >= SIZE || coverage <= 0.0f) return;
        Rgba& d = _pixels[static_cast<size_t>(y) * SIZE + x];
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        const float out = a + d.a * (1.0f - a);
        // Two fully transparent layers would otherwise divide by zero below.
        if (out <= 0.0f) return;
        // Dividing by the resulting alpha keeps the colour unpremultiplied. Over an empty pixel
        // this yields exactly c.r, so soft edges get no dark fringe; white at 0.25 over opaque
        // black gives 0.25.
        d.r = (c.r * a + d.r * d.a * (1.0f - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1.0f - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1.0f - a)) / out;
        d.a = out;
    }

    // distance must return roughly pixels, negative inside the shape; another scale would make the
    // edge too hard or too blurred. The whole canvas is visited, however small the shape.
    template <class Distance>
    void Fill(Rgba c, Distance distance) {
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Coverage is 1 at half a pixel inside, 0.5 on the outline and 0 at half a pixel
                // outside.
                Blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
            }
        }
    }

    void Disc(float cx, float cy, float r, Rgba c) {
        Fill(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
    }
    void Ellipse(float cx, float cy, float rx, float ry, Rgba c) {
        Fill(c, [=](float x, float y) {
            // k is 1 on the outline. Scaling k - 1 by the smaller radius brings it back to
            // approximate pixels: exact along the shorter axis, a little softer along the longer
            // one.
            const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
            return (k - 1.0f) * std::min(rx, ry);
        });
    }
    // r is the middle of the band: r = 116 with thickness 20 covers radii 106 to 126.
    void Ring(float cx, float cy, float r, float thickness, Rgba c) {
        Fill(c, [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - thickness / 2.0f; });
    }
    // The lower half of a ring: a smile.
    void Arc(float cx, float cy, float r, float thickness, float from, float to, Rgba c) {
        Fill(c, [=](float x, float y) {
            const float angle = std::atan2(y - cy, x - cx);
            // Angles come from atan2, so from and to must lie within -PI..PI with from below to.
            // Any distance above 0.5 means no coverage, which cuts the ends off straight.
            if (angle < from || angle > to) return 10.0f;
            return std::abs(std::hypot(x - cx, y - cy) - r) - thickness / 2.0f;
        });
    }
    void Star(float cx, float cy, float r, Rgba c) {
        Fill(c, [=](float x, float y) {
            const float angle = std::atan2(y - cy, x - cx) + PI / 2.0f;
            // Position within one of five 72 degree sectors, 0 to 1. The added full turn keeps the
            // argument positive, as fmod keeps the sign of its input.
            const float wedge = std::fmod(angle + 2.0f * PI, 2.0f * PI / 5.0f) / (2.0f * PI / 5.0f);
            // The radius is r at the sector borders (the tips) and r / 2 in the middle (the
            // notches).
            const float edge = r * (0.5f + 0.5f * std::abs(wedge - 0.5f) * 2.0f);
            return std::hypot(x - cx, y - cy) - edge;
        });
    }

    std::vector<unsigned char> Png() const;

private:
    std::vector<Rgba> _pixels;
};

// PNG stores integers with the highest byte first: 256 becomes 00 00 01 00.
void AppendBigEndian(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// The length counts the data alone, while the CRC covers type and data, hence the joined body.
// type must hold at least four characters.
void AppendChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    AppendBigEndian(out, static_cast<uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size()))));
}

// An 8-bit RGBA PNG, rows unfiltered: the pictures are small.
std::vector<unsigned char> Canvas::Png() const {
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(SIZE) * (SIZE * 4 + 1));
    // PNG rows run top to bottom; the canvas's y runs up.
    for (int y = SIZE - 1; y >= 0; --y) {
        // The filter byte that PNG expects before each row; 0 means none.
        raw.push_back(0);
        for (int x = 0; x < SIZE; ++x) {
            const Rgba& p = _pixels[static_cast<size_t>(y) * SIZE + x];
            for (float v : {p.r, p.g, p.b, p.a})
                raw.push_back(static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
        }
    }
    // size goes into compress2 as the buffer's capacity and comes back as the packed length, so
    // the resize has to follow it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    AppendBigEndian(header, SIZE);
    AppendBigEndian(header, SIZE);
    // Eight bits per channel, colour type 6 (RGBA), standard compression and filtering, no
    // interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}

// A round badge with a face: background, shoulders, head, hair, eyes and a smile. The twelve
// differ in background, skin, hair colour and hair cut.
Canvas DrawAvatar(int id) {
    // The tables are indexed by different remainders of id, which must not be negative. Ids 1 and
    // 7 share hair, shirt and cut, but differ in background and in skin (1 and 3).
    static constexpr unsigned BACKGROUNDS[] = {0x6fb6e8, 0xf2a65a, 0x8fd18a, 0xe07a9b, 0xb59cf0, 0x62c6c0,
                                               0xf0d060, 0x7d8fe0, 0xe8886a, 0x9ad07a, 0xd68fd6, 0x70a8c8};
    static constexpr unsigned SKINS[] = {0xf6d2b3, 0xe4b38c, 0xc68b5e, 0x8d5a3b};
    static constexpr unsigned HAIRS[] = {0x3b2a20, 0x8a5a2b, 0xe0b850, 0xb0402a, 0x2a2a2a, 0x6a4a8a};
    static constexpr unsigned SHIRTS[] = {0x2f5fa8, 0xc8463c, 0x3c8a50, 0x7a3c9a, 0x2a7a8a, 0xd07a20};
    Canvas c;
    const float m = SIZE / 2.0f;
    c.Disc(m, m, m - 2.0f, Hex(BACKGROUNDS[id % AVATAR_COUNT]));
    const Rgba skin = Hex(SKINS[id % 4]);
    const Rgba hair = Hex(HAIRS[(id * 5) % 6]);
    // Shoulders, kept inside the badge.
    c.Fill(Hex(SHIRTS[(id * 7) % 6]), [=](float x, float y) {
        const float body = std::hypot((x - m) / 92.0f, (y - 28.0f) / 70.0f) - 1.0f;
        const float badge = std::hypot(x - m, y - m) - (m - 2.0f);
        // The maximum of two distances is the overlap of both shapes.
        return std::max(body * 70.0f, badge);
    });
    c.Ellipse(m, 86.0f, 20.0f, 24.0f, skin);  // neck
    const int cut = id % 3;
    if (cut == 2) c.Ellipse(m, 130.0f, 66.0f, 80.0f, hair);  // long hair behind the head
    c.Ellipse(m, 140.0f, 54.0f, 60.0f, skin);
    // Hair on top: a cap cut at the forehead.
    c.Fill(hair, [=](float x, float y) {
        const float cap = std::hypot((x - m) / 58.0f, (y - 152.0f) / 56.0f) - 1.0f;
        // Negative above the hairline, so the cap survives from y = 162, or 172 with a bun, up to
        // its top at 208.
        const float forehead = (cut == 1 ? 172.0f : 162.0f) - y;
        return std::max(cap * 56.0f, forehead);
    });
    if (cut == 1) c.Disc(m, 214.0f, 18.0f, hair);  // a bun
    const Rgba eye = Hex(0x2a2030);
    c.Ellipse(m - 20.0f, 140.0f, 6.0f, 8.0f, eye);
    c.Ellipse(m + 20.0f, 140.0f, 6.0f, 8.0f, eye);
    // Negative angles lie below the centre because y runs up; this spans about -153 to -27
    // degrees.
    c.Arc(m, 126.0f, 18.0f, 5.0f, -PI * 0.85f, -PI * 0.15f, Hex(0x9a3a3a));
    c.Disc(m - 34.0f, 120.0f, 8.0f, Hex(0xf08080, 0.45f));
    c.Disc(m + 34.0f, 120.0f, 8.0f, Hex(0xf08080, 0.45f));
    return c;
}

// A ring around the avatar, open in the middle; each classic frame has its own colour and trim.
Canvas DrawFrame(int id) {
    static constexpr unsigned COLORS[] = {0xf4efe6, 0x5aa0e0, 0x6ac46a, 0xe06a8a, 0xa07ae0, 0x303848};
    Canvas c;
    const float m = SIZE / 2.0f;
    const Rgba color = Hex(COLORS[id % FRAME_COUNT]);
    c.Ring(m, m, m - 12.0f, 20.0f, color);
    c.Ring(m, m, m - 3.0f, 3.0f, Hex(0x000000, 0.25f));
    // Ids 0 and 3 stay plain, 1 and 4 get dots on the band, 2 and 5 a thin inner line.
    if (id % 3 == 1) {
        for (int i = 0; i < 12; ++i) {
            const float a = 2.0f * PI * static_cast<float>(i) / 12.0f;
            c.Disc(m + std::cos(a) * (m - 12.0f), m + std::sin(a) * (m - 12.0f), 5.0f, Hex(0xffffff, 0.85f));
        }
    } else if (id % 3 == 2) {
        // Covers radii 100 to 104, leaving a two pixel gap to the band that starts at 106.
        c.Ring(m, m, m - 26.0f, 4.0f, Hex(0xffffff, 0.7f));
    }
    return c;
}

// Gold with a star crown at the top: won by a first place.
Canvas DrawLeaderboardFrame() {
    Canvas c;
    const float m = SIZE / 2.0f;
    c.Ring(m, m, m - 14.0f, 22.0f, Hex(0xe8b030));
    c.Ring(m, m, m - 14.0f, 8.0f, Hex(0xffe08a));
    for (int i = -2; i <= 2; ++i) {
        // PI / 2 is the top of the ring. Steps of 0.32 radians put the centres about 36 pixels
        // apart, more than the 20 + 13 of the largest neighbours, so the stars stay separate.
        const float a = PI / 2.0f + static_cast<float>(i) * 0.32f;
        const float r = i == 0 ? 20.0f : 13.0f;
        c.Star(m + std::cos(a) * (m - 14.0f), m + std::sin(a) * (m - 14.0f), r, Hex(0xfff2b0));
    }
    return c;
}

// The item icons: a coin, a light bulb (hint) and a burst (firework).
Canvas DrawCoin() {
    Canvas c;
    const float m = SIZE / 2.0f;
    c.Disc(m, m, m - 8.0f, Hex(0xc8901c));
    // Leaves 18 pixels of the darker disc showing as the rim.
    c.Disc(m, m, m - 26.0f, Hex(0xf4c23a));
    c.Ring(m, m, m - 46.0f, 6.0f, Hex(0xd8a028));
    c.Star(m, m, 46.0f, Hex(0xfff0a0));
    return c;
}

Canvas DrawHint() {
    Canvas c;
    const float m = SIZE / 2.0f;
    c.Disc(m, 150.0f, 84.0f, Hex(0xffe070));
    c.Disc(m - 26.0f, 176.0f, 22.0f, Hex(0xfff6c8));
    // Painted after the bulb so that it covers the bulb's lower end, which reaches down to y = 66.
    c.Ellipse(m, 70.0f, 40.0f, 22.0f, Hex(0x8a94a8));
    c.Ellipse(m, 44.0f, 30.0f, 16.0f, Hex(0x6a7488));
    return c;
}

Canvas DrawFirework() {
    Canvas c;
    const float m = SIZE / 2.0f;
    static constexpr unsigned RAYS[] = {0xf05a5a, 0xf0c040, 0x5ab4f0, 0x70d070};
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / 12.0f;
        const Rgba color = Hex(RAYS[i % 4]);
        for (int k = 1; k <= 4; ++k) {
            // Dots sit at radii 50, 72, 94 and 116 and shrink from 11 to 5, so the outermost ends
            // at 121, inside the canvas.
            const float r = 28.0f + 22.0f * static_cast<float>(k);
            c.Disc(m + std::cos(a) * r, m + std::sin(a) * r, 13.0f - 2.0f * static_cast<float>(k), color);
        }
    }
    c.Disc(m, m, 26.0f, Hex(0xfff2b0));
    return c;
}

// A failed open leaves the stream in a failed state, so the write does nothing and false is
// returned. Binary mode keeps newline bytes in the PNG from being translated.
bool Write(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: avatar-gen DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code error;
    // With an error code this does not throw; a folder that could not be made shows up as failed
    // writes.
    fs::create_directories(dir, error);
    bool ok = true;
    // &= still evaluates its right side after a failure, so the remaining pictures are attempted.
    for (int i = 0; i < AVATAR_COUNT; ++i) ok &= Write(dir / fmt::format("profile_avatar_{}.png", i), DrawAvatar(i).Png());
    for (int i = 0; i < FRAME_COUNT; ++i) ok &= Write(dir / fmt::format("profile_frame_{}.png", i), DrawFrame(i).Png());
    ok &= Write(dir / "profile_frame_leaderboard.png", DrawLeaderboardFrame().Png());
    ok &= Write(dir / "icon_coin.png", DrawCoin().Png());
    ok &= Write(dir / "icon_hint.png", DrawHint().Png());
    ok &= Write(dir / "icon_firework.png", DrawFirework().Png());
    if (!ok) {
        std::fprintf(stderr, "avatar-gen: could not write into %s\n", dir.string().c_str());
        return 1;
    }
    std::printf("avatar-gen: %d avatars, %d frames, the leaderboard frame and 3 item icons in %s\n", AVATAR_COUNT, FRAME_COUNT,
                dir.string().c_str());
    return 0;
}
