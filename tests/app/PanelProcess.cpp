#include "PanelProcess.h"

#include <set>

#include "framework/Application.h"

namespace panel_test {
namespace {

constexpr DWORD kDeadlineMs = 30000;
const char kCardVariable[] = "BRAVA_SIMULATED_CARD=";

std::string ClassOf(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

bool Visible(HWND window) { return (::GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

ShownBox Describe(HWND box) {
    ShownBox shown;
    shown.caption = TextOf(box);
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL {
            auto& out = *reinterpret_cast<ShownBox*>(param);
            if (!Visible(child)) return TRUE;
            const std::string cls = ClassOf(child);
            if (lstrcmpiA(cls.c_str(), "Button") == 0) {
                out.buttons.push_back(::GetDlgCtrlID(child));
            } else if (lstrcmpiA(cls.c_str(), "Static") == 0 && !TextOf(child).empty()) {
                out.text += out.text.empty() ? TextOf(child) : "\n" + TextOf(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

void AnswerBoxes(DWORD processId, std::set<HWND>& answered, std::vector<ShownBox>& boxes) {
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s.processId && ClassOf(window) == "#32770" && Visible(window)) s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    for (HWND box : search.found) {
        if (!answered.insert(box).second) continue;
        boxes.push_back(Describe(box));
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
    }
}

// This process's environment with the card variable replaced, as a block.
std::vector<char> ChildEnvironment(const char* simulatedCard) {
    std::vector<char> block;
    char* strings = ::GetEnvironmentStringsA();
    for (const char* entry = strings; entry != nullptr && *entry != '\0'; entry += lstrlenA(entry) + 1) {
        if (_strnicmp(entry, kCardVariable, sizeof kCardVariable - 1) == 0) continue;
        block.insert(block.end(), entry, entry + lstrlenA(entry) + 1);
    }
    ::FreeEnvironmentStringsA(strings);
    if (simulatedCard != nullptr) {
        const std::string entry = std::string(kCardVariable) + simulatedCard;
        block.insert(block.end(), entry.c_str(), entry.c_str() + entry.size() + 1);
    }
    block.push_back('\0');
    return block;
}

std::string BuiltPanel() {
    // The build tree is a Unix path; Wine shows the Unix root as drive Z.
    std::string path = std::string("Z:") + BRAVAPANEL_EXE;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

PanelRun RunPanel(const std::string& arguments, const char* simulatedCard) {
    PanelRun run;
    std::string commandLine = "\"" + BuiltPanel() + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    std::vector<char> environment = ChildEnvironment(simulatedCard);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, environment.data(), nullptr,
                          &startup, &process)) {
        run.startError = ::GetLastError();
        return run;
    }
    run.started = true;
    ::CloseHandle(process.hThread);
    std::set<HWND> answered;
    const ULONGLONG deadline = ::GetTickCount64() + kDeadlineMs;
    for (;;) {
        const DWORD wait = ::MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 20, QS_ALLINPUT);
        fw::Application::PumpPending();
        if (wait == WAIT_OBJECT_0) {
            run.exited = true;
            break;
        }
        AnswerBoxes(process.dwProcessId, answered, run.boxes);
        if (::GetTickCount64() > deadline) {
            ::TerminateProcess(process.hProcess, 1);
            ::WaitForSingleObject(process.hProcess, 5000);
            break;
        }
    }
    ::GetExitCodeProcess(process.hProcess, &run.exitCode);
    ::CloseHandle(process.hProcess);
    fw::Application::PumpPending();
    return run;
}

}  // namespace panel_test
