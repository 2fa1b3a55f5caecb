# One static library per folder of src/, each seeing only the folders it declares.
#
# A layer's include root (build/layers/<name>/) holds links to its own folder only; a layer sees the
# headers of the layers it names in DEPENDS and, through them, of theirs. An include of a folder the
# layer does not depend on therefore fails to compile: the build itself keeps the dependencies
# pointing down.
#
#   krevolt_layer(<name> [FOLDER <path under src/>] [EXCLUDE <subfolder>...] [NOT_BUILT <file>...]
#                 [DEPENDS <layer>...] [LIBRARIES <target>...])
#
# FOLDER defaults to <name>; EXCLUDE leaves subfolders to layers of their own (playfield/generation
# sits above levels/); NOT_BUILT names sources an executable builds instead (app/main.cpp); DEPENDS
# names other layers, LIBRARIES other targets (both public). The target is krevolt_<name>; the folder's
# sources join it by glob, so a new file needs no edit here.

set(KREVOLT_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)
set_property(GLOBAL PROPERTY KREVOLT_LAYER_FOLDERS "")

# Links `link` to `target`, replacing whatever the build folder held there before.
function(_krevolt_link target link)
  if(IS_SYMLINK ${link} OR EXISTS ${link})
    file(REMOVE_RECURSE ${link})
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

function(krevolt_layer name)
  cmake_parse_arguments(L "" "FOLDER" "EXCLUDE;NOT_BUILT;DEPENDS;LIBRARIES" ${ARGN})
  if(NOT L_FOLDER)
    set(L_FOLDER ${name})
  endif()
  set(source ${CMAKE_SOURCE_DIR}/src/${L_FOLDER})
  set(root ${KREVOLT_LAYER_ROOT}/${name})
  file(REMOVE_RECURSE ${root})

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source}/*.cpp)
  if(L_EXCLUDE)
    # The folder's own entries one by one, without the excluded subfolders.
    file(MAKE_DIRECTORY ${root}/${L_FOLDER})
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*)
    foreach(entry ${entries})
      if(NOT entry IN_LIST L_EXCLUDE)
        _krevolt_link(${source}/${entry} ${root}/${L_FOLDER}/${entry})
      endif()
    endforeach()
    foreach(excluded ${L_EXCLUDE})
      list(FILTER sources EXCLUDE REGEX "^${source}/${excluded}/")
    endforeach()
  else()
    _krevolt_link(${source} ${root}/${L_FOLDER})
  endif()

  foreach(file ${L_NOT_BUILT})
    list(REMOVE_ITEM sources ${source}/${file})
  endforeach()

  set(target krevolt_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  foreach(dependency ${L_DEPENDS})
    target_link_libraries(${target} PUBLIC krevolt_${dependency})
  endforeach()
  if(L_LIBRARIES)
    target_link_libraries(${target} PUBLIC ${L_LIBRARIES})
  endif()
  set_property(GLOBAL APPEND PROPERTY KREVOLT_LAYER_FOLDERS ${L_FOLDER})
endfunction()

# Every folder of src/ belongs to a layer; a new subsystem folder is declared, not forgotten.
function(krevolt_check_layers)
  get_property(declared GLOBAL PROPERTY KREVOLT_LAYER_FOLDERS)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*)
  foreach(folder ${folders})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder} AND NOT folder IN_LIST declared)
      message(FATAL_ERROR "src/${folder}/ belongs to no layer: declare it with krevolt_layer() in "
                          "the top CMakeLists.txt, with the layers it depends on")
    endif()
  endforeach()
endfunction()
