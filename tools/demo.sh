#!/usr/bin/env bash
# Installs what is missing, builds, installs the bundle into ~/.vst3 (replacing an older one) and
# renders a short phrase through the installed bundle into out/demo.wav, printing the host's view.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" release

built="$root/build/release/Ostrel.vst3"
dest="$HOME/.vst3/Ostrel.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$dest.new"
cp -R "$built" "$dest.new"
rm -rf "$dest"
mv "$dest.new" "$dest"
echo "== installed $dest"

host="$root/build/release/tools/ostrel-host"
phrase="48@0.25:0.45,55@0.75:0.45,60@1.25:0.45,63@1.75:0.45,67@2.25:1.2,60@2.25:1.2"
mkdir -p "$root/out"
echo "== the host's view of the installed plug-in"
"$host" --bundle "$dest" --info
echo "== demo"
"$host" --bundle "$dest" --render "$root/out/demo.wav" --seconds 4 --rate 48000 --notes "$phrase"
# A quick measurement of what was rendered: its length, peak and loudness.
if command -v sox > /dev/null; then
  echo "== measured"
  sox "$root/out/demo.wav" -n stat 2>&1 | grep -E "^(Length|Maximum amplitude|Minimum amplitude|RMS +amplitude)"
fi
