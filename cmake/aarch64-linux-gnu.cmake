# Cross build for 64-bit ARM (a phone's processor) with Debian's cross
# toolchain (crossbuild-essential-arm64) and the :arm64 development packages
# installed beside the native ones (scripts/test-aarch64.sh installs them).
# The programs run here under qemu's user-mode emulator, so ctest and the
# tests' discovery work as they do natively.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian's multiarch folders (/usr/lib/aarch64-linux-gnu, its cmake/ and
# pkgconfig/) hold the :arm64 libraries; the headers are shared in /usr/include.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the :arm64 packages")
# The cross toolchain's own folder first, then the multiarch folders above;
# programs (pkg-config, the emulator) are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# The :arm64 packages' libc (libc6:arm64) puts the loader at /lib, so qemu
# needs no -L prefix.
find_program(BW_QEMU_AARCH64 qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BW_QEMU_AARCH64})
