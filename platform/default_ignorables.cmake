# cmake -DPROPERTIES=DerivedCoreProperties.txt -DOUT=default_ignorables.h -P default_ignorables.cmake
# Writes the code points that Unicode's data marks Default_Ignorable_Code_Point (characters
# that show nothing at all unless a font has a glyph for them) as a C++ table of ranges, in
# order, neighbouring ranges joined: the escaping of names reads it (platform/unicode.cpp).
file(STRINGS "${PROPERTIES}" lines REGEX "^[0-9A-F.]+ *; Default_Ignorable_Code_Point")
file(STRINGS "${PROPERTIES}" version LIMIT_COUNT 1 REGEX "^# DerivedCoreProperties-")
string(REGEX REPLACE "^# " "" version "${version}")
set(ranges "")
set(last_first -1)
set(last_last -2)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([0-9A-F]+)(\\.\\.([0-9A-F]+))?" _ "${line}")
  math(EXPR first "0x${CMAKE_MATCH_1}")
  if(CMAKE_MATCH_3)
    math(EXPR last "0x${CMAKE_MATCH_3}")
  else()
    set(last ${first})
  endif()
  math(EXPR next "${last_last} + 1")
  if(first EQUAL next)
    set(last_last ${last})
  else()
    if(last_first GREATER_EQUAL 0)
      math(EXPR a "${last_first}" OUTPUT_FORMAT HEXADECIMAL)
      math(EXPR b "${last_last}" OUTPUT_FORMAT HEXADECIMAL)
      string(APPEND ranges "    {${a}, ${b}},\n")
    endif()
    set(last_first ${first})
    set(last_last ${last})
  endif()
endforeach()
if(last_first LESS 0)
  message(FATAL_ERROR "${PROPERTIES} lists no Default_Ignorable_Code_Point")
endif()
math(EXPR a "${last_first}" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR b "${last_last}" OUTPUT_FORMAT HEXADECIMAL)
string(APPEND ranges "    {${a}, ${b}},\n")
file(WRITE "${OUT}.new" "// Made by platform/default_ignorables.cmake from ${version}
#pragma once

#include \"platform/unicode.h\"

namespace zelvan::unicode {

inline constexpr CodePointRange kDefaultIgnorables[] = {
${ranges}};

}  // namespace zelvan::unicode
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
