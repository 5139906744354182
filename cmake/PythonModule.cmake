# Whether to build the Python module (python/): by default where its build
# needs are installed (Debian's pybind11-dev and python3-dev), never for
# Windows, which has no Python here to test it with, nor in a sanitizer's
# build, whose runtime an interpreter loading the module would lack. The interpreter is the
# system's, whose dist-packages the Debian package installs into, even where
# another python3 comes first on the PATH.
set(python_default OFF)
if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python the module is built for")
  endif()
  find_package(Python3 COMPONENTS Interpreter Development.Module QUIET)
  find_package(pybind11 CONFIG QUIET)
  if(Python3_FOUND AND pybind11_FOUND)
    set(python_default ON)
  endif()
endif()
option(ELECTRON_BUILD_PYTHON "Build the Python module electron_trace (needs pybind11-dev, python3-dev)"
       ${python_default})
