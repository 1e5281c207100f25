/*
 * Registers or unregisters a hot key table with the system for one window, and turns the rows that
 * failed into a localized warning. Register tries every row and collects the failures. Only then
 * does it build the text through HotKeyWarning, which names each combination with HotKeyName from
 * the same resource chain.
 */
#include "app/GlobalHotKeys.h"

#include "framework/Format.h"
#include "framework/MessageBox.h"
#include "framework/ResourceChain.h"
#include "resources/resource.h"

std::string HotKeyName(const HotKeyRow& row, const fw::ResourceChain& resources) {
    std::string name;
    // The first part goes in bare and each later one after a '+'. Modifiers are always added in
    // the order Ctrl, Alt, Shift, whatever bits the row sets.
    auto add = [&name](const std::string& part) { name += name.empty() ? part : "+" + part; };
    if (row.modifiers & MOD_CONTROL) add(resources.Text(IDS_KEY_CTRL));
    if (row.modifiers & MOD_ALT) add(resources.Text(IDS_KEY_ALT));
    if (row.modifiers & MOD_SHIFT) add(resources.Text(IDS_KEY_SHIFT));
    // The table's keys are Space, letters and digits; letters and digits are their own names.
    add(row.key == VK_SPACE ? resources.Text(IDS_KEY_SPACE) : std::string(1, static_cast<char>(row.key)));
    return name;
}

std::string HotKeyWarning(bool on, const std::vector<HotKeyRow>& failed, const fw::ResourceChain& resources) {
    std::string text = resources.Text(on ? IDS_HOTKEYS_NOT_SET : IDS_HOTKEYS_NOT_UNREGISTERED);
    if (failed.empty()) return text;
    std::string keys;
    // Failed combinations are joined by comma and space, in the order the rows were tried.
    for (const HotKeyRow& row : failed) keys += (keys.empty() ? "" : ", ") + HotKeyName(row, resources);
    const std::string concerned = resources.Text(IDS_HOTKEYS_FAILED_KEYS);
    // Without a framing sentence the bare list follows the blank line; otherwise the list is
    // formatted into that sentence.
    return text + "\n\n" + (concerned.empty() ? keys : fw::Format(concerned.c_str(), keys.c_str()));
}

std::vector<HotKeyRow> CGlobalHotKeys::Register(HWND window, bool on) {
    return Register(window, on, std::vector<HotKeyRow>(HotKeyTable(), HotKeyTable() + kHotKeyCount));
}

std::vector<HotKeyRow> CGlobalHotKeys::Register(HWND window, bool on, const std::vector<HotKeyRow>& rows) {
    std::vector<HotKeyRow> failed;
    if (window == nullptr || !::IsWindow(window)) return failed;
    registered_ = on;
    for (const HotKeyRow& row : rows) {
        const BOOL done = on ? ::RegisterHotKey(window, row.id, row.modifiers, row.key)
                             : ::UnregisterHotKey(window, row.id);
        // A failure does not stop the loop. Unregistering an id that was never registered also
        // fails and lands here.
        if (!done) failed.push_back(row);
    }
    if (!failed.empty()) {
        // Not the window's own title: the box would be one more top-level
        // window of that name for whoever looks for the running panel.
        char title[128] = {};
        ::GetWindowTextA(window, title, sizeof title);
        const std::string format = fw::Resources().Text(IDS_PANEL_CAPTION);
        // Without a caption format, the fallback appends a fixed suffix to the window's title.
        const std::string caption = format.empty() ? std::string(title) + " Control Panel" : fw::Format(format.c_str(), title);
        fw::ShowMessageBox(window, HotKeyWarning(on, failed, fw::Resources()), caption, MB_OK);
    }
    return failed;
}
