#!/usr/bin/env bash
# Lists every symbol the given shared libraries export, ELF shared objects
# (their dynamic symbol table, nm -D) or Windows DLLs (their export table,
# x86_64-w64-mingw32-objdump -p), into LIST, one "library: demangled name" a
# line, and fails on any that is not Vemora's own: everything must be in
# namespace vemora, type information, virtual tables and thunks of its
# classes included, besides the ELF version node (VEMORA_<n>).
#   check-exports.sh LIST LIBRARY...
set -euo pipefail
list=$1
shift
: >"$list"
bad=0
for library in "$@"; do
  case $library in
    *.dll)
      # The export table's name pointers: "[   3] _ZN6vemora...".
      mapfile -t symbols < <(x86_64-w64-mingw32-objdump -p "$library" |
        sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[\s*[0-9]*\] \(.*\)$/\1/p')
      ;;
    *)
      mapfile -t symbols < <(nm -D --defined-only --format=posix "$library" | awk '{ print $1 }' |
        sed 's/@.*//')
      ;;
  esac
  [ ${#symbols[@]} -gt 0 ] || { echo "$library exports nothing" >&2; bad=1; continue; }
  outside=0
  for symbol in "${symbols[@]}"; do
    # Mangled names in namespace vemora: _ZN6vemora (K, V, R or O first for
    # qualified members), or typeinfo, its name, vtable, VTT, construction
    # vtable, or a thunk, of something in it.
    if [[ $symbol =~ ^_Z(T[ISVTC]|T[hvc][n0-9_]*)?N[rVKRO]*6vemora ]] || [[ $symbol =~ ^VEMORA_[0-9]+$ ]]; then
      echo "$(basename "$library"): $(c++filt "$symbol")" >>"$list"
    else
      echo "$(basename "$library"): $(c++filt "$symbol")   <- outside vemora::" >>"$list"
      echo "   $(basename "$library") exports $(c++filt "$symbol") ($symbol), outside vemora::" >&2
      outside=$((outside + 1))
    fi
  done
  echo "   $(basename "$library"): ${#symbols[@]} symbols exported, $outside outside vemora::"
  [ "$outside" -eq 0 ] || bad=1
done
exit "$bad"
