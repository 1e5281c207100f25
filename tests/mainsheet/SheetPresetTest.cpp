// The preset dialogs of the main sheet, answered as a user would: Ctrl+S
// replaces the old file in one step or tells why it could not, Ctrl+O loads a
// file and has every shown page re-read its controls.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainSheetRig.h"
#include "FileContent.h"
#include "mixer/MixerPresetSection.h"

namespace {

using fwtest::ReadAll;
using fwtest::WriteAll;

// Answers the file dialog with a file name and the "replace?" question with
// Yes, from a timer that runs in the dialogs' own message loop.
class FileDialogUser {
public:
    explicit FileDialogUser(std::string path) {
        path_ = std::move(path);
        answered_ = 0;
        timer_ = ::SetTimer(nullptr, 0, 30, &FileDialogUser::Tick);
    }
    ~FileDialogUser() { ::KillTimer(nullptr, timer_); }
    FileDialogUser(const FileDialogUser&) = delete;
    FileDialogUser& operator=(const FileDialogUser&) = delete;
    static int Answered() { return answered_; }

private:
    static BOOL CALLBACK Answer(HWND window, LPARAM) {
        char cls[16] = {};
        ::GetClassNameA(window, cls, sizeof cls);
        if (std::string(cls) != "#32770" || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) return TRUE;
        if (HWND yes = ::GetDlgItem(window, IDYES)) {
            ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(yes));
            ++answered_;
            return FALSE;
        }
        HWND name = ::GetDlgItem(window, 0x47C);  // the file name box
        if (name == nullptr) name = ::GetDlgItem(window, 0x480);
        if (name == nullptr) return TRUE;
        ::SetWindowTextA(name, path_.c_str());
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
        ++answered_;
        return FALSE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ::EnumThreadWindows(::GetCurrentThreadId(), &FileDialogUser::Answer, 0);
    }

    static std::string path_;
    static int answered_;
    UINT_PTR timer_ = 0;
};
std::string FileDialogUser::path_;
int FileDialogUser::answered_ = 0;

