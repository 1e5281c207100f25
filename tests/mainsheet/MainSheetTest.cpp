// The main sheet in a real window on the simulated card of each edition: tab
// captions and letters, the F-keys, the hot keys (global and inside the
// window), the tray menu's commands, the uninstaller's message, tooltips, and
// the preset dialogs.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "MainSheetRig.h"
#include "driver/RunningInstance.h"
#include "framework/Application.h"
#include "framework/MessageBox.h"
#include "framework/RegistryKey.h"
#include "framework/ResourceChain.h"
#include "resources/resource.h"

namespace {

using sim::Edition;

constexpr DWORD kMasterVolume = 1;  // on both cards
constexpr LONG kStep = 65535 / 32;

// Test pages in place of some of the product's pages; each takes its
// slot's place among the sheet's own pages (Playback, Sources in the 5.1
// edition, Record, EQ, 3D Settings).
const std::vector<PageSlot> kLaterSlots = {PageSlot::kDigital, PageSlot::kMidi, PageSlot::kMisc};

std::string TabText(HWND tab, int index) {
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

TEST_F(MainSheetTest, TabsTakeTheirCaptionsAndLettersAndAltSelectsByLetter) {
    struct Case {
        Edition edition;
        std::vector<std::string> captions;
        std::string letters;
        int altS;  // the tab Alt+S selects
    } cases[] = {
        {Edition::Quintor,
         {"&Playback", "&Sources", "&Record", "&Digital", "&EQ", "&MIDI", "3D &Settings", "M&isc"},
         "PSRDEMSI",
         1},  // Sources comes before 3D Settings
        {Edition::Brava,
         {"&Playback", "&Record", "&Digital", "&EQ", "&MIDI", "3D &Settings", "M&isc"},
         "PRDEMSI",
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        StartCard(c.edition);
        ASSERT_TRUE(CreateSheet(kLaterSlots));
        HWND tab = Sheet().fw::PropertySheet::TabControl();
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(c.captions.size()));
        for (std::size_t i = 0; i < c.captions.size(); ++i) EXPECT_EQ(TabText(tab, static_cast<int>(i)), c.captions[i]);
        EXPECT_EQ(Sheet().MnemonicLetters(), c.letters);

        PressSystemCharacter('s');
        EXPECT_EQ(Sheet().ActiveIndex(), c.altS);
        PressSystemCharacter('I');
        EXPECT_EQ(Sheet().ActiveIndex(), static_cast<int>(c.captions.size()) - 1);
        // No tab has the letter: the sheet leaves the key to the dialog.
        PressSystemCharacter('z');
        EXPECT_EQ(Sheet().ActiveIndex(), static_cast<int>(c.captions.size()) - 1);
        DestroySheet();
    }
}

// An icon's colour pixels, as 32-bit values row by row.
std::vector<DWORD> IconPixels(HICON icon) {
    std::vector<DWORD> pixels;
    ICONINFO info{};
    if (icon == nullptr || !::GetIconInfo(icon, &info)) return pixels;
    BITMAP bitmap{};
    ::GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    pixels.resize(static_cast<std::size_t>(bitmap.bmWidth) * static_cast<std::size_t>(bitmap.bmHeight));
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), pixels.data(), &format, DIB_RGB_COLORS);
    ::DeleteDC(dc);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return pixels;
}

