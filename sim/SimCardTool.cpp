// simcard: plays "another program" on the machine's simulated card. It lists
// and sets mixer controls, switches the signal at the S/PDIF input and the
// card's capabilities, sets the echo cancellation mode as a control panel
// does, and resets the card; `list` also names the sample set the
// synthesizer loaded. A running control panel on the
// same card sees every change at once.
//
//   simcard [--card quintor|brava|legacy] list
//   simcard [--card ...] set <control-id | control name | line/control name> <value>...
//   simcard [--card ...] spdif-signal on [rate] [copyright] [pre-emphasis] | off
//   simcard [--card ...] caps [quad on|off] [synth newer|older]
//   simcard [--card ...] aec 0|1|2
//   simcard [--card ...] reset
//
// The card is the one BRAVA_SIMULATED_CARD names unless --card says otherwise
// (the 5.1 card when neither does). Exit code 0 done, 1 refused, 2 usage.
#include <windows.h>
#include <mmsystem.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/AecStore.h"
#include "driver/DeviceDiscovery.h"
#include "driver/PropertyChannel.h"
#include "mixer/MixerRecords.h"
#include "sim/SimCard.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

struct Control {
    MIXERCONTROLA description;
    std::string lineName;
    std::string lineShortName;
    DWORD channels;  // value channels: 1 for uniform controls
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every control of the card's mixer device, read through the mixer interface
// as any program reads it.
std::vector<Control> ReadControls(IMixerApi& api, std::string& deviceName) {
    std::vector<Control> controls;
    MIXERCAPSA caps{};
    if (api.GetNumDevs() == 0 || api.GetDevCaps(0, &caps, sizeof caps) != MMSYSERR_NOERROR) return controls;
    deviceName = MixerName(caps.szPname);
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
            controls.push_back({control, MixerName(line.szName), MixerName(line.szShortName), uniform ? 1 : line.cChannels});
        }
    };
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
            if (api.GetLineInfo(nullptr, &source, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_SOURCE) ==
                MMSYSERR_NOERROR)
                addLine(source);
        }
    }
    return controls;
}

bool IsMeter(const MIXERCONTROLA& control) {
    return (control.dwControlType & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_METER;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

void PrintDriver() {
    const sim::DriverState& state = sim::SimulatedDriverState();
    const sim::SpdifInputSignal signal = sim::SpdifInput();
    const sim::DriverCapabilities caps = sim::CurrentDriverCapabilities();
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
    std::printf("  sample set: %s (loaded %lu times)\n",
                state.sampleSet.empty() ? "the driver's default set" : state.sampleSet.c_str(),
                static_cast<unsigned long>(state.sampleSetLoads));
}

int List(IMixerApi& api) {
    std::string deviceName;
    std::vector<Control> controls = ReadControls(api, deviceName);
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
        for (LONG value : sim::ControlValues(0, control.description.dwControlID)) std::printf(" %ld", value);
        std::printf("\n");
    }
    PrintDriver();
    return kDone;
}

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
    if (ParseNumber(name.c_str(), id)) {
        for (const Control& control : controls)
            if (control.description.dwControlID == static_cast<DWORD>(id)) return &control;
        return nullptr;
    }
    const size_t slash = name.rfind('/');
    const std::string lineName = slash == std::string::npos ? "" : Lower(name.substr(0, slash));
    const std::string controlName = Lower(slash == std::string::npos ? name : name.substr(slash + 1));
    for (const Control& control : controls) {
        if (Lower(MixerName(control.description.szName)) != controlName) continue;
        if (!lineName.empty() && Lower(control.lineName) != lineName && Lower(control.lineShortName) != lineName)
            continue;
        return &control;
    }
    return nullptr;
}

int Set(IMixerApi& api, int argc, char** argv) {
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
    if (!sim::SetControlFromOutside(0, control->description.dwControlID, values)) {
        std::fprintf(stderr, "simcard: the card refused the values for \"%s\"\n", MixerName(control->description.szName).c_str());
        return kRefused;
    }
    return kDone;
}

// "on" takes the rate (48000 Hz when not given) and the stream's flags: those
// not named are clear.
int SpdifSignal(int argc, char** argv) {
    if (argc < 1 || argc > 4) return kUsage;
    sim::SpdifInputSignal signal = sim::SpdifInput();
    const std::string state = Lower(argv[0]);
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
    sim::SetSpdifInput(signal);
    return kDone;
}

int Caps(int argc, char** argv) {
    if (argc % 2 != 0) return kUsage;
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
int SetAec(LONG mode) {
    CPropertyChannel channel(sim::SimulatedDriverIo());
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

int Aec(int argc, char** argv) {
    LONG mode = 0;
    if (argc != 1 || !ParseNumber(argv[0], mode) || mode < 0 || mode > 2) return kUsage;
    return SetAec(mode);
}

// The card back to its factory state, the echo cancellation mode (which the
// driver keeps in its key, read at its next start) included.
int Reset(sim::Edition edition) {
    if (!sim::ResetSharedCard()) return kRefused;
    return edition == sim::Edition::Legacy ? kDone : SetAec(0);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: simcard [--card quintor|brava|legacy] command\n"
                 "  list                                   controls with their values, and the driver\n"
                 "  set <id | name | line/name> <value>... a control's values (one for every channel)\n"
                 "  spdif-signal on [rate] [copyright] [pre-emphasis] | off\n"
                 "                                         the signal at the S/PDIF input\n"
                 "  caps [quad on|off] [synth newer|older] the driver's capabilities\n"
                 "  aec 0|1|2                              the echo cancellation mode (never, auto, always)\n"
                 "  reset                                  the card back to its factory state\n");
    return kUsage;
}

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
    if (next + 1 < argc && std::string(argv[next]) == "--card") {
        edition = EditionNamed(argv[next + 1]);
        if (edition == sim::Edition::None) return Usage();
        next += 2;
    }
    if (edition == sim::Edition::None) edition = sim::Edition::Quintor;
    if (next >= argc) return Usage();
    if (!sim::ConnectSharedCard(edition)) {
        std::fprintf(stderr, "simcard: the shared simulated card cannot be reached\n");
        return kRefused;
    }
    IMixerApi& api = sim::SimulatedMixerApi();
    const std::string command = Lower(argv[next]);
    const int rest = argc - next - 1;
    char** arguments = argv + next + 1;
    int result = kUsage;
    if (command == "list" && rest == 0) {
        result = List(api);
    } else if (command == "set") {
        result = Set(api, rest, arguments);
    } else if (command == "spdif-signal") {
        result = SpdifSignal(rest, arguments);
    } else if (command == "caps") {
        result = Caps(rest, arguments);
    } else if (command == "aec") {
        result = Aec(rest, arguments);
    } else if (command == "reset" && rest == 0) {
        result = Reset(edition);
    }
    return result == kUsage ? Usage() : result;
}
