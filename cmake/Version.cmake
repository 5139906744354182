# The one version and the copyright line, from the top project() call, as a
# header for the programs (electron-trace --version) and the Windows resources
# (each .exe's file properties); the packages take PROJECT_VERSION directly.
set(ELECTRON_COPYRIGHT "Copyright (c) 2026 the electron-capacitor developers")
set(ELECTRON_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/electron_version.h.in ${ELECTRON_GENERATED_DIR}/electron_version.h @ONLY)

add_library(electron_version INTERFACE)
target_include_directories(electron_version INTERFACE ${ELECTRON_GENERATED_DIR})

# windres reads the same header; each program's .rc includes the shared
# VERSIONINFO block from packaging/windows.
if(WIN32)
  enable_language(RC)
  string(APPEND CMAKE_RC_FLAGS " -I \"${ELECTRON_GENERATED_DIR}\" -I \"${PROJECT_SOURCE_DIR}/packaging/windows\"")
endif()
