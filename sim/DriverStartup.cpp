/*
 * Loads the driver's stored settings from its registry subkeys into DriverState at startup. Each
 * value goes through ReadExact, which opens the subkey under the service key, checks the stored
 * size before fetching, and closes the key. A setting that is absent, wrongly sized or out of
 * range leaves its fields untouched.
 */
#include "sim/DriverStartup.h"

#include <string>

#include "driver/PropertyChannel.h"

namespace sim {

namespace {

const char kCs461x[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x";

// A value of exactly `size` bytes, whatever its registry type (the control
// panel writes 4-byte REG_BINARY and REG_DWORD alike).
bool ReadExact(const std::string& subkey, const char* name, void* data, DWORD size) {
    HKEY key;
    const std::string path = std::string(kCs461x) + "\\" + subkey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD stored = 0;
    // The first query fetches only the size. The second runs only when that size matches, so the
    // buffer is never overrun and a value of the wrong size is not partly copied.
    bool read = RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &stored) == ERROR_SUCCESS && stored == size &&
                RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(data), &stored) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read;
}

bool ReadWord(const std::string& subkey, const char* name, DWORD& value) {
    return ReadExact(subkey, name, &value, sizeof value);
}

}  // namespace

void ReadStoredSettings(DriverState& state) {
    DWORD word = 0;
    // S/PDIF: input mode 1 senses automatically, 2 routes the input to the mix.
    if (ReadWord("Algorithms\\SPDIF", "SPDIFEnableInput", word)) {
        state.autosense = word == 1;
        // Any other mode, such as 0 or 3, turns both autosense and routing off and clears the
        // interval.
        state.autosenseInterval = word == 1 ? 2000 : 0;
        state.inputRouted = word == 2;
    }
    if (ReadWord("Algorithms\\SPDIF", "SPDIFOutputSource", word)) {
        const DWORD nodes[] = {0, SFNODE_MIX, SFNODE_SPDIF_IN, SFNODE_DVD};
        // The word indexes nodes: 0 none, 1 mix, 2 S/PDIF input, 3 DVD. A word of 4 or more
        // disconnects the output, as 0 does.
        state.outputSourceNode = word < 4 ? nodes[word] : 0;
    }
    if (ReadWord("Algorithms\\SPDIF", "SPDIFMixOutputCP", word)) state.copyPermission = word != 0 ? 1 : 0;
    if (ReadWord("Algorithms\\SPDIF\\OUT", "PreemphasisOn", word)) state.preEmphasis = word != 0 ? 1 : 0;

    // Modes above 2 are ignored, keeping the current mode.
    if (ReadWord("Algorithms\\AEC", "AECState", word) && word <= 2) state.aecMode = word;
    if (ReadWord("Algorithms\\Basics", "EnableStereoExpansion", word)) state.stereoExpansion = word != 0;
    if (ReadWord("Algorithms\\Basics", "Speaker Configuration", word)) state.speakerConfig = word;

    // Follows the same rule as setting the voices: 0, or within the hardware limits already in the
    // state.
    if (ReadWord("Algorithms\\WaveTable", "CurrentHWVoicesLimit", word) &&
        (word == 0 || (word >= state.hwMinimum && word <= state.hwMaximum)))
        state.hwVoices = word;
    if (ReadWord("Algorithms\\WaveTable", "StaticImage", word)) state.sampleResident = word != 0;

    // The positions of the working scheme, both tables or neither.
    BYTE balance[sizeof state.balance], fader[sizeof state.fader];
    const std::string scheme = "Algorithms\\Source Positioning\\CurrentScheme";
    // Both tables are read into locals and copied only when both are exactly 19 bytes, so the
    // state never ends up with one new table and one old.
    if (ReadExact(scheme, "BalanceTable", balance, sizeof balance) &&
        ReadExact(scheme, "FaderTable", fader, sizeof fader)) {
        std::copy(balance, balance + sizeof balance, state.balance);
        std::copy(fader, fader + sizeof fader, state.fader);
    }
}

}  // namespace sim
