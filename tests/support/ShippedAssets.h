#pragma once
#include <cstdlib>
#include <filesystem>

// The assets folder the build fills (data/ under the build folder), or the one CTest names, so a
// test program finds the shipped files when it is run on its own too.
inline std::filesystem::path ShippedAssetsDir() {
    if (const char* assets = std::getenv("LETTERBREAK_ASSETS_DIR"); assets != nullptr && *assets != '\0') return assets;
    return std::filesystem::path(LETTERBREAK_BUILD_DIR) / "data";
}
