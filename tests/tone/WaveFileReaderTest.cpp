// The WAV reader on real files: what it accepts, what it refuses, and that it
// never reads past the data the file holds.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileContent.h"
#include "WaveFiles.h"
#include "pages/WaveFileReader.h"

namespace {

using tone::Bytes;

class WaveFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof temp, temp);
        // The process id keeps test processes running in parallel from sharing the file.
        path_ = std::string(temp) + "tone3d-reader-" + std::to_string(::GetCurrentProcessId()) + ".wav";
    }
    void TearDown() override { ::DeleteFileA(path_.c_str()); }

    // Writes the bytes to the temporary file, then returns the result of opening it.
    HRESULT OpenBytes(const Bytes& bytes) {
        fwtest::WriteAll(path_, bytes);
        return reader_.Open(path_.c_str());
    }
    // Reads in 1000-byte pieces until Read fails or hands out zero bytes, and collects everything
    // read.
    Bytes ReadAll() {
        Bytes all;
        BYTE buffer[1000];
        for (;;) {
            UINT n = 0;
            if (reader_.Read(sizeof buffer, buffer, &n) != 0 || n == 0) break;
            all.append(reinterpret_cast<char*>(buffer), n);
        }
        return all;
    }

    std::string path_;
    CWaveFileReader reader_;
};

TEST_F(WaveFileReaderTest, PcmFileGivesItsFormatAndEveryDataByte) {
    ASSERT_EQ(0, OpenBytes(tone::PcmWave(2, 22050, 16, 3000)));
    const WAVEFORMATEX* format = reader_.Format();
    ASSERT_NE(nullptr, format);
    EXPECT_EQ(WAVE_FORMAT_PCM, format->wFormatTag);
    EXPECT_EQ(2, format->nChannels);
    EXPECT_EQ(22050u, format->nSamplesPerSec);
    EXPECT_EQ(88200u, format->nAvgBytesPerSec);
    EXPECT_EQ(4, format->nBlockAlign);
    EXPECT_EQ(16, format->wBitsPerSample);
    EXPECT_EQ(0, format->cbSize);
    // 3000 frames of 2 channels at 2 bytes each make 12000 bytes of data.
    EXPECT_EQ(12000u, reader_.DataSize());
    EXPECT_EQ(tone::RampData(2, 16, 3000), ReadAll());
    EXPECT_EQ(0u, reader_.Unread());

    // Back to the start: the same bytes again, in pieces of odd sizes.
    ASSERT_EQ(0, reader_.SeekToData());
    // Unread counts down from DataSize: 12000 after the seek, then 12000 - 7 = 11993 after a
    // 7-byte read.
    EXPECT_EQ(12000u, reader_.Unread());
    BYTE piece[7];
    UINT n = 0;
    ASSERT_EQ(0, reader_.Read(sizeof piece, piece, &n));
    EXPECT_EQ(7u, n);
    EXPECT_EQ(tone::RampData(2, 16, 3000).substr(0, 7), Bytes(reinterpret_cast<char*>(piece), 7));
    EXPECT_EQ(11993u, reader_.Unread());
}

TEST_F(WaveFileReaderTest, OtherFormatsKeepTheirExtraBytes) {
    // 22 extra bytes: two for the valid bits, four for the channel mask and sixteen for the
    // sub-format.
    const Bytes extra = tone::ExtensibleExtra(20, 0x3F);
    const Bytes file = tone::Riff(tone::Chunk("fmt ", tone::FormatBody(0xFFFE, 6, 48000, 24, extra)) +
                                  tone::Chunk("data", Bytes(36, 'x')));
    ASSERT_EQ(0, OpenBytes(file));
    const WAVEFORMATEX* format = reader_.Format();
    ASSERT_NE(nullptr, format);
    EXPECT_EQ(0xFFFE, format->wFormatTag);
    ASSERT_EQ(22, format->cbSize);
    // The reader keeps the cbSize extra bytes directly after the WAVEFORMATEX in memory.
    EXPECT_EQ(extra, Bytes(reinterpret_cast<const char*>(format + 1), 22));

    // A compressed format with no extra bytes.
    ASSERT_EQ(0, OpenBytes(tone::Riff(tone::Chunk("fmt ", tone::FormatBody(2, 1, 8000, 4)) +
                                      tone::Chunk("data", Bytes(10, 'y')))));
    // Tag 2 with an extra-size field of 0: the reader reports cbSize 0 and no extra bytes.
    EXPECT_EQ(2, reader_.Format()->wFormatTag);
    EXPECT_EQ(0, reader_.Format()->cbSize);
}

