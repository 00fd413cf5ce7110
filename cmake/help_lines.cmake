# Reading the help text line by line, for the scripts that make the man page and the shell
# completions from it. The text is read whole and cut with string(FIND), never as a CMake list,
# whose ";" and "[" handling would change the help's own semicolons and brackets:
#   string(LENGTH "${help}" length)
#   set(position 0)
#   while(position LESS length)
#     next_help_line()   # sets `line`, moves `position` past it
#   endwhile()
macro(next_help_line)
  string(SUBSTRING "${help}" ${position} -1 rest)
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    string(LENGTH "${rest}" end)
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
  endif()
  math(EXPR position "${position} + ${end} + 1")
endmacro()
