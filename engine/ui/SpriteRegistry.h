#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Vector2.h"
#include "engine/ui/Color.h"

namespace engine::ui {

// Slicing borders of a sprite in its own pixels, measured inwards from each edge.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

// How a sprite without an image file is drawn. The window backend rasterises the recipe once
// into a texture of the sprite's pixel size; the headless backend never draws.
enum class SpriteShape : uint8_t {
    Solid = 0,         // a plain rectangle in `fill`
    RoundedRect = 1,   // `radius` pixels at the corners; `outline` > 0 adds a border in `secondary`
    Circle = 2,        // filled ellipse inscribed in the size
    Ring = 3,          // circle outline `outline` pixels thick
    Gradient = 4,      // `fill` at the bottom to `secondary` at the top (`angle` turns it, degrees)
    Coin = 5,          // gold disc with a darker rim (`fill`, `secondary`)
    Gem = 6,           // faceted diamond shape in `fill` with `secondary` facets
    Arrow = 7,         // arrow pointing right (rotate the image to turn it)
    Glyph = 8,         // `glyph` (UTF-8) centred in `fill` over a transparent square
    PointingHand = 9,  // a hand in `fill` rimmed in `secondary` (`outline` pixels), fingertip near the top left
};

struct SpriteRecipe {
    SpriteShape shape = SpriteShape::Solid;
    Color fill = Color::White();
    Color secondary = Color::Black();
    float radius = 0.0f;   // RoundedRect corner radius, pixels
    float outline = 0.0f;  // border / ring thickness, pixels
    float angle = 0.0f;    // Gradient direction
    std::string glyph;     // Glyph text
};

// A named picture. Sizes are in the sprite's own pixels; `pixelsPerUnit` turns them into world
// units for sprite renderers (and for "native size" on canvases: 1 pixel = 1 canvas unit).
struct SpriteInfo {
    std::string name;
    Vector2 size{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};  // normalised, (0,0) = bottom-left
    SpriteBorder border;
    float pixelsPerUnit = 100.0f;
    SpriteRecipe recipe;
    // Set by Find when the assets folder holds "Sprites/<name>.png": that file then wins over the
    // recipe (an artist drops real art in without code changes). Empty otherwise.
    std::filesystem::path imagePath;
};

// A reference to a named sprite, as components hold it. Empty name = no sprite. Cheap to copy.
class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name) : _name(std::move(name)) {}              // NOLINT: implicit from a name
    Sprite(const char* name) : _name(name != nullptr ? name : "") {}  // NOLINT

    const std::string& Name() const { return _name; }
    bool IsValid() const { return !_name.empty(); }
    explicit operator bool() const { return IsValid(); }
    const SpriteInfo* Info() const;  // nullptr for none or an unregistered name
    Vector2 Size() const;            // pixels; zero without info
    Vector2 Pivot() const;           // (0.5, 0.5) without info
    SpriteBorder Border() const;
    float PixelsPerUnit() const;

    bool operator==(const Sprite& other) const { return _name == other._name; }

private:
    std::string _name;
    // The registry entry last found for the name, valid while the registry's generation holds;
    // renderers ask for size, pivot and borders several times a frame.
    mutable const SpriteInfo* _info = nullptr;
    mutable uint64_t _infoGeneration = 0;
};

// The sprite catalogue by name. Game code registers its procedural art at start-up; a name that
// was never registered but has an image file under "Sprites/" in the assets folder is found too
// (size read from the PNG header). Each name is looked up on disk once; Clear forgets the
// results. Main thread only; pointers stay valid until Clear / re-Register.
class SpriteRegistry {
public:
    // Adds or replaces a sprite; an imagePath it carries is kept as RegisterImageFile keeps it.
    static void Register(SpriteInfo info);
    static void Register(std::string name, Vector2 size, SpriteRecipe recipe, SpriteBorder border = {},
                         Vector2 pivot = {0.5f, 0.5f});
    // A sprite drawn from a PNG file outside the assets folder (a picture taken out of a
    // downloaded bundle); its size comes from the file. False, and nothing registered, when the
    // file is not a readable PNG.
    static bool RegisterImageFile(std::string name, const std::filesystem::path& path);
    // A picture under "Sprites/" in the assets folder drawn with transparent round corners:
    // registered with that outline (radius in the picture's pixels; below 0, half its smaller
    // side), so what reads the sprite's shape sees a round one. The file is still what draws.
    // False, and nothing registered, when no such file exists.
    static bool RegisterRoundedImage(std::string_view name, float radius = -1.0f);
    static void Unregister(std::string_view name);
    static bool Has(std::string_view name);
    // The sprite, with imagePath resolved against the current assets folder; nullptr if unknown.
    static const SpriteInfo* Find(std::string_view name);
    static std::vector<std::string> Names();  // sorted
    static void Clear();
    // Changes whenever a name may find a different entry (register, unregister, clear) and when
    // the text sprite asset changes.
    static uint64_t Generation() { return s_generation; }

    // Inline sprites of rich text: <sprite=N> picks entry N, <sprite name="x"> the sprite "x".
    static void SetTextSpriteAsset(std::vector<std::string> spriteNames);
    static const std::vector<std::string>& TextSpriteAsset();

    // Width and height of a PNG file from its header; nullopt when it is not a readable PNG.
    static std::optional<Vector2> ReadPngSize(const std::filesystem::path& path);

private:
    // Read by every kept draw run every frame, so it is a plain member.
    static inline uint64_t s_generation = 1;
};

}  // namespace engine::ui
