// Holds the test prefix's desktop for a whole test session (started by
// scripts/wine-session.sh, ended with the server). Wine starts the desktop's
// process from the first program that needs a desktop and ends it a second
// after the last other program has left it. Started by a test, that process
// inherits the test's output, which ctest reads to its end: the test would
// count as running, holding its locks, until the desktop closed. Started from
// here, with no output of ctest's, one desktop serves the whole session.
//
//   session_desktop.exe READY-FILE   creates READY-FILE once the desktop is held
#include <windows.h>

int main(int argc, char** argv) {
    HANDLE single = ::CreateMutexA(nullptr, FALSE, "BravaTestSessionDesktop");
    const bool first = single != nullptr && ::GetLastError() != ERROR_ALREADY_EXISTS;
    if (first) ::GetDesktopWindow();  // this thread joins the desktop, which starts its process
    if (argc > 1) {
        HANDLE ready = ::CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready != INVALID_HANDLE_VALUE) ::CloseHandle(ready);
    }
    if (!first) return 0;
    ::Sleep(INFINITE);
    return 0;
}
