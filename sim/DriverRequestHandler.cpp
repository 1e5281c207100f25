/*
 * Validates and carries out the simulated driver's I/O requests. HandleDriverRequest checks that
 * the caller's block is accessible for the input length, then dispatches on the control code to a
 * handler. Each handler checks the block's exact length and header fields against the card's state
 * before reading or writing it, and any mismatch answers SIM_STATUS_BAD_REQUEST. Commands go on to
 * HandleDriverCommand, while registry writes go straight to HKEY_LOCAL_MACHINE and report their
 * success through result.
 */
#include "sim/DriverRequestHandler.h"

#include <cstring>
#include <string>

#include "driver/PropertyChannel.h"
#include "sim/UserMemory.h"

namespace sim {

namespace {

constexpr DWORD kInstanceMagic = 400;
constexpr DWORD kCapsInputLength = 28;  // the block is 68 bytes; only its head counts as input
constexpr size_t kMaxKeyPath = 1023;
constexpr size_t kMaxValueName = 255;
constexpr size_t kMaxStringData = 4095;

DWORD Instance(const DriverState& state, SfInstanceBlock& block, DWORD length) {
    // Only an exact-size block carrying the magic 400 gets the instance number written back into
    // it.
    if (length != sizeof(block) || block.magic != kInstanceMagic) return SIM_STATUS_BAD_REQUEST;
    block.instance = state.instance;
    return 0;
}

DWORD Caps(const DriverState& state, SfCapsBlock& block, DWORD length) {
    // The caller passes only the 28-byte head as input, but all of the block gets filled, so the
    // full SfCapsBlock is checked separately before any of it is written.
    if (length != kCapsInputLength || block.size != sizeof(SfCapsBlock) ||
        block.instance != state.instance || !UserRangeAccessible(&block, sizeof(block), true))
        return SIM_STATUS_BAD_REQUEST;
    // Reserved is cleared before slot 0 gets the rate, so the other slots read as zero.
    std::memset(block.reserved, 0, sizeof(block.reserved));
    block.reserved[0] = 48000;  // the card's mixing rate
    block.quad = state.quad;
    block.sixChannel = state.sixChannel;
    std::memset(block.rest, 0, sizeof(block.rest));
    return 0;
}

// Each synthesizer generation answers only its own sub-codes: the newer one
// the probe and 0x122, the older one 0x101 for reading and setting.
DWORD Synth(DriverState& state, DWORD code, SfSynthBlock& block, DWORD length) {
    if (length != sizeof(block) || block.size != sizeof(block) || block.zero != 0)
        return SIM_STATUS_BAD_REQUEST;
    if (code == IOCTL_SF_SYNTH_PROBE)
        return state.newerSynth && block.subCode == SFSYNTH_PROBE_NEW ? 0 : SIM_STATUS_BAD_REQUEST;
    if (code == IOCTL_SF_SYNTH_GET) {
        if (state.newerSynth || block.subCode != SFSYNTH_OLD) return SIM_STATUS_BAD_REQUEST;
        block.value1 = state.hwMinimum;
        block.value2 = state.hwVoices;
        return 0;
    }
    // Setting takes SFSYNTH_SET_NEW on the newer generation and SFSYNTH_OLD on the older.
    if (block.subCode != (state.newerSynth ? SFSYNTH_SET_NEW : SFSYNTH_OLD))
        return SIM_STATUS_BAD_REQUEST;
    // Zero passes as well as any count in the hardware range: with 16..64, the values 0, 16 and 64
    // pass, while 8 and 65 fail. value1 must also echo hwMinimum.
    bool inRange = block.value2 == 0 ||
                   (block.value2 >= state.hwMinimum && block.value2 <= state.hwMaximum);
    if (block.value1 != state.hwMinimum || !inRange) return SIM_STATUS_BAD_REQUEST;
    state.hwVoices = block.value2;
    return 0;
}

// The driver writes the value itself, under HKEY_LOCAL_MACHINE: numbers as
// REG_DWORD, strings as REG_SZ.
DWORD RegistryWrite(const SfRegWriteBlock& block, DWORD length, BOOL& result) {
    // Stays FALSE on every failure path, so DeviceIoControl reports the write as failed.
    result = FALSE;
    std::string key, name;
    if (length != sizeof(block) || block.operation != 1 ||
        !UserString(block.key, kMaxKeyPath, key) || key.empty() ||
        !UserString(block.valueName, kMaxValueName, name))
        return SIM_STATUS_BAD_REQUEST;
    DWORD type = 0;
    const BYTE* data = nullptr;
    std::string text;
    // A number must be exactly 4 bytes. A string's dataSize must count its terminator, so "abc"
    // needs 4. Any other kind or size leaves data null.
    if (block.kind == 1 && block.dataSize == sizeof(DWORD)) {
        data = static_cast<const BYTE*>(UserPointer(block.data, sizeof(DWORD), false));
        type = REG_DWORD;
    } else if (block.kind == 2 && UserString(block.data, kMaxStringData, text) &&
               block.dataSize == text.size() + 1) {
        data = reinterpret_cast<const BYTE*>(text.c_str());
        type = REG_SZ;
    }
    if (!data) return SIM_STATUS_BAD_REQUEST;

    HKEY handle;
    // Creates the key if it is absent, asking only for set-value access.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return SIM_STATUS_FAILED;
    LONG written = RegSetValueExA(handle, name.c_str(), 0, type, data, block.dataSize);
    RegCloseKey(handle);
    if (written != ERROR_SUCCESS) return SIM_STATUS_FAILED;
    result = TRUE;
    return 0;
}

}  // namespace

DWORD HandleDriverRequest(DriverState& state, DWORD code, void* block, DWORD inputLength,
                          BOOL& result) {
    // Defaults to TRUE, and only RegistryWrite can lower it.
    result = TRUE;
    // A zero input length still checks one byte at block.
    if (!block || !UserRangeAccessible(block, inputLength ? inputLength : 1, true))
        return SIM_STATUS_BAD_REQUEST;
    switch (code) {
        case IOCTL_SF_INSTANCE:
            // Each length check comes before its cast, so no handler reads fields past the
            // caller's input. Caps compares the length itself.
            if (inputLength < sizeof(SfInstanceBlock)) return SIM_STATUS_BAD_REQUEST;
            return Instance(state, *static_cast<SfInstanceBlock*>(block), inputLength);
        case IOCTL_SF_CAPS:
            return Caps(state, *static_cast<SfCapsBlock*>(block), inputLength);
        case IOCTL_SF_COMMAND: {
            auto* command = static_cast<SfCommandBlock*>(block);
            if (inputLength != sizeof(SfCommandBlock) || command->size != sizeof(SfCommandBlock))
                return SIM_STATUS_BAD_REQUEST;
            return HandleDriverCommand(state, *command);
        }
        case IOCTL_SF_SYNTH_PROBE:
        case IOCTL_SF_SYNTH_GET:
        case IOCTL_SF_SYNTH_SET:
            if (inputLength < sizeof(SfSynthBlock)) return SIM_STATUS_BAD_REQUEST;
            return Synth(state, code, *static_cast<SfSynthBlock*>(block), inputLength);
        case IOCTL_SF_REG_WRITE:
            if (inputLength < sizeof(SfRegWriteBlock)) return SIM_STATUS_BAD_REQUEST;
            return RegistryWrite(*static_cast<const SfRegWriteBlock*>(block), inputLength, result);
        default:
            return SIM_STATUS_BAD_REQUEST;
    }
}

}  // namespace sim
