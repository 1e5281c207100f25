// brava.cpl as the Control Panel drives it: the module is loaded by its path
// and CPlApplet is called message by message, on the machine's simulated
// legacy card. The sheet a double click opens is modal; a timer of this
// thread looks at it while it runs and closes it as a user would.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <cpl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GuiObjectCount.h"
#include "RegistryTree.h"
#include "resources/AppletResource.h"

namespace {

using CplProc = LONG(APIENTRY*)(HWND, UINT, LPARAM, LPARAM);

const char kSheetCaption[] = "Vox Brava 1024";

// The texts the applet must take from its resource library, read there.
std::string LibraryText(const std::string& library, UINT id) {
    HMODULE module = ::LoadLibraryExA(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char text[512] = {};
    if (module != nullptr) ::LoadStringA(module, id, text, sizeof text);
    if (module != nullptr) ::FreeLibrary(module);
    return text;
}

// What the timer saw of the sheet while it ran.
struct SheetSeen {
    bool shown = false;
    int tabs = 0;
    int currentTab = -1;
    std::string caption;
    std::vector<std::string> tabTexts;
};

SheetSeen* g_seen = nullptr;

BOOL CALLBACK FindSheet(HWND window, LPARAM found) {
    char caption[64] = {};
    ::GetWindowTextA(window, caption, sizeof caption);
    if (::IsWindowVisible(window) && std::string(caption) == kSheetCaption) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Looks at this thread's sheet and closes it with the window's close command.
void CALLBACK LookAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND sheet = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindSheet, reinterpret_cast<LPARAM>(&sheet));
    if (sheet == nullptr) return;  // not yet
    ::KillTimer(nullptr, timer);
    HWND tab = reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    g_seen->shown = true;
    char caption[64] = {};
    ::GetWindowTextA(sheet, caption, sizeof caption);
    g_seen->caption = caption;
    g_seen->tabs = static_cast<int>(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    g_seen->currentTab = static_cast<int>(::SendMessageA(tab, TCM_GETCURSEL, 0, 0));
    for (int i = 0; i < g_seen->tabs; ++i) {
        char text[64] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        g_seen->tabTexts.push_back(text);
    }
    ::PostMessageA(sheet, WM_SYSCOMMAND, SC_CLOSE, 0);
}

class AppletModule {
public:
    explicit AppletModule(const std::string& path) : module_(::LoadLibraryA(path.c_str())) {
        if (module_ != nullptr) proc_ = reinterpret_cast<CplProc>(::GetProcAddress(module_, "CPlApplet"));
    }
    ~AppletModule() {
        if (module_ != nullptr) ::FreeLibrary(module_);
    }
    AppletModule(const AppletModule&) = delete;
    AppletModule& operator=(const AppletModule&) = delete;
    bool Loaded() const { return proc_ != nullptr; }
    LONG Send(UINT message, LPARAM first = 0, LPARAM second = 0, HWND window = nullptr) const {
        return proc_(window, message, first, second);
    }
    // Runs a message that opens the sheet; the timer closes it.
    LONG Run(UINT message, LPARAM second, SheetSeen& seen) const {
        g_seen = &seen;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &LookAndClose);
        const LONG result = Send(message, 0, second);
        ::KillTimer(nullptr, timer);
        g_seen = nullptr;
        return result;
    }

private:
    HMODULE module_ = nullptr;
    CplProc proc_ = nullptr;
};

// The module of the build, loaded once for the whole program: its window
// classes stay registered with the address it was loaded at.
const AppletModule& BuiltApplet() {
    static AppletModule applet(fwtest::BuildTreePath(BRAVA_APPLET_CPL));
    return applet;
}

class CplHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", "legacy");
        ASSERT_TRUE(BuiltApplet().Loaded()) << fwtest::BuildTreePath(BRAVA_APPLET_CPL);
    }
    void TearDown() override { ::SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", nullptr); }

    // Everything the applet and its card write, put back afterwards.
    testreg::SavedTree crystal_{"SOFTWARE\\Crystal Semiconductor"};
    testreg::SavedTree card_{"SOFTWARE\\BravaSimulatedCard"};
    testreg::SavedTree aureal_{"Software\\Aureal"};
};

