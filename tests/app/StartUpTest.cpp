// The program's start-up and exit in this process, with a stand-in for the
// main sheet: the order of the steps, the start options, the failure paths.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FileContent.h"
#include "RegistryTree.h"
#include "app/CurveHandOver.h"
#include "app/PanelApp.h"
#include "driver/CardMixer.h"
#include "driver/DriverIo.h"
#include "framework/ErrorText.h"
#include "framework/MessageBox.h"
#include "framework/Window.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerPresetSection.h"
#include "resources/resource.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolScheme.h"

namespace {

// Registry key holding the autostart values; tests write edition-named values here and check which
// ones start-up removes or reads.
const std::string kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// What start-up does to the main sheet, recorded.
struct SheetLog {
    // Set by the FakeSheet constructor from the caption the app's factory passes, so it shows
    // which edition's name start-up chose.
    std::string caption;
    // Last style passed to CreateModeless; stays 0 if start-up never creates the sheet's window.
    DWORD style = 0;
    std::vector<std::string> pictures;
    std::string speakerPicture;
    // trayIcon and trayMenu stay null and zero unless start-up calls SetTrayIcon, which the tests
    // take as the sign that the tray path was chosen.
    HICON trayIcon = nullptr;
    UINT trayMenu = 0;
    // Sampled in the sheet's destructor: true only if the app still has a mixer whose channel is
    // open, which means ExitInstance destroyed the sheet before closing the mixer.
    bool mixerAliveAtDestruction = false;
    bool destroyed = false;
    // Every path passed to ImportCurveFile, in call order, duplicates included.
    std::vector<std::string> curveImports;
};

// Implements IPanelSheet by writing each call into a SheetLog that the test owns, so the record
// can still be read after ExitInstance destroys the sheet. Opacity, style and tray flag are kept
// here so the getters return what start-up set. It holds references to the log and the app, and
// both must outlive it.
class FakeSheet : public IPanelSheet {
public:
    FakeSheet(SheetLog& log, const std::string& caption, CPanelApp& app) : log_(log), app_(app) {
        log_.caption = caption;
    }
    // Reads app_ during destruction, so the app must still exist when the sheet is destroyed; a
    // null mixer counts as closed.
    ~FakeSheet() override {
        log_.destroyed = true;
        log_.mixerAliveAtDestruction = app_.Mixer() != nullptr && app_.Mixer()->Channel().IsOpen();
    }
    // Creates a real top-level window with the recorded caption, so visibility and iconic state
    // can be checked through the system; returns false if creation fails.
    bool CreateModeless(DWORD style) override {
        log_.style = style;
        return window_.Create(log_.caption.c_str(), style, 0, nullptr, 0, 0, 300, 200);
    }
    HWND Handle() const override { return window_.Handle(); }
    void SetTrayIcon(HICON icon, UINT menuId) override {
        log_.trayIcon = icon;
        log_.trayMenu = menuId;
        // Only this sets tray_, so TrayFlag becomes true once any tray icon is set, even a null
        // one.
        tray_ = true;
    }
    // Loaded as the skinned sheet loads it.
    bool SetBackgroundBitmap(const std::string& file) override {
        // The path is recorded before loading, so a failed load still appears in pictures; the
        // load result is returned so an unreadable file sends start-up down its error path.
        log_.pictures.push_back(file);
        CCoolBitmap picture;
        return picture.LoadFromFile(file.c_str());
    }
    int GetOpacity() const override { return opacity_; }
    void SetOpacity(int opacity) override { opacity_ = opacity; }
    int GetStyle() const override { return style_; }
    void SetStyle(int style) override { style_ = style; }
    bool TrayFlag() const override { return tray_; }
    void SetSpeakerPicturePath(const std::string& path) override { log_.speakerPicture = path; }
    // Always reports success, so a curve handed here never causes a message box.
    bool ImportCurveFile(const std::string& path) override {
        log_.curveImports.push_back(path);
        return true;
    }

private:
    SheetLog& log_;
    CPanelApp& app_;
    fw::Scoped<fw::Window> window_;
    // Starts at 255; the 180 expected after a /bgbmp without /bgop must therefore come from
    // start-up, not from this default.
    int opacity_ = 255;
    int style_ = 0;
    bool tray_ = false;
};

// The fixture installs the simulated mixer and driver, routes every message box into boxes_
// instead of showing it, and picks a preset path per process. TearDown undoes these in turn,
// including putting driver presence back and restoring the previous observer.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultMixerApi(&sim::SimulatedMixerApi());
        SetDefaultDriverIo(&sim::SimulatedDriverIo());
        // Each request is recorded and answered with IDOK, so no box waits for a user; the
        // previous observer is kept for TearDown.
        previousObserver_ = fw::SetMessageBoxObserver([this](const fw::MessageBoxRequest& request) {
            boxes_.push_back(request);
            return IDOK;
        });
        char temp[MAX_PATH] = {};
        ::GetTempPathA(sizeof temp, temp);
        // The process id keeps concurrent test processes from sharing one preset file, e.g.
        // "start-up-4242.msp" in the temp folder.
        presetPath_ = std::string(temp) + "start-up-" + std::to_string(::GetCurrentProcessId()) + ".msp";
    }
    void TearDown() override {
        ::DeleteFileA(presetPath_.c_str());
        // Some cases switch the driver off, and the next test expects it present.
        sim::SetDriverPresent(true);
        fw::SetMessageBoxObserver(previousObserver_);
        SetDefaultMixerApi(nullptr);
        SetDefaultDriverIo(nullptr);
    }

    // Called before building an app, and again for each case in a loop, so every case starts from
    // that edition's devices and driver state.
    static void StartCard(sim::Edition edition) {
        sim::InstallDevices(sim::EditionDevices(edition));
        sim::ResetDriver(edition);
    }

    // An application whose sheet factory builds the stand-in.
    std::unique_ptr<CPanelApp> NewApp(std::vector<std::string> arguments) {
        // The factory ignores the mixer and counts builds; it dereferences appBeingStarted_, which
        // NewApp sets before returning, so InitInstance must not run before that.
        auto app = std::make_unique<CPanelApp>([this](const std::string& caption, CCardMixer&) {
            ++sheetsBuilt_;
            return std::make_unique<FakeSheet>(log_, caption, *appBeingStarted_);
        });
        app->SetArguments(std::move(arguments));
        // A second NewApp moves this pointer to the newer app, so sheets built later refer to that
        // app.
        appBeingStarted_ = app.get();
        return app;
    }

    // Built per test from these key paths before any test body writes to them.
    testreg::SavedTree savedRunKey_{kRunKey};
    testreg::SavedTree savedDriverKey_{"SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x"};
    std::vector<fw::MessageBoxRequest> boxes_;
    fw::MessageBoxObserver previousObserver_;
    SheetLog log_;
    // Stays 0 after a failed start or a hand-over, which shows that start-up ended before building
    // the sheet.
    int sheetsBuilt_ = 0;
    CPanelApp* appBeingStarted_ = nullptr;
    std::string presetPath_;
};

