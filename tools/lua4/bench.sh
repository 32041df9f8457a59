#!/usr/bin/env bash
# Runs the Lua benchmarks (the language subset shared by Lua 4.0 and Lua 5.1) with our lua4 and
# with Debian's lua5.1, and prints each CPU time and the ratio lua4 / lua5.1 (best of seven runs).
# Build first in Release: bash tools/configure.sh (the default build type).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
lua4=${LUA4:-$root/build/src/Foreign/Lua/lua4}
lua51=${LUA51:-/usr/bin/lua5.1}
runs=${RUNS:-7}
[ -x "$lua4" ] || { echo "no lua4 at $lua4 (build first)" >&2; exit 1; }
[ -x "$lua51" ] || { echo "no lua5.1 at $lua51" >&2; exit 1; }

# CPU time (user + system) of one run, in seconds: steadier than wall time on a shared machine.
timefile=$(mktemp)
trap 'rm -f "$timefile"' EXIT
cputime() {
  /usr/bin/time -f "%U %S" -o "$timefile" "$@" >/dev/null 2>/dev/null
  awk '{print $1 + $2}' "$timefile"
}

# Best time of $runs runs of each interpreter, alternating between the two.
measure() {  # script -> sets t4 and t51
  t4=""; t51=""
  for _ in $(seq "$runs"); do
    local a b
    a=$(cputime "$lua4" "$1")
    b=$(cputime "$lua51" "$1")
    if [ -z "$t4" ] || [ "$(echo "$a < $t4" | bc -l)" = 1 ]; then t4=$a; fi
    if [ -z "$t51" ] || [ "$(echo "$b < $t51" | bc -l)" = 1 ]; then t51=$b; fi
  done
}

printf "%-10s %10s %10s %8s\n" benchmark lua4 lua5.1 ratio
status=0
for script in "$root"/tools/lua4/bench/*.lua; do
  name=$(basename "$script" .lua)
  out4=$("$lua4" "$script")
  out51=$("$lua51" "$script")
  if [ "$out4" != "$out51" ]; then
    echo "$name: outputs differ: lua4 '$out4', lua5.1 '$out51'" >&2
    status=1
  fi
  measure "$script"
  printf "%-10s %9.3fs %9.3fs %8.2f\n" "$name" "$t4" "$t51" "$(echo "$t4 / $t51" | bc -l)"
done
exit $status
