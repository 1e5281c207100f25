/*
 * Keeps the S/PDIF input mode, output source, volume code and output flags in memory, loads them
 * from the SPDIF keys and sends changes to the message device. An input change releases the old
 * route or sensing before starting the new one, and ends by sending the volume again. The volume
 * is one packed code, with mute in bit 31, balance in bits 16 to 27 and volume in the low 16 bits;
 * Levels turns it into left and right levels. QuerySpdifStatus passes the address of two words for
 * the driver to fill, and the bit getters read either those words or the stored flags, depending
 * on the output source.
 */
#include "driver/legacy/LegacySpdifStore.h"

#include <algorithm>
#include <cstring>

#include "driver/SettingValue.h"
#include "driver/legacy/LegacyKeys.h"

namespace {

constexpr DWORD kInputCode = legacy::kNodeSpdifIn;  // the input's code in its requests
constexpr DWORD kSenseInterval = 2000;
constexpr DWORD kMaxVolume = 100;
constexpr DWORD kMaxBalance = 10;
constexpr DWORD kMiddleBalance = 5;
constexpr DWORD kVolumeScale = 42949672;  // 100 of them are nearly full scale

DWORD Flag(int value) { return value != 0 ? 1 : 0; }

}  // namespace

// statusWords_ is made with room for the two DWORDs whose address goes to the driver.
CLegacySpdifStore::CLegacySpdifStore(CLegacyChannel& channel) : channel_(channel), statusWords_(2 * sizeof(DWORD)) {}

void CLegacySpdifStore::LoadSpdifSettings() {
    CRegistryKey in = MachineKey(legacy_keys::kSpdifIn);
    CRegistryKey out = MachineKey(legacy_keys::kSpdifOut);
    CRegistryKey spdif = MachineKey(legacy_keys::kSpdif);
    // A QueryInfo result below zero is taken as no SPDIF key; volumeCode_ then keeps its earlier
    // value.
    if (spdif.QueryInfo(1) < 0) {
        // No SPDIF key at all: the input's defaults.
        inputMode_ = 0;
        outputId_ = kDefaultOutputId;
    } else {
        outputId_ = ReadSettingWordOr(in, "Output", kDefaultOutputId);
        // Id 0 names no output: the requests would go nowhere.
        if (outputId_ == 0) outputId_ = kDefaultOutputId;
        const DWORD arming = ReadSettingWordOr(in, "Arming", 0);
        inputMode_ = arming <= 2 ? static_cast<int>(arming) : 0;
        volumeCode_ = ReadSettingWordOr(in, "VolumeCode", kDefaultVolumeCode);
    }
    // Pre-emphasis and copy permission default to on when unset, and any nonzero word counts as 1.
    preemphasis_ = static_cast<int>(Flag(static_cast<int>(ReadSettingWordOr(out, "PreemphasisOn", 1))));
    copyPermission_ = static_cast<int>(Flag(static_cast<int>(ReadSettingWordOr(out, "CopyOk", 1))));
    const DWORD source = ReadSettingWordOr(out, "SourceSelection", 0);
    outputSource_ = source <= 5 ? static_cast<int>(source) : 0;
    useGuiForCopy_ = 0;
    // "UseGUIForCopy" is read only while no output source is selected; otherwise it stays 0.
    if (outputSource_ == 0) useGuiForCopy_ = static_cast<int>(Flag(static_cast<int>(ReadSettingWordOr(out, "UseGUIForCopy", 0))));
}

bool CLegacySpdifStore::SaveVolumeCode() {
    CRegistryKey in = MachineKey(legacy_keys::kSpdifIn);
    return in.SetDWORD("VolumeCode", volumeCode_);
}

void CLegacySpdifStore::WriteArming(DWORD value) {
    CRegistryKey in = MachineKey(legacy_keys::kSpdifIn);
    in.SetDWORD("Arming", value);
}

