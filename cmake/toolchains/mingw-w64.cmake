# 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix); programs and tests run
# under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Statically linked, so that a program is one file: no libstdc++, libgcc or winpthread DLLs to
# ship beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

include("${CMAKE_CURRENT_LIST_DIR}/host-header-packages.cmake")

# wine64 itself rather than the wine launcher, which warns on every start that the 32-bit half
# is missing. The prefix lives in the build folder, so that a build never touches ~/.wine.
find_program(ZELVAN_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine REQUIRED)
find_program(ZELVAN_WINESERVER NAMES wineserver PATHS /usr/lib/wine /usr/lib64/wine REQUIRED)
set(ZELVAN_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine")
set(CMAKE_CROSSCOMPILING_EMULATOR /bin/sh "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh" ${ZELVAN_WINE}
                                  ${ZELVAN_WINESERVER} ${ZELVAN_WINE_PREFIX})
