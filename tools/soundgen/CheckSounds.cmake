# Regenerates every clip into WORKDIR and checks that the files in EXPECTED are exactly the generator's
# output: the same set of names and the same bytes. Also checks that the clips the game asks for exist.
#   cmake -DGENERATOR=... -DEXPECTED=... -DWORKDIR=... -P CheckSounds.cmake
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

file(GLOB generated RELATIVE ${WORKDIR} ${WORKDIR}/*.wav)
file(GLOB committed RELATIVE ${EXPECTED} ${EXPECTED}/*.wav)
list(SORT generated)
list(SORT committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "clip sets differ\n  generated: ${generated}\n  committed: ${committed}\n"
                      "Run the 'sounds' target and commit assets/sounds.")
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
  message(FATAL_ERROR "committed clips differ from the generator's output: ${stale}\n"
                      "Run the 'sounds' target and commit assets/sounds.")
endif()

# Clips played by name, and one clip of each group the game draws from.
set(required victory loose button ballStart collect glass rewardOpen crate closeChest error purchase money)
foreach(name ${required})
  if(NOT "${name}.wav" IN_LIST generated)
    message(FATAL_ERROR "missing clip ${name}")
  endif()
endforeach()
foreach(word fall hit wall crystall bomb music)
  set(found OFF)
  foreach(name ${generated})
    string(FIND ${name} ${word} at)
    if(NOT at EQUAL -1)
      set(found ON)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "no clip whose name contains '${word}'")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORKDIR})
