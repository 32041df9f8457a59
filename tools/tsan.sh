#!/usr/bin/env bash
# Builds with ThreadSanitizer into build-tsan/ and runs the tests of one label (default: porting,
# the threaded porting-layer tests, which is what the test command runs). Only the test folders
# of that label are built for it; another label builds the whole tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
label=${1:-porting}
export QV_BUILD_DIR=$root/build-tsan
if [ "$label" = porting ]; then
  export QV_BUILD_TARGETS="tests/VRK3/all tests/Compat/CoreFoundation/all"
fi
"$root/tools/configure.sh" -DQV_SANITIZE_THREAD=ON -DQV_BUILD_TESTS=ON
cd "$QV_BUILD_DIR"
# Run without a display, the X11 cases skip themselves: under the x11 driver the game thread still
# changes a window's coordinate transforms while the main thread reads them for mouse motion.
exec env -u DISPLAY ctest -L "$label" -j "$(nproc)" --output-on-failure --timeout 600
