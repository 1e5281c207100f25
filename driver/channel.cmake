# The request channel to the card's WDM driver and the seam under it.
target_sources(driver PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DriverIo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LowBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PropertyChannel.cpp
)
# The simulated driver stands in when BRAVA_SIMULATED_CARD names an edition;
# ntdll gives the allocation below 4 GiB.
target_link_libraries(driver PUBLIC sim_driver ntdll)