TEST_F(CplHostTest, TheControlPanelFindsOneAppletWithTheLibrarysIconAndTexts) {
    const AppletModule& applet = BuiltApplet();
    EXPECT_NE(applet.Send(CPL_INIT), 0);
    EXPECT_EQ(applet.Send(CPL_GETCOUNT), 1);
    // The old inquiry is refused, so the Control Panel asks the new one.
    CPLINFO info{};
    EXPECT_EQ(applet.Send(CPL_INQUIRE, 0, reinterpret_cast<LPARAM>(&info)), 1);
    NEWCPLINFOA newInfo{};
    EXPECT_EQ(applet.Send(CPL_NEWINQUIRE, 0, reinterpret_cast<LPARAM>(&newInfo)), 0);
    // 244 bytes on the 32-bit system; the same record's size here.
    EXPECT_EQ(newInfo.dwSize, sizeof(NEWCPLINFOA));
    EXPECT_EQ(newInfo.dwFlags, 0u);
    EXPECT_EQ(newInfo.dwHelpContext, 0u);
    EXPECT_NE(newInfo.lData, 0);
    EXPECT_NE(newInfo.hIcon, nullptr);
    // String 129 of the library: name, newline, description; no help file.
    const std::string text = LibraryText(fwtest::BuildTreePath(BRAVA_RESOURCE_DLL), IDS_APPLET);
    ASSERT_NE(text.find('\n'), std::string::npos) << text;
    EXPECT_EQ(std::string(newInfo.szName), text.substr(0, text.find('\n')));
    EXPECT_EQ(std::string(newInfo.szName), "Vox Brava 1024");
    EXPECT_EQ(std::string(newInfo.szInfo), text.substr(text.find('\n') + 1));
    EXPECT_EQ(std::string(newInfo.szHelpFile), "");
    if (newInfo.hIcon != nullptr) ::DestroyIcon(newInfo.hIcon);
    // An index the Control Panel was not given names no applet.
    EXPECT_EQ(applet.Send(CPL_NEWINQUIRE, 1, reinterpret_cast<LPARAM>(&newInfo)), 1);
    EXPECT_EQ(applet.Send(CPL_STOP), 0);
    EXPECT_EQ(applet.Send(CPL_EXIT), 0);
}

TEST_F(CplHostTest, ADoubleClickRunsTheSheetUntilItIsClosedAndEveryRunGivesBackWhatItTook) {
    const AppletModule& applet = BuiltApplet();
    int gdiAfterFirst = 0, windowsAfterFirst = 0;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_NE(applet.Send(CPL_INIT), 0);
        ASSERT_EQ(applet.Send(CPL_GETCOUNT), 1);
        SheetSeen seen;
        EXPECT_EQ(applet.Run(CPL_DBLCLK, 0, seen), 0);
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.caption, kSheetCaption);
        EXPECT_EQ(seen.currentTab, 0);
        // The pages in tab order, with the captions of the library.
        EXPECT_EQ(seen.tabTexts, (std::vector<std::string>{"&Playback", "&Record", "&Digital", "&EQ", "&MIDI",
                                                            "3D &Settings", "M&isc"}));
        EXPECT_EQ(applet.Send(CPL_STOP), 0);
        EXPECT_EQ(applet.Send(CPL_EXIT), 0);
        // The first run may leave what lives as long as the module (its
        // classes, cached fonts); every later run must give back all it took.
        if (run == 0) {
            gdiAfterFirst = fwtest::GdiObjectCount();
            windowsAfterFirst = fwtest::ThreadWindowCount();
        } else {
            EXPECT_EQ(fwtest::GdiObjectCount(), gdiAfterFirst);
            EXPECT_EQ(fwtest::ThreadWindowCount(), windowsAfterFirst);
        }
    }
}

TEST_F(CplHostTest, StartingWithParametersOpensThePageTheyNumber) {
    const AppletModule& applet = BuiltApplet();
    ASSERT_NE(applet.Send(CPL_INIT), 0);
    const struct {
        const char* parameters;
        int page;
    } cases[] = {{"2", 2}, {"0", 0}, {"", 0}, {"99", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        SheetSeen seen;
        EXPECT_EQ(applet.Run(CPL_STARTWPARMSA, reinterpret_cast<LPARAM>(c.parameters), seen), 1);
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.currentTab, c.page);
    }
    // The wide form the NT shell's runner sends, with and without a number.
    const struct {
        const wchar_t* parameters;
        int page;
    } wide[] = {{L"3", 3}, {L"", 0}};
    for (const auto& c : wide) {
        SheetSeen seen;
        EXPECT_EQ(applet.Run(CPL_STARTWPARMSW, reinterpret_cast<LPARAM>(c.parameters), seen), 1);
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.currentTab, c.page);
    }
    EXPECT_EQ(applet.Send(CPL_EXIT), 0);
}

// brava.cpl alone in a folder: its resource library is not there.
TEST_F(CplHostTest, WithoutItsResourceLibraryTheAppletHasNoIconNoTextsAndNoSheet) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "brava-cpl-alone";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string copy = folder + "\\alone.cpl";
    ASSERT_TRUE(::CopyFileA(fwtest::BuildTreePath(BRAVA_APPLET_CPL).c_str(), copy.c_str(), FALSE));
    {
        AppletModule applet(copy);
        ASSERT_TRUE(applet.Loaded());
        EXPECT_NE(applet.Send(CPL_INIT), 0);
        EXPECT_EQ(applet.Send(CPL_GETCOUNT), 1);
        NEWCPLINFOA info{};
        std::memset(info.szName, 'x', sizeof info.szName - 1);
        EXPECT_EQ(applet.Send(CPL_NEWINQUIRE, 0, reinterpret_cast<LPARAM>(&info)), 0);
        EXPECT_EQ(info.hIcon, nullptr);
        EXPECT_EQ(std::string(info.szName), "");
        EXPECT_EQ(std::string(info.szInfo), "");
        // No templates: nothing is shown, and the Control Panel hears so.
        SheetSeen seen;
        EXPECT_EQ(applet.Run(CPL_DBLCLK, 0, seen), 1);
        EXPECT_FALSE(seen.shown);
        EXPECT_EQ(applet.Send(CPL_EXIT), 0);
    }
    EXPECT_TRUE(::DeleteFileA(copy.c_str()));
    ::RemoveDirectoryA(folder.c_str());
}

}  // namespace
