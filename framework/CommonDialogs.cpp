/*
 * Shows the system file and colour dialogs through comdlg32 functions that are looked up on first
 * use and held in function-local statics. Both file dialogs go through ShowFileDialog, which
 * copies the initial path into a MAX_PATH buffer, converts the filter and writes the chosen path
 * back only when the dialog returns a choice.
 */
#include "framework/CommonDialogs.h"

#include <commdlg.h>

#include <algorithm>

#include "framework/Format.h"
#include "framework/LateBound.h"

namespace fw {
namespace {

using FileDialogFunction = BOOL(WINAPI*)(OPENFILENAMEA*);
using ChooseColorFunction = BOOL(WINAPI*)(CHOOSECOLORA*);

// comdlg32 and the shell it brings are loaded when a dialog first opens.
BOOL CallFileDialog(bool save, OPENFILENAMEA* request) {
    static const LateBound<FileDialogFunction> open("comdlg32.dll", "GetOpenFileNameA");
    static const LateBound<FileDialogFunction> saveAs("comdlg32.dll", "GetSaveFileNameA");
    const LateBound<FileDialogFunction>& function = save ? saveAs : open;
    // When the function is unavailable the call returns FALSE, the same as a cancel.
    return function ? function.Get()(request) : FALSE;
}

bool ShowFileDialog(bool save, HWND owner, const std::string& defaultExtension,
                    const std::string& filter, DWORD flags, std::string& path,
                    const std::string& initialFolder = std::string()) {
    char file[MAX_PATH] = {};
    // A path of MAX_PATH characters or more leaves no room for its zero, so the buffer stays empty
    // and the dialog starts without a file name.
    if (path.size() < sizeof file) CopyInto(file, sizeof file, path);
    // `filters` must live until the dialog returns, since lpstrFilter points into it.
    std::string filters = FilterFromBars(filter);
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filters.empty() ? nullptr : filters.c_str();
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    request.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    request.Flags = flags | OFN_EXPLORER;
    BOOL chosen = CallFileDialog(save, &request);
    if (!chosen) return false;
    // Forces a zero into the last byte so the copy back cannot run past the buffer.
    file[sizeof file - 1] = '\0';
    path = file;
    return true;
}

}  // namespace

std::string FilterFromBars(const std::string& filter) {
    if (filter.empty()) return std::string();
    std::string converted = filter;
    // Each bar becomes a zero: "Text|*.txt" becomes "Text\0*.txt" and then gets "\0\0"; a closing
    // "||" yields four zeros, and the list still ends at the first pair.
    std::replace(converted.begin(), converted.end(), '|', '\0');
    // Two zeros end the list, whether or not the caller wrote the closing "||".
    converted.append(2, '\0');
    return converted;
}

bool ShowOpenFileDialog(HWND owner, const std::string& defaultExtension, const std::string& filter,
                        DWORD flags, std::string& path, const std::string& initialFolder) {
    return ShowFileDialog(false, owner, defaultExtension, filter, flags, path, initialFolder);
}

bool ShowSaveFileDialog(HWND owner, const std::string& defaultExtension, const std::string& filter,
                        DWORD flags, std::string& path) {
    return ShowFileDialog(true, owner, defaultExtension, filter, flags, path);
}

bool ShowColorDialog(HWND owner, COLORREF& color, DWORD flags) {
    // Static, so the custom colours the user picks carry over to the next call; all sixteen start
    // as white.
    static COLORREF customColors[16] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    CHOOSECOLORA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.rgbResult = color;
    request.lpCustColors = customColors;
    request.Flags = flags;
    static const LateBound<ChooseColorFunction> chooseColor("comdlg32.dll", "ChooseColorA");
    if (!chooseColor || !chooseColor.Get()(&request)) return false;
    color = request.rgbResult;
    return true;
}

}  // namespace fw
