// The Misc page in the program's main sheet on the simulated card: what the
// user sees (check boxes, the About text, the colours on every page) and what
// stays behind (the Run key, the control panel's values, the hot keys held).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppletSheetRig.h"
#include "FileContent.h"
#include "PagesFixture.h"
#include "PixelCanvas.h"
#include "SkinWindowProbes.h"
#include "app/GlobalHotKeys.h"
#include "app/HotKeyTable.h"
#include "driver/Autostart.h"
#include "framework/MessageBox.h"
#include "framework/ResourceChain.h"
#include "mixer/MixerPresetSection.h"
#include "pages/FileVersion.h"
#include "pages/PageMisc.h"
#include "resources/resource.h"
#include "skin/ColorSetupDialog.h"
#include "skin/CoolSchemeRegistry.h"

namespace {

// The Run key, where the page writes its autostart value; runKey_ below puts it back after each
// test.
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The control panel's key, holding the hot key switch, the on-screen display switch, the colours
// and the render mode that the tests below read back.
const char kControlPanelKey[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\ControlPanel";
// The simulated card's driver file carries this product version.
const char kDriverVersion[] = "5.12.1.3027";

// The resource text for `id`, used to compare message box texts with the page's strings.
std::string English(UINT id) { return fw::Resources().Text(id); }

// While it lives, every HKEY_LOCAL_MACHINE access of this process lands in an
// empty volatile key, below which no lasting key can be made: every write the
// page tries is refused as on a machine where the user may not write, and
// every value reads as missing.
class RefusingMachineKey {
public:
    // The process id in the key name gives each test process running at the same time its own
    // volatile key under HKEY_CURRENT_USER.
    RefusingMachineKey() : name_("BravaRefusingMachine-" + std::to_string(::GetCurrentProcessId())) {
        ::RegCreateKeyExA(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &key_, nullptr);
        // Active only when the key was made and the override took; the tests assert this before
        // clicking, so a failed override cannot pass as a refused write.
        active_ = key_ != nullptr && ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, key_) == ERROR_SUCCESS;
    }
    // The override is lifted first, so HKEY_LOCAL_MACHINE points at the real hive again before the
    // handle is closed and the key deleted.
    ~RefusingMachineKey() {
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        if (key_ != nullptr) ::RegCloseKey(key_);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, name_.c_str());
    }
    // Not copyable: two copies would each lift the override and delete the same key.
    RefusingMachineKey(const RefusingMachineKey&) = delete;
    RefusingMachineKey& operator=(const RefusingMachineKey&) = delete;
    bool Active() const { return active_; }

private:
    // Per-process key name under HKEY_CURRENT_USER, made in the constructor and deleted in the
    // destructor.
    std::string name_;
    // The volatile key that stands in for HKEY_LOCAL_MACHINE while the override holds.
    HKEY key_ = nullptr;
    // Set only when both the key and the override succeeded.
    bool active_ = false;
};

// Chooses a preset in the colour setup dialog of this thread and ends it with
// `button`, from a timer that runs in the dialog's own message loop.
struct ColorSetupScript {
    // Matched whole against the entries of the preset list.
    const char* preset;
    // Command id sent as a click: IDOK or IDCANCEL in the tests.
    int button;
    // Set by the timer once it found the dialog and acted; RunColorSetup returns it.
    bool ran = false;
};
// Global because a thread timer callback gets no user data; it is set only for the length of one
// click.
ColorSetupScript* g_script = nullptr;

// A window counts as the colour setup dialog when it is visible and has the preset list as a
// child; returning FALSE stops the enumeration at that window.
BOOL CALLBACK FindColorSetup(HWND window, LPARAM found) {
    if (::GetDlgItem(window, CColorSetupDialog::kPresetList) == nullptr || !::IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// A thread timer (no window) fires in any message loop of this thread, including the dialog's
// modal loop, which the click below is still inside.
void CALLBACK PlayColorSetupScript(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindColorSetup, reinterpret_cast<LPARAM>(&dialog));
    // On a busy machine the dialog may not be up yet: the timer tries again.
    if (dialog == nullptr || g_script == nullptr) return;
    ::KillTimer(nullptr, timer);
    // The preset list is looked up again in the dialog that was found.
    HWND list = ::GetDlgItem(dialog, CColorSetupDialog::kPresetList);
    // The search starts from the top of the list; CB_SETCURSEL sends no notification, so
    // CBN_SELCHANGE is sent by hand to make the dialog apply the preset before the button runs.
    const LRESULT item =
        ::SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(g_script->preset));
    ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CColorSetupDialog::kPresetList, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(g_script->button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, g_script->button)));
    // Marked only after the button was sent, so a false result means the dialog was never found.
    g_script->ran = true;
}

