# zelvan_libcrypto(): defines Zelvan::libcrypto, the library that gives SHA-256 on Linux. The
# host's own through pkg-config. A cross build takes Debian's multiarch package of its target
# (libssl-dev:arm64, libssl-dev:i386), whose Debian triplet the toolchain file names in
# ZELVAN_MULTIARCH; its headers are split between /usr/include/openssl and
# /usr/include/<triplet>/openssl, and neither /usr/include nor /usr/include/<triplet> may be
# put on the include path, where they would shadow the target's C library headers. So a folder
# made here holds links to those two folders' headers alone. ZELVAN_MULTIARCH_STATIC links the
# static library, for a build whose programs are statically linked.
function(zelvan_libcrypto)
  if(TARGET Zelvan::libcrypto)
    return()
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(ZELVAN_LIBCRYPTO REQUIRED IMPORTED_TARGET GLOBAL libcrypto)
    add_library(Zelvan::libcrypto ALIAS PkgConfig::ZELVAN_LIBCRYPTO)
    return()
  endif()
  if(NOT ZELVAN_MULTIARCH)
    message(FATAL_ERROR "This cross build names no Debian triplet (ZELVAN_MULTIARCH) to find libcrypto under")
  endif()
  set(common /usr/include/openssl)
  set(own "/usr/include/${ZELVAN_MULTIARCH}/openssl")
  if(ZELVAN_MULTIARCH_STATIC)
    set(library "/usr/lib/${ZELVAN_MULTIARCH}/libcrypto.a")
  else()
    set(library "/usr/lib/${ZELVAN_MULTIARCH}/libcrypto.so")
  endif()
  if(NOT EXISTS "${own}/configuration.h" OR NOT EXISTS "${common}/evp.h" OR NOT EXISTS "${library}")
    message(FATAL_ERROR "No libcrypto for ${ZELVAN_MULTIARCH}: bash tools/install-deps.sh --test")
  endif()
  set(headers "${CMAKE_BINARY_DIR}/multiarch-libcrypto/include/openssl")
  file(MAKE_DIRECTORY "${headers}")
  file(GLOB found "${common}/*.h" "${own}/*.h")
  foreach(header IN LISTS found)
    get_filename_component(name "${header}" NAME)
    file(CREATE_LINK "${header}" "${headers}/${name}" SYMBOLIC)
  endforeach()
  add_library(Zelvan::libcrypto UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Zelvan::libcrypto PROPERTIES
    IMPORTED_LOCATION "${library}"
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/multiarch-libcrypto/include")
  if(ZELVAN_MULTIARCH_STATIC)
    find_package(Threads REQUIRED)
    set_property(TARGET Zelvan::libcrypto APPEND PROPERTY INTERFACE_LINK_LIBRARIES
      Threads::Threads ${CMAKE_DL_LIBS})
  endif()
endfunction()
