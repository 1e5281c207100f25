# The simulated card's WDM driver: the device lookup, the request channel and
# the registry values the driver writes.
add_library(sim_driver STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DriverCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriverDeviceLookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriverEqualizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriverRequestHandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriverStartup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RefusalTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimDriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserMemory.cpp
)
target_include_directories(sim_driver PUBLIC ${PROJECT_SOURCE_DIR})
# Only the seams' and the channel's headers of mixer/ and driver/ are used.
target_link_libraries(sim_driver PUBLIC sim_mixer advapi32 setupapi)
brava_warnings(sim_driver)
