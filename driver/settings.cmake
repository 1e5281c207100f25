# The driver's single settings: S/PDIF, wavetable, speakers and 3D, echo
# cancellation, the hot-key and display switches, the autostart values, and
# the driver's identity answers.
target_sources(driver PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AecStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Autostart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriverIdentity.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HotKeySwitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OsdSwitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpdifStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpeakerStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthStore.cpp
)
target_link_libraries(driver PUBLIC framework)
