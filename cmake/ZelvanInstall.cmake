# zelvan_install_gzipped(target FILE DESTINATION)
# Installs FILE, made in the build folder, compressed as FILE.gz: Debian's policy for man pages
# and changelogs, which man and the package tools read as they are. gzip -n leaves out the
# file's name and time, so the same FILE always compresses to the same bytes.
function(zelvan_install_gzipped target file destination)
  find_program(ZELVAN_GZIP gzip REQUIRED)
  add_custom_command(
    OUTPUT "${file}.gz"
    COMMAND "${ZELVAN_GZIP}" -9 -n -k -f "${file}"
    DEPENDS "${file}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${file}.gz")
  install(FILES "${file}.gz" DESTINATION "${destination}")
endfunction()
