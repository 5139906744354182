# A test program that drives the window through the widget layer and its
# backend's test hook (qt/ or win32/window_hook.cpp). On Linux CTest runs it
# test by test on Qt's offscreen platform; on Windows it runs whole under
# Wine in an X display of its own, alone: it changes the user's decimal
# separator, which the whole Wine prefix shares.
include_guard(GLOBAL)

add_library(window_hook STATIC ${CMAKE_CURRENT_LIST_DIR}/${ELECTRON_WINDOW}/window_hook.cpp)
target_include_directories(window_hook PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(window_hook PUBLIC electron_window)
target_link_libraries(window_hook PRIVATE electron_options)
if(ELECTRON_WINDOW STREQUAL "qt")
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_link_libraries(window_hook PUBLIC Qt6::Test)
else()
  target_link_libraries(window_hook PUBLIC comctl32 oleacc oleaut32 uuid)
endif()

function(electron_add_window_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  list(APPEND ARG_SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/window_main.cpp)
  if(ELECTRON_WINDOW STREQUAL "qt")
    electron_add_test(${name} SOURCES ${ARG_SOURCES} LIBS window_hook ${ARG_LIBS})
    return()
  endif()
  # The program's resources (icon, manifest), so the tests see its controls.
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE window_hook electron_window_resources ${ARG_LIBS} GTest::gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE electron_options)
  add_test(NAME ${name} COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/win32/with-display.sh
                                ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES RUN_SERIAL ON TIMEOUT 300 SKIP_RETURN_CODE 77)
endfunction()