// Both cases end alike: one unowned warning box, no sheet, and only the two edition-named Run
// values deleted while "OtherProgram" stays.
TEST_F(StartUpTest, WithoutTheCardTheUserIsToldAndTheAutostartValuesGo) {
    struct Case {
        const char* what;
        bool mixerDevice;
        bool driver;
    } cases[] = {{"no mixer device", false, true}, {"no driver", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCard(sim::Edition::Quintor);
        // Calling InstallDevices with no devices after StartCard leaves the Quintor driver reset
        // but no mixer device.
        if (!c.mixerDevice) sim::InstallDevices({});
        sim::SetDriverPresent(c.driver);
        testreg::WriteString(kRunKey, "QUINTOR", "C:\\windows\\system32\\QUINTOR.exe /minimize");
        testreg::WriteString(kRunKey, "Brava", "C:\\windows\\system32\\Brava.exe /minimize");
        testreg::WriteString(kRunKey, "OtherProgram", "other.exe");
        boxes_.clear();

        auto app = NewApp({});
        EXPECT_FALSE(app->InitInstance());
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].owner, nullptr);
        EXPECT_EQ(boxes_[0].text, "Unable to create Mixer! Please check driver & Hardware.");
        EXPECT_EQ(boxes_[0].caption, "Error");
        EXPECT_EQ(boxes_[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        EXPECT_FALSE(testreg::Read(kRunKey, "QUINTOR").present);
        EXPECT_FALSE(testreg::Read(kRunKey, "Brava").present);
        EXPECT_TRUE(testreg::Read(kRunKey, "OtherProgram").present);
        EXPECT_EQ(sheetsBuilt_, 0);
        // A failed start is no success for whoever started the program.
        EXPECT_EQ(app->ExitInstance(0), 1);
        // After ExitInstance the mixer is still null, so a failed start leaves nothing open.
        EXPECT_EQ(app->Mixer(), nullptr);
    }
}

// A hidden window titled with the edition's caption counts as the running copy: start-up shows and
// restores it, builds no sheet and returns false.
TEST_F(StartUpTest, ARunningCopyHiddenInTheTrayIsShownAndStartUpEnds) {
    StartCard(sim::Edition::Brava);
    fw::Scoped<fw::Window> running;
    // Created with the sheet's own style but not shown, it looks like a copy hidden in the tray.
    ASSERT_TRUE(running.Create("Vox Brava 1024", IPanelSheet::kWindowStyle, 0, nullptr, 0, 0, 300, 200));
    ASSERT_FALSE(::IsWindowVisible(running.Handle()));

    auto app = NewApp({});
    EXPECT_FALSE(app->InitInstance());
    EXPECT_TRUE(::IsWindowVisible(running.Handle()));
    EXPECT_FALSE(::IsIconic(running.Handle()));
    EXPECT_EQ(sheetsBuilt_, 0);
    EXPECT_TRUE(boxes_.empty());
    // Handing over to the running copy is a start that did its job.
    EXPECT_EQ(app->ExitInstance(0), 0);
}

TEST_F(StartUpTest, TheSheetIsBuiltForTheEditionWithTheStartOptions) {
    StartCard(sim::Edition::Quintor);
    testreg::WriteString(kRunKey, "QUINTOR", "QUINTOR.exe /minimize");
    {
        // A preset that sets the master volume; the card then holds another value.
        CCardMixer writer;
        ASSERT_TRUE(writer.CreateMixer());
        // The preset saves 1234 and 4321, then the card is set to 60000, so the card's values
        // after start-up show whether the bare preset argument was loaded.
        ASSERT_TRUE(writer.SetValue(1, DWORD{1234}, DWORD{4321}));
        ASSERT_TRUE(SavePresetFile(writer, presetPath_.c_str()));
        ASSERT_TRUE(writer.SetValue(1, DWORD{60000}, DWORD{60000}));
    }
    // Each option's value follows its switch; the bare last argument is read as a preset, as the
    // volume check below confirms.
    auto app = NewApp({"/bgbmp", "back.bmp", "/bgop", "40", "/spbmp", "sp.bmp", "/minimize", presetPath_});
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(sheetsBuilt_, 1);
    EXPECT_EQ(log_.caption, "Quintor 5.1+");
    EXPECT_EQ(log_.style, 0x00CA0000u);
    EXPECT_EQ(app->MainWindow(), app->Sheet()->Handle());
    EXPECT_EQ(log_.pictures, std::vector<std::string>{"back.bmp"});
    EXPECT_EQ(app->Sheet()->GetOpacity(), 40);
    // The translucent style applies even though the picture named with /bgbmp failed to load.
    EXPECT_EQ(app->Sheet()->GetStyle(), COOL_TRANSLUCENT);
    EXPECT_EQ(app->SpeakerPicturePath(), "sp.bmp");
    EXPECT_EQ(log_.speakerPicture, "sp.bmp");  // for the pages
    // The autostart value is there: tray icon with the tray menu, and
    // "minimize" leaves only the icon.
    EXPECT_NE(log_.trayIcon, nullptr);
    EXPECT_EQ(log_.trayMenu, static_cast<UINT>(IDR_TRAY_MENU));
    EXPECT_FALSE(::IsWindowVisible(app->Sheet()->Handle()));
    EXPECT_EQ(sim::ControlValues(0, 1), (std::vector<LONG>{1234, 4321}));
    // There is no "back.bmp": the user is told, start-up goes on.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find("back.bmp"), std::string::npos);

    // A successful start returns the code it is given; a failed start gives 1 and a hand-over
    // gives 0.
    EXPECT_EQ(app->ExitInstance(7), 7);
    EXPECT_TRUE(log_.destroyed);
    EXPECT_TRUE(log_.mixerAliveAtDestruction);  // the sheet goes before the mixer
    EXPECT_EQ(app->Mixer(), nullptr);
    EXPECT_EQ(app->MainWindow(), nullptr);
}

TEST_F(StartUpTest, WithoutTheAutostartValueMinimizeGoesToTheTaskbar) {
    StartCard(sim::Edition::Brava);
    // The other edition's value does not count.
    testreg::DeleteValue(kRunKey, "Brava");
    testreg::WriteString(kRunKey, "QUINTOR", "QUINTOR.exe /minimize");
    auto app = NewApp({"/minimize"});
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(log_.caption, "Vox Brava 1024");
    EXPECT_EQ(log_.trayIcon, nullptr);
    // Without its edition's autostart value, /minimize iconizes the sheet instead of hiding it,
    // and no tray icon is set.
    EXPECT_TRUE(::IsIconic(app->Sheet()->Handle()));
    EXPECT_TRUE(boxes_.empty());
    app->ExitInstance(0);

    SheetLog second;
    // A fresh log keeps the second app's records apart from the first's.
    log_ = second;
    auto plain = NewApp({});
    ASSERT_TRUE(plain->InitInstance());
    EXPECT_TRUE(::IsWindowVisible(plain->Sheet()->Handle()));
    EXPECT_FALSE(::IsIconic(plain->Sheet()->Handle()));
    plain->ExitInstance(0);
}

// A 1 x 1 picture in the BMP format, 24 bits a pixel.
std::string OnePixelBitmap() {
    // Built as a 14-byte file header, a 40-byte info header and 4 pixel bytes, with each field
    // written little-endian by put32 or put16.
    std::string bytes = {'B', 'M'};
    auto put32 = [&bytes](DWORD value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    auto put16 = [&bytes](WORD value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>(value >> 8));
    };
    // 14 + 40 + 4 = 58 bytes in all.
    put32(14 + 40 + 4);  // file size
    put32(0);
    put32(14 + 40);  // where the pixels start
    put32(40);
    put32(1);  // width
    put32(1);  // height
    put16(1);
    put16(24);
    // The info header so far holds 4 + 4 + 4 + 2 + 2 = 16 bytes; six zero DWORDs add the remaining
    // 24 to reach 40.
    for (int i = 0; i < 6; ++i) put32(0);
    // One 3-byte pixel plus one padding byte, because BMP rows are padded to a multiple of 4
    // bytes.
    bytes += std::string("\x20\x40\x80\x00", 4);  // one pixel, padded to 4 bytes
    return bytes;
}

// A picture or preset named on the command line that cannot be read: the
// user is told which file and why, once the sheet shows, and start-up goes
// on as without it (the picture's opacity and style still apply).
TEST_F(StartUpTest, AFileNamedAtStartThatCannotBeReadIsReported) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof temp, temp);
    const std::string stem = std::string(temp) + "start-up-" + std::to_string(::GetCurrentProcessId());
    const std::string missing = stem + "-missing.bmp";
    const std::string text = stem + "-text.bmp";
    const std::string picture = stem + "-picture.bmp";
    const std::string folder = stem + "-folder";
    // The text file exists but is no bitmap; the folder exists but cannot be read as a file; these
    // give the two reasons other than a missing file.
    fwtest::WriteAll(text, "not a picture\n");
    fwtest::WriteAll(picture, OnePixelBitmap());
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    {
        CCardMixer writer;
        StartCard(sim::Edition::Quintor);
        ASSERT_TRUE(writer.CreateMixer());
        ASSERT_TRUE(SavePresetFile(writer, presetPath_.c_str()));
    }
    // The system's own texts for these codes, so the expected messages match whatever language the
    // system uses.
    const std::string notFound = fw::SystemErrorText(ERROR_FILE_NOT_FOUND);
    const std::string noAccess = fw::SystemErrorText(ERROR_ACCESS_DENIED);
    const std::string notBitmap = "The file is not a bitmap picture (BMP) that Windows can read.";
    auto pictureText = [](const std::string& path, const std::string& reason) {
        return "The background picture could not be loaded:\n" + path + "\n\n" + reason;
    };
    auto presetText = [](const std::string& path, const std::string& reason) {
        return "The preset file could not be loaded:\n" + path + "\n\n" + reason;
    };
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        bool trayValue;
        std::vector<std::string> texts;
        bool ownedBySheet;  // false: no owner
    };
    // Each case lists the expected box texts in order; with both files missing, the picture's box
    // comes before the preset's.
    const Case cases[] = {
        {"missing picture", {"/bgbmp", missing}, false, {pictureText(missing, notFound)}, true},
        {"a text file as picture", {"/bgbmp", text}, false, {pictureText(text, notBitmap)}, true},
        {"a folder as picture", {"/bgbmp", folder}, false, {pictureText(folder, noAccess)}, true},
        {"a readable picture", {"/bgbmp", picture}, false, {}, true},
        {"missing preset", {missing}, false, {presetText(missing, notFound)}, true},
        {"a folder as preset", {folder}, false, {presetText(folder, noAccess)}, true},
        {"a readable preset", {presetPath_}, false, {}, true},
        // Hidden in the tray or minimized, the sheet cannot own a box the user sees.
        {"both, hidden in the tray",
         {"/minimize", "/bgbmp", missing, missing},
         true,
         {pictureText(missing, notFound), presetText(missing, notFound)},
         false},
        {"missing preset, minimized", {"/minimize", missing}, false, {presetText(missing, notFound)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCard(sim::Edition::Quintor);
        // Only the tray case writes the autostart value, so /minimize there hides the sheet in the
        // tray instead of iconizing it.
        if (c.trayValue)
            testreg::WriteString(kRunKey, "QUINTOR", "QUINTOR.exe /minimize");
        else
            testreg::DeleteValue(kRunKey, "QUINTOR");
        boxes_.clear();
        log_ = SheetLog();
        auto app = NewApp(c.arguments);
        ASSERT_TRUE(app->InitInstance());
        HWND sheet = app->Sheet()->Handle();
        std::vector<std::string> texts;
        for (const fw::MessageBoxRequest& box : boxes_) {
            texts.push_back(box.text);
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
            // The sheet owns a box only when it ends up visible and not iconic; otherwise the box
            // has no owner.
            EXPECT_EQ(box.owner, c.ownedBySheet ? sheet : nullptr);
        }
        EXPECT_EQ(texts, c.texts);
        // The rest of start-up as without the file.
        EXPECT_EQ(::IsWindowVisible(sheet) && !::IsIconic(sheet), c.ownedBySheet);
        // Checks only when the second-to-last argument is /bgbmp: {"/bgbmp", missing} qualifies,
        // but the tray case ends with "missing, missing" and is skipped.
        if (c.arguments.size() > 1 && c.arguments[c.arguments.size() - 2] == "/bgbmp") {
            EXPECT_EQ(app->Sheet()->GetOpacity(), 180);
            EXPECT_EQ(app->Sheet()->GetStyle(), COOL_TRANSLUCENT);
        }
        app->ExitInstance(0);
    }
    ::DeleteFileA(text.c_str());
    ::DeleteFileA(picture.c_str());
    ::RemoveDirectoryA(folder.c_str());
}

}  // namespace

