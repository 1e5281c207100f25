#include "app/PresetFiles.h"

#include <commdlg.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/CommonDialogs.h"
#include "framework/ErrorText.h"
#include "framework/Format.h"
#include "framework/MessageBox.h"
#include "framework/ResourceChain.h"
#include "mixer/MixerBase.h"
#include "mixer/MixerPresetSection.h"
#include "resources/resource.h"

PresetFileKind PresetFileKind::Program() { return {"msp", IDS_PRESET_FILTER}; }

PresetLoad LoadPresetFile(CMixerBase& mixer, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return PresetLoad::kNotOpened;
    const bool loaded = mixer.LoadSettings(file);
    std::fclose(file);
    return loaded ? PresetLoad::kApplied : PresetLoad::kNotApplied;
}

namespace {

// Digits and letters, for temporary names as short as the file's own.
std::string Base36(unsigned value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
        value /= 36;
    } while (value != 0);
    return digits;
}

// Creates an empty file beside `path` under a new name no longer than the
// file's own, so that every path the save accepts has room for it; empty
// when none could be made.
std::string CreateTempBeside(const std::string& path, DWORD& error) {
    const std::size_t at = path.find_last_of("\\/");
    const std::string name = at == std::string::npos ? path : path.substr(at + 1);
    // The folder with its separator (a root keeps its backslash), or none.
    const std::string prefix = at == std::string::npos ? std::string() : path.substr(0, at + 1);
    error = ERROR_FILENAME_EXCED_RANGE;
    for (unsigned attempt = 0; attempt < 4096; ++attempt) {
        std::string candidate = "~" + Base36(attempt) + ".tmp";
        if (candidate.size() > name.size()) candidate.resize(candidate.size() - 4);
        if (candidate.size() > name.size()) candidate.erase(0, 1);
        if (candidate.size() > name.size() || candidate == name) continue;
        const std::string temp = prefix + candidate;
        HANDLE file = ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
            return temp;
        }
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) break;
    }
    return std::string();
}

// The attributes the user gave the old file, and its access rights where
// the file system keeps them; nothing when there is no old file.
void KeepWhatTheOldFileHad(const std::string& path, const std::string& temp) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_READONLY;
    DWORD needed = 0;
    const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION;
    ::GetFileSecurityA(path.c_str(), what, nullptr, 0, &needed);
    if (needed != 0 && needed < 65536) {
        std::vector<BYTE> descriptor(needed);
        if (::GetFileSecurityA(path.c_str(), what, descriptor.data(), needed, &needed))
            ::SetFileSecurityA(temp.c_str(), what, descriptor.data());
    }
    ::SetFileAttributesA(temp.c_str(), (attributes & kept) != 0 ? attributes & kept : FILE_ATTRIBUTE_NORMAL);
}

}  // namespace

DWORD ReplaceFileContents(const std::string& path, const std::function<bool(const std::string& tempPath)>& write) {
    if (path.empty() || path.size() >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
    DWORD error = 0;
    const std::string temp = CreateTempBeside(path, error);
    if (temp.empty()) return error != 0 ? error : ERROR_WRITE_FAULT;
    _doserrno = 0;
    if (!write(temp)) {
        // The C runtime keeps the system's code of a failed open or write.
        error = _doserrno != 0 ? static_cast<DWORD>(_doserrno) : ERROR_WRITE_FAULT;
        ::DeleteFileA(temp.c_str());
        return error;
    }
    // The new file takes the old one's attributes and access rights, then
    // its place in one step. (The platform's ReplaceFile would do both, but
    // Wine's keeps neither and leaves a file of its own behind when it fails.)
    KeepWhatTheOldFileHad(path, temp);
    const bool replaced =
        ::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    error = replaced ? 0 : ::GetLastError();
    if (!replaced) {
        ::SetFileAttributesA(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(temp.c_str());
        return error != 0 ? error : ERROR_WRITE_FAULT;
    }
    return 0;
}

std::string PresetSaveFailedText(const std::string& path, DWORD error, const fw::ResourceChain& resources) {
    return fw::FileMessageText(resources, IDS_PRESET_SAVE_FAILED, path, fw::SystemErrorText(error));
}

std::string SavePresetFileSafely(CMixerBase& mixer, const std::string& path, const fw::ResourceChain& resources) {
    const DWORD error =
        ReplaceFileContents(path, [&mixer](const std::string& temp) { return SavePresetFile(mixer, temp.c_str()); });
    return error == 0 ? std::string() : PresetSaveFailedText(path, error, resources);
}

bool LoadPresetWithDialog(HWND owner, CMixerBase& mixer, const PresetFileKind& kind) {
    std::string path;
    if (!fw::ShowOpenFileDialog(owner, kind.extension, fw::Resources().Text(kind.filterId), 0, path)) return false;
    return LoadPresetFile(mixer, path) == PresetLoad::kApplied;
}

void SavePresetWithDialog(HWND owner, CMixerBase& mixer, const PresetFileKind& kind) {
    std::string path;
    if (!fw::ShowSaveFileDialog(owner, kind.extension, fw::Resources().Text(kind.filterId),
                                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, path))
        return;
    const std::string failure = SavePresetFileSafely(mixer, path, fw::Resources());
    if (!failure.empty())
        fw::ShowMessageBox(owner, failure, fw::Resources().Text(IDS_ERROR_CAPTION), MB_OK | MB_ICONWARNING);
}
