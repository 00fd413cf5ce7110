# The Windows programs' version information and the installer that carries them.

# zelvan_licence_copyright(variable): the licence's copyright line, as Windows shows it for the
# programs and the installer.
function(zelvan_licence_copyright variable)
  set(licence "${PROJECT_SOURCE_DIR}/LICENSE")
  file(STRINGS "${licence}" copyright REGEX "^Copyright " LIMIT_COUNT 1)
  if(NOT copyright)
    message(FATAL_ERROR "LICENSE has no Copyright line for the Windows version information")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${licence}")
  set(${variable} "${copyright}" PARENT_SCOPE)
endfunction()

# zelvan_version_numbers(variable separator [VERSION text]): the project's version (or the one
# given) as the four numbers that Windows keeps, the missing ones 0.
function(zelvan_version_numbers variable separator)
  cmake_parse_arguments(ARG "" "VERSION" "" ${ARGN})
  if(NOT ARG_VERSION)
    set(ARG_VERSION "${PROJECT_VERSION}")
  endif()
  string(REPLACE "." ";" numbers "${ARG_VERSION}")
  list(LENGTH numbers count)
  while(count LESS 4)
    list(APPEND numbers 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(JOIN numbers "${separator}" joined)
  set(${variable} "${joined}" PARENT_SCOPE)
endfunction()

# zelvan_add_windows_resources(target SCRIPT file.rc DESCRIPTION text [FILES file...])
# Compiles a Windows program's resource script into it, with the version information that
# Explorer shows in the program's properties: filled from the project's version and the
# licence's copyright line, so that no release has to write them twice. The script takes the
# version information in with #include "version_info.rc"; FILES are what else it names (icon,
# manifest), so that a change to any of them rebuilds it: windres reports no dependencies.
function(zelvan_add_windows_resources target)
  cmake_parse_arguments(ARG "" "SCRIPT;DESCRIPTION" "FILES" ${ARGN})
  zelvan_licence_copyright(ZELVAN_COPYRIGHT)
  set(ZELVAN_FILE_DESCRIPTION "${ARG_DESCRIPTION}")
  set(ZELVAN_ORIGINAL_FILENAME "${target}.exe")
  set(ZELVAN_VERSION_TEXT "${PROJECT_VERSION}")
  zelvan_version_numbers(ZELVAN_VERSION_NUMBERS ",")

  set(windows "${PROJECT_SOURCE_DIR}/packaging/windows")
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}.resources")
  configure_file("${windows}/version_info.h.in" "${generated}/version_info.h" @ONLY)
  target_sources(${target} PRIVATE "${ARG_SCRIPT}")
  # The script names its own files relative to its folder.
  get_filename_component(script_folder "${ARG_SCRIPT}" ABSOLUTE)
  get_filename_component(script_folder "${script_folder}" DIRECTORY)
  target_include_directories(${target} PRIVATE "${script_folder}" "${windows}" "${generated}")
  set(depends "${generated}/version_info.h" "${windows}/version_info.rc")
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(file "${file}" ABSOLUTE)
    list(APPEND depends "${file}")
  endforeach()
  set_property(SOURCE "${ARG_SCRIPT}" APPEND PROPERTY OBJECT_DEPENDS ${depends})
endfunction()

# zelvan_add_installer(target OUTPUT file VERSION text README file [APP file JUDGE file])
# Makes the installer of this build's ZelvanCup.exe and zelvan-judge.exe (or of the files APP and
# JUDGE in their place) with NSIS, as the version given, carrying README as its README. The
# target's INSTALLER_FILE property names the installer.
function(zelvan_add_installer target)
  cmake_parse_arguments(ARG "" "OUTPUT;VERSION;README;APP;JUDGE" "" ${ARGN})
  find_program(ZELVAN_MAKENSIS makensis REQUIRED)
  zelvan_licence_copyright(copyright)
  zelvan_version_numbers(numbers "." VERSION "${ARG_VERSION}")
  set(script "${PROJECT_SOURCE_DIR}/packaging/windows/zelvancup.nsi")
  set(icon "${PROJECT_SOURCE_DIR}/app/icons/zelvancup.ico")
  set(licence "${PROJECT_SOURCE_DIR}/LICENSE")
  set(app "${ARG_APP}")
  set(judge "${ARG_JUDGE}")
  set(depends "${script}" "${ARG_README}" "${licence}" "${icon}")
  if(NOT app)
    set(app "$<TARGET_FILE:ZelvanCup>")
    list(APPEND depends ZelvanCup)
  endif()
  if(NOT judge)
    set(judge "$<TARGET_FILE:zelvan-judge>")
    list(APPEND depends zelvan-judge)
  endif()
  get_filename_component(name "${ARG_OUTPUT}" NAME)
  add_custom_command(OUTPUT "${ARG_OUTPUT}"
    COMMAND "${ZELVAN_MAKENSIS}" -V2 -WX -NOCD
            "-DVERSION=${ARG_VERSION}" "-DVERSION_NUMBERS=${numbers}" "-DCOPYRIGHT=${copyright}"
            "-DAPP_EXE=${app}" "-DJUDGE_EXE=${judge}" "-DREADME=${ARG_README}"
            "-DLICENSE=${licence}" "-DICON=${icon}" "-DOUTFILE=${ARG_OUTPUT}"
            "-DOUTFILE_NAME=${name}" "${script}"
    DEPENDS ${depends}
    COMMENT "Making the installer ${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${ARG_OUTPUT}")
  set_target_properties(${target} PROPERTIES INSTALLER_FILE "${ARG_OUTPUT}")
endfunction()