TEST_F(MainSheetTest, TheWindowHasTheProgramIconTheUsersColoursAndNoStandardButtons) {
    StartCard(Edition::Brava);
    ASSERT_TRUE(panelKey_.SetDWORD("ColBgrd", 0x00203040));
    ASSERT_TRUE(panelKey_.SetDWORD("ColText", 0x00E0E0E0));
    ASSERT_TRUE(CreateSheet({}));
    EXPECT_EQ(Sheet().Color(clrFace), 0x00203040u);
    EXPECT_EQ(Sheet().Color(clrText), 0x00E0E0E0u);
    EXPECT_NE(Sheet().Send(WM_GETICON, ICON_BIG), 0);
    EXPECT_NE(Sheet().Send(WM_GETICON, ICON_SMALL), 0);
    for (int id : {IDOK, IDCANCEL, IDHELP, static_cast<int>(fw::PropertySheet::kApplyButtonId)}) {
        EXPECT_EQ(Sheet().Item(id), nullptr) << id;
    }
    EXPECT_EQ(Sheet().Text(), "Vox Brava 1024");
    // The icons are the program's icon 130, not any icon.
    const int big = ::GetSystemMetrics(SM_CXICON), small = ::GetSystemMetrics(SM_CXSMICON);
    const fw::Icon programBig = fw::Resources().IconResource(IDI_PROGRAM, big, big);
    const fw::Icon programSmall = fw::Resources().IconResource(IDI_PROGRAM, small, small);
    const auto shown = [this](WPARAM which) { return reinterpret_cast<HICON>(Sheet().Send(WM_GETICON, which)); };
    EXPECT_EQ(IconPixels(shown(ICON_BIG)), IconPixels(programBig.Get()));
    EXPECT_EQ(IconPixels(shown(ICON_SMALL)), IconPixels(programSmall.Get()));
    EXPECT_NE(IconPixels(shown(ICON_BIG)), IconPixels(::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION))));

    // No empty band where the standard buttons were: below the pages only
    // the margin the tab control keeps on its left.
    RECT tab{};
    ::GetWindowRect(Sheet().fw::PropertySheet::TabControl(), &tab);
    ::MapWindowPoints(nullptr, Sheet().Handle(), reinterpret_cast<POINT*>(&tab), 2);
    EXPECT_EQ(Sheet().ClientRect().bottom - tab.bottom, tab.left);
}

// A mixer with a playback destination only has no mixer pages; the sheet
// shows all the same and stays.
TEST_F(MainSheetTest, ACardWithOneMixerDestinationStillShowsTheSheet) {
    std::vector<sim::DeviceSpec> devices = sim::EditionDevices(Edition::Brava);
    ASSERT_FALSE(devices.empty());
    devices[0].destinations.resize(1);
    StartCard(Edition::Brava, devices);
    ASSERT_EQ(Mixer().GetDestinationCount(), 1);
    ASSERT_TRUE(CreateSheet({}));
    fw::Application::PumpPending();
    ASSERT_TRUE(Sheet().IsWindow());
    EXPECT_TRUE(::IsWindowVisible(Sheet().Handle()));
    EXPECT_EQ(Sheet().PageIn(PageSlot::kPlayback), nullptr);
    EXPECT_EQ(Sheet().PageIn(PageSlot::kRecord), nullptr);
    EXPECT_EQ(Sheet().PageCount(), 1);
    EXPECT_EQ(Sheet().Text(), "Vox Brava 1024");
}

TEST_F(MainSheetTest, FKeysSelectPagesUpToThePageCountAndLeaveTheRestToTheFocusedControl) {
    StartCard(Edition::Brava);
    ASSERT_TRUE(CreateSheet({PageSlot::kMisc}));  // Playback, Record, Digital, EQ, MIDI, 3D Settings, Misc
    ASSERT_EQ(Sheet().PageCount(), 7);
    PressKey(VK_F6);
    EXPECT_EQ(Sheet().ActiveIndex(), 1);
    PressKey(VK_F5);
    EXPECT_EQ(Sheet().ActiveIndex(), 0);
    PressKey(VK_F11);
    EXPECT_EQ(Sheet().ActiveIndex(), 6);

    // F5 + page count and beyond go to the control that has the focus.
    HWND button = Rig().Page(PageSlot::kMisc).button.Handle();
    KeyRecorder recorder(button);
    for (UINT key : {static_cast<UINT>(VK_F12)}) PressKey(key, button);
    EXPECT_EQ(Sheet().ActiveIndex(), 6);
    EXPECT_EQ(recorder.keys, (std::vector<WPARAM>{VK_F12}));
    // With a modifier held an F-key selects nothing.
    HoldKeys({VK_SHIFT});
    PressKey(VK_F6);
    EXPECT_EQ(Sheet().ActiveIndex(), 6);
}

