#pragma once
// The uninstaller's application object: start-up does all the work and the
// program ends without a message loop.
#include <string>

#include "framework/Application.h"

class DropkitApp : public fw::Application {
public:
    // The arguments after the program name, as WinMain receives them.
    explicit DropkitApp(const char* arguments);

protected:
    bool InitInstance() override;
    int ExitInstance(int exitCode) override;

private:
    std::string arguments_;
    int exitCode_ = 0;
};
