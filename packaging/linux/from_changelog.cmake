# Makes the release notes that packages carry from CHANGELOG.md, so that the changelog is the one
# place a release is written down:
#   cmake -DCHANGELOG=CHANGELOG.md -DVERSION=x.y.z
#         [-DMETAINFO_IN=in.xml -DMETAINFO=out.xml]
#         [-DDEBIAN_CHANGELOG=changelog -DPACKAGE=name -DMAINTAINER="Name <address>"]
#         -P from_changelog.cmake
#
# METAINFO is METAINFO_IN with its line "@RELEASES@" replaced by the AppStream <releases>;
# DEBIAN_CHANGELOG is the package's changelog in Debian's format. The newest release must be
# VERSION: a program whose notes name another version would tell its users the wrong one.
#
# The changelog's layout is the markup, and anything else in it is refused, so that a slip shows
# at build time instead of as a release note that silently lost an item:
#   - "## [x.y.z] - YYYY-MM-DD" starts a release, newest first; "## [Unreleased]" holds what no
#     release has yet and is left out; everything before the first "## " is the file's preamble;
#   - "### Heading" starts a group of changes within a release;
#   - "- text" is one change, continued by lines indented by two blanks;
#   - "[name]: address" lines define links and are left out.
# Texts are read whole and cut with string(FIND), never as CMake lists, whose ";" and "["
# handling would change the text.

foreach(required CHANGELOG VERSION)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "from_changelog.cmake: -D${required}=... is required")
  endif()
endforeach()

file(READ "${CHANGELOG}" text)

function(refuse line_number message)
  message(FATAL_ERROR "${CHANGELOG}:${line_number}: ${message}")
endfunction()

# The day of the week of a date, for Debian's RFC 5322 dates (0 is Sunday).
function(week_day out year month day)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR number "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(${out} ${number} PARENT_SCOPE)
endfunction()

