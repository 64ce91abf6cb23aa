# Helpers shared by the build files of the project.

# No precompiled header: one over the toolkit's headers is some 190 MB with debug information, and
# loading it costs each file more than the few toolkit headers it includes itself (about a fifth
# more compile time over the whole build); without one the compiler cache also keeps every file.

# quillora_library(NAME DIR [DEPS ...] [WX])
# A static library of every .cpp in DIR (non-recursive), headers found as "DIR/Name.h" from source/.
function(quillora_library name dir)
  cmake_parse_arguments(ARG "WX" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/source)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_WX)
    target_link_libraries(${name} PUBLIC quillora_wx)
  endif()
endfunction()

# The launcher every test goes through: a fresh HOME and XDG folders per test, and a
# virtual display for tests labelled "display".
set(QUILLORA_TEST_LAUNCHER ${PROJECT_SOURCE_DIR}/tests/support/run-test.sh)

# A test's TIMEOUT is the limit after which it counts as hung: it only catches a hang, so each is
# set several times above the test's time on a two-core machine loaded by other builds. The
# sanitizer build runs several times slower, and the installer it packs carries programs several
# times larger: every TIMEOUT grows by 4 there. A slower machine raises them all at once with
# QUILLORA_TIMEOUT_SCALE. The limit also stands for the test's length where ctest has not timed it
# yet (its COST): in a fresh build folder the long tests start first instead of last, so that a
# parallel run does not end with one long test running alone.
set(QUILLORA_TIMEOUT_SCALE 1 CACHE STRING "Multiplies every test's time limit (a whole number)")
if(QUILLORA_SANITIZE)
  math(EXPR QUILLORA_TIMEOUT_FACTOR "4 * ${QUILLORA_TIMEOUT_SCALE}")
else()
  set(QUILLORA_TIMEOUT_FACTOR ${QUILLORA_TIMEOUT_SCALE})
endif()

# quillora_gtest(NAME SOURCES ... [LIBS ...] [LABELS ...] [DISPLAY] [TIMEOUT s])
function(quillora_gtest name)
  cmake_parse_arguments(ARG "DISPLAY" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set(_mode headless)
  if(ARG_DISPLAY)
    set(_mode display)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quillora_test_main_${_mode})
  add_test(NAME ${name} COMMAND ${QUILLORA_TEST_LAUNCHER} ${_mode} $<TARGET_FILE:${name}>)
  set(_labels ${_mode} ${ARG_LABELS})
  set_tests_properties(${name} PROPERTIES LABELS "${_labels}"
    ENVIRONMENT "QUILLORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUILLORA_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(ARG_TIMEOUT)
    math(EXPR _timeout "${ARG_TIMEOUT} * ${QUILLORA_TIMEOUT_FACTOR}")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${_timeout} COST ${ARG_TIMEOUT})
  endif()
endfunction()

# quillora_script_test(NAME COMMAND ... [LABELS ...] [DISPLAY])
# A test that runs a script or program (oracle checks with outside tools).
function(quillora_script_test name)
  cmake_parse_arguments(ARG "DISPLAY" "TIMEOUT" "COMMAND;LABELS" ${ARGN})
  set(_mode headless)
  if(ARG_DISPLAY)
    set(_mode display)
  endif()
  add_test(NAME ${name} COMMAND ${QUILLORA_TEST_LAUNCHER} ${_mode} ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "${_mode};${ARG_LABELS}"
    ENVIRONMENT "QUILLORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUILLORA_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(ARG_TIMEOUT)
    math(EXPR _timeout "${ARG_TIMEOUT} * ${QUILLORA_TIMEOUT_FACTOR}")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${_timeout} COST ${ARG_TIMEOUT})
  endif()
endfunction()

# quillora_test_dir(SUBSYSTEM LIBS ...)
# The default tests of a folder below tests/: *_test.cpp run headless, *_display_test.cpp under a
# virtual display, *_net_test.cpp headless with the "net" label (loopback only).
function(quillora_test_dir sub)
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB _display CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_display_test.cpp)
  file(GLOB _net CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_net_test.cpp)
  set(_headless ${_all})
  if(_display)
    list(REMOVE_ITEM _headless ${_display})
  endif()
  if(_net)
    list(REMOVE_ITEM _headless ${_net})
  endif()
  quillora_gtest(test_${sub} SOURCES ${_headless} LIBS ${ARGN})
  quillora_gtest(test_${sub}_display DISPLAY SOURCES ${_display} LIBS ${ARGN})
  quillora_gtest(test_${sub}_net SOURCES ${_net} LIBS ${ARGN} LABELS net)
endfunction()
