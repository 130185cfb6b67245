#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format pkg-config git python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev libhwy-dev
  libcairo2-dev libfreetype-dev fonts-paratype fonts-dejavu-core
  libx11-dev libxtst-dev xvfb x11-utils sox
  ardour
  # The Windows x64 build and its tests under Wine; the editor's libraries from Debian's sources.
  mingw-w64 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
  libz-mingw-w64-dev dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The Windows build's drawing libraries come from Debian's source packages.
prepare_sources() { "$(dirname "$0")/windows/cross-libs.sh" --prepare; }
if [ ${#missing[@]} -eq 0 ]; then
  prepare_sources
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
prepare_sources
