# Header-only libraries that no target system has a package of: the host's copies serve. The
# host's own packages name /usr/include as their folder, and there the host's C library headers
# would shadow the target's; so each gets a package made here whose folder holds links to its
# own headers only. find_package() then finds these first, through <name>_DIR.
function(zelvan_host_header_package package target)
  set(dir "${CMAKE_BINARY_DIR}/host-header-packages/${package}")
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS "/usr/include/${folder}")
      return()  # not installed: find_package() reports it as usual
    endif()
    file(MAKE_DIRECTORY "${dir}/include")
    file(CREATE_LINK "/usr/include/${folder}" "${dir}/include/${folder}" SYMBOLIC)
  endforeach()
  file(WRITE "${dir}/${package}Config.cmake"
    "if(NOT TARGET ${target})\n"
    "  add_library(${target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${dir}/include\")\n"
    "endif()\n")
  set(${package}_DIR "${dir}" CACHE PATH "The host's ${package} headers, alone" FORCE)
endfunction()

get_property(zelvan_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT zelvan_in_try_compile)
  zelvan_host_header_package(CLI11 CLI11::CLI11 CLI)
  zelvan_host_header_package(nlohmann_json nlohmann_json::nlohmann_json nlohmann)
endif()
