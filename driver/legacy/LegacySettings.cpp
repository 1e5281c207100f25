/*
 * Handles echo cancellation and the hot-key switch. The AEC store caches the mode from "AECState";
 * on a change it writes the mode back and sends it to the engine as a property block. The hot-key
 * switch keeps no state and reads or writes "GlobalHotKeys" on each call.
 */
#include "driver/legacy/LegacySettings.h"

#include "driver/SettingValue.h"
#include "driver/legacy/LegacyKeys.h"

void CLegacyAecStore::LoadAecMode() {
    const DWORD mode = ReadSettingWordOr(MachineKey(legacy_keys::kAec), "AECState", 0);
    // A stored value of 3 or more falls back to 0; it is not clamped to 2.
    mode_ = mode <= 2 ? static_cast<int>(mode) : 0;
}

LegacyAecChange CLegacyAecStore::SetAecMode(int mode) {
    LegacyAecChange change;
    if (mode < 0 || mode > 2) return change;
    mode_ = mode;
    CRegistryKey aec = MachineKey(legacy_keys::kAec);
    change.stored = aec.SetDWORD("AECState", static_cast<DWORD>(mode));
    // The block follows the engine property layout: its size of 24 bytes, the property, the mode,
    // then three zero parameters.
    DWORD block[6] = {24, legacy::kAecModeProperty, static_cast<DWORD>(mode), 0, 0, 0};
    change.answer = channel_.Engine(legacy::kEngineProperty, block, sizeof block);
    return change;
}

int CLegacyHotKeySwitch::GetGlobalHotKeys() const {
    return static_cast<int>(ReadSettingWordOr(MachineKey(legacy_keys::kControlPanel), "GlobalHotKeys", 0));
}

void CLegacyHotKeySwitch::SetGlobalHotKeys(int on) {
    CRegistryKey panel = MachineKey(legacy_keys::kControlPanel);
    panel.SetDWORD("GlobalHotKeys", static_cast<DWORD>(on));
}
