#pragma once
// Small mixer devices for the model and device tests, installed on the
// simulated card. Control ids are fixed here so tests can name them.
#include <vector>

#include "sim/SimMixer.h"

namespace testdev {

// Control ids of the "Test Mixer" device.
enum : DWORD {
    kMasterVolume = 0x10,
    kMasterMute = 0x11,
    kMasterPeak = 0x12,
    kWaveVolume = 0x20,
    kWaveMute = 0x21,
    kWavePeak = 0x22,
    kMicVolume = 0x30,      // on a mono line
    kMicBoost = 0x31,       // uniform on/off
    kRecordMux = 0x40,      // multiplexer with 5 items
    kRecordVolume = 0x41,
    kHiddenSourceVolume = 0x50,  // on a source named "NA"
    kHiddenDestVolume = 0x60,    // on a destination named "NA"
    kHiddenDestSourceVolume = 0x61,
};

// Playback destination: Master (volume, mute, peak meter) with sources Wave
// (stereo), Mic (mono) and a source named "NA". Record destination: a
// multiplexer over five sources. A third destination named "NA" with one source.
sim::DeviceSpec TestMixer(const char* name = "Test Mixer", WORD manufacturer = 1, WORD product = 104);

// The record destination's source names, in order (the multiplexer's items).
extern const char* const kRecordSources[5];

}  // namespace testdev
