// The mixer topology of each edition of the card, as its driver presents it,
// and the switch that chooses the edition.
#include <windows.h>
#include <mmreg.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "sim/SimMixer.h"
#include "sim/TopologyTable.h"

namespace sim {

namespace {

// Control indexes (c0, c1, ...) and source indexes (s0, s1, ...) are what the
// pages and hot keys address; the ids in the comments are the card's numbering.
// Record sources carry equal short and long names: the multiplexer's items
// are named after them.
const TopologyRow kTopology[] = {
    // ---- "Quintor 5.1+": the WDM driver of the six-speaker card ----------------------------
    For(Edition::Quintor),
    Device("Quintor 5.1+", MM_MICROSOFT, MM_MSFT_WDMAUDIO_MIXER, 0x0501),
    Dest(kSpeakers, 2, "Volume", "Master Volume"),                // d0, the playback mix
        Volume("Volume", "Master Volume", 32, 0xC000),            //   c0  id 1
        Mute("Mute", "Master Mute", 0),                           //   c1  id 2
        Peak("Peak", "Master Peak Meter"),                        //   c2  id 3
    Src(kWaveOut, 2, "Wave", "Wave"),                             // s0, line id 0
        Volume("Volume", "Wave Volume", 32, 0xC000),              //   c0  id 4
        Mute("Mute", "Wave Mute", 0),                             //   c1  id 5
        Peak("Peak", "Wave Peak Meter"),                          //   c2  id 6
    Src(kWaveOut, 2, "Front", "Front Speakers"),                  // s1
        Volume("Volume", "Front Volume", 32, 0xFFFF),             //   c0  id 7
        Mute("Mute", "Front Mute", 0),                            //   c1  id 8
    Src(kWaveOut, 2, "Rear", "Rear Speakers"),                    // s2
        Volume("Volume", "Rear Volume", 32, 0xFFFF),              //   c0  id 9
        Mute("Mute", "Rear Mute", 0),                             //   c1  id 10
    Src(kWaveOut, 1, "Subwoofer", "Subwoofer (LFE)"),             // s3
        Volume("Volume", "Subwoofer Volume", 32, 0xFFFF),         //   c0  id 11
        Mute("Mute", "Subwoofer Mute", 0),                        //   c1  id 12
    Src(kWaveOut, 1, "Center", "Center Speaker"),                 // s4
        Volume("Volume", "Center Volume", 32, 0xFFFF),            //   c0  id 13
        Mute("Mute", "Center Mute", 0),                           //   c1  id 15
    Src(kWaveOut, 2, "Headphones", "Headphones"),                 // s5
        Volume("Volume", "Headphone Volume", 32, 0xC000),         //   c0  id 16
        Mute("Mute", "Headphone Mute", 0),                        //   c1  id 17
    Src(kCd, 2, "CD Audio", "CD Audio"),                          // s6
        Volume("Volume", "CD Volume", 32, 0x8000),                //   c0  id 18
        Mute("Mute", "CD Mute", 0),                               //   c1  id 19
    Src(kMic, 1, "Microphone", "Microphone"),                     // s7
        Peak("Peak", "Microphone Peak Meter"),                    //   c0  id 20
        OnOff("Boost", "Microphone Boost", 0, 14),                //   c1  id 14 (fixed)
        Volume("Volume", "Microphone Volume", 32, 0x8000),        //   c2  id 21
        Mute("Mute", "Microphone Mute", 1),                       //   c3  id 22
    Src(kLine, 2, "Line In", "Line In"),                          // s8
        Volume("Volume", "Line In Volume", 32, 0x8000),           //   c0  id 23
        Mute("Mute", "Line In Mute", 0),                          //   c1  id 24
    Src(kAux, 2, "Aux", "Auxiliary"),                             // s9
        Volume("Volume", "Aux Volume", 32, 0x8000),               //   c0  id 25
        Mute("Mute", "Aux Mute", 0),                              //   c1  id 26
    Src(kSynth, 2, "Synth", "Wavetable Synth"),                   // s10
        Volume("Volume", "Synth Volume", 32, 0xC000),             //   c0  id 27
        Mute("Mute", "Synth Mute", 0),                            //   c1  id 28
    Src(kUndefined, 2, "S/PDIF In", "S/PDIF Input"),              // s11
        Volume("Volume", "S/PDIF In Volume", 32, 0xC000),         //   c0  id 29
        Mute("Mute", "S/PDIF In Mute", 0),                        //   c1  id 30
    Dest(kWaveIn, 2, "Recording", "Recording Control"),           // d1, the recording selector
        Mux("Source", "Recording Source", 0),                     //   c0  id 31, 6 items
        Volume("Rec Gain", "Recording Gain", 16, 0x8000),         //   c1  id 32
        Peak("Peak", "Recording Peak Meter"),                     //   c2  id 33
    Src(kWaveOut, 2, "Stereo Mix", "Stereo Mix"),                 // s0, item 0
        Volume("Volume", "Stereo Mix Volume", 16, 0x8000),        //   c0  id 34
    Src(kCd, 2, "CD Audio", "CD Audio"),                          // s1, item 1
        Volume("Volume", "CD Volume", 16, 0x8000),                //   c0  id 35
    Src(kMic, 1, "Microphone", "Microphone"),                     // s2, item 2
        OnOff("Boost", "Microphone Boost", 0),                    //   c0  id 36
        Volume("Volume", "Microphone Volume", 16, 0x8000),        //   c1  id 37
    Src(kLine, 2, "Line In", "Line In"),                          // s3, item 3
        Volume("Volume", "Line In Volume", 16, 0x8000),           //   c0  id 38
    Src(kAux, 2, "Aux", "Aux"),                                   // s4, item 4
        Volume("Volume", "Aux Volume", 16, 0x8000),               //   c0  id 39
    Src(kUndefined, 2, "S/PDIF In", "S/PDIF In"),                 // s5, item 5
        Volume("Volume", "S/PDIF In Volume", 16, 0x8000),         //   c0  id 40

    // ---- "Vox Brava 1024": the WDM driver of the four-speaker card -------------------------
    For(Edition::Brava),
    Device("Vox Brava 1024", MM_MICROSOFT, MM_MSFT_WDMAUDIO_MIXER, 0x0501),
    Dest(kSpeakers, 2, "Volume", "Master Volume"),                // d0, the playback mix
        Volume("Volume", "Master Volume", 32, 0xC000),            //   c0  id 1
        Mute("Mute", "Master Mute", 0),                           //   c1  id 2
        Peak("Peak", "Master Peak Meter"),                        //   c2  id 3
    Src(kWaveOut, 2, "Wave", "Wave"),                             // s0, line id 0
        Volume("Volume", "Wave Volume", 32, 0xC000),              //   c0  id 4
        Mute("Mute", "Wave Mute", 0),                             //   c1  id 5
        Peak("Peak", "Wave Peak Meter"),                          //   c2  id 6
    Src(kWaveOut, 2, "Front", "Front Speakers"),                  // s1
        Volume("Volume", "Front Volume", 32, 0xFFFF),             //   c0  id 7
        Mute("Mute", "Front Mute", 0),                            //   c1  id 8
    Src(kWaveOut, 2, "Rear", "Rear Speakers"),                    // s2
        Volume("Volume", "Rear Volume", 32, 0xFFFF),              //   c0  id 9
        Mute("Mute", "Rear Mute", 0),                             //   c1  id 10
    Src(kCd, 2, "CD Audio", "CD Audio"),                          // s3
        Volume("Volume", "CD Volume", 32, 0x8000),                //   c0  id 11
        Mute("Mute", "CD Mute", 0),                               //   c1  id 12
    Src(kMic, 1, "Microphone", "Microphone"),                     // s4
        Peak("Peak", "Microphone Peak Meter"),                    //   c0  id 13
        OnOff("Boost", "Microphone Boost", 0, 14),                //   c1  id 14 (fixed)
        Volume("Volume", "Microphone Volume", 32, 0x8000),        //   c2  id 15
        Mute("Mute", "Microphone Mute", 1),                       //   c3  id 16
    Src(kLine, 2, "Line In", "Line In"),                          // s5
        Volume("Volume", "Line In Volume", 32, 0x8000),           //   c0  id 17
        Mute("Mute", "Line In Mute", 0),                          //   c1  id 18
    Src(kAux, 2, "Aux", "Auxiliary"),                             // s6
        Volume("Volume", "Aux Volume", 32, 0x8000),               //   c0  id 19
        Mute("Mute", "Aux Mute", 0),                              //   c1  id 20
    Src(kSynth, 2, "Synth", "Wavetable Synth"),                   // s7
        Volume("Volume", "Synth Volume", 32, 0xC000),             //   c0  id 21
        Mute("Mute", "Synth Mute", 0),                            //   c1  id 22
    Src(kUndefined, 2, "S/PDIF In", "S/PDIF Input"),              // s8
        Volume("Volume", "S/PDIF In Volume", 32, 0xC000),         //   c0  id 23
        Mute("Mute", "S/PDIF In Mute", 0),                        //   c1  id 24
    Dest(kWaveIn, 2, "Recording", "Recording Control"),           // d1, the recording selector
        Mux("Source", "Recording Source", 0),                     //   c0  id 25, 5 items
        Volume("Rec Gain", "Recording Gain", 16, 0x8000),         //   c1  id 26
        Peak("Peak", "Recording Peak Meter"),                     //   c2  id 27
    Src(kWaveOut, 2, "Stereo Mix", "Stereo Mix"),                 // s0, item 0
        Volume("Volume", "Stereo Mix Volume", 16, 0x8000),        //   c0  id 28
    Src(kCd, 2, "CD Audio", "CD Audio"),                          // s1, item 1
        Volume("Volume", "CD Volume", 16, 0x8000),                //   c0  id 29
    Src(kMic, 1, "Microphone", "Microphone"),                     // s2, item 2
        OnOff("Boost", "Microphone Boost", 0),                    //   c0  id 30
        Volume("Volume", "Microphone Volume", 16, 0x8000),        //   c1  id 31
    Src(kLine, 2, "Line In", "Line In"),                          // s3, item 3
        Volume("Volume", "Line In Volume", 16, 0x8000),           //   c0  id 32
    Src(kAux, 2, "Aux", "Aux"),                                   // s4, item 4
        Volume("Volume", "Aux Volume", 16, 0x8000),               //   c0  id 33

    // ---- "Crystal SoundFusion(tm)": the VxD driver under the applet -------------------------
    // Its own manufacturer and product ids (not a WDM mixer), names shown as they stand,
    // the speaker switches at ids 1 and 2 and two switches (2065, 2072) that the applet
    // drives through the driver's own channel instead.
    For(Edition::Legacy),
    Device("Crystal SoundFusion(tm)", MM_CRYSTAL, MM_CRYSTAL_SOUND_FUSION_MIXER, 0x0400),
    Dest(kSpeakers, 2, "Master", "Master Volume"),                // d0, the playback mix
        Volume("Volume", "Master Volume", 32, 0xC000),            //   c0  id 3
        Mute("Mute", "Master Mute", 0),                           //   c1  id 4
        Peak("Peak", "Master Peak Meter"),                        //   c2  id 5
        OnOff("Quad", "Quad Speakers", 0, 1),                     //   c3  id 1 (fixed)
        OnOff("Headphones", "Headphones", 0, 2),                  //   c4  id 2 (fixed)
        OnOff("3D Enhance", "3D Stereo Enhance", 0, 2065),        //   c5  id 2065 (fixed)
        OnOff("S/PDIF Out", "S/PDIF Output", 0, 2072),            //   c6  id 2072 (fixed)
    Src(kWaveOut, 2, "Rear", "Rear Speakers"),                    // s0
        Volume("Volume", "Rear Volume", 32, 0xFFFF),              //   c0  id 6
        Mute("Mute", "Rear Mute", 0),                             //   c1  id 7
    Src(kWaveOut, 2, "Wave", "Wave"),                             // s1: mute first
        Mute("Mute", "Wave Mute", 0),                             //   c0  id 8
        Volume("Volume", "Wave Volume", 32, 0xC000),              //   c1  id 9
    Src(kSynth, 2, "Synth", "Synthesizer"),                       // s2: mute first
        Mute("Mute", "Synth Mute", 0),                            //   c0  id 10
        Volume("Volume", "Synth Volume", 32, 0xC000),             //   c1  id 11
    Src(kAux, 2, "Aux", "Aux"),                                   // s3
        Volume("Volume", "Aux Volume", 32, 0x8000),               //   c0  id 12
        Mute("Mute", "Aux Mute", 0),                              //   c1  id 13
    Src(kCd, 2, "CD", "CD Audio"),                                // s4
        Volume("Volume", "CD Volume", 32, 0x8000),                //   c0  id 14
        Mute("Mute", "CD Mute", 0),                               //   c1  id 15
    Src(kLine, 2, "Line", "Line In"),                             // s5
        Volume("Volume", "Line In Volume", 32, 0x8000),           //   c0  id 16
        Mute("Mute", "Line In Mute", 0),                          //   c1  id 17
    Src(kMic, 1, "Mic", "Microphone"),                            // s6
        Volume("Volume", "Microphone Volume", 32, 0x8000),        //   c0  id 18
        Mute("Mute", "Microphone Mute", 1),                       //   c1  id 19
        OnOff("Boost", "Microphone Boost", 0),                    //   c2  id 20
    Dest(kWaveIn, 2, "Recording", "Recording Control"),           // d1, the recording selector
        Mux("Source", "Recording Source", 0),                     //   c0  id 21, 5 items
        Peak("Peak", "Recording Peak Meter"),                     //   c1  id 22
    // Control 0 of each record source is its level; its long name is the source's.
    Src(kAux, 2, "Aux", "Aux"),                                   // s0, item 0
        Volume("Aux", "Aux", 16, 0x8000),                         //   c0  id 23
    Src(kCd, 2, "CD", "CD"),                                      // s1, item 1
        Volume("CD", "CD", 16, 0x8000),                           //   c0  id 24
    Src(kLine, 2, "Line", "Line"),                                // s2, item 2
        Volume("Line", "Line", 16, 0x8000),                       //   c0  id 25
    Src(kMic, 1, "Mic", "Mic"),                                   // s3, item 3
        Volume("Mic", "Mic", 16, 0x8000),                         //   c0  id 26
        OnOff("Boost", "Mic Boost", 0),                           //   c1  id 27
    Src(kWaveOut, 2, "Mix", "Mix"),                               // s4, item 4
        Volume("Mix", "Mix", 16, 0x8000),                         //   c0  id 28
};

}  // namespace

Edition EditionFromEnvironment() {
    char value[32] = {};
    DWORD length = GetEnvironmentVariableA("BRAVA_SIMULATED_CARD", value, sizeof value);
    if (length == 0 || length >= sizeof value) return Edition::None;
    std::string name(value);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "quintor") return Edition::Quintor;
    if (name == "brava") return Edition::Brava;
    if (name == "legacy") return Edition::Legacy;
    return Edition::None;
}

std::vector<DeviceSpec> EditionDevices(Edition edition) {
    const TopologyRow* end = std::end(kTopology);
    const TopologyRow* start = std::find_if(std::begin(kTopology), end, [&](const TopologyRow& row) {
        return row.kind == RowKind::Edition && row.edition == edition;
    });
    if (edition == Edition::None || start == end) return {};
    return BuildDevices(start + 1, end);
}

}  // namespace sim
