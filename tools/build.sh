#!/usr/bin/env bash
# Configures and builds one tree: tools/build.sh release|asan|clang|windows
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_SANITIZE=OFF) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=Debug -DOSTREL_SANITIZE=ON -DOSTREL_BUILD_BENCH=OFF) ;;
  # The whole tree through a second compiler, to keep it portable; its tests are not run.
  clang)   flags=(-DCMAKE_BUILD_TYPE=Release -DOSTREL_SANITIZE=OFF
                  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  # The Windows x64 module with its editor and their tests, cross-built by mingw-w64 (run under
  # Wine); the editor's drawing libraries are cross-built once per version into build/windows-libs.
  windows)
    libs="$("$root/tools/windows/cross-libs.sh" | tail -1)"
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
           -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
           -DOSTREL_WINDOWS_LIBS="$libs" -DOSTREL_EDITOR=ON) ;;
  *) echo "usage: $0 release|asan|clang|windows" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" -G Ninja -DOSTREL_WERROR=ON "${flags[@]}" >/dev/null
cmake --build "$root/build/$kind" -j "$(nproc)"
