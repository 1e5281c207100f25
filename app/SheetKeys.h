#pragma once
// The main sheet's keyboard rules, apart from the window: the F-keys that
// select pages, the hot keys inside the window while they are not global, and
// the tab letters that Alt selects.
#include <windows.h>

#include <string>
#include <vector>

// The keys held while a key went down, and where the typing goes.
struct HeldKeys {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool leftWindows = false;
    bool rightWindows = false;
    bool applications = false;
    // AltGr (the right Alt, which the system reports as Ctrl+Alt) types
    // characters such as @, \, {, } and the euro sign on many keyboards.
    bool rightAlt = false;
    // The focus is in an edit field (an editable preset box): keys are text.
    bool editFocused = false;
};
// Asks the system (GetKeyState, GetFocus) for this thread's keyboard state.
HeldKeys CurrentHeldKeys();

struct KeyDownAction {
    enum Kind { kPassOn, kSelectPage, kHotKey } kind = kPassOn;
    int value = 0;  // page index or hot key id
};

// A key-down or system-key-down at the sheet or one of its children.
// Without Alt, Ctrl or Shift: F5 selects page 0, F6 page 1, ... up to the
// page count. With one of them held, while the hot keys are not registered
// and no Windows or application key is held: the first row of the hot key
// table with the same modifiers and virtual key.
KeyDownAction KeyDownActionFor(UINT keyCode, const HeldKeys& held, int pageCount, bool hotKeysRegistered);

// The tab letters, one per caption: the upper-cased character after the
// first "&", or "-" when there is none.
std::string MnemonicLetters(const std::vector<std::string>& captions);
// Alt + character: the first page whose letter matches (letters and digits
// only, any case), or -1.
int MnemonicPage(char character, const std::string& letters);
