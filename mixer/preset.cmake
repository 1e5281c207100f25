# Preset file reading: bounded lines, key search, C-style numbers.
add_library(preset_reader STATIC ${CMAKE_CURRENT_LIST_DIR}/PresetReader.cpp)
target_include_directories(preset_reader PUBLIC ${PROJECT_SOURCE_DIR})
brava_warnings(preset_reader)
