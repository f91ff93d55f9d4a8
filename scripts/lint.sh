#!/usr/bin/env bash
# Static analysis of the project code: clang-format (no changes wanted),
# clang-tidy with the checked-in .clang-tidy, and cppcheck. Expects the
# compile databases of build/ and build-fuzz/, which scripts/test.sh makes.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
mapfile -t host_units < <(git ls-files '*.cpp' | grep -v '^fuzz/')
mapfile -t fuzz_units < <(git ls-files 'fuzz/*.cpp')

echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

# Runs clang-tidy on the given files with the given build folder, in
# parallel, without its count of the warnings it filtered out.
tidy() {
    local build=$1
    shift
    printf '%s\n' "$@" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1 |
        { grep -Ev '^[0-9]+ warnings? generated\.$' || true; }
    return "${PIPESTATUS[1]}"
}

# clang-tidy reads the g++ command lines of build/ and of its DOS
# configuration, build/dos/, in one list; the options of the DOS build that
# only g++ knows are left out for it.
mkdir -p build/tidy
{
    sed '$d' build/compile_commands.json
    echo ','
    sed '1d' build/dos/compile_commands.json
} | sed -E 's/ -(malign-data=[a-z]+|mpreferred-stack-boundary=[0-9]+|fno-ipa-cp|fno-devirtualize-speculatively)//g' \
    > build/tidy/compile_commands.json

echo "clang-tidy: ${#host_units[@]} + ${#fuzz_units[@]} files"
tidy build/tidy "${host_units[@]}"
tidy build-fuzz "${fuzz_units[@]}"

echo "cppcheck"
cppcheck --enable=warning,style,performance,portability --std=c++17 --library=googletest \
    --error-exitcode=1 --inline-suppr --quiet -I . --suppress=missingIncludeSystem \
    pathsplit launcher dosbox host program platform tests fuzz
