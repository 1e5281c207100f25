/*
 * Tells curve files from other files by their first 4096 bytes, and passes a curve file's absolute
 * path from a second start to the running copy through WM_COPYDATA. HandOverCurveFile is the
 * sending side and HandedOverCurveFile is the receiving window's check. The receiver accepts only
 * data of the kCurveFileHandOver kind whose text is one terminated absolute path.
 */
#include "app/CurveHandOver.h"

#include <cstring>

#include "pages/EqCurveFile.h"

bool IsCurveFile(const std::string& path) {
    // An empty or overlong path is no curve file, and nothing is opened.
    if (path.empty() || path.size() >= MAX_PATH) return false;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The first lines decide: a preset file begins with its section.
    std::string head(4096, '\0');
    DWORD got = 0;
    const bool read = ::ReadFile(file, &head[0], static_cast<DWORD>(head.size()), &got, nullptr) != FALSE;
    ::CloseHandle(file);
    if (!read) return false;
    // A file shorter than 4096 bytes fills only `got` bytes, so the trailing zeros are dropped
    // before LooksLikeCurve sees the text.
    head.resize(got);
    return eqcurve::LooksLikeCurve(head);
}

bool HandOverCurveFile(HWND running, const std::string& path) {
    // The running copy has its own current folder: it gets the full path.
    char full[MAX_PATH] = {};
    const DWORD length = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) return false;
    COPYDATASTRUCT data = {};
    data.dwData = kCurveFileHandOver;
    // cbData counts the terminating zero, which the receiver requires as the last byte.
    data.cbData = length + 1;
    data.lpData = full;
    DWORD_PTR taken = 0;
    if (!::SendMessageTimeoutA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000, &taken))
        return false;
    // taken is the receiving window's return value; zero means it refused the path.
    return taken != 0;
}

bool HandedOverCurveFile(const COPYDATASTRUCT& data, std::string& path) {
    if (data.dwData != kCurveFileHandOver || data.lpData == nullptr) return false;
    // At least three characters and the zero, so candidate[0] to candidate[2] below exist.
    if (data.cbData < 4 || data.cbData > MAX_PATH) return false;
    const char* text = static_cast<const char*>(data.lpData);
    // The zero must be the last byte and the only one: a shorter strlen means an embedded zero.
    if (text[data.cbData - 1] != '\0' || std::strlen(text) != data.cbData - 1) return false;
    const std::string candidate(text);
    // "C:\..." or "\\server\share\...": a path relative to the sender's
    // current folder would mean another file here.
    const bool drive = ((candidate[0] | 0x20) >= 'a' && (candidate[0] | 0x20) <= 'z') && candidate[1] == ':' &&
                       candidate[2] == '\\';
    const bool share = candidate[0] == '\\' && candidate[1] == '\\';
    if (!drive && !share) return false;
    path = candidate;
    return true;
}
