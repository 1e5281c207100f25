#include "app/PresetFiles.h"

#include <commdlg.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "framework/CommonDialogs.h"
#include "framework/ErrorText.h"
#include "framework/MessageBox.h"
#include "framework/ResourceChain.h"
#include "mixer/MixerBase.h"
#include "mixer/MixerPresetSection.h"
#include "resources/resource.h"

namespace {

const char kExtension[] = "msp";

// The folder part of a path, with its separator; "." when there is none.
std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) return ".";
    // "C:\name": the root keeps its backslash.
    return path.substr(0, separator + 1);
}

}  // namespace

PresetLoad LoadPresetFile(CMixerBase& mixer, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return PresetLoad::kNotOpened;
    const bool loaded = mixer.LoadSettings(file);
    std::fclose(file);
    return loaded ? PresetLoad::kApplied : PresetLoad::kNotApplied;
}

DWORD ReplaceFileContents(const std::string& path, const std::function<bool(const std::string& tempPath)>& write) {
    const std::string folder = FolderOf(path);
    // GetTempFileName wants room for "\" + 3-letter prefix + 4 hex digits + ".tmp".
    if (folder.size() > MAX_PATH - 14) return ERROR_FILENAME_EXCED_RANGE;
    char temp[MAX_PATH] = {};
    // Creates the file (empty) under a name no other file in the folder has.
    if (::GetTempFileNameA(folder.c_str(), kExtension, 0, temp) == 0) return ::GetLastError();
    _doserrno = 0;
    if (!write(temp)) {
        // The C runtime keeps the system's code of a failed open or write.
        const DWORD error = _doserrno != 0 ? static_cast<DWORD>(_doserrno) : ERROR_WRITE_FAULT;
        ::DeleteFileA(temp);
        return error;
    }
    if (!::MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileA(temp);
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

bool LoadPresetWithDialog(HWND owner, CMixerBase& mixer) {
    std::string path;
    if (!fw::ShowOpenFileDialog(owner, kExtension, fw::Resources().Text(IDS_PRESET_FILTER), 0, path)) return false;
    return LoadPresetFile(mixer, path) == PresetLoad::kApplied;
}

void SavePresetWithDialog(HWND owner, CMixerBase& mixer) {
    std::string path;
    if (!fw::ShowSaveFileDialog(owner, kExtension, fw::Resources().Text(IDS_PRESET_FILTER),
                                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, path))
        return;
    const std::string failure = SavePresetFileSafely(mixer, path, fw::Resources());
    if (!failure.empty())
        fw::ShowMessageBox(owner, failure, fw::Resources().Text(IDS_ERROR_CAPTION), MB_OK | MB_ICONWARNING);
}
