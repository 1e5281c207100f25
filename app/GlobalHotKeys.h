#pragma once
// Registering the 35 hot keys with the system for the main sheet's window, and
// the warning that names the combinations another program holds.
#include <windows.h>

#include <string>
#include <vector>

#include "app/HotKeyTable.h"

namespace fw {
class ResourceChain;
}

// "Ctrl+Alt+D", "Ctrl+Shift+Space": modifier and key names in the user's language.
std::string HotKeyName(const HotKeyRow& row, const fw::ResourceChain& resources);

// The warning after a failed registration (on) or unregistration (off): the
// fixed sentence, then the combinations concerned.
std::string HotKeyWarning(bool on, const std::vector<HotKeyRow>& failed, const fw::ResourceChain& resources);

class CGlobalHotKeys {
public:
    // Without a window nothing happens. Otherwise the flag becomes `on`
    // whatever the outcome, every row is tried, and when any row failed one
    // message box owned by the window shows the warning. Returns the rows that
    // failed.
    std::vector<HotKeyRow> Register(HWND window, bool on);
    // The same with another table (the applet's 25 keys).
    std::vector<HotKeyRow> Register(HWND window, bool on, const std::vector<HotKeyRow>& rows);
    // While set, the in-window fallback of the hot keys is off.
    bool Registered() const { return registered_; }

private:
    bool registered_ = false;
};