// Answers this thread's file dialog with a file name, from a timer that runs
// in the dialog's own message loop.
std::string g_answerPath;
// Dialogs answered; the timer stops after the first, and the tests expect exactly one.
int g_answered = 0;

// Skips hidden or disabled windows, such as the sheet disabled under the modal dialog. OK is
// posted rather than sent, so it runs in the dialog's loop after the enumeration returns.
BOOL CALLBACK AnswerFileDialog(HWND window, LPARAM) {
    // The dialog's own comment names this id as the file name box.
    HWND name = ::GetDlgItem(window, 0x47C);  // the file name box
    // Second id tried when the first is absent.
    if (name == nullptr) name = ::GetDlgItem(window, 0x480);
    if (name == nullptr || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) return TRUE;
    ::SetWindowTextA(name, g_answerPath.c_str());
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
    // Counted here so the tick can tell that this pass answered a dialog.
    ++g_answered;
    return FALSE;
}

// Runs every 30 ms until a pass answers a dialog; a pass that found none leaves the timer running.
void CALLBACK AnswerFileDialogTick(HWND, UINT, UINT_PTR timer, DWORD) {
    const int before = g_answered;
    ::EnumThreadWindows(::GetCurrentThreadId(), &AnswerFileDialog, 0);
    // The count only changes when a dialog was answered, so the timer stops only then.
    if (g_answered != before) ::KillTimer(nullptr, timer);
}

// A one-colour 24-bit picture file of 4 x 4 pixels.
std::string WritePicture(COLORREF colour) {
    // Temp folder and file names are written into zeroed buffers of MAX_PATH bytes.
    char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    ::GetTempPathA(sizeof folder, folder);
    ::GetTempFileNameA(folder, "msc", 0, path);
    // Zero-initialised, so the compression field is 0, uncompressed RGB, and the image size may
    // stay 0.
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = 4;
    // A positive height means the rows run bottom-up; with one colour the order does not matter.
    info.biHeight = 4;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::vector<BYTE> pixels;
    // 16 pixels of 3 bytes in blue, green, red order: 48 bytes. A row of 4 pixels is 12 bytes,
    // already a multiple of 4, so no padding is needed.
    for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {GetBValue(colour), GetGValue(colour), GetRValue(colour)});
    file.bfType = 0x4D42;
    // Pixels start after both headers: 14 + 40 = 54 bytes.
    file.bfOffBits = sizeof file + sizeof info;
    // Whole file: 54 + 48 = 102 bytes.
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    FILE* out = std::fopen(path, "wb");
    // An empty path on failure makes the caller's SetBackgroundBitmap assertion fail.
    if (out == nullptr) return std::string();
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    std::fclose(out);
    return path;
}

// Each test shows the Misc page on a private simulated card; message boxes are recorded, and a
// hidden second window plays another program that takes hot keys.
class MiscPageTest : public PagesFixture {
protected:
    // The observer records every message box and answers IDOK at once, so no modal box stops a
    // test.
    void SetUp() override {
        ASSERT_TRUE(otherProgram_.CreateHidden("Misc page test: another program"));
        // The previous observer is kept so TearDown can put it back.
        previousObserver_ = fw::SetMessageBoxObserver([this](const fw::MessageBoxRequest& request) {
            boxes_.push_back(request);
            return IDOK;
        });
    }
    // Unregisters ids 0 to 39 on the other window, among them id 39 used by FreeForAnotherProgram.
    void TearDown() override {
        fw::SetMessageBoxObserver(previousObserver_);
        for (int id = 0; id < 40; ++id) ::UnregisterHotKey(otherProgram_.Handle(), id);
    }

