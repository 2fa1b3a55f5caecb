# Regenerates every clip into WORKDIR and checks that the files in EXPECTED are exactly the generator's
# output: the same set of names and the same bytes. Also checks that the clips the game asks for exist.
#   cmake -DGENERATOR=... -DEXPECTED=... -DWORKDIR=... -P CheckSounds.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../CheckGenerated.cmake)

check_generated(*.wav clips sounds assets/sounds)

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
