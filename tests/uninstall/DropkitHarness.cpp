#include "tests/uninstall/DropkitHarness.h"

#include <set>

#include "framework/Application.h"

namespace dropkit_test {
namespace {

constexpr DWORD kRunDeadlineMs = 30000;
constexpr UINT kApplicationMessages = 0x8000;  // WM_APP and above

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

bool IsVisibleStyle(HWND window) { return (::GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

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
            if (lstrcmpiA(cls.c_str(), "Button") == 0) {
                out.visibleButtons.push_back(::GetDlgCtrlID(child));
            } else if (lstrcmpiA(cls.c_str(), "Static") == 0) {
                const std::string text = TextOf(child);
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
            if (owner == s.processId && ClassOf(window) == "#32770" && IsVisibleStyle(window))
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void AnswerBoxes(DWORD processId, std::set<HWND>& answered, std::vector<ShownBox>& boxes) {
    for (HWND box : VisibleDialogsOf(processId)) {
        if (!answered.insert(box).second) continue;
        boxes.push_back(Describe(box));
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
    }
}

bool WriteWholeFile(const std::string& path, const std::string& content) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == content.size();
}

}  // namespace

bool PanelWindow::Open() { return CreateHidden("Vox Brava 1024"); }

LRESULT PanelWindow::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (msg >= kApplicationMessages && msg <= 0xBFFF) {
        received_.push_back({msg, w, l});
        return 0;
    }
    return fw::Window::WindowProc(msg, w, l);
}

std::string BuiltDropkit() {
    // The build tree is a Unix path; Wine shows the Unix root as drive Z.
    std::string path = std::string("Z:") + DROPKIT_EXE;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

Sandbox::Sandbox() {
    static int serial = 0;
    char temp[MAX_PATH] = {};
    const DWORD length = ::GetTempPathA(sizeof temp, temp);
    if (length == 0 || length >= sizeof temp) return;
    directory_ = std::string(temp) + "dropkit-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                 std::to_string(++serial);
    ready_ = ::CreateDirectoryA(directory_.c_str(), nullptr) &&
             ::CopyFileA(BuiltDropkit().c_str(), Executable().c_str(), FALSE);
}

Sandbox::~Sandbox() {
    if (directory_.empty()) return;
    ::DeleteFileA((directory_ + "\\DROPKIT.INI").c_str());
    ::DeleteFileA(Executable().c_str());
    ::RemoveDirectoryA(directory_.c_str());
}

bool Sandbox::WriteDescription(const std::string& content) const {
    return WriteWholeFile(directory_ + "\\DROPKIT.INI", content);
}

RunResult Sandbox::Run(const std::string& arguments) const {
    RunResult result;
    std::string commandLine = "\"" + Executable() + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          directory_.c_str(), &startup, &process))
        return result;
    ::CloseHandle(process.hThread);

    std::set<HWND> answered;
    const ULONGLONG deadline = ::GetTickCount64() + kRunDeadlineMs;
    for (;;) {
        const DWORD wait = ::MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 20, QS_ALLINPUT);
        fw::Application::PumpPending();
        if (wait == WAIT_OBJECT_0) {
            result.exited = true;
            break;
        }
        AnswerBoxes(process.dwProcessId, answered, result.boxes);
        if (::GetTickCount64() > deadline) {
            ::TerminateProcess(process.hProcess, 1);
            ::WaitForSingleObject(process.hProcess, 5000);
            break;
        }
    }
    ::GetExitCodeProcess(process.hProcess, &result.exitCode);
    ::CloseHandle(process.hProcess);
    fw::Application::PumpPending();  // whatever the child posted just before it ended
    return result;
}

}  // namespace dropkit_test
