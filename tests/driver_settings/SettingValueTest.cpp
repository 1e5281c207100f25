/*
 * Tests ReadSettingWord and ReadSettingText against values of several types and sizes in a scratch
 * key. Each test checks both the result and that neither read writes outside the caller's buffer.
 * Further tests check that WriteSettingWord stores a four-byte little-endian REG_BINARY, and that
 * a missing value's default is stored only by the OrWrite read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RegistryTree.h"
#include "SettingsFixture.h"
#include "driver/SettingValue.h"

namespace {

// A SavedTree restores or removes this scratch key after each test.
const std::string kScratch = "Software\\BravaSettingValueTest";

struct Stored {
    const char* name;
    DWORD type;
    std::vector<BYTE> bytes;
    bool wordRead;  // ReadSettingWord succeeds
    DWORD word;
    bool textRead;  // ReadSettingText into 8 characters succeeds
    std::string text;
};
void PrintTo(const Stored& c, std::ostream* out) { *out << c.name; }

class SettingValueTest : public ::testing::TestWithParam<Stored> {
protected:
    testreg::SavedTree scratch_{kScratch};
};

// Canaries around the caller's field show that nothing is written past it.
TEST_P(SettingValueTest, NeverWritesPastTheField) {
    const Stored& c = GetParam();
    WriteStored(kScratch, "Value", c.type, c.bytes.data(), DWORD(c.bytes.size()));
    CRegistryKey key = MachineKey(kScratch.c_str());

    // The middle word starts at 0x5EED, so a failed read shows as unchanged, and the outer words
    // must keep 0xCAFEF00D.
    DWORD words[3] = {0xCAFEF00D, 0x5EED, 0xCAFEF00D};
    EXPECT_EQ(ReadSettingWord(key, "Value", &words[1]), c.wordRead);
    EXPECT_EQ(words[1], c.wordRead ? c.word : 0x5EED);
    EXPECT_EQ(words[0], 0xCAFEF00Du);
    EXPECT_EQ(words[2], 0xCAFEF00Du);

    // Four '#' guard bytes sit on each side of a 9-character field.
    char text[4 + 9 + 4];
    std::memset(text, '#', sizeof text);
    // A size of 9 leaves room for 8 characters and the terminating NUL.
    EXPECT_EQ(ReadSettingText(key, "Value", text + 4, 9), c.textRead);
    EXPECT_EQ(std::string(text + 4), c.text);
    EXPECT_EQ(std::string(text, 4), "####");
    EXPECT_EQ(std::string(text + 13, 4), "####");
}

std::vector<BYTE> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

INSTANTIATE_TEST_SUITE_P(
    Values, SettingValueTest,
    ::testing::Values(
        Stored{"FourByteBinary", REG_BINARY, {1, 2, 3, 4}, true, 0x04030201, true, "\x01\x02\x03\x04"},
        Stored{"Dword", REG_DWORD, {7, 0, 0, 0}, true, 7, true, "\x07"},
        Stored{"ShortBinary", REG_BINARY, {9}, true, 9, true, "\x09"},
        Stored{"EightBytes", REG_BINARY, {1, 0, 0, 0, 2, 0, 0, 0}, false, 0, true, "\x01"},
        Stored{"LongestText", REG_SZ, Bytes(std::string("abcdefgh") + '\0'), false, 0, true, "abcdefgh"},
        Stored{"TextTooLong", REG_SZ, Bytes(std::string("abcdefghi") + '\0'), false, 0, false, ""},
        Stored{"UnterminatedFillsTheField", REG_BINARY, Bytes("abcdefghi"), false, 0, false, ""},
        Stored{"UnterminatedShort", REG_BINARY, Bytes("abc"), true, 0x636261, true, "abc"},
        Stored{"HugeText", REG_SZ, std::vector<BYTE>(70000, 'w'), false, 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingValueWrite, IsAFourByteLittleEndianBinary) {
    testreg::SavedTree scratch{kScratch};
    CRegistryKey key = MachineKey(kScratch.c_str());
    ASSERT_TRUE(WriteSettingWord(key, "Word", 0x11223344));
    const StoredValue stored = ReadStored(kScratch, "Word");
    EXPECT_EQ(stored.type, DWORD(REG_BINARY));
    EXPECT_EQ(stored.data, (std::vector<BYTE>{0x44, 0x33, 0x22, 0x11}));
}

TEST(SettingValueWrite, MissingValuesAreWrittenBackOnlyWhenAsked) {
    testreg::SavedTree scratch{kScratch};
    CRegistryKey key = MachineKey(kScratch.c_str());
    // ReadSettingWordOr only returns the default; ReadSettingWordOrWrite also stores it, so a
    // later call with default 9 returns the stored 6.
    EXPECT_EQ(ReadSettingWordOr(key, "Missing", 5), 5u);
    EXPECT_FALSE(ReadStored(kScratch, "Missing").exists);
    EXPECT_EQ(ReadSettingWordOrWrite(key, "Missing", 6), 6u);
    EXPECT_TRUE(HoldsWord(kScratch, "Missing", 6));
    EXPECT_EQ(ReadSettingWordOrWrite(key, "Missing", 9), 6u) << "a stored value is kept";
}

}  // namespace