// Counts the file dialogs that open and cancels each once every message
// posted before has been handled, from a timer that runs in their message
// loops.
class FileDialogCounter {
public:
    FileDialogCounter() {
        seen_.clear();
        mostAtOnce_ = 0;
        timer_ = ::SetTimer(nullptr, 0, 30, &FileDialogCounter::Tick);
    }
    ~FileDialogCounter() { ::KillTimer(nullptr, timer_); }
    FileDialogCounter(const FileDialogCounter&) = delete;
    FileDialogCounter& operator=(const FileDialogCounter&) = delete;
    static std::size_t Opened() { return seen_.size(); }
    static int MostAtOnce() { return mostAtOnce_; }

private:
    struct Seen {
        HWND window;
        int ticks;
        bool cancelled;
    };
    static BOOL CALLBACK Count(HWND window, LPARAM open) {
        char cls[16] = {};
        ::GetClassNameA(window, cls, sizeof cls);
        if (std::string(cls) != "#32770" || !::IsWindowVisible(window)) return TRUE;
        if (::GetDlgItem(window, 0x47C) == nullptr && ::GetDlgItem(window, 0x480) == nullptr) return TRUE;
        ++*reinterpret_cast<int*>(open);
        auto known = std::find_if(seen_.begin(), seen_.end(), [window](const Seen& s) { return s.window == window; });
        if (known == seen_.end()) known = seen_.insert(seen_.end(), Seen{window, 0, false});
        // Open for a whole period and nothing posted waiting (a hot key that
        // would open a dialog late would wait there): the dialog goes.
        const bool settled = HIWORD(::GetQueueStatus(QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0;
        if (++known->ticks >= 2 && settled && !known->cancelled) {
            known->cancelled = true;
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        int open = 0;
        ::EnumThreadWindows(::GetCurrentThreadId(), &FileDialogCounter::Count, reinterpret_cast<LPARAM>(&open));
        mostAtOnce_ = std::max(mostAtOnce_, open);
    }

    static std::vector<Seen> seen_;
    static int mostAtOnce_;
    UINT_PTR timer_ = 0;
};
std::vector<FileDialogCounter::Seen> FileDialogCounter::seen_;
int FileDialogCounter::mostAtOnce_ = 0;

class SheetPresetTest : public MainSheetTest {
protected:
    void SetUp() override {
        MainSheetTest::SetUp();
        char temp[MAX_PATH] = {};
        ASSERT_NE(::GetTempPathA(sizeof temp, temp), 0u);
        folder_ = std::string(temp) + "sheet-presets-" + std::to_string(::GetCurrentProcessId());
        ASSERT_TRUE(::CreateDirectoryA(folder_.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
        path_ = folder_ + "\\live.msp";
        StartCard(sim::Edition::Quintor);
        ASSERT_TRUE(CreateSheet({PageSlot::kEq, PageSlot::kMisc}));
    }
    void TearDown() override {
        MainSheetTest::TearDown();
        for (const std::string& name : Files()) ::DeleteFileA((folder_ + "\\" + name).c_str());
        ::RemoveDirectoryA(folder_.c_str());
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found{};
        HANDLE search = ::FindFirstFileA((folder_ + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..") names.push_back(found.cFileName);
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
        return names;
    }
    // What the mixer's preset holds now, saved the plain way.
    std::string PresetNow() {
        const std::string reference = folder_ + "\\reference.tmp";
        EXPECT_TRUE(SavePresetFile(Mixer(), reference.c_str()));
        std::string content = ReadAll(reference);
        ::DeleteFileA(reference.c_str());
        return content;
    }

    std::string folder_;
    std::string path_;
    const std::string oldContent_ = "[Mixer]\nnot a preset of today\n";
};

TEST_F(SheetPresetTest, CtrlSReplacesTheOldFileWithTheWholePreset) {
    WriteAll(path_, oldContent_);
    ASSERT_TRUE(Mixer().SetValue(1, DWORD{1111}, DWORD{2222}));
    const std::string expected = PresetNow();
    {
        FileDialogUser user(path_);
        Sheet().Send(WM_HOTKEY, 34, 0);
        EXPECT_EQ(FileDialogUser::Answered(), 2);  // the name, then "replace it?"
    }
    EXPECT_EQ(ReadAll(path_), expected);
    EXPECT_EQ(Files(), std::vector<std::string>{"live.msp"});
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SheetPresetTest, ASaveThatCannotReplaceTheFileKeepsItByteForByteAndSaysWhy) {
    WriteAll(path_, oldContent_);
    // Another program has the file open and lets nobody replace it.
    HANDLE held = ::CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        FileDialogUser user(path_);
        Sheet().SavePreset();
    }
    ::CloseHandle(held);
    EXPECT_EQ(ReadAll(path_), oldContent_);
    EXPECT_EQ(Files(), std::vector<std::string>{"live.msp"});
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].owner, Sheet().Handle());
    EXPECT_EQ(boxes_[0].caption, "Error");
    EXPECT_EQ(boxes_[0].text.rfind("The preset could not be saved:\n" + path_ + "\n\n", 0), 0u) << boxes_[0].text;
}

TEST_F(SheetPresetTest, CtrlOLoadsTheFileAndTheShownPagesReadTheirControlsAgain) {
    ASSERT_TRUE(Mixer().SetValue(1, DWORD{4000}, DWORD{5000}));
    ASSERT_TRUE(SavePresetFile(Mixer(), path_.c_str()));
    ASSERT_TRUE(Mixer().SetValue(1, DWORD{60000}, DWORD{60000}));
    Sheet().SetActivePage(Rig().PageIn(PageSlot::kMisc));
    {
        FileDialogUser user(path_);
        Sheet().Send(WM_HOTKEY, 33, 0);
        EXPECT_EQ(FileDialogUser::Answered(), 1);
    }
    EXPECT_EQ(CardValues(1), (std::vector<LONG>{4000, 5000}));
    EXPECT_EQ(Rig().Page(PageSlot::kMisc).refreshed, 1);
    EXPECT_EQ(Rig().Page(PageSlot::kEq).refreshed, 0);  // never shown: it reads its state when it is

    // A file that cannot be opened: nothing happens.
    {
        FileDialogUser user(folder_ + "\\gone.msp");
        Sheet().LoadPreset();
    }
    EXPECT_EQ(Rig().Page(PageSlot::kMisc).refreshed, 1);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SheetPresetTest, AHotKeyInsideAnOpenPresetDialogOpensNoSecondOne) {
    WriteAll(path_, oldContent_);
    for (WPARAM first : {33, 34}) {
        SCOPED_TRACE(first);
        FileDialogCounter counter;
        // Pressed again and the other one too, while the first dialog is open.
        Sheet().Post(WM_HOTKEY, first, 0);
        Sheet().Post(WM_HOTKEY, first, 0);
        Sheet().Post(WM_HOTKEY, first == 33 ? 34 : 33, 0);
        fw::Application::PumpPending();
        EXPECT_EQ(FileDialogCounter::Opened(), 1u);
        EXPECT_EQ(FileDialogCounter::MostAtOnce(), 1);
        EXPECT_FALSE(Sheet().PresetDialogOpen());
    }
    // Both work again afterwards.
    {
        FileDialogUser user(path_);
        Sheet().Send(WM_HOTKEY, 33, 0);
        EXPECT_EQ(FileDialogUser::Answered(), 1);
    }
    EXPECT_EQ(ReadAll(path_), oldContent_);
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
