/*
 * Keeps the S/PDIF input mode, output source, copy permission and pre-emphasis in fields that
 * mirror the SPDIF registry key, and changes them through commands on the shared property channel.
 * Each setter first checks for no change, then sends the driver's routing or channel-status
 * command. The registry is written around that command, and the field and stored value return to
 * their old state when the driver refuses. Answers that the driver writes back land in a small
 * buffer of three words, reached by index. LoadSpdifSettings should run before the setters,
 * because their no-change checks compare against the loaded fields.
 */
#include "driver/SpdifStore.h"

#include "driver/SettingValue.h"
#include "driver/SettingsKeys.h"

namespace {

constexpr char kInputMode[] = "SPDIFEnableInput";
constexpr char kOutputSource[] = "SPDIFOutputSource";
constexpr char kCopyPermission[] = "SPDIFMixOutputCP";
constexpr char kPreemphasis[] = "PreemphasisOn";
constexpr char kOutputSubkey[] = "OUT";

// Where the driver writes the receiver's two words and a route's result.
constexpr size_t kReceiverStatusWord = 0;
// Indices into the driver-word buffer; DriverWordAddress turns index 2 into Address() + 8.
constexpr size_t kReceiverSecondWord = 1;
constexpr size_t kRouteResultWord = 2;
constexpr size_t kDriverWordCount = 3;

// The route node of output sources 1 to 3; 0 for any other source.
DWORD OutputNode(int source) {
    // A source of 0 has no node, so callers neither disconnect nor connect anything for it.
    switch (source) {
        case 1: return SFNODE_MIX;
        case 2: return SFNODE_SPDIF_IN;
        case 3: return SFNODE_DVD;
        default: return 0;
    }
}

}  // namespace

// The buffer holds three words, 12 bytes.
CSpdifStore::CSpdifStore(CPropertyChannel& channel)
    : channel_(channel), driverWords_(kDriverWordCount * sizeof(DWORD)) {}

DWORD* CSpdifStore::DriverWord(size_t index) const {
    // Returns null when the buffer is not valid; index must be below kDriverWordCount, as nothing
    // checks it.
    return driverWords_.Valid() ? static_cast<DWORD*>(driverWords_.Data()) + index : nullptr;
}

DWORD CSpdifStore::DriverWordAddress(size_t index) const {
    // The address handed to the driver for the same word DriverWord points at; index 1 gives
    // Address() + 4.
    return driverWords_.Address() + DWORD(index * sizeof(DWORD));
}

void CSpdifStore::LoadSpdifSettings() {
    const CRegistryKey key = MachineKey(settings_keys::kSpdif);
    // The defaults are input off, output from the mix, and copy permission 1; pre-emphasis is not
    // read here and keeps its current field value.
    inputMode_ = int(ReadSettingWordOr(key, kInputMode, 0));
    outputSource_ = int(ReadSettingWordOr(key, kOutputSource, 1));
    copyPermission_ = int(ReadSettingWordOr(key, kCopyPermission, 1));
}

void CSpdifStore::SaveSpdifSettings() {
    CRegistryKey key = MachineKey(settings_keys::kSpdif);
    WriteSettingWord(key, kInputMode, DWORD(inputMode_));
    WriteSettingWord(key, kOutputSource, DWORD(outputSource_));
    WriteSettingWord(key, kCopyPermission, DWORD(copyPermission_));
}

void CSpdifStore::SetSpdifInputMode(int mode) {
    if (mode == inputMode_) return;
    SaveSpdifSettings();
    // Leaving mode 1 stops auto-sensing, and leaving mode 1 or 2 disconnects the input from the
    // mix; if either command is refused, the method returns with the mode unchanged.
    if (inputMode_ == 1 && !channel_.Command(SFCMD_AUTOSENSE_STOP, SFNODE_SPDIF_IN, SFNODE_MIX))
        return;
    if ((inputMode_ == 1 || inputMode_ == 2) &&
        !channel_.Command(SFCMD_DISCONNECT, SFNODE_SPDIF_IN, SFNODE_MIX))
        return;
    CRegistryKey key = MachineKey(settings_keys::kSpdif);
    // The key holds 0 between leaving the old mode and knowing whether the new one was entered.
    WriteSettingWord(key, kInputMode, 0);
    if (mode == 1)
        inputMode_ = channel_.Command(SFCMD_AUTOSENSE, SFNODE_SPDIF_IN, SFNODE_MIX, 2000) ? 1 : 0;
    else if (mode == 2)
        inputMode_ = channel_.Command(SFCMD_CONNECT, SFNODE_SPDIF_IN, SFNODE_MIX) ? 2 : 0;
    else
        inputMode_ = mode;
    WriteSettingWord(key, kInputMode, DWORD(inputMode_));
}

