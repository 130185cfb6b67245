#!/usr/bin/env bash
# The engine benchmark of the Linux tree and of the Windows tree (under Wine) in one run, one
# after the other, each turned into the README's table by tools/engine_bench_table.py.
#   tools/wine/bench_engine_both.sh [LINUX_BUILD_DIR] [WINDOWS_BUILD_DIR] [extra benchmark flags]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
linux="${1:-$root/build/release}"
windows="${2:-$root/build/windows}"
shift $(( $# > 2 ? 2 : $# ))
flags=("--benchmark_format=json" "$@")
scratch="$(mktemp -d "${TMPDIR:-/tmp}/ostrel-bench-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
"$linux/bench/bench_engine" "${flags[@]}" > "$scratch/linux.json" 2>/dev/null
"$root/tools/wine/wine-run.sh" "$windows/bench/windows/bench_engine.exe" "${flags[@]}" \
  > "$scratch/windows.json"
echo "== Linux (glibc)"
python3 "$root/tools/engine_bench_table.py" < "$scratch/linux.json"
echo
echo "== Windows (mingw-w64, under Wine)"
python3 "$root/tools/engine_bench_table.py" < "$scratch/windows.json"
