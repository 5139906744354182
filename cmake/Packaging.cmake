# What the packages hold, by component: `trace` (electron-trace, for users of
# the command line, who then need no Qt) and `window` (electron-capacitor).
# On Linux CPack makes one Debian package of each; on Windows one zip of
# both. scripts/package.sh runs it, and makes the Windows installer from the
# same install.
set(ELECTRON_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)
set(window_component_present FALSE)
if(TARGET electron-capacitor)
  set(window_component_present TRUE)
endif()

if(WIN32)
  # Both programs at the top of the folder, beside the README as text and
  # the licence, which Notepad opens by their extension.
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt COMPONENT window)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT window)
elseif(UNIX AND NOT APPLE)
  # Manual pages and the changelog compressed as Debian keeps them: gzip -9n,
  # without a name or time stamp, so the same sources give the same bytes.
  configure_file(${ELECTRON_PACKAGING_DIR}/debian/changelog.in ${packaging_build}/changelog @ONLY)
  configure_file(${ELECTRON_PACKAGING_DIR}/debian/copyright.in ${packaging_build}/copyright @ONLY)
  set(compressed)
  foreach(source docs/man/electron-trace.1 docs/man/electron-capacitor.1 changelog)
    get_filename_component(name ${source} NAME)
    set(input ${PROJECT_SOURCE_DIR}/${source})
    if(source STREQUAL "changelog")
      set(input ${packaging_build}/changelog)
    endif()
    add_custom_command(OUTPUT ${packaging_build}/${name}.gz
                       COMMAND gzip -9n -c ${input} > ${packaging_build}/${name}.gz
                       DEPENDS ${input} VERBATIM)
    list(APPEND compressed ${packaging_build}/${name}.gz)
  endforeach()
  add_custom_target(compressed_documents ALL DEPENDS ${compressed})

  set(components trace)
  if(window_component_present)
    list(APPEND components window)
  endif()
  foreach(component IN LISTS components)
    set(package electron-${component})
    if(component STREQUAL "window")
      set(package electron-capacitor)
    endif()
    install(FILES ${packaging_build}/copyright ${packaging_build}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  endforeach()

  install(FILES ${packaging_build}/electron-trace.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT trace)
  install(FILES ${ELECTRON_PACKAGING_DIR}/linux/electron-trace.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME electron-trace COMPONENT trace)

  # The desktop's view of the window: its menu entry, its icon at every size
  # menus ask for (32 x 32 the design, the others scaled from it) and what
  # software centres show.
  set(ELECTRON_METAINFO ${packaging_build}/${ELECTRON_APPSTREAM_ID}.metainfo.xml)
  configure_file(${ELECTRON_PACKAGING_DIR}/linux/electron-capacitor.metainfo.xml.in ${ELECTRON_METAINFO} @ONLY)
  if(window_component_present)
    set(icon_dir ${PROJECT_SOURCE_DIR}/src/app/icon)
    install(FILES ${packaging_build}/electron-capacitor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT window)
    install(FILES ${icon_dir}/electron-capacitor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
            COMPONENT window)
    install(FILES ${ELECTRON_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
    install(FILES ${icon_dir}/MAINICON.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
            RENAME electron-capacitor.png COMPONENT window)
    foreach(size 16 48 64 128 256)
      install(FILES ${icon_dir}/hicolor/${size}x${size}.png
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
              RENAME electron-capacitor.png COMPONENT window)
    endforeach()
  endif()
endif()

set(CPACK_PACKAGE_NAME electron-capacitor)
set(CPACK_PACKAGE_VENDOR "the electron-capacitor developers")
set(CPACK_PACKAGE_CONTACT "${ELECTRON_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ELECTRON_HOMEPAGE}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME electron-capacitor-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # Dependencies as dpkg-shlibdeps finds them in the programs, not by hand.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_TRACE_PACKAGE_NAME electron-trace)
  # The first line is the synopsis ("electron-trace is a ..."), the rest
  # the long description; CPack indents it.
  set(CPACK_DEBIAN_TRACE_DESCRIPTION "command-line tracer of an electron in a cylindrical capacitor
electron-trace runs the model of electron-capacitor without a window: an
electron leaves the cathode of a cylindrical capacitor in a magnetic field
along its axis, and the tool reports where its path ends, as text or JSON,
writes the path as CSV or as a picture, finds the cutoff field and sweeps
one quantity over a range.")
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME electron-capacitor)
  # What shlibdeps cannot see: Qt's X11 platform plugin, loaded at run time,
  # and the fonts the window's design names.
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
  set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS electron-trace)
  set(CPACK_DEBIAN_WINDOW_DESCRIPTION "window tracing an electron in a cylindrical capacitor
electron-capacitor is a small window that shows how an electron moves
between the electrodes of a cylindrical capacitor in a magnetic field along
the capacitor's axis. Type the magnetic induction, the voltage, the initial
speed and the launch angle, press Start, and the window draws the electrodes
and the electron's path.")
endif()
# The Python module, a third Debian package: python3-electron-trace, its
# files in Debian's dist-packages (python/CMakeLists.txt), depending on what
# shlibdeps finds in the extension, numpy and the one Python 3 it is built
# for.
if(TARGET electron_trace_core AND UNIX AND NOT APPLE)
  install(FILES ${packaging_build}/copyright ${packaging_build}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/python3-electron-trace COMPONENT python)
  set(python_version ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR})
  math(EXPR python_next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-electron-trace)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${python_version}~), python3 (<< ${Python3_VERSION_MAJOR}.${python_next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION "electron in a cylindrical capacitor, the model in Python
electron_trace runs the model of electron-capacitor and electron-trace from
Python: an electron leaves the cathode of a cylindrical capacitor in a
magnetic field along its axis. Runs give their paths as numpy arrays, and
the cutoff search, the sweeps and the cutoff curve run on every core; the
numbers are the doubles electron-trace prints for the same inputs.")
endif()
include(CPack)