TEST_F(MainSheetTest, HotKeysWorkInsideTheWindowWhileTheyAreNotGlobal) {
    StartCard(Edition::Quintor);
    SetFromOutside(kMasterVolume, {10000, 20000});
    ASSERT_TRUE(CreateSheet({}));
    EXPECT_FALSE(Sheet().HotKeysRegistered());
    EXPECT_TRUE(FreeForAnotherProgram(MOD_CONTROL, VK_SPACE));

    HoldKeys({VK_CONTROL});
    PressKey(VK_SPACE);
    EXPECT_EQ(CardValues(kMasterVolume), (std::vector<LONG>{10000 + kStep, 20000 + kStep}));
    // Ctrl+Shift+X: record item 0 alone.
    HoldKeys({VK_CONTROL, VK_SHIFT});
    PressKey('X');
    EXPECT_EQ(CardValues(31), (std::vector<LONG>{1, 0, 0, 0, 0, 0}));
    // A Windows key held: not a hot key.
    HoldKeys({VK_CONTROL, VK_LWIN});
    PressKey(VK_SPACE);
    EXPECT_EQ(CardValues(kMasterVolume), (std::vector<LONG>{10000 + kStep, 20000 + kStep}));
}

TEST_F(MainSheetTest, GlobalHotKeysAreTheSystemsAndTheWindowLeavesThemAlone) {
    StartCard(Edition::Quintor);
    SetFromOutside(kMasterVolume, {65535 - 10, 30000});
    ASSERT_TRUE(panelKey_.SetDWORD("GlobalHotKeys", 1));
    ASSERT_TRUE(CreateSheet({}));
    EXPECT_TRUE(Sheet().HotKeysRegistered());
    EXPECT_FALSE(FreeForAnotherProgram(MOD_CONTROL, VK_SPACE));
    EXPECT_FALSE(FreeForAnotherProgram(MOD_CONTROL | MOD_SHIFT, 'X'));
    EXPECT_TRUE(boxes_.empty());

    // The same keys inside the window are not the sheet's now.
    HoldKeys({VK_CONTROL});
    PressKey(VK_SPACE);
    EXPECT_EQ(CardValues(kMasterVolume), (std::vector<LONG>{65535 - 10, 30000}));
    // From the system: up to the maximum and no further.
    for (int i = 0; i < 2; ++i) Sheet().Send(WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, VK_SPACE));
    EXPECT_EQ(CardValues(kMasterVolume), (std::vector<LONG>{65535, 30000 + 2 * kStep}));

    // Giving them back frees them for other programs.
    Sheet().RegisterHotKeys(false);
    EXPECT_TRUE(FreeForAnotherProgram(MOD_CONTROL, VK_SPACE));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(MainSheetTest, KeysHeldByAnotherProgramAreNamedInOneWarningOfTheSheet) {
    StartCard(Edition::Brava);
    ASSERT_TRUE(::RegisterHotKey(otherProgram_.Handle(), 1, MOD_CONTROL | MOD_ALT, 'D'));
    ASSERT_TRUE(::RegisterHotKey(otherProgram_.Handle(), 2, MOD_CONTROL, 'S'));
    ASSERT_TRUE(panelKey_.SetDWORD("GlobalHotKeys", 1));
    ASSERT_TRUE(CreateSheet({}));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].owner, Sheet().Handle());
    // A caption of its own: looking for the running panel by its title finds the sheet only.
    EXPECT_EQ(boxes_[0].caption, "Vox Brava 1024 Control Panel");
    EXPECT_EQ(boxes_[0].text, "Warning: not all hotkeys could be set!\n\nKey combinations concerned: Ctrl+Alt+D, Ctrl+S");
    // The others are the panel's, and the flag is set all the same.
    EXPECT_TRUE(Sheet().HotKeysRegistered());
    EXPECT_FALSE(FreeForAnotherProgram(MOD_CONTROL | MOD_ALT, 'W'));
}

