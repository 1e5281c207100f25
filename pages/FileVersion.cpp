/*
 * Reads product versions from Windows version resources. The three version.dll functions are
 * resolved at first use instead of being linked. ReadProductVersion sizes the resource, reads the
 * whole block and takes the product version from its fixed part. FindDriverVersion reads the first
 * candidate path that has a resource; ProgramVersion does the same for the running executable.
 */
#include "pages/FileVersion.h"

#include <windows.h>

#include "framework/Format.h"
#include "framework/LateBound.h"

namespace {

// version.dll is loaded when the About text is first made, not with the program.
using SizeFunction = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using InfoFunction = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using QueryFunction = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

DWORD VersionInfoSize(const std::string& path) {
    // The static resolves the function once per process. If it is unavailable the size is 0, which
    // callers read as not installed.
    static const fw::LateBound<SizeFunction> size("version.dll", "GetFileVersionInfoSizeA");
    DWORD handle = 0;
    return size ? size.Get()(path.c_str(), &handle) : 0;
}

}  // namespace

FileVersion ReadProductVersion(const std::string& path) {
    FileVersion version;
    const DWORD size = VersionInfoSize(path);
    if (size == 0) return version;
    // A resource of nonzero size exists, so from here any failure reports it as unreadable rather
    // than not installed.
    version.result = VersionLookup::kUnreadable;
    static const fw::LateBound<InfoFunction> info("version.dll", "GetFileVersionInfoA");
    static const fw::LateBound<QueryFunction> query("version.dll", "VerQueryValueA");
    if (!info || !query) return version;
    std::string block(size, '\0');
    if (!info.Get()(path.c_str(), 0, size, &block[0])) return version;
    void* fixed = nullptr;
    UINT length = 0;
    // "\\" asks for the root block, the fixed part; a result shorter than VS_FIXEDFILEINFO is
    // refused before the cast.
    if (!query.Get()(&block[0], "\\", &fixed, &length) || fixed == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO))
        return version;
    const auto* fixedInfo = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    version.result = VersionLookup::kFound;
    version.text = fw::Format("%d.%d.%d.%d", static_cast<int>(HIWORD(fixedInfo->dwProductVersionMS)),
                              static_cast<int>(LOWORD(fixedInfo->dwProductVersionMS)),
                              static_cast<int>(HIWORD(fixedInfo->dwProductVersionLS)),
                              static_cast<int>(LOWORD(fixedInfo->dwProductVersionLS)));
    return version;
}

std::vector<std::string> DriverFileCandidates(const std::string& systemDirectory, const std::string& fileName) {
    const std::string paths[] = {fileName, systemDirectory + "\\" + fileName,
                                 systemDirectory + "\\drivers\\" + fileName,
                                 systemDirectory + "32\\drivers\\" + fileName};
    std::vector<std::string> candidates;
    for (const std::string& path : paths) {
        // Empty paths and paths of MAX_PATH characters or more are dropped.
        if (!path.empty() && path.size() < MAX_PATH) candidates.push_back(path);
    }
    return candidates;
}

FileVersion FindDriverVersion(const std::string& systemDirectory, const std::string& fileName) {
    for (const std::string& path : DriverFileCandidates(systemDirectory, fileName)) {
        // ReadProductVersion queries the size again before reading the block.
        if (VersionInfoSize(path) != 0) return ReadProductVersion(path);
    }
    return FileVersion{};
}

FileVersion ProgramVersion() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    // A length of 0 is a failure, and one equal to the buffer means the path was truncated; both
    // report not installed.
    if (length == 0 || length >= sizeof path) return FileVersion{};
    return ReadProductVersion(path);
}
