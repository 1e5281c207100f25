# The simulated card's WDM driver: the device lookup, the request channel and
# the registry values the driver writes.
add_library(sim_driver STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DriverCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriverDeviceLookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriverEqualizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriverInstallRegistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriverRequestHandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimDriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserMemory.cpp
)
target_include_directories(sim_driver PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(sim_driver PUBLIC sim_mixer advapi32 setupapi)
# Where the installation's registry values are kept, for tests that restore them.
target_compile_definitions(sim_driver PRIVATE
    BRAVA_DRIVER_INSTALL_REG="${CMAKE_CURRENT_LIST_DIR}/driver-install.reg")
brava_warnings(sim_driver)