TEST_F(MainSheetTest, HotKeysRefreshAndSelectThePagesTheyChange) {
    StartCard(Edition::Quintor);
    ASSERT_TRUE(CreateSheet(kLaterSlots));
    // Every page once shown, so that each has a window to refresh.
    for (int i = 7; i >= 0; --i) Sheet().SetActivePage(i);
    // The EQ page's switch shows what the hot key did.
    HWND eqSwitch = ::GetDlgItem(Sheet().PageIn(PageSlot::kEq)->Handle(), 1076);
    // The 3D Settings page shows the speaker mode it last read.
    HWND modes = Sheet().PageIn(PageSlot::kSettings)->Item(1296);
    ASSERT_NE(modes, nullptr);
    auto shownMode = [modes] {
        return ::SendMessageA(modes, CB_GETITEMDATA, static_cast<WPARAM>(::SendMessageA(modes, CB_GETCURSEL, 0, 0)), 0);
    };
    ASSERT_NE(shownMode(), 3);

    const bool eqBefore = sim::SimulatedDriverState().eqEnabled;
    Sheet().Send(WM_HOTKEY, 28, 0);  // Ctrl+Alt+E
    EXPECT_NE(sim::SimulatedDriverState().eqEnabled, eqBefore);
    EXPECT_EQ(::SendMessageA(eqSwitch, BM_GETCHECK, 0, 0), eqBefore ? BST_UNCHECKED : BST_CHECKED);
    EXPECT_NE(shownMode(), 3);
    EXPECT_EQ(Sheet().ActiveIndex(), 0);

    Sheet().Send(WM_HOTKEY, 31, 0);  // Ctrl+Alt+4: four speakers
    EXPECT_EQ(sim::SimulatedDriverState().speakerConfig & 0xFF, 3u);
    EXPECT_EQ(shownMode(), 3) << "the page was refreshed";
    EXPECT_EQ(Sheet().ActiveIndex(), 6);
    EXPECT_EQ(::SendMessageA(eqSwitch, BM_GETCHECK, 0, 0), eqBefore ? BST_UNCHECKED : BST_CHECKED);
}

TEST_F(MainSheetTest, TrayCommandsShowAndEndThePanel) {
    StartCard(Edition::Quintor);
    ASSERT_TRUE(CreateSheet({}, SW_HIDE));
    Sheet().SetTrayIcon(::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)), IDR_TRAY_MENU);
    app_.SetMainWindow(Sheet().Handle());

    Sheet().Send(WM_COMMAND, ID_TRAY_SHOW, 0);
    EXPECT_TRUE(::IsWindowVisible(Sheet().Handle()));
    // Closing with the tray icon only hides the window; the program goes on.
    Sheet().Send(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(Sheet().IsWindow());
    EXPECT_FALSE(::IsWindowVisible(Sheet().Handle()));
    EXPECT_FALSE(QuitPosted());
    // Minimized goes back to normal too.
    Sheet().Send(WM_COMMAND, ID_TRAY_SHOW, 0);
    ::ShowWindow(Sheet().Handle(), SW_MINIMIZE);
    Sheet().Send(WM_COMMAND, ID_TRAY_SHOW, 0);
    EXPECT_FALSE(::IsIconic(Sheet().Handle()));
    EXPECT_TRUE(::IsWindowVisible(Sheet().Handle()));

    Sheet().Send(WM_COMMAND, ID_TRAY_EXIT, 0);
    EXPECT_FALSE(Sheet().IsWindow());
    EXPECT_FALSE(Sheet().TrayFlag());  // the icon went with the window
    EXPECT_TRUE(QuitPosted());
}

