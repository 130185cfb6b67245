#!/usr/bin/env bash
# Checks the built Windows DLL:
# - no aligned vector move (vmovapd, vmovaps, vmovdqa*) of a stack slot: GCC does not keep the
#   32-byte stack alignment such a move needs on Windows, so one would fault on some call path;
# - only imports that every Windows has: KERNEL32, USER32, GDI32, SHELL32 and msvcrt.
#   tools/wine/check_dll.sh OBJDUMP DLL        (--self-test: the check catches a bad line)
set -euo pipefail

aligned_stack_moves() {
  grep -E '\svmov(apd|aps|dqa|dqa32|dqa64)\s' | grep -E '\(%(rsp|rbp)\)|\(%(rsp|rbp),' || true
}

if [ "${1:-}" = "--self-test" ]; then
  bad='   1400:	c5 fd 29 44 24 20    	vmovapd %ymm0,0x20(%rsp)'
  good='   1400:	c5 fd 11 44 24 20    	vmovupd %ymm0,0x20(%rsp)'
  heap='   1400:	c5 fd 29 00          	vmovapd %ymm0,(%rax)'
  [ -n "$(echo "$bad" | aligned_stack_moves)" ] || { echo "missed an aligned stack move"; exit 1; }
  [ -z "$(printf '%s\n%s\n' "$good" "$heap" | aligned_stack_moves)" ] || { echo "false alarm"; exit 1; }
  echo "self-test ok"
  exit 0
fi

objdump="${1:?usage: $0 OBJDUMP DLL}"
dll="${2:?usage: $0 OBJDUMP DLL}"
[ -f "$dll" ] || { echo "no DLL at $dll"; exit 1; }

status=0
moves="$("$objdump" -d --no-show-raw-insn "$dll" | aligned_stack_moves)"
if [ -n "$moves" ]; then
  echo "aligned vector moves of stack slots:"
  echo "$moves" | head -20
  status=1
else
  echo "no aligned vector move of a stack slot"
fi

imports="$("$objdump" -p "$dll" | sed -n 's/^\s*DLL Name: //p' | sort -u)"
echo "imports: $(echo $imports)"
while read -r name; do
  [ -z "$name" ] && continue
  case "$(echo "$name" | tr '[:lower:]' '[:upper:]')" in
    KERNEL32.DLL|USER32.DLL|GDI32.DLL|SHELL32.DLL|MSVCRT.DLL) ;;
    *) echo "unexpected import: $name"; status=1 ;;
  esac
done <<< "$imports"

exports="$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  awk '/^[[:space:]]*\[ *[0-9]+\]/{print $NF}' | sort | tr '\n' ' ')"
echo "exports: $exports"
[ "$exports" = "ExitDll GetPluginFactory InitDll " ] || { echo "exports are not exactly GetPluginFactory, InitDll, ExitDll"; status=1; }
exit $status
