#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>

#include <SDL_ttf.h>

namespace engine::platform::sdl {

// The game's typeface (DejaVu Sans: Latin, Turkish, Cyrillic) at whatever pixel sizes are asked
// for. Each style is opened once and set to the size asked: a face opened anew works out its
// hinting for the whole typeface again, which costs more than the glyphs a frame usually needs.
// Each library holds its own SDL_ttf reference, so several may live at once.
class SdlFontLibrary {
public:
    explicit SdlFontLibrary(int hinting = TTF_HINTING_LIGHT);
    ~SdlFontLibrary();
    SdlFontLibrary(const SdlFontLibrary&) = delete;
    SdlFontLibrary& operator=(const SdlFontLibrary&) = delete;

    // False when SDL_ttf failed or the regular face cannot be opened.
    bool Ok() const { return _ok; }
    // nullptr when no face opens; bold and italic fall back to the regular face. The font is at
    // `pixelSize` until the next Get asks another size of the same style.
    TTF_Font* Get(int pixelSize, bool bold, bool italic);

    // $LETTERBREAK_FONT_DIR, else the system's DejaVu folder.
    static std::filesystem::path FontDir();
    static std::filesystem::path FontFile(bool bold, bool italic);
    static bool IsBold(int weight) { return weight >= 600; }

private:
    void CloseAll();

    int _hinting;
    bool _ttfStarted = false;
    bool _ok = false;
    struct Open {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    std::map<std::tuple<bool, bool>, Open> _fonts;
};

}  // namespace engine::platform::sdl
