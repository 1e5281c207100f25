#include "uninstall/DropkitApp.h"

#include "uninstall/Uninstaller.h"

DropkitApp::DropkitApp(const char* arguments) : arguments_(arguments != nullptr ? arguments : "") {}

bool DropkitApp::InitInstance() {
    exitCode_ = Uninstaller(arguments_).Run();
    return false;  // nothing left to do: no message loop
}

int DropkitApp::ExitInstance(int) { return exitCode_; }
