/*
 * Tests the common-dialog wrappers: filter strings with bars turned into zeros, and the save, open
 * and colour dialogs driven to an end. Each dialog test sets g_driver and a 50 ms thread timer
 * before calling the blocking wrapper. The dialog's own modal loop then dispatches WM_TIMER to
 * DriveDialog, which types a name, records the caption and posts the chosen button. Afterwards the
 * test kills the timer and clears g_driver, in case the dialog never appeared.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <string>

#include "framework/CommonDialogs.h"

namespace {

TEST(CommonDialogs, FilterBarsBecomeZeros) {
    EXPECT_EQ(fw::FilterFromBars("Quintor Mixer Settings(*.msp)|*.msp||"),
              std::string("Quintor Mixer Settings(*.msp)\0*.msp\0\0\0\0", 39));
    // Each bar becomes a zero and two zeros close the list, so "A|*.a" gives A, 0, *.a, 0, 0,
    // seven characters in all.
    EXPECT_EQ(fw::FilterFromBars("A|*.a"), std::string("A\0*.a\0\0", 7));
    EXPECT_EQ(fw::FilterFromBars(""), "");
}

// What the timer does to the dialog that shows up: the file name to type (if
// any) and the button to press.
struct DialogDriver {
    std::string fileName;
    WPARAM button = IDOK;
    std::string caption;
};
// Set only while a dialog test runs; DriveDialog uses it without checking for null.
DialogDriver* g_driver = nullptr;

// A dialog of this thread: another test program on the same desktop may show
// dialogs of its own, above this one.
BOOL CALLBACK FindThreadDialog(HWND window, LPARAM found) {
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindThreadDialog, reinterpret_cast<LPARAM>(&box));
    // With no dialog yet, the timer stays and this runs again 50 ms later.
    if (box == nullptr) return;
    // Killed at once so that a later tick cannot press a button in a dialog already handled.
    KillTimer(nullptr, timer);
    char caption[64] = {};
    GetWindowTextA(box, caption, sizeof caption);
    g_driver->caption = caption;
    if (!g_driver->fileName.empty()) {
        // The file name box of the explorer-style dialog (cmb13), or its older edit (edt1).
        if (!SetDlgItemTextA(box, 0x47C, g_driver->fileName.c_str())) {
            SetDlgItemTextA(box, 0x480, g_driver->fileName.c_str());
        }
    }
    // Posted rather than sent, so the dialog handles the button from its own loop after this
    // callback returns.
    PostMessageA(box, WM_COMMAND, g_driver->button, 0);
}

std::string TempPath(const char* name) {
    char directory[MAX_PATH] = {};
    GetTempPathA(sizeof directory, directory);
    return std::string(directory) + name;
}

TEST(CommonDialogs, SaveDialogGivesTheTypedNameWithTheDefaultExtension) {
    DialogDriver driver;
    driver.fileName = TempPath("framework_dialog_test");
    g_driver = &driver;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, &DriveDialog);
    std::string path;
    bool chosen = fw::ShowSaveFileDialog(nullptr, "msp", "Quintor Mixer Settings(*.msp)|*.msp||",
                                         OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, path);
    KillTimer(nullptr, timer);
    g_driver = nullptr;
    ASSERT_TRUE(chosen);
    // The typed name had no extension, so a match shows that the default extension was added; the
    // comparison ignores case.
    EXPECT_EQ(lstrcmpiA(path.c_str(), (driver.fileName + ".msp").c_str()), 0) << path;
}

TEST(CommonDialogs, CancelledOpenDialogLeavesThePath) {
    DialogDriver driver;
    driver.button = IDCANCEL;
    g_driver = &driver;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, &DriveDialog);
    std::string path = "unchanged";
    EXPECT_FALSE(fw::ShowOpenFileDialog(nullptr, "msp", "Quintor Mixer Settings(*.msp)|*.msp||", 0, path));
    KillTimer(nullptr, timer);
    g_driver = nullptr;
    EXPECT_EQ(path, "unchanged");
    // A recorded caption shows the driver really found the dialog, so the false result comes from
    // Cancel and not from a dialog that never showed.
    EXPECT_FALSE(driver.caption.empty());
}

TEST(CommonDialogs, ColourDialogReturnsTheInitialColourOnOk) {
    DialogDriver driver;
    g_driver = &driver;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, &DriveDialog);
    COLORREF colour = RGB(12, 34, 56);
    bool chosen = fw::ShowColorDialog(nullptr, colour, CC_RGBINIT | CC_FULLOPEN);
    KillTimer(nullptr, timer);
    g_driver = nullptr;
    EXPECT_TRUE(chosen);
    // CC_RGBINIT starts the dialog at the passed colour, and OK without a change hands the same
    // colour back.
    EXPECT_EQ(colour, RGB(12, 34, 56));
}

}  // namespace
