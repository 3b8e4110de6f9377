#pragma once
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

// Runs a test's body in a process of its own, started again from this program rather than
// forked: for what a process does once, before any other thread runs or SDL allocates (memory
// functions put in, the environment changed while one thread runs), which the tests before it in
// the same program would already have done. The child's failures are printed and fail the test.
template <typename Body>
void RunInAFreshProcess(Body&& body) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace testsupport
