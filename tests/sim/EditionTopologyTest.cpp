// The editions' mixer devices as the pages, hot keys and stores of the panel and
// the applet address them: every assumption is a row, read through the mixer interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "sim/SimMixer.h"
#include "sim/TestTopologies.h"
#include "tests/sim/MixerProbe.h"

namespace {

using sim::Edition;
using simtest::MixerProbe;

// Supplies the test-name suffix for each instantiated edition; any value without a case yields
// "None".
const char* EditionName(Edition edition) {
    switch (edition) {
    case Edition::Quintor: return "Quintor";
    case Edition::Brava: return "Brava";
    case Edition::Legacy: return "Legacy";
    default: return "None";
    }
}

// Each character is cast to unsigned char first, because std::toupper only accepts values
// representable as unsigned char (or EOF).
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// What each edition's device must look like as a whole.
struct Shape {
    Edition edition;
    const char* name;
    WORD manufacturerId;
    WORD productId;
    DWORD playbackSources;  // hot-key slots, Sources page, applet: exactly 7
    DWORD recordSources;    // record template 117 (5) or 123 (6); applet: exactly 5
    int spdifSource;        // first playback source of component type 0x1000 (Digital page), -1: none needed
};

// gtest calls this to print a parameter, so a failing case shows the device name instead of raw
// bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// Each row instantiates the whole suite once. The Legacy row sets spdifSource to -1, so its
// digital-page test is skipped.
const Shape kShapes[] = {
    {Edition::Quintor, "Quintor 5.1+", 1, 104, 12, 6, 11},
    {Edition::Brava, "Vox Brava 1024", 1, 104, 9, 5, 8},
    {Edition::Legacy, "Crystal SoundFusion(tm)", 132, 23, 7, 5, -1},
};

// A volume and a mute control of a playback line (destination 0; source -1 is the
// destination itself), at the control indexes its users address.
struct VolumeMute {
    Edition edition;
    int source;
    DWORD volumeIndex;
    DWORD muteIndex;
    // Passed to SCOPED_TRACE, so a failure names the page or hot key that depends on this row.
    const char* user;
};

// Rows are filtered by edition inside each test. The Legacy rows for sources 1 and 2 reverse the
// order, putting mute at index 0 and volume at index 1.
const VolumeMute kVolumeMutes[] = {
    {Edition::Quintor, -1, 0, 1, "hot-key slot 0 (Master)"},
    {Edition::Quintor, 1, 0, 1, "hot-key slot 1 (Front)"},
    {Edition::Quintor, 2, 0, 1, "hot-key slot 2 (Rear)"},
    {Edition::Quintor, 3, 0, 1, "hot-key slot 3"},
    {Edition::Quintor, 4, 0, 1, "hot-key slot 4"},
    {Edition::Quintor, 5, 0, 1, "hot-key slot 5 (Phones)"},
    {Edition::Quintor, 0, 0, 1, "hot-key slot 6, Sources column 0 (Wave)"},
    {Edition::Quintor, 10, 0, 1, "hot-key slot 7, Sources column 1 (Synth)"},
    {Edition::Quintor, 9, 0, 1, "hot-key slot 8, Sources column 2 (Aux)"},
    {Edition::Quintor, 6, 0, 1, "hot-key slot 9, Sources column 3 (CD)"},
    {Edition::Quintor, 8, 0, 1, "hot-key slot 10, Sources column 4 (Line)"},
    {Edition::Quintor, 7, 2, 3, "hot-key slot 11, Sources column 5 (Mic)"},
    {Edition::Quintor, 11, 0, 1, "hot-key slot 12, Sources column 6"},
    {Edition::Brava, -1, 0, 1, "hot-key slot 0 (Master)"},
    {Edition::Brava, 1, 0, 1, "hot-key slot 1 (Front)"},
    {Edition::Brava, 2, 0, 1, "hot-key slot 2 (Rear)"},
    {Edition::Brava, 0, 0, 1, "hot-key slot 3 (Wave)"},
    {Edition::Brava, 3, 0, 1, "hot-key slot 4 (CD)"},
    {Edition::Brava, 5, 0, 1, "hot-key slot 5 (Line)"},
    {Edition::Brava, 6, 0, 1, "hot-key slot 6 (Aux)"},
    {Edition::Brava, 7, 0, 1, "hot-key slot 7 (Synth)"},
    {Edition::Brava, 4, 2, 3, "hot-key slot 8 (Mic)"},
    {Edition::Brava, 8, 0, 1, "hot-key slot 9"},
    {Edition::Legacy, -1, 0, 1, "applet column 0, hot keys 0-2"},
    {Edition::Legacy, 0, 0, 1, "applet column 1, hot keys 3-5"},
    {Edition::Legacy, 1, 1, 0, "applet column 2, hot key 6"},
    {Edition::Legacy, 2, 1, 0, "applet column 3, hot key 7"},
    {Edition::Legacy, 3, 0, 1, "applet column 4, hot key 8"},
    {Edition::Legacy, 4, 0, 1, "applet column 5, hot key 10"},
    {Edition::Legacy, 5, 0, 1, "applet column 6, hot key 9"},
    {Edition::Legacy, 6, 0, 1, "applet column 7, hot key 11"},
};

// On/off switches at fixed places, some with fixed ids (0: any id).
struct Switch {
    Edition edition;
    DWORD destination;
    int source;
    DWORD index;
    DWORD controlId;
    const char* user;
};

// The microphone boost on both 5.1-capable editions must carry id 14, while the record-page boost
// only needs to be control 0 of record source 2.
const Switch kSwitches[] = {
    {Edition::Quintor, 0, 7, 1, 14, "microphone boost: hot key 22, Sources page boost"},
    {Edition::Quintor, 1, 2, 0, 0, "record page boost: control 0 of the microphone source"},
    {Edition::Brava, 0, 4, 1, 14, "microphone boost: hot key 22, playback page boost switch"},
    {Edition::Brava, 1, 2, 0, 0, "record page boost: control 0 of the microphone source"},
    {Edition::Legacy, 0, 6, 2, 0, "applet boost switch, hot key 13"},
    {Edition::Legacy, 1, 3, 1, 0, "applet record boost: control 1 of source 3"},
    {Edition::Legacy, 0, -1, 3, 1, "speaker switch: quad"},
    {Edition::Legacy, 0, -1, 4, 2, "speaker switch: headphones"},
    {Edition::Legacy, 0, -1, 5, 2065, "switch the applet hides"},
    {Edition::Legacy, 0, -1, 6, 2072, "switch the applet hides"},
};

// The program's playback page: the first line of each wanted component type
// (destination first, then sources in order) that no earlier column took; the
// 5.1 layout never takes line id 0. Every column must find a line.
struct PlaybackColumns {
    Edition edition;
    std::vector<DWORD> wanted;
    bool skipLineIdZero;
};

const DWORD kSpeakers = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
const DWORD kWaveOut = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;

// Legacy has no row here, so its playback-column test checks nothing. Because Quintor skips line
// id 0, it needs five wave-out lines other than the Wave line.
const PlaybackColumns kPlaybackColumns[] = {
    {Edition::Quintor, {kSpeakers, kWaveOut, kWaveOut, kWaveOut, kWaveOut, kWaveOut}, true},
    {Edition::Brava,
     {kSpeakers, kWaveOut, kWaveOut, kWaveOut, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC,
      MIXERLINE_COMPONENTTYPE_SRC_LINE, MIXERLINE_COMPONENTTYPE_SRC_ANALOG,
      MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE},
     false},
};

// The program's record page: column i wants the first record source of this type.
const DWORD kRecordColumnTypes[] = {
    MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERLINE_COMPONENTTYPE_SRC_ANALOG,
    MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC,
    MIXERLINE_COMPONENTTYPE_SRC_LINE, MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED,
};

// Each test installs only the parameter's edition device and addresses it as device index 0.
class EditionTopology : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        // Reinstalled for every test, so switch writes made by one test do not carry into the
        // next.
        sim::InstallDevices(sim::EditionDevices(GetParam().edition));
        ASSERT_EQ(sim::SimulatedMixerApi().GetNumDevs(), 1u);
    }
    MixerProbe probe_{0u};
};

