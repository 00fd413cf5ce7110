# 64-bit Arm Linux with Debian's g++-aarch64-linux-gnu; programs and tests run under
# qemu-aarch64, which finds the target's C library through -L. Here long double is a 128-bit
# format, so nothing of the x87 unit's 80-bit format is available to lean on.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

include("${CMAKE_CURRENT_LIST_DIR}/host-header-packages.cmake")

# Libraries that the cross packages do not hold (libcrypto) come from Debian's multiarch
# packages of the target (libssl-dev:arm64), under this triplet (see ZelvanLibcrypto.cmake).
set(ZELVAN_MULTIARCH aarch64-linux-gnu)

# The cross loader must load the cross C library beside it: the ld.so cache would hand it the
# multiarch libc6:arm64 when that is installed too, a different build of it, and then a program
# hangs as soon as it starts a thread. The library path is searched before the cache; the
# multiarch folder after the cross one, for the libraries that only it holds.
find_program(ZELVAN_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZELVAN_QEMU_AARCH64} -L /usr/aarch64-linux-gnu
    -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib:/usr/lib/aarch64-linux-gnu)
