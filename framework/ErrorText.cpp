#include "framework/ErrorText.h"

#include "framework/Format.h"
#include "framework/ResourceChain.h"

namespace fw {

std::string SystemErrorText(DWORD error) {
    char* buffer = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length != 0 && buffer != nullptr ? std::string(buffer, length) : std::string();
    if (buffer != nullptr) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    // No text for the code: the number at least tells a support person what happened.
    return text.empty() ? Format("%lu", static_cast<unsigned long>(error)) : text;
}

std::string FileMessageText(const ResourceChain& resources, UINT formatId, const std::string& path,
                            const std::string& reason) {
    const std::string format = resources.Text(formatId);
    if (format.empty()) return path + "\n\n" + reason;
    return Format(format.c_str(), path.c_str(), reason.c_str());
}

DWORD OpenForReadingError(const std::string& path) {
    // A folder fails here too (access denied), as it does for a file reader.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error != 0 ? error : ERROR_OPEN_FAILED;
    }
    ::CloseHandle(file);
    return 0;
}

}  // namespace fw
