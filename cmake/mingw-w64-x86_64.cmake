# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix threads
# variant, which std::thread needs) and runs the programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries, headers and packages from the MinGW tree only, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A dynamic .exe needs the libstdc++, libgcc and winpthread DLLs beside it;
# without them it exits with status 53 and prints nothing.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# CTest and the test discovery run each .exe under Wine, in a prefix inside
# the build folder, through the script that also starts and stops it.
get_filename_component(_electron_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${_electron_source_dir}/scripts/wine-prefix.sh run ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
