// simcard: plays "another program" on the machine's simulated card. It lists
// and sets mixer controls, switches the signal at the S/PDIF input and the
// card's capabilities, sets the echo cancellation mode as a control panel
// does, makes the card's driver refuse requests of every program on it, and
// resets the card; `list` also shows the driver's equalizer and the sample
// set the synthesizer loaded, and how often the card wrote its state back to
// the registry. `echo on` makes the card post a change message for every
// write of a control, also one that changes nothing, as some drivers do. A
// running control panel on the same card sees every change at once.
//
//   simcard [--card quintor|brava|legacy] list
//   simcard [--card ...] set <control-id | control name | line/control name> <value>...
//   simcard [--card ...] spdif-signal on [rate] [copyright] [pre-emphasis] | off
//   simcard [--card ...] caps [quad on|off] [synth newer|older]
//   simcard [--card ...] aec 0|1|2
//   simcard [--card ...] refuse <request> [n] | off
//   simcard [--card ...] echo on|off
//   simcard [--card ...] reset
//
// The card is the one BRAVA_SIMULATED_CARD names unless --card says otherwise
// (the 5.1 card when neither does). Exit code 0 done, 1 refused, 2 usage.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/AecStore.h"
#include "driver/DeviceDiscovery.h"
#include "driver/PropertyChannel.h"
#include "driver/legacy/LegacyChannel.h"
#include "driver/legacy/LegacySettings.h"
#include "mixer/MixerRecords.h"
#include "sim/SharedCard.h"
#include "sim/SimCard.h"
#include "sim/SimDriver.h"
#include "sim/SimLegacy.h"
#include "sim/SimMixer.h"

