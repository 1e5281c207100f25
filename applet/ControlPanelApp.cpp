#include "applet/ControlPanelApp.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/Dialog.h"
#include "framework/PropertySheet.h"

namespace {

// `text` into a field of `size` characters with its terminator, cut where it
// does not fit.
void CopyField(char* field, std::size_t size, const std::string& text) {
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The page a parameter text names: its leading decimal number, 0 without one.
UINT PageOfParameters(const char* parameters) {
    if (parameters == nullptr) return 0;
    while (*parameters == ' ' || *parameters == '\t') ++parameters;
    UINT page = 0;
    for (; *parameters >= '0' && *parameters <= '9'; ++parameters) {
        page = page * 10 + static_cast<UINT>(*parameters - '0');
        // No sheet has that many pages: a longer number stays out of range.
        if (page > 0xFFFF) return 0xFFFF;
    }
    return page;
}

// A wide parameter text in the ANSI code page, at most a line long.
std::string Narrow(const wchar_t* text) {
    char narrow[512] = {};
    if (::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr) == 0) narrow[0] = '\0';
    narrow[sizeof narrow - 1] = '\0';
    return narrow;
}

// Clears a pointer to the running window when the run ends, however it ends.
class RunningScope {
public:
    RunningScope(fw::Window*& running, fw::Window* window) : running_(running) { running_ = window; }
    ~RunningScope() { running_ = nullptr; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    fw::Window*& running_;
};

}  // namespace

CCPApplet::CCPApplet(UINT resourceId, UiFactory uiFactory, bool newInquire)
    : uiFactory_(std::move(uiFactory)), newInquire_(newInquire), resourceId_(resourceId) {}

CCPApplet::~CCPApplet() = default;

LONG CCPApplet::OnInquire(CPLINFO& info) {
    if (newInquire_) return 1;
    info.idIcon = static_cast<int>(resourceId_);
    info.idName = static_cast<int>(resourceId_);
    info.idInfo = static_cast<int>(resourceId_);
    info.lData = reinterpret_cast<LONG_PTR>(this);
    return 0;
}

LONG CCPApplet::OnNewInquire(NEWCPLINFOA& info) {
    info.dwSize = kNewInquireSize;
    info.dwFlags = 0;
    info.dwHelpContext = 0;
    info.lData = reinterpret_cast<LONG_PTR>(this);
    // The Control Panel keeps the icon: it is not freed here (a shared icon
    // would be, by the system, with the module).
    info.hIcon = fw::Resources().IconResource(resourceId_).Release();
    info.szName[0] = info.szInfo[0] = info.szHelpFile[0] = '\0';
    const std::string text = fw::Resources().Text(resourceId_);
    if (!text.empty()) {
        std::string parts[3];
        std::size_t start = 0;
        for (std::string& part : parts) {
            if (start > text.size()) break;
            const std::size_t end = text.find('\n', start);
            part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? text.size() + 1 : end + 1;
        }
        CopyField(info.szName, sizeof info.szName, parts[0]);
        CopyField(info.szInfo, sizeof info.szInfo, parts[1]);
        CopyField(info.szHelpFile, sizeof info.szHelpFile, parts[2]);
    }
    return 0;
}

LONG CCPApplet::OnRun(HWND parent, const char* parameters) {
    // One run at a time: a second double click while the sheet is up (the
    // Control Panel sends one from its own window) would nest a second sheet.
    if (running_ != nullptr) return 1;
    std::unique_ptr<fw::Window> window = uiFactory_ ? uiFactory_() : nullptr;
    if (window == nullptr) return 1;
    INT_PTR result = 0;
    if (auto* sheet = dynamic_cast<fw::PropertySheet*>(window.get())) {
        sheet->SetParentWindow(parent);
        sheet->SetActivePage(static_cast<int>(PageOfParameters(parameters)));
        RunningScope scope(running_, sheet);
        result = sheet->DoModal();
    } else if (auto* dialog = dynamic_cast<fw::Dialog*>(window.get())) {
        RunningScope scope(running_, dialog);
        result = dialog->DoModal(parent);
    } else {
        return 0;
    }
    // A window that could not be created was never shown: no success.
    return result == -1 ? 1 : 0;
}

CControlPanelApp::CControlPanelApp() = default;

CControlPanelApp::~CControlPanelApp() = default;

CCPApplet* CControlPanelApp::Applet(int index) const {
    if (index < 0 || index >= AppletCount()) return nullptr;
    return applets_[static_cast<std::size_t>(index)].get();
}

void CControlPanelApp::AddApplet(std::unique_ptr<CCPApplet> applet) {
    if (applet == nullptr) return;
    applet->application_ = this;
    applets_.push_back(std::move(applet));
}

LONG CControlPanelApp::OnInit() { return AppletCount() > 0 ? 1 : 0; }

LONG CControlPanelApp::OnCplMessage(HWND controlPanel, UINT message, LPARAM first, LPARAM second) {
    switch (message) {
    case CPL_INIT:
        return OnInit();
    case CPL_GETCOUNT:
        return AppletCount();
    case CPL_EXIT:
        return OnExit();
    default:
        break;
    }
    if (message < CPL_INQUIRE || message > CPL_STARTWPARMSW) return 1;
    // The index the Control Panel got from CPL_GETCOUNT; any other names no applet.
    CCPApplet* applet = first >= 0 && first <= INT_MAX ? Applet(static_cast<int>(first)) : nullptr;
    if (applet == nullptr || (second == 0 && (message == CPL_INQUIRE || message == CPL_NEWINQUIRE))) return 1;
    switch (message) {
    case CPL_INQUIRE:
        return applet->OnInquire(*reinterpret_cast<CPLINFO*>(second));
    case CPL_SELECT:
        return applet->OnSelect();
    case CPL_DBLCLK:
        return applet->OnRun(controlPanel, nullptr);
    case CPL_STOP:
        return applet->OnStop();
    case CPL_NEWINQUIRE:
        return applet->OnNewInquire(*reinterpret_cast<NEWCPLINFOA*>(second));
    case CPL_STARTWPARMSA:
        applet->OnRun(controlPanel, reinterpret_cast<const char*>(second));
        return 1;
    case CPL_STARTWPARMSW: {
        // The NT shell's runner starts every applet this way (with an empty
        // text when it has none): answered as "handled", so it must run the
        // applet like the ANSI form, or nothing would open.
        std::string parameters;
        if (second != 0) parameters = Narrow(reinterpret_cast<const wchar_t*>(second));
        applet->OnRun(controlPanel, parameters.c_str());
        return 1;
    }
    default:
        return 1;
    }
}
