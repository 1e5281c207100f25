/*
 * Reads and removes the program's autostart values in the machine-wide Run key. Each call opens
 * its own key object through RunKey, and AutostartValueName gives each edition's value name.
 */
#include "app/Autostart.h"

#include <windows.h>

#include "driver/Edition.h"
#include "framework/RegistryKey.h"

namespace {

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

CRegistryKey RunKey() {
    CRegistryKey key;
    key.SetKey(HKEY_LOCAL_MACHINE, kRunKey);
    return key;
}

}  // namespace

bool AutostartValueExists(bool sixChannel) {
    char command[512] = {};
    return RunKey().QueryValue(AutostartValueName(sixChannel), command, sizeof command);
}

void DeleteAutostartValues() {
    CRegistryKey key = RunKey();
    // Both names are deleted, whichever edition is running.
    key.DeleteValue(AutostartValueName(false));
    key.DeleteValue(AutostartValueName(true));
}
