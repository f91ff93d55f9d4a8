#!/usr/bin/env bash
# Reports what the builds cost: the size of each program, with
# MKLAUNCH.COM by section, and the time of the host program's common runs
# beside /bin/true and beside the floor (a small C program that makes the
# system calls a write over an old script cannot do without), each from a
# lean spawner, interleaved round by round, as minimum and median. Where
# Wine and the Windows build are there, mklaunch.exe beside an empty MinGW
# program under one wineserver.
# A report, not a test: nothing here passes or fails on a figure.
#   ROUNDS=N   rounds of each comparison (default 2000; 300 under Wine)
source "$(dirname "$0")/setup.sh"

rounds=${ROUNDS:-2000}
program=$PWD/build/mklaunch
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cc -O2 -o "$scratch/spawn" scripts/bench/spawn.c
cc -O2 -o "$scratch/floor" scripts/bench/floor.c
spawn=$scratch/spawn

echo "== sizes (bytes)"
for file in build/MKLAUNCH.COM build/tests/KORVID.COM build/tests/SIMDOS.COM build/mklaunch \
    build/mklaunch.exe; do
    [[ -f $file ]] && printf '%8d  %s\n' "$(stat -c %s "$file")" "$file"
done
echo "== MKLAUNCH.COM by kind (from build/MKLAUNCH.map; .bss is not in the file)"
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
     END { for (kind in total) printf "%8d  .%s\n", total[kind], kind }' build/MKLAUNCH.map |
    sort -k2

# A mounted folder C: with the working folder MENU (an old script in it)
# and ART; the user's own configuration in a home of its own; a 2-line
# configuration and a 25,000-line one; a mount whose root holds 100,000
# files.
dos=$scratch/dos
mkdir -p "$dos/MENU" "$dos/ART" "$scratch/home/.dosbox" "$scratch/wide/MENU" "$scratch/wide/ART"
printf '[autoexec]\nmount c %s\n' "$dos" > "$scratch/short.conf"
cp "$scratch/short.conf" "$scratch/home/.dosbox/dosbox-0.74-3.conf"
{
    printf '[sdl]\nfullscreen=false\n[autoexec]\nmount c %s\n' "$dos"
    for ((i = 0; i < 25000; i++)); do echo "echo line $i of the menu"; done
} > "$scratch/long.conf"
printf '[autoexec]\nmount c %s\n' "$scratch/wide" > "$scratch/wide.conf"
(cd "$scratch/wide" && seq -f 'F%06g.TXT' 100000 | xargs touch)
export HOME=$scratch/home
target='C:\ART\LOGO.ANS'
(cd "$dos/MENU" && "$program" "$target" && cd "$scratch/wide/MENU" &&
    "$program" --conf "$scratch/wide.conf" "$target")

# Where a run that reads the user's own configuration looks for each other
# DOSBox build's file, none of them there: each build's own file, and the
# folders that hold DOSBox-X's files of each version.
other_places=("$HOME/.config/dosbox/dosbox-staging.conf"
    "$HOME/.var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf"
    "$HOME/.config/dosbox-x/dosbox-x.conf" "$HOME/.config/dosbox-x/" "$HOME/.dosbox/")
echo "== host runs: $rounds rounds, each command once a round, in turn"
"$spawn" "$rounds" \
    /bin/true "$dos/MENU" /bin/true -- \
    "floor (C, the write's calls)" "$dos/MENU" "$scratch/floor" "$scratch/short.conf" "$dos" \
    "$dos/ART" -- \
    "write over an old script" "$dos/MENU" "$program" --conf "$scratch/short.conf" "$target" -- \
    "floor (C, the own configuration's)" "$dos/MENU" "$scratch/floor" \
    "$HOME/.dosbox/dosbox-0.74-3.conf" "$dos" "$dos/ART" "${other_places[@]}" -- \
    "the user's own configuration" "$dos/MENU" "$program" "$target" -- \
    "-o -" "$dos/MENU" "$program" --conf "$scratch/short.conf" -o - "$target" -- \
    "--version" "$dos/MENU" "$program" --version | tee "$scratch/host.txt"
echo "== the two runs against their floors (min, median)"
awk 'match($0, / min +[0-9.]+ us +median +[0-9.]+ us/) {
         name = substr($0, 1, RSTART - 1); sub(/ +$/, "", name)
         split(substr($0, RSTART, RLENGTH), f, " +")
         low[name] = f[3]; middle[name] = f[6]
     }
     function against(run, floor) {
         printf "%-34s %.3fx, %.3fx %s\n", run, low[run] / low[floor],
             middle[run] / middle[floor], floor
     }
     END {
         against("write over an old script", "floor (C, the write'"'"'s calls)")
         against("the user'"'"'s own configuration", "floor (C, the own configuration'"'"'s)")
     }' "$scratch/host.txt"
echo "== a configuration of 2 lines and of 25,000 (-o -)"
"$spawn" "$rounds" \
    "2 lines" "$dos/MENU" "$program" --conf "$scratch/short.conf" -o - "$target" -- \
    "25,000 lines" "$dos/MENU" "$program" --conf "$scratch/long.conf" -o - "$target"
echo "== a write where the mount's root holds 3 names, and 100,000"
"$spawn" $((rounds / 10)) \
    "3 names" "$dos/MENU" "$program" --conf "$scratch/short.conf" "$target" -- \
    "100,000 names" "$scratch/wide/MENU" "$program" --conf "$scratch/wide.conf" "$target"

wine=$(command -v wine || true)
mingw=$(command -v x86_64-w64-mingw32-gcc || true)
if [[ -n $wine && -n $mingw && -f build/mklaunch.exe ]]; then
    wine_rounds=${ROUNDS:-300}
    echo "== Windows, under one wineserver: $wine_rounds rounds"
    export MKLAUNCH_WINE_PREFIX=$scratch/wine WINEPREFIX=$scratch/wine WINEDEBUG=-all
    export TMPDIR=$WINEPREFIX/tmp
    unset DISPLAY WAYLAND_DISPLAY
    tests/support/wine.sh start
    printf 'int main(void) { return 0; }\n' > "$scratch/empty.c"
    "$mingw" -O2 -o "$scratch/empty.exe" "$scratch/empty.c"
    windows_dos="C:Z:${dos//\//\\}"
    exe=$PWD/build/mklaunch.exe
    (cd "$dos/MENU" && "$wine" "$exe" -m "$windows_dos" "$target") > /dev/null 2>&1
    "$spawn" "$wine_rounds" \
        "empty MinGW program" "$dos/MENU" "$wine" "$scratch/empty.exe" -- \
        "mklaunch.exe --version" "$dos/MENU" "$wine" "$exe" --version -- \
        "mklaunch.exe, a write" "$dos/MENU" "$wine" "$exe" -m "$windows_dos" \
        "$target"
    tests/support/wine.sh stop
fi
