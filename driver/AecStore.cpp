#include "driver/AecStore.h"

#include "driver/SettingValue.h"
#include "driver/SettingsKeys.h"

namespace {
constexpr char kAecState[] = "AECState";
}

void CAecStore::SetAecMode(int mode) {
    if (mode < 0 || mode > 2) return;
    aecMode_ = mode;
    SyncAecState(false);
    channel_.Command(SFCMD_AEC_MODE, DWORD(mode));
}

void CAecStore::SyncAecState(bool load) {
    CRegistryKey key = MachineKey(settings_keys::kAec);
    if (load)
        aecMode_ = int(ReadSettingWordOr(key, kAecState, 0));
    else
        WriteSettingWord(key, kAecState, DWORD(aecMode_));
}
