#!/usr/bin/env bash
# Static analysis of the project code, in stages that may be named on the
# command line (all of them by default, in this order):
#   layers    each folder includes only the layers before it, and no
#             operating system's header is included outside its own folder
#   format    clang-format: no changes wanted
#   tidy      clang-tidy with the checked-in .clang-tidy
#   cppcheck
# clang-tidy reads the compile databases of build/ and build-fuzz/; a
# folder that has none is configured first (build-fuzz/ with clang++).
set -euo pipefail
cd "$(dirname "$0")/.."
stages=("$@")
((${#stages[@]} > 0)) || stages=(layers format tidy cppcheck)
for stage in "${stages[@]}"; do
    case $stage in
        layers | format | tidy | cppcheck) ;;
        *)
            echo "lint.sh: no stage '$stage' (layers, format, tidy, cppcheck)" >&2
            exit 2
            ;;
    esac
done

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
# The Windows sources are checked with the Windows configuration's command
# lines, and the Linux-side test of the Windows program with this build's,
# each only where MinGW-w64 built them.
mapfile -t host_units < <(git ls-files '*.cpp' | grep -v -e '^fuzz/' -e '/windows/')
mapfile -t windows_units < <(git ls-files 'host/windows/*.cpp' 'main/windows/*.cpp' 'tests/windows/windows_host_test.cpp')
if [[ -f build/windows/compile_commands.json ]]; then
    mapfile -t -O "${#host_units[@]}" host_units < <(git ls-files 'tests/windows/windows_program_test.cpp')
fi
mapfile -t fuzz_units < <(git ls-files 'fuzz/*.cpp')

# The layers, in order, each a folder (its own files, not its subfolders')
# with the folders its files may include from: the core, the host
# interface, the DOSBox model, the program's logic, the implementations
# of each interface, each main.
layer_rules=(
    "pathsplit:pathsplit"
    "launcher:pathsplit launcher"
    "host:host"
    "dosbox:pathsplit launcher host dosbox"
    "program:pathsplit launcher host dosbox program version.h"
    "launcher/dos:pathsplit launcher launcher/dos"
    "launcher/memory:pathsplit launcher launcher/memory"
    "host/posix:host host/posix"
    "host/windows:host host/windows"
    "host/memory:host host/memory"
    "main/dos:pathsplit launcher launcher/dos main/dos version.h"
    "main/posix:program main/posix"
    "main/windows:program host/windows main/windows"
)
# The folders where an operating system's own headers may be included.
system_folders="host/posix host/windows main/posix main/windows"
system_headers='unistd\.h|fcntl\.h|dirent\.h|pwd\.h|signal\.h|limits\.h|time\.h|sys/.*|windows\.h|shlobj\.h|winbase\.h|io\.h'

layers() {
    echo "layers: ${#layer_rules[@]} folders"
    local failed=0 rule folder allowed file included
    for rule in "${layer_rules[@]}"; do
        folder=${rule%%:*}
        allowed=" ${rule#*:} "
        for file in $(git ls-files "$folder/*.cpp" "$folder/*.h" | grep -v "^$folder/.*/"); do
            while read -r included; do
                local from=${included%/*}
                [[ $included == */* ]] || from=$included
                if [[ $allowed != *" $from "* ]]; then
                    echo "$file includes $included, outside its layer" >&2
                    failed=1
                fi
            done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$file")
            if [[ " $system_folders " != *" $folder "* ]] &&
                grep -En "^#include <($system_headers)>" "$file" >&2; then
                echo "$file includes a system's header outside that system's folder" >&2
                failed=1
            fi
        done
    done
    return "$failed"
}

format() {
    echo "clang-format: ${#sources[@]} files"
    clang-format --dry-run --Werror "${sources[@]}"
}

# Runs clang-tidy on the given files with the given build folder, in
# parallel, without its count of the warnings it filtered out.
run_tidy() {
    local build=$1
    shift
    printf '%s\n' "$@" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1 |
        { grep -Ev '^[0-9]+ warnings? generated\.$' || true; }
    return "${PIPESTATUS[1]}"
}

tidy() {
    [[ -f build/compile_commands.json ]] ||
        cmake -S . -B build -DMKLAUNCH_WERROR=ON > /dev/null
    [[ -f build-fuzz/compile_commands.json ]] ||
        CXX=clang++ cmake -S . -B build-fuzz -DMKLAUNCH_FUZZ=ON -DBUILD_TESTING=OFF \
            -DMKLAUNCH_WERROR=ON > /dev/null
    # clang-tidy reads the g++ command lines of build/ and of its DOS
    # configuration, build/dos/, in one list; the options that only g++ knows
    # are left out for it.
    mkdir -p build/tidy
    {
        sed '$d' build/compile_commands.json
        echo ','
        sed '1d' build/dos/compile_commands.json
    } | sed -E 's/ -(malign-data=[a-z]+|mpreferred-stack-boundary=[0-9]+|fno-devirtualize-speculatively|fno-cse-follow-jumps|fno-if-conversion|fno-code-hoisting|fno-forward-propagate|fno-tree-fre|falign-(jumps|labels)=[0-9]+)//g' \
        > build/tidy/compile_commands.json

    echo "clang-tidy: ${#host_units[@]} + ${#fuzz_units[@]} files"
    run_tidy build/tidy "${host_units[@]}"
    run_tidy build-fuzz "${fuzz_units[@]}"

    # The Windows sources with the Windows configuration's command lines, where
    # MinGW-w64 built them; clang takes MinGW's C++ headers from its g++.
    if [[ -f build/windows/compile_commands.json ]]; then
        echo "clang-tidy: ${#windows_units[@]} Windows files"
        mapfile -t mingw_headers < <(x86_64-w64-mingw32-g++ -E -x c++ -v - </dev/null 2>&1 |
            sed -n '/search starts here/,/End of search list/s|^ \(/.*/c++.*\)$|\1|p')
        printf '%s\n' "${windows_units[@]}" |
            xargs -P "$(nproc)" -n 1 clang-tidy -p build/windows --quiet \
                "${mingw_headers[@]/#/--extra-arg=-isystem}" 2>&1 |
            { grep -Ev '^[0-9]+ warnings? generated\.$' || true; }
        [[ ${PIPESTATUS[1]} -eq 0 ]]
    else
        echo "clang-tidy: the Windows files are left out (no MinGW-w64 build)"
    fi
}

cppcheck_stage() {
    echo "cppcheck"
    cppcheck --enable=warning,style,performance,portability --std=c++17 --library=googletest \
        --error-exitcode=1 --inline-suppr --quiet -I . --suppress=missingIncludeSystem \
        pathsplit launcher dosbox host program main tests fuzz
}

for stage in "${stages[@]}"; do
    case $stage in
        layers) layers ;;
        format) format ;;
        tidy) tidy ;;
        cppcheck) cppcheck_stage ;;
    esac
done
