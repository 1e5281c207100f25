# The simulated card as a whole: the start-up helper that hands it to the
# program's seams (mixer interface and driver), the machine's shared card, the
# card's set-up (the driver's installation values and driver file) and the
# command-line tool that plays another program on it.
add_library(sim_card STATIC ${CMAKE_CURRENT_LIST_DIR}/SimCard.cpp)
target_include_directories(sim_card PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(sim_card PUBLIC sim_legacy sim_driver sim_mixer mixer driver driver_legacy)
brava_warnings(sim_card)

add_library(sim_setup STATIC ${CMAKE_CURRENT_LIST_DIR}/DriverInstallRegistry.cpp)
target_include_directories(sim_setup PUBLIC ${PROJECT_SOURCE_DIR})
# Where the installation's registry values are kept, for tests that restore them.
target_compile_definitions(sim_setup PRIVATE
    BRAVA_DRIVER_INSTALL_REG="${CMAKE_CURRENT_LIST_DIR}/driver-install.reg")
brava_warnings(sim_setup)

# The driver file "cwcwdm.sys": a resource-only image with the version
# resource that the About text shows. The prefix's set-up copies it into the
# system's drivers folder (scripts/wine-prefix.sh).
add_library(sim_driver_file SHARED ${CMAKE_CURRENT_LIST_DIR}/DriverFile.rc)
set_target_properties(sim_driver_file PROPERTIES LINKER_LANGUAGE C PREFIX "" OUTPUT_NAME cwcwdm SUFFIX .sys)
target_link_options(sim_driver_file PRIVATE -nostdlib -Wl,-e,0)

add_executable(simcard ${CMAKE_CURRENT_LIST_DIR}/SimCardTool.cpp)
target_link_libraries(simcard PRIVATE sim_card)
brava_warnings(simcard)
