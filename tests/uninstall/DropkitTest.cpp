// dropkit.exe end to end: the real program, run as a process in the test
// prefix, against real files in the system directory and real registry values.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>

#include "tests/uninstall/DropkitHarness.h"
#include "tests/uninstall/InstalledProduct.h"

namespace {

using dropkit_test::InstalledProduct;
using dropkit_test::PanelWindow;
using dropkit_test::RunResult;
using dropkit_test::Sandbox;

constexpr char kSuccessText[] = "Vox Brava 1024 ControlPanel successfully removed!";
// The refusal exit codes, written as the DWORD the process returns.
constexpr DWORD kNoDescription = 0xFFFFFFFF;  // -1
constexpr DWORD kNoSource = 0xFFFFFFFE;       // -2
constexpr DWORD kUnknownSource = 0xFFFFFFFD;  // -3

std::string Description(const std::string& source, const std::string& path) {
    return "[Launch]\r\nSource=" + source + "\r\nPATH=" + path + "\r\n";
}

void ExpectOneSuccessBox(const RunResult& run) {
    ASSERT_EQ(run.boxes.size(), 1u);
    const dropkit_test::ShownBox& box = run.boxes.front();
    EXPECT_EQ(box.windowClass, "#32770");
    EXPECT_EQ(box.caption, "Information");
    EXPECT_EQ(box.text, kSuccessText);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
}

// The tests share the prefix's system directory and HKLM: a machine-wide
// mutex keeps test processes that ctest may run side by side apart.
class Dropkit : public ::testing::Test {
protected:
    void SetUp() override {
        // A named mutex is shared by every process on the machine, so these tests run one at a
        // time.
        mutex_ = ::CreateMutexA(nullptr, FALSE, "BravaDropkitEndToEndTests");
        ASSERT_NE(mutex_, nullptr);
        const DWORD wait = ::WaitForSingleObject(mutex_, INFINITE);
        // An abandoned mutex, left by a test process that ended while holding it, is still owned
        // by this one.
        ASSERT_TRUE(wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED);
        // Cleaning first keeps leftovers from an earlier run from changing the result.
        product_.Clean();
        ASSERT_TRUE(sandbox_.Ready()) << sandbox_.Directory();
    }
    void TearDown() override {
        product_.Clean();
        if (mutex_ != nullptr) {
            ::ReleaseMutex(mutex_);
            ::CloseHandle(mutex_);
        }
    }

    enum class Applet { kPresent, kReadOnly, kAbsent };
    // What the installer would have left: the files and both entries.
    void Install(Applet applet = Applet::kPresent) {
        // kReadOnly writes the applet with the read-only flag, and kAbsent leaves it out.
        if (applet != Applet::kAbsent) {
            ASSERT_TRUE(product_.PutFile(InstalledProduct::kApplet, applet == Applet::kReadOnly));
        }
        ASSERT_TRUE(product_.PutFile(InstalledProduct::kResources));
        ASSERT_TRUE(product_.PutAutostart());
        ASSERT_TRUE(product_.PutUninstallEntry());
    }

    // Writes DROPKIT.INI, runs the program and expects it to end with 0.
    RunResult RunToTheEnd(const std::string& description, const std::string& arguments) {
        // Expectations rather than assertions, so the run is still returned for the caller's own
        // checks.
        EXPECT_TRUE(sandbox_.WriteDescription(description));
        RunResult run = sandbox_.Run(arguments);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.exitCode, 0u);
        return run;
    }

    // The registry entries are gone, whatever happened to the files.
    void ExpectEntriesRemoved() {
        EXPECT_FALSE(product_.HasAutostart());
        EXPECT_FALSE(product_.HasUninstallEntry());
    }

    Sandbox sandbox_;
    InstalledProduct product_;
    HANDLE mutex_ = nullptr;
};

// ---- refusals: nothing changes ---------------------------------------------

struct Refusal {
    const char* label;
    const char* description;  // null: no DROPKIT.INI at all
    DWORD exitCode;
};
// Lets gtest print a parameter by its label in failure messages.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.label; }

class DropkitRefusal : public Dropkit, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DropkitRefusal, EndsWithItsCodeBeforeChangingAnything) {
    Install();
    fw::Scoped<PanelWindow> panel;
    ASSERT_TRUE(panel.Open());
    // A null description means no DROPKIT.INI is written.
    if (GetParam().description != nullptr) {
        ASSERT_TRUE(sandbox_.WriteDescription(GetParam().description));
    }

