// Fuzzes the preset file reader: mutated preset files loaded by the card mixer
// (CCardMixer::LoadSettings), its own section applied to the simulated driver
// and the mixer section to the simulated card's mixer, both of this process
// alone. Seeds: the files the program saves on either edition, and the test
// fixtures' files.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzEngine.h"
#include "RegistrySnapshot.h"
#include "driver/CardMixer.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

namespace {

// What the card's stores and the simulated driver read and write: the
// driver's service key, the 3D engine's key, and what the driver identity and
// the speaker settings use beside them.
const char kServiceKey[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv";
const char kSensaura[] = "Software\\Sensaura";
const char kWdmKey[] = "SYSTEM\\CurrentControlSet\\Services\\cwcwdm";
const char kProfileSystem[] = "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System";

// The trees of the run's registry copy, put back before every input: the
// change notifications keep that cheap whatever their size, and nothing the
// input makes the stores write escapes it.
const std::vector<std::string> kMachineTrees = {kServiceKey, kWdmKey, kSensaura, kProfileSystem};

struct Input {
    sim::Edition edition;
    fuzz::Bytes file;
};

std::unique_ptr<fuzz::Mutator> mutator;
std::unique_ptr<fuzz::RegistrySnapshot> cleanState;

std::string InputPath() { return fuzz::ScratchFolder() + "\\input.msp"; }

void WriteFile(const std::string& path, const fuzz::Bytes& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fuzz::Fail("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::unique_ptr<CCardMixer> StartCard(sim::Edition edition) {
    sim::ClearDriverRefusals();
    sim::ResetDriver(edition);
    sim::InstallDevices(sim::EditionDevices(edition));
    auto mixer = std::make_unique<CCardMixer>(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    if (!mixer->CreateMixer()) fuzz::Fail("the simulated card did not start");
    return mixer;
}

// What the program itself saves on this edition, with a few settings changed
// so that the seeds carry names and numbers.
fuzz::Bytes SavedFile(sim::Edition edition, bool changed) {
    std::unique_ptr<CCardMixer> mixer = StartCard(edition);
    if (changed) {
        mixer->Spdif().SetSpdifOutputSource(2);
        mixer->Aec().SetAecMode(1);
        mixer->Synth().SetSwVoices(128);
        mixer->Equalizer().LoadEqPreset("Rock", true);
        mixer->Positions().ReloadPositionSchemes("Concert");
        mixer->Synth().SetCustomSetFile("C:\\Program Files\\Sets\\big set.dls");
        mixer->SetValue(1, DWORD{1234}, DWORD{4321});
    }
    const std::string path = fuzz::ScratchFolder() + "\\saved.msp";
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr || !mixer->SaveSettings(file)) fuzz::Fail("the seed file could not be saved");
    std::fclose(file);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Sample-set files that exist, in the scratch folder: a short name, one with
// blanks, and names whose whole path is one short of the set path's limit,
// at it, one beyond it and at the system's path limit. The load takes a
// custom set only when its file exists, so only these reach the setter.
std::vector<std::string> MakeSetFiles() {
    std::vector<std::string> paths = {fuzz::ScratchFolder() + "\\set.dls",
                                      fuzz::ScratchFolder() + "\\my big set.dls"};
    const std::string stem = fuzz::ScratchFolder() + "\\";
    for (size_t length : {CSynthStore::kMaxSetFileLength - 1, CSynthStore::kMaxSetFileLength,
                          CSynthStore::kMaxSetFileLength + 1, size_t{MAX_PATH - 1}}) {
        if (length <= stem.size() + 4) continue;
        paths.push_back(stem + std::string(length - stem.size() - 4, 's') + ".dls");
    }
    for (const std::string& path : paths) WriteFile(path, "RIFF");
    return paths;
}

void SetUp() {
    cleanState = std::make_unique<fuzz::RegistrySnapshot>(kMachineTrees);
    std::vector<fuzz::Bytes> seeds = {
        SavedFile(sim::Edition::Quintor, false),
        SavedFile(sim::Edition::Quintor, true),
        SavedFile(sim::Edition::Brava, true),
        // The tests' files.
        "SPDIFOutPreEmph 1\n",
        "SourcePosPreset Concert Hall Left\nSourcePosPreset \n",
        "junk\nMidiSWVoices 0x80\nMicAECMode 99999999999\nStereoEnhance\nMicAECMode 7\n",
        "Begin settings: Vox Brava 1024\t1\t1 104\n1\t2\t 700 800\t(Master Volume)\nEnd settings: x\n",
        "Begin settings\n1\t2\t 9 10\nEnd settings\nMidiUseDefaultSet 1\n",
        "Begin settings\n1F\t6\t 0 0 1 0 0 0\nEnd settings\n",
        "MacroFX 1\nSenaura 2\nMacroFX 3\nA3DSplash 4\nEQEnabled 1\nEQPresetName Rock Classic\n",
        "MidiCustomSetName  C:\\Program Files\\Sets\\big set.dls \t\r\nEQPresetName \t \nMidiHWVoices 017\n",
        std::string("junk\0\x01\xff", 7) + "\nMidiSWVoices 0x20",
    };
    for (const std::string& path : MakeSetFiles())
        seeds.push_back("MidiUseDefaultSet 0\nMidiCustomSetName " + path + "\nMidiHWVoices 32\n");
    cleanState->Restore();
    cleanState->Watch();
    mutator = std::make_unique<fuzz::Mutator>(std::move(seeds), 64 * 1024);
}

Input MakeInput(uint64_t seed) {
    fuzz::Rng rng(seed);
    Input input;
    input.edition = rng.Percent(75) ? sim::Edition::Quintor : sim::Edition::Brava;
    input.file = mutator->Generate(rng);
    return input;
}

void Check(bool holds, const char* what) {
    if (!holds) fuzz::Fail(std::string("after loading: ") + what);
}

void Run(uint64_t seed) {
    const Input input = MakeInput(seed);
    cleanState->RestoreChanged();
    fuzz::CompareFully(*cleanState);
    std::unique_ptr<CCardMixer> mixer = StartCard(input.edition);
    WriteFile(InputPath(), input.file);
    FILE* file = std::fopen(InputPath().c_str(), "r");
    if (file == nullptr) fuzz::Fail("cannot open the input");
    const bool loaded = mixer->LoadSettings(file);
    std::fclose(file);
    fuzz::PumpMessages();

    // What the stores and the mixer must hold whatever the file said.
    Check(loaded, "a load reports success");
    Check(mixer->Aec().AecMode() >= 0 && mixer->Aec().AecMode() <= 2, "echo cancellation mode 0 to 2");
    const CSynthStore& synth = mixer->Synth();
    Check(strnlen(synth.CustomSetFile(), CSynthStore::kMaxSetFileLength + 1) <= CSynthStore::kMaxSetFileLength,
          "custom set path within its buffer");
    Check(synth.HwVoices() == 0 || (synth.HwVoices() >= synth.HwMinimum() && synth.HwVoices() <= synth.HwMaximum()),
          "hardware voices within their range");
    Check(synth.SwVoices() == 0 || synth.SwVoices() == CSynthStore::kUnlimitedSwVoices ||
              (synth.SwVoices() >= synth.SwMinimum() && synth.SwVoices() <= synth.SwMaximum()),
          "software voices within their range");
    Check(synth.VoiceAllocation() == 0 || synth.VoiceAllocation() == 1, "voice allocation 0 or 1");
    Check(mixer->Positions().CurrentSchemeName().size() <= 510, "scheme name from one line");
    for (const auto& entry : mixer->ControlMap())
        Check(entry.second->values.size() >= entry.second->valueCount, "value buffers keep their size");
    mixer.reset();
    sim::ClearDriverRequests();
    fuzz::PumpMessages();
}

// The cheap restore must have kept the copy exact all along: a full
// comparison at the end finds what it ever missed, a fault of the run.
std::string FinalCheck() {
    if (!cleanState) return std::string();
    cleanState->RestoreChanged();
    return cleanState->Matches() ? std::string() : "the registry copy is no longer as it was after set-up";
}

void TearDown() {
    mutator.reset();
    cleanState.reset();
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Target target;
    target.name = "fuzz_preset_file";
    target.setUp = SetUp;
    target.run = Run;
    target.describe = [](uint64_t seed) {
        SetUp();
        const fuzz::Bytes file = MakeInput(seed).file;
        TearDown();
        return file;
    };
    target.finalCheck = FinalCheck;
    target.tearDown = TearDown;
    target.machineTrees = kMachineTrees;
    target.volatileKeys = {kProfileSystem};
    return fuzz::Main(argc, argv, target);
}
