# The mixer model and the mixer device over the mixer interface that the
# program's start-up hands in (the system's by default).
if(NOT TARGET mixer)
    add_library(mixer STATIC)
endif()
target_sources(mixer PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DefaultMixerApi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListenerList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerLink.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemMixerApi.cpp
)
target_include_directories(mixer PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(mixer PUBLIC framework winmm)
brava_warnings(mixer)
