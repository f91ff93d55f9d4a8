#!/usr/bin/env bash
# Builds everything and runs every test: static analysis first (the layers'
# includes and clang-format before the build, clang-tidy and cppcheck once
# it is configured, so that a slip shows in minutes); the unit, end-to-end
# and DOSBox suites; the same suites under AddressSanitizer and UBSan; and
# each fuzz target for FUZZ_SECONDS seconds (default 60).
# Beyond the build: DOSBox and mtools for the DOS tests, MinGW-w64 and Wine
# for the Windows program and its tests, unzip for the release archives,
# groff for the manual page, lintian and dpkg-dev (dpkg-shlibdeps) for the
# Debian package, clang for fuzzing, and the analysers.
extra_packages=(dosbox mtools g++-mingw-w64-x86-64 wine wine64 unzip groff-base lintian dpkg-dev
    clang libclang-rt-dev clang-format clang-tidy cppcheck)
# Every test runs here: one whose program is missing fails rather than skips.
cmake_options=(-DMKLAUNCH_REQUIRE_TEST_TOOLS=ON)
before_configure() {
    echo "== static analysis: layers and format"
    scripts/lint.sh layers format
}
before_build() {
    echo "== static analysis: clang-tidy and cppcheck"
    scripts/lint.sh tidy cppcheck
}
source "$(dirname "$0")/setup.sh"

echo "== tests"
(cd build && ctest -j"$(nproc)" --output-on-failure)

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# The archive, packages and switches were checked above; once is enough.
cmake -S . -B build-asan -DMKLAUNCH_SANITIZE=ON -DMKLAUNCH_WERROR=ON -DMKLAUNCH_DISTCHECK=OFF \
    -DMKLAUNCH_REQUIRE_TEST_TOOLS=ON
cmake --build build-asan -j"$(nproc)"
(cd build-asan && ctest -j"$(nproc)" --output-on-failure)

echo "== fuzzing"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
