#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include <SDL_ttf.h>

namespace engine::platform::sdl {

// The game's typeface (DejaVu Sans: Latin, Turkish, Cyrillic) at whatever pixel sizes are asked
// for. Each style is opened once and set to the size asked: a face opened anew works out its
// hinting for the whole typeface again, which costs more than the glyphs a frame usually needs.
// Each library holds its own SDL_ttf reference, so several may live at once. The faces read
// their files from memory (each file read once and shared while any library has it open): read
// from the file, every glyph first drawn costs the font's stream a seek and a read, so the
// frame that first draws a style's glyphs would spend milliseconds in the kernel.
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
    // Opens the next upright style (regular, bold) not prepared yet and shapes one of its glyphs,
    // which works out the face's hinting for every size and loads its shaping tables: the frame
    // that first draws that style then pays for none of it (about a millisecond on a slow
    // machine). One style a call; false when none was left. Glyphs draw the same either way.
    bool PrepareAhead();

    // $LETTERBREAK_FONT_DIR, else the system's DejaVu folder.
    static std::filesystem::path FontDir();
    static std::filesystem::path FontFile(bool bold, bool italic);
    static bool IsBold(int weight) { return weight >= 600; }

private:
    // The file's bytes, read once while any library holds them; null when it cannot be read.
    struct FileBytes;
    static std::shared_ptr<const FileBytes> ReadFile(const std::filesystem::path& path);
    void CloseAll();
    TTF_Font* OpenFace(const std::filesystem::path& path, int pixelSize, std::shared_ptr<const FileBytes>& bytes);

    int _hinting;
    bool _ttfStarted = false;
    bool _ok = false;
    struct Open {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
        std::shared_ptr<const FileBytes> bytes;  // what the face reads; outlives it
        bool prepared = false;                   // a glyph loaded ahead (see PrepareAhead)
    };
    std::map<std::tuple<bool, bool>, Open> _fonts;
};

}  // namespace engine::platform::sdl
