# The one version and the copyright line, from the top project() call, as a
# header for the programs (electron-trace --version) and the Windows resources
# (each .exe's file properties); the packages take PROJECT_VERSION directly.
set(ELECTRON_COPYRIGHT "Copyright (c) 2026 the electron-capacitor developers")
set(ELECTRON_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
# electron-trace's bash completion, made from its option table (src/trace).
set(ELECTRON_COMPLETION ${ELECTRON_GENERATED_DIR}/electron-trace.bash-completion)
configure_file(${CMAKE_CURRENT_LIST_DIR}/electron_version.h.in ${ELECTRON_GENERATED_DIR}/electron_version.h @ONLY)

add_library(electron_version INTERFACE)
target_include_directories(electron_version INTERFACE ${ELECTRON_GENERATED_DIR})

# windres reads the same header; each program's .rc includes the shared
# VERSIONINFO block from packaging/windows.
if(WIN32)
  enable_language(RC)
  string(APPEND CMAKE_RC_FLAGS " -I \"${ELECTRON_GENERATED_DIR}\" -I \"${PROJECT_SOURCE_DIR}/packaging/windows\"")
endif()

# The release's date and the project's addresses, for the AppStream metainfo
# (software centres) and the Debian copyright file.
set(ELECTRON_RELEASE_DATE 2026-12-25)
set(ELECTRON_HOMEPAGE https://github.com/electron-capacitor/electron-capacitor)
set(ELECTRON_SCREENSHOT_URL
    https://raw.githubusercontent.com/electron-capacitor/electron-capacitor/main/docs/window.png)
set(ELECTRON_APPSTREAM_ID io.github.electron_capacitor.electron_capacitor)
set(ELECTRON_RELEASE_DATE_RFC2822 "Fri, 25 Dec 2026 12:00:00 +0000")
set(ELECTRON_CONTACT "the electron-capacitor developers <electron-capacitor@users.noreply.github.com>")
