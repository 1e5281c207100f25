# The mixer controls: the skinned windows bound to mixer controls, and the
# generic mixer page and sheet. The model itself knows nothing of the skin.
add_library(mixer_controls STATIC
    ${CMAKE_CURRENT_LIST_DIR}/MixerButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerMuxControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerPageBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerPropertyPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerPropertySheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerSliderEx.cpp
)
target_include_directories(mixer_controls PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(mixer_controls PUBLIC mixer skin)
brava_warnings(mixer_controls)
