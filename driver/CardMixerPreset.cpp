// The driver features' section of preset files, around the mixer section.
#include <windows.h>

#include <cstdio>
#include <string>

#include "driver/CardMixer.h"
#include "mixer/MixerPresetSection.h"
#include "mixer/PresetReader.h"

namespace {

const char kBegin[] = "Begin NonWSS Settings";
const char kEnd[] = "End NonWSS Settings";

bool WriteNumber(FILE* file, const char* key, int value) { return PrintPresetText(file, "%s %i\n", key, value); }
bool WriteText(FILE* file, const char* key, const char* text) { return PrintPresetText(file, "%s %s\n", key, text); }

// A file, not a folder, that exists now.
bool IsExistingFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

bool CCardMixer::SaveSettings(FILE* file) {
    if (file == nullptr) return false;
    // A refused write ends the save: the file is incomplete whatever follows.
    const bool written =
        WritePresetBoundary(*this, file, kBegin) &&
        WriteNumber(file, "SPDIFInScanMode", spdif_.InputMode()) &&
        WriteNumber(file, "SPDIFOutCopyPerm", spdif_.GetSpdifCopyBit()) &&
        WriteNumber(file, "SPDIFOutSource", spdif_.OutputSource()) &&
        WriteNumber(file, "MicAECMode", aec_.AecMode()) &&
        WriteNumber(file, "Senaura", speakers_.Sensaura3D()) &&
        WriteNumber(file, "MacroFX", speakers_.MacroFx()) &&
        WriteNumber(file, "A3DSplash", speakers_.SplashScreen()) &&
        WriteNumber(file, "StereoEnhance", speakers_.StereoExpansion()) &&
        WriteNumber(file, "EQEnabled", equalizer_.GetEqEnabled()) &&
        WriteText(file, "EQPresetName", equalizer_.CurrentPresetName().c_str()) &&
        WriteText(file, "SourcePosPreset", positions_.CurrentSchemeName().c_str()) &&
        WriteNumber(file, "MidiSWVoices", synth_.SwVoices()) &&
        WriteNumber(file, "MidiHWVoices", synth_.HwVoices()) &&
        WriteNumber(file, "MidiMemRes", synth_.SampleSetResident()) &&
        WriteNumber(file, "MidiVoiceAlloc", synth_.VoiceAllocation()) &&
        WriteText(file, "MidiCustomSetName", synth_.CustomSetFile()) &&
        WriteNumber(file, "MidiUseDefaultSet", synth_.UseDefaultSet()) &&
        WritePresetBoundary(*this, file, kEnd);
    return written && CMixerDevice::SaveSettings(file);
}

bool CCardMixer::LoadSettings(FILE* file) {
    if (file == nullptr) return false;
    CPresetReader reader(file);
    // One search per key, in this order; each value goes to its store at once.
    // A key that is absent (or has no readable value) leaves its setting alone.
    auto number = [&reader](const char* key, auto apply) {
        long value = 0;
        if (reader.FindNumber(key, value)) apply(static_cast<int>(value));
    };
    auto word = [&reader](const char* key, auto apply) {
        std::string value;
        if (reader.FindWord(key, value)) apply(value.c_str());
    };
    number("SPDIFInScanMode", [this](int v) { spdif_.SetSpdifInputMode(v); });
    number("SPDIFOutPreEmph", [this](int v) { spdif_.SetSpdifPreemphasis(v); });
    number("SPDIFOutCopyPerm", [this](int v) { spdif_.SetSpdifCopyPermission(v); });
    number("SPDIFOutSource", [this](int v) { spdif_.SetSpdifOutputSource(v); });
    number("MicAECMode", [this](int v) { aec_.SetAecMode(v); });
    number("Senaura", [this](int v) { speakers_.SetSensaura3D(v); });
    number("MacroFX", [this](int v) { speakers_.SetMacroFx(v); });
    number("A3DSplash", [this](int v) { speakers_.SetA3dSplash(v); });
    number("StereoEnhance", [this](int v) { speakers_.SetStereoExpansion(v); });
    number("EQEnabled", [this](int v) { equalizer_.SetEqEnabled(v); });
    word("EQPresetName", [this](const char* name) { equalizer_.LoadEqPreset(name, true); });
    word("SourcePosPreset", [this](const char* name) { positions_.ReloadPositionSchemes(name); });
    number("MidiSWVoices", [this](int v) { synth_.SetSwVoices(v); });
    number("MidiHWVoices", [this](int v) { synth_.SetHwVoices(v); });
    number("MidiMemRes", [this](int v) { synth_.SetSampleSetResident(v); });
    number("MidiVoiceAlloc", [this](int v) { synth_.SetVoiceAllocation(v); });
    // The set's path is the whole rest of its line ("C:\Program Files\..." holds
    // a space), and only a file that exists is handed to the driver.
    std::string setFile;
    if (reader.FindText("MidiCustomSetName", setFile) && IsExistingFile(setFile))
        synth_.SetCustomSetFile(setFile.c_str());
    number("MidiUseDefaultSet", [this](int v) { synth_.SetUseDefaultSet(v); });
    // A file whose last key was absent leaves the reader at its end, and a file
    // without the features' section (the applet's) has its mixer section before
    // where the searches stopped: look for the mixer section from the start too.
    return ReadMixerSection(*this, reader, true);
}
