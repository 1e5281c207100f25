/*
 * Keeps the AEC mode in step across this store, the driver's AEC registry key and the driver.
 * Setting a mode writes the key first and then sends the command. ReloadAecState picks up changes
 * that other programs make to the key.
 */
#include "driver/AecStore.h"

#include "driver/SettingValue.h"
#include "driver/SettingsKeys.h"

namespace {
constexpr char kAecState[] = "AECState";
}

AecChange CAecStore::SetAecMode(int mode) {
    AecChange change;
    if (mode < 0 || mode > 2) return change;
    aecMode_ = mode;
    change.stored = SyncAecState(false);
    change.accepted = channel_.Command(SFCMD_AEC_MODE, DWORD(mode));
    return change;
}

bool CAecStore::SyncAecState(bool load) {
    CRegistryKey key = MachineKey(settings_keys::kAec);
    if (load) {
        aecMode_ = int(ReadSettingWordOr(key, kAecState, 0));
        keyMode_ = aecMode_;
        return true;
    }
    if (!WriteSettingWord(key, kAecState, DWORD(aecMode_))) return false;
    keyMode_ = aecMode_;
    return true;
}

bool CAecStore::ReloadAecState() {
    CRegistryKey key = MachineKey(settings_keys::kAec);
    DWORD stored = 0;
    if (!ReadSettingWord(key, kAecState, &stored) || stored > 2) return false;
    // For example, a failed write leaves mode 2 with the key and keyMode_ at 0. Reading 0 again
    // returns false here, and the mode stays 2.
    if (long(stored) == keyMode_) return false;
    keyMode_ = long(stored);
    if (int(stored) == aecMode_) return false;
    aecMode_ = int(stored);
    return true;
}
