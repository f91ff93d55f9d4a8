#!/usr/bin/env bash
# Builds mklaunch, writes PROCESS.BAT for C:\ART\LOGO.ANS in a scratch
# folder and shows it, CR LF line ends as ^M.
source "$(dirname "$0")/setup.sh"
program=$PWD/build/mklaunch
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
(cd "$scratch" && "$program" 'C:\ART\LOGO.ANS') || status=$?
echo "exit status $status; $scratch/PROCESS.BAT:"
cat -v "$scratch/PROCESS.BAT"
