# The simulated legacy (VxD) driver: a driver of the test process, no lock.
if(TARGET sim_legacy)
    brava_add_gtest(sim_legacy_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/LegacyDriverTest.cpp
        LIBS sim_legacy)
endif()
