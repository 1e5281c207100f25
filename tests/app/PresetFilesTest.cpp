// Preset files from the main sheet: loading, and saving that never destroys
// the file that was there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CardFixture.h"
#include "app/PresetFiles.h"
#include "framework/ResourceChain.h"
#include "FileContent.h"
#include "mixer/MixerPresetSection.h"

namespace {

// Every failure message begins with this prefix, then the path, then a blank line, then the
// reason, as the tests below take it apart.
const char kSavedFailed[] = "The preset could not be saved:\n";

using fwtest::ReadAll;
using fwtest::WriteAll;

// Each test gets its own folder under the temporary path and a Quintor card, and Mixer() is the
// mixer the saves and loads work on.
class PresetFilesTest : public CardFixture {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        ASSERT_NE(::GetTempPathA(sizeof temp, temp), 0u);
        // GetTempPathA ends its path with a backslash, so for process 4242 the folder is
        // "<temp>preset-files-4242". The process id keeps runs of different processes apart.
        folder_ = std::string(temp) + "preset-files-" + std::to_string(::GetCurrentProcessId());
        // An existing folder is accepted, so one left by an earlier run under the same process id
        // does not fail SetUp.
        ASSERT_TRUE(::CreateDirectoryA(folder_.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
        path_ = folder_ + "\\live.msp";
        StartCard(sim::Edition::Quintor);
    }
    void TearDown() override {
        // Attributes are reset before each delete, since tests change them and DeleteFileA refuses
        // read-only files.
        for (const std::string& file : Files()) {
            ::SetFileAttributesA((folder_ + "\\" + file).c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA((folder_ + "\\" + file).c_str());
        }
        ::RemoveDirectoryA(folder_.c_str());
    }

    // The files in the folder: a failed save leaves no temporary file behind.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found{};
        HANDLE search = ::FindFirstFileA((folder_ + "\\*").c_str(), &found);
        // A folder that cannot be searched gives an empty list.
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
        return names;
    }

    std::string folder_;
    std::string path_;
    // A short old preset without the "End settings" line, so any change to it shows in a byte
    // comparison.
    const std::string oldContent_ = "Begin NonWSS Settings: the old preset\r\nEQEnabled 1\r\n";
};

// A plain SavePresetFile to a second name gives the reference bytes. The safe save must write the
// same bytes and leave no temporary file behind.
TEST_F(PresetFilesTest, SaveReplacesTheOldFileWithTheWholePreset) {
    WriteAll(path_, oldContent_);
    EXPECT_EQ(SavePresetFileSafely(Mixer(), path_, fw::Resources()), "");
    const std::string reference = folder_ + "\\reference.msp";
    ASSERT_TRUE(SavePresetFile(Mixer(), reference.c_str()));
    EXPECT_EQ(ReadAll(path_), ReadAll(reference));
    EXPECT_NE(ReadAll(path_).find("End settings"), std::string::npos);
    EXPECT_EQ(Files(), (std::vector<std::string>{"live.msp", "reference.msp"}));
}

TEST_F(PresetFilesTest, SaveToANewFileCreatesIt) {
    EXPECT_EQ(SavePresetFileSafely(Mixer(), path_, fw::Resources()), "");
    EXPECT_NE(ReadAll(path_).find("Begin settings"), std::string::npos);
    EXPECT_EQ(Files(), std::vector<std::string>{"live.msp"});
}

TEST_F(PresetFilesTest, AWriteThatFailsHalfwayLeavesTheOldFileByteForByte) {
    WriteAll(path_, oldContent_);
    std::string written;
    // The writer is handed a temporary path, writes half a preset into it and reports failure. The
    // old file must stay untouched and the temporary file must be gone.
    const DWORD error = ReplaceFileContents(path_, [&written](const std::string& temp) {
        // Half a preset reaches the disk, then a write is refused.
        FILE* file = std::fopen(temp.c_str(), "w");
        if (file == nullptr) return false;
        std::fputs("Begin NonWSS Settings: the new pres", file);
        std::fclose(file);
        written = temp;
        return false;
    });
    EXPECT_NE(error, 0u);
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(ReadAll(path_), oldContent_);
    EXPECT_EQ(Files(), std::vector<std::string>{"live.msp"});
}

// The handle grants no FILE_SHARE_DELETE, so the file can be neither deleted nor replaced while it
// is open.
TEST_F(PresetFilesTest, AFileThatCannotBeReplacedKeepsItsContentAndTheUserIsToldWhy) {
    WriteAll(path_, oldContent_);
    // Another program has the file open and lets nobody delete or replace it.
    HANDLE held = ::CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string message = SavePresetFileSafely(Mixer(), path_, fw::Resources());
    ::CloseHandle(held);
    ASSERT_EQ(message.rfind(kSavedFailed + path_ + "\n\n", 0), 0u) << message;
    // The reason is the system's text, not a bare number.
    const std::string reason = message.substr(std::string(kSavedFailed).size() + path_.size() + 2);
    EXPECT_FALSE(reason.empty());
    // Returning 0 means the first character is not a digit: "5" alone gives npos and fails, while
    // a sentence passes.
    EXPECT_EQ(reason.find_first_not_of("0123456789"), 0u) << reason;
    EXPECT_EQ(ReadAll(path_), oldContent_);
    EXPECT_EQ(Files(), std::vector<std::string>{"live.msp"});
}

// The replaced file keeps what the user gave it (here: hidden); the new
// content is all there.
TEST_F(PresetFilesTest, TheReplacedFileKeepsItsAttributes) {
    WriteAll(path_, oldContent_);
    ASSERT_TRUE(::SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(SavePresetFileSafely(Mixer(), path_, fw::Resources()), "");
    const DWORD attributes = ::GetFileAttributesA(path_.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_NE(ReadAll(path_).find("Begin settings"), std::string::npos);
    EXPECT_EQ(Files(), std::vector<std::string>{"live.msp"});
}

// The deepest folder the system makes (248 characters) with a short file
// name: the save works there as a plain one would, the old file too.
TEST_F(PresetFilesTest, SavingWorksInTheDeepestFolder) {
    // The folder name is padded with 'd' up to 248 characters in all. For example, a 40-character
    // folder_ plus the backslash leaves 207 'd's, and "\\p.msp" then makes 254.
    std::string deep = folder_ + "\\";
    deep += std::string(248 - deep.size(), 'd');
    ASSERT_EQ(deep.size(), 248u);
    ASSERT_TRUE(::CreateDirectoryA(deep.c_str(), nullptr)) << ::GetLastError();
    const std::string path = deep + "\\p.msp";
    // The first pass creates the file and the second replaces it.
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? "replacing" : "new");
        EXPECT_EQ(SavePresetFileSafely(Mixer(), path, fw::Resources()), "");
        EXPECT_NE(ReadAll(path).find("Begin settings"), std::string::npos);
    }
    // The count is taken by hand because Files() lists only folder_. Exactly one entry means
    // neither save left a temporary file in the deep folder.
    WIN32_FIND_DATAA found{};
    HANDLE search = ::FindFirstFileA((deep + "\\*.*").c_str(), &found);
    int files = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..") ++files;
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    EXPECT_EQ(files, 1);
    ::DeleteFileA(path.c_str());
    ::RemoveDirectoryA(deep.c_str());
}

// A missing subfolder: the message still carries the prefix and path, and nothing appears in
// folder_.
TEST_F(PresetFilesTest, AFolderThatDoesNotExistGivesTheMessage) {
    const std::string path = folder_ + "\\gone\\live.msp";
    const std::string message = SavePresetFileSafely(Mixer(), path, fw::Resources());
    EXPECT_EQ(message.rfind(kSavedFailed + path + "\n\n", 0), 0u) << message;
    EXPECT_TRUE(Files().empty());
}

// Control 1 is saved, then set from outside to {100, 200}. Loading must bring back the saved
// values, and a missing file must give kNotOpened.
TEST_F(PresetFilesTest, LoadAppliesTheFileAndAsksForARefresh) {
    ASSERT_TRUE(SavePresetFile(Mixer(), path_.c_str()));
    const std::vector<LONG> saved = CardValues(1);
    SetFromOutside(1, {100, 200});
    EXPECT_EQ(LoadPresetFile(Mixer(), path_), PresetLoad::kApplied);
    EXPECT_EQ(CardValues(1), saved);
    EXPECT_EQ(LoadPresetFile(Mixer(), folder_ + "\\missing.msp"), PresetLoad::kNotOpened);
}

}  // namespace
