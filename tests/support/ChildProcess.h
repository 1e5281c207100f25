#pragma once
// A program of this tree started as a child process, for tests that drive or
// watch it from outside: its start, its end within a deadline, and the message
// boxes it shows, answered with OK so that it can go on.
#include <windows.h>

#include <string>
#include <vector>

namespace fwtest {

// A file of the build tree as Win32 programs see it: the build tree is a Unix
// path, and Wine shows the Unix root as drive Z.
std::string BuildTreePath(const std::string& unixPath);

// This process's environment as a block for CreateProcess, without `name` and,
// when value is not null, with name=value added.
std::vector<char> EnvironmentWith(const char* name, const char* value);

// What a message box of the child showed.
struct ShownBox {
    std::string windowClass;
    std::string caption;
    std::string text;          // the texts of its visible statics, one a line
    std::vector<int> buttons;  // ids of the visible buttons
};

class ChildProcess {
public:
    ChildProcess() = default;
    // Closes the handle; a child that still runs is left to the caller's way
    // of ending it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts "executable" with the arguments. environment: a block as
    // EnvironmentWith makes (null: this process's); directory null: this
    // process's.
    bool Start(const std::string& executable, const std::string& arguments, std::vector<char>* environment = nullptr,
               const char* directory = nullptr);
    bool Started() const { return process_ != nullptr; }
    // GetLastError of a failed start.
    DWORD StartError() const { return startError_; }
    HANDLE Handle() const { return process_; }
    DWORD Id() const { return processId_; }

    bool WaitForExit(DWORD milliseconds) const;
    // STILL_ACTIVE while it runs or when it never started.
    DWORD ExitCode() const;

    // Until the child ends, for at most deadlineMs: pumps this thread's
    // messages and answers each message box the child shows with OK, recording
    // it in boxes. A child still running at the deadline is ended by force.
    // True when it ended by itself.
    bool AnswerBoxesUntilExit(DWORD deadlineMs, std::vector<ShownBox>& boxes);

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    DWORD startError_ = 0;
};

// A whole run: started, its boxes answered, ended by itself or at the deadline.
struct ChildRun {
    bool started = false;
    DWORD startError = 0;  // GetLastError of a failed start
    bool exited = false;   // false: still running at the deadline, then ended
    DWORD exitCode = 0;
    std::vector<ShownBox> boxes;
};

ChildRun RunAnsweringBoxes(const std::string& executable, const std::string& arguments, DWORD deadlineMs,
                           std::vector<char>* environment = nullptr, const char* directory = nullptr);

// A console program run to its end without a window of its own: what it
// printed (output and errors together), and its exit code, 0xFFFFFFFF when it
// did not start or had not ended at the deadline.
struct CapturedRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string output;
};

CapturedRun RunCapturingOutput(const std::string& executable, const std::string& arguments, DWORD deadlineMs);

}  // namespace fwtest
