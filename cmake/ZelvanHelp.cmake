# zelvan_help_and_man_page(COMMAND SUMMARY text GENERATED var MAN_PAGE var)
# One text, usage.txt in the calling folder, is both the command's --help and its man page, so
# the two cannot drift apart. The help is compiled in: usage_text.h.in there becomes
# <folder>/usage_text.h under the folder named in GENERATED, with @ZELVAN_USAGE@ replaced by the
# text (reconfigured whenever it changes). The page, COMMAND.1 (its path in MAN_PAGE), is made
# at build time by the target COMMAND-man, with SUMMARY as its one-line description.
function(zelvan_help_and_man_page command)
  cmake_parse_arguments(ARG "" "SUMMARY;GENERATED;MAN_PAGE" "" ${ARGN})
  file(READ "${CMAKE_CURRENT_SOURCE_DIR}/usage.txt" ZELVAN_USAGE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS usage.txt)
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/generated")
  configure_file(usage_text.h.in "${generated}/${folder}/usage_text.h" @ONLY)

  set(man_page "${CMAKE_CURRENT_BINARY_DIR}/${command}.1")
  add_custom_command(
    OUTPUT "${man_page}"
    COMMAND "${CMAKE_COMMAND}" "-DHELP=${CMAKE_CURRENT_SOURCE_DIR}/usage.txt" "-DMAN=${man_page}"
            "-DVERSION=${PROJECT_VERSION}" "-DSOURCE=${folder}/usage.txt"
            "-DSUMMARY=${ARG_SUMMARY}" -P "${PROJECT_SOURCE_DIR}/cmake/help_to_man.cmake"
    DEPENDS usage.txt "${PROJECT_SOURCE_DIR}/cmake/help_to_man.cmake"
            "${PROJECT_SOURCE_DIR}/cmake/help_lines.cmake"
    COMMENT "Making the ${command} man page from its help text"
    VERBATIM)
  add_custom_target(${command}-man ALL DEPENDS "${man_page}")
  set(${ARG_GENERATED} "${generated}" PARENT_SCOPE)
  set(${ARG_MAN_PAGE} "${man_page}" PARENT_SCOPE)
endfunction()
