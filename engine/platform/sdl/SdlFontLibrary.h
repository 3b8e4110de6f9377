#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>

#include <SDL_ttf.h>

namespace engine::platform::sdl {

// The game's typeface (DejaVu Sans: Latin, Turkish, Cyrillic) opened at whatever pixel sizes
// are asked for. Each library holds its own SDL_ttf reference, so several may live at once.
class SdlFontLibrary {
public:
    // Open fonts beyond this are closed all at once; text with animated sizes would pile them up.
    static constexpr size_t MAX_OPEN_FONTS = 48;

    explicit SdlFontLibrary(int hinting = TTF_HINTING_LIGHT);
    ~SdlFontLibrary();
    SdlFontLibrary(const SdlFontLibrary&) = delete;
    SdlFontLibrary& operator=(const SdlFontLibrary&) = delete;

    // False when SDL_ttf failed or the regular face cannot be opened.
    bool Ok() const { return _ok; }
    // nullptr when no face opens; bold and italic fall back to the regular face.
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
    std::map<std::tuple<int, bool, bool>, TTF_Font*> _fonts;
};

}  // namespace engine::platform::sdl
