#!/usr/bin/env bash
# Sets up, builds, installs the application bundle into build/bundle and starts QuorvaneNX
# through the bundle's launcher on the demo data. Without a display it runs headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/configure.sh" -DQV_BUILD_TESTS=ON
cmake --install "$root/build" --prefix "$root/build/bundle" >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
fi
exec "$root/build/bundle/Quorvane.app/Contents/MacOS/AppBundleExe" -CorvaskExe=QV2HD_Exe "$@"
