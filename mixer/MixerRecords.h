#pragma once
// The model's records of one mixer device: the system's own line and control
// descriptions, unchanged, plus the value buffers the model reads and writes.
#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <string>
#include <vector>

// How a control's 32-bit values are read. The low bits give the
// interpretation; kValueListText marks controls whose items have names.
enum ValueKind : DWORD {
    kValueNone = 0,
    kValueBoolean = 1,
    kValueSigned = 2,
    kValueUnsigned = 4,
    kValueListText = 8,
};

// The kind for a control type, or kValueNone for types the model does not handle.
ValueKind ValueKindForType(DWORD controlType);
bool IsMeterType(DWORD controlType);

// Bounds on the counts a driver reports. The mixer interface documents no
// limits of its own, so these follow what a sound card can present, with room
// to spare; a device beyond them is refused like one that cannot be opened.
struct MixerLimits {
    // Destinations are a device's mixes: playback, recording, perhaps a voice
    // or monitor mix.
    static constexpr DWORD kDestinations = 16;
    // Sources of one destination: the card's inputs and outputs feeding it.
    static constexpr DWORD kConnections = 64;
    static constexpr DWORD kControlsPerLine = 64;
    // One channel per speaker position a WAVEFORMATEXTENSIBLE channel mask
    // can name (32 bits).
    static constexpr DWORD kChannels = 32;
    // The items of a list control name the destination's sources
    // (multiplexer, mixer) or an equalizer's bands.
    static constexpr DWORD kItems = kConnections;
    // All values of a device together (a card has about a hundred): bounds
    // what the records of one device may take, about 5 MB at most.
    static constexpr DWORD kDeviceValues = 65536;
};

// A name field of the system's records as text. The driver fills these
// fields and need not terminate them: a name may take the whole field.
template <std::size_t N>
std::string MixerName(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
// `text` as a control's short name, cut to what the field holds and terminated.
void SetShortName(MIXERCONTROLA& control, const std::string& text);

// Bit 0 of a line's user word: the line is not shown (the device names it "NA",
// or HideLine was called for it).
constexpr DWORD LINE_HIDDEN = 0x1;

struct MixerControlRecord {
    MIXERCONTROLA control{};
    // Value form: one 32-bit element per value, pointing into `values`.
    MIXERCONTROLDETAILS valueDetails{};
    // List-text form, pointing into `listText`; all zero without item names.
    MIXERCONTROLDETAILS listDetails{};
    ValueKind kind = kValueNone;
    DWORD valueCount = 0;
    std::vector<LONG> values;
    std::vector<MIXERCONTROLDETAILS_LISTTEXTA> listText;

    MixerControlRecord() = default;
    // The details point into the record's own buffers: moving keeps them valid
    // (the buffers move with it), copying would not.
    MixerControlRecord(MixerControlRecord&&) = default;
    MixerControlRecord& operator=(MixerControlRecord&&) = default;
    MixerControlRecord(const MixerControlRecord&) = delete;
    MixerControlRecord& operator=(const MixerControlRecord&) = delete;

    // Sizes the buffers and fills both details headers for the control
    // description already in `control`, on a line with that many channels.
    // False (no buffers, kind none) when its channels or items exceed
    // MixerLimits: the device would fill more than any buffer should hold.
    bool PrepareBuffers(DWORD lineChannels);
    bool HasValues() const { return !values.empty(); }
    bool HasListText() const { return !listText.empty(); }
};

struct MixerLineRecord {
    MIXERLINEA line{};
    std::vector<MixerControlRecord> controls;
    std::vector<MixerLineRecord> sources;  // destinations only

    bool IsHidden() const { return (line.dwUser & LINE_HIDDEN) != 0; }
};
