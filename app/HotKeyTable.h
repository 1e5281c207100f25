#pragma once
// The program's 35 global hot keys and the mixer lines their actions address
// in each edition.
#include <windows.h>

#include <vector>

struct HotKeyRow {
    int id;          // selects the action; the rows are not all in id order
    UINT modifiers;  // MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4
    UINT key;        // virtual key code
};

constexpr int kHotKeyCount = 35;
// The rows in registration (and in-window matching) order.
const HotKeyRow* HotKeyTable();
// The row of a hot key id, or null.
const HotKeyRow* FindHotKeyRow(int id);

// A line of the playback mix (destination 0) that hot keys change: the source
// (-1 the destination itself) and its mute and volume control indexes.
struct HotKeySlot {
    int source;
    int muteControl;
    int volumeControl;
};

// 13 slots in the 5.1 edition, 10 in the Brava edition.
const std::vector<HotKeySlot>& HotKeySlots(bool sixChannel);
