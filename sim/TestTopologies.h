#pragma once
// Mixer devices for tests of the mixer model and device: the cases a card's
// driver rarely shows but the model must handle. Install them with
// sim::InstallDevices(sim::TestDevices()).
//
// Device 0 "Sim Test Mixer" (manufacturer 1, product 104), in table order
// (control ids numbered from 1 in this order):
//   d0 "Master Volume" (speakers, 2 channels): Volume, Mute, Peak
//      s0 "Wave" (wave out, 2 ch): Volume, Mute, Peak
//      s1 short name "NA" (wave out, 2 ch): Volume, Mute        -> hidden source
//      s2 "Mic" (microphone, 1 ch): Volume (31 steps), Mute, Peak, Boost (on/off)
//      s3 "Odd" (line, 2 ch): Volume with equal bounds (100..100), Custom (type 0)
//   d1 short name "NA" (line out, 2 ch): Volume                  -> hidden subtree
//      s0 "Hidden A", s1 "Hidden B" (line, 2 ch): Volume, Mute
//   d2 "Recording Control" (wave in, 2 ch): Mux (5 items, item 0 selected)
//      s0..s4 "Stereo Mix", "CD Audio", "Microphone", "Line In", "Aux": Volume
// Device 1 "Twin Mixer" (1, 104): d0 "First Twin": Volume, Mute
// Device 2 "Twin Mixer" (2, 7):   d0 "Second Twin": Volume, Mute
// Device 3 "sim test mixer" (1, 104): d0 "Lower Case": Volume, Mute
#include <vector>

#include "sim/SimMixer.h"

namespace sim {

constexpr const char* kTestMixerName = "Sim Test Mixer";
constexpr const char* kTwinMixerName = "Twin Mixer";
constexpr const char* kLowerCaseTestMixerName = "sim test mixer";

std::vector<DeviceSpec> TestDevices();

}  // namespace sim
