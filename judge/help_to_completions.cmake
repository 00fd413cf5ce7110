# Turns the command's help text into its shell completions, so that an option in --help is an
# option that the shells complete:
#   cmake -DHELP=usage.txt -DOUT=folder -P help_to_completions.cmake
# writes folder/zelvan-judge.bash, folder/_zelvan-judge (zsh) and folder/zelvan-judge.fish.
#
# What is read from the help:
#   - under "Options:", each item "  -h, --help  TEXT" or "  --format FORMAT  TEXT": the names,
#     the value's placeholder if any, and the text's first sentence (without "; see ...") as
#     the option's description;
#   - under "Formats:", each item's term: the values of a FORMAT.
# A FORMAT completes to the formats, a FILE or a PATH to file names, any other value to nothing
# (it is free text); every other word is a PATH, so file names.

foreach(required HELP OUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "help_to_completions.cmake: -D${required}=... is required")
  endif()
endforeach()

file(READ "${HELP}" help)
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/help_lines.cmake")

set(option_count 0)
set(formats "")
set(section "")
set(item "")  # the option item being read: "options" while in one

# Ends the item being read: its text is whole now.
macro(finish_item)
  if(item STREQUAL "options")
    string(REGEX REPLACE "  +" " " sentence "${option_text}")
    string(FIND "${sentence}" ". " stop)
    if(NOT stop EQUAL -1)
      string(SUBSTRING "${sentence}" 0 ${stop} sentence)
    endif()
    string(REGEX REPLACE "\\.$" "" sentence "${sentence}")
    string(REGEX REPLACE "; see [^;]*$" "" sentence "${sentence}")
    set(option_${option_count}_text "${sentence}")
  endif()
  set(item "")
endmacro()

string(LENGTH "${help}" length)
set(position 0)
while(position LESS length)
  next_help_line()

  if(line MATCHES "^([A-Z][a-z ]*):$")
    finish_item()
    set(section "${CMAKE_MATCH_1}")
  elseif(section STREQUAL "Options" AND line MATCHES "^  (-[^ ]*(, -[^ ]*)*)( ([A-Z]+))?  +([^ ].*)$")
    # Taken before finish_item, whose own matching would replace them.
    string(REPLACE ", " "\n" item_names "${CMAKE_MATCH_1}")
    set(item_value "${CMAKE_MATCH_4}")
    set(item_text "${CMAKE_MATCH_5}")
    finish_item()
    math(EXPR option_count "${option_count} + 1")
    set(option_${option_count}_names "${item_names}")
    set(option_${option_count}_value "${item_value}")
    set(option_text "${item_text}")
    set(item "options")
  elseif(item STREQUAL "options" AND line MATCHES "^   +([^ ].*)$")
    string(APPEND option_text " ${CMAKE_MATCH_1}")
  elseif(section STREQUAL "Formats" AND line MATCHES "^  ([a-z]+)(  |$)")
    set(item_format "${CMAKE_MATCH_1}")
    finish_item()
    string(APPEND formats " ${item_format}")
  elseif(NOT line MATCHES "^   ")
    finish_item()
  endif()
endwhile()
finish_item()
string(STRIP "${formats}" formats)
if(option_count EQUAL 0 OR formats STREQUAL "")
  message(FATAL_ERROR "help_to_completions.cmake: no options or no formats found in ${HELP}")
endif()

# Quoting: zsh and fish take the descriptions in single quotes; zsh's option specs also end a
# description at "]" and read ":" and "\" themselves.
function(single_quoted out text)
  string(REPLACE "'" "'\\''" text "${text}")
  set(${out} "'${text}'" PARENT_SCOPE)
endfunction()
function(fish_quoted out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "'" "\\'" text "${text}")
  set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