TEST_F(WaveFileReaderTest, ChunkOrderAndStrayChunks) {
    // "data" before "fmt ", and a chunk of another kind between them.
    const Bytes data = tone::RampData(1, 8, 101);
    ASSERT_EQ(0, OpenBytes(tone::Riff(tone::Chunk("data", data) + tone::Chunk("LIST", Bytes(5, 'l')) +
                                      tone::Chunk("fmt ", tone::FormatBody(1, 1, 11025, 8)))));
    EXPECT_EQ(11025u, reader_.Format()->nSamplesPerSec);
    EXPECT_EQ(data, ReadAll());
}

TEST_F(WaveFileReaderTest, DataChunkLongerThanTheFileIsHeldToWhatIsThere) {
    const Bytes data = tone::RampData(1, 16, 50);
    // The size field claims 0x7FFFFFF0 bytes, but only the 100 bytes of 50 mono 16-bit frames
    // follow; DataSize reports just those 100.
    ASSERT_EQ(0, OpenBytes(tone::Riff(tone::Chunk("fmt ", tone::FormatBody(1, 1, 44100, 16)) +
                                      tone::Chunk("data", data, 0x7FFFFFF0))));
    EXPECT_EQ(100u, reader_.DataSize());
    EXPECT_EQ(data, ReadAll());
}

TEST_F(WaveFileReaderTest, RefusedFiles) {
    const Bytes fmt = tone::Chunk("fmt ", tone::FormatBody(1, 1, 44100, 16));
    const Bytes data = tone::Chunk("data", Bytes(8, 'd'));
    // The fmt and data chunks are valid on their own, and each case breaks one thing about the
    // file around them; in the last two the fmt chunk has tag 3 and no extra-size field from
    // FormatBody, and it is the last chunk, so one case appends an extra-size field whose bytes
    // the file cannot supply, and the other has no room for the field at all.
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty file", Bytes()},
        {"no RIFF", "RIFX" + tone::Riff(fmt + data).substr(4)},
        {"not WAVE", tone::Riff(fmt + data, "AVI ")},
        {"no fmt", tone::Riff(data)},
        {"no data", tone::Riff(fmt)},
        {"fmt shorter than 16", tone::Riff(tone::Chunk("fmt ", Bytes(14, '\1')) + data)},
        {"fmt cut off in the file", tone::Riff("").substr(0, 12) + Bytes("fmt \x10\0\0\0\1\0", 10)},
        // The last chunk of the file: the extra bytes would come from beyond its end.
        {"extra bytes beyond the file",
         tone::Riff(data + tone::Chunk("fmt ", tone::FormatBody(3, 1, 8000, 32, {}, false) + Bytes("\x40\0", 2)))},
        {"extra size beyond the file", tone::Riff(data + tone::Chunk("fmt ", tone::FormatBody(3, 1, 8000, 32, {}, false)))},
    };
    // Each case must be refused with E_FAIL, and its label names the case that failed.
    for (const auto& c : cases) {
        EXPECT_EQ(E_FAIL, OpenBytes(c.file)) << c.what;
    }
    // A missing file, a 400-character name longer than MAX_PATH, and a null name are refused as
    // well.
    EXPECT_EQ(E_FAIL, reader_.Open((path_ + ".missing").c_str()));
    EXPECT_EQ(E_FAIL, reader_.Open(std::string(400, 'n').c_str()));
    EXPECT_EQ(E_FAIL, reader_.Open(nullptr));
}

TEST_F(WaveFileReaderTest, TheShippedSoundIsFoundByItsBareName) {
    // The program's folder comes first in the system's file search, whatever
    // the current directory is.
    char temp[MAX_PATH];
    char previous[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    ::GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_TRUE(::SetCurrentDirectoryA(temp));
    // The current directory is the temporary folder, so the bare name can only be resolved through
    // the search order.
    const HRESULT opened = reader_.Open("QVTest.wav");
    ::SetCurrentDirectoryA(previous);
    ASSERT_EQ(0, opened);
    const WAVEFORMATEX* format = reader_.Format();
    EXPECT_EQ(WAVE_FORMAT_PCM, format->wFormatTag);
    EXPECT_EQ(1, format->nChannels);
    EXPECT_EQ(44100u, format->nSamplesPerSec);
    EXPECT_EQ(16, format->wBitsPerSample);
    // Mono 16-bit: 44100 bytes are 22050 samples, which is half a second at 44100 Hz.
    EXPECT_EQ(44100u, reader_.DataSize());  // half a second
    // A tone, then silence: loud samples in the first part, none at the end.
    Bytes all = ReadAll();
    ASSERT_EQ(44100u, all.size());
    const auto* samples = reinterpret_cast<const short*>(all.data());
    int loud = 0;
    // Counts samples beyond ±12000 among the first 16000; samples 17000 up to 22050 must all be
    // exactly zero.
    for (int i = 0; i < 16000; ++i) loud += samples[i] > 12000 || samples[i] < -12000;
    EXPECT_GT(loud, 2000);
    for (int i = 17000; i < 22050; ++i) ASSERT_EQ(0, samples[i]) << i;
}

}  // namespace
