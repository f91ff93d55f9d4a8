#!/usr/bin/env bash
# Builds everything and runs every test: the unit, end-to-end and DOSBox
# suites; the same suites under AddressSanitizer and UBSan; static analysis;
# and each fuzz target for FUZZ_SECONDS seconds (default 60).
# Beyond the build: DOSBox and mtools for the DOS tests, unzip for the
# release archives, groff for the manual page, lintian and dpkg-dev
# (dpkg-shlibdeps) for the Debian package, clang for fuzzing, and the
# analysers.
extra_packages=(dosbox mtools unzip groff-base lintian dpkg-dev clang libclang-rt-dev
    clang-format clang-tidy cppcheck)
source "$(dirname "$0")/setup.sh"

echo "== tests"
ctest --test-dir build --output-on-failure

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# The source archive was checked above; once is enough.
cmake -S . -B build-asan -DMKLAUNCH_SANITIZE=ON -DMKLAUNCH_WERROR=ON -DMKLAUNCH_DISTCHECK=OFF
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure

echo "== fuzzing"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

echo "== static analysis"
scripts/lint.sh
