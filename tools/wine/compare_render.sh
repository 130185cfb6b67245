#!/usr/bin/env bash
# Renders the demo phrase through the Linux module (a release tree) and through the Windows
# module under Wine (a Windows tree), at 32-bit float and with 64-bit processing, and fails
# unless the files are the same byte for byte.
#   tools/wine/compare_render.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR
# Exit code 77 (skipped) when the Linux tree has no bundle or host.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
linux="${1:?usage: $0 LINUX_BUILD_DIR WINDOWS_BUILD_DIR}"
windows="${2:?usage: $0 LINUX_BUILD_DIR WINDOWS_BUILD_DIR}"
if [ ! -x "$linux/tools/ostrel-host" ] || [ ! -f "$linux/Ostrel.vst3/Contents/x86_64-linux/Ostrel.so" ]; then
  echo "skipped: no Linux release tree at $linux (tools/build.sh release)"
  exit 77
fi
phrase="48@0.25:0.45,55@0.75:0.45,60@1.25:0.45,63@1.75:0.45,67@2.25:1.2,60@2.25:1.2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/ostrel-render-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
status=0
for kind in "" "--64bit"; do
  name="render${kind:+-64}"
  "$linux/tools/ostrel-host" --bundle "$linux/Ostrel.vst3" --render "$scratch/$name-linux.wav" \
    --seconds 4 --rate 48000 $kind --notes "$phrase" >/dev/null
  # Wine's drive Z: is the Linux root.
  "$root/tools/wine/wine-run.sh" "$windows/tools/ostrel-host.exe" --bundle "$windows/Ostrel.vst3" \
    --render "Z:${scratch//\//\\}\\$name-windows.wav" --seconds 4 --rate 48000 $kind \
    --notes "$phrase" >/dev/null
  if cmp -s "$scratch/$name-linux.wav" "$scratch/$name-windows.wav"; then
    echo "same samples: demo phrase ${kind:-32-bit} ($(stat -c %s "$scratch/$name-linux.wav") bytes)"
  else
    echo "DIFFERENT: demo phrase ${kind:-32-bit}"
    cmp "$scratch/$name-linux.wav" "$scratch/$name-windows.wav" | head -3 || true
    status=1
  fi
done
exit $status
