# GoogleTest from the distribution's sources, and the Wine environment for ctest.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The tests' precompiled header: the system headers and GoogleTest.
add_library(brava_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/SystemHeaders.cpp)
target_link_libraries(brava_test_pch PRIVATE gtest gmock)
target_compile_options(brava_test_pch PRIVATE -Wall -Wextra)
target_precompile_headers(brava_test_pch PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/SystemHeaders.h>
    $<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>
    $<$<COMPILE_LANGUAGE:CXX>:<gmock/gmock.h$<ANGLE-R>>)

set(BRAVA_WINEPREFIX "${CMAKE_BINARY_DIR}/../wineprefix" CACHE PATH "Wine prefix the tests run in")
get_filename_component(BRAVA_WINEPREFIX "${BRAVA_WINEPREFIX}" ABSOLUTE)
set(BRAVA_SCRIPTS_DIR ${CMAKE_SOURCE_DIR}/scripts)
configure_file(${CMAKE_CURRENT_LIST_DIR}/WineTestEnv.cmake.in ${CMAKE_BINARY_DIR}/WineTestEnv.cmake @ONLY)
# Included by ctest before any test is listed or run: every test (and the test
# discovery) then reaches the same prefix and the same warm wineserver.
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/WineTestEnv.cmake)

# brava_add_gtest(name SOURCES ... LIBS ... [LOCKS resource ...]): one test
# program of a subsystem. ctest runs it once, every case in one process: Wine
# spends about a second starting a process, so one per case would cost minutes.
# A failing case is still named in gtest's report (--output-on-failure).
# LOCKS names the machine state the program shares with others (registry keys,
# window captions, the simulated card); programs sharing a lock never overlap.
function(brava_add_gtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LOCKS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gmock gtest_main)
    brava_warnings(${name} brava_test_pch)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    if(T_LOCKS)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
    endif()
endfunction()

# brava_add_benchmark(name SOURCES ... LIBS ...): a program that prints figures; never a test.
function(brava_add_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS})
    brava_warnings(${name})
endfunction()
