#pragma once
// Paths and profile strings of the uninstaller live in 260-character buffers
// (MAX_PATH, terminating zero included). Every text is checked against that
// bound where it is fetched or built: an over-long one is refused, never cut.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace bounded {

constexpr std::size_t kPathBuffer = MAX_PATH;

// The parts joined; false (out unchanged) when the result and its zero would
// not fit into kPathBuffer.
bool Join(std::string& out, std::initializer_list<std::string_view> parts);

// The directory of the running executable (its file name up to, not
// including, the last backslash).
bool ModuleDirectory(std::string& out);
bool WindowsDirectory(std::string& out);
bool SystemDirectory(std::string& out);

// A key of a profile (INI) file, empty when missing; false when the value is
// too long for kPathBuffer.
bool ProfileString(const std::string& file, const char* section, const char* key, std::string& out);

}  // namespace bounded
