#!/usr/bin/env bash
# Links Quorvane2Prevel once more with link-time optimisation, from the fat objects a Release build
# with QV_LTO keeps, and -Werror=odr -Werror=lto-type-mismatch: the optimising link sees every
# unit's types, so two definitions of one name that differ (a legacy header that overlays a shared
# one while a compiled-once unit still sees the shared one) fail it, naming the type. The program's
# own plain link cannot see them. Information for a legacy change; it builds the program first.
#
#   bash tools/odr.sh [build folder]      (default: $QV_BUILD_DIR or build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${QV_BUILD_DIR:-$root/build}}
ninja -C "$build" -j3 Quorvane2Prevel >/dev/null
command=$(ninja -C "$build" -t commands Quorvane2Prevel | tail -1)
case "$command" in
  *-ffat-lto-objects*|*"-fno-lto"*) ;;
  *) echo "odr: the build does not keep link-time objects (a Release build with QV_LTO=ON does)" >&2; exit 2 ;;
esac
mkdir -p "$build/odr"
# The same link, optimising, with GNU ld (GCC's plugin), into build/odr/.
command=${command//-fno-lto/-flto=auto -ffp-contract=off -Werror=odr -Werror=lto-type-mismatch}
command=${command//-fuse-ld=mold -Wl,--no-fork -Wl,--threads=1/}
command=${command//-o Quorvane2Prevel /-o odr/Quorvane2Prevel }
cd "$build"
if bash -c "$command"; then
  echo "odr: Quorvane2Prevel links with -flto -Werror=odr ($build/odr/Quorvane2Prevel)"
else
  echo "odr: the optimising link of Quorvane2Prevel failed (above: the name with two definitions)" >&2
  exit 1
fi
