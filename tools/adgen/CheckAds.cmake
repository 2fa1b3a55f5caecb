# Repaints every advertisement into WORKDIR and checks that the pictures in EXPECTED are exactly the
# generator's output: the same set of names and the same bytes.
#   cmake -DGENERATOR=... -DEXPECTED=... -DWORKDIR=... -P CheckAds.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../CheckGenerated.cmake)

check_generated(*.png advertisements ad-pictures assets/textures/ads)
file(REMOVE_RECURSE ${WORKDIR})
