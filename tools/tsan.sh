#!/usr/bin/env bash
# Builds the tree with ThreadSanitizer into build-tsan/ and runs the tests of the given labels
# (default: porting). Not part of CI; the threaded tests run in about 15 s here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export QV_BUILD_DIR=$root/build-tsan
"$root/tools/configure.sh" -DQV_SANITIZE_THREAD=ON
cd "$QV_BUILD_DIR"
exec ctest -L "${1:-porting}" -j4 --output-on-failure