namespace {

// A running copy's window that keeps what a second start hands it.
class HandOverWindow : public fw::Window {
public:
    // Each WM_COPYDATA's kind and bytes, copied while the message is handled, because the sender's
    // data is only valid until the handler returns.
    std::vector<std::pair<ULONG_PTR, std::string>> received;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
            // All cbData bytes are kept, the terminating zero included, so the test can check the
            // exact form sent.
            received.emplace_back(data->dwData, std::string(static_cast<const char*>(data->lpData), data->cbData));
            return TRUE;
        }
        return fw::Window::WindowProc(msg, w, l);
    }
};

// A preamp line and one filter line; start-up recognizes this text as a curve and imports it
// instead of reading it as a preset.
const char kCurve[] = "Preamp: -2 dB\r\nFilter 1: ON PK Fc 1000 Hz Gain 4 dB Q 1\r\n";

TEST_F(StartUpTest, ACurveFileNamedAtStartGoesToTheEqPageNotToThePresetReader) {
    // Derived from presetPath_, so it is per-process and lies in the temp folder.
    const std::string curve = presetPath_ + "-curve.txt";
    fwtest::WriteAll(curve, kCurve);
    StartCard(sim::Edition::Quintor);
    auto app = NewApp({"/minimize", curve});
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(log_.curveImports, std::vector<std::string>{curve});
    EXPECT_TRUE(boxes_.empty());
    app->ExitInstance(0);

    // A preset file still goes to the preset reader.
    {
        CCardMixer writer;
        ASSERT_TRUE(writer.CreateMixer());
        ASSERT_TRUE(SavePresetFile(writer, presetPath_.c_str()));
    }
    log_ = SheetLog();
    auto second = NewApp({presetPath_});
    ASSERT_TRUE(second->InitInstance());
    EXPECT_TRUE(log_.curveImports.empty());
    second->ExitInstance(0);
    ::DeleteFileA(curve.c_str());
}

