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
# :arm64 Bullet and glibc's own maths instead, with which the rides part
# from x86-64's (README); give it a BW_AARCH64_BUILD folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${BW_AARCH64_BUILD:-$root/build-aarch64}"
bullet="${BW_AARCH64_BULLET:-source}"
jobs="${BW_JOBS:-$(nproc)}"

# Debian's :arm64 development packages install beside the native ones
# (Multi-Arch: same), at the native packages' versions.
PACKAGES=(crossbuild-essential-arm64 qemu-user-static dpkg-dev xz-utils
  libsdl2-dev:arm64 libopenal-dev:arm64 libcurl4-openssl-dev:arm64 libjpeg-dev:arm64
  libsqlite3-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libstb-dev:arm64
  libcpp-httplib-dev:arm64 libepoxy-dev:arm64 libgles-dev:arm64 libegl-dev:arm64)
[ "$bullet" = system ] && PACKAGES+=(libbullet-dev:arm64)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "adding the arm64 architecture to dpkg"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO dpkg --add-architecture arm64
fi
./scripts/deps.sh "${PACKAGES[@]}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
toolchain="$root/cmake/aarch64-linux-gnu.cmake"

# Debian's source packages, fetched through a private source list (the
# machine's apt configuration stays as it is): `fetch PACKAGE VERSION DIR`.
apt="$build/sources/apt"
opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
      -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
fetch() {
  if [ ! -f "$apt/updated" ]; then
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache"
    local codename
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: $codename $codename-updates" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "" \
      "Types: deb-src" "URIs: http://deb.debian.org/debian-security" "Suites: $codename-security" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" > "$apt/parts/debian-src.sources"
    apt-get "${opts[@]}" update -qq
    touch "$apt/updated"
  fi
  mkdir -p "$3" && (cd "$3" && apt-get "${opts[@]}" source -qq --download-only "$1=$2" 2>&1 | grep -v unsandboxed || true)
  ls "$3"/*.dsc >/dev/null
}

# Physics the same as on x86-64 (README): Bullet without fused
# multiply-adds, and the five single-precision maths functions that glibc
# rounds otherwise on aarch64 taken from glibc's generic sources, which
# x86-64's libm runs.
prefix_args=()
if [ "$bullet" = source ]; then
  # Bullet, from Debian's source of the version the native build links:
  # Debian's :arm64 binary contracts a*b+c (GCC's default there). An Android
  # build compiles Bullet from source the same way.
  prefix="$build/bullet/prefix"
  if [ ! -f "$prefix/lib/pkgconfig/bullet.pc" ]; then
    version="$(dpkg-query -W -f='${source:Version}' libbullet-dev:amd64)"
    src="$build/bullet/src"
    if [ ! -d "$src/src/LinearMath" ]; then
      fetch bullet "$version" "$build/bullet/dl"
      rm -rf "$src"
      (cd "$build/bullet/dl" && dpkg-source -x --no-check ./*.dsc src >/dev/null && mv src "$src")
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
      -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null 2>&1
    cmake --build "$build/bullet/build" -j "$jobs" --target install >/dev/null
    echo "aarch64: built Bullet $version from source into $prefix"
  fi
  # acosf, asinf, atanf, atan2f and tanf from Debian's glibc source of the
  # native libc's version, linked into every program ahead of libm.
  libm="$build/libm/x86-rounding.o"
  if [ ! -f "$libm" ]; then
    version="$(dpkg-query -W -f='${source:Version}' libc6:amd64)"
    dl="$build/libm/dl"
    fetch glibc "$version" "$dl"
    flt=sysdeps/ieee754/flt-32
    files=(e_acosf e_asinf s_atanf e_atan2f s_tanf k_tanf s_sincosf_data)
    members=()
    for f in "${files[@]}"; do members+=("*/$flt/$f.c"); done
    tar -xJf "$dl"/glibc_*.orig.tar.xz -C "$dl" --wildcards "${members[@]}" "*/$flt/*.h" "*/sysdeps/generic/nan-high-order-bit.h"
    g="$(echo "$dl"/glibc-*/)"
    objs=()
    for f in "${files[@]}" wrappers; do
      c="$g/$flt/$f.c"
      [ "$f" = wrappers ] && c="$root/cmake/aarch64-libm/wrappers.c"
      aarch64-linux-gnu-gcc -O2 -ffp-contract=off -frounding-math -fno-math-errno -std=gnu11 -fPIC \
        -I"$root/cmake/aarch64-libm" -I"$g/$flt" -idirafter "$g/sysdeps/generic" -c "$c" -o "$dl/$f.o"
      objs+=("$dl/$f.o")
    done
    aarch64-linux-gnu-ld -r "${objs[@]}" -o "$libm"
    rm -rf "$dl"
    echo "aarch64: built glibc $version's generic acosf, asinf, atanf, atan2f and tanf into $libm"
  fi
  prefix_args=(-DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_EXE_LINKER_FLAGS="$libm")
else
  prefix_args=(-UCMAKE_PREFIX_PATH -DCMAKE_EXE_LINKER_FLAGS=)
fi

# Configured every time (a few seconds), so a folder follows BW_AARCH64_BULLET.
cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBW_BUILD_BENCH=OFF "${prefix_args[@]}" >/dev/null
read -r -a targets <<< "${BW_AARCH64_TARGETS:-}"
cmake --build "$build" -j "$jobs" ${targets[@]+--target "${targets[@]}"}

# The window tests need Mesa's renderer for the target; they run natively.
cd "$build"
# What qemu's user-mode emulator cannot do: start /proc/self/exe again (the
# audio output's probe child) or show the program's own memory map.
emulator='^(OutputBackend\..*|CodePages\..*)$'
echo "aarch64: leaving out what the emulator cannot serve: $emulator"
ctest --output-on-failure -j "$jobs" --timeout 1800 -LE window -E "$emulator" "$@"
