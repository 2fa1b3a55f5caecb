# A tool whose output is committed: it builds, a target rewrites the committed copy, and a test checks
# that the copy is still exactly what the tool makes.
#
#   krevolt_generator(<tool> SOURCES <file>... OUTPUT <folder> TARGET <name> COMMENT <text>
#                     CHECK <script> [LIBRARIES <target>...] [OPTIONS <flag>...])
#
# `cmake --build <dir> --target <TARGET>` runs the tool into OUTPUT; COMMENT says what it does there.
# The test, `<tool without krevolt->_matches_assets`, runs the cmake -P script CHECK (beside the
# tool's CMakeLists.txt) with GENERATOR, EXPECTED (= OUTPUT) and WORKDIR set.
function(krevolt_generator tool)
  cmake_parse_arguments(G "" "OUTPUT;TARGET;COMMENT;CHECK" "SOURCES;LIBRARIES;OPTIONS" ${ARGN})
  add_executable(${tool} ${G_SOURCES})
  if(G_LIBRARIES)
    target_link_libraries(${tool} PRIVATE ${G_LIBRARIES})
  endif()
  # Contracted multiply-adds round differently; without them the bytes are the same on every machine
  # and at every optimisation level.
  target_compile_options(${tool} PRIVATE -ffp-contract=off ${G_OPTIONS})

  add_custom_target(${G_TARGET}
    COMMAND ${tool} ${G_OUTPUT}
    DEPENDS ${tool}
    COMMENT "${G_COMMENT} into ${G_OUTPUT}"
    VERBATIM)

  if(KREVOLT_TESTS)
    string(REGEX REPLACE "^krevolt-" "" short ${tool})
    add_test(NAME ${short}_matches_assets
      COMMAND ${CMAKE_COMMAND}
        -DGENERATOR=$<TARGET_FILE:${tool}>
        -DEXPECTED=${G_OUTPUT}
        -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/generated
        -P ${CMAKE_CURRENT_SOURCE_DIR}/${G_CHECK})
    set_tests_properties(${short}_matches_assets PROPERTIES LABELS unit)
  endif()
endfunction()
