# The simulated card's mixer devices (and topologies for the mixer tests).
add_library(sim_mixer STATIC
    ${CMAKE_CURRENT_LIST_DIR}/CardStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerTopology.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedCard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimMixer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimulatedCard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestTopologies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TopologyTable.cpp
)
target_include_directories(sim_mixer PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(sim_mixer PUBLIC user32 advapi32)
brava_warnings(sim_mixer)
