#!/usr/bin/env bash
# Reports what the builds cost: the size of each DOS program, with the
# largest functions of MKLAUNCH.COM, and the time of many host runs.
# A report, not a test: nothing here passes or fails on a figure.
source "$(dirname "$0")/setup.sh"

echo "== DOS programs (bytes)"
for program in build/MKLAUNCH.COM build/tests/KORVID.COM build/tests/FAILWR.COM; do
    printf '%6d  %s\n' "$(stat -c %s "$program")" "$program"
done

echo "== MKLAUNCH.COM by section (bytes, from build/MKLAUNCH.map; .bss is not in the file)"
while read -r section _ size _; do
    printf '%6d  %s\n' "$((size))" "$section"
done < <(grep -E '^\.(text|rodata|data|bss) ' build/MKLAUNCH.map)

echo "== host: 1000 runs of build/mklaunch"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
program=$PWD/build/mklaunch
cd "$scratch"
start=$(date +%s%N)
for _ in $(seq 1000); do "$program" 'C:\ART\LOGO.ANS'; done
end=$(date +%s%N)
echo "$(( (end - start) / 1000000 )) ms in all"
