#!/usr/bin/env bash
# Cross-builds the editor's drawing libraries (cairo, pixman, FreeType, libpng) static for
# x86_64-w64-mingw32 from Debian's own source packages, the same versions as the Linux build links.
# Built once into build/windows-libs/<versions>/ and reused while those versions stand.
#   tools/windows/cross-libs.sh [--prepare]   prints the install prefix on its last line
#   --prepare only makes sure apt can fetch source packages (run by tools/install-deps.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
triple=x86_64-w64-mingw32

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# Source package and the binary package whose installed version the Linux build uses.
packages=(cairo:libcairo2 pixman:libpixman-1-0 freetype:libfreetype6 libpng1.6:libpng16-16)

# apt-get source needs deb-src entries. They are derived from the machine's own deb822 sources,
# so the repository never names a mirror.
ensure_source_entries() {
  apt-cache showsrc pixman >/dev/null 2>&1 && apt-cache showsrc pixman 2>/dev/null | grep -q '^Package:' && return 0
  local out=/etc/apt/sources.list.d/ostrel-deb-src.sources tmp
  tmp="$(mktemp)"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$f" = "$out" ] && continue
    # Each stanza that offers binaries gets a twin that offers sources.
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
           gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$tmp"
  done
  if [ ! -s "$tmp" ]; then
    rm -f "$tmp"
    echo "cross-libs: no deb822 sources under /etc/apt/sources.list.d to derive deb-src entries from" >&2
    exit 1
  fi
  "${sudo_cmd[@]}" install -m 0644 "$tmp" "$out"
  rm -f "$tmp"
  "${sudo_cmd[@]}" apt-get update -q >/dev/null
}

ensure_source_entries
[ "${1:-}" = "--prepare" ] && exit 0

versions=()
for entry in "${packages[@]}"; do
  src="${entry%%:*}" bin="${entry##*:}"
  v="$(dpkg-query -W -f='${source:Version}' "$bin")"
  versions+=("$src=$v")
done
# The recipe (this script) is part of the key: a changed switch builds afresh.
tag="$( (printf '%s\n' "${versions[@]}"; cat "$0") | sha1sum | cut -c1-12)"
base="$root/build/windows-libs/$tag"
prefix="$base/prefix"
stamp="$prefix/.built"
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

rm -rf "$base"
mkdir -p "$base/src" "$prefix"
# Built files, not the tree's sources: the format check leaves the folder out.
touch "$root/build/windows-libs/.build-tree"
log="$base/build.log"
jobs="$(nproc)"
upstream() { local v="${1#*:}"; echo "${v%-*}"; }
# The exact Debian revision the Linux build links when the archive still has it, else the newest
# revision of the same upstream release.
fetch() { # source package, installed version
  local src="$1" want="$2" got
  if ! apt-get source -q --download-only "$src=$want" >>"$log" 2>&1; then
    got="$(apt-cache showsrc "$src" | awk '/^Version:/ { print $2 }' | sort -V | tail -1)"
    if [ "$(upstream "$got")" != "$(upstream "$want")" ]; then
      echo "cross-libs: no source of $src $(upstream "$want") in the archive" >&2
      exit 1
    fi
    apt-get source -q --download-only "$src=$got" >>"$log" 2>&1 || true
  fi
  # A mirror may lack the Debian diff of a 1.0-format package; the upstream tarball (checked
  # against the signed .dsc by apt) is then built as released.
  local dsc
  dsc="$(ls "$src"_*.dsc | head -1)"
  if ! dpkg-source -x "$dsc" >>"$log" 2>&1; then
    local orig
    orig="$(ls "$src"_*.orig.tar.* | grep -v -e '-[a-z0-9]*\.tar' -e '\.asc$' | head -1)"
    [ -n "$orig" ] || { echo "cross-libs: could not fetch $src, see $log" >&2; exit 1; }
    tar -xf "$orig"
    echo "cross-libs: $src built from its upstream tarball $orig" >>"$log"
  fi
}
(
  cd "$base/src"
  for v in "${versions[@]}"; do
    fetch "${v%%=*}" "${v#*=}"
  done
)

mingw_root="/usr/$triple"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH=
export CPPFLAGS="-I$prefix/include -I$mingw_root/include"
export LDFLAGS="-L$prefix/lib -L$mingw_root/lib"
# No fortified string calls: they would need libssp, which the one-DLL module does not carry.
export CFLAGS="-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=0"
# zlib comes from libz-mingw-w64-dev; its .pc lives outside our prefix.
mkdir -p "$prefix/lib/pkgconfig"
cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
prefix=$mingw_root
libdir=$mingw_root/lib
includedir=$mingw_root/include
Name: zlib
Description: zlib from libz-mingw-w64-dev
Version: 1.2.13
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF

common=(--host="$triple" --prefix="$prefix" --enable-static --disable-shared)
# Debian's patches touch configure.ac and Makefile.am, which its own build regenerates with
# autoreconf. The released configure scripts are used here: the generated files are marked newer
# than their inputs so make does not try to run automake.
settle() {
  find . -name aclocal.m4 -exec touch {} +
  sleep 1
  find . \( -name configure -o -name config.h.in -o -name Makefile.in \) -exec touch {} +
}
build() { # dir, configure switches...
  local dir="$1"; shift
  (cd "$base/src/$dir" && settle && ./configure "${common[@]}" "$@" && make -j "$jobs" && make install) >>"$log" 2>&1 \
    || { echo "cross-libs: building $dir failed, see $log" >&2; exit 1; }
}
srcdir() { find "$base/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" -printf "%f\n" | head -1; }

build "$(srcdir libpng1.6)"
build "$(srcdir freetype)" --with-zlib=yes --with-bzip2=no --with-png=no --with-harfbuzz=no \
  --with-brotli=no
build "$(srcdir pixman)" --disable-gtk --disable-libpng
cairo_dir="$(srcdir cairo)"
(
  # Built as a static library, cairo leaves out its DllMain (the only place that sets up its
  # Windows mutexes); the graphics layer calls that set-up itself before cairo's first use.
  cd "$base/src/$cairo_dir" && settle &&
    CFLAGS="$CFLAGS -DCAIRO_WIN32_STATIC_BUILD=1" ./configure "${common[@]}" --enable-ft=yes --enable-fc=no --enable-xlib=no --enable-xcb=no \
      --enable-gobject=no --enable-interpreter=no --enable-trace=no --enable-script=no \
      --enable-ps=no --enable-pdf=no --enable-svg=no --enable-win32=yes --enable-win32-font=no \
      --enable-png=yes &&
    make -C src -j "$jobs" && make -C src install
) >>"$log" 2>&1 || { echo "cross-libs: building cairo failed, see $log" >&2; exit 1; }

echo "${versions[*]}" >"$stamp"
echo "$prefix"
