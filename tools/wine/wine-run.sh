#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine in a prefix of its own, kept beside the build
# tree that holds the program (made on first use), so no test touches the user's ~/.wine.
#   tools/wine/wine-run.sh PROGRAM.exe [ARGS...]
# OSTREL_WINEPREFIX overrides the prefix; "--stop" ends that prefix's Wine server.
set -euo pipefail
program="${1:?usage: $0 PROGRAM.exe [ARGS...] | --stop}"

prefix_for() {
  local dir
  dir="$(cd "$(dirname "$1")" && pwd)"
  # The build tree is the nearest folder above the program that holds CMakeCache.txt.
  while [ "$dir" != "/" ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir="$(dirname "$dir")"; done
  [ "$dir" = "/" ] && dir="$(cd "$(dirname "$1")" && pwd)"
  echo "$dir/wineprefix"
}

wine_loader() {
  if command -v wine64 >/dev/null 2>&1; then echo wine64
  elif [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64
  else echo wine; fi
}

export WINEDEBUG="${WINEDEBUG:--all}"
# The tests' scratch folders as Windows paths: Wine's drive Z: is the Linux root.
tmp="${TMPDIR:-/tmp}"
export OSTREL_WINDOWS_TMP="${OSTREL_WINDOWS_TMP:-Z:${tmp//\//\\}}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ "$program" = "--stop" ]; then
  export WINEPREFIX="${OSTREL_WINEPREFIX:-$(prefix_for "${2:?build folder}/CMakeCache.txt")}"
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
  exit 0
fi
export WINEPREFIX="${OSTREL_WINEPREFIX:-$(prefix_for "$program")}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # One boot per prefix; parallel tests wait for the first.
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wineserver -w || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$(wine_loader)" "$program" "${@:2}"
