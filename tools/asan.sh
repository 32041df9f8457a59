#!/usr/bin/env bash
# Builds everything with AddressSanitizer (with its leak check) and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test (or those of one label) under them, as the test command does:
# under Xvfb when there is no display, SDL on its offscreen and dummy drivers. Any report fails its
# test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
label=${1:-}
"$root/tools/setup.sh"
export QV_BUILD_DIR=$root/build-asan
"$root/tools/configure.sh" -DQV_SANITIZE_ADDRESS=ON -DQV_BUILD_TESTS=ON

cd "$QV_BUILD_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
args=(-j "$(nproc)" --output-on-failure --timeout 900)
if [ -n "$label" ]; then
  args+=(-L "$label")
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest "${args[@]}"
fi
exec ctest "${args[@]}"
