#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine on an Xvfb server of its own, in a Wine prefix
# kept for window tests (tests that share it hold ctest's "wine-gui" lock), and ends that
# prefix's Wine server and the X server afterwards, so the next test's desktop starts clean.
# Programs that share the prefix take turns (a lock beside it).
#   tests/windows/wine-in-xvfb.sh WINE-RUN PROGRAM.exe [ARGS...]
# WINE-RUN is the build's Wine runner (tools/wine/wine-run.sh). With OSTREL_ROOT_SHOT=FILE.png
# the X server's whole screen is also taken OSTREL_ROOT_SHOT_AT seconds (default 5) after start.
set -uo pipefail
runner="${1:?usage: $0 WINE-RUN PROGRAM.exe [ARGS...]}"
program="${2:?usage: $0 WINE-RUN PROGRAM.exe [ARGS...]}"
shift 2

build="$(cd "$(dirname "$program")" && pwd)"
while [ "$build" != "/" ] && [ ! -f "$build/CMakeCache.txt" ]; do build="$(dirname "$build")"; done
export OSTREL_WINEPREFIX="${OSTREL_WINEPREFIX:-$build/wineprefix-gui}"

mkdir -p "$(dirname "$OSTREL_WINEPREFIX")"
exec 8>"$OSTREL_WINEPREFIX.turn"
flock 8
scratch="$(mktemp -d /tmp/ostrel-wine-xvfb-XXXXXX)"
xvfb_pid=""
cleanup() {
  WINEPREFIX="$OSTREL_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and tells us its number.
Xvfb -displayfd 3 -screen 0 "${OSTREL_XVFB_SCREEN:-3200x1600x24}" -nolisten tcp -noreset \
  3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.05
done
if [ ! -s "$scratch/display" ]; then
  echo "wine-in-xvfb: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -1 "$scratch/display")"
# A Wine server left over from an earlier run would keep its desktop on a display now gone.
WINEPREFIX="$OSTREL_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
shot_pid=""
if [ -n "${OSTREL_ROOT_SHOT:-}" ]; then
  (sleep "${OSTREL_ROOT_SHOT_AT:-5}" && import -display "$DISPLAY" -window root "$OSTREL_ROOT_SHOT") &
  shot_pid=$!
fi
"$runner" "$program" "$@"
rc=$?
[ -n "$shot_pid" ] && wait "$shot_pid"
exit $rc