TEST_F(StartUpTest, ASecondStartHandsItsCurveFileToTheRunningCopy) {
    char folder[MAX_PATH] = {};
    ::GetTempPathA(sizeof folder, folder);
    const std::string name = "hand-over-" + std::to_string(::GetCurrentProcessId()) + ".txt";
    const std::string curve = std::string(folder) + name;
    fwtest::WriteAll(curve, kCurve);
    char previous[MAX_PATH] = {};
    ::GetCurrentDirectoryA(sizeof previous, previous);
    // The bare name in the arguments resolves against this folder; the previous folder is restored
    // at the end.
    ASSERT_TRUE(::SetCurrentDirectoryA(folder));
    StartCard(sim::Edition::Quintor);
    {
        CCardMixer writer;
        ASSERT_TRUE(writer.CreateMixer());
        ASSERT_TRUE(SavePresetFile(writer, presetPath_.c_str()));
    }
    fw::Scoped<HandOverWindow> running;
    // A copy already running under the Quintor caption, which records what a second start sends
    // it.
    ASSERT_TRUE(running.Create("Quintor 5.1+", IPanelSheet::kWindowStyle, 0, nullptr, 0, 0, 300, 200));

    // Named relative to the second start's folder: the running copy gets the whole path.
    auto app = NewApp({name});
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(app->ExitInstance(0), 0);
    ASSERT_EQ(running.received.size(), 1u);
    EXPECT_EQ(running.received[0].first, kCurveFileHandOver);
    // The path arrives absolute and ends in one zero byte, which is the form HandedOverCurveFile
    // accepts.
    EXPECT_EQ(running.received[0].second, curve + std::string(1, '\0'));
    EXPECT_TRUE(::IsWindowVisible(running.Handle()));
    EXPECT_EQ(sheetsBuilt_, 0);
    EXPECT_TRUE(boxes_.empty());

    // A preset file, a missing file: nothing is handed over.
    for (const std::string& other : {presetPath_, curve + ".missing"}) {
        // InitInstance still returns false because a running copy exists, yet neither a preset nor
        // a missing file is sent to it.
        auto again = NewApp({other});
        EXPECT_FALSE(again->InitInstance());
        again->ExitInstance(0);
    }
    EXPECT_EQ(running.received.size(), 1u);
    ::SetCurrentDirectoryA(previous);
    ::DeleteFileA(curve.c_str());
}

