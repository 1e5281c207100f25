#include "uninstall/BoundedPath.h"

namespace bounded {
namespace {

// The API functions report the length without the zero, or the size they
// would need (zero included) when the buffer is too small.
bool FromDirectoryCall(UINT length, const char* buffer, std::string& out) {
    if (length == 0 || length >= kPathBuffer) return false;
    out.assign(buffer, length);
    return true;
}

}  // namespace

bool Join(std::string& out, std::initializer_list<std::string_view> parts) {
    std::size_t length = 0;
    for (std::string_view part : parts) length += part.size();
    if (length + 1 > kPathBuffer) return false;
    std::string joined;
    joined.reserve(length);
    for (std::string_view part : parts) joined.append(part);
    out = std::move(joined);
    return true;
}

bool ModuleDirectory(std::string& out) {
    char buffer[kPathBuffer] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // A name that fills the buffer has been cut short.
    if (length == 0 || length >= sizeof buffer) return false;
    std::string_view name(buffer, length);
    const std::size_t slash = name.rfind('\\');
    if (slash == std::string_view::npos) return false;
    out.assign(name.substr(0, slash));
    return true;
}

bool WindowsDirectory(std::string& out) {
    char buffer[kPathBuffer] = {};
    return FromDirectoryCall(::GetWindowsDirectoryA(buffer, sizeof buffer), buffer, out);
}

bool SystemDirectory(std::string& out) {
    char buffer[kPathBuffer] = {};
    return FromDirectoryCall(::GetSystemDirectoryA(buffer, sizeof buffer), buffer, out);
}

bool ProfileString(const std::string& file, const char* section, const char* key, std::string& out) {
    // Read into twice the bound so that a value that does not fit is seen as
    // too long instead of being cut silently.
    char buffer[2 * kPathBuffer] = {};
    const DWORD length =
        ::GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, file.c_str());
    if (length + 1 > kPathBuffer) return false;
    out.assign(buffer, length);
    return true;
}

}  // namespace bounded
