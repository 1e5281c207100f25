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

