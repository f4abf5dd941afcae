#!/usr/bin/env bash
# Prepares and stops the scratch wine prefix in which the Windows build runs.
#   wine.sh start WINE   creates the prefix on first use and starts a wine
#                        server that stays up while the tests run
#   wine.sh stop WINE    stops that server
# The caller sets WINEPREFIX (a folder of the build tree, owned by whoever
# runs the tests, root in CI), WINEDEBUG=-all and an empty DISPLAY, so wine
# neither prints its debug channels nor looks for a screen.
set -euo pipefail
action=$1
wine=$2
: "${WINEPREFIX:?WINEPREFIX must name the scratch prefix}"
server=$(dirname "$wine")/wineserver
[ -x "$server" ] || server=$(command -v wineserver || echo "$(dirname "$wine")/wineserver64")

case "$action" in
  start)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      rm -rf "$WINEPREFIX"
      mkdir -p "$WINEPREFIX"
      # wine reports the new prefix and the 32-bit parts it lacks on its
      # standard error; that noise belongs here, not in the tests' output.
      "$wine" wineboot --init < /dev/null > /dev/null 2>&1 || true
      "$server" -w < /dev/null > /dev/null 2>&1
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine could not set up the prefix $WINEPREFIX" >&2
        exit 1
      fi
    fi
    # A server that outlives each program saves every test its start-up;
    # it still ends by itself a minute after the last program, should the
    # stop step never run.
    # Its standard streams must not be the test runner's pipe, which the
    # runner would otherwise wait on until the server ends.
    "$server" -p60 < /dev/null > /dev/null 2>&1
    # Bring up wine's own services now (and bring a prefix left by another
    # wine version up to date), so that no test meets that start-up or its
    # messages.
    "$wine" wineboot < /dev/null > /dev/null 2>&1 || true
    ;;
  stop)
    "$server" -k 2> /dev/null || true
    ;;
  *)
    echo "usage: wine.sh start|stop WINE" >&2
    exit 2
    ;;
esac
