# The simulated card's legacy (VxD) driver behind the applet's driver seam.
add_library(sim_legacy STATIC
    ${CMAKE_CURRENT_LIST_DIR}/SimLegacy.cpp
)
target_include_directories(sim_legacy PUBLIC ${PROJECT_SOURCE_DIR})
# Only the seam's and the channel's headers of driver/legacy/ are used.
target_link_libraries(sim_legacy PUBLIC sim_driver sim_mixer)
brava_warnings(sim_legacy)
