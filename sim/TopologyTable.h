#pragma once
// The rows in which the simulated card's topologies are written down: one row
// per device, line or control, read top to bottom. A line's control rows follow
// it in control order; a destination's source rows follow its controls.
#include <windows.h>
#include <mmsystem.h>

#include <vector>

#include "sim/SimMixer.h"

namespace sim {

enum class RowKind { Edition, Device, Destination, Source, Control };

struct TopologyRow {
    RowKind kind;
    Edition edition;       // Edition rows: the rows below belong to it
    DWORD type;            // lines: component type; controls: control type
    DWORD flags;           // controls: MIXERCONTROL_CONTROLF_*
    DWORD channels;        // lines: channel count
    const char* shortName;
    const char* name;
    LONG minimum;
    LONG maximum;
    DWORD steps;
    LONG initial;          // every channel's value; a multiplexer's selected item
    DWORD controlId;       // 0: numbered by the card
    WORD manufacturerId;   // devices only
    WORD productId;
    MMVERSION version;
};

constexpr DWORD kSpeakers = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;    // 4
constexpr DWORD kLineOut = MIXERLINE_COMPONENTTYPE_DST_LINE;         // 2
constexpr DWORD kWaveIn = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;        // 7
constexpr DWORD kUndefined = MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED;  // 0x1000, the S/PDIF input
constexpr DWORD kLine = MIXERLINE_COMPONENTTYPE_SRC_LINE;            // 0x1002
constexpr DWORD kMic = MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE;       // 0x1003
constexpr DWORD kSynth = MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER;    // 0x1004
constexpr DWORD kCd = MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC;       // 0x1005
constexpr DWORD kWaveOut = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;      // 0x1008
constexpr DWORD kAux = MIXERLINE_COMPONENTTYPE_SRC_ANALOG;           // 0x100A

constexpr TopologyRow For(Edition edition) {
    return {RowKind::Edition, edition, 0, 0, 0, "", "", 0, 0, 0, 0, 0, 0, 0, 0};
}
constexpr TopologyRow Device(const char* name, WORD manufacturerId, WORD productId, MMVERSION version) {
    return {RowKind::Device, Edition::None, 0, 0, 0, "", name, 0, 0, 0, 0, 0, manufacturerId, productId, version};
}
constexpr TopologyRow Dest(DWORD component, DWORD channels, const char* shortName, const char* name) {
    return {RowKind::Destination, Edition::None, component, 0, channels, shortName, name, 0, 0, 0, 0, 0, 0, 0, 0};
}
constexpr TopologyRow Src(DWORD component, DWORD channels, const char* shortName, const char* name) {
    return {RowKind::Source, Edition::None, component, 0, channels, shortName, name, 0, 0, 0, 0, 0, 0, 0, 0};
}
// A volume fader with any bounds.
constexpr TopologyRow Fader(const char* shortName, const char* name, LONG minimum, LONG maximum, DWORD steps,
                            LONG initial) {
    return {RowKind::Control, Edition::None, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, shortName, name,
            minimum, maximum, steps, initial, 0, 0, 0, 0};
}
// The codec's volume faders: 0 to 65535 in 32 steps (16 for record gains).
constexpr TopologyRow Volume(const char* shortName, const char* name, DWORD steps, LONG initial) {
    return Fader(shortName, name, 0, 65535, steps, initial);
}
constexpr TopologyRow Mute(const char* shortName, const char* name, LONG initial) {
    return {RowKind::Control, Edition::None, MIXERCONTROL_CONTROLTYPE_MUTE, MIXERCONTROL_CONTROLF_UNIFORM, 0,
            shortName, name, 0, 1, 0, initial, 0, 0, 0, 0};
}
constexpr TopologyRow OnOff(const char* shortName, const char* name, LONG initial, DWORD controlId = 0) {
    return {RowKind::Control, Edition::None, MIXERCONTROL_CONTROLTYPE_ONOFF, MIXERCONTROL_CONTROLF_UNIFORM, 0,
            shortName, name, 0, 1, 0, initial, controlId, 0, 0, 0};
}
// Peak meters: signed, bounds -32768 to 32767, levels 0 to 32767 per channel, read-only.
constexpr TopologyRow Peak(const char* shortName, const char* name) {
    return {RowKind::Control, Edition::None, MIXERCONTROL_CONTROLTYPE_PEAKMETER, 0, 0, shortName, name,
            -32768, 32767, 0, 0, 0, 0, 0, 0};
}
// The recording multiplexer: one item per source of its destination, named
// like the source (the long name), exactly one selected.
constexpr TopologyRow Mux(const char* shortName, const char* name, LONG selected) {
    return {RowKind::Control, Edition::None, MIXERCONTROL_CONTROLTYPE_MUX,
            MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE, 0, shortName, name, 0, 1, 0,
            selected, 0, 0, 0, 0};
}
// A control of the custom class (type 0): described, but without values to read.
constexpr TopologyRow Custom(const char* shortName, const char* name) {
    return {RowKind::Control, Edition::None, MIXERCONTROL_CONTROLTYPE_CUSTOM, 0, 0, shortName, name,
            0, 0, 0, 0, 0, 0, 0, 0};
}

// The devices the rows describe, from `begin` up to the next Edition row or `end`.
std::vector<DeviceSpec> BuildDevices(const TopologyRow* begin, const TopologyRow* end);

}  // namespace sim