TEST_P(EditionTopology, DeviceHasTheEditionsNameIdsAndLineCounts) {
    const Shape& shape = GetParam();
    MIXERCAPSA caps{};
    ASSERT_EQ(sim::SimulatedMixerApi().GetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, shape.name);
    EXPECT_EQ(caps.wMid, shape.manufacturerId);
    EXPECT_EQ(caps.wPid, shape.productId);
    // Exactly two destinations: 0 is playback and 1 is record, the numbering every Line(d, s) call
    // below relies on.
    ASSERT_EQ(caps.cDestinations, 2u);

    MIXERLINEA playback = probe_.Line(0, -1);
    MIXERLINEA record = probe_.Line(1, -1);
    EXPECT_EQ(playback.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    // Names are compared in upper case, so "Volume" or "VOLUME" anywhere in the name both match.
    EXPECT_NE(Upper(playback.szName).find("VOLUME"), std::string::npos) << "generic page: playback destination";
    EXPECT_NE(Upper(record.szName).find("RECORD"), std::string::npos) << "generic page: recording destination";
    EXPECT_EQ(playback.cConnections, shape.playbackSources);
    EXPECT_EQ(record.cConnections, shape.recordSources);
}

TEST_P(EditionTopology, VolumesAndMutesSitAtTheIndexesTheirUsersAddress) {
    for (const VolumeMute& row : kVolumeMutes) {
        if (row.edition != GetParam().edition) continue;
        SCOPED_TRACE(row.user);
        MIXERLINEA line = probe_.Line(0, row.source);
        // The test treats a zero cbStruct as the line not being found, and stops before asking for
        // its controls.
        ASSERT_NE(line.cbStruct, 0u);
        std::vector<MIXERCONTROLA> controls = probe_.Controls(line);
        // Guards both indexes before they are used, so a short control list fails here instead of
        // reading past the end.
        ASSERT_GT(controls.size(), std::max(row.volumeIndex, row.muteIndex));
        EXPECT_EQ(controls[row.volumeIndex].dwControlType, static_cast<DWORD>(MIXERCONTROL_CONTROLTYPE_VOLUME));
        EXPECT_EQ(controls[row.muteIndex].dwControlType, static_cast<DWORD>(MIXERCONTROL_CONTROLTYPE_MUTE));
    }
}

TEST_P(EditionTopology, SwitchesSitAtTheirIndexesWithTheirIds) {
    for (const Switch& row : kSwitches) {
        if (row.edition != GetParam().edition) continue;
        SCOPED_TRACE(row.user);
        std::vector<MIXERCONTROLA> controls = probe_.Controls(probe_.Line(row.destination, row.source));
        ASSERT_GT(controls.size(), row.index);
        const MIXERCONTROLA& control = controls[row.index];
        EXPECT_EQ(control.dwControlType, static_cast<DWORD>(MIXERCONTROL_CONTROLTYPE_ONOFF));
        // A uniform control holds one value for all channels, which is why the write and the read
        // below each use one channel.
        EXPECT_TRUE(control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) << "one channel, one value";
        if (row.controlId != 0) {
            EXPECT_EQ(control.dwControlID, row.controlId);
        }
        std::vector<LONG> value;
        // Writing 1 and reading it back checks that the switch really stores its value.
        EXPECT_EQ(probe_.Write(control, 1, {1}), MMSYSERR_NOERROR);
        ASSERT_EQ(probe_.Read(control, 1, value), MMSYSERR_NOERROR);
        EXPECT_EQ(value, std::vector<LONG>{1});
    }
}

TEST_P(EditionTopology, DigitalPageFindsTheSpdifInputWithVolumeAndMute) {
    const Shape& shape = GetParam();
    if (shape.spdifSource < 0) GTEST_SKIP() << "the applet's digital page does not use the mixer";
    MIXERLINEA playback = probe_.Line(0, -1);
    int found = -1;
    // Scans playback sources in order and stops at the first of type SRC_UNDEFINED (0x1000).
    for (DWORD s = 0; s < playback.cConnections && found < 0; ++s)
        if (probe_.Line(0, static_cast<int>(s)).dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED)
            found = static_cast<int>(s);
    // The first match must be exactly at spdifSource, so an earlier source of the same type would
    // move the Digital page to the wrong line.
    ASSERT_EQ(found, shape.spdifSource);
    std::set<DWORD> types;
    for (const MIXERCONTROLA& control : probe_.Controls(probe_.Line(0, found))) types.insert(control.dwControlType);
    EXPECT_TRUE(types.count(MIXERCONTROL_CONTROLTYPE_VOLUME));
    EXPECT_TRUE(types.count(MIXERCONTROL_CONTROLTYPE_MUTE));
}

TEST_P(EditionTopology, PlaybackPageColumnsAllFindALine) {
    for (const PlaybackColumns& layout : kPlaybackColumns) {
        if (layout.edition != GetParam().edition) continue;
        MIXERLINEA playback = probe_.Line(0, -1);
        std::vector<DWORD> taken;
        for (DWORD wanted : layout.wanted) {
            bool bound = false;
            // s starts at -1, so the destination itself is tried before the sources. For Brava,
            // the speakers destination takes column 0, and wave-out sources take the next three
            // columns because each line id already taken is skipped.
            for (int s = -1; s < static_cast<int>(playback.cConnections) && !bound; ++s) {
                MIXERLINEA line = probe_.Line(0, s);
                if (line.dwComponentType != wanted) continue;
                if (layout.skipLineIdZero && line.dwLineID == 0) continue;
                if (std::find(taken.begin(), taken.end(), line.dwLineID) != taken.end()) continue;
                taken.push_back(line.dwLineID);
                bound = true;
            }
            // taken.size() counts the columns bound so far; it equals this column's index only
            // while no earlier column failed.
            EXPECT_TRUE(bound) << "column " << taken.size() << " wants component type " << wanted;
        }
    }
    // Checks that the line the 5.1 skip rule discards really is the Wave source, so the skip rule
    // is exercised.
    if (GetParam().edition == Edition::Quintor) {
        MIXERLINEA wave = probe_.Line(0, 0);
        EXPECT_EQ(wave.dwLineID, 0u) << "the Wave line is the one the 5.1 playback page skips";
        EXPECT_EQ(wave.dwComponentType, kWaveOut);
    }
}

TEST_P(EditionTopology, RecordingMultiplexerNamesItsSourcesAndSelectsOne) {
    MIXERLINEA record = probe_.Line(1, -1);
    std::vector<MIXERCONTROLA> controls = probe_.Controls(record);
    ASSERT_FALSE(controls.empty());
    const MIXERCONTROLA& mux = controls[0];
    ASSERT_EQ(mux.dwControlType, static_cast<DWORD>(MIXERCONTROL_CONTROLTYPE_MUX));
    EXPECT_TRUE(mux.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE);
    // Items must match the record sources one to one, since hot keys select mux items by index.
    ASSERT_EQ(mux.cMultipleItems, record.cConnections) << "hot keys select items 0 to 4";

    std::vector<std::string> sourceNames;
    for (DWORD s = 0; s < record.cConnections; ++s) sourceNames.push_back(probe_.Line(1, static_cast<int>(s)).szName);
    // Item names, in order, must equal the record sources' names in source order.
    EXPECT_EQ(probe_.ItemNames(mux), sourceNames);

    std::vector<LONG> selection;
    ASSERT_EQ(probe_.Read(mux, 1, selection), MMSYSERR_NOERROR);
    // Exactly one item is selected and every other item is 0, so no value outside 0 and 1 appears.
    EXPECT_EQ(std::count(selection.begin(), selection.end(), 1), 1);
    EXPECT_EQ(std::count(selection.begin(), selection.end(), 0), static_cast<long>(selection.size()) - 1);
}

TEST_P(EditionTopology, RecordColumnsFindTheirSourcesWithAVolumeFirst) {
    MIXERLINEA record = probe_.Line(1, -1);
    std::vector<DWORD> types;
    for (DWORD s = 0; s < record.cConnections; ++s) {
        MIXERLINEA source = probe_.Line(1, static_cast<int>(s));
        types.push_back(source.dwComponentType);
        std::vector<MIXERCONTROLA> controls = probe_.Controls(source);
        bool volumeFirst = !controls.empty() && controls[0].dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME;
        // On Quintor and Brava the record microphone has its boost switch as control 0, as the
        // kSwitches record-boost rows require, so it is exempt from the volume-first rule.
        bool micBoostFirst = source.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE &&
                             GetParam().edition != Edition::Legacy;
        // The applet takes control 0 of every record source as its level.
        if (!micBoostFirst) {
            EXPECT_TRUE(volumeFirst) << "record source " << s;
        }
    }
    // Legacy stops after the volume-first check above; the other editions also need every record
    // column's type present.
    if (GetParam().edition == Edition::Legacy) return;  // the applet goes by index, not by type
    // Column i only needs kRecordColumnTypes[i] somewhere among the sources, not at position i.
    // Brava's five columns check the first five types and Quintor's six check all six.
    for (DWORD column = 0; column < record.cConnections; ++column)
        EXPECT_NE(std::find(types.begin(), types.end(), kRecordColumnTypes[column]), types.end())
            << "record column " << column;
}

TEST_P(EditionTopology, ControlsKeepRealValueKindsBoundsAndUniqueIds) {
    std::set<DWORD> lineIds, controlIds;
    size_t lines = 0, controls = 0;
    // Visits every line of both destinations, the destination itself first (s = -1), and counts
    // lines and controls to compare with the distinct ids afterwards.
    for (DWORD d = 0; d < 2; ++d) {
        MIXERLINEA destination = probe_.Line(d, -1);
        for (int s = -1; s < static_cast<int>(destination.cConnections); ++s) {
            MIXERLINEA line = probe_.Line(d, s);
            ++lines;
            lineIds.insert(line.dwLineID);
            for (const MIXERCONTROLA& control : probe_.Controls(line)) {
                ++controls;
                controlIds.insert(control.dwControlID);
                SCOPED_TRACE(control.szName);
                bool uniform = control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM;
                std::vector<LONG> values;
                // A uniform control is read with one value; any other control is read with one
                // value per channel of its line.
                ASSERT_EQ(probe_.Read(control, uniform ? 1 : line.cChannels, values), MMSYSERR_NOERROR);
                switch (control.dwControlType) {
                case MIXERCONTROL_CONTROLTYPE_VOLUME:
                    EXPECT_EQ(control.Bounds.dwMinimum, 0u);
                    EXPECT_EQ(control.Bounds.dwMaximum, 65535u);
                    EXPECT_GT(control.Metrics.cSteps, 1u);
                    // The cast to DWORD turns a negative value into a large number, so it fails
                    // this bound check as well.
                    for (LONG v : values) EXPECT_LE(static_cast<DWORD>(v), 65535u);
                    break;
                case MIXERCONTROL_CONTROLTYPE_PEAKMETER:
                    EXPECT_EQ(control.Bounds.lMaximum, 32767);
                    for (LONG v : values) EXPECT_TRUE(v >= 0 && v <= 32767) << v;
                    break;
                case MIXERCONTROL_CONTROLTYPE_MUTE:
                case MIXERCONTROL_CONTROLTYPE_ONOFF:
                case MIXERCONTROL_CONTROLTYPE_MUX:
                    EXPECT_EQ(control.Bounds.dwMaximum, 1u);
                    for (LONG v : values) EXPECT_TRUE(v == 0 || v == 1) << v;
                    break;
                default:
                    // Any control type without a case fails the test, so adding a new kind of
                    // control to an edition needs a case here too.
                    ADD_FAILURE() << "unexpected control type " << control.dwControlType;
                }
            }
        }
    }
    // A set's size equals the count only when no id repeats, so this checks that line ids are
    // unique within the device, and the next check does the same for control ids.
    EXPECT_EQ(lineIds.size(), lines);
    EXPECT_EQ(controlIds.size(), controls);
}

// The name generator gives the instantiations the suffixes Quintor, Brava and Legacy instead of
// numbers.
INSTANTIATE_TEST_SUITE_P(Editions, EditionTopology, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return EditionName(info.param.edition); });

