// The skinned sheet's notification-area icon on a real display (Wine's X11
// driver; the headless driver has no notification area): the icon comes and
// goes with the sheet, its menu's commands reach the sheet, closing hides the
// sheet while the icon is shown, a double click brings it back, and a
// restarted shell gets the icon again.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "SkinSheetProbes.h"
#include "SkinWindowProbes.h"
#include "TrayTestIds.h"
#include "framework/Application.h"

namespace {

// Records the commands that reach it.
class CommandSheet : public CCoolPropertySheet {
public:
    using CCoolPropertySheet::CCoolPropertySheet;
    std::vector<UINT> commands;

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override {
        if (control == nullptr) commands.push_back(id);
        return CCoolPropertySheet::OnCommand(id, code, control);
    }
};

// Whether the shell knows the icon of `window` (changing an unknown icon fails).
bool IconShown(HWND window) {
    NOTIFYICONDATAA record{};
    record.cbSize = NOTIFYICONDATAA_V2_SIZE;
    record.hWnd = window;
    record.uID = TrayIconData::kIconId;
    record.uFlags = NIF_TIP;
    std::strcpy(record.szTip, "probe");
    return ::Shell_NotifyIconA(NIM_MODIFY, &record) != FALSE;
}

class TraySheet : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        icon_ = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
        pageTemplate_ = std::make_unique<fw::DialogTemplate>(SkinnedPageTemplate("Tray page"));
        page_ = std::make_unique<CountingPage>(pageTemplate_->Get());
        sheet_ = std::make_unique<CommandSheet>(kCaption);
        sheet_->AddPage(page_.get());
    }
    void TearDown() override {
        sheet_->Destroy();
        sheet_.reset();
        page_.reset();
        PumpFor(20);
    }
    bool CreateSheet() { return sheet_->CreateModeless(nullptr); }

    static constexpr const char* kCaption =
        "Notification area sheet with a caption longer than the tip of an icon can hold";
    HICON icon_ = nullptr;
    std::unique_ptr<fw::DialogTemplate> pageTemplate_;
    std::unique_ptr<CountingPage> page_;
    std::unique_ptr<CommandSheet> sheet_;
};

TEST_F(TraySheet, IconComesAndGoesWithTheSheet) {
    sheet_->SetTrayIcon(icon_, IDR_TEST_TRAY);
    EXPECT_FALSE(IconShown(nullptr));
    ASSERT_TRUE(CreateSheet());
    HWND window = sheet_->Handle();
    EXPECT_TRUE(IconShown(window));
    const NOTIFYICONDATAA& record = sheet_->TrayIcon().record;
    EXPECT_EQ(record.uCallbackMessage, WM_TRAYNOTIFY);
    EXPECT_EQ(record.hIcon, icon_);
    // The tip is the caption, cut at 64 characters.
    EXPECT_EQ(std::string(record.szTip), std::string(kCaption, 64));

    sheet_->RemoveTrayIcon();
    EXPECT_FALSE(sheet_->TrayIcon().wanted);
    EXPECT_FALSE(IconShown(window));

    // Asked for while the window exists: shown at once, and gone with the window.
    sheet_->SetTrayIcon(icon_, IDR_TEST_TRAY);
    EXPECT_TRUE(IconShown(window));
    sheet_->Destroy();
    EXPECT_FALSE(IconShown(window));

    // Ended the way the program's Exit ends it: the icon leaves the area.
    ASSERT_TRUE(CreateSheet());
    window = sheet_->Handle();
    sheet_->SetTrayIcon(icon_, IDR_TEST_TRAY);
    ASSERT_TRUE(IconShown(window));
    sheet_->EndDialog(IDOK);
    PumpFor(20);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(IconShown(window));
}

// The menu is tracked modally: the keys wait in the queue for its loop, and
// a timer ends it should they not arrive.
TEST_F(TraySheet, MenuCommandsReachTheSheet) {
    sheet_->SetTrayIcon(icon_, IDR_TEST_TRAY);
    ASSERT_TRUE(CreateSheet());
    HWND window = sheet_->Handle();
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); });

    struct Case {
        const char* what;
        int downs;
        UINT command;
    };
    const Case cases[] = {{"Show", 1, ID_TEST_SHOW}, {"Exit", 2, ID_TEST_EXIT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet_->commands.clear();
        for (int i = 0; i < c.downs; ++i) ::PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
        ::SendMessageA(window, WM_TRAYNOTIFY, TrayIconData::kIconId, WM_RBUTTONUP);
        PumpFor(50);
        EXPECT_EQ(sheet_->commands, std::vector<UINT>{c.command});
    }
    ::KillTimer(nullptr, guard);

    // Another icon's message, and an icon without a menu: no menu at all
    // (a tracked menu would wait for the guard, and no command comes).
    sheet_->commands.clear();
    ::PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessageA(window, WM_TRAYNOTIFY, TrayIconData::kIconId + 1, WM_RBUTTONUP);
    sheet_->SetTrayIcon(icon_, TrayIconData::kNoMenu);
    ::SendMessageA(window, WM_TRAYNOTIFY, TrayIconData::kIconId, WM_CONTEXTMENU);
    PumpFor(50);
    EXPECT_TRUE(sheet_->commands.empty());
}

TEST_F(TraySheet, ClosingHidesWhileTheIconIsShownAndADoubleClickRestores) {
    sheet_->SetTrayIcon(icon_, IDR_TEST_TRAY);
    ASSERT_TRUE(CreateSheet());
    HWND window = sheet_->Handle();
    ASSERT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(::SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0), 1);
    PumpFor(50);
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_TRUE(IconShown(window));

    ::SendMessageA(window, WM_TRAYNOTIFY, TrayIconData::kIconId, WM_LBUTTONDBLCLK);
    PumpFor(50);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_FALSE(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // Without the icon, closing closes.
    sheet_->RemoveTrayIcon();
    ::SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpFor(50);
    EXPECT_FALSE(::IsWindow(window));
}

// A restarted shell announces itself with "TaskbarCreated" and knows no icon:
// the sheet shows its icon again, if it wants one.
TEST_F(TraySheet, RestartedShellGetsTheIconAgain) {
    const UINT taskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");
    ASSERT_NE(taskbarCreated, 0u);
    sheet_->SetTrayIcon(icon_, IDR_TEST_TRAY);
    ASSERT_TRUE(CreateSheet());
    HWND window = sheet_->Handle();
    NOTIFYICONDATAA record = sheet_->TrayIcon().record;
    ASSERT_TRUE(::Shell_NotifyIconA(NIM_DELETE, &record));  // what the restart loses
    ASSERT_FALSE(IconShown(window));
    ::SendMessageA(window, taskbarCreated, 0, 0);
    EXPECT_TRUE(IconShown(window));

    sheet_->RemoveTrayIcon();
    ::SendMessageA(window, taskbarCreated, 0, 0);
    EXPECT_FALSE(IconShown(window));
}

}  // namespace
