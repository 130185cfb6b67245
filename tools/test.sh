#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer trees and runs every test in both,
# and builds the tree with Clang too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"

"$root/tools/build.sh" release
"$root/tools/build.sh" asan
echo "== build (Clang)"
"$root/tools/build.sh" clang

jobs="$(nproc)"
echo "== tests (release)"
ctest --test-dir "$root/build/release" --output-on-failure -j "$jobs"
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
# A real host cannot load a sanitized module; those tests run in the release tree only.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs" -LE realhost

# ---- Windows x64 (cross-built with mingw-w64, run under Wine in a prefix of its own) ----
# The module, the Windows host and the tests that need no window; the render is compared with the
# release tree's. Wine's processes of that prefix are ended afterwards.
echo "== build (Windows x64)"
"$root/tools/build.sh" windows
echo "== tests (Windows x64 under Wine)"
windows_status=0
# The source checks (layers, format) look at the same files as in the release tree: not again.
ctest --test-dir "$root/build/windows" --output-on-failure -j "$jobs" --timeout 600 \
  -LE 'layers|format' || windows_status=$?
"$root/tools/wine/wine-run.sh" --stop "$root/build/windows"
exit "$windows_status"
