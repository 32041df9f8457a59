#!/usr/bin/env bash
# Builds everything with AddressSanitizer (with its leak check) and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test (or those of one label) under them, as the test command does:
# under Xvfb when there is no display, SDL on its offscreen and dummy drivers. Any report fails its
# test.
#
#   tools/asan.sh [label]
#   QV_JOBS=2 tools/asan.sh sim            build and test with 2 jobs (default: every core)
#   QV_BUILD_TARGETS="cpuplayer_tests cpu_match_driver cpu_match_driver_O0" tools/asan.sh cpuplayer
#                                          build only what the label's tests run
#   QV_ASAN_BUILD_DIR=/elsewhere tools/asan.sh    another build folder
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
label=${1:-}
jobs=${QV_JOBS:-$(nproc)}
"$root/tools/setup.sh"
build=${QV_ASAN_BUILD_DIR:-$root/build-asan}

# Configured as tools/configure.sh configures, built here to honour the job count.
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
export CCACHE_COMPILERCHECK=content
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DQV_SANITIZE_ADDRESS=ON -DQV_BUILD_TESTS=ON >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" ${QV_BUILD_TARGETS:+--target $QV_BUILD_TARGETS}

cd "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
args=(-j "$jobs" --output-on-failure --timeout 900)
if [ -n "$label" ]; then
  args+=(-L "$label")
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest "${args[@]}"
fi
exec ctest "${args[@]}"
