/*
 * Carries out one simulated driver command block on a DriverState: HandleDriverCommand switches on
 * the command and either checks and applies it inline or hands it to a helper. Each handler
 * rejects arguments outside its accepted layout with SIM_STATUS_BAD_REQUEST before touching state,
 * and writes results only through pointers that UserPointer accepts. Routing, autosense and the
 * receiver's signal meet in InputReachesMix, and the sample and equalizer commands also read the
 * registry.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "driver/PropertyChannel.h"
#include "sim/DriverEqualizer.h"
#include "sim/DriverRequestHandler.h"
#include "sim/UserMemory.h"

namespace sim {

namespace {

constexpr DWORD kRouteNotMade = 1;  // route result word: nothing to pass through
constexpr DWORD kSources = 19;
constexpr DWORD kMaxAecMode = 2;
constexpr DWORD kMaxSpeakerCode = 6;
constexpr DWORD kAutosenseInterval = 2000;  // the only interval the driver senses at

// True when argument[first] through argument[3] are all zero; a first of 4 checks nothing.
bool ArgumentsZeroFrom(const SfCommandBlock& block, int first) {
    for (int i = first; i < 4; ++i)
        if (block.argument[i] != 0) return false;
    return true;
}

bool IsOutputSource(DWORD node) {
    // These three are the only sources the S/PDIF transmitter accepts.
    return node == SFNODE_MIX || node == SFNODE_SPDIF_IN || node == SFNODE_DVD;
}

bool IsInputRoute(const SfCommandBlock& block) {
    return block.argument[0] == SFNODE_SPDIF_IN && block.argument[1] == SFNODE_MIX;
}

// The S/PDIF input reaches the mix when routed there, or while autosensing
// finds a signal.
bool InputReachesMix(const DriverState& state) {
    return state.inputRouted || (state.autosense && state.input.present);
}

DWORD ReceiverStatus(const DriverState& state) {
    const SpdifInputSignal& in = state.input;
    if (!in.present) return 0;
    return 1u | (in.copyright ? 0x10u : 0u) | (in.preEmphasis ? 0x100u : 0u) |
           in.sampleRate << 12;
}

// The input goes to the mix without a result word; an output route carries
// one, which the driver sets when it cannot make the route. Passing the input
// through needs a signal at the input.
DWORD Connect(DriverState& state, const SfCommandBlock& block) {
    const DWORD source = block.argument[0], sink = block.argument[1];
    if (block.argument[2] != 0) return SIM_STATUS_BAD_REQUEST;
    if (sink == SFNODE_MIX) {
        if (source != SFNODE_SPDIF_IN || block.argument[3] != 0) return SIM_STATUS_BAD_REQUEST;
        state.inputRouted = true;
        return 0;
    }
    if (sink != SFNODE_SPDIF_OUT || !IsOutputSource(source)) return SIM_STATUS_BAD_REQUEST;
    // The result word must be a writable DWORD before any route changes.
    auto* result = static_cast<DWORD*>(UserPointer(block.argument[3], sizeof(DWORD), true));
    if (!result) return SIM_STATUS_BAD_REQUEST;
    if (source == SFNODE_SPDIF_IN && !state.input.present) {
        *result = kRouteNotMade;
        return 0;
    }
    // Reaching here with the input as source means a signal is present.
    state.outputSourceNode = source;  // the transmitter takes one source at a time
    return 0;
}

DWORD Disconnect(DriverState& state, const SfCommandBlock& block) {
    if (!ArgumentsZeroFrom(block, 2)) return SIM_STATUS_BAD_REQUEST;
    // The input route is cleared whether or not it was set.
    if (IsInputRoute(block)) {
        state.inputRouted = false;
        return 0;
    }
    if (block.argument[1] != SFNODE_SPDIF_OUT || !IsOutputSource(block.argument[0]))
        return SIM_STATUS_BAD_REQUEST;
    // Disconnecting a source that is not the current one still succeeds and leaves the route
    // alone.
    if (state.outputSourceNode == block.argument[0]) state.outputSourceNode = 0;
    return 0;
}

DWORD ReadReceiver(const DriverState& state, const SfCommandBlock& block) {
    auto* status = static_cast<DWORD*>(UserPointer(block.argument[2], sizeof(DWORD), true));
    auto* second = static_cast<DWORD*>(UserPointer(block.argument[3], sizeof(DWORD), true));
    // Both pointers are checked before either is written, so a bad second pointer leaves the
    // status untouched.
    if (!IsInputRoute(block) || !status || !second) return SIM_STATUS_BAD_REQUEST;
    *status = ReceiverStatus(state);
    *second = InputReachesMix(state) ? 1 : 0;
    return 0;
}

DWORD ReadBandLevels(DriverState& state, const SfCommandBlock& block) {
    const DWORD bytes = block.argument[1];
    // The caller's size must match the current band count exactly: ten bands need 40 bytes, five
    // need 20.
    if (!ArgumentsZeroFrom(block, 2) || bytes != state.eqBandCount * sizeof(DWORD))
        return SIM_STATUS_BAD_REQUEST;
    auto* levels = static_cast<DWORD*>(UserPointer(block.argument[0], bytes, true));
    if (!levels) return SIM_STATUS_BAD_REQUEST;
    // A disabled equalizer still yields one zero per band, so the copy below fills all the bytes.
    std::vector<DWORD> computed = EqualizerLevels(state);
    std::memcpy(levels, computed.data(), bytes);
    ++state.eqLevelReads;  // the moving signal's next step
    return 0;
}

// Two layouts: (configuration code, 0, 0, 0) and (instance number, whole
// configuration word, 0, 0); a configuration word always has a code, so a
// second argument of 0 means the first layout.
DWORD SpeakerConfig(DriverState& state, const SfCommandBlock& block) {
    if (!ArgumentsZeroFrom(block, 2)) return SIM_STATUS_BAD_REQUEST;
    if (block.argument[1] == 0) {
        if (block.argument[0] > kMaxSpeakerCode) return SIM_STATUS_BAD_REQUEST;
        state.speakerConfig = block.argument[0];
        // speakerConfigForm records which layout set the value: 1 for the bare code, 2 for the
        // whole word.
        state.speakerConfigForm = 1;
        return 0;
    }
    const DWORD word = block.argument[1];
    const DWORD code = word & 0xFF;
    // The first argument must match the state's instance, the low byte must be a code from 1 to 6,
    // and only the low and third bytes may be set: 0x00010003 passes, 0x00000103 does not.
    if (block.argument[0] != state.instance || code == 0 || code > kMaxSpeakerCode ||
        (word & 0xFF00FF00u) != 0)
        return SIM_STATUS_BAD_REQUEST;
    state.speakerConfig = word;
    state.speakerConfigForm = 2;
    return 0;
}

DWORD SourcePosition(DriverState& state, const SfCommandBlock& block) {
    const DWORD index = block.argument[0];
    // The index picks one of the 19 sources; balance and fader must each fit a byte.
    if (index >= kSources || block.argument[1] > 0xFF || block.argument[2] > 0xFF ||
        block.argument[3] != 0)
        return SIM_STATUS_BAD_REQUEST;
    state.balance[index] = static_cast<BYTE>(block.argument[1]);
    state.fader[index] = static_cast<BYTE>(block.argument[2]);
    return 0;
}

// The set the control panel chose: the custom file when "OverrideDefaultSet"
// is 1 and a file is named, else the default set (empty).
std::string ChosenSampleSet() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                      "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\WaveTable",
                      0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "";
    DWORD custom = 0, size = sizeof(custom);
    char path[MAX_PATH] = "";
    // A value of another size than a DWORD, or any number other than 1, keeps the default set.
    bool useCustom = RegQueryValueExA(key, "OverrideDefaultSet", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(&custom), &size) == ERROR_SUCCESS &&
                     size == sizeof(custom) && custom == 1;
    // One byte is held back so the terminator forced below always lands after what the query can
    // write, as a registry string need not end in a null.
    size = sizeof(path) - 1;
    if (!useCustom || RegQueryValueExA(key, "OverrideSetFilename", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(path), &size) != ERROR_SUCCESS)
        path[0] = '\0';
    path[sizeof(path) - 1] = '\0';
    RegCloseKey(key);
    return path;
}

// Every change of the residency reloads the sample set, which then follows the
// registry's choice.
DWORD SampleResident(DriverState& state, const SfCommandBlock& block) {
    if (block.argument[0] > 1 || !ArgumentsZeroFrom(block, 1)) return SIM_STATUS_BAD_REQUEST;
    state.sampleResident = block.argument[0] == 1;
    const std::string chosen = ChosenSampleSet();
    // A longer path is cut to fit sampleSet with its terminator.
    const size_t length = std::min(chosen.size(), sizeof state.sampleSet - 1);
    std::memcpy(state.sampleSet, chosen.data(), length);
    state.sampleSet[length] = '\0';
    // Setting the same residency again still reloads and counts a load.
    ++state.sampleSetLoads;
    return 0;
}

DWORD Switch(bool& flag, bool on, const SfCommandBlock& block) {
    // The on and off commands take no arguments; all four must be zero.
    if (!ArgumentsZeroFrom(block, 0)) return SIM_STATUS_BAD_REQUEST;
    flag = on;
    return 0;
}

}  // namespace

DWORD HandleDriverCommand(DriverState& state, const SfCommandBlock& block) {
    const DWORD* argument = block.argument;
    switch (block.command) {
        case SFCMD_CONNECT:
            return Connect(state, block);
        case SFCMD_DISCONNECT:
            return Disconnect(state, block);
        case SFCMD_AUTOSENSE:
            // Autosense is accepted only on the S/PDIF-input-to-mix pair.
            if (!IsInputRoute(block) || argument[2] != kAutosenseInterval || argument[3] != 0)
                return SIM_STATUS_BAD_REQUEST;
            state.autosense = true;
            state.autosenseInterval = argument[2];
            return 0;
        case SFCMD_AUTOSENSE_STOP:
            if (!IsInputRoute(block) || !ArgumentsZeroFrom(block, 2)) return SIM_STATUS_BAD_REQUEST;
            state.autosense = false;
            return 0;
        case SFCMD_CHANNEL_STATUS:
            if (argument[0] < 1 || argument[0] > 2 || argument[1] < 1 || argument[1] > 2 ||
                !ArgumentsZeroFrom(block, 2))
                return SIM_STATUS_BAD_REQUEST;
            // Arguments 1 and 2 map to 0 and 1: for example (2, 1) sets copyPermission to 1 and
            // preEmphasis to 0.
            state.copyPermission = argument[0] - 1;
            state.preEmphasis = argument[1] - 1;
            return 0;
        case SFCMD_RX_STATUS:
            return ReadReceiver(state, block);
        case SFCMD_STEREO_EXPAND_ON:
        case SFCMD_STEREO_EXPAND_OFF:
            return Switch(state.stereoExpansion, block.command == SFCMD_STEREO_EXPAND_ON, block);
        case SFCMD_EQ_ON:
        case SFCMD_EQ_OFF:
            return Switch(state.eqEnabled, block.command == SFCMD_EQ_ON, block);
        case SFCMD_EQ_RELOAD:
            if (!ArgumentsZeroFrom(block, 0)) return SIM_STATUS_BAD_REQUEST;
            // A reload that cannot read a complete set leaves the state as it was and reports
            // SIM_STATUS_FAILED.
            return ReloadEqualizer(state) ? 0 : SIM_STATUS_FAILED;
        case SFCMD_EQ_LEVELS:
            return ReadBandLevels(state, block);
        case SFCMD_AEC_MODE:
            if (argument[0] > kMaxAecMode || !ArgumentsZeroFrom(block, 1))
                return SIM_STATUS_BAD_REQUEST;
            state.aecMode = argument[0];
            return 0;
        case SFCMD_SPEAKER_CONFIG:
            return SpeakerConfig(state, block);
        case SFCMD_SOURCE_POSITION:
            return SourcePosition(state, block);
        case SFCMD_SAMPLE_RESIDENT:
            return SampleResident(state, block);
        default:
            return SIM_STATUS_BAD_REQUEST;
    }
}

}  // namespace sim