set(made "Made from the text of zelvan-judge --help; edit judge/usage.txt instead.")
set(all_names "")
set(bash_values "")
set(zsh_specs "")
set(fish_lines "")
foreach(i RANGE 1 ${option_count})
  set(names "${option_${i}_names}")
  set(value "${option_${i}_value}")
  set(text "${option_${i}_text}")
  string(REPLACE "\n" " " listed "${names}")
  string(APPEND all_names " ${listed}")

  if(value STREQUAL "FORMAT")
    set(bash_action "COMPREPLY=($(compgen -P \"$prefix\" -W '${formats}' -- \"$cur\"))")
    set(zsh_action ":format:(${formats})")
    set(fish_action " -x -a '${formats}'")
  elseif(value STREQUAL "FILE" OR value STREQUAL "PATH")
    set(bash_action "COMPREPLY=()")
    set(zsh_action ":file:_files")
    set(fish_action " -r -F")
  elseif(NOT value STREQUAL "")
    string(TOLOWER "${value}" message)
    # Free text: no file names either. compopt works only while bash completes a line.
    set(bash_action "compopt +o default 2>/dev/null; COMPREPLY=()")
    set(zsh_action ":${message}: ")
    set(fish_action " -x")
  endif()
  if(NOT value STREQUAL "")
    string(REPLACE " " "|" pattern "${listed}")
    string(APPEND bash_values "        ${pattern}) ${bash_action}; return ;;\n")
  endif()

  # zsh: "--format=" takes its value in the same word after "=" or as the next word.
  string(REPLACE "\\" "\\\\" description "${text}")
  foreach(special "[" "]" ":")
    string(REPLACE "${special}" "\\${special}" description "${description}")
  endforeach()
  string(REPLACE "\n" ";" name_list "${names}")
  foreach(name IN LISTS name_list)
    set(spec "${name}")
    if(NOT value STREQUAL "" AND name MATCHES "^--")
      string(APPEND spec "=")
    endif()
    string(APPEND spec "[${description}]")
    if(NOT value STREQUAL "")
      string(APPEND spec "${zsh_action}")
    endif()
    list(LENGTH name_list count)
    if(count GREATER 1)
      set(spec "(${listed})${spec}")
    endif()
    single_quoted(spec "${spec}")
    string(APPEND zsh_specs "  ${spec} \\\n")
  endforeach()

  set(fish "complete -c zelvan-judge")
  foreach(name IN LISTS name_list)
    if(name MATCHES "^--(.+)$")
      string(APPEND fish " -l ${CMAKE_MATCH_1}")
    elseif(name MATCHES "^-(.)$")
      string(APPEND fish " -s ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT value STREQUAL "")
    string(APPEND fish "${fish_action}")
  endif()
  fish_quoted(quoted "${text}")
  string(APPEND fish_lines "${fish} -d ${quoted}\n")
endforeach()
string(STRIP "${all_names}" all_names)

set(bash "# bash completion for zelvan-judge: its options, their values, and paths.
# ${made}
_zelvan_judge() {
    local cur=\${COMP_WORDS[COMP_CWORD]} prev= prefix= i
    ((COMP_CWORD > 0)) && prev=\${COMP_WORDS[COMP_CWORD - 1]}
    # An option's value given after \"=\": bash makes the \"=\" a word of its own unless it
    # was taken out of COMP_WORDBREAKS.
    if [[ \$cur == = ]]; then
        cur=
    elif [[ \$prev == = ]] && ((COMP_CWORD > 1)); then
        prev=\${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ \$cur == --*=* ]]; then
        prev=\${cur%%=*} prefix=\${cur%%=*}= cur=\${cur#*=}
    fi
    # After \"--\" every word is a path: the shell's own file name completion.
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ \${COMP_WORDS[i]} == -- ]] && return
    done
    case \$prev in
${bash_values}    esac
    if [[ \$cur == -* ]]; then
        COMPREPLY=(\$(compgen -W '${all_names}' -- \"\$cur\"))
    fi
}
complete -o default -F _zelvan_judge zelvan-judge
")

set(zsh "#compdef zelvan-judge
# zsh completion for zelvan-judge: its options, their values, and paths.
# ${made}
_arguments -S \\
${zsh_specs}  '*:path:_files'
")

set(fish "# fish completion for zelvan-judge: its options, their values, and paths.
# ${made}
${fish_lines}")

# Only a changed file is written, so an unchanged help text rebuilds nothing after it.
foreach(pair "zelvan-judge.bash;bash" "_zelvan-judge;zsh" "zelvan-judge.fish;fish")
  list(GET pair 0 name)
  list(GET pair 1 shell)
  file(WRITE "${OUT}/${name}.new" "${${shell}}")
  file(COPY_FILE "${OUT}/${name}.new" "${OUT}/${name}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUT}/${name}.new")
endforeach()
