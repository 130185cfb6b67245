#!/usr/bin/env bash
# Screenshots of the Windows editor under Wine, for people to look at beside the Linux ones: the
# built bundle (tools/build.sh windows) in the Win32 editor host, at 100 and 200 %, light and
# dark, each taken from the Xvfb server's root window and by the host from the screen.
#   tools/windows/editor-screenshots.sh [OUT-FOLDER]   (default build/windows/screenshots)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/windows"
out="${1:-$build/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
host="$build/tools/editor-host-win/ostrel-editor-host-win.exe"
export OSTREL_WINEPREFIX="$build/wineprefix-gui"
# The host runs as Wine's own user: its documents folder is in the prefix.
docs="$OSTREL_WINEPREFIX/drive_c/users/$(id -un)/Documents/Quillworks Ostrel"
for look in "light 0 100" "dark 1 100" "light 0 200" "dark 1 200"; do
  set -- $look
  name="windows-editor-$1-$3"
  # The first run makes the prefix; the settings go in once it exists.
  [ -d "$OSTREL_WINEPREFIX/drive_c" ] || "$root/tests/windows/wine-in-xvfb.sh" \
    "$root/tools/wine/wine-run.sh" "$host" --bundle "Z:$build/Ostrel.vst3" --close >/dev/null
  mkdir -p "$docs"
  echo 1 >"$docs/.onboarded"
  echo "0 $2 $2 $3 1" >"$docs/ui.cfg"  # the references' lettering: Cyrillic light, Latin dark
  OSTREL_ROOT_SHOT="$out/$name-root.png" OSTREL_ROOT_SHOT_AT=6 \
    "$root/tests/windows/wine-in-xvfb.sh" "$root/tools/wine/wine-run.sh" "$host" \
    --bundle "Z:$build/Ostrel.vst3" --wait 1 --shot "Z:$out/$name.png" --wait 6
done
ls "$out"