namespace {

// These are the process exit codes. Any command function that returns kUsage makes main print the
// usage text before exiting.
constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

// Holds one mixer control as ReadControls collects it, with the long and short names of its line.
// Set expects channels times items values for it.
struct Control {
    MIXERCONTROLA description;
    std::string lineName;
    std::string lineShortName;
    DWORD channels;  // value channels: 1 for uniform controls
};

// Each char goes through unsigned char first, so bytes above 127 never reach tolower as negative
// values. Letters are folded to lower case in a copy.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every control of the card's mixer device, read through the mixer interface
// as any program reads it.
std::vector<Control> ReadControls(IMixerApi& api, std::string& deviceName) {
    std::vector<Control> controls;
    MIXERCAPSA caps{};
    // Only mixer device 0 is read. With no device, or when its caps cannot be had, the list is
    // empty, and List reports that as a card without a mixer device.
    if (api.GetNumDevs() == 0 || api.GetDevCaps(0, &caps, sizeof caps) != MMSYSERR_NOERROR) return controls;
    deviceName = MixerName(caps.szPname);
    // Fetches every control of a line in one request, into a buffer sized by cControls. A line
    // without controls, or a failed query, adds nothing.
    auto addLine = [&](MIXERLINEA& line) {
        if (line.cControls == 0) return;
        std::vector<MIXERCONTROLA> found(line.cControls);
        MIXERLINECONTROLSA request{};
        request.cbStruct = sizeof request;
        request.dwLineID = line.dwLineID;
        request.cControls = line.cControls;
        request.cbmxctrl = sizeof(MIXERCONTROLA);
        request.pamxctrl = found.data();
        if (api.GetLineControls(nullptr, &request, MIXER_OBJECTF_MIXER | MIXER_GETLINECONTROLSF_ALL) !=
            MMSYSERR_NOERROR)
            return;
        for (const MIXERCONTROLA& control : found) {
            const bool uniform = (control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) != 0;
            // A uniform control carries one value for all channels; any other control carries one
            // value per channel of its line.
            controls.push_back({control, MixerName(line.szName), MixerName(line.szShortName), uniform ? 1 : line.cChannels});
        }
    };
    // Each destination is read first, followed by its sources, so controls come grouped by line in
    // device order. FindControl's first match relies on this order, and List prints a line header
    // whenever the line name changes.
    for (DWORD d = 0; d < caps.cDestinations; ++d) {
        MIXERLINEA destination{};
        destination.cbStruct = sizeof destination;
        destination.dwDestination = d;
        if (api.GetLineInfo(nullptr, &destination, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_DESTINATION) !=
            MMSYSERR_NOERROR)
            continue;
        addLine(destination);
        for (DWORD s = 0; s < destination.cConnections; ++s) {
            MIXERLINEA source{};
            source.cbStruct = sizeof source;
            source.dwDestination = d;
            source.dwSource = s;
            // A source whose info cannot be read is skipped, and its sibling sources are still
            // read.
            if (api.GetLineInfo(nullptr, &source, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_SOURCE) ==
                MMSYSERR_NOERROR)
                addLine(source);
        }
    }
    return controls;
}

// List shows meters by name only and reads no values for them.
bool IsMeter(const MIXERCONTROLA& control) {
    return (control.dwControlType & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_METER;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

// The result lives in a static buffer that the next call overwrites, so use each result before
// calling again. 11, 12 and 13 in the last two digits take "th": 112 gives 112th, 22 gives 22nd,
// 101 gives 101st.
const char* Ordinal(DWORD n) {
    // 16 bytes hold any 32-bit count (ten digits), a two-letter suffix and the terminator.
    static char text[16];
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th"
                         : n % 10 == 1                     ? "st"
                         : n % 10 == 2                     ? "nd"
                         : n % 10 == 3                     ? "rd"
                                                           : "th";
    std::snprintf(text, sizeof text, "%lu%s", static_cast<unsigned long>(n), suffix);
    return text;
}

// Prints one line per rule. A command of 0 means any command and an nth of 0 means every matching
// request. The status is shown only when it differs from SF_STATUS_PENDING.
void PrintRefusal(DWORD request, DWORD command, DWORD nth, DWORD status) {
    std::printf("  refused: 0x%lX", static_cast<unsigned long>(request));
    if (command != 0) std::printf(" command 0x%lX", static_cast<unsigned long>(command));
    if (nth != 0)
        std::printf(", the %s request only", Ordinal(nth));
    else
        std::printf(", every request");
    if (status != SF_STATUS_PENDING) std::printf(" (status %lu)", static_cast<unsigned long>(status));
    std::printf("\n");
}

// Names a legacy output route code with a number in brackets after it. Codes not listed here print
// as unknown.
const char* RouteName(DWORD code) {
    switch (code) {
    case 0: return "none";
    case 3: return "s/pdif input (1)";
    case 0x1000: return "mix (2)";
    case 0x1002: return "0x1002 (3)";
    case 0x1001: return "0x1001 (4)";
    case 0x1003: return "0x1003 (5)";
    default: return "unknown";
    }
}

void PrintLegacyDriver() {
    // The fields are copied once, so every printed line comes from the same snapshot of the legacy
    // driver.
    const sim::SharedLegacyFields state = sim::LegacyDriverState();
    std::printf("driver: legacy VxD driver (VODEDUV3.VXD, cwgmsg.vxd), instance %lu\n",
                static_cast<unsigned long>(state.instance));
    std::printf("  wavetable hardware %s; hardware voices %lu (minimum %lu)\n", OnOff(state.wavetableHardware != 0),
                static_cast<unsigned long>(state.hwVoices), static_cast<unsigned long>(state.hwMinimum));
    std::printf("  s/pdif input signal: %s", OnOff(state.signalPresent != 0));
    if (state.signalPresent)
        std::printf(" (%lu Hz, copyright %s, pre-emphasis %s)", static_cast<unsigned long>(state.signalRate),
                    OnOff(state.signalCopyright != 0), OnOff(state.signalPreEmphasis != 0));
    std::printf("\n  s/pdif input: routed %s, autosense %s, levels %lu %lu\n", OnOff(state.inputRouted != 0),
                OnOff(state.autosense != 0), static_cast<unsigned long>(state.volumeLeft),
                static_cast<unsigned long>(state.volumeRight));
    std::printf("  s/pdif output: route %s, copy permitted %lu, pre-emphasis %lu\n", RouteName(state.outputRoute),
                static_cast<unsigned long>(state.copyPermitted), static_cast<unsigned long>(state.preEmphasis));
    std::printf("  stereo enhancement %s, echo cancellation mode %lu, speaker configuration 0x%08lX\n",
                OnOff(state.stereoEnhancement != 0), static_cast<unsigned long>(state.aecMode),
                static_cast<unsigned long>(state.speakerConfig));
    std::printf("  equalizer %s, %lu bands, gains", OnOff(state.eqEnabled != 0),
                static_cast<unsigned long>(state.eqBandCount));
    // The loop stops at kLegacyBands, so a stored band count above the array's size prints no more
    // gains than the array holds.
    for (DWORD band = 0; band < state.eqBandCount && band < sim::kLegacyBands; ++band)
        std::printf(" %ld", static_cast<long>(state.eqGain[band]));
    std::printf("\n  sample image %s (loaded %lu times)\n", state.sampleImage ? "resident" : "not resident",
                static_cast<unsigned long>(state.sampleImageLoads));
    // Legacy rules match on the code alone, so 0 is passed as the command and none is printed.
    for (const sim::SharedRefusal& rule : sim::LegacyRefusals()) PrintRefusal(rule.code, 0, rule.nth, rule.status);
}

void PrintDriver(sim::Edition edition) {
    // The legacy card has its own driver fields and is printed apart. Every other edition shows
    // the WDM driver's state, its S/PDIF input signal and its capabilities.
    if (edition == sim::Edition::Legacy) {
        PrintLegacyDriver();
        return;
    }
    const sim::DriverState state = sim::CurrentDriverState();
    const sim::SpdifInputSignal signal = sim::SpdifInput();
    const sim::DriverCapabilities caps = sim::CurrentDriverCapabilities();
    // Only the three node values named here have a name; every other value, 0 included, prints as
    // none.
    const char* output = state.outputSourceNode == 0x1000 ? "mix"
                         : state.outputSourceNode == 3    ? "s/pdif input"
                         : state.outputSourceNode == 4    ? "dvd"
                                                          : "none";
    std::printf("driver: %s\n", state.present ? "present" : "none (no WDM driver)");
    std::printf("  capabilities: quad %s, six-channel %s, synthesizer %s\n", OnOff(caps.quad),
                OnOff(state.sixChannel != 0), caps.newerSynth ? "newer" : "older");
    std::printf("  s/pdif input signal: %s", OnOff(signal.present));
    if (signal.present)
        std::printf(" (%lu Hz, copyright %s, pre-emphasis %s)", static_cast<unsigned long>(signal.sampleRate),
                    OnOff(signal.copyright), OnOff(signal.preEmphasis));
    std::printf("\n  s/pdif input: routed %s, autosense %s; output source: %s; copy permission %lu, "
                "pre-emphasis %lu\n",
                OnOff(state.inputRouted), OnOff(state.autosense), output,
                static_cast<unsigned long>(state.copyPermission), static_cast<unsigned long>(state.preEmphasis));
    std::printf("  stereo expansion %s, echo cancellation mode %lu, speaker configuration 0x%08lX\n",
                OnOff(state.stereoExpansion), static_cast<unsigned long>(state.aecMode),
                static_cast<unsigned long>(state.speakerConfig));
    std::printf("  hardware voices %lu (%lu to %lu), sample set resident %s\n",
                static_cast<unsigned long>(state.hwVoices), static_cast<unsigned long>(state.hwMinimum),
                static_cast<unsigned long>(state.hwMaximum), OnOff(state.sampleResident));
    // An empty sample set name stands for the driver's default set.
    std::printf("  sample set: %s (loaded %lu times)\n",
                state.sampleSet[0] == '\0' ? "the driver's default set" : state.sampleSet,
                static_cast<unsigned long>(state.sampleSetLoads));
    // The band loops stop at kDriverEqBands, while the header line still prints the stored band
    // count.
    const DWORD bands = std::min<DWORD>(state.eqBandCount, sim::kDriverEqBands);
    std::printf("  equalizer %s, %lu bands (reloaded %lu times)\n    gains", OnOff(state.eqEnabled),
                static_cast<unsigned long>(state.eqBandCount), static_cast<unsigned long>(state.eqReloads));
    for (DWORD band = 0; band < bands; ++band) std::printf(" %d", static_cast<int>(state.eqGains[band]));
    std::printf("\n    frequencies");
    for (DWORD band = 0; band < bands; ++band) std::printf(" %u", static_cast<unsigned>(state.eqFrequencies[band]));
    std::printf("\n    bandwidths");
    for (DWORD band = 0; band < bands; ++band) std::printf(" %u", static_cast<unsigned>(state.eqBandwidths[band]));
    std::printf("\n");
    for (const sim::DriverRefusal& rule : sim::DriverRefusals())
        PrintRefusal(rule.code, rule.command, rule.nth, rule.status);
}

int List(IMixerApi& api, sim::Edition edition) {
    std::string deviceName;
    std::vector<Control> controls = ReadControls(api, deviceName);
    // A card without controls is refused before anything else is printed, so the driver part is
    // not shown either.
    if (controls.empty()) {
        std::fprintf(stderr, "simcard: the card has no mixer device\n");
        return kRefused;
    }
    std::printf("mixer device \"%s\"\n", deviceName.c_str());
    std::string line;
    for (const Control& control : controls) {
        if (control.lineName != line) {
            line = control.lineName;
            std::printf("  %s\n", line.c_str());
        }
        std::printf("    %4lu  %-24s", static_cast<unsigned long>(control.description.dwControlID),
                    MixerName(control.description.szName).c_str());
        if (IsMeter(control.description)) {
            std::printf(" (meter)\n");
            continue;
        }
        // Values come from the simulated card's own store for device 0, not through the mixer
        // interface.
        for (LONG value : sim::ControlValues(0, control.description.dwControlID)) std::printf(" %ld", value);
        std::printf("\n");
    }
    PrintDriver(edition);
    std::printf("card: echo %s\n", OnOff(sim::ChangeEcho()));
    // The counters are read under the card's lock, so dirty and writeBacks come from the same
    // moment. Without a mapping this line is left out.
    if (sim::SharedCard* card = sim::SharedCard::Get()) {
        sim::SharedCard::Lock lock(card);
        std::printf("card: state written back %lu times since the card was mapped, changes waiting: %s\n",
                    static_cast<unsigned long>(card->Memory().writeBacks), card->Memory().dirty != 0 ? "yes" : "no");
    }
    return kDone;
}

// Base 0 accepts decimal, 0x hex and leading-0 octal, and the whole text must be a number. The
// range covers both LONG and DWORD: 4294967295 is kept as its bit pattern (LONG -1), and
// 0x80000000 becomes -2147483648.
bool ParseNumber(const char* text, LONG& value) {
    errno = 0;
    char* end = nullptr;
    long long number = std::strtoll(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || number < -2147483648LL || number > 4294967295LL) return false;
    value = static_cast<LONG>(static_cast<DWORD>(number));
    return true;
}

// A control by id, by its name, or by "line/control" (line long or short
// name); names in any letter case. The first match in the device's order.
const Control* FindControl(const std::vector<Control>& controls, const std::string& name) {
    LONG id = 0;
    // Text that parses as a number is looked up as an id only, never as a name. A control whose
    // name is a number can still be reached as line/name.
    if (ParseNumber(name.c_str(), id)) {
        for (const Control& control : controls)
            if (control.description.dwControlID == static_cast<DWORD>(id)) return &control;
        return nullptr;
    }
    // The last slash splits the line name from the control name, so a line name may contain
    // slashes but a control name cannot. Without a slash, the line is not checked.
    const size_t slash = name.rfind('/');
    const std::string lineName = slash == std::string::npos ? "" : Lower(name.substr(0, slash));
    const std::string controlName = Lower(slash == std::string::npos ? name : name.substr(slash + 1));
    for (const Control& control : controls) {
        if (Lower(MixerName(control.description.szName)) != controlName) continue;
        // The line matches when either its long or its short name equals the given line name.
        if (!lineName.empty() && Lower(control.lineName) != lineName && Lower(control.lineShortName) != lineName)
            continue;
        return &control;
    }
    return nullptr;
}

int Set(IMixerApi& api, int argc, char** argv) {
    // Set needs a control and at least one value.
    if (argc < 2) return kUsage;
    std::string deviceName;
    std::vector<Control> controls = ReadControls(api, deviceName);
    const Control* control = FindControl(controls, argv[0]);
    if (control == nullptr) {
        std::fprintf(stderr, "simcard: no control \"%s\" on the card\n", argv[0]);
        return kRefused;
    }
    std::vector<LONG> values;
    for (int i = 1; i < argc; ++i) {
        LONG value = 0;
        if (!ParseNumber(argv[i], value)) {
            std::fprintf(stderr, "simcard: \"%s\" is not a number\n", argv[i]);
            return kUsage;
        }
        values.push_back(value);
    }
    // An item control holds channels times cMultipleItems values, and one that reports 0 items
    // counts as one item. For example, a stereo volume has 2 x 1 = 2 values, and a uniform list of
    // 4 items has 1 x 4.
    const DWORD items = (control->description.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE)
                            ? control->description.cMultipleItems
                            : 1;
    const size_t count = static_cast<size_t>(control->channels) * (items == 0 ? 1 : items);
    // One value stands for every channel of a control without items.
    if (values.size() == 1 && items == 1) values.assign(count, values.front());
    if (values.size() != count) {
        std::fprintf(stderr, "simcard: \"%s\" takes %zu values\n", MixerName(control->description.szName).c_str(), count);
        return kUsage;
    }
    // The values go to device 0 through the card's outside write path, and the card may reject
    // them.
    if (!sim::SetControlFromOutside(0, control->description.dwControlID, values)) {
        std::fprintf(stderr, "simcard: the card refused the values for \"%s\"\n", MixerName(control->description.szName).c_str());
        return kRefused;
    }
    return kDone;
}

// "on" takes the rate (48000 Hz when not given) and the stream's flags: those
// not named are clear.
int SpdifSignal(sim::Edition edition, int argc, char** argv) {
    if (argc < 1 || argc > 4) return kUsage;
    // Starts from the current signal, so "off" changes only its presence. On the legacy card the
    // starting signal comes from that driver's own fields instead.
    sim::SpdifInputSignal signal = sim::SpdifInput();
    if (edition == sim::Edition::Legacy) {
        const sim::SharedLegacyFields legacy = sim::LegacyDriverState();
        signal.present = legacy.signalPresent != 0;
        signal.sampleRate = legacy.signalRate;
        signal.copyright = legacy.signalCopyright != 0;
        signal.preEmphasis = legacy.signalPreEmphasis != 0;
    }
    const std::string state = Lower(argv[0]);
    // "off" takes no further words, so "off 48000" is usage.
    if (state == "off" && argc == 1) {
        signal.present = false;
    } else if (state == "on") {
        signal.present = true;
        signal.copyright = false;
        signal.preEmphasis = false;
        LONG rate = 48000;
        bool rateGiven = false;
        for (int i = 1; i < argc; ++i) {
            const std::string word = Lower(argv[i]);
            if (word == "copyright" && !signal.copyright) {
                signal.copyright = true;
            } else if ((word == "pre-emphasis" || word == "preemphasis") && !signal.preEmphasis) {
                signal.preEmphasis = true;
            } else if (!rateGiven && ParseNumber(argv[i], rate) && rate >= 8000 && rate <= 192000) {
                rateGiven = true;
            } else {
                return kUsage;
            }
        }
        signal.sampleRate = static_cast<DWORD>(rate);
    } else {
        return kUsage;
    }
    // The legacy card's signal is set through its own driver fields, separate from the WDM
    // driver's signal.
    if (edition == sim::Edition::Legacy)
        sim::SetLegacySpdifInput(signal.present, signal.sampleRate, signal.copyright, signal.preEmphasis);
    else
        sim::SetSpdifInput(signal);
    return kDone;
}

// The legacy card's driver has no capability query: it always drives four
// speakers. What it can lack is the wavetable hardware.
int LegacyCaps(int argc, char** argv) {
    sim::SharedLegacyFields state = sim::LegacyDriverState();
    // The first pass only checks the pairs. Wavetable pairs pass, WDM capability names are
    // refused, and anything else is usage, so the card is changed only when every pair is valid.
    for (int i = 0; i < argc; i += 2) {
        // argv[i + 1] exists because Caps has already checked that the argument count is even.
        const std::string what = Lower(argv[i]), value = Lower(argv[i + 1]);
        if (what == "wavetable" && (value == "on" || value == "off")) continue;
        if ((what == "quad" && (value == "on" || value == "off")) ||
            (what == "synth" && (value == "newer" || value == "older"))) {
            std::fprintf(stderr, "simcard: the legacy card has no WDM driver: \"%s\" is not one of its capabilities "
                                 "(four speakers, fixed; wavetable on|off)\n", what.c_str());
            return kRefused;
        }
        return kUsage;
    }
    // The second pass applies the pairs in order, so the last wavetable value given wins.
    for (int i = 0; i < argc; i += 2) state.wavetableHardware = Lower(argv[i + 1]) == "on" ? 1 : 0;
    if (argc > 0) {
        const DWORD wavetable = state.wavetableHardware;
        // Only the wavetable field is written, inside the update callback, so the driver's other
        // fields stay as the card holds them.
        sim::UpdateLegacyDriverState([wavetable](sim::SharedLegacyFields& fields) { fields.wavetableHardware = wavetable; });
    }
    // The state is read again, so the printout shows what the card holds after the update.
    state = sim::LegacyDriverState();
    std::printf("quad on (fixed), wavetable %s\n", OnOff(state.wavetableHardware != 0));
    return kDone;
}

int Caps(sim::Edition edition, int argc, char** argv) {
    // Arguments come in what/value pairs. An odd count is usage, checked before either pass reads
    // argv[i + 1].
    if (argc % 2 != 0) return kUsage;
    if (edition == sim::Edition::Legacy) return LegacyCaps(argc, argv);
    // Capabilities that are not named keep their current values. The set is written once, after
    // every pair has been checked; a bare "caps" writes nothing and only prints.
    sim::DriverCapabilities caps = sim::CurrentDriverCapabilities();
    for (int i = 0; i < argc; i += 2) {
        const std::string what = Lower(argv[i]), value = Lower(argv[i + 1]);
        if (what == "quad" && (value == "on" || value == "off")) {
            caps.quad = value == "on";
        } else if (what == "synth" && (value == "newer" || value == "older")) {
            caps.newerSynth = value == "newer";
        } else {
            return kUsage;
        }
    }
    if (argc > 0) sim::SetDriverCapabilities(caps);
    caps = sim::CurrentDriverCapabilities();
    std::printf("quad %s, synth %s\n", OnOff(caps.quad), caps.newerSynth ? "newer" : "older");
    return kDone;
}

// The echo cancellation mode, set the way a control panel sets it: kept in
// the driver's key and sent to the driver. Says what each of the two did.
int SetLegacyAec(LONG mode) {
    CLegacyChannel channel(sim::SimulatedLegacyIo());
    // Opens the legacy channel the way a control panel does. Without the engine device there is no
    // driver to send the mode to.
    channel.Open();
    if (!channel.EngineOpen()) {
        std::fprintf(stderr, "simcard: the card has no driver to take the mode\n");
        return kRefused;
    }
    CLegacyAecStore aec(channel);
    const LegacyAecChange change = aec.SetAecMode(static_cast<int>(mode));
    std::printf("echo cancellation %ld: driver %s, registry %s\n", static_cast<long>(mode),
                change.answer.Done() ? "accepted" : "refused", change.stored ? "written" : "not written");
    // The exit code follows change.Done(), while the printed line shows the driver's answer and
    // the registry write separately.
    return change.Done() ? kDone : kRefused;
}

int SetAec(sim::Edition edition, LONG mode) {
    if (edition == sim::Edition::Legacy) return SetLegacyAec(mode);
    CPropertyChannel channel(sim::SimulatedDriverIo());
    // The driver device is opened through the simulated driver seam, so the mode reaches the
    // shared card and not the system's driver.
    channel.SetHandle(OpenDriverDevice(sim::SimulatedDriverIo()));
    if (!channel.IsOpen()) {
        std::fprintf(stderr, "simcard: the card has no driver to take the mode\n");
        return kRefused;
    }
    CAecStore aec(channel);
    const AecChange change = aec.SetAecMode(static_cast<int>(mode));
    std::printf("echo cancellation %ld: driver %s, registry %s\n", static_cast<long>(mode),
                change.accepted ? "accepted" : "refused", change.stored ? "written" : "not written");
    return change.Done() ? kDone : kRefused;
}

int Aec(sim::Edition edition, int argc, char** argv) {
    LONG mode = 0;
    // Only modes 0, 1 and 2 are taken. Anything else is usage, returned before any driver is
    // opened.
    if (argc != 1 || !ParseNumber(argv[0], mode) || mode < 0 || mode > 2) return kUsage;
    return SetAec(edition, mode);
}

// Makes the card's driver refuse a request of every program on the card:
// on the legacy card a message device property or an engine control code,
// on the others a control code of the WDM driver (0x1D....) or a command of
// its command code. Only the n-th matching request from now, when n is given.
int Refuse(sim::Edition edition, int argc, char** argv) {
    // "off" empties both the WDM and the legacy refusal tables, whichever edition was chosen.
    if (argc == 1 && Lower(argv[0]) == "off") {
        sim::ClearDriverRefusals();
        sim::ClearLegacyRefusals();
        std::printf("no request refused\n");
        return kDone;
    }
    LONG request = 0, nth = 0;
    if (argc < 1 || argc > 2 || !ParseNumber(argv[0], request)) return kUsage;
    // n counts from 1, so 0 or a negative n is usage. Without n, nth stays 0 and every matching
    // request is refused.
    if (argc == 2 && (!ParseNumber(argv[1], nth) || nth < 1)) return kUsage;
    const DWORD number = static_cast<DWORD>(request);
    bool added = false;
    if (edition == sim::Edition::Legacy) {
        // A legacy code is checked against the legacy driver's requests before any rule is added.
        if (!sim::IsLegacyRequest(number)) {
            std::fprintf(stderr, "simcard: 0x%lX is no request of the legacy driver\n", static_cast<unsigned long>(number));
            return kUsage;
        }
        added = sim::RefuseLegacyRequest(number, static_cast<DWORD>(nth));
    } else {
        sim::DriverRefusal rule;
        // A number whose high 16 bits equal those of IOCTL_SF_COMMAND is taken as a control code.
        // Any other number from 0x10000 up becomes a command carried by IOCTL_SF_COMMAND. Smaller
        // numbers are usage.
        if ((number >> 16) == (IOCTL_SF_COMMAND >> 16)) {
            rule.code = number;
        } else if (number >= 0x10000) {
            rule.code = IOCTL_SF_COMMAND;
            rule.command = number;
        } else {
            std::fprintf(stderr, "simcard: 0x%lX is no request of the driver\n", static_cast<unsigned long>(number));
            return kUsage;
        }
        rule.nth = static_cast<DWORD>(nth);
        added = sim::RefuseDriverRequest(rule);
    }
    // A failed add is reported as a full table, and the message points to "refuse off" to empty
    // it.
    if (!added) {
        std::fprintf(stderr, "simcard: the card's refusal table is full (refuse off empties it)\n");
        return kRefused;
    }
    // The temporary string lives until the end of the whole expression, so its c_str stays valid
    // while printf runs. Ordinal is called only once here.
    std::printf("refusing 0x%lX: %s\n", static_cast<unsigned long>(number),
                nth != 0 ? (std::string("the ") + Ordinal(static_cast<DWORD>(nth)) + " request from now").c_str()
                         : "every request");
    return kDone;
}

// The echo switch, for every program on the card.
int Echo(int argc, char** argv) {
    if (argc != 1) return kUsage;
    const std::string value = Lower(argv[0]);
    if (value != "on" && value != "off") return kUsage;
    sim::SetChangeEcho(value == "on");
    // The switch is read back after setting, so the printout shows what the card now holds.
    std::printf("echo %s\n", OnOff(sim::ChangeEcho()));
    return kDone;
}

// The card back to its factory state, the echo cancellation mode (which the
// driver keeps in its key, read at its next start) included.
int Reset(sim::Edition edition) {
    // The mode is set to 0 only after the shared reset succeeds, and through the driver as a
    // control panel would set it, so both the driver and its registry key take it.
    if (!sim::ResetSharedCard()) return kRefused;
    return SetAec(edition, 0);
}

// Returns kUsage, so callers can return its result directly.
int Usage() {
    std::fprintf(stderr,
                 "usage: simcard [--card quintor|brava|legacy] command\n"
                 "  list                                   controls with their values, and the driver\n"
                 "  set <id | name | line/name> <value>... a control's values (one for every channel)\n"
                 "  spdif-signal on [rate] [copyright] [pre-emphasis] | off\n"
                 "                                         the signal at the S/PDIF input\n"
                 "  caps [quad on|off] [synth newer|older] the driver's capabilities\n"
                 "  caps [wavetable on|off]                the legacy card's (four speakers, fixed)\n"
                 "  aec 0|1|2                              the echo cancellation mode (never, auto, always)\n"
                 "  refuse <request> [n] | off             the driver refuses a request (only the n-th from now)\n"
                 "  echo on|off                            a change message for every write, also an unchanged one\n"
                 "  reset                                  the card back to its factory state\n");
    return kUsage;
}

// Names are matched in any letter case. Any other name gives None, which main treats as usage.
sim::Edition EditionNamed(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower == "quintor") return sim::Edition::Quintor;
    if (lower == "brava") return sim::Edition::Brava;
    if (lower == "legacy") return sim::Edition::Legacy;
    return sim::Edition::None;
}

}  // namespace

int main(int argc, char** argv) {
    int next = 1;
    sim::Edition edition = sim::EditionFromEnvironment();
    // --card must come first and be followed by a name. "simcard --card" alone skips this branch
    // and reads "--card" as the command, which ends as usage.
    if (next + 1 < argc && std::string(argv[next]) == "--card") {
        edition = EditionNamed(argv[next + 1]);
        if (edition == sim::Edition::None) return Usage();
        next += 2;
    }
    if (edition == sim::Edition::None) edition = sim::Edition::Quintor;
    if (next >= argc) return Usage();
    // The card is connected before any command runs, so even a usage error needs the shared card.
    // Without it the tool exits with kRefused rather than working on a card of its own process.
    if (!sim::ConnectSharedCard(edition)) {
        std::fprintf(stderr, "simcard: the shared simulated card cannot be reached\n");
        return kRefused;
    }
    IMixerApi& api = sim::SimulatedMixerApi();
    // Commands match in any letter case. "list" and "reset" take no arguments; every other command
    // checks its own argument count.
    const std::string command = Lower(argv[next]);
    const int rest = argc - next - 1;
    char** arguments = argv + next + 1;
    int result = kUsage;
    if (command == "list" && rest == 0) {
        result = List(api, edition);
    } else if (command == "set") {
        result = Set(api, rest, arguments);
    } else if (command == "spdif-signal") {
        result = SpdifSignal(edition, rest, arguments);
    } else if (command == "caps") {
        result = Caps(edition, rest, arguments);
    } else if (command == "aec") {
        result = Aec(edition, rest, arguments);
    } else if (command == "refuse") {
        result = Refuse(edition, rest, arguments);
    } else if (command == "echo") {
        result = Echo(rest, arguments);
    } else if (command == "reset" && rest == 0) {
        result = Reset(edition);
    }
    // Every kUsage result, whether from main or from a command, prints the usage text. All other
    // codes are returned as they are.
    return result == kUsage ? Usage() : result;
}
