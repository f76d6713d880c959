#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those that are missing,
# so a second run needs no network and takes no time. Packages given as
# arguments are installed with them (scripts/test-aarch64.sh gives its own).
set -euo pipefail
PACKAGES=(build-essential cmake ninja-build pkg-config
  libbullet-dev libsdl2-dev libopenal-dev libcurl4-openssl-dev nlohmann-json3-dev
  libstb-dev libcpp-httplib-dev libepoxy-dev libjpeg-dev libsqlite3-dev libgtest-dev libgmock-dev
  libbenchmark-dev libgles-dev libegl-dev fonts-dejavu-core xvfb xauth
  clang libclang-rt-14-dev)  # clang: the fuzz build (scripts/fuzz.sh)
PACKAGES+=("$@")
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
