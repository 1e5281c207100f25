#pragma once
// Runs the real dropkit.exe as a child process and watches what it does to the
// world around it: the message boxes it shows (answered with OK) and the
// messages a window titled like the running control panel receives.
#include <windows.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "framework/Window.h"

namespace dropkit_test {

using ShownBox = fwtest::ShownBox;
using RunResult = fwtest::ChildRun;

// A hidden top-level window with the control panel's title that records the
// application messages it receives.
class PanelWindow : public fw::Window {
public:
    struct Received {
        UINT message;
        WPARAM w;
        LPARAM l;
    };
    bool Open();
    const std::vector<Received>& Messages() const { return received_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

private:
    std::vector<Received> received_;
};

// A directory in the prefix's temporary folder holding a copy of dropkit.exe
// and (when written) its DROPKIT.INI; removed again by the destructor.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Directory() const { return directory_; }
    std::string Executable() const { return directory_ + "\\dropkit.exe"; }
    bool WriteDescription(const std::string& content) const;

    // Starts dropkit.exe with the arguments, pumps this thread's messages while
    // it runs and answers each of its message boxes with OK.
    RunResult Run(const std::string& arguments) const;

private:
    std::string directory_;
    bool ready_ = false;
};

// The Win32 path of the executable built by this tree.
std::string BuiltDropkit();

}  // namespace dropkit_test
