// Fuzzes the speaker test's WAV reader and the player's loading: mutated RIFF
// WAVE files in the run's scratch folder (cut chunks, odd sizes, chunks longer
// than the file, extensible and compressed formats, "data" before "fmt "),
// opened and read whole by the reader, then loaded by the player on both
// routing methods of a DirectSound stand-in. What the reader gives must agree
// with what the file holds.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FileContent.h"
#include "FuzzEngine.h"
#include "StandInSound.h"
#include "WaveFiles.h"
#include "pages/TestTonePlayer.h"
#include "pages/WaveFileReader.h"

namespace {

using tone::Bytes;

std::unique_ptr<fuzz::Mutator> mutator;
HWND window = nullptr;
// How far this worker's inputs got: refused, opened, loaded with buffers.
int reached[3] = {};

std::string InputPath() { return fuzz::ScratchFolder() + "\\input.wav"; }

void SetUp() {
    const Bytes pcm = tone::Chunk("fmt ", tone::FormatBody(1, 1, 44100, 16));
    const Bytes data = tone::Chunk("data", tone::RampData(1, 16, 300));
    std::vector<fuzz::Bytes> seeds = {
        tone::PcmWave(1, 44100, 16, 300),
        tone::PcmWave(2, 22050, 8, 257),
        tone::PcmWave(6, 48000, 24, 40),
        tone::Riff(tone::Chunk("fmt ", tone::FormatBody(0xFFFE, 2, 44100, 16, tone::ExtensibleExtra(16, 3))) + data),
        tone::Riff(tone::Chunk("fmt ", tone::FormatBody(2, 1, 8000, 4, Bytes("\x20\x00\x07\x00", 4))) + data),
        tone::Riff(tone::Chunk("fmt ", tone::FormatBody(3, 1, 8000, 32, {}, false)) + data),
        tone::Riff(data + tone::Chunk("LIST", "INFOISFT\4\0\0\0test") + pcm),
        tone::Riff(pcm + tone::Chunk("data", tone::RampData(1, 16, 20), 0x7FFFFFFF)),
        tone::Riff(pcm + tone::Chunk("fact", Bytes(3, 'f')) + tone::Chunk("data", Bytes(11, 'o'))),
        tone::Riff(pcm + data).substr(0, 50),
    };
    // The sound the program ships, when it lies next to this program.
    const Bytes shipped = fwtest::ReadAll("QVTest.wav");
    if (!shipped.empty()) seeds.push_back(shipped.substr(0, 2000));
    mutator = std::make_unique<fuzz::Mutator>(std::move(seeds), 64 * 1024);
    // The apartment stays for the whole run, as in the program, whose player
    // only joins it: its own initialisation then costs no window of COM's.
    static const HRESULT com = ::CoInitialize(nullptr);
    (void)com;
    if (window == nullptr) window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

// Besides the engine's byte mutations: a chunk size field set to an edge
// value, or the file cut short.
Bytes Input(uint64_t seed) {
    fuzz::Rng rng(seed);
    Bytes input = mutator->Generate(rng);
    if (rng.Percent(30) && input.size() >= 8) {
        const uint32_t sizes[] = {0, 1, 15, 16, 17, 18, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, rng.Below(1 << 20)};
        const uint32_t value = sizes[rng.Below(10)];
        const std::size_t at = rng.Below(static_cast<uint32_t>(input.size() - 3));
        for (int i = 0; i < 4; ++i) input[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    if (rng.Percent(20)) input.resize(rng.Below(static_cast<uint32_t>(input.size() + 1)));
    return input;
}

void Run(uint64_t seed) {
    const Bytes input = Input(seed);
    fwtest::WriteAll(InputPath(), input);

    CWaveFileReader reader;
    if (reader.Open(InputPath().c_str()) != 0) {
        if (reader.Format() != nullptr && reader.DataSize() != 0) fuzz::Fail("a refused file left data to read");
        ++reached[0];
        return;
    }
    ++reached[1];
    if (reader.Format() == nullptr) fuzz::Fail("an open file without a format");
    if (reader.DataSize() > input.size()) fuzz::Fail("more data than the file holds");

    // Read whole in pieces of random sizes, twice: the same bytes each time,
    // and exactly the data size.
    fuzz::Rng rng(seed ^ 0x5A5A5A5A);
    Bytes first;
    for (int pass = 0; pass < 2; ++pass) {
        Bytes all;
        std::vector<BYTE> piece(4096);
        for (;;) {
            UINT n = 0;
            const UINT want = 1 + rng.Below(static_cast<uint32_t>(piece.size()));
            if (reader.Read(want, piece.data(), &n) != 0) fuzz::Fail("reading data the file holds failed");
            if (n > want) fuzz::Fail("read more than asked for");
            if (n == 0) break;
            all.append(reinterpret_cast<const char*>(piece.data()), n);
        }
        if (all.size() != reader.DataSize()) fuzz::Fail("read " + std::to_string(all.size()) + " of " +
                                                      std::to_string(reader.DataSize()) + " data bytes");
        if (input.find(all) == Bytes::npos) fuzz::Fail("read bytes that are not in the file");
        if (pass == 0) first = all;
        if (pass == 1 && all != first) fuzz::Fail("the data differed on the second read");
        if (reader.SeekToData() != 0) fuzz::Fail("back to the data failed");
    }
    reader.Close();

    // The player on both routings: whatever the format says, it makes
    // buffers of the data's size and fills them from the file.
    for (const bool refuse : {false, true}) {
        tone::StandInSound sound;
        sound.refuseExtensible = refuse;
        CTestTonePlayer player(sound);
        if (FAILED(player.Init(window, nullptr))) fuzz::Fail("the stand-in refused Init");
        player.Load(InputPath().c_str());
        for (tone::BufferRecord* buffer : sound.Secondaries()) {
            if (buffer->bytes != first.size()) fuzz::Fail("a buffer not of the data's size");
            if (buffer->fills > 1) fuzz::Fail("a buffer filled twice");
            if (buffer->fills == 1 && Bytes(buffer->data.begin(), buffer->data.end()) != first) {
                fuzz::Fail("a buffer holds other bytes than the data");
            }
        }
        if (!sound.Secondaries().empty()) ++reached[2];
        player.Play(SPEAKER_FRONT_LEFT, true);
        player.Stop(SPEAKER_FRONT_LEFT, true);
        player.Shutdown();
        if (sound.liveObjects != 0) fuzz::Fail("DirectSound objects left unreleased");
    }
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Target target;
    target.name = "fuzz_wave_file";
    target.setUp = SetUp;
    target.run = Run;
    target.describe = [](uint64_t seed) {
        SetUp();
        return Input(seed);
    };
    target.tearDown = [] {
        std::printf("fuzz_wave_file: this worker's inputs: %d refused, %d opened and read, %d loaded into buffers\n",
                    reached[0], reached[1], reached[2]);
        mutator.reset();
        if (window != nullptr) ::DestroyWindow(window);
        window = nullptr;
    };
    return fuzz::Main(argc, argv, target);
}