    const RunResult run = sandbox_.Run("");

    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    // Every file, registry entry and retry command stays as it was, the panel receives nothing,
    // and no box is shown.
    EXPECT_TRUE(product_.FileExists(InstalledProduct::kApplet));
    EXPECT_TRUE(product_.FileExists(InstalledProduct::kResources));
    EXPECT_TRUE(product_.HasAutostart());
    EXPECT_TRUE(product_.HasUninstallEntry());
    EXPECT_FALSE(product_.RetryCommand().has_value());
    EXPECT_TRUE(panel.Messages().empty());
    EXPECT_TRUE(run.boxes.empty());
}

// SourceLowerCase shows that the source word is matched case-sensitively; SourceUnknownWord has no
// PATH line yet still ends with the unknown-source code.
INSTANTIATE_TEST_SUITE_P(
    Table, DropkitRefusal,
    ::testing::Values(
        Refusal{"NoDescription", nullptr, kNoDescription},
        Refusal{"SourceMissing", "[Launch]\r\nPATH=Brava\r\n", kNoSource},
        Refusal{"SourceEmpty", "[Launch]\r\nSource=\r\nPATH=Brava\r\n", kNoSource},
        Refusal{"SourceLowerCase", "[Launch]\r\nSource=win\r\nPATH=Brava\r\n", kUnknownSource},
        Refusal{"SourceUnknownWord", "[Launch]\r\nSource=WINDIR\r\n", kUnknownSource}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.label); });

// ---- the retry command for each installation root --------------------------

struct Retry {
    const char* label;
    const char* source;
    std::string path;
    std::string command;  // empty: no retry may be scheduled
};
void PrintTo(const Retry& c, std::ostream* os) { *os << c.label; }

class DropkitRetry : public Dropkit, public ::testing::WithParamInterface<Retry> {};

// With the resource library locked the run schedules itself again.
TEST_P(DropkitRetry, SchedulesTheQuotedCommandOfItsRoot) {
    // The expected commands are those of the test prefix's own directories.
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, sizeof windows);
    // The expected commands spell out C:\windows, so the test stops unless the prefix uses that
    // directory.
    ASSERT_STREQ(windows, "C:\\windows");
    Install();
    // A locked resource library cannot be deleted, which is what makes the run schedule a retry.
    ASSERT_TRUE(product_.Lock(InstalledProduct::kResources));

    RunToTheEnd(Description(GetParam().source, GetParam().path), "-s");

    EXPECT_FALSE(product_.FileExists(InstalledProduct::kApplet));
    EXPECT_TRUE(product_.FileExists(InstalledProduct::kResources));
    ExpectEntriesRemoved();
    const auto retry = product_.RetryCommand();
    if (GetParam().command.empty()) {
        // The streamed message is evaluated only when the expectation fails, that is, only when
        // retry holds a value.
        EXPECT_FALSE(retry.has_value()) << retry->value;
    } else {
        ASSERT_TRUE(retry.has_value());
        EXPECT_EQ(retry->type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(retry->value, GetParam().command);
    }
}

// A command of 259 characters still fits its 260-character buffer with the
// zero; one character more, or a PATH longer than its own buffer, is refused.
const std::string kLongestPath(231, 'p');
const std::string kLongestCommand = "\"C:\\windows\\" + kLongestPath + "\\dropkit.exe\" -s";

INSTANTIATE_TEST_SUITE_P(
    Table, DropkitRetry,
    ::testing::Values(
        Retry{"Boot", "BOOT", "", "\"C:\\dropkit.exe\" -s"},
        Retry{"BootWithPath", "BOOT", "Program Files\\Vox Brava",
              "\"C:\\Program Files\\Vox Brava\\dropkit.exe\" -s"},
        Retry{"Win", "WIN", "", "\"C:\\windows\\dropkit.exe\" -s"},
        Retry{"WinWithPath", "WIN", "Brava", "\"C:\\windows\\Brava\\dropkit.exe\" -s"},
        Retry{"WinSys", "WINSYS", "", "\"C:\\windows\\system32\\dropkit.exe\" -s"},
        Retry{"WinSysWithPath", "WINSYS", "Brava\\Setup",
              "\"C:\\windows\\system32\\Brava\\Setup\\dropkit.exe\" -s"},
        Retry{"CommandOf259Characters", "WIN", kLongestPath, kLongestCommand},
        Retry{"CommandOf260CharactersRefused", "WIN", kLongestPath + "p", ""},
        Retry{"PathBeyondItsBufferRefused", "WIN", std::string(300, 'p'), ""}),
    [](const ::testing::TestParamInfo<Retry>& info) { return std::string(info.param.label); });

