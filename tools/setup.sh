#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, and nothing when it is all there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config mold
  libsdl2-dev libsdl2-image-dev zlib1g-dev libjpeg-dev libboost-dev
  libwebm-dev libvpx-dev libvorbis-dev libogg-dev libcpuid-dev
  libglew-dev rapidjson-dev libglm-dev libplist-dev
  libcurl4-openssl-dev libusb-1.0-0-dev libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libx11-dev libxtst6 libxtst-dev libgl1-mesa-dri libegl-mesa0 libegl1
  lua5.1 python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
