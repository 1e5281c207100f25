# The machine's shared simulated card, its tool, its start-up helper and the
# driver file of its set-up. The tool runs as a second process.
if(TARGET sim_card)
    brava_add_gtest(sim_card_tests
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/DriverFileTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/SharedCardTest.cpp
        LIBS sim_card framework test_support test_process version
        LOCKS simulated_card driver_key)
    target_compile_definitions(sim_card_tests PRIVATE SIMCARD_EXE="$<TARGET_FILE:simcard>")
    add_dependencies(sim_card_tests simcard sim_driver_file)
endif()

if(TARGET sim_card)
    brava_add_benchmark(sim_card_benchmark
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/SharedCardBenchmark.cpp
        LIBS sim_card test_support)
endif()
