/*
 * Copies a picture out of a bundle into a file, registers that file as a sprite, and undoes both
 * on release. The caller keeps the returned path, because Release needs it together with the
 * sprite name.
 */
#include "ResourcesScope/Utility/BundlePictures.h"

#include <cstdint>
#include <system_error>
#include <vector>

#include "engine/io/Bundle.h"
#include "engine/io/Files.h"
#include "engine/ui/SpriteRegistry.h"

namespace BundlePictures {

std::optional<std::filesystem::path> Prepare(const engine::io::Bundle& bundle, const std::string& assetName,
                                             const std::filesystem::path& folder, const std::string& spriteName) {
    if (!bundle.Contains(assetName)) return std::nullopt;
    const std::optional<std::vector<uint8_t>> bytes = bundle.LoadBytes(assetName);
    const auto path = engine::io::Files::SafeJoin(folder, assetName);
    // Evaluated left to right: without bytes or an accepted path nothing is written, and only a
    // written file is registered.
    if (!bytes || !path || !engine::io::Files::WriteAllBytes(*path, *bytes) ||
        !engine::ui::SpriteRegistry::RegisterImageFile(spriteName, *path)) {
        return std::nullopt;
    }
    return *path;
}

void Release(const std::string& spriteName, const std::filesystem::path& file) {
    engine::ui::SpriteRegistry::Unregister(spriteName);
    // With an error code, a file that is already gone does not throw.
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

void MarkRounded(const std::string& spriteName, float cornerRadius) {
    const engine::ui::SpriteInfo* info = engine::ui::SpriteRegistry::Find(spriteName);
    if (info == nullptr || cornerRadius <= 0.0f) return;
    // The registry's entry is read-only here, so a changed copy is registered under the same name.
    engine::ui::SpriteInfo rounded = *info;
    rounded.recipe.shape = engine::ui::SpriteShape::RoundedRect;
    rounded.recipe.radius = cornerRadius;
    engine::ui::SpriteRegistry::Register(std::move(rounded));
}

}  // namespace BundlePictures