void CLegacySpdifStore::WriteSourceSelection(DWORD value) {
    CRegistryKey out = MachineKey(legacy_keys::kSpdifOut);
    out.SetDWORD("SourceSelection", value);
}

void CLegacySpdifStore::SetSpdifInputMode(int mode) {
    // An out-of-range or unchanged mode does nothing, not even a volume send.
    if (mode < 0 || mode > 2 || mode == inputMode_) return;
    // The volume code is written first, so it persists even if leaving the old mode fails.
    SaveVolumeCode();
    // The route and sensing requests name the input's mix with the constant
    // id, whatever "Output" says.
    bool left = true;
    if (inputMode_ == 1) {
        // Leaving sensing stops it first, and releases the route only if the stop was not refused.
        left = !channel_.Message(legacy::kSpdifSenseStop, kInputCode, kDefaultOutputId).Refused() &&
               !channel_.Message(legacy::kRouteRelease, kInputCode, kDefaultOutputId).Refused();
    } else if (inputMode_ == 2) {
        left = !channel_.Message(legacy::kRouteRelease, kInputCode, kDefaultOutputId).Refused();
    }
    // If the driver refuses to leave the old mode, inputMode_ and "Arming" stay as they were and
    // only the volume is sent again.
    if (!left) {
        SendVolume();
        return;
    }
    // "Arming" is written as 0 between leaving and entering, so an interrupted or refused entry is
    // stored as off.
    WriteArming(0);
    int entered = mode;
    // A refused start leaves the input off: asking for mode 2 and being refused stores 0.
    if (mode == 1 && channel_.Message(legacy::kSpdifSenseStart, kInputCode, kDefaultOutputId, kSenseInterval).Refused())
        entered = 0;
    if (mode == 2 && channel_.Message(legacy::kRouteSelect, kInputCode, kDefaultOutputId).Refused()) entered = 0;
    inputMode_ = entered;
    WriteArming(static_cast<DWORD>(entered));
    SendVolume();
}

void CLegacySpdifStore::Levels(DWORD volumeCode, DWORD& left, DWORD& right) {
    left = right = 0;
    // A muted code sends zero on both sides.
    if ((volumeCode >> 31) != 0) return;
    // A code from the registry may hold any numbers: beyond 100 the product
    // would wrap round to a quiet level, beyond 10 the balance to a loud one.
    const DWORD volume = std::min<DWORD>(volumeCode & 0xFFFF, kMaxVolume);
    const DWORD balance = std::min<DWORD>((volumeCode >> 16) & 0xFFF, kMaxBalance);
    // Example: volume 50 and balance 3 give a level of 2147483600, so left is 2147483600 and right
    // is 429496720 times 3, 1288490160. Balance 5 sends the full level on both sides, and balance
    // 10 silences the left.
    const DWORD level = volume * kVolumeScale;
    if (balance < kMiddleBalance) {
        left = level;
        // Dividing before multiplying keeps the product within 32 bits at full volume.
        right = (level / 5) * balance;
    } else {
        left = (kMaxBalance - balance) * (level / 5);
        right = level;
    }
}

void CLegacySpdifStore::SendVolume() {
    DWORD left = 0, right = 0;
    Levels(volumeCode_, left, right);
    channel_.Message(legacy::kSpdifVolume, kInputCode, outputId_, left, right);
}

void CLegacySpdifStore::SetSpdifVolume(int volume, int balance, int mute) {
    // Volume and balance are only masked here, and Levels clamps them when sending, so a stored
    // volume of 150 goes out as 100.
    volumeCode_ = (Flag(mute) << 31) | ((static_cast<DWORD>(balance) & 0xFFF) << 16) |
                  (static_cast<DWORD>(volume) & 0xFFFF);
    SendVolume();
}

// Each of these setters rebuilds the code from the one new part and the other two read back
// through the getters.
void CLegacySpdifStore::SetSpdifLevel(int volume) { SetSpdifVolume(volume, Balance(), Muted()); }

