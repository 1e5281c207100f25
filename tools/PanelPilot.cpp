// panelpilot: drives a running control panel from outside, as a user would,
// for the run command's screenshots:
//   panelpilot wait CAPTION SECONDS   until a window with the caption exists (shown or hidden in the
//                                     tray), its message loop runs and what it shows is painted
//   panelpilot show CAPTION           "Show" of the tray menu
//   panelpilot pages CAPTION          prints the sheet's page count
//   panelpilot page CAPTION INDEX     selects a page
//   panelpilot tray-menu CAPTION      opens the tray menu (as a right click on the icon) and
//                                     waits until it shows
//   panelpilot close-menu CAPTION     closes the panel's open menu and waits until it is gone
//   panelpilot exit CAPTION SECONDS   "Exit" of the tray menu; waits until the window is gone
//   panelpilot colors CAPTION PRESET  on the current page (the Misc page), "Color Setup", the
//                                     colour preset of that index in the preset table, OK; waits
//                                     until the sheet has painted the new colours
//   panelpilot visible CAPTION        exit code 0 when the window shows (not hidden, not minimized)
//   panelpilot answer-boxes CAPTION   prints the texts of the message boxes the panel shows and
//                                     answers each with OK; exit code 0 when there was one
//   panelpilot click CAPTION ID       clicks the button with that id on the current page (1: none there)
// Exit code 0 done, 1 not found or timed out, 2 wrong use.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr UINT kTrayNotify = 1300;
constexpr UINT kTrayIconId = 1;
constexpr WPARAM kExitCommand = 32772;
constexpr WPARAM kShowCommand = 32773;

constexpr int kMenuSeconds = 5;

// The Misc page's "Color Setup" button and the colour setup dialog's preset list.
constexpr int kColorSetupButton = 1267;
constexpr int kPresetList = 0x5567;
constexpr int kDialogSeconds = 10;

HWND FindPanel(const char* caption) { return ::FindWindowA(nullptr, caption); }

bool HasClass(HWND window, const char* className) {
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, className) == 0;
}

// The first visible top-level window of the panel's process that `accept`
// takes, or null.
struct PanelWindowSearch {
    HWND panel;
    DWORD processId;
    bool (*accept)(HWND window, HWND panel);
    HWND found;
};

BOOL CALLBACK AcceptPanelWindow(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<PanelWindowSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !::IsWindowVisible(window) || !search.accept(window, search.panel)) return TRUE;
    search.found = window;
    return FALSE;
}

