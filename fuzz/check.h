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

#endif
