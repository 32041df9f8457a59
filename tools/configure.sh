#!/usr/bin/env bash
# Configures and builds the tree into build/ (Release, no debug info, ccache, Ninja).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}

# A fresh clone in another folder still hits the cache: paths are made relative to the root.
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
export CCACHE_COMPILERCHECK=content

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  "$@" >/dev/null
# QV_BUILD_TARGETS may name the targets (or "<folder>/all") to build instead of everything.
# shellcheck disable=SC2086
cmake --build "$build" -j "$(nproc)" ${QV_BUILD_TARGETS:+--target $QV_BUILD_TARGETS}
