# The card mixer: device discovery, the equalizer and positioning stores, the
# edition's line names and the single-instance test.
target_sources(driver PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CardMixer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardMixerPreset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceDiscovery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EqualizerStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LineNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NamedSubkeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PositionStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RunningInstance.cpp
)
target_link_libraries(driver PUBLIC mixer)

# The English line names (strings 4090, 5000-5008, 5014). An object library:
# resources in a static library are never pulled into the program.
add_library(driver_strings OBJECT ${CMAKE_CURRENT_LIST_DIR}/LineNames.rc)
target_include_directories(driver_strings PRIVATE ${PROJECT_SOURCE_DIR})
