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
