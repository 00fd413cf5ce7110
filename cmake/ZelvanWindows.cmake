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

# Signing: with ZELVAN_SIGN, what the Windows downloads hold (both programs, the uninstaller and
# the installer) is signed by tools/sign-windows.sh as it is made, with the certificate and key
# that the environment names at build time (see that script).
option(ZELVAN_SIGN "Sign the Windows programs and installer (tools/sign-windows.sh)" OFF)
set(ZELVAN_SIGN_COMMAND bash "${PROJECT_SOURCE_DIR}/tools/sign-windows.sh")

# zelvan_add_download_program(target OUTPUT file): the program that the downloads hold, copied
# from the build's and signed with ZELVAN_SIGN.
function(zelvan_add_download_program target)
  cmake_parse_arguments(ARG "" "OUTPUT" "" ${ARGN})
  set(sign "")
  if(ZELVAN_SIGN)
    set(sign COMMAND ${ZELVAN_SIGN_COMMAND} "${ARG_OUTPUT}")
  endif()
  add_custom_command(OUTPUT "${ARG_OUTPUT}"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:${target}>" "${ARG_OUTPUT}"
    ${sign}
    DEPENDS ${target}
    VERBATIM)
endfunction()

# zelvan_add_installer(target OUTPUT file VERSION text README file APP file JUDGE file)
# Makes the installer of the programs APP and JUDGE with NSIS, as the version given, carrying
# README as its README: first its uninstaller (uninstaller.nsi), then the installer around it.
# Signed with ZELVAN_SIGN. The target's INSTALLER_FILE and UNINSTALLER_FILE properties name them.
function(zelvan_add_installer target)
  cmake_parse_arguments(ARG "" "OUTPUT;VERSION;README;APP;JUDGE" "" ${ARGN})
  find_program(ZELVAN_MAKENSIS makensis REQUIRED)
  zelvan_licence_copyright(copyright)
  zelvan_version_numbers(numbers "." VERSION "${ARG_VERSION}")
  set(windows "${PROJECT_SOURCE_DIR}/packaging/windows")
  set(icon "${PROJECT_SOURCE_DIR}/app/icons/zelvancup.ico")
  set(licence "${PROJECT_SOURCE_DIR}/LICENSE")
  get_filename_component(name "${ARG_OUTPUT}" NAME)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${target}.nsis")
  set(uninstaller "${work}/uninstall.exe")
  set(makensis "${ZELVAN_MAKENSIS}" -V2 -WX -NOCD "-DVERSION=${ARG_VERSION}"
      "-DVERSION_NUMBERS=${numbers}" "-DCOPYRIGHT=${copyright}" "-DICON=${icon}")
  set(sign_depends "")
  if(ZELVAN_SIGN)
    # makensis hands the command to the shell.
    list(APPEND makensis "-DSIGN=bash '${PROJECT_SOURCE_DIR}/tools/sign-windows.sh'")
    set(sign_depends "${PROJECT_SOURCE_DIR}/tools/sign-windows.sh")
  endif()
  add_custom_command(OUTPUT "${uninstaller}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${work}"
    COMMAND ${makensis} "-DOUTFILE=${work}/unused.exe" "-DUNINSTALLER=${uninstaller}"
            "${windows}/uninstaller.nsi"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${work}/unused.exe"
    DEPENDS "${windows}/uninstaller.nsi" "${windows}/common.nsh" "${icon}" ${sign_depends}
    COMMENT "Making the uninstaller of ${name}"
    VERBATIM)
  add_custom_command(OUTPUT "${ARG_OUTPUT}"
    COMMAND ${makensis} "-DAPP_EXE=${ARG_APP}" "-DJUDGE_EXE=${ARG_JUDGE}"
            "-DUNINSTALLER=${uninstaller}" "-DREADME=${ARG_README}" "-DLICENSE=${licence}"
            "-DOUTFILE=${ARG_OUTPUT}" "-DOUTFILE_NAME=${name}" "${windows}/zelvancup.nsi"
    DEPENDS "${windows}/zelvancup.nsi" "${windows}/common.nsh" "${uninstaller}" "${ARG_APP}"
            "${ARG_JUDGE}" "${ARG_README}" "${licence}" "${icon}" ${sign_depends}
    COMMENT "Making the installer ${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${ARG_OUTPUT}")
  set_target_properties(${target} PROPERTIES INSTALLER_FILE "${ARG_OUTPUT}"
                                             UNINSTALLER_FILE "${uninstaller}")
endfunction()
