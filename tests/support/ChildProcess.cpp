/*
 * Starts child programs with CreateProcessA through Launch, then waits for them to end.
 * AnswerBoxesUntilExit polls every 20 ms: it pumps this thread's messages, and on each round it
 * finds the child's visible dialog windows, records them and posts OK to each. The deadline ends a
 * child by force. RunCapturingOutput instead runs a console child with its standard output and
 * standard error on one pipe, reading until the child closes it.
 */
#include "ChildProcess.h"

#include <set>

#include "framework/Application.h"

namespace fwtest {
namespace {

// Class names longer than the 64-byte buffer are cut short, so comparisons see only the start.
std::string ClassOf(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

// Texts longer than 511 characters are cut short.
std::string TextOf(HWND window) {
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

bool IsVisibleStyle(HWND window) { return (::GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// Only visible children are described; a box's buttons are listed by their control ids.
ShownBox Describe(HWND box) {
    ShownBox shown;
    shown.windowClass = ClassOf(box);
    shown.caption = TextOf(box);
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL {
            auto& out = *reinterpret_cast<ShownBox*>(param);
            if (!IsVisibleStyle(child)) return TRUE;
            const std::string cls = ClassOf(child);
            // Class names are compared case-insensitively, so "BUTTON" and "button" both count.
            if (lstrcmpiA(cls.c_str(), "Button") == 0) {
                out.buttons.push_back(::GetDlgCtrlID(child));
            } else if (lstrcmpiA(cls.c_str(), "Static") == 0) {
                const std::string text = TextOf(child);
                // Non-empty static texts are joined with line ends: "A" and "B" give "A\nB".
                if (!text.empty()) out.text += out.text.empty() ? text : "\n" + text;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// Visible dialog windows of the process: a message box is shown only after
// its text and buttons are in place.
std::vector<HWND> VisibleDialogsOf(DWORD processId) {
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            // "#32770" is the class name of standard dialog windows, which message boxes use.
            if (owner == s.processId && ClassOf(window) == "#32770" && IsVisibleStyle(window))
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// `answered` keeps a box that is still visible after OK from being recorded or answered again on
// the next poll.
void AnswerBoxes(DWORD processId, std::set<HWND>& answered, std::vector<ShownBox>& boxes) {
    for (HWND box : VisibleDialogsOf(processId)) {
        if (!answered.insert(box).second) continue;
        // The click is posted rather than sent, so this thread does not block on the child's
        // message loop.
        boxes.push_back(Describe(box));
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
    }
}

bool Launch(const std::string& executable, const std::string& arguments, std::vector<char>* environment,
            const char* directory, BOOL inheritHandles, DWORD flags, STARTUPINFOA& startup,
            PROCESS_INFORMATION& process) {
    // The executable is quoted so a path with spaces stays one argument. CreateProcessA may write
    // into the command line, hence the writable copy.
    std::string commandLine = "\"" + executable + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    startup.cb = sizeof startup;
    return ::CreateProcessA(nullptr, writable.data(), nullptr, nullptr, inheritHandles, flags,
                            environment != nullptr ? environment->data() : nullptr, directory, &startup,
                            &process) != FALSE;
}

}  // namespace

std::string BuildTreePath(const std::string& unixPath) {
    // Example: "/tmp/build/x.exe" becomes "Z:\tmp\build\x.exe".
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// The block is a run of NUL-ended "name=value" strings, closed by one more NUL.
std::vector<char> EnvironmentWith(const char* name, const char* value) {
    const std::string prefix = std::string(name) + "=";
    std::vector<char> block;
    char* strings = ::GetEnvironmentStringsA();
    for (const char* entry = strings; entry != nullptr && *entry != '\0'; entry += lstrlenA(entry) + 1) {
        // The prefix includes '=', so removing "PATH" keeps "PATHEXT"; the match ignores case, as
        // Windows names do.
        if (_strnicmp(entry, prefix.c_str(), prefix.size()) == 0) continue;
        block.insert(block.end(), entry, entry + lstrlenA(entry) + 1);
    }
    ::FreeEnvironmentStringsA(strings);
    // A null value only removes the name.
    if (value != nullptr) {
        const std::string entry = prefix + value;
        block.insert(block.end(), entry.c_str(), entry.c_str() + entry.size() + 1);
    }
    block.push_back('\0');
    return block;
}

ChildProcess::~ChildProcess() {
    if (process_ != nullptr) ::CloseHandle(process_);
}

bool ChildProcess::Start(const std::string& executable, const std::string& arguments, std::vector<char>* environment,
                         const char* directory) {
    // A second Start on the same object fails and leaves the first child alone.
    if (process_ != nullptr) return false;
    STARTUPINFOA startup{};
    PROCESS_INFORMATION process{};
    if (!Launch(executable, arguments, environment, directory, FALSE, 0, startup, process)) {
        startError_ = ::GetLastError();
        return false;
    }
    ::CloseHandle(process.hThread);
    process_ = process.hProcess;
    processId_ = process.dwProcessId;
    return true;
}

bool ChildProcess::WaitForExit(DWORD milliseconds) const {
    return process_ != nullptr && ::WaitForSingleObject(process_, milliseconds) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (process_ != nullptr) ::GetExitCodeProcess(process_, &code);
    return code;
}

bool ChildProcess::AnswerBoxesUntilExit(DWORD deadlineMs, std::vector<ShownBox>& boxes) {
    if (process_ == nullptr) return false;
    std::set<HWND> answered;
    bool exited = false;
    const ULONGLONG deadline = ::GetTickCount64() + deadlineMs;
    for (;;) {
        // WAIT_OBJECT_0 means the child ended. Input or the 20 ms timeout just starts another
        // round.
        const DWORD wait = ::MsgWaitForMultipleObjects(1, &process_, FALSE, 20, QS_ALLINPUT);
        // Pumping every round keeps this thread's windows answering while the test waits.
        fw::Application::PumpPending();
        if (wait == WAIT_OBJECT_0) {
            exited = true;
            break;
        }
        AnswerBoxes(processId_, answered, boxes);
        // A child past the deadline is ended with exit code 1, and `exited` stays false.
        if (::GetTickCount64() > deadline) {
            ::TerminateProcess(process_, 1);
            ::WaitForSingleObject(process_, 5000);
            break;
        }
    }
    fw::Application::PumpPending();  // whatever the child posted just before it ended
    return exited;
}

ChildRun RunAnsweringBoxes(const std::string& executable, const std::string& arguments, DWORD deadlineMs,
                           std::vector<char>* environment, const char* directory) {
    ChildRun run;
    ChildProcess child;
    run.started = child.Start(executable, arguments, environment, directory);
    if (!run.started) {
        run.startError = child.StartError();
        return run;
    }
    // Reached only after a successful start; the exit code is STILL_ACTIVE if the child was forced
    // to end and had not yet finished.
    run.exited = child.AnswerBoxesUntilExit(deadlineMs, run.boxes);
    run.exitCode = child.ExitCode();
    return run;
}

CapturedRun RunCapturingOutput(const std::string& executable, const std::string& arguments, DWORD deadlineMs) {
    CapturedRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    // The pipe is created inheritable so the child can get the write end.
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    const bool started = Launch(executable, arguments, nullptr, nullptr, TRUE, CREATE_NO_WINDOW, startup, process);
    // Only the child holds the write end now: reading ends when the child does.
    ::CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD read = 0;
        while (::ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) run.output.append(buffer, read);
        // A child still running at the deadline leaves exitCode at 0xFFFFFFFF.
        if (::WaitForSingleObject(process.hProcess, deadlineMs) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(process.hProcess, &run.exitCode);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(readEnd);
    return run;
}

}  // namespace fwtest
