#!/bin/sh
# Windows programs under Wine for the tests, all in one Wine prefix for the
# test run, headless and quiet:
#   wine.sh start         make the prefix where it is new, and start its
#                         wineserver, which stays until stop
#   wine.sh stop          stop the wineserver
#   wine.sh run PROGRAM [ARGUMENT...]   run a Windows program
# The prefix is $MKLAUNCH_WINE_PREFIX. Where Wine is not installed, start
# and stop do nothing, and run says the test is skipped (or, where every
# test program is required, fails).
set -eu
: "${MKLAUNCH_WINE_PREFIX:?the prefix is not named}"
WINEPREFIX=$MKLAUNCH_WINE_PREFIX
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
# Wine keeps files of its own in TMPDIR, and leaves some there: they go in
# the prefix instead, never in the caller's.
TMPDIR=$WINEPREFIX/tmp
export TMPDIR
unset DISPLAY WAYLAND_DISPLAY

if ! command -v wine >/dev/null 2>&1; then
    case $1 in
        run)
            if [ "${MKLAUNCH_REQUIRE_TEST_TOOLS:-}" = 1 ]; then
                echo "wine is missing" >&2
                exit 1
            fi
            echo "[  SKIPPED ] wine is not installed"
            ;;
    esac
    exit 0
fi

case $1 in
    start)
        # Wine's helper processes keep the output of the command that
        # started them open for a while: they get none of the caller's.
        mkdir -p "$TMPDIR"
        # wineboot goes on making a new prefix after it returns, in
        # programs of its own (another wineboot, the services, the helpers
        # for the browser and the menus), and a program started meanwhile
        # now and then ends with status 1 before it runs, saying nothing.
        # So a new prefix is made with a server of its own, which is waited
        # for until it ends with the last of them. Wine saves the registry
        # as its server ends: a prefix without one is new.
        if [ ! -e "$WINEPREFIX/system.reg" ]; then
            wineboot -i >/dev/null 2>&1 </dev/null 9>&-
            wineserver -w >/dev/null 2>&1 </dev/null 9>&-
        fi
        # The tests' server comes next, kept for two minutes after its last
        # program, so that every run after uses it (stop ends it); one
        # already running for the prefix (status 2) serves as well.
        status=0
        wineserver -p120 >/dev/null 2>&1 </dev/null 9>&- || status=$?
        [ "$status" -eq 0 ] || [ "$status" -eq 2 ]
        wineboot -i >/dev/null 2>&1 </dev/null 9>&-
        ;;
    stop)
        wineserver -k >/dev/null 2>&1 </dev/null 9>&- || true
        ;;
    run)
        shift
        exec wine "$@"
        ;;
    *)
        echo "wine.sh: start, stop or run" >&2
        exit 2
        ;;
esac
