#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests that need a display run under Xvfb; SDL uses its
# offscreen video and dummy audio drivers in every test. With QV_WERROR=1 a compiler warning
# fails the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
# QV_WERROR=1 makes every compiler warning an error; otherwise warnings stay warnings.
if [ "${QV_WERROR:-0}" = 1 ]; then werror=ON; else werror=OFF; fi
"$root/tools/configure.sh" -DQV_BUILD_TESTS=ON -DQV_WARNINGS_AS_ERRORS=$werror

cd "${QV_BUILD_DIR:-$root/build}"
jobs=$(nproc)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest -j "$jobs" --output-on-failure --timeout 600 "$@"
fi
exec ctest -j "$jobs" --output-on-failure --timeout 600 "$@"
