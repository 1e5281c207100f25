# GoogleTest from the distribution's sources, and the Wine environment for ctest.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

set(BRAVA_WINEPREFIX "${CMAKE_BINARY_DIR}/../wineprefix" CACHE PATH "Wine prefix the tests run in")
get_filename_component(BRAVA_WINEPREFIX "${BRAVA_WINEPREFIX}" ABSOLUTE)
set(BRAVA_SCRIPTS_DIR ${CMAKE_SOURCE_DIR}/scripts)
configure_file(${CMAKE_CURRENT_LIST_DIR}/WineTestEnv.cmake.in ${CMAKE_BINARY_DIR}/WineTestEnv.cmake @ONLY)
# Included by ctest before any test is listed or run: every test (and the test
# discovery) then reaches the same prefix and the same warm wineserver.
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/WineTestEnv.cmake)

# brava_add_gtest(name SOURCES ... LIBS ... [GUI]): one test executable of a subsystem.
function(brava_add_gtest name)
    cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gmock gtest_main)
    brava_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}."
                         PROPERTIES TIMEOUT 120)
endfunction()

# brava_add_benchmark(name SOURCES ... LIBS ...): a program that prints figures; never a test.
function(brava_add_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS})
    brava_warnings(${name})
endfunction()