// Guards the arithmetic the table depends on: one more p makes 260 and is refused.
TEST(DropkitRetryTable, LongestCommandIs259Characters) { EXPECT_EQ(kLongestCommand.size(), 259u); }

// ---- the files --------------------------------------------------------------

TEST_F(Dropkit, WithoutTheAppletNothingIsDeletedOrScheduled) {
    // No applet file: the run still removes both entries and shows the success box, but it deletes
    // and schedules nothing.
    Install(Applet::kAbsent);

    const RunResult run = RunToTheEnd(Description("WIN", "Brava"), "");

    EXPECT_TRUE(product_.FileExists(InstalledProduct::kResources));
    EXPECT_FALSE(product_.RetryCommand().has_value());
    ExpectEntriesRemoved();
    ExpectOneSuccessBox(run);
}

TEST_F(Dropkit, LockedResourceLibraryIsLeftForTheRetry) {
    Install();
    ASSERT_TRUE(product_.Lock(InstalledProduct::kResources));

    // No arguments, so the success box appears alongside the scheduled retry.
    const RunResult run = RunToTheEnd(Description("WINSYS", ""), "");

    EXPECT_FALSE(product_.FileExists(InstalledProduct::kApplet));
    EXPECT_TRUE(product_.FileExists(InstalledProduct::kResources));
    const auto retry = product_.RetryCommand();
    ASSERT_TRUE(retry.has_value());
    EXPECT_EQ(retry->value, "\"C:\\windows\\system32\\dropkit.exe\" -s");
    ExpectEntriesRemoved();
    ExpectOneSuccessBox(run);
}

TEST_F(Dropkit, ReadOnlyAppletIsDeletedAndNothingScheduled) {
    Install(Applet::kReadOnly);

    // The read-only flag does not stop the deletion, and with nothing locked no retry is needed.
    RunToTheEnd(Description("WIN", "Brava"), "-s");

    EXPECT_FALSE(product_.FileExists(InstalledProduct::kApplet));
    EXPECT_FALSE(product_.FileExists(InstalledProduct::kResources));
    EXPECT_FALSE(product_.RetryCommand().has_value());
    ExpectEntriesRemoved();
}

// ---- the running control panel -------------------------------------------

TEST_F(Dropkit, RunningPanelReceives0x8004WithZeroParameters) {
    Install();
    fw::Scoped<PanelWindow> panel;
    ASSERT_TRUE(panel.Open());

    // With the panel window open, the program sends it exactly one application message.
    RunToTheEnd(Description("WIN", ""), "-s");

    ASSERT_EQ(panel.Messages().size(), 1u);
    EXPECT_EQ(panel.Messages()[0].message, 0x8004u);
    EXPECT_EQ(panel.Messages()[0].w, 0u);
    EXPECT_EQ(panel.Messages()[0].l, 0);
}

// ---- the closing message ----------------------------------------------------

struct Start {
    const char* label;
    const char* arguments;
    bool boxShown;
};
void PrintTo(const Start& c, std::ostream* os) { *os << c.label; }

class DropkitMessage : public Dropkit, public ::testing::WithParamInterface<Start> {};

TEST_P(DropkitMessage, ShownUnlessStartedSilently) {
    Install();

    const RunResult run = RunToTheEnd(Description("WIN", ""), GetParam().arguments);

    ExpectEntriesRemoved();
    if (GetParam().boxShown)
        ExpectOneSuccessBox(run);
    else
        EXPECT_TRUE(run.boxes.empty());
}

// Only -s and /s suppress the box; another switch such as -q leaves it shown.
INSTANTIATE_TEST_SUITE_P(Table, DropkitMessage,
                         ::testing::Values(Start{"NoArguments", "", true},
                                           Start{"DashS", "-s", false},
                                           Start{"SlashS", "/s", false},
                                           Start{"OtherSwitch", "-q", true}),
                         [](const ::testing::TestParamInfo<Start>& info) {
                             // Labels also serve as test names, so each one must be unique and
                             // made of letters and digits.
                             return std::string(info.param.label);
                         });

}  // namespace
