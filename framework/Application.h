#pragma once
// The application object: start-up hooks, the message loop and the names under
// which the application keeps its registry settings.
#include <windows.h>

#include <string>

#include "framework/ResourceChain.h"

namespace fw {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object of the process, or null.
    static Application* Current();

    // Registers the common control classes (trackbar, tab, status bar,
    // tooltip, property sheet) that the library's windows are built from.
    static bool EnableCommonControls();
    // EnableCommonControls, InitInstance, then the message loop while it
    // returned true, then ExitInstance. Returns the exit code.
    int Run();
    // Runs the message loop until WM_QUIT; returns its exit code.
    static int MessageLoop();
    // Handles every message already queued, without waiting; false after WM_QUIT.
    static bool PumpPending();

    // The window whose end ends the message loop (WM_QUIT when it is destroyed);
    // also the window that hovered controls send their status texts to.
    HWND MainWindow() const { return mainWindow_; }
    void SetMainWindow(HWND window) { mainWindow_ = window; }
    // The current application's main window, or null.
    static HWND CurrentMainWindow();
    // Called by the window core for every destroyed window it knew.
    static void WindowDestroyed(HWND window);

    HINSTANCE Instance() const { return instance_; }
    // Also starts the resource chain afresh with this module alone.
    void SetInstance(HINSTANCE instance) {
        instance_ = instance;
        resources_ = ResourceChain(instance);
    }
    // Where the application's strings, menus, pictures and dialogs come from.
    ResourceChain& Resources() { return resources_; }

    // "Software\<registry key>\<profile name>" is the default base of the
    // registry helper.
    const std::string& RegistryKey() const { return registryKey_; }
    const std::string& ProfileName() const { return profileName_; }
    void SetRegistryKey(std::string key) { registryKey_ = std::move(key); }
    void SetProfileName(std::string name) { profileName_ = std::move(name); }

protected:
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance(int exitCode) { return exitCode; }

private:
    HINSTANCE instance_ = nullptr;
    HWND mainWindow_ = nullptr;
    ResourceChain resources_;
    std::string registryKey_;
    std::string profileName_;
};

}  // namespace fw
