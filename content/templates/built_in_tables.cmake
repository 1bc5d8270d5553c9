# Writes the source of content/templates/built_in_tables.hpp: the shipped enemy roster, attack table,
# character roster and lobby data, read from assets/ when the program is built, so that the numbers a damaged file falls
# back on are the shipped ones and have no second copy to drift.
#   cmake -DASSETS=<assets folder> -DOUT=<file.cpp> -P built_in_tables.cmake
set(delimiter "aurafall-table")
set(body "// Made by content/templates/built_in_tables.cmake from the shipped files; do not edit.\n")
string(APPEND body "#include \"content/templates/built_in_tables.hpp\"\n\nnamespace content {\n")
foreach(pair "enemies.json;BuiltInEnemyRosterText" "attacks.json;BuiltInAttackTableText"
        "characters.json;BuiltInCharacterRosterText"
        "lobby.json;BuiltInLobbyDataText")
  list(GET pair 0 file)
  list(GET pair 1 function)
  file(READ "${ASSETS}/${file}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${ASSETS}/${file} holds the text that ends a built-in table")
  endif()
  string(APPEND body "\nstd::string_view ${function}() {\n    return R\"${delimiter}(${text})${delimiter}\";\n}\n")
endforeach()
string(APPEND body "\n}  // namespace content\n")
# Rewritten only when it changes, so an unchanged table rebuilds nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${body}")
  file(WRITE "${OUT}" "${body}")
endif()
