#pragma once
// Equalizer curve files (Equalizer APO and AutoEq text) given on the command
// line: told apart from preset files, and handed by a second start to the
// copy that runs, which imports them on its EQ page.
#include <windows.h>

#include <string>

// The kind of WM_COPYDATA that carries a curve file's path.
constexpr ULONG_PTR kCurveFileHandOver = 0x45514346;  // "EQCF"

// True when the file's first line that says something is a Preamp, Filter
// or GraphicEQ line. A file that cannot be read is none.
bool IsCurveFile(const std::string& path);

// Sends the file's full path to the running copy's window (waiting at most a
// few seconds for it); true when that copy took it.
bool HandOverCurveFile(HWND running, const std::string& path);

// The path a WM_COPYDATA carries when it is a curve file's hand-over: its
// kind, a terminated text without other zeros, an absolute path shorter than
// MAX_PATH. Anything else is refused (false).
bool HandedOverCurveFile(const COPYDATASTRUCT& data, std::string& path);
