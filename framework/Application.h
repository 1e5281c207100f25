#pragma once
// The application object: start-up hooks, the message loop and the names under
// which the application keeps its registry settings.
#include <windows.h>

#include <string>

namespace fw {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object of the process, or null.
    static Application* Current();

    // InitInstance, then the message loop while it returned true, then
    // ExitInstance. Returns the exit code.
    int Run();
    // Runs the message loop until WM_QUIT; returns its exit code.
    static int MessageLoop();
    // Handles every message already queued, without waiting; false after WM_QUIT.
    static bool PumpPending();

    HINSTANCE Instance() const { return instance_; }
    void SetInstance(HINSTANCE instance) { instance_ = instance; }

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
    std::string registryKey_;
    std::string profileName_;
};

}  // namespace fw
