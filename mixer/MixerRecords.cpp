#include "mixer/MixerRecords.h"

// The sizes the system's mixer interface expects of the records it fills.
static_assert(sizeof(MIXERCONTROLA) == 148, "control description");
static_assert(sizeof(MIXERCONTROLDETAILS_LISTTEXTA) == 72, "list-text element");

namespace {

struct KindRange {
    DWORD firstType;
    DWORD lastType;
    ValueKind kind;
};

constexpr ValueKind kListBoolean = static_cast<ValueKind>(kValueListText | kValueBoolean);
constexpr ValueKind kListUnsigned = static_cast<ValueKind>(kValueListText | kValueUnsigned);

// The system's control types grouped by how their values read.
constexpr KindRange kKinds[] = {
    {0x10010000, 0x10010000, kValueBoolean},   // boolean meter
    {0x20010000, 0x20010005, kValueBoolean},   // boolean, on/off, mute, mono, loudness, stereo enhance
    {0x21010000, 0x21010000, kValueBoolean},   // button
    {0x10020000, 0x10020001, kValueSigned},    // signed meter, peak meter
    {0x30020000, 0x30020000, kValueSigned},    // signed
    {0x30040000, 0x30040000, kValueSigned},    // decibels
    {0x40020000, 0x40020002, kValueSigned},    // slider, pan, QSound pan
    {0x10030000, 0x10030000, kValueUnsigned},  // unsigned meter
    {0x30030000, 0x30030000, kValueUnsigned},  // unsigned
    {0x30050000, 0x30050000, kValueUnsigned},  // percent
    {0x50030000, 0x50030003, kValueUnsigned},  // fader, volume, bass, treble
    {0x60030000, 0x60030000, kValueUnsigned},  // microseconds
    {0x61030000, 0x61030000, kValueUnsigned},  // milliseconds
    {0x50030004, 0x50030004, kListUnsigned},   // equalizer
    {0x70010000, 0x70010001, kListBoolean},    // single select, multiplexer
    {0x71010000, 0x71010001, kListBoolean},    // multiple select, mixer
};

}  // namespace

ValueKind ValueKindForType(DWORD controlType) {
    for (const KindRange& range : kKinds) {
        if (controlType >= range.firstType && controlType <= range.lastType) return range.kind;
    }
    return kValueNone;
}

bool IsMeterType(DWORD controlType) {
    return (controlType & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_METER;
}

bool MixerControlRecord::PrepareBuffers(DWORD lineChannels) {
    const bool uniform = (control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) != 0;
    const bool multiple = (control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) != 0;
    const DWORD channels = uniform ? 1 : lineChannels;
    const DWORD items = multiple ? control.cMultipleItems : 0;
    // Within the bounds items x channels cannot wrap: the system fills exactly
    // that many elements, so the buffer must hold them all.
    const bool bounded = channels <= MixerLimits::kChannels && items <= MixerLimits::kItems;
    valueCount = !bounded ? 0 : items != 0 ? items * channels : channels;
    kind = ValueKindForType(control.dwControlType);

    valueDetails = MIXERCONTROLDETAILS{};
    valueDetails.cbStruct = sizeof(MIXERCONTROLDETAILS);
    valueDetails.dwControlID = control.dwControlID;
    valueDetails.cChannels = channels;
    valueDetails.cMultipleItems = items;
    listDetails = MIXERCONTROLDETAILS{};
    values.clear();
    listText.clear();
    if (kind == kValueNone) return true;  // never read or written, whatever its counts
    if (!bounded) {
        kind = kValueNone;
        valueDetails = MIXERCONTROLDETAILS{};
        return false;
    }

    values.assign(valueCount, 0);
    valueDetails.cbDetails = sizeof(LONG);
    valueDetails.paDetails = values.data();
    if (kind & kValueListText) {
        listText.assign(valueCount, MIXERCONTROLDETAILS_LISTTEXTA{});
        listDetails = valueDetails;
        listDetails.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXTA);
        listDetails.paDetails = listText.data();
    }
    return true;
}

void SetShortName(MIXERCONTROLA& control, const std::string& text) {
    char* name = control.szShortName;
    const std::size_t room = sizeof control.szShortName - 1;
    const std::size_t length = text.size() < room ? text.size() : room;
    std::memcpy(name, text.data(), length);
    name[length] = '\0';
}
