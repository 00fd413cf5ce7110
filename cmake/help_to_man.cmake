# Turns the command's help text into its man page, so the two cannot drift apart:
#   cmake -DHELP=usage.txt -DMAN=zelvan-judge.1 -DVERSION=x.y.z
#         -DSUMMARY="judge ZelvanCup recordings, many at a time" -DSOURCE=judge/usage.txt
#         -P help_to_man.cmake
#
# The help text's layout is the markup:
#   - the first line, "Usage: NAME ARGS", becomes the SYNOPSIS, and the paragraph after it
#     the DESCRIPTION;
#   - a line of letters and blanks ending in ":" at the margin is a section heading;
#   - "  TERM  TEXT" (a term indented by two blanks, then two or more blanks) starts a list
#     item, and lines indented further continue its text;
#   - other lines at the margin are running text; a blank line ends a paragraph.
# Texts are read whole and cut with string(FIND), never as CMake lists, whose ";" and "["
# handling would change the help's own semicolons and brackets.

foreach(required HELP MAN VERSION SUMMARY SOURCE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "help_to_man.cmake: -D${required}=... is required")
  endif()
endforeach()

file(READ "${HELP}" help)
include("${CMAKE_CURRENT_LIST_DIR}/help_lines.cmake")

# Roff: a backslash starts an escape, "-" may be set as a hyphen (options must stay
# copyable), and "." or "'" at the start of a line starts a request.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The command's name is the man page's, from the help's first line.
string(REGEX MATCH "^Usage: ([^ \n]+)" usage_line "${help}")
set(command "${CMAKE_MATCH_1}")
string(TOUPPER "${command}" upper_command)
roff_text(roff_command "${command}")
roff_text(roff_upper "${upper_command}")
roff_text(roff_summary "${SUMMARY}")
set(man ".\\\" Made from the text of ${command} --help; edit ${SOURCE} instead.\n")
string(APPEND man ".TH ${roff_upper} 1 \"\" \"ZelvanCup ${VERSION}\" \"User Commands\"\n")
string(APPEND man ".nh\n.ad l\n")
string(APPEND man ".SH NAME\n${roff_command} \\- ${roff_summary}\n")

set(state "start")  # start, usage, heading, paragraph, text, item
set(position 0)
string(LENGTH "${help}" length)
while(position LESS length)
  next_help_line()

  if(state STREQUAL "start")
    if(NOT line MATCHES "^Usage: ([^ ]+) (.*)$")
      message(FATAL_ERROR "help_to_man.cmake: the help must start with \"Usage: NAME ARGS\"")
    endif()
    set(name "${CMAKE_MATCH_1}")
    roff_text(arguments "${CMAKE_MATCH_2}")
    roff_text(name "${name}")
    string(APPEND man ".SH SYNOPSIS\n.B ${name}\n${arguments}\n.SH DESCRIPTION\n")
    set(state "usage")
  elseif(line STREQUAL "")
    if(NOT state STREQUAL "usage")
      set(state "paragraph")
    endif()
  elseif(line MATCHES "^([A-Z][a-z ]*):$")
    string(TOUPPER "${CMAKE_MATCH_1}" heading)
    string(APPEND man ".SH ${heading}\n")
    set(state "heading")
  elseif(line MATCHES "^  ([^ ].*[^ ]|[^ ])   *([^ ].*)$")
    roff_text(term "${CMAKE_MATCH_1}")
    roff_text(text "${CMAKE_MATCH_2}")
    string(APPEND man ".TP\n.B ${term}\n${text}\n")
    set(state "item")
  elseif(line MATCHES "^   +([^ ].*)$")
    if(NOT state STREQUAL "item")
      message(FATAL_ERROR "help_to_man.cmake: an indented line outside a list item: ${line}")
    endif()
    roff_text(text "${CMAKE_MATCH_1}")
    string(APPEND man "${text}\n")
  elseif(line MATCHES "^ ")
    message(FATAL_ERROR "help_to_man.cmake: a line that is neither text nor an item: ${line}")
  else()
    # A new paragraph, or text after a list, which goes back to the margin.
    if(state STREQUAL "paragraph" OR state STREQUAL "item")
      string(APPEND man ".PP\n")
    endif()
    roff_text(text "${line}")
    string(APPEND man "${text}\n")
    set(state "text")
  endif()
endwhile()

file(WRITE "${MAN}.new" "${man}")
# Only a changed page is written, so an unchanged help text rebuilds nothing after it.
file(COPY_FILE "${MAN}.new" "${MAN}" ONLY_IF_DIFFERENT)
file(REMOVE "${MAN}.new")
