#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests that need a display run under Xvfb; SDL uses its
# offscreen video and dummy audio drivers in every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/configure.sh" -DQV_BUILD_TESTS=ON

cd "${QV_BUILD_DIR:-$root/build}"
jobs=$(nproc)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest -j "$jobs" --output-on-failure --timeout 600 "$@"
fi
exec ctest -j "$jobs" --output-on-failure --timeout 600 "$@"