    // The sheet on a card of this process, every page made, the Misc page shown.
    void ShowMisc(sim::Edition edition) {
        StartPrivateCard(EditionCard(edition), edition);
        ShowSheet();
        // Null when the slot holds another page type; the assertion then stops the test.
        misc_ = dynamic_cast<CQVP4PageMisc*>(Sheet().PageIn(PageSlot::kMisc));
        ASSERT_NE(misc_, nullptr);
        ASSERT_TRUE(Sheet().SetActivePage(misc_));
        // Lets the page's pending creation and paint messages run before controls are read.
        fw::Application::PumpPending();
    }
    // A control of the Misc page by its dialog id.
    HWND Item(int id) const { return ::GetDlgItem(misc_->Handle(), id); }
    // BM_CLICK runs the click handler synchronously; the pump then handles anything it posted.
    void Click(int id) {
        ::SendMessageA(Item(id), BM_CLICK, 0, 0);
        fw::Application::PumpPending();
    }
    // "Color Setup", where the preset is chosen and the dialog ended with
    // `button`; false when the dialog never showed.
    bool RunColorSetup(const char* preset, int button) {
        // The script lives on the stack; the click returns only after the modal dialog has ended,
        // so it outlives every tick that acts on it.
        ColorSetupScript script{preset, button};
        g_script = &script;
        ::SetTimer(nullptr, 0, 50, &PlayColorSetupScript);
        Click(CQVP4PageMisc::kColorSetup);
        // Cleared so a tick that fires later returns early instead of reading a dead script.
        g_script = nullptr;
        return script.ran;
    }
    // Registering the same combination on the other window succeeds only if nobody holds it; it is
    // released at once so the probe leaves nothing behind.
    bool FreeForAnotherProgram(const HotKeyRow& row) {
        if (!::RegisterHotKey(otherProgram_.Handle(), 39, row.modifiers, row.key)) return false;
        ::UnregisterHotKey(otherProgram_.Handle(), 39);
        return true;
    }
    // Message box texts, for comparisons and readable failure output.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const fw::MessageBoxRequest& box : boxes_) texts.push_back(box.text);
        return texts;
    }

    testreg::SavedTree runKey_{kRunKey};
    fw::Scoped<fw::Window> otherProgram_;
    std::vector<fw::MessageBoxRequest> boxes_;
    CQVP4PageMisc* misc_ = nullptr;

private:
    fw::MessageBoxObserver previousObserver_;
};

// Both editions: the About text starts with the edition's name and holds the program and driver
// versions.
TEST_F(MiscPageTest, AboutTextNamesTheEditionTheProgramAndTheDriverVersion) {
    struct Case {
        sim::Edition edition;
        const char* start;
    };
    for (const Case& c : {Case{sim::Edition::Quintor, "Quintor 5.1+ Control Panel\n"},
                          Case{sim::Edition::Brava, "Vox Brava 1024 Control Panel\n"}}) {
        SCOPED_TRACE(c.start);
        ShowMisc(c.edition);
        const std::string about = misc_->AboutText();
        // rfind at position 0 returns 0 only when the text starts with the edition line.
        EXPECT_EQ(about.rfind(c.start, 0), 0u) << about;
        EXPECT_NE(about.find(std::string("\nVersion ") + BRAVA_PROGRAM_VERSION + "\n"), std::string::npos) << about;
        EXPECT_NE(about.find(std::string("\nTreiber Version: ") + kDriverVersion + "\n"), std::string::npos) << about;
        // The captions come from the string table, the logo's black stays unpainted.
        EXPECT_EQ(TextOf(Item(CQVP4PageMisc::kTaskbarIcon)), "Show Taskbar Icon");
        EXPECT_EQ(TextOf(Item(CQVP4PageMisc::kHotKeys)), "Global Hotkeys");
        EXPECT_EQ(TextOf(Item(CQVP4PageMisc::kShowOsd)), "Show on-screen display");
        EXPECT_EQ(TextOf(Item(CQVP4PageMisc::kColorSetup)), "Color Setup");
        EXPECT_EQ(TextOf(Item(CQVP4PageMisc::kPresetsFrame)), "Presets");
        EXPECT_EQ(TextOf(Item(CQVP4PageMisc::kAboutFrame)), "About");
        // The logo must be a CCoolStatic with black as its transparent colour.
        auto* logo = dynamic_cast<CCoolStatic*>(fw::Window::FromHandle(Item(CQVP4PageMisc::kLogo)));
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->GetTransparentColor(), RGB(0, 0, 0));
    }
}

