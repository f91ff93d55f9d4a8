#!/usr/bin/env bash
# Builds mklaunch and does what a DOSBox user does: a scratch folder stands
# for the folder mounted as drive C: (mount c ~/dos), and in its MENU folder
# mklaunch writes PROCESS.BAT for C:\ART\LOGO.ANS. Shows the script, CR LF
# line ends as ^M.
source "$(dirname "$0")/setup.sh"
program=$PWD/build/mklaunch
dos=$(mktemp -d)
trap 'rm -rf "$dos"' EXIT
mkdir -p "$dos/MENU" "$dos/ART"
status=0
(cd "$dos/MENU" && "$program" -m "C:$dos" 'C:\ART\LOGO.ANS') || status=$?
echo "mklaunch -m C:$dos 'C:\\ART\\LOGO.ANS', in $dos/MENU: exit status $status"
echo "MENU/PROCESS.BAT:"
cat -v "$dos/MENU/PROCESS.BAT"
