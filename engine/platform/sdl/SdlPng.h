#pragma once
#include <filesystem>
#include <optional>

#include "engine/platform/sdl/SpriteRasterizer.h"

namespace engine::platform::sdl {

// Reading a picture file back as RGBA (screenshots in tests and tools).
class SdlPng {
public:
    // Any format SDL_image reads; nullopt when the file is missing or unreadable.
    static std::optional<RgbaImage> Load(const std::filesystem::path& path);
};

}  // namespace engine::platform::sdl
