cmake_minimum_required(VERSION 3.25)
# The layers include downward only: engine/ includes neither game/ nor content/, game/ does not include
# content/, and the engine's tests use the engine alone. Inside game/ the folders are layered too, in the
# order below (docs/architecture.md, "Layers", says what each holds): a folder includes only folders
# before it, so no two folders of game/ include each other. Run by CTest as "layering_includes":
#   cmake -DSOURCE_DIR=<tree> -P check_includes.cmake
# It lists every include that reaches up a layer (and every pair of game/ folders that include each
# other) and fails when there is one.
set(faults "")
function(check_layer folder)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.hpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
      foreach(upper ${ARGN})
        if(line MATCHES "include[ \t]*[\"<]${upper}/")
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
          string(STRIP "${line}" line)
          list(APPEND faults "${shown}: ${line} (${folder}/ may not include ${upper}/)")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

check_layer(engine game content)
check_layer(game content)
check_layer(tests/engine game content)

# The folders of game/, lowest first. A new folder gets its place here (and in the docs).
set(game_layers
  combat        # the hit, the damage-taking interface, the damage rules, elements and reactions, run bonuses
  progress      # the saved stats
  data          # the world's game data: the stats, the data tables, the warn-once flags
  localization
  audio
  pooling
  camera
  player        # the character, its input and attacks, the player hitbox base
  elements      # the reaction effects (player hitboxes) and their spawner
  popups
  pickups
  enemies
  skills
  run           # the run manager
  interactables
  menus)

# The layer of a game/ folder (-1 when it has none).
function(layer_of folder out)
  list(FIND game_layers "${folder}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

# The headers at game/'s root (names, services) count as the highest folder they include.
set(root_headers "")
file(GLOB root_files "${SOURCE_DIR}/game/*.hpp")
foreach(file ${root_files})
  get_filename_component(name "${file}" NAME)
  set(level -1)
  set(reach "")
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/[a-z_]+/")
  foreach(line ${lines})
    string(REGEX MATCH "\"game/([a-z_]+)/" _ "${line}")
    layer_of("${CMAKE_MATCH_1}" index)
    if(index GREATER level)
      set(level ${index})
      set(reach "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(APPEND root_headers "${name}")
  set(root_reach_${name} "${reach}")
endforeach()

file(GLOB game_entries LIST_DIRECTORIES true "${SOURCE_DIR}/game/*")
set(edges "")
foreach(entry ${game_entries})
  if(NOT IS_DIRECTORY "${entry}")
    continue()
  endif()
  get_filename_component(folder "${entry}" NAME)
  layer_of("${folder}" own)
  if(own EQUAL -1)
    list(APPEND faults "game/${folder}/ has no place in the layer order of tests/layering/check_includes.cmake")
    continue()
  endif()
  file(GLOB_RECURSE files "${entry}/*.cpp" "${entry}/*.hpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
    foreach(line ${lines})
      set(target "")
      set(via "")
      if(line MATCHES "\"game/([a-z_]+)/")
        set(target "${CMAKE_MATCH_1}")
      elseif(line MATCHES "\"game/([a-z_]+\\.hpp)\"")
        set(header "${CMAKE_MATCH_1}")
        if(DEFINED root_reach_${header})
          set(target "${root_reach_${header}}")
          set(via " through game/${header}")
        endif()
      endif()
      if(target STREQUAL "" OR target STREQUAL folder)
        continue()
      endif()
      list(APPEND edges "${folder}>${target}")
      layer_of("${target}" other)
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
      string(STRIP "${line}" line)
      if(other EQUAL -1)
        list(APPEND faults "${shown}: ${line} (game/${target}/ has no place in the layer order)")
      elseif(other GREATER own)
        list(APPEND faults "${shown}: ${line} (${folder}/ may not include ${target}/${via}, which is above it)")
      endif()
    endforeach()
  endforeach()
endforeach()

# The pairs of folders that include each other, which the order above can never allow.
list(REMOVE_DUPLICATES edges)
set(pairs "")
foreach(edge ${edges})
  string(REPLACE ">" ";" ends "${edge}")
  list(GET ends 0 from)
  list(GET ends 1 to)
  if(from STRLESS to AND "${to}>${from}" IN_LIST edges)
    list(APPEND pairs "${from}<->${to}")
  endif()
endforeach()
if(pairs)
  list(JOIN pairs ", " text)
  list(APPEND faults "Folders of game/ that include each other: ${text}")
endif()

if(faults)
  # Indented lines are printed as they are, not rewrapped.
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that reach up a layer:\n  ${text}")
endif()
message(STATUS "Every include reaches down a layer or stays in its own.")
