# Shared by the generators' checks (cmake -P scripts): runs GENERATOR into WORKDIR and fails unless the
# files matching `pattern` there are exactly those in EXPECTED, the same names and the same bytes.
# `what` names the files in messages; `target` and `folder` say how to bring the committed copy up to
# date. Leaves the generated names, sorted, in `generated`.
function(check_generated pattern what target folder)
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

  file(GLOB made RELATIVE ${WORKDIR} ${WORKDIR}/${pattern})
  file(GLOB committed RELATIVE ${EXPECTED} ${EXPECTED}/${pattern})
  list(SORT made)
  list(SORT committed)
  if(NOT made STREQUAL committed)
    message(FATAL_ERROR "${what} sets differ\n  generated: ${made}\n  committed: ${committed}\n"
                        "Run the '${target}' target and commit ${folder}.")
  endif()

  set(stale "")
  foreach(name ${made})
    file(SHA256 ${WORKDIR}/${name} fresh)
    file(SHA256 ${EXPECTED}/${name} kept)
    if(NOT fresh STREQUAL kept)
      list(APPEND stale ${name})
    endif()
  endforeach()
  if(stale)
    message(FATAL_ERROR "committed ${what} differ from the generator's output: ${stale}\n"
                        "Run the '${target}' target and commit ${folder}.")
  endif()
  set(generated ${made} PARENT_SCOPE)
endfunction()