// Accepts only kCurveFileHandOver data holding a zero-terminated absolute path, drive-rooted or
// UNC, with no inner zero and within path length; a refusal leaves the out-path untouched.
TEST(CurveHandOver, OnlyTheOneFormIsTaken) {
    struct Case {
        ULONG_PTR kind;
        std::string bytes;
        bool taken;
    };
    const std::string good = "C:\\users\\me\\curve.txt";
    // The long case is "C:\" plus 300 characters, 303 in all, which exceeds MAX_PATH of 260.
    const Case cases[] = {
        {kCurveFileHandOver, good + '\0', true},
        {kCurveFileHandOver, "\\\\server\\share\\curve.txt" + std::string(1, '\0'), true},
        {kCurveFileHandOver + 1, good + '\0', false},                       // another kind of data
        {kCurveFileHandOver, good, false},                                  // not terminated
        {kCurveFileHandOver, std::string("C:\\a\0b.txt", 10) + '\0', false},  // a zero inside
        {kCurveFileHandOver, "curve.txt" + std::string(1, '\0'), false},    // relative to the sender
        {kCurveFileHandOver, "C:curve.txt" + std::string(1, '\0'), false},
        {kCurveFileHandOver, "C:\\" + std::string(300, 'x') + '\0', false},  // longer than a path
        {kCurveFileHandOver, std::string(1, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string bytes = c.bytes;
        // The local copy gives lpData a writable buffer, and cbData counts the terminating zero.
        COPYDATASTRUCT data = {c.kind, static_cast<DWORD>(bytes.size()), bytes.data()};
        std::string path = "untouched";
        EXPECT_EQ(HandedOverCurveFile(data, path), c.taken);
        EXPECT_EQ(path, c.taken ? bytes.substr(0, bytes.size() - 1) : "untouched");
    }
    // A nonzero size with null data must be refused.
    COPYDATASTRUCT empty = {kCurveFileHandOver, 10, nullptr};
    std::string path;
    EXPECT_FALSE(HandedOverCurveFile(empty, path));
}

}  // namespace
