# 32-bit x86 Linux with Debian's g++-i686-linux-gnu: no 128-bit integer, and floating point on
# the x87 unit, whose 80-bit long double the arithmetic tests compare against.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Statically linked: the programs then need neither the i386 C library installed on the host
# nor the 32-bit loader, and under qemu-i386 a dynamically linked program hangs as soon as it
# starts a thread or forks, while a static one does not.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

include("${CMAKE_CURRENT_LIST_DIR}/host-header-packages.cmake")

# Libraries that the cross packages do not hold (libcrypto) come from Debian's multiarch
# packages of the target (libssl-dev:i386), statically linked as everything here is (see
# ZelvanLibcrypto.cmake).
set(ZELVAN_MULTIARCH i386-linux-gnu)
set(ZELVAN_MULTIARCH_STATIC ON)

# A kernel with 32-bit support runs the programs itself. Some kernels have it switched off
# (ia32_emulation=0); there qemu-i386 runs them. The target's own loader, a 32-bit program
# that runs without arguments, tells which kind of kernel this is.
if(NOT DEFINED ZELVAN_I686_RUNS_NATIVELY)
  execute_process(COMMAND /usr/i686-linux-gnu/lib/ld-linux.so.2 --version
    RESULT_VARIABLE loader_result OUTPUT_QUIET ERROR_QUIET)
  if(loader_result EQUAL 0)
    set(ZELVAN_I686_RUNS_NATIVELY ON CACHE BOOL "This kernel runs 32-bit x86 programs")
  else()
    set(ZELVAN_I686_RUNS_NATIVELY OFF CACHE BOOL "This kernel runs 32-bit x86 programs")
  endif()
endif()
if(NOT ZELVAN_I686_RUNS_NATIVELY)
  find_program(ZELVAN_QEMU_I386 qemu-i386 REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZELVAN_QEMU_I386})
endif()
