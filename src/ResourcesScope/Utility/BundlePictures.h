#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine::io {
class Bundle;
}

// Pictures a content bundle carries become drawable sprites: written to a folder of their owner
// below the persistent folder and registered under the owner's own sprite name. The asset name
// comes from downloaded data, so it must stay a plain file name inside that folder.
namespace BundlePictures {

// The written file when the bundle holds the asset and it was written and registered; none otherwise.
std::optional<std::filesystem::path> Prepare(const engine::io::Bundle& bundle, const std::string& assetName,
                                             const std::filesystem::path& folder, const std::string& spriteName);
void Release(const std::string& spriteName, const std::filesystem::path& file);
// Marks a registered picture as one whose corners are cut round (radius in its own pixels), as
// the cards that show it are.
void MarkRounded(const std::string& spriteName, float cornerRadius);

}  // namespace BundlePictures
