#!/usr/bin/env bash
# Checks that the tests catch faults they are meant to catch: each mutation
# below is a one-line change that makes the program wrong. In a scratch
# copy of the tracked files, the suite (all but the package tests) first
# runs as it is and must pass; then each mutation is applied in turn, the
# tree built again and the suite run, and it must fail. Prints which tests
# caught each mutation; exits 1 if one survives. Not part of
# scripts/test.sh: run it after a change to the code or the tests the
# mutations touch. Expects what scripts/test.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

# file @@ the line as it stands (a fixed string) @@ what it becomes
mutations=(
    "host/posix/posix_host.cpp@@        identity_of(status) == identity) {@@        (identity_of(status) == identity || true)) {"
    "program/script_output.cpp@@        status.size == length) {@@        (status.size == length || true)) {"
    "dosbox/dosbox_rules.h@@                                                  {\"-size\", true}, {\"-label\", true},@@                                                  {\"-size\", true},"
    "dosbox/dosbox_config.cpp@@            (line.front() == '%' && rules_.percent_starts_a_comment)) {@@            (line.front() == '%' && !rules_.percent_starts_a_comment)) {"
    "dosbox/dosbox_config.cpp@@            if (rest_.find_first_not_of(' ') == 0) quote_inside_a_word_ = true;@@"
    "dosbox/dos_target.cpp@@    if (!find_both_in_any_case(folder, name, matches, next, shared.next, error)) {@@    if (!find_both_in_any_case(folder, next, matches, name, shared.next, error)) {"
    "host/windows/windows_host.cpp@@    while (end > root && out[end - 1] == '/') out[--end] = '\\0';@@    while (end < root && out[end - 1] == '/') out[--end] = '\\0';"
    "host/windows/windows_host.cpp@@    if (ascii_upper(path[4]) == 'U' && ascii_upper(path[5]) == 'N' && ascii_upper(path[6]) == 'C' &&@@    if (path[4] == 'U' && path[5] == 'N' && path[6] == 'C' &&"
    "host/windows/wide.cpp@@            if (*c == L'/') *c = L'\\\\';@@"
    "dosbox/dos_target.cpp@@              ((listed == FileKind::kLink || listed == FileKind::kMissing) &&@@              ((listed == FileKind::kLink) &&"
    "host/windows/windows_host.cpp@@    const bool same = file_number_of(handle, number) && number == identity.number &&@@    const bool same = file_number_of(handle, number) && number != identity.number &&"
    "host/windows/windows_host.cpp@@        !volume_of(folder, information.identity.device)) {@@        !volume_of(folder, information.identity.device) || (information.identity.device = 7) == 0) {"
    "dosbox/listing.h@@        count = 0;@@"
    "program/drive_sources.cpp@@    if (aside && (!read || here.exists)) into.clear();@@    if (aside && (!read && here.exists)) into.clear();"
    "host/posix/posix_host.cpp@@    return seed != 0 ? seed : 1;@@    abort();"
    "host/posix/posix_host.cpp@@    if (is_working_folder(folder)) return carry_attributes_at(like, fd, file);@@    if (is_working_folder(folder)) return carry_attributes_by_path(folder, like, fd, file);"
    "program/drive_sources.cpp@@    read.clear();@@"
    "host/posix/posix_host.cpp@@    identity = identity_of(status);@@"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z | xargs -0 cp --parents -t "$scratch"
cmake -S "$scratch" -B "$scratch/build" -DMKLAUNCH_WERROR=ON -DMKLAUNCH_DISTCHECK=OFF \
    -DMKLAUNCH_REQUIRE_TEST_TOOLS=ON > "$scratch/configure.log"

# Builds the scratch tree and runs the suite; the names of the failed tests
# go to the file given.
suite() {
    local failed=$1
    cmake --build "$scratch/build" -j"$(nproc)" > "$scratch/build.log" 2>&1 || {
        echo "(the build failed)" > "$failed"
        return 1
    }
    (cd "$scratch/build" && ctest -j"$(nproc)" -LE package --output-on-failure \
        > "$scratch/ctest.log" 2>&1) && return 0
    sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Failed)$/\1/p' "$scratch/ctest.log" > "$failed"
    return 1
}

echo "== the suite as it is"
if ! suite "$scratch/failed"; then
    tail -n 60 "$scratch/ctest.log" >&2
    cat "$scratch/failed" >&2
    echo "the suite fails without a mutation" >&2
    exit 1
fi

survivors=0
for mutation in "${mutations[@]}"; do
    file=${mutation%%@@*}
    rest=${mutation#*@@}
    line=${rest%%@@*}
    replacement=${rest#*@@}
    target=$scratch/$file
    cp "$target" "$scratch/original"
    LINE=$line REPLACEMENT=$replacement perl -0pi -e \
        's/^\Q$ENV{LINE}\E\n/$ENV{REPLACEMENT} eq "" ? "" : "$ENV{REPLACEMENT}\n"/me' "$target"
    if cmp -s "$target" "$scratch/original"; then
        echo "$file: the line to mutate is not there: $line" >&2
        exit 1
    fi
    echo "== $file: ${line#"${line%%[! ]*}"}"
    if suite "$scratch/failed"; then
        echo "   SURVIVED: no test fails"
        survivors=$((survivors + 1))
    elif grep -q '^(the build failed)$' "$scratch/failed"; then
        # A mutation the compiler refuses tests nothing.
        tail -n 20 "$scratch/build.log" >&2
        echo "$file: the mutated tree does not build" >&2
        exit 1
    else
        sed 's/^/   caught by /' "$scratch/failed"
    fi
    cp "$scratch/original" "$target"
done
if ((survivors > 0)); then
    echo "$survivors mutation(s) survived" >&2
    exit 1
fi
echo "every mutation was caught"
