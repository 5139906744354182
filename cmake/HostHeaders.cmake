# Header-only libraries for a cross build, taken from the host: Debian installs
# them once for every target. Only their own folders are exposed, through a
# root of links in the build folder: the host's /usr/include also holds the C
# library's headers, which must not shadow MinGW's.
set(host_root ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_root}/usr/include ${host_root}/usr/share/cmake)
foreach(path include/nlohmann include/stb share/cmake/nlohmann_json)
  if(EXISTS /usr/${path} AND NOT EXISTS ${host_root}/usr/${path})
    file(CREATE_LINK /usr/${path} ${host_root}/usr/${path} SYMBOLIC)
  endif()
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH ${host_root})
include_directories(SYSTEM ${host_root}/usr/include)
