# Repaints every sky into WORKDIR and checks that the pictures in EXPECTED are exactly the generator's
# output: the same set of names and the same bytes.
#   cmake -DGENERATOR=... -DEXPECTED=... -DWORKDIR=... -P CheckSkies.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var GENERATOR EXPECTED WORKDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORKDIR})
execute_process(COMMAND ${GENERATOR} ${WORKDIR} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${result}")
endif()

file(GLOB generated RELATIVE ${WORKDIR} ${WORKDIR}/*.png)
file(GLOB committed RELATIVE ${EXPECTED} ${EXPECTED}/*.png)
list(SORT generated)
list(SORT committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "sky sets differ\n  generated: ${generated}\n  committed: ${committed}\n"
                      "Run the 'skies' target and commit assets/textures/skies.")
endif()

set(stale "")
foreach(name ${generated})
  file(SHA256 ${WORKDIR}/${name} made)
  file(SHA256 ${EXPECTED}/${name} kept)
  if(NOT made STREQUAL kept)
    list(APPEND stale ${name})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "committed skies differ from the generator's output: ${stale}\n"
                      "Run the 'skies' target and commit assets/textures/skies.")
endif()

file(REMOVE_RECURSE ${WORKDIR})
