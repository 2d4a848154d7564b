# The engine (pro_common) is built before the game and beneath it: a header of the game's
# included from the engine ties the engine's libraries to the game's and lets a change in the
# game break the engine. Run as cmake -DENGINE=<pro_common folder> -P <this file>; it lists
# every such include and fails if there is one.
if(NOT IS_DIRECTORY "${ENGINE}")
  message(FATAL_ERROR "no engine folder at '${ENGINE}'")
endif()
file(GLOB_RECURSE _files LIST_DIRECTORIES false "${ENGINE}/*")
if(NOT _files)
  message(FATAL_ERROR "no files in the engine folder '${ENGINE}'")
endif()
set(_found)
foreach(_f ${_files})
  # A path of the game's, whether from the root or climbing up to it.
  file(STRINGS "${_f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*MainCode/")
  foreach(_l ${_lines})
    file(RELATIVE_PATH _rel "${ENGINE}/.." "${_f}")
    string(STRIP "${_l}" _l)
    list(APPEND _found "${_rel}: ${_l}")
  endforeach()
endforeach()
if(_found)
  list(JOIN _found "\n  " _text)
  message(FATAL_ERROR "the engine includes the game's headers:\n  ${_text}")
endif()
list(LENGTH _files _n)
message(STATUS "${_n} files of the engine, none including the game's headers")
