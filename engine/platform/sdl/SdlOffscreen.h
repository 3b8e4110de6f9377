#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SpriteRasterizer.h"
#include "engine/ui/DrawList.h"

namespace engine::platform::sdl {

// A software-rendered frame in memory: the same drawing as the window, without a display.
// For benchmarks, tests and tools that want pixels.
class SdlOffscreen {
public:
    // nullptr, with the reason in `error`, when the surface or renderer cannot be made. Draw
    // lists of another screen size are scaled to fit, as in the window.
    // The pixels' layout: RGBA, or the X11 window's own (RGB888, a spare byte for alpha) for
    // measuring what the window draws.
    enum class Layout : uint8_t { Rgba, WindowRgb };
    static std::unique_ptr<SdlOffscreen> Create(int width, int height, std::string* error = nullptr,
                                                Layout layout = Layout::Rgba);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    int Width() const;
    int Height() const;
    // Draws what changed since the last Draw; false when nothing did.
    bool Draw(const ui::DrawList& list);
    // The next Draw draws the whole list.
    void Invalidate() { _renderer->Invalidate(); }
    void SetSkipsCovered(bool skips) { _renderer->SetSkipsCovered(skips); }
    void SetAheadPixels(int64_t pixelsPerFrame) { _renderer->SetAheadPixels(pixelsPerFrame); }
    const SdlDrawStats& Stats() const { return _renderer->Stats(); }
    RgbaImage ReadPixels() const;
    bool SavePng(const std::filesystem::path& path) const;

private:
    struct Impl;
    explicit SdlOffscreen(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
    std::unique_ptr<SdlRenderer> _renderer;
};

}  // namespace engine::platform::sdl
