#!/usr/bin/env bash
# Reports what the builds cost: the size of each DOS program, with
# MKLAUNCH.COM by section, and the start-up cost of the host
# program against /bin/true, run by run in turn.
# A report, not a test: nothing here passes or fails on a figure.
source "$(dirname "$0")/setup.sh"

echo "== DOS programs (bytes)"
for program in build/MKLAUNCH.COM build/tests/KORVID.COM build/tests/SIMDOS.COM; do
    printf '%6d  %s\n' "$(stat -c %s "$program")" "$program"
done

echo "== MKLAUNCH.COM by kind (bytes, from build/MKLAUNCH.map; .bss is not in the file)"
# The image is one section; its input sections say what each piece is. A
# long name puts the address and size on the next line.
awk 'function hex(text,    value, i) {
         value = 0
         for (i = 3; i <= length(text); i++)
             value = value * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
         return value
     }
     /^ \.(text|rodata|data|bss)/ {
         kind = $1; sub(/^\./, "", kind); sub(/\..*/, "", kind)
         if (NF < 3) { getline; size = $2 } else { size = $3 }
         total[kind] += hex(size)
     }
     END { for (kind in total) printf "%6d  .%s\n", total[kind], kind }' build/MKLAUNCH.map | sort -k2

pairs=${PAIRS:-1000}
echo "== host start-up: $pairs runs of build/mklaunch, each paired with one of /bin/true"
echo "   (the drive read from a DOSBox configuration, as a user's run reads it)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
program=$PWD/build/mklaunch
mkdir "$scratch/ART"
printf '[sdl]\nfullscreen=false\n[autoexec]\nmount c %s\n' "$scratch" > "$scratch/dosbox.conf"
cd "$scratch"
# Microseconds from $EPOCHREALTIME ("seconds.micros").
micros() { local t=${1/./}; echo $((10#$t)); }
true_total=0
program_total=0
for ((i = 0; i < pairs; i++)); do
    t0=$EPOCHREALTIME
    /bin/true
    t1=$EPOCHREALTIME
    "$program" --conf dosbox.conf 'C:\ART\LOGO.ANS'
    t2=$EPOCHREALTIME
    true_total=$((true_total + $(micros "$t1") - $(micros "$t0")))
    program_total=$((program_total + $(micros "$t2") - $(micros "$t1")))
done
awk -v t="$true_total" -v p="$program_total" -v n="$pairs" 'BEGIN {
    printf "/bin/true %.0f us, mklaunch %.0f us a run: %.2f times /bin/true\n", t / n, p / n, p / t
}'