TEST(EditionSwitch, EnvironmentNamesTheEdition) {
    struct Case {
        const char* value;
        Edition edition;
    };
    // "Brava" with a capital letter must still select Brava. An empty value, an unknown name and
    // an unset variable must all give None.
    const Case cases[] = {
        {"quintor", Edition::Quintor}, {"brava", Edition::Brava}, {"legacy", Edition::Legacy},
        {"Brava", Edition::Brava},     {"", Edition::None},        {"sb16", Edition::None},
        {nullptr, Edition::None},
    };
    for (const Case& c : cases) {
        SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", c.value);
        EXPECT_EQ(sim::EditionFromEnvironment(), c.edition) << (c.value ? c.value : "(unset)");
        // Each known edition yields exactly one device and None yields none.
        EXPECT_EQ(sim::EditionDevices(c.edition).size(), c.edition == Edition::None ? 0u : 1u);
    }
    // Unsets the variable so later tests in the same process see no edition named.
    SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", nullptr);
}

// The test devices offer what their header promises to the mixer model's tests.
TEST(TestTopology, OffersHiddenLinesTwinsAndALetterCaseVariant) {
    sim::InstallDevices(sim::TestDevices());
    IMixerApi& api = sim::SimulatedMixerApi();
    const char* names[] = {sim::kTestMixerName, sim::kTwinMixerName, sim::kTwinMixerName,
                           sim::kLowerCaseTestMixerName};
    // Four devices in a fixed order: the test mixer, two twins with the same name, and the
    // letter-case variant.
    ASSERT_EQ(api.GetNumDevs(), 4u);
    WORD twinManufacturers[2] = {};
    for (UINT i = 0; i < 4; ++i) {
        MIXERCAPSA caps{};
        ASSERT_EQ(api.GetDevCaps(i, &caps, sizeof caps), MMSYSERR_NOERROR);
        EXPECT_STREQ(caps.szPname, names[i]);
        // Records the manufacturer id of devices 1 and 2, the two twins, which share a name.
        if (i == 1 || i == 2) twinManufacturers[i - 1] = caps.wMid;
    }
    EXPECT_NE(twinManufacturers[0], twinManufacturers[1]) << "the twins can be told apart";

    MixerProbe probe(0u);
    MIXERLINEA hiddenSource = probe.Line(0, 1);
    MIXERLINEA hiddenDestination = probe.Line(1, -1);
    // Hidden lines carry the short name "NA"; the hidden source must still have controls, and the
    // hidden destination still has two sources.
    EXPECT_STREQ(hiddenSource.szShortName, "NA");
    EXPECT_STREQ(hiddenDestination.szShortName, "NA");
    EXPECT_EQ(hiddenDestination.cConnections, 2u);
    EXPECT_GT(probe.Controls(hiddenSource).size(), 0u);
    MIXERLINEA mic = probe.Line(0, 2);
    // Source 2 of destination 0 is the mono microphone line the fixture in the card behaviour
    // tests also uses.
    EXPECT_EQ(mic.cChannels, 1u) << "a mono line for the pair forms";
    std::vector<MIXERCONTROLA> odd = probe.Controls(probe.Line(0, 3));
    ASSERT_EQ(odd.size(), 2u);
    // Source 3 holds the odd controls: a fader whose minimum equals its maximum, followed by a
    // custom control.
    EXPECT_EQ(odd[0].Bounds.lMinimum, odd[0].Bounds.lMaximum) << "a fader with equal bounds";
    EXPECT_EQ(odd[1].dwControlType, static_cast<DWORD>(MIXERCONTROL_CONTROLTYPE_CUSTOM));
    // The first control of destination 2 is the five-item multiplexer whose list text the card
    // behaviour tests read.
    EXPECT_EQ(probe.Controls(probe.Line(2, -1)).at(0).cMultipleItems, 5u);
}

}  // namespace