HWND FindPanelWindow(HWND panel, bool (*accept)(HWND window, HWND panel)) {
    PanelWindowSearch search{panel, 0, accept, nullptr};
    ::GetWindowThreadProcessId(panel, &search.processId);
    ::EnumWindows(AcceptPanelWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A visible popup menu window of the panel's process, or null.
HWND OpenMenuOf(HWND panel) {
    return FindPanelWindow(panel, [](HWND window, HWND) { return HasClass(window, "#32768"); });
}

bool WaitForMenu(HWND panel, bool open) {
    for (int waited = 0; waited <= kMenuSeconds * 20; ++waited) {
        if ((OpenMenuOf(panel) != nullptr) == open) return true;
        ::Sleep(50);
    }
    return false;
}

// The cursor over the icon, where a right click would be. The icon lives in
// Wine's own tray window when the desktop has no notification area of its
// own (Xvfb); elsewhere the cursor stays where it is.
void PointAtTrayIcon() {
    HWND tray = ::FindWindowA(nullptr, "Wine System Tray");
    if (tray == nullptr || !::IsWindowVisible(tray)) return;
    POINT corner{0, 0};
    ::ClientToScreen(tray, &corner);
    const int slot = ::GetSystemMetrics(SM_CXSMICON) + 4;  // the icon and its border
    ::SetCursorPos(corner.x + slot / 2, corner.y + slot / 2);
}

BOOL CALLBACK FindUnpainted(HWND child, LPARAM param) {
    if (!::IsWindowVisible(child) || !::GetUpdateRect(child, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(param) = true;
    return FALSE;
}

// Ready for a screenshot: the message loop answers, and neither the window
// nor anything in it has a part left to paint.
bool Ready(HWND window) {
    DWORD_PTR unused = 0;
    if (!::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &unused)) return false;
    if (!::IsWindowVisible(window)) return true;
    if (::GetUpdateRect(window, nullptr, FALSE)) return false;
    bool unpainted = false;
    ::EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

bool WaitUntilReady(const char* caption, int seconds) {
    for (int waited = 0; waited <= seconds * 10; ++waited) {
        HWND window = FindPanel(caption);
        if (window != nullptr && Ready(window)) return true;
        ::Sleep(100);
    }
    return false;
}

bool WaitFor(const char* caption, int seconds, bool present) {
    for (int waited = 0; waited <= seconds * 10; ++waited) {
        HWND window = FindPanel(caption);
        if ((window != nullptr) == present) return true;
        ::Sleep(100);
    }
    return false;
}

// The panel's visible colour setup dialog, or null when it is gone.
HWND ColorDialogOf(HWND panel) {
    return FindPanelWindow(panel, [](HWND window, HWND) { return ::GetDlgItem(window, kPresetList) != nullptr; });
}

// A dialog of the panel's process other than the sheet itself: a message box.
HWND MessageBoxOf(HWND panel) {
    return FindPanelWindow(panel, [](HWND window, HWND sheet) { return window != sheet && HasClass(window, "#32770"); });
}

bool ApplyColorPreset(HWND panel, int preset) {
    HWND page = reinterpret_cast<HWND>(::SendMessageA(panel, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND button = page != nullptr ? ::GetDlgItem(page, kColorSetupButton) : nullptr;
    if (button == nullptr) return false;
    // The dialog runs modally in the panel: post the click, then wait for it.
    ::PostMessageA(page, WM_COMMAND, MAKEWPARAM(kColorSetupButton, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    HWND dialog = nullptr;
    for (int waited = 0; waited <= kDialogSeconds * 20 && dialog == nullptr; ++waited) {
        dialog = ColorDialogOf(panel);
        if (dialog == nullptr) ::Sleep(50);
    }
    if (dialog == nullptr) return false;
    // The list shows the presets by name in the user's language: find the
    // item by the preset's index.
    HWND list = ::GetDlgItem(dialog, kPresetList);
    const int count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        if (::SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) != preset) continue;
        ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPresetList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        break;
    }
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    for (int waited = 0; waited <= kDialogSeconds * 20; ++waited) {
        if (ColorDialogOf(panel) == nullptr) return true;
        ::Sleep(50);
    }
    return false;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
    char name[16] = {};
    ::GetClassNameA(child, name, sizeof name);
    if (_stricmp(name, "Static") != 0 || !::IsWindowVisible(child)) return TRUE;
    char text[1024] = {};
    ::GetWindowTextA(child, text, sizeof text);
    if (text[0] == '\0') return TRUE;
    auto& all = *reinterpret_cast<std::string*>(param);
    if (!all.empty()) all += "\n";
    all += text;
    return TRUE;
}

// Message boxes come one after another: after each answer a moment for the next.
int AnswerBoxes(HWND panel) {
    int answered = 0;
    for (int waited = 0; waited < 20; ++waited) {
        const HWND box = MessageBoxOf(panel);
        if (box == nullptr) {
            if (answered == 0) break;
            ::Sleep(100);
            continue;
        }
        char caption[256] = {};
        ::GetWindowTextA(box, caption, sizeof caption);
        std::string text;
        ::EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
        std::printf("message box \"%s\":\n%s\n", caption, text.c_str());
        std::fflush(stdout);
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        ++answered;
        for (int gone = 0; gone < 50 && ::IsWindow(box); ++gone) ::Sleep(20);
        waited = 0;
    }
    return answered > 0 ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: panelpilot wait|show|hide|hotkey|pages|page|tray-menu|close-menu|exit|colors|visible|answer-boxes|click CAPTION [ARGUMENT]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    const char* caption = argv[2];
    const int argument = argc > 3 ? std::atoi(argv[3]) : 0;
    if (command == "wait") return WaitUntilReady(caption, argument) ? 0 : 1;
    HWND panel = FindPanel(caption);
    if (panel == nullptr) {
        std::fprintf(stderr, "no window \"%s\"\n", caption);
        return 1;
    }
    if (command == "show") {
        ::SendMessageA(panel, WM_COMMAND, kShowCommand, 0);
        return ::IsWindowVisible(panel) ? 0 : 1;
    }
    if (command == "hide") {
        // Out of sight as closing to the tray leaves it (a minimized window
        // stays on an X server without a window manager).
        ::ShowWindow(panel, SW_HIDE);
        return ::IsWindowVisible(panel) ? 1 : 0;
    }
    if (command == "hotkey") {
        // As the system delivers a registered key; returns once the panel has handled it.
        ::SendMessageA(panel, WM_HOTKEY, static_cast<WPARAM>(argument), 0);
        return 0;
    }
    if (command == "pages") {
        HWND tab = reinterpret_cast<HWND>(::SendMessageA(panel, PSM_GETTABCONTROL, 0, 0));
        std::printf("%d\n", tab != nullptr ? static_cast<int>(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0)) : 0);
        return tab != nullptr ? 0 : 1;
    }
    if (command == "visible") return ::IsWindowVisible(panel) && !::IsIconic(panel) ? 0 : 1;
    if (command == "answer-boxes") return AnswerBoxes(panel);
    if (command == "page") return ::SendMessageA(panel, PSM_SETCURSEL, argument, 0) ? 0 : 1;
    if (command == "tray-menu") {
        // The menu's own message loop runs in the panel: post, then wait
        // until its window shows.
        PointAtTrayIcon();
        ::SetForegroundWindow(panel);
        if (!::PostMessageA(panel, kTrayNotify, kTrayIconId, WM_RBUTTONUP) || !WaitForMenu(panel, true)) {
            std::fprintf(stderr, "the tray menu did not open (is the tray icon on?)\n");
            return 1;
        }
        return 0;
    }
    if (command == "close-menu") {
        // As a user's Escape: the menu loop reads the keyboard messages of
        // the panel's thread. A cancel-mode message ends what is left.
        if (HWND menu = OpenMenuOf(panel); menu != nullptr) ::PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        if (WaitForMenu(panel, false)) return 0;
        ::PostMessageA(panel, WM_CANCELMODE, 0, 0);
        return WaitForMenu(panel, false) ? 0 : 1;
    }
    if (command == "colors") {
        if (!ApplyColorPreset(panel, argument)) {
            std::fprintf(stderr, "no colour setup on the current page, or its dialog did not answer\n");
            return 1;
        }
        char text[256] = {};
        ::GetWindowTextA(panel, text, sizeof text);
        return WaitUntilReady(text, kDialogSeconds) ? 0 : 1;
    }
    if (command == "click") {
        HWND page = reinterpret_cast<HWND>(::SendMessageA(panel, PSM_GETCURRENTPAGEHWND, 0, 0));
        HWND button = page != nullptr ? ::GetDlgItem(page, argument) : nullptr;
        if (button == nullptr || !::IsWindowVisible(button)) return 1;
        ::SendMessageA(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == "exit") {
        if (!::PostMessageA(panel, WM_COMMAND, kExitCommand, 0)) return 1;
        return WaitFor(caption, argument > 0 ? argument : 10, false) ? 0 : 1;
    }
    return Usage();
}
