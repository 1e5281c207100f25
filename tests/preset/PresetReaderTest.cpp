/*
 * Tests the preset reader against real temporary files reopened in text mode, as the program reads
 * presets. The reader hands out lines in fixed-size pieces. Its key searches resume after the
 * previous match, wrap to the start once, and leave the position at the end when a key is absent.
 * The Find methods take a number, a single word or the trimmed rest of the line after the key, and
 * change their output only on success. The static ParseInteger accepts C-style decimal, hex and
 * octal text as long as it fits in 32 bits.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "mixer/PresetReader.h"

namespace {

// A real file in text mode, as the program reads presets.
class PresetFileFixture : public ::testing::Test {
protected:
    // Must run before the reader is built, because it fills path_ and file_. Writing in binary
    // mode keeps the exact bytes, including CR LF and zero bytes.
    void Write(const std::string& bytes) {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        GetTempFileNameA(dir, "msp", 0, path_);
        FILE* f = std::fopen(path_, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // Reopened in text mode so the C runtime turns CR LF into LF before the reader sees the
        // lines.
        file_ = std::fopen(path_, "r");
        ASSERT_NE(file_, nullptr);
    }
    void TearDown() override {
        if (file_ != nullptr) std::fclose(file_);
        DeleteFileA(path_);
    }
    char path_[MAX_PATH] = {};
    FILE* file_ = nullptr;
};

TEST_F(PresetFileFixture, LongLinesAreReadInPiecesOf510Characters) {
    // 1200 characters split into 510, 510 and 180. The line's CR LF ends the third piece and is
    // not part of it.
    Write(std::string(1200, 'x') + "\r\nEQEnabled 1\r\n");
    CPresetReader reader(file_);
    CPresetReader::Line line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(std::string(line).size(), 510u);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(std::string(line).size(), 510u);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(std::string(line), std::string(180, 'x'));
    ASSERT_TRUE(reader.ReadLine(line));
    // The CR is gone: text mode removed it, and the reader does not return the line end.
    EXPECT_STREQ(line, "EQEnabled 1");
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_TRUE(reader.AtEnd());
}

TEST_F(PresetFileFixture, KeySearchContinuesAfterTheLastMatchAndWrapsOnce) {
    Write("MacroFX 1\nSenaura 2\nMacroFX 3\nA3DSplash 4\n");
    CPresetReader reader(file_);
    long value = 0;
    ASSERT_TRUE(reader.FindNumber("Senaura", value));
    // The search started at the top and stopped after the second line.
    EXPECT_EQ(value, 2);
    // The next occurrence after the previous match wins.
    ASSERT_TRUE(reader.FindNumber("MacroFX", value));
    // The first MacroFX line lies before the current position, so the third line is the match.
    EXPECT_EQ(value, 3);
    // Found only after going back to the start.
    ASSERT_TRUE(reader.FindNumber("Senaura", value));
    EXPECT_EQ(value, 2);
    // Absent: unchanged output, position at the end.
    value = 77;
    // The search runs to the end, wraps to the start once and still finds nothing.
    EXPECT_FALSE(reader.FindNumber("MidiHWVoices", value));
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(reader.AtEnd());
}

TEST_F(PresetFileFixture, KeyMatchIsAPrefixComparisonAndCaseSensitive) {
    Write("eqenabled 5\nEQEnabledX 6\n");
    CPresetReader reader(file_);
    long value = 0;
    // "EQEnabledX 6" begins with the key; what follows is not a number.
    EXPECT_FALSE(reader.FindNumber("EQEnabled", value));
    EXPECT_EQ(value, 0);
}

TEST_F(PresetFileFixture, NamesAreOneWordAndAnEmptyNameIsNoValue) {
    // The second line has only a blank after its key, and the third line's value contains
    // backslashes but no blank.
    Write("EQPresetName Rock Classic\nSourcePosPreset \nMidiCustomSetName C:\\sets\\big.dls\n");
    CPresetReader reader(file_);
    std::string word = "unchanged";
    ASSERT_TRUE(reader.FindWord("EQPresetName", word));
    // Only the first blank-separated word is taken, so "Classic" is dropped.
    EXPECT_EQ(word, "Rock");
    word = "unchanged";
    // A key followed only by a blank has no word, so the call fails and word keeps its old value.
    EXPECT_FALSE(reader.FindWord("SourcePosPreset", word));
    EXPECT_EQ(word, "unchanged");
    ASSERT_TRUE(reader.FindWord("MidiCustomSetName", word));
    EXPECT_EQ(word, "C:\\sets\\big.dls");
}

TEST_F(PresetFileFixture, TextIsTheRestOfTheLineWithoutTheBlanksAroundIt) {
    // The first value has inner blanks, which must be kept, and is followed by trailing blanks, a
    // tab and CR LF, which must be stripped.
    Write("MidiCustomSetName  C:\\Program Files\\Sets\\big set.dls \t\r\nEQPresetName \t \nNext 1\n");
    CPresetReader reader(file_);
    std::string text = "unchanged";
    ASSERT_TRUE(reader.FindText("MidiCustomSetName", text));
    EXPECT_EQ(text, "C:\\Program Files\\Sets\\big set.dls");
    text = "unchanged";
    // After trimming nothing is left, which counts as no value.
    EXPECT_FALSE(reader.FindText("EQPresetName", text)) << "blanks only";
    EXPECT_EQ(text, "unchanged");
    long value = 0;
    EXPECT_TRUE(reader.FindNumber("Next", value)) << "the search goes on after the line";
}

TEST_F(PresetFileFixture, BinaryBytesAndTruncatedLastLineAreHarmless) {
    // The first line holds a zero byte and bytes above 0x7F. The last line has no line end and
    // must still be read; 0x20 parses to 32.
    Write(std::string("junk\0\x01\xff", 7) + "\nMidiSWVoices 0x20");
    CPresetReader reader(file_);
    long value = 0;
    ASSERT_TRUE(reader.FindNumber("MidiSWVoices", value));
    EXPECT_EQ(value, 32);
}

struct IntegerCase {
    const char* text;
    bool readable;
    long value;
};

TEST(PresetReaderIntegers, CStyleNumbersThatFit32Bits) {
    const IntegerCase cases[] = {
        {" 42", true, 42},
        {"\t-7 rest", true, -7},
        {"0x1F", true, 31},
        {"010", true, 8},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647L - 1},
        {"0xFFFFFFFF", true, -1},           // unsigned controls' full range
        {"4294967296", false, 0},           // beyond 32 bits
        {"99999999999999999999999", false, 0},
        {"-2147483649", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"(Master", false, 0},
    };
    for (const auto& c : cases) {
        long value = 0;
        // Every case is checked for whether it can be read, but the value only where it can,
        // because the tests set nothing about the output on failure.
        EXPECT_EQ(CPresetReader::ParseInteger(c.text, value), c.readable) << c.text;
        if (c.readable) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
