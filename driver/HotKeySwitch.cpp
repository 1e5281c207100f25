/*
 * Reads and writes the global hot-key flag as a stored word in the machine's ControlPanel key.
 */
#include "driver/HotKeySwitch.h"

#include "driver/SettingValue.h"
#include "driver/SettingsKeys.h"

namespace {
constexpr char kGlobalHotKeys[] = "GlobalHotKeys";
}

int CHotKeySwitch::GetGlobalHotKeys() const {
    return int(ReadSettingWordOr(MachineKey(settings_keys::kControlPanel), kGlobalHotKeys, 0));
}

void CHotKeySwitch::SetGlobalHotKeys(int on) {
    CRegistryKey key = MachineKey(settings_keys::kControlPanel);
    // The int is stored as its 32-bit pattern; the getter converts it back to int.
    WriteSettingWord(key, kGlobalHotKeys, DWORD(on));
}
