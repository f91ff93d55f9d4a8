// The programs beyond the build that a test needs. Where one is absent
// the test is skipped, saying which; where every one is required (the
// environment has MKLAUNCH_REQUIRE_TEST_TOOLS=1, which CTest sets for a
// build configured with -DMKLAUNCH_REQUIRE_TEST_TOOLS=ON), it fails instead.
#ifndef MKLAUNCH_TESTS_SUPPORT_TOOLS_H
#define MKLAUNCH_TESTS_SUPPORT_TOOLS_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace mklaunch::testing {

// The first of programs that is not on PATH, or empty.
std::string first_missing(std::initializer_list<const char*> programs);

// Whether the run must have every program its tests need.
bool tools_required();

}  // namespace mklaunch::testing

// Skips, or fails, the current test or SetUp when a program is missing.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): GTEST_SKIP returns from the caller
#define MKLAUNCH_NEEDS(...)                                                                 \
    do {                                                                                    \
        const std::string missing_ = ::mklaunch::testing::first_missing({__VA_ARGS__});     \
        if (!missing_.empty()) {                                                            \
            if (::mklaunch::testing::tools_required()) FAIL() << missing_ << " is missing"; \
            GTEST_SKIP() << missing_ << " is not installed";                                \
        }                                                                                   \
    } while (false)

#endif
