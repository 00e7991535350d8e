# The bits the page and the program both know, as a module of the page's
# script, from the table the C++ side includes (platform/web/page_bits.def):
#   PAGE_BIT(group, name, value)  becomes  export const group = { name: value, ... };
#   cmake -DIN=page_bits.def -DOUT=bits.js -P page_bits.cmake
cmake_policy(SET CMP0057 NEW)
file(STRINGS "${IN}" lines REGEX "^PAGE_BIT\\(")
set(groups)
foreach(line ${lines})
  string(REGEX MATCH "^PAGE_BIT\\(([a-z_]+), *([a-z_A-Z]+), *([0-9]+)\\)" _ "${line}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "page_bits.def: cannot read '${line}'")
  endif()
  if(NOT CMAKE_MATCH_1 IN_LIST groups)
    list(APPEND groups ${CMAKE_MATCH_1})
    set(group_${CMAKE_MATCH_1})
  endif()
  list(APPEND group_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}: ${CMAKE_MATCH_3}")
endforeach()
set(js "// Written by page_bits.cmake from platform/web/page_bits.def.\n")
foreach(group ${groups})
  list(JOIN group_${group} ", " fields)
  string(APPEND js "export const ${group} = Object.freeze({ ${fields} });\n")
endforeach()
file(WRITE "${OUT}" "${js}")
