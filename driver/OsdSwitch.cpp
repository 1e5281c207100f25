/*
 * Reads and writes the on-screen-display switch as a word in the machine's ControlPanel key; any
 * nonzero stored word counts as on.
 */
#include "driver/OsdSwitch.h"

#include "driver/SettingValue.h"
#include "driver/SettingsKeys.h"

namespace {
constexpr char kShowOnScreenDisplay[] = "ShowOnScreenDisplay";
}

bool COsdSwitch::IsOn() const {
    return ReadSettingWordOr(MachineKey(settings_keys::kControlPanel), kShowOnScreenDisplay, 1) != 0;
}

bool COsdSwitch::SetOn(bool on) {
    CRegistryKey key = MachineKey(settings_keys::kControlPanel);
    // Only 0 or 1 is ever written.
    return WriteSettingWord(key, kShowOnScreenDisplay, on ? 1u : 0u);
}
