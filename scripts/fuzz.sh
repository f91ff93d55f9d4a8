#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz/) and runs each for
# the given number of seconds (default 60), starting from the seed corpus.
# Fails on any crash, sanitizer report or broken property; the input that
# did it is kept in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CXX=clang++ cmake -S . -B build-fuzz -DMKLAUNCH_FUZZ=ON -DBUILD_TESTING=OFF -DMKLAUNCH_WERROR=ON
cmake --build build-fuzz -j"$(nproc)"
mkdir -p build-fuzz/artifacts

run_target() {
    local target=$1 seeds=$2
    local corpus log status=0
    corpus=$(mktemp -d)
    log=build-fuzz/artifacts/$target.log
    echo "== $target for ${seconds}s"
    "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix=build-fuzz/artifacts/"$target"- "$corpus" "$seeds" > "$log" 2>&1 ||
        status=$?
    rm -rf "$corpus"
    if ((status != 0)); then
        tail -n 40 "$log"
        echo "$target failed (status $status); the input is in build-fuzz/artifacts/" >&2
        return "$status"
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$log"
}

run_target split_path_fuzz fuzz/seeds/paths
run_target command_tail_fuzz fuzz/seeds/command_tails
run_target run_fuzz fuzz/seeds/paths