// The candidates are the bare name, then the system folder, its drivers folder, and the drivers
// folder of the same path with 32 appended.
TEST(MiscPageVersions, TheDriverFileIsSoughtInTheDriversFolderBesideASystemDirectoryWith32) {
    // With a 250-character folder, even folder plus "\cwcwdm.sys" is 261 characters, past MAX_PATH
    // of 260, so only the bare name remains: size 1.
    EXPECT_EQ(DriverFileCandidates("C:\\WINDOWS\\SYSTEM", "cwcwdm.sys"),
              (std::vector<std::string>{"cwcwdm.sys", "C:\\WINDOWS\\SYSTEM\\cwcwdm.sys",
                                        "C:\\WINDOWS\\SYSTEM\\drivers\\cwcwdm.sys",
                                        "C:\\WINDOWS\\SYSTEM32\\drivers\\cwcwdm.sys"}));
    // A path past the system's limit is not tried.
    EXPECT_EQ(DriverFileCandidates(std::string(250, 'x'), "cwcwdm.sys").size(), 1u);

    // A Windows 9x-like system directory "...\SYSTEM" whose driver lies only in
    // "...\SYSTEM32\drivers": found there.
    char temp[MAX_PATH] = {};
    ASSERT_NE(::GetTempPathA(sizeof temp, temp), 0u);
    // The process id keeps concurrent runs out of each other's folders.
    const std::string root = std::string(temp) + "misc-versions-" + std::to_string(::GetCurrentProcessId());
    const std::string system = root + "\\SYSTEM";
    for (const std::string& folder : {root, system, root + "\\SYSTEM32", root + "\\SYSTEM32\\drivers"})
        ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    // The simulated card's driver file in the real system folder is copied as the one to be found.
    const std::string installed = SystemDirectory() + "\\drivers\\cwcwdm.sys";
    const std::string copy = root + "\\SYSTEM32\\drivers\\cwcwdm.sys";
    ASSERT_TRUE(::CopyFileA(installed.c_str(), copy.c_str(), FALSE)) << installed;
    // Found by going from "...\SYSTEM" to "...\SYSTEM32\drivers".
    const FileVersion found = FindDriverVersion(system, "cwcwdm.sys");
    EXPECT_EQ(found.result, VersionLookup::kFound);
    EXPECT_EQ(found.text, kDriverVersion);

    // No file anywhere, and a file without a version resource: not installed.
    const FileVersion missing = FindDriverVersion(system, "absent.sys");
    // No candidate exists, which counts as not installed rather than unreadable.
    EXPECT_EQ(missing.result, VersionLookup::kNotInstalled);
    const std::string plain = system + "\\plain.sys";
    FILE* file = std::fopen(plain.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("no version here", file);
    std::fclose(file);
    EXPECT_EQ(FindDriverVersion(system, "plain.sys").result, VersionLookup::kNotInstalled);
    // A file with no version resource reads as not installed, not as unreadable.
    EXPECT_EQ(ReadProductVersion(plain).result, VersionLookup::kNotInstalled);

    // Files first, then folders deepest first, since a folder must be empty to be removed.
    for (const std::string& path : {copy, plain}) ::DeleteFileA(path.c_str());
    for (const std::string& folder : {root + "\\SYSTEM32\\drivers", root + "\\SYSTEM32", system, root})
        ::RemoveDirectoryA(folder.c_str());
}

// The fallback texts for missing versions, built from static helpers with no sheet shown.
TEST(MiscPageVersions, MissingVersionsShowTheFallbackTexts) {
    fw::Application app;
    // The instance lets the string table texts load.
    app.SetInstance(::GetModuleHandleA(nullptr));
    struct Case {
        VersionLookup program;
        VersionLookup driver;
        const char* versions;
    };
    // The program text comes out in lower case and the driver text capitalised when unreadable, as
    // the expectations show.
    const Case cases[] = {
        {VersionLookup::kNotInstalled, VersionLookup::kNotInstalled,
         "Version not installed\nTreiber Version: not installed\n"},
        {VersionLookup::kUnreadable, VersionLookup::kUnreadable,
         "Version not available\nTreiber Version: Not available\n"},
    };
    for (const Case& c : cases) {
        // The second argument picks the driver's wording when true and the program's when false.
        const std::string program = CQVP4PageMisc::VersionText(FileVersion{c.program, ""}, false);
        const std::string driver = CQVP4PageMisc::VersionText(FileVersion{c.driver, ""}, true);
        const std::string about = CQVP4PageMisc::FormatAbout(IDS_ABOUT_FORMAT, "Quintor 5.1+", program, driver);
        // The fallback check below uses IDS_MISC_LOAD as a format that does not take three texts.
        EXPECT_NE(about.find(c.versions), std::string::npos) << about;
    }
    // A translation whose format takes other fields than three texts falls back to English.
    EXPECT_EQ(CQVP4PageMisc::FormatAbout(IDS_MISC_LOAD, "Quintor 5.1+", "1.0", "2.0"),
              "Quintor 5.1+ Control Panel\n\nVersion 1.0\nTreiber Version: 2.0");
}

// Save and Load open the sheet's file dialogs, answered by the timer with one temp path.
TEST_F(MiscPageTest, LoadAndSaveGoThroughTheSheetsPresetDialogs) {
    ShowMisc(sim::Edition::Quintor);
    char temp[MAX_PATH] = {};
    ASSERT_NE(::GetTempPathA(sizeof temp, temp), 0u);
    const std::string path = std::string(temp) + "misc-page-" + std::to_string(::GetCurrentProcessId()) + ".msp";
    const std::string expected = path + ".expected";
    // The saved file must match one made by SavePresetFile from the same mixer state.
    ASSERT_TRUE(Mixer().SetValue(1, DWORD{4000}, DWORD{5000}));
    ASSERT_TRUE(SavePresetFile(Mixer(), expected.c_str()));

    g_answerPath = path;
    g_answered = 0;
    ::SetTimer(nullptr, 0, 30, &AnswerFileDialogTick);
    Click(CQVP4PageMisc::kSave);
    EXPECT_EQ(g_answered, 1);
    EXPECT_EQ(fwtest::ReadAll(path), fwtest::ReadAll(expected));

    // The values change so that loading must bring 4000 and 5000 back.
    ASSERT_TRUE(Mixer().SetValue(1, DWORD{60000}, DWORD{60000}));
    g_answered = 0;
    ::SetTimer(nullptr, 0, 30, &AnswerFileDialogTick);
    Click(CQVP4PageMisc::kLoad);
    EXPECT_EQ(g_answered, 1);
    // Read back from the simulated driver after loading.
    EXPECT_EQ(sim::ControlValues(0, 1), (std::vector<LONG>{4000, 5000}));
    EXPECT_FALSE(Sheet().PresetDialogOpen());
    EXPECT_TRUE(boxes_.empty());
    for (const std::string& file : {path, expected}) ::DeleteFileA(file.c_str());
}

// For each edition, checking the box writes that edition's Run value and asks for the tray icon;
// unchecking removes both.
TEST_F(MiscPageTest, TheTaskbarIconAndTheAutostartValueComeAndGoTogether) {
    struct Case {
        sim::Edition edition;
        const char* value;
    };
    for (const Case& c : {Case{sim::Edition::Quintor, "QUINTOR"}, Case{sim::Edition::Brava, "Brava"}}) {
        SCOPED_TRACE(c.value);
        // Both values are deleted so every edition starts unchecked whatever earlier runs left.
        testreg::DeleteValue(kRunKey, "QUINTOR");
        testreg::DeleteValue(kRunKey, "Brava");
        ShowMisc(c.edition);
        EXPECT_FALSE(Checked(Item(CQVP4PageMisc::kTaskbarIcon)));

        Click(CQVP4PageMisc::kTaskbarIcon);
        EXPECT_TRUE(Checked(Item(CQVP4PageMisc::kTaskbarIcon)));
        // The value is the system folder, the edition's name with ".exe", then "/minimize".
        EXPECT_EQ(testreg::Read(kRunKey, c.value).Text(), SystemDirectory() + "\\" + c.value + ".exe /minimize");
        EXPECT_EQ(testreg::Read(kRunKey, c.value).type, static_cast<DWORD>(REG_SZ));
        EXPECT_TRUE(Sheet().TrayIcon().wanted);
        EXPECT_NE(Sheet().TrayIcon().icon, nullptr);
        EXPECT_EQ(Sheet().TrayIcon().menuId, static_cast<UINT>(IDR_TRAY_MENU));

        Click(CQVP4PageMisc::kTaskbarIcon);
        EXPECT_FALSE(Checked(Item(CQVP4PageMisc::kTaskbarIcon)));
        EXPECT_FALSE(testreg::Read(kRunKey, c.value).present);
        EXPECT_FALSE(Sheet().TrayIcon().wanted);

        // Checked again: written with the current system directory.
        Click(CQVP4PageMisc::kTaskbarIcon);
        EXPECT_EQ(testreg::Read(kRunKey, c.value).Text(), SystemDirectory() + "\\" + c.value + ".exe /minimize");
        EXPECT_TRUE(Sheet().TrayIcon().wanted);
        // No message box may appear on any of the three clicks.
        EXPECT_TRUE(boxes_.empty()) << ::testing::PrintToString(BoxTexts());
    }
    // A page that starts with the value there shows the box checked.
    ShowMisc(sim::Edition::Brava);
    // The Brava value from the last click is still there, so the new page starts checked.
    EXPECT_TRUE(Checked(Item(CQVP4PageMisc::kTaskbarIcon)));
}

// The override lasts only for the click; it is lifted before the checks, so the reads reach the
// real key.
TEST_F(MiscPageTest, AnAutostartValueThatCannotBeWrittenIsReportedAndTheBoxStaysUnchecked) {
    testreg::DeleteValue(kRunKey, "QUINTOR");
    ShowMisc(sim::Edition::Quintor);
    {
        // Writes under HKEY_LOCAL_MACHINE are refused while this lives.
        RefusingMachineKey refusing;
        ASSERT_TRUE(refusing.Active());
        Click(CQVP4PageMisc::kTaskbarIcon);
    }
    // Exactly one box, with the autostart failure text.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{English(IDS_AUTOSTART_WRITE_FAILED)});
    EXPECT_FALSE(Checked(Item(CQVP4PageMisc::kTaskbarIcon)));
    EXPECT_FALSE(testreg::Read(kRunKey, "QUINTOR").present);
    EXPECT_FALSE(Sheet().TrayIcon().wanted);

}

// The switch is stored as 1, so the page registers the hot keys when shown.
TEST_F(MiscPageTest, GlobalHotkeysAreRegisteredExactlyWhileTheBoxIsCheckedAndTheValueFollows) {
    testreg::WriteNumber(kControlPanelKey, "GlobalHotKeys", 1);
    ShowMisc(sim::Edition::Quintor);
    // The first row of the table serves as the probe combination.
    const HotKeyRow& row = HotKeyTable()[0];
    EXPECT_TRUE(Checked(Item(CQVP4PageMisc::kHotKeys)));
    EXPECT_FALSE(FreeForAnotherProgram(row));

    Click(CQVP4PageMisc::kHotKeys);
    EXPECT_FALSE(Checked(Item(CQVP4PageMisc::kHotKeys)));
    EXPECT_TRUE(FreeForAnotherProgram(row));
    EXPECT_FALSE(Sheet().HotKeysRegistered());
    // Unchecking writes 0 to the switch.
    EXPECT_EQ(testreg::Read(kControlPanelKey, "GlobalHotKeys").Number(), 0u);

    Click(CQVP4PageMisc::kHotKeys);
    EXPECT_FALSE(FreeForAnotherProgram(row));
    EXPECT_TRUE(Sheet().HotKeysRegistered());
    EXPECT_EQ(testreg::Read(kControlPanelKey, "GlobalHotKeys").Number(), 1u);
    EXPECT_TRUE(boxes_.empty());

    // A combination another program holds: the warning names it.
    Click(CQVP4PageMisc::kHotKeys);
    // After the box is unchecked, the other program takes the first row's combination, so
    // registering it again fails on the next check.
    ASSERT_TRUE(::RegisterHotKey(otherProgram_.Handle(), row.id, row.modifiers, row.key));
    Click(CQVP4PageMisc::kHotKeys);
    ASSERT_EQ(boxes_.size(), 1u);
    // The warning names the combination the other program holds, while the box stays checked.
    EXPECT_NE(boxes_[0].text.find(HotKeyName(row, fw::Resources())), std::string::npos) << boxes_[0].text;
    EXPECT_TRUE(Checked(Item(CQVP4PageMisc::kHotKeys)));
}

TEST_F(MiscPageTest, TheOnScreenDisplayBoxShowsAndWritesTheSwitch) {
    testreg::DeleteValue(kControlPanelKey, "ShowOnScreenDisplay");
    ShowMisc(sim::Edition::Brava);
    // A missing value reads as on.
    EXPECT_TRUE(Checked(Item(CQVP4PageMisc::kShowOsd)));  // on when missing

    Click(CQVP4PageMisc::kShowOsd);
    EXPECT_FALSE(Checked(Item(CQVP4PageMisc::kShowOsd)));
    EXPECT_EQ(testreg::Read(kControlPanelKey, "ShowOnScreenDisplay").Number(), 0u);
    EXPECT_TRUE(boxes_.empty());

    // A refused write is told, and the box shows what the registry holds.
    Click(CQVP4PageMisc::kShowOsd);
    // Checked again, before the value is deleted.
    EXPECT_TRUE(Checked(Item(CQVP4PageMisc::kShowOsd)));
    // Deleted, so during the refused write the switch reads as missing, which means on: the box
    // must stay checked after the failed uncheck.
    testreg::DeleteValue(kControlPanelKey, "ShowOnScreenDisplay");
    {
        RefusingMachineKey refusing;
        ASSERT_TRUE(refusing.Active());
        Click(CQVP4PageMisc::kShowOsd);
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{English(IDS_OSD_WRITE_FAILED)});
    EXPECT_TRUE(Checked(Item(CQVP4PageMisc::kShowOsd)));
    EXPECT_FALSE(testreg::Read(kControlPanelKey, "ShowOnScreenDisplay").present);
}

// The preset's colours reach the registry, the sheet, every page's paint and a sheet made later.
TEST_F(MiscPageTest, ColorSetupRecolorsEveryPageAndTheNextStart) {
    ShowMisc(sim::Edition::Quintor);
    ASSERT_TRUE(RunColorSetup("Black/White", IDOK));

    // "Black/White": face 0x383838, text 0xFFFFFF, controls 0x404040, meter
    // 0xAAAAAA to 0x666666, no reflections.
    const COLORREF face = 0x383838;
    EXPECT_EQ(testreg::Read(kControlPanelKey, "ColBgrd").Number(), face);
    EXPECT_EQ(testreg::Read(kControlPanelKey, "ColText").Number(), 0xFFFFFFu);
    EXPECT_EQ(testreg::Read(kControlPanelKey, "ColLum").Number(), 0x404040u);
    EXPECT_EQ(testreg::Read(kControlPanelKey, "ColSelLow").Number(), 0xAAAAAAu);
    EXPECT_EQ(testreg::Read(kControlPanelKey, "ColSelHi").Number(), 0x666666u);
    // Only the reflection and auto-shade bits are compared; the other render bits are not the
    // preset's.
    EXPECT_EQ(testreg::Read(kControlPanelKey, "RenderMode").Number() & (COOL_REFLECTIONS | COOL_AUTOSHADES),
              static_cast<DWORD>(COOL_AUTOSHADES));
    EXPECT_EQ(Sheet().Color(clrFace), face);
    EXPECT_EQ(Sheet().Color(clrMeterHigh), 0xAAAAAAu);
    EXPECT_EQ(Sheet().Color(clrMeterLow), 0x666666u);
    // Each page is shown and painted, and a corner pixel is checked against the new face within 4
    // per channel.
    for (int i = 0; i < Sheet().PageCount(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Sheet().SetActivePage(i));
        fw::Application::PumpPending();
        HWND page = Sheet().ActivePage()->Handle();
        const auto shown = PrintClient(page);
        // A corner of plain background: the new face, flat without reflections.
        EXPECT_COLOR_NEAR(shown->At(2, 2), face, 4);
    }

    // The next start reads the same colours.
    ShowSheet();
    // ShowSheet makes a new sheet, which reads the colours from the registry.
    EXPECT_EQ(Sheet().Color(clrFace), face);
    EXPECT_EQ(Sheet().Color(clrText), 0xFFFFFFu);
    EXPECT_FALSE(Sheet().HasStyle(COOL_REFLECTIONS));
    EXPECT_TRUE(boxes_.empty());
}

// The background picture, its opacity and the translucent bit must survive the preset.
TEST_F(MiscPageTest, ColorSetupKeepsTheBackgroundPicturesTranslucency) {
    ShowMisc(sim::Edition::Brava);
    // As "/bgbmp" leaves the sheet: a picture, opacity 180, translucent.
    const COLORREF blue = RGB(0, 0, 255);
    const std::string picture = WritePicture(blue);
    ASSERT_TRUE(Sheet().SetBackgroundBitmap(picture));
    Sheet().SetOpacity(180);
    Sheet().SetStyle(Sheet().Style() | COOL_TRANSLUCENT);
    // Style before the preset, the base for the expected bits.
    const int before = Sheet().Style();

    ASSERT_TRUE(RunColorSetup("Black/White", IDOK));
    ::DeleteFileA(picture.c_str());

    // Only the reflections come from the preset; every other bit stays.
    const int expected = (before & ~COOL_REFLECTIONS) | COOL_AUTOSHADES;
    // Example: before has the picture and translucent bits; the preset clears COOL_REFLECTIONS and
    // sets COOL_AUTOSHADES, leaving every other bit.
    EXPECT_EQ(Sheet().Style(), expected);
    EXPECT_EQ(static_cast<int>(testreg::Read(kControlPanelKey, "RenderMode").Number()), expected);
    // The page shows the picture blended over the new face: neither alone.
    const auto shown = PrintClient(misc_->Handle());
    // More than 20 from both pure blue and the face shows a blend of the two.
    EXPECT_GT(PixelCanvas::ChannelDistance(shown->At(2, 2), blue), 20);
    EXPECT_GT(PixelCanvas::ChannelDistance(shown->At(2, 2), 0x383838), 20);
}

TEST_F(MiscPageTest, CancelledColorSetupChangesNothing) {
    ShowMisc(sim::Edition::Quintor);
    // ColBgrd is deleted so that any write on cancel would show up as a present value.
    testreg::DeleteValue(kControlPanelKey, "ColBgrd");
    const COLORREF face = Sheet().Color(clrFace);
    const int style = Sheet().Style();
    // The dialog must still have shown, or the test would prove nothing.
    ASSERT_TRUE(RunColorSetup("Black/White", IDCANCEL));
    EXPECT_EQ(Sheet().Color(clrFace), face);
    EXPECT_EQ(Sheet().Style(), style);
    EXPECT_FALSE(testreg::Read(kControlPanelKey, "ColBgrd").present);
}

}  // namespace

