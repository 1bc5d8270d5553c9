# The layers include downward only: engine/ includes neither game/ nor content/, game/ does not include
# content/, and the engine's tests use the engine alone. Run by CTest as "layering_includes":
#   cmake -DSOURCE_DIR=<tree> -P check_includes.cmake
# It lists every include that reaches up a layer and fails when there is one.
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

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes that reach up a layer:\n${text}")
endif()
message(STATUS "Every include reaches down a layer or stays in its own.")
