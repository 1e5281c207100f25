#pragma once
// Mixer devices for the card tests: a playback mix with a given number of
// sources and a recording mix with one, every line short-named after its
// position ("P3" is playback source 3) so a renamed line stands out.
#include <string>
#include <vector>

#include "sim/SimMixer.h"

inline sim::LineSpec CardLine(const std::string& shortName, DWORD componentType) {
    sim::LineSpec line;
    line.componentType = componentType;
    line.shortName = shortName;
    line.name = shortName + " line";
    sim::ControlSpec volume;
    volume.type = MIXERCONTROL_CONTROLTYPE_VOLUME;
    volume.shortName = "Vol";
    volume.name = "Volume";
    volume.maximum = 65535;
    volume.steps = 65535;
    volume.values = {32768, 32768};
    line.controls.push_back(volume);
    return line;
}

inline sim::DeviceSpec CardDevice(const std::string& name, int playbackSources, WORD manufacturerId = 1,
                                  WORD productId = 104) {
    sim::DeviceSpec device;
    device.name = name;
    device.manufacturerId = manufacturerId;
    device.productId = productId;
    sim::LineSpec playback = CardLine("Out", MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    for (int source = 0; source < playbackSources; ++source)
        playback.sources.push_back(CardLine("P" + std::to_string(source), MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT));
    sim::LineSpec recording = CardLine("In", MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
    recording.sources.push_back(CardLine("R0", MIXERLINE_COMPONENTTYPE_SRC_LINE));
    device.destinations = {playback, recording};
    return device;
}
