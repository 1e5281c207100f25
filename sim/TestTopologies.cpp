/*
 * Writes the test devices down as one table of topology rows and turns it into device specs
 * through BuildDevices. Each control row belongs to the line row above it, and each source row to
 * the destination above it. The table holds no Edition row, so it is read to its end. Every
 * control row leaves its id at 0, so the card numbers the controls.
 */
#include "sim/TestTopologies.h"

#include <iterator>

#include "sim/TopologyTable.h"

namespace sim {

namespace {

// Two devices share kTwinMixerName and differ only in manufacturer and product ids, and the fourth
// device's name differs from the first's only in case. The recording destination's Mux gets its
// five items from the five source rows below it, with item 0, "Stereo Mix", selected. The "Fixed"
// fader has minimum and maximum both 100 with one step, so its only valid value is 100.
const TopologyRow kTestTopology[] = {
    Device(kTestMixerName, 1, 104, 0x0100),
    Dest(kSpeakers, 2, "Volume", "Master Volume"),
        Volume("Volume", "Master Volume", 32, 0xC000),
        Mute("Mute", "Master Mute", 0),
        Peak("Peak", "Master Peak Meter"),
    Src(kWaveOut, 2, "Wave", "Wave"),
        Volume("Volume", "Wave Volume", 32, 0x8000),
        Mute("Mute", "Wave Mute", 0),
        Peak("Peak", "Wave Peak Meter"),
    Src(kWaveOut, 2, "NA", "Not Available"),
        Volume("Volume", "NA Volume", 32, 0x8000),
        Mute("Mute", "NA Mute", 0),
    Src(kMic, 1, "Mic", "Microphone"),
        Volume("Volume", "Mic Volume", 31, 0x4000),
        Mute("Mute", "Mic Mute", 1),
        Peak("Peak", "Mic Peak Meter"),
        OnOff("Boost", "Mic Boost", 0),
    Src(kLine, 2, "Odd", "Odd Controls"),
        Fader("Fixed", "Fixed Level", 100, 100, 1, 100),
        Custom("Custom", "Custom Data"),
    Dest(kLineOut, 2, "NA", "Not Available"),
        Volume("Volume", "NA Out Volume", 32, 0x8000),
    Src(kLine, 2, "Hidden A", "Hidden A"),
        Volume("Volume", "Hidden A Volume", 32, 0x8000),
        Mute("Mute", "Hidden A Mute", 0),
    Src(kLine, 2, "Hidden B", "Hidden B"),
        Volume("Volume", "Hidden B Volume", 32, 0x8000),
        Mute("Mute", "Hidden B Mute", 0),
    Dest(kWaveIn, 2, "Recording", "Recording Control"),
        Mux("Source", "Recording Source", 0),
    Src(kWaveOut, 2, "Stereo Mix", "Stereo Mix"),
        Volume("Volume", "Stereo Mix Volume", 16, 0x8000),
    Src(kCd, 2, "CD Audio", "CD Audio"),
        Volume("Volume", "CD Volume", 16, 0x8000),
    Src(kMic, 1, "Microphone", "Microphone"),
        Volume("Volume", "Microphone Volume", 16, 0x8000),
    Src(kLine, 2, "Line In", "Line In"),
        Volume("Volume", "Line In Volume", 16, 0x8000),
    Src(kAux, 2, "Aux", "Aux"),
        Volume("Volume", "Aux Volume", 16, 0x8000),

    Device(kTwinMixerName, 1, 104, 0x0100),
    Dest(kSpeakers, 2, "Volume", "First Twin"),
        Volume("Volume", "First Twin Volume", 32, 0x1000),
        Mute("Mute", "First Twin Mute", 0),

    Device(kTwinMixerName, 2, 7, 0x0100),
    Dest(kSpeakers, 2, "Volume", "Second Twin"),
        Volume("Volume", "Second Twin Volume", 32, 0x2000),
        Mute("Mute", "Second Twin Mute", 0),

    Device(kLowerCaseTestMixerName, 1, 104, 0x0100),
    Dest(kSpeakers, 2, "Volume", "Lower Case"),
        Volume("Volume", "Lower Case Volume", 32, 0x3000),
        Mute("Mute", "Lower Case Mute", 0),
};

}  // namespace

// Both ends of the whole table are passed, because no Edition row is there to stop BuildDevices
// early; each call builds a new vector of specs.
std::vector<DeviceSpec> TestDevices() { return BuildDevices(std::begin(kTestTopology), std::end(kTestTopology)); }

}  // namespace sim
