#pragma once
// The system's file open/save dialogs and colour dialog. Paths are at most
// MAX_PATH (260) characters including the terminating zero.
#include <windows.h>

#include <string>

namespace fw {

// `filter` in the "Name (*.ext)|*.ext||" form; `defaultExtension` without the
// dot. `path` gives the initial file name (ignored when it does not fit) and
// receives the chosen one. The dialog opens in `initialFolder` when one is
// given (the system's choice otherwise). False when the user cancelled.
bool ShowOpenFileDialog(HWND owner, const std::string& defaultExtension, const std::string& filter,
                        DWORD flags, std::string& path, const std::string& initialFolder = std::string());
bool ShowSaveFileDialog(HWND owner, const std::string& defaultExtension, const std::string& filter,
                        DWORD flags, std::string& path);

// `color` is the initial colour (with CC_RGBINIT) and receives the chosen one.
// The sixteen custom colours persist for the life of the process, as the user
// expects from one dialog to the next.
bool ShowColorDialog(HWND owner, COLORREF& color, DWORD flags);

// "a|b||" to the double-zero-terminated "a\0b\0\0" the dialogs take.
std::string FilterFromBars(const std::string& filter);

}  // namespace fw