function(xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  # `code` as AppStream's own inline markup.
  string(REGEX REPLACE "`([^`]+)`" "<code>\\1</code>" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Appends TEXT to the Debian changelog as a list item: FIRST before its first line, blanks of
# the same width before the others, no line longer than 79 columns (Debian's tools flag longer
# ones).
function(debian_item first text)
  string(LENGTH "${first}" indent_width)
  string(REPEAT " " ${indent_width} indent)
  set(line "${first}")
  set(line_empty TRUE)
  string(STRIP "${text}" text)
  while(NOT text STREQUAL "")
    string(FIND "${text}" " " end)
    if(end EQUAL -1)
      set(word "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} word)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${text}" ${end} -1 text)
      string(STRIP "${text}" text)
    endif()
    string(LENGTH "${line} ${word}" width)
    if(line_empty)
      string(APPEND line "${word}")
      set(line_empty FALSE)
    elseif(width GREATER 79)
      string(APPEND debian "${line}\n")
      set(line "${indent}${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endwhile()
  string(APPEND debian "${line}\n")
  set(debian "${debian}" PARENT_SCOPE)
endfunction()

set(week_day_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

set(releases "")    # the AppStream <release> elements
set(debian "")      # the Debian changelog
set(newest "")
set(previous_version "")
set(previous_date "")

set(state "preamble")  # preamble, unreleased, release, group, item
set(item "")
set(item_open FALSE)
set(group_open FALSE)
set(release_open FALSE)

# Ends the change being read, the group it belongs to, the release it belongs to: each closes
# what lies inside it first.
macro(close_item)
  if(item_open)
    xml_text(xml "${item}")
    string(APPEND releases "          <li>${xml}</li>\n")
    debian_item("    - " "${item}")
    set(item_open FALSE)
  endif()
endmacro()
macro(close_group)
  close_item()
  if(group_open)
    string(APPEND releases "        </ul>\n")
    set(group_open FALSE)
  endif()
endmacro()
macro(close_release)
  close_group()
  if(release_open)
    if(release_has_groups)
      string(APPEND releases "      </description>\n    </release>\n")
    else()
      string(APPEND releases "    <release ${release_attributes}/>\n")
      debian_item("  * " "Release ${release_version}.")
    endif()
    string(APPEND debian "\n -- ${MAINTAINER}  ${release_date_822}\n")
    set(release_open FALSE)
  endif()
endmacro()

set(position 0)
set(line_number 0)
string(LENGTH "${text}" length)
while(position LESS length)
  string(SUBSTRING "${text}" ${position} -1 rest)
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    string(LENGTH "${rest}" end)
  endif()
  string(SUBSTRING "${rest}" 0 ${end} line)
  math(EXPR position "${position} + ${end} + 1")
  math(EXPR line_number "${line_number} + 1")
  string(REGEX REPLACE "[ \t\r]+$" "" line "${line}")

  if(line MATCHES "^## ")
    close_release()
    if(line STREQUAL "## [Unreleased]")
      if(NOT newest STREQUAL "")
        refuse(${line_number} "[Unreleased] must come before every release")
      endif()
      set(state "unreleased")
      continue()
    endif()
    if(NOT line MATCHES "^## \\[([0-9]+\\.[0-9]+\\.[0-9]+)\\] - (([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]))$")
      refuse(${line_number} "a release heading is \"## [x.y.z] - YYYY-MM-DD\" or \"## [Unreleased]\", not \"${line}\"")
    endif()
    set(release_version "${CMAKE_MATCH_1}")
    set(release_date "${CMAKE_MATCH_2}")
    set(year "${CMAKE_MATCH_3}")
    set(month "${CMAKE_MATCH_4}")
    set(day_text "${CMAKE_MATCH_5}")
    # Leading zeros would make math() read octal; a regular expression resets CMAKE_MATCH_*.
    string(REGEX REPLACE "^0" "" month "${month}")
    string(REGEX REPLACE "^0" "" day "${day_text}")
    if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
      refuse(${line_number} "${release_date} is not a date")
    endif()
    if(newest STREQUAL "")
      set(newest "${release_version}")
    elseif(NOT release_version VERSION_LESS previous_version)
      refuse(${line_number} "${release_version} is listed after ${previous_version}; newest first")
    elseif(release_date STRGREATER previous_date)
      refuse(${line_number} "${release_version} is dated after the newer ${previous_version}")
    endif()
    set(previous_version "${release_version}")
    set(previous_date "${release_date}")

    week_day(week_day_number ${year} ${month} ${day})
    list(GET week_day_names ${week_day_number} week_day_name)
    math(EXPR month_index "${month} - 1")
    list(GET month_names ${month_index} month_name)
    set(release_date_822 "${week_day_name}, ${day_text} ${month_name} ${year} 00:00:00 +0000")

    set(release_attributes "version=\"${release_version}\" date=\"${release_date}\"")
    if(NOT debian STREQUAL "")
      string(APPEND debian "\n")
    endif()
    string(APPEND debian "${PACKAGE} (${release_version}) unstable; urgency=medium\n\n")
    set(release_open TRUE)
    set(release_has_groups FALSE)
    set(state "release")
  elseif(state STREQUAL "preamble" OR state STREQUAL "unreleased")
    # Free text, not part of any release.
  elseif(line MATCHES "^\\[[^]]+\\]: ")
    close_item()
  elseif(line STREQUAL "")
    close_item()
  elseif(line MATCHES "^### (.+)$")
    close_group()
    if(NOT release_has_groups)
      string(APPEND releases "    <release ${release_attributes}>\n      <description>\n")
      set(release_has_groups TRUE)
    endif()
    xml_text(xml "${CMAKE_MATCH_1}")
    string(APPEND releases "        <p>${xml}:</p>\n        <ul>\n")
    debian_item("  * " "${CMAKE_MATCH_1}:")
    set(group_open TRUE)
  elseif(line MATCHES "^- (.+)$")
    if(NOT group_open)
      refuse(${line_number} "a change belongs under a \"### \" heading")
    endif()
    close_item()
    set(item "${CMAKE_MATCH_1}")
    set(item_open TRUE)
  elseif(line MATCHES "^  +([^ ].*)$")
    if(NOT item_open)
      refuse(${line_number} "an indented line continues a \"- \" item, and there is none before it")
    endif()
    string(APPEND item " ${CMAKE_MATCH_1}")
  else()
    refuse(${line_number} "a release holds \"### \" headings and \"- \" items, not \"${line}\"")
  endif()
endwhile()
close_release()

if(NOT newest STREQUAL VERSION)
  if(newest STREQUAL "")
    set(newest "none")
  endif()
  message(FATAL_ERROR "${CHANGELOG}: the newest release is ${newest}, the project's version "
    "${VERSION}: add a section \"## [${VERSION}] - YYYY-MM-DD\" for it, or set the version "
    "back.")
endif()

if(DEFINED METAINFO)
  file(READ "${METAINFO_IN}" metainfo)
  string(FIND "${metainfo}" "@RELEASES@\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${METAINFO_IN} has no line \"@RELEASES@\"")
  endif()
  string(REPLACE "@RELEASES@\n" "  <releases>\n${releases}  </releases>\n" metainfo "${metainfo}")
  file(WRITE "${METAINFO}" "${metainfo}")
endif()
if(DEFINED DEBIAN_CHANGELOG)
  file(WRITE "${DEBIAN_CHANGELOG}" "${debian}")
endif()
