# Preset files: bounded line reading and key search, and the mixer section.
add_library(preset_reader STATIC ${CMAKE_CURRENT_LIST_DIR}/PresetReader.cpp)
target_include_directories(preset_reader PUBLIC ${PROJECT_SOURCE_DIR})
brava_warnings(preset_reader)

target_sources(mixer PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MixerPresetSection.cpp)
target_link_libraries(mixer PUBLIC preset_reader)