// The first trackbar on the current page: a control the user may be on.
HWND PageTrackbar(HWND page) {
    HWND found = nullptr;
    ::EnumChildWindows(
        page,
        [](HWND child, LPARAM out) {
            char cls[32] = {};
            ::GetClassNameA(child, cls, sizeof cls);
            if (lstrcmpiA(cls, TRACKBAR_CLASSA) != 0) return TRUE;
            *reinterpret_cast<HWND*>(out) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(MainSheetTest, EscapeAndEnterEndNothingAndACloseFromOutsideEndsIt) {
    for (bool tray : {false, true}) {
        SCOPED_TRACE(tray ? "tray icon on" : "tray icon off");
        StartCard(Edition::Quintor);
        ASSERT_TRUE(CreateSheet({}));
        app_.SetMainWindow(Sheet().Handle());
        if (tray) Sheet().SetTrayIcon(::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)), IDR_TRAY_MENU);
        HWND control = PageTrackbar(Sheet().ActivePage()->Handle());
        ASSERT_NE(control, nullptr);
        // The keyboard still sends the commands of the buttons the sheet has not.
        for (UINT key : {VK_ESCAPE, VK_RETURN}) {
            PressKey(key, control);
            ASSERT_TRUE(Sheet().IsWindow()) << key;
            EXPECT_TRUE(::IsWindowVisible(Sheet().Handle())) << key;
            EXPECT_NE(Sheet().ActivePage(), nullptr) << key;
        }
        Sheet().Send(WM_COMMAND, IDCANCEL, 0);
        Sheet().Send(WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(Sheet().IsWindow());
        EXPECT_FALSE(QuitPosted());

        // A close request from outside ends the program, tray icon or not.
        Sheet().Post(WM_CLOSE);
        fw::Application::PumpPending();
        EXPECT_FALSE(Sheet().IsWindow());
        EXPECT_TRUE(QuitPosted());
        DestroySheet();
        app_.SetMainWindow(nullptr);
    }
}

TEST_F(MainSheetTest, ASecondStartBringsTheSheetBackFromTheTrayOrTheTaskbar) {
    struct Case {
        Edition edition;
        int show;
        bool tray;
    } cases[] = {{Edition::Quintor, SW_HIDE, true}, {Edition::Brava, SW_SHOWMINIMIZED, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        StartCard(c.edition);
        ASSERT_TRUE(CreateSheet({}, c.show));
        if (c.tray) {
            Sheet().SetTrayIcon(::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)), IDR_TRAY_MENU);
            // Closed into the tray.
            Sheet().Send(WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        // The second copy finds this one by its caption.
        EXPECT_FALSE(NoOtherCopyRuns(c.edition == Edition::Quintor));
        fw::Application::PumpPending();
        EXPECT_TRUE(::IsWindowVisible(Sheet().Handle()));
        EXPECT_FALSE(::IsIconic(Sheet().Handle()));
        DestroySheet();
    }
}

TEST_F(MainSheetTest, TheUninstallersMessageEndsThePanelInEitherState) {
    for (int show : {SW_SHOWNORMAL, SW_HIDE, SW_SHOWMINIMIZED}) {
        SCOPED_TRACE(show);
        StartCard(Edition::Brava);
        ASSERT_TRUE(CreateSheet({}, show));
        app_.SetMainWindow(Sheet().Handle());
        ::PostMessageA(::FindWindowA(nullptr, "Vox Brava 1024"), CQVP4Sheet::kCloseMessage, 0, 0);
        fw::Application::PumpPending();
        EXPECT_FALSE(Sheet().IsWindow());
        EXPECT_TRUE(QuitPosted());
        DestroySheet();
    }
}

TEST_F(MainSheetTest, TooltipsThatAskTheSheetAreToldTheControlId) {
    StartCard(Edition::Brava);
    ASSERT_TRUE(CreateSheet({PageSlot::kMisc}));
    Sheet().SetActivePage(Rig().PageIn(PageSlot::kMisc));
    HWND button = Rig().Page(PageSlot::kMisc).button.Handle();

    NMTTDISPINFOA ansi{};
    ansi.hdr.code = TTN_GETDISPINFOA;
    ansi.hdr.idFrom = 1064;
    Sheet().Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ansi));
    EXPECT_STREQ(ansi.lpszText, "Control ID = 1064");

    // A tool named by its window: that window's control id.
    NMTTDISPINFOW wide{};
    wide.hdr.code = TTN_GETDISPINFOW;
    wide.hdr.idFrom = reinterpret_cast<UINT_PTR>(button);
    wide.uFlags = TTF_IDISHWND;
    Sheet().Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
    EXPECT_STREQ(wide.lpszText, (L"Control ID = " + std::to_wstring(kPageButtonId)).c_str());

    NMTTDISPINFOA none{};
    none.hdr.code = TTN_GETDISPINFOA;
    std::fill(std::begin(none.szText), std::end(none.szText), 'x');
    Sheet().Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&none));
    EXPECT_STREQ(none.lpszText, "");

    // A real tooltip of the sheet asks the same way.
    HWND tip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, Sheet().Handle(), nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = Sheet().Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    ASSERT_TRUE(::SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
    char text[80] = {};
    tool.lpszText = text;
    ::SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, ("Control ID = " + std::to_string(kPageButtonId)).c_str());
    ::DestroyWindow(tip);
}

}  // namespace
