#!/usr/bin/env bash
# Runs the suite from the source archive where packagers run it: as root in
# a tree under a folder only root may enter (as /root is), and as an
# unprivileged user, each with a TMPDIR of its own that must be left empty.
# Expects build/ from scripts/test.sh (its source archive). The tests that
# build the tree again (label "package") ran as root there; they run again
# for the unprivileged user, who builds packages as packagers do.
set -euo pipefail
cd "$(dirname "$0")/.."
archive=$PWD/build/mklaunch-$(sed -n 's/^project(mklaunch VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt).tar.gz
jobs=$(nproc)

# suite DIR DISTCHECK [COMMAND PREFIX...]: unpacks the archive in DIR,
# builds it and runs its tests there, with DIR/tmp as TMPDIR; DISTCHECK
# (ON or OFF) says whether the package tests are among them.
suite() {
    local dir=$1 distcheck=$2
    shift 2
    tar -xzf "$archive" -C "$dir"
    mkdir -m 0700 "$dir/tmp"
    [[ $# -eq 0 ]] || chown -R "$(stat -c %u:%g "$dir")" "$dir"
    "$@" env TMPDIR="$dir/tmp" HOME="$dir" sh -c '
        cd "$0" && cmake -S mklaunch-* -B build -DMKLAUNCH_WERROR=ON -DMKLAUNCH_DISTCHECK="$2" \
            -DMKLAUNCH_REQUIRE_TEST_TOOLS=ON > configure.log &&
        cmake --build build -j"$1" > build.log &&
        cd build && ctest -j"$1" --output-on-failure' "$dir" "$jobs" "$distcheck"
    if [[ -n $(ls -A "$dir/tmp") ]]; then
        echo "left behind in TMPDIR:" >&2
        ls -A "$dir/tmp" >&2
        return 1
    fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 0755 "$scratch"  # the unprivileged user's folder lies in it

echo "== tests in a tree under a folder only its owner may enter"
mkdir -m 0700 "$scratch/private"
suite "$scratch/private" OFF

if [[ $(id -u) -eq 0 ]]; then
    echo "== tests as an unprivileged user"
    mkdir -m 0755 "$scratch/user"
    chown 65534:65534 "$scratch/user"
    suite "$scratch/user" ON setpriv --reuid=65534 --regid=65534 --clear-groups
else
    echo "== tests as an unprivileged user: already one ($(id -un)), so the run above was it"
fi
