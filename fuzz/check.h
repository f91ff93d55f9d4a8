// Property checks for fuzz targets: a broken property aborts, so that
// libFuzzer keeps the input that broke it.
#ifndef MKLAUNCH_FUZZ_CHECK_H
#define MKLAUNCH_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

namespace mklaunch::fuzz {

inline void check(bool holds, const char* property) {
    if (holds) return;
    (void)std::fputs("property broken: ", stderr);
    (void)std::fputs(property, stderr);
    (void)std::fputs("\n", stderr);
    std::abort();
}

}  // namespace mklaunch::fuzz

// Checks a property, naming it by its own text when it breaks.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): the expression's text is the point
#define CHECK(property) ::mklaunch::fuzz::check((property), #property)

#endif
