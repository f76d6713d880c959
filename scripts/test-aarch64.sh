#!/usr/bin/env bash
# Builds the game, its tools and tests for aarch64 (a phone's processor) into
# build-aarch64/ with Debian's cross toolchain, and runs the tests under
# qemu's user-mode emulator (the window tests stay native). Installs what is
# missing, as scripts/deps.sh does.
#
#   scripts/test-aarch64.sh [CTEST ARGS...]    e.g. -L 'riding|level'
#
# BW_AARCH64_TARGETS="a b ..." builds only those targets (CI builds the
# programs of the labels it runs). BW_AARCH64_BULLET=system links Debian's
# :arm64 Bullet instead of the one built here (its rides differ: README).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${BW_AARCH64_BUILD:-$root/build-aarch64}"
bullet="${BW_AARCH64_BULLET:-source}"
jobs="${BW_JOBS:-$(nproc)}"

./scripts/deps.sh

# Debian's :arm64 development packages install beside the native ones
# (Multi-Arch: same), at the native packages' versions.
PACKAGES=(crossbuild-essential-arm64 qemu-user-static dpkg-dev
  libsdl2-dev:arm64 libopenal-dev:arm64 libcurl4-openssl-dev:arm64 libjpeg-dev:arm64
  libsqlite3-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libstb-dev:arm64
  libcpp-httplib-dev:arm64 libepoxy-dev:arm64 libgles-dev:arm64 libegl-dev:arm64)
[ "$bullet" = system ] && PACKAGES+=(libbullet-dev:arm64)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
updated=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "adding the arm64 architecture to dpkg"
  $SUDO dpkg --add-architecture arm64
  $SUDO apt-get update -qq
  updated=1
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  ((updated)) || $SUDO apt-get update -qq
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
toolchain="$root/cmake/aarch64-linux-gnu.cmake"

# Bullet, from Debian's source of the version the native build links, built
# without fused multiply-adds: Debian's :arm64 binary contracts a*b+c (GCC's
# default there), so its steps differ from x86-64's and the recorded rides
# with them. An Android build compiles Bullet from source the same way.
prefix_args=()
if [ "$bullet" = source ]; then
  prefix="$build/bullet/prefix"
  if [ ! -f "$prefix/lib/pkgconfig/bullet.pc" ]; then
    version="$(dpkg-query -W -f='${source:Version}' libbullet-dev:amd64)"
    src="$build/bullet/src"
    if [ ! -d "$src/src/LinearMath" ]; then
      # A private source list: the machine's apt configuration stays as it is.
      apt="$build/bullet/apt"
      mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache" "$build/bullet/dl"
      printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
        "Suites: $(. /etc/os-release && echo "$VERSION_CODENAME")" "Components: main" \
        "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" > "$apt/parts/debian-src.sources"
      opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
            -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
      apt-get "${opts[@]}" update -qq
      (cd "$build/bullet/dl" && apt-get "${opts[@]}" source -qq "bullet=$version")
      rm -rf "$src"
      mv "$build/bullet/dl"/bullet-*/ "$src"
      rm -rf "$build/bullet/dl"
    fi
    # Debian's own options (debian/rules) for the single-precision core, as
    # static libraries; -O2 like Debian's build, and no contraction.
    cmake -S "$src" -B "$build/bullet/build" -G Ninja "${launcher[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DCMAKE_CXX_FLAGS="-ffp-contract=off" -DCMAKE_C_FLAGS="-ffp-contract=off" \
      -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
      -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
      -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
      -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
    cmake --build "$build/bullet/build" -j "$jobs" --target install >/dev/null
    echo "aarch64: built Bullet $version from source into $prefix"
  fi
  prefix_args=(-DCMAKE_PREFIX_PATH="$prefix")
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBW_BUILD_BENCH=OFF "${prefix_args[@]}"
fi
read -r -a targets <<< "${BW_AARCH64_TARGETS:-}"
cmake --build "$build" -j "$jobs" ${targets[@]+--target "${targets[@]}"}

# The window tests need Mesa's renderer for the target; they run natively.
cd "$build"
# Rides recorded on x86-64 part here: glibc's acosf, asinf, atanf, atan2f and
# tanf round otherwise on aarch64 (README). Run and shown, not failing.
differ='^(LevelFiles\.EveryShippedLevelIsFinishedByItsRecordedRide|RideAcrossProcessors\..*|RunClockTest\.TheShadowReplaysTheStoredBestRunToWhereItEnded|levelcheck)$'
# What qemu's user-mode emulator cannot do: start /proc/self/exe again (the
# audio output's probe child) or show the program's own memory map.
emulator='^(OutputBackend\..*|CodePages\..*)$'
echo "aarch64: the tests that part from x86-64 (README; not failing):"
ctest -j "$jobs" --timeout 1800 -LE window -R "$differ" "$@" | grep -E "Test +#|tests passed" || true
echo "aarch64: the rest (left out as beyond the emulator: $emulator):"
ctest --output-on-failure -j "$jobs" --timeout 1800 -LE window -E "$differ|$emulator" "$@"
