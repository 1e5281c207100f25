// Value kinds by control type, and how a control's buffers are sized.
#include <gtest/gtest.h>

#include "mixer/MixerRecords.h"

namespace {

// Pairs a control type with the kind flags that ValueKindForType must return for it.
struct KindCase {
    DWORD type;
    DWORD kind;
};

// Covers the boolean, signed, unsigned and list-text families. List types combine kValueListText
// with their element kind, which is why the result is compared as a DWORD of flags. The last three
// entries are types outside the known ones and must give kValueNone.
TEST(ValueKind, FollowsTheControlType) {
    const KindCase cases[] = {
        {MIXERCONTROL_CONTROLTYPE_BOOLEANMETER, kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_BOOLEAN, kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_ONOFF, kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_MUTE, kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_MONO, kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_LOUDNESS, kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_STEREOENH, kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_BUTTON, kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_SIGNEDMETER, kValueSigned},
        {MIXERCONTROL_CONTROLTYPE_PEAKMETER, kValueSigned},
        {MIXERCONTROL_CONTROLTYPE_SIGNED, kValueSigned},
        {MIXERCONTROL_CONTROLTYPE_DECIBELS, kValueSigned},
        {MIXERCONTROL_CONTROLTYPE_SLIDER, kValueSigned},
        {MIXERCONTROL_CONTROLTYPE_PAN, kValueSigned},
        {MIXERCONTROL_CONTROLTYPE_QSOUNDPAN, kValueSigned},
        {MIXERCONTROL_CONTROLTYPE_UNSIGNEDMETER, kValueUnsigned},
        {MIXERCONTROL_CONTROLTYPE_UNSIGNED, kValueUnsigned},
        {MIXERCONTROL_CONTROLTYPE_PERCENT, kValueUnsigned},
        {MIXERCONTROL_CONTROLTYPE_FADER, kValueUnsigned},
        {MIXERCONTROL_CONTROLTYPE_VOLUME, kValueUnsigned},
        {MIXERCONTROL_CONTROLTYPE_BASS, kValueUnsigned},
        {MIXERCONTROL_CONTROLTYPE_TREBLE, kValueUnsigned},
        {MIXERCONTROL_CONTROLTYPE_MICROTIME, kValueUnsigned},
        {MIXERCONTROL_CONTROLTYPE_MILLITIME, kValueUnsigned},
        {MIXERCONTROL_CONTROLTYPE_EQUALIZER, kValueListText | kValueUnsigned},
        {MIXERCONTROL_CONTROLTYPE_SINGLESELECT, kValueListText | kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_MUX, kValueListText | kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT, kValueListText | kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_MIXER, kValueListText | kValueBoolean},
        {MIXERCONTROL_CONTROLTYPE_CUSTOM, kValueNone},
        {0x20010006, kValueNone},  // just past stereo enhance
        {0x50030005, kValueNone},  // just past the equalizer
        {0x40020003, kValueNone},  // just past QSound pan
    };
    for (const KindCase& c : cases) {
        // std::hex prints a failing type in hex, so it can be matched against the constants above.
        EXPECT_EQ(static_cast<DWORD>(ValueKindForType(c.type)), c.kind) << std::hex << c.type;
    }
}

// The inputs are the control's type, flags, item count and its line's channel count. The expected
// results are the channels and items in valueDetails, the value count, and whether list-text
// buffers exist.
struct BufferCase {
    const char* what;
    DWORD type, flags, items, lineChannels;
    DWORD channels, detailItems, valueCount;
    bool listText;
};

// The expected value count is channels times detail items, with at least one item. A stereo
// multiple select with 3 items keeps 2 channels, so the count is 2 × 3 = 6. A uniform multiplexer
// with 5 items drops to 1 channel, so the count is 5. Without the multiple flag the items are
// ignored, giving 0 detail items and a count of 1.
TEST(MixerControlRecord, BuffersFollowChannelsAndItems) {
    const DWORD uniform = MIXERCONTROL_CONTROLF_UNIFORM, multiple = MIXERCONTROL_CONTROLF_MULTIPLE;
    const BufferCase cases[] = {
        {"stereo volume", MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 2, 2, 0, 2, false},
        {"uniform mute on a stereo line", MIXERCONTROL_CONTROLTYPE_MUTE, uniform, 0, 2, 1, 0, 1, false},
        {"mono volume", MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 1, 1, 0, 1, false},
        {"uniform multiplexer, 5 items", MIXERCONTROL_CONTROLTYPE_MUX, uniform | multiple, 5, 2, 1, 5, 5, true},
        {"stereo multiple select, 3 items", MIXERCONTROL_CONTROLTYPE_MIXER, multiple, 3, 2, 2, 3, 6, true},
        {"items without the multiple flag", MIXERCONTROL_CONTROLTYPE_MUX, uniform, 5, 2, 1, 0, 1, true},
        {"6-channel volume", MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 6, 6, 0, 6, false},
    };
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so nothing carries over between cases.
        MixerControlRecord record;
        // An arbitrary id, checked below to be copied into valueDetails.dwControlID.
        record.control.dwControlID = 42;
        record.control.dwControlType = c.type;
        record.control.fdwControl = c.flags;
        record.control.cMultipleItems = c.items;
        // PrepareBuffers gets the line's channel count. The uniform flag reduces it to one
        // channel, as the mute and multiplexer cases show.
        record.PrepareBuffers(c.lineChannels);
        EXPECT_EQ(record.valueCount, c.valueCount);
        EXPECT_EQ(record.values.size(), c.valueCount);
        EXPECT_EQ(record.valueDetails.dwControlID, 42u);
        EXPECT_EQ(record.valueDetails.cChannels, c.channels);
        EXPECT_EQ(record.valueDetails.cMultipleItems, c.detailItems);
        // 4 bytes is the size of one signed, unsigned or boolean detail struct.
        EXPECT_EQ(record.valueDetails.cbDetails, 4u);
        // paDetails must point at the record's own values vector, so that a device read lands in
        // the record.
        EXPECT_EQ(record.valueDetails.paDetails, record.values.data());
        EXPECT_EQ(record.HasListText(), c.listText);
        if (c.listText) {
            EXPECT_EQ(record.listText.size(), c.valueCount);
            // 72 is the size of MIXERCONTROLDETAILS_LISTTEXTA: two DWORD parameters and a
            // 64-character name.
            EXPECT_EQ(record.listDetails.cbDetails, 72u);
            EXPECT_EQ(record.listDetails.cChannels, c.channels);
            EXPECT_EQ(record.listDetails.paDetails, record.listText.data());
        } else {
            // Without list text, listDetails stays zero-initialised. A cbStruct of 0 is what shows
            // that.
            EXPECT_EQ(record.listDetails.cbStruct, 0u) << "all zero";
            EXPECT_EQ(record.listDetails.paDetails, nullptr);
        }
    }
}

// A type that no family covers gets kind none, no values and a null paDetails.
TEST(MixerControlRecord, UnknownTypesGetNoBuffers) {
    MixerControlRecord record;
    record.control.dwControlType = 0x0F000000;
    record.PrepareBuffers(2);
    EXPECT_EQ(record.kind, kValueNone);
    EXPECT_FALSE(record.HasValues());
    EXPECT_EQ(record.valueDetails.paDetails, nullptr);
}

// The details structs hold raw pointers into the record's vectors. After a move, both pointers
// must match the buffers of the record that was moved into.
TEST(MixerControlRecord, MovingKeepsTheDetailsPointingAtTheRecordsBuffers) {
    MixerControlRecord record;
    record.control.dwControlType = MIXERCONTROL_CONTROLTYPE_MUX;
    // Uniform with 4 items on a stereo line: one channel, 4 values and list text, so both details
    // structs have a buffer to check.
    record.control.fdwControl = MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE;
    record.control.cMultipleItems = 4;
    record.PrepareBuffers(2);
    MixerControlRecord moved(std::move(record));
    EXPECT_EQ(moved.valueDetails.paDetails, moved.values.data());
    EXPECT_EQ(moved.listDetails.paDetails, moved.listText.data());
}

}  // namespace