void CLegacySpdifStore::SetSpdifBalance(int balance) { SetSpdifVolume(Volume(), balance, Muted()); }

void CLegacySpdifStore::SetSpdifMute(int mute) { SetSpdifVolume(Volume(), Balance(), mute); }

void CLegacySpdifStore::QuerySpdifStatus() {
    // Both cached words are cleared first, so any failure leaves them at 0.
    status_[0] = status_[1] = 0;
    if (!statusWords_.Valid()) return;
    auto* words = static_cast<DWORD*>(statusWords_.Data());
    words[0] = words[1] = 0;
    // The driver writes into the two words at this address; they are copied out only when the
    // request is done.
    const DWORD address = statusWords_.Address();
    const legacy::Answer answer =
        channel_.Message(legacy::kSpdifStatus, kInputCode, outputId_, address, address + sizeof(DWORD));
    if (!answer.Done()) return;
    status_[0] = words[0];
    status_[1] = words[1];
}

// Source 1 routes from the S/PDIF input, sources 2 to 5 map to fixed route codes, and 0 or
// anything else gives 0.
DWORD CLegacySpdifStore::RouteCode(int source) {
    switch (source) {
    case 1: return legacy::kNodeSpdifIn;
    case 2: return 0x1000;
    case 3: return 0x1002;
    case 4: return 0x1001;
    case 5: return 0x1003;
    default: return 0;
    }
}

void CLegacySpdifStore::SetSpdifOutputSource(int source) {
    if (source < 0 || source > 5 || source == outputSource_) return;
    // A route the driver would not release is still in place: a second one
    // is not selected beside it, and the source is given as none.
    bool refused = false;
    if (outputSource_ != 0)
        refused = channel_.Message(legacy::kRouteRelease, RouteCode(outputSource_), legacy::kNodeSpdifOut).Refused();
    // "SourceSelection" is set to 0 before the new route is tried, so an interrupted change is
    // stored as none.
    WriteSourceSelection(0);
    if (!refused && source != 0)
        refused = channel_.Message(legacy::kRouteSelect, RouteCode(source), legacy::kNodeSpdifOut).Refused();
    outputSource_ = refused ? 0 : source;
    WriteSourceSelection(static_cast<DWORD>(outputSource_));
}

void CLegacySpdifStore::SetSpdifCopyPermission(int flag) {
    const int value = static_cast<int>(Flag(flag));
    // An unchanged flag sends nothing; a change writes the registry, then sends both flags
    // together because the one request carries both.
    if (value == copyPermission_) return;
    CRegistryKey out = MachineKey(legacy_keys::kSpdifOut);
    out.SetDWORD("CopyOk", static_cast<DWORD>(value));
    copyPermission_ = value;
    channel_.Message(legacy::kSpdifOutputFlags, Flag(copyPermission_), Flag(preemphasis_));
}

void CLegacySpdifStore::SetSpdifPreemphasis(int flag) {
    const int value = static_cast<int>(Flag(flag));
    if (value == preemphasis_) return;
    CRegistryKey out = MachineKey(legacy_keys::kSpdifOut);
    out.SetDWORD("PreemphasisOn", static_cast<DWORD>(value));
    preemphasis_ = value;
    channel_.Message(legacy::kSpdifOutputFlags, Flag(copyPermission_), Flag(preemphasis_));
}

int CLegacySpdifStore::GetSpdifCopyBit() const {
    // Sources 2 to 5 report the stored permission; sources 0 and 1 report the bit from the first
    // status word of the last query.
    if (outputSource_ >= 2 && outputSource_ <= 5) return copyPermission_;
    return (status_[0] & kStatusCopyPermitted) != 0 ? 1 : 0;
}

int CLegacySpdifStore::GetSpdifPreemphasisBit() const {
    // Only source 1 takes pre-emphasis from the status word; every other source reports the stored
    // flag.
    if (outputSource_ == 1) return (status_[0] & kStatusPreemphasis) != 0 ? 1 : 0;
    return preemphasis_;
}