bool CSpdifStore::ConnectOutput(DWORD node) {
    DWORD* result = DriverWord(kRouteResultWord);
    if (result == nullptr) return false;
    // Preset before every attempt, so the fallback is judged by its own answer.
    *result = 0;
    // Success needs both a completed request and a result word still at 0.
    return channel_.Command(SFCMD_CONNECT, node, SFNODE_SPDIF_OUT, 0,
                            DriverWordAddress(kRouteResultWord)) &&
           *result == 0;
}

void CSpdifStore::SetSpdifOutputSource(int source) {
    if (source == outputSource_) return;
    const DWORD currentNode = OutputNode(outputSource_);
    if (currentNode != 0 && !channel_.Command(SFCMD_DISCONNECT, currentNode, SFNODE_SPDIF_OUT))
        return;
    CRegistryKey key = MachineKey(settings_keys::kSpdif);
    WriteSettingWord(key, kOutputSource, 0);
    const DWORD node = OutputNode(source);
    // An unmapped source is stored as given; if source 2 is refused, the DVD stream is tried,
    // giving 3, or 0 when it is refused too.
    if (node == 0)
        outputSource_ = source;
    else if (ConnectOutput(node))
        outputSource_ = source;
    else
        outputSource_ = ConnectOutput(SFNODE_DVD) ? 3 : 0;
    WriteSettingWord(key, kOutputSource, DWORD(outputSource_));
}

bool CSpdifStore::SetSpdifCopyPermission(int value) {
    if (value == copyPermission_) return true;
    const int previous = copyPermission_;
    copyPermission_ = value;
    CRegistryKey key = MachineKey(settings_keys::kSpdif);
    WriteSettingWord(key, kCopyPermission, DWORD(value));
    if (SendChannelStatus()) return true;
    // The output goes on with the bits it had.
    copyPermission_ = previous;
    WriteSettingWord(key, kCopyPermission, DWORD(previous));
    return false;
}

bool CSpdifStore::SetSpdifPreemphasis(int value) {
    if (value == preemphasis_) return true;
    const int previous = preemphasis_;
    preemphasis_ = value;
    CRegistryKey key = MachineKey(settings_keys::kSpdif);
    // Pre-emphasis is stored under the OUT subkey, unlike the other three values.
    WriteSettingWord(key, kPreemphasis, DWORD(value), kOutputSubkey);
    if (SendChannelStatus()) return true;
    preemphasis_ = previous;
    WriteSettingWord(key, kPreemphasis, DWORD(previous), kOutputSubkey);
    return false;
}

bool CSpdifStore::SendChannelStatus() {
    // Both bits are sent together, each plus one (0 → 1, 1 → 2), so changing one resends the
    // other's current value.
    return channel_.Command(SFCMD_CHANNEL_STATUS, DWORD(copyPermission_ + 1), DWORD(preemphasis_ + 1));
}

bool CSpdifStore::QuerySpdifStatus() {
    // Cleared first, so an unanswered request leaves both at 0.
    receiverStatus_ = 0;
    receiverSecondWord_ = 0;
    DWORD* status = DriverWord(kReceiverStatusWord);
    DWORD* second = DriverWord(kReceiverSecondWord);
    // With no buffer the query is skipped, yet the method still returns true.
    if (status == nullptr) return true;
    *status = 0;
    *second = 0;
    if (channel_.Command(SFCMD_RX_STATUS, SFNODE_SPDIF_IN, SFNODE_MIX,
                         DriverWordAddress(kReceiverStatusWord),
                         DriverWordAddress(kReceiverSecondWord))) {
        receiverStatus_ = *status;
        receiverSecondWord_ = *second;
    }
    return true;
}

int CSpdifStore::GetSpdifCopyBit() const {
    // Off the mix, the copy bit comes from bit 4 of the last queried status; for example, 0x10
    // gives 1. It is only as fresh as the last QuerySpdifStatus.
    if (IsMixOutput()) return copyPermission_;
    return int(receiverStatus_ >> 4 & 1);
}
