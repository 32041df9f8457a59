#!/usr/bin/env bash
# Builds with ThreadSanitizer into build-tsan/ and runs the tests of one label (default: porting,
# the threaded porting-layer tests, which is what the test command runs). Only the test folders
# of that label are built for it; another label builds the whole tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
label=${1:-porting}
export QV_BUILD_DIR=$root/build-tsan
if [ "$label" = porting ]; then
  export QV_BUILD_TARGETS="tests/VRK3/all tests/Compat/CoreFoundation/all tests/Compat/Miles/all"
fi
"$root/tools/setup.sh"
"$root/tools/configure.sh" -DQV_SANITIZE_THREAD=ON -DQV_BUILD_TESTS=ON
cd "$QV_BUILD_DIR"
# Under an X server of its own: the X11 cases (registered with SDL's x11 driver) run too, where
# real window-system events reach the translator, and no window opens on the user's display.
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest -L "$label" -j "$(nproc)" --output-on-failure --timeout 600
