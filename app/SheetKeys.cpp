/*
 * Turns key-downs at the main sheet into page selections or hot key ids, and derives the Alt
 * letters of its tabs, without touching any window. CurrentHeldKeys samples the keyboard state
 * that KeyDownActionFor then judges. MnemonicLetters builds the letter string once from the
 * captions, and MnemonicPage looks characters up in it.
 */
#include "app/SheetKeys.h"

#include "app/HotKeyTable.h"

namespace {

// The high bit of GetKeyState is set while the key is down.
bool Held(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

HeldKeys CurrentHeldKeys() {
    HeldKeys held;
    held.alt = Held(VK_MENU);
    held.ctrl = Held(VK_CONTROL);
    held.shift = Held(VK_SHIFT);
    held.leftWindows = Held(VK_LWIN);
    held.rightWindows = Held(VK_RWIN);
    held.applications = Held(VK_APPS);
    held.rightAlt = Held(VK_RMENU);
    // The name stays empty when nothing has the focus, so editFocused is false then.
    char className[16] = {};
    if (HWND focus = ::GetFocus()) ::GetClassNameA(focus, className, sizeof className);
    held.editFocused = lstrcmpiA(className, "Edit") == 0;
    return held;
}

KeyDownAction KeyDownActionFor(UINT keyCode, const HeldKeys& held, int pageCount, bool hotKeysRegistered) {
    KeyDownAction action;
    if (!held.alt && !held.ctrl && !held.shift) {
        // The unsigned difference is taken only at or above VK_F5. With pageCount 3, F7 gives 2
        // and selects the third page, while F8 gives 3 and passes on.
        if (keyCode >= VK_F5 && static_cast<int>(keyCode - VK_F5) < pageCount) {
            action.kind = KeyDownAction::kSelectPage;
            action.value = static_cast<int>(keyCode - VK_F5);
        }
        return action;
    }
    // Registered hot keys are left to their registration. AltGr, the Windows keys and typing in an
    // edit field stay text.
    if (hotKeysRegistered || held.leftWindows || held.rightWindows || held.applications || held.rightAlt ||
        held.editFocused)
        return action;
    const UINT modifiers = (held.alt ? MOD_ALT : 0) | (held.ctrl ? MOD_CONTROL : 0) | (held.shift ? MOD_SHIFT : 0);
    // Letter keys arrive as upper-case virtual key codes already. The codes
    // in the lower-case range are the number pad and F1-F11: upper-casing
    // them would make Ctrl+F3 ('r') act as Ctrl+R.
    const UINT key = keyCode;
    const HotKeyRow* rows = HotKeyTable();
    for (int i = 0; i < kHotKeyCount; ++i) {
        if (rows[i].modifiers == modifiers && rows[i].key == key) {
            action.kind = KeyDownAction::kHotKey;
            action.value = rows[i].id;
            break;
        }
    }
    return action;
}

std::string MnemonicLetters(const std::vector<std::string>& captions) {
    std::string letters;
    for (const std::string& caption : captions) {
        const std::size_t amp = caption.find('&');
        // A trailing "&" gives "-", as does a caption with no "&" at all; "Mis&c" gives 'C'.
        letters += amp != std::string::npos && amp + 1 < caption.size() ? UpperAscii(caption[amp + 1]) : '-';
    }
    return letters;
}

int MnemonicPage(char character, const std::string& letters) {
    // The "-" placeholders can never match, because only letters and digits are looked up.
    if (!IsLetterOrDigit(character)) return -1;
    const std::size_t found = letters.find(UpperAscii(character));
    return found != std::string::npos ? static_cast<int>(found) : -1;
}
