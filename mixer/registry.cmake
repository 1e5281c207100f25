# The registry key helper: used by the program, the applet and the uninstaller.
add_library(registry STATIC
    ${CMAKE_CURRENT_LIST_DIR}/RegistryKey.cpp
)
target_include_directories(registry PUBLIC ${PROJECT_SOURCE_DIR})
# shlwapi: SHDeleteKeyA removes a key with its subkeys on both Windows families.
target_link_libraries(registry PUBLIC framework advapi32 shlwapi)
brava_warnings(registry)
