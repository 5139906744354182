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
  # Both programs at the top of the folder, beside the Windows users' readme,
  # the licence and the third-party notices, with CRLF line ends for Notepad,
  # and the manual pages as HTML for a browser. The installer
  # (packaging/windows/installer.nsi) lists the same files.
  set(windows_texts)
  foreach(text README.txt THIRD-PARTY-NOTICES.txt)
    configure_file(${ELECTRON_PACKAGING_DIR}/windows/${text}.in ${packaging_build}/${text} @ONLY NEWLINE_STYLE CRLF)
    list(APPEND windows_texts ${packaging_build}/${text})
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_build}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  list(APPEND windows_texts ${packaging_build}/LICENSE.txt)
  install(FILES ${windows_texts} DESTINATION . COMPONENT window)

  # groff's HTML carries the time it was made in a comment; without it two
  # builds of the same pages give the same bytes.
  find_program(ELECTRON_GROFF groff REQUIRED)
  set(manual_pages)
  foreach(program electron-trace electron-capacitor)
    set(page ${PROJECT_SOURCE_DIR}/docs/man/${program}.1)
    add_custom_command(OUTPUT ${packaging_build}/${program}.html
                       COMMAND ${ELECTRON_GROFF} -k -man -Thtml ${page} | sed "/^<!-- CreationDate:/d"
                               > ${packaging_build}/${program}.html
                       DEPENDS ${page} VERBATIM)
    list(APPEND manual_pages ${packaging_build}/${program}.html)
  endforeach()
  add_custom_target(manual_pages_html ALL DEPENDS ${manual_pages})
  install(FILES ${manual_pages} DESTINATION . COMPONENT window)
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
  install(FILES ${ELECTRON_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME electron-trace COMPONENT trace)

  # The desktop's view of the window: its menu entry, its icon at every size
  # menus ask for (16 and 32 px drawn by hand, the larger ones rendered from
  # the drawing, which is installed too) and what software centres show.
  set(ELECTRON_METAINFO ${packaging_build}/${ELECTRON_APPSTREAM_ID}.metainfo.xml)
  configure_file(${ELECTRON_PACKAGING_DIR}/linux/electron-capacitor.metainfo.xml.in ${ELECTRON_METAINFO} @ONLY)
  if(window_component_present)
    set(icon_dir ${PROJECT_SOURCE_DIR}/src/app/icon)
    install(FILES ${packaging_build}/electron-capacitor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT window)
    install(FILES ${icon_dir}/electron-capacitor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
            COMPONENT window)
    install(FILES ${ELECTRON_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
    set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${icon_dir}/hicolor/16x16.png DESTINATION ${icons}/16x16/apps RENAME electron-capacitor.png
            COMPONENT window)
    install(FILES ${icon_dir}/MAINICON.png DESTINATION ${icons}/32x32/apps RENAME electron-capacitor.png
            COMPONENT window)
    install(FILES ${icon_dir}/electron-capacitor.svg DESTINATION ${icons}/scalable/apps COMPONENT window)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    set(rendered)
    foreach(size 48 64 128 256)
      set(png ${packaging_build}/icons/${size}x${size}/electron-capacitor.png)
      add_custom_command(OUTPUT ${png}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_build}/icons/${size}x${size}
                         COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_dir}/electron-capacitor.svg
                         DEPENDS ${icon_dir}/electron-capacitor.svg VERBATIM)
      list(APPEND rendered ${png})
      install(FILES ${png} DESTINATION ${icons}/${size}x${size}/apps COMPONENT window)
    endforeach()
    add_custom_target(rendered_icons ALL DEPENDS ${rendered})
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
  # xz as Debian's own packages are compressed; the debug symbols split into
  # electron-trace-dbgsym and electron-capacitor-dbgsym (.ddeb), found
  # through the programs' build ids under /usr/lib/debug/.build-id.
  # CPack splits only programs it finds unstripped, and strips them itself.
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
  set(CPACK_STRIP_FILES OFF)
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
  # Qt's Wayland platform plugin, for a Wayland session without XWayland.
  set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "electron-trace, qt6-wayland")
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
