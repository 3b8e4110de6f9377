/*
 * Keeps one open DejaVu face per bold/italic pair and changes its size in place. Get is the way
 * in: it returns the kept face, or opens one through OpenFace and ReadFile, whose byte cache is
 * shared by every library in the process. That cache has a mutex, but a library's own face map has
 * none, so calls on one library must not overlap.
 */
#include "engine/platform/sdl/SdlFontLibrary.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/EngineLog.h"

#ifndef LETTERBREAK_FONT_DIR
#define LETTERBREAK_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine::platform::sdl {

// Owns a buffer from SDL_LoadFile; copying is off because two owners would free it twice.
struct SdlFontLibrary::FileBytes {
    void* data = nullptr;
    size_t size = 0;
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() { SDL_free(data); }
};

// The map holds weak pointers, so the bytes go with their last holder and a later call reads the
// file again. A failed read leaves the slot empty and is tried again next time. The lock is held
// while reading, so two threads asking for one file load it once.
std::shared_ptr<const SdlFontLibrary::FileBytes> SdlFontLibrary::ReadFile(const std::filesystem::path& path) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::weak_ptr<const FileBytes>> files;
    const std::lock_guard lock(mutex);
    std::weak_ptr<const FileBytes>& slot = files[path.string()];
    if (auto held = slot.lock()) return held;
    auto bytes = std::make_shared<FileBytes>();
    bytes->data = SDL_LoadFile(path.c_str(), &bytes->size);
    // SDL_RWFromConstMem takes its length as an int, so a larger file is refused.
    if (bytes->data == nullptr || bytes->size == 0 || bytes->size > static_cast<size_t>(INT_MAX)) return nullptr;
    slot = bytes;
    return bytes;
}

TTF_Font* SdlFontLibrary::OpenFace(const std::filesystem::path& path, int pixelSize, std::shared_ptr<const FileBytes>& bytes) {
    bytes = ReadFile(path);
    if (bytes == nullptr) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data, static_cast<int>(bytes->size));
    // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once if opening
    // fails.
    TTF_Font* font = stream != nullptr ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
    if (font == nullptr) bytes.reset();
    return font;
}

SdlFontLibrary::SdlFontLibrary(int hinting) : _hinting(hinting) {
    if (TTF_Init() != 0) {
        EngineError(fmt::format("SDL_ttf failed to start: {0}", TTF_GetError()));
        return;
    }
    _ttfStarted = true;
    _ok = Get(16, false, false) != nullptr;
    if (!_ok) EngineError(fmt::format("Font not found: {0}", FontFile(false, false).string()));
}

SdlFontLibrary::~SdlFontLibrary() {
    CloseAll();
    if (_ttfStarted) TTF_Quit();
}

void SdlFontLibrary::CloseAll() {
    // Fonts close before the map is cleared, since clearing drops the bytes their streams read.
    for (auto& [key, open] : _fonts) {
        if (open.font != nullptr) TTF_CloseFont(open.font);
    }
    _fonts.clear();
}

bool SdlFontLibrary::PrepareAhead() {
    if (!_ttfStarted) return false;
    for (const bool bold : {false, true}) {
        const auto key = std::make_tuple(bold, false);
        auto it = _fonts.find(key);
        // A style that failed to open is passed over. With a working regular face, the first call
        // after construction shapes regular, the second bold, and the third returns false.
        if (it != _fonts.end() && (it->second.prepared || it->second.font == nullptr)) continue;
        // At the size it is at, or a new style at the regular one's (what this library draws or
        // measures at most): setting another would cost what this spares.
        const auto regular = _fonts.find(std::make_tuple(false, false));
        const int size = regular != _fonts.end() ? regular->second.pixelSize : 16;
        TTF_Font* font = it != _fonts.end() ? it->second.font : Get(size, bold, false);
        if (font != nullptr) {
            // Measured as drawn text is, through the shaper: the face's first shaping loads its
            // substitution and positioning tables (about half a million instructions).
            int w = 0, h = 0;
            TTF_SizeUTF8(font, "a", &w, &h);
        }
        if (auto opened = _fonts.find(key); opened != _fonts.end()) opened->second.prepared = true;
        return true;
    }
    return false;
}

std::filesystem::path SdlFontLibrary::FontDir() {
    if (const char* env = std::getenv("LETTERBREAK_FONT_DIR"); env != nullptr && *env != '\0') return env;
    return LETTERBREAK_FONT_DIR;
}

std::filesystem::path SdlFontLibrary::FontFile(bool bold, bool italic) {
    const char* name = bold ? (italic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf")
                            : (italic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf");
    return FontDir() / name;
}

TTF_Font* SdlFontLibrary::Get(int pixelSize, bool bold, bool italic) {
    if (!_ttfStarted) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const auto key = std::make_tuple(bold, italic);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        Open& open = it->second;
        // A null font is a remembered failure, returned without going back to disk.
        if (open.font == nullptr || open.pixelSize == pixelSize) return open.font;
        if (TTF_SetFontSize(open.font, pixelSize) == 0) {
            open.pixelSize = pixelSize;
            return open.font;
        }
        EngineError(fmt::format("Font size {0} not set: {1}", pixelSize, TTF_GetError()));
        // Pointers returned earlier for this style die here; the code below opens the face anew at
        // the wanted size.
        TTF_CloseFont(open.font);
        _fonts.erase(it);
    }

    std::shared_ptr<const FileBytes> bytes;
    TTF_Font* font = OpenFace(FontFile(bold, italic), pixelSize, bytes);
    if (font == nullptr && (bold || italic)) {
        // A missing style still shows text, only plainer.
        font = OpenFace(FontFile(false, false), pixelSize, bytes);
        // This face is separate from the regular entry, so styling it leaves that one plain.
        if (font != nullptr) TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    }
    if (font != nullptr) TTF_SetFontHinting(font, _hinting);
    _fonts.emplace(key, Open{font, pixelSize, std::move(bytes)});
    return font;
}

}  // namespace engine::platform::sdl
