#pragma once
// Where the built assets are: the environment's choice when ctest sets it, else the build's own
// data folder, so a test program run by hand finds them too.
#include <cstdlib>
#include <string>

#include "LetterbreakPaths.h"

namespace testsupport {

inline std::string ShippedAssetsDir() {
    if (const char* env = std::getenv("LETTERBREAK_ASSETS_DIR"); env != nullptr && *env != '\0') return env;
#ifdef LETTERBREAK_TEST_ASSETS_DIR
    return LETTERBREAK_TEST_ASSETS_DIR;
#else
    return {};
#endif
}

}  // namespace testsupport
