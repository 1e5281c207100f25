# The applet's device object over the card's legacy (VxD) driver: the driver
# seam and channel, the S/PDIF, speaker and 3D, echo cancellation, equalizer
# and wavetable stores, and the mixer device that carries them.
add_library(driver_legacy STATIC
    ${CMAKE_CURRENT_LIST_DIR}/LegacyCardMixer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LegacyChannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LegacyDeviceIo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LegacyEqualizerStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LegacyRegistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LegacySettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LegacySpdifStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LegacySpeakerStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LegacySynthStore.cpp
)
target_include_directories(driver_legacy PUBLIC ${PROJECT_SOURCE_DIR})
# The registry value readers and the low buffer come from the driver layer;
# the mixer device from the mixer library.
target_link_libraries(driver_legacy PUBLIC driver mixer framework advapi32)
brava_warnings(driver_legacy)
