# The request channel to the card's WDM driver and the seam under it.
target_sources(driver PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DriverIo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LowBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PropertyChannel.cpp
)
# ntdll gives the allocation below 4 GiB.
target_link_libraries(driver PUBLIC ntdll)
