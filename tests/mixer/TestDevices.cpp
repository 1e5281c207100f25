/*
 * Builds the spec of a simulated mixer device that the model and device tests install, with
 * control ids taken from the header's enum so tests can address them. Small helpers fill one
 * ControlSpec or LineSpec each, and TestMixer assembles them into three destinations: Master with
 * Wave, Mic and "NA" sources, Record with a multiplexer over five sources, and a third destination
 * named "NA". The caller passes the returned DeviceSpec on; nothing here touches the card.
 */
#include "TestDevices.h"

namespace testdev {
namespace {

// Full 16-bit range in 32 steps; values holds one entry per channel, each starting at 40000, so a
// mono line gets a single value.
sim::ControlSpec Volume(DWORD id, int channels) {
    sim::ControlSpec c;
    c.type = MIXERCONTROL_CONTROLTYPE_VOLUME;
    c.shortName = "Volume";
    c.name = "Volume";
    c.minimum = 0;
    c.maximum = 65535;
    c.steps = 32;
    c.values.assign(channels, 40000);
    c.controlId = id;
    return c;
}

// Uniform, so one value stands for every channel; the range ends at 1 and the switch starts off.
sim::ControlSpec Switch(DWORD type, DWORD id, const char* name) {
    sim::ControlSpec c;
    c.type = type;
    c.flags = MIXERCONTROL_CONTROLF_UNIFORM;
    c.shortName = name;
    c.name = name;
    c.maximum = 1;
    c.values = {0};
    c.controlId = id;
    return c;
}

// Signed 16-bit meter range with one reading per channel, all starting at 0.
sim::ControlSpec Peak(DWORD id, int channels) {
    sim::ControlSpec c;
    c.type = MIXERCONTROL_CONTROLTYPE_PEAKMETER;
    c.shortName = "Peak";
    c.name = "Peak Meter";
    c.minimum = -32768;
    c.maximum = 32767;
    c.values.assign(channels, 0);
    c.controlId = id;
    return c;
}

// Controls are moved in; callers append sources afterwards with push_back.
sim::LineSpec Line(DWORD component, DWORD channels, const char* shortName, const char* name,
                   std::vector<sim::ControlSpec> controls) {
    sim::LineSpec l;
    l.componentType = component;
    l.channels = channels;
    l.shortName = shortName;
    l.name = name;
    l.controls = std::move(controls);
    return l;
}

}  // namespace

// Index i names both the record destination's source i and the multiplexer's item i.
const char* const kRecordSources[5] = {"Microphone", "CD Audio", "Line In", "Aux", "Stereo Mix"};

sim::DeviceSpec TestMixer(const char* name, WORD manufacturer, WORD product) {
    sim::DeviceSpec device;
    device.name = name;
    device.manufacturerId = manufacturer;
    device.productId = product;

    sim::LineSpec master = Line(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2, "Master", "Master Volume",
                                {Volume(kMasterVolume, 2), Switch(MIXERCONTROL_CONTROLTYPE_MUTE, kMasterMute, "Mute"),
                                 Peak(kMasterPeak, 2)});
    master.sources.push_back(Line(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 2, "Wave", "Wave",
                                  {Volume(kWaveVolume, 2), Switch(MIXERCONTROL_CONTROLTYPE_MUTE, kWaveMute, "Mute"),
                                   Peak(kWavePeak, 2)}));
    master.sources.push_back(Line(MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, "Mic", "Microphone",
                                  {Volume(kMicVolume, 1), Switch(MIXERCONTROL_CONTROLTYPE_ONOFF, kMicBoost, "Boost")}));
    master.sources.push_back(
        Line(MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY, 2, "NA", "Not Available", {Volume(kHiddenSourceVolume, 2)}));

    // One value per item: only item 2 (Line In) starts selected, and maximum 4 is the last item's
    // index.
    sim::ControlSpec mux;
    mux.type = MIXERCONTROL_CONTROLTYPE_MUX;
    mux.flags = MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE;
    mux.items = 5;
    mux.shortName = "Mux";
    mux.name = "Recording Source";
    mux.maximum = 4;
    mux.values = {0, 0, 1, 0, 0};
    mux.controlId = kRecordMux;
    sim::LineSpec record = Line(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 2, "Record", "Recording Control",
                                {mux, Volume(kRecordVolume, 2)});
    // Paired by index with kRecordSources; these sources carry no controls.
    const DWORD recordComponents[5] = {MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC,
                                       MIXERLINE_COMPONENTTYPE_SRC_LINE, MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY,
                                       MIXERLINE_COMPONENTTYPE_SRC_ANALOG};
    for (int i = 0; i < 5; ++i) {
        record.sources.push_back(Line(recordComponents[i], 2, kRecordSources[i], kRecordSources[i], {}));
    }

    sim::LineSpec hidden = Line(MIXERLINE_COMPONENTTYPE_DST_HEADPHONES, 2, "NA", "Not Available",
                                {Volume(kHiddenDestVolume, 2)});
    hidden.sources.push_back(
        Line(MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, "Line", "Line In", {Volume(kHiddenDestSourceVolume, 2)}));

    // This order fixes the destination indices: Master 0, Record 1, the "NA" destination 2.
    device.destinations = {master, record, hidden};
    return device;
}

}  // namespace testdev
