#!/usr/bin/env bash
# Writes the demo data's model files with the project's model tool (build/pmxtool, built when
# missing): the two ship types (textured and lit, two levels of detail on the hull; the cruiser's
# skin as DXT1, its pools packed and its surface the team-coloured "hull") and the asteroid. The files are committed under data/; run this
# again after the model tool's output changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
if [ ! -x "$build/pmxtool" ]; then
  cmake --build "$build" -j 3 --target pmxtool
fi
tool="$build/pmxtool"
"$tool" ship "$root/data/Ship/Kestrel/Kestrel.pmx" --length 60
"$tool" ship "$root/data/Ship/Warden/Warden.pmx" --length 140 --format DXT1 --pack --surface hull
"$tool" box "$root/data/Resource/Asteroid/DemoRock/DemoRock.pmx" --half 40 30 50
