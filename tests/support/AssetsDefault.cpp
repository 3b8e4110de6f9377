// Every test program finds the build's assets when run by hand, as it does under ctest: the
// environment's choice stands, else the build's own data folder.
#include <cstdlib>

#include "LetterbreakPaths.h"

namespace {

const bool ASSETS_DEFAULT_SET = [] {
#ifdef LETTERBREAK_TEST_ASSETS_DIR
    ::setenv("LETTERBREAK_ASSETS_DIR", LETTERBREAK_TEST_ASSETS_DIR, 0);
#endif
    return true;
}();

}  // namespace
