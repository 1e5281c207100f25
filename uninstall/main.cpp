/*
 * Entry point that runs the uninstaller application on WinMain's argument string and returns its
 * Run result.
 */
#include <windows.h>

#include "uninstall/DropkitApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    DropkitApp app(commandLine);
    app.SetInstance(instance);
    return app.Run();
}
