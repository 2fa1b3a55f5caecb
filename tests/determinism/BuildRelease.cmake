# Configures and builds the release tree of the determinism checker: cmake -DSOURCE=.. -DBINARY=..
# -DJOBS=.. -DCOMPILER=.. [-DLAUNCHER=..] [-DWERROR=..] -P BuildRelease.cmake
set(args -S ${SOURCE} -B ${BINARY} -DCMAKE_BUILD_TYPE=Release -DKREVOLT_BENCH=OFF
  -DKREVOLT_DETERMINISM_RELEASE=OFF -DCMAKE_CXX_COMPILER=${COMPILER})
if(LAUNCHER)
  list(APPEND args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
if(WERROR)
  list(APPEND args -DKREVOLT_WERROR=${WERROR})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${args} OUTPUT_QUIET RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the release tree in ${BINARY} could not be configured")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target krevolt-determinism -j ${JOBS}
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the release checker in ${BINARY} could not be built")
endif()
