# The simulated card's mixer devices.
if(TARGET sim_mixer)
    brava_add_gtest(sim_mixer_tests
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/EditionTopologyTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/RefusalTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/CardBehaviourTest.cpp
        LIBS sim_mixer framework
        LOCKS simulated_card)
    # Runs alone: it needs a process in which nobody installed devices yet.
    brava_add_gtest(sim_mixer_default_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/DefaultDevicesTest.cpp
        LIBS sim_mixer
        LOCKS simulated_card)
endif()
