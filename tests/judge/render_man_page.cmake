# Renders a man page as plain text (no bold or underline), and keeps groff's warnings beside it:
#   cmake -DGROFF=groff -DMAN=page.1 -DTEXT=page.txt -P render_man_page.cmake
execute_process(
  COMMAND "${GROFF}" -man -Tascii -P-c -P-b -P-o -P-u -ww "${MAN}"
  OUTPUT_FILE "${TEXT}"
  ERROR_FILE "${TEXT}.warnings"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "render_man_page.cmake: ${GROFF} failed on ${MAN} (${status})")
endif()