// The applet's variant of the page, in the applet's sheet on the legacy card:
// its About text, no colour setup or on-screen display, and the autostart
// value that starts the applet through the Control Panel's runner.
namespace {

// The applet's sheet on the legacy card instead of the program's sheet.
class AppletMiscPageTest : public AppletSheetRig {
protected:
    // The Run key is put back after the test.
    testreg::SavedTree runKey_{kRunKey};
};

TEST_F(AppletMiscPageTest, TheAboutTextAndTheAutostartValueAreTheApplets) {
    testreg::DeleteValue(kRunKey, "Brava");
    ShowSheet();
    auto& page = PageOf<CQVP4PageMisc>(applet::AppletPage::kMisc);
    const std::string about = page.AboutText();
    EXPECT_NE(about.find("Vox Brava 1024"), std::string::npos) << about;
    EXPECT_NE(about.find("Version 1.0"), std::string::npos) << about;
    // Colour setup and on-screen display are hidden: the WS_VISIBLE bit is clear.
    EXPECT_EQ(::GetWindowLongA(page.Item(CQVP4PageMisc::kColorSetup), GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_EQ(::GetWindowLongA(page.Item(CQVP4PageMisc::kShowOsd), GWL_STYLE) & WS_VISIBLE, 0);
    ::SendMessageA(page.TaskbarIconBox().Handle(), BM_CLICK, 0, 0);
    // The applet's value starts rundll32 from the Windows folder with the applet file in the
    // system folder.
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, sizeof windows);
    EXPECT_EQ(testreg::Read(kRunKey, "Brava").Text(), std::string(windows) + "\\rundll32 shell32.dll,Control_RunDLL " +
                                                          SystemDirectory() + "\\Brava.cpl");
    // Checking the box also shows the tray icon; the second click removes both.
    EXPECT_TRUE(sheet_->TrayIconShown());
    ::SendMessageA(page.TaskbarIconBox().Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(testreg::Read(kRunKey, "Brava").present);
    EXPECT_FALSE(sheet_->TrayIconShown());
}

}  // namespace
