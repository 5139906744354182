# Sourced by the scripts that build and test: as many build and test jobs as
# the machine has hardware threads, unless the caller's environment says
# (CMAKE_BUILD_PARALLEL_LEVEL, CTEST_PARALLEL_LEVEL); a preset that must run
# its tests one at a time says so itself.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
