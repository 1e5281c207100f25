/*
 * Maps each hot key id to an action kind and an argument, choosing per edition where the 5.1 and
 * Brava tables differ. Ids 0 to 2 act on slot 0. Ids 3 to 14 act on slots 1 to 4 in threes, and
 * only ids 3 to 8 (slots 1 and 2) do so in Brava. The other ids are single mutes, a control
 * toggle, recording items, speaker modes and the preset actions.
 */
#include "app/HotKeyActionTable.h"

namespace {

constexpr HotKeyActionSpec kNothing{HotKeyKind::kNone, 0};

// Ids 3 to 14 come in threes per slot: up, down, mute.
HotKeyActionSpec SlotTriple(int id) {
    // Example: id 10 gives slot (10-3)/3+1 = 3, and kind index 7%3 = 1, which is volume down.
    const int slot = (id - 3) / 3 + 1;
    const HotKeyKind kinds[] = {HotKeyKind::kVolumeUp, HotKeyKind::kVolumeDown, HotKeyKind::kMute};
    return {kinds[(id - 3) % 3], slot};
}

}  // namespace

HotKeyActionSpec HotKeyActionFor(int id, bool sixChannel) {
    using K = HotKeyKind;
    switch (id) {
        case 0: return {K::kVolumeUp, 0};
        case 1: return {K::kVolumeDown, 0};
        case 2: return {K::kMute, 0};
        case 3: case 4: case 5: case 6: case 7: case 8: return SlotTriple(id);
        // Brava has no volume triples for slots 3 and 4, so these ids do nothing there.
        case 9: case 10: case 11: case 12: case 13: case 14: return sixChannel ? SlotTriple(id) : kNothing;
        case 15: return {K::kMute, sixChannel ? 6 : 3};
        case 16: return {K::kMute, 7};
        case 17: return {K::kMute, sixChannel ? 8 : 6};
        case 18: return {K::kMute, sixChannel ? 10 : 5};
        case 19: return {K::kMute, sixChannel ? 9 : 4};
        case 20: return {K::kMute, sixChannel ? 11 : 8};
        // The Brava table has no slot 12; slot 9 is the one no other Brava key uses.
        case 21: return {K::kMute, sixChannel ? 12 : 9};
        case 22: return {K::kToggleControl1, sixChannel ? 7 : 4};
        case 23: return {K::kRecordItem, 3};
        case 24: return {K::kRecordItem, 1};
        case 25: return {K::kRecordItem, 4};
        case 26: return {K::kRecordItem, 2};
        case 27: return {K::kRecordItem, 0};
        case 28: return {K::kEqualizer, 0};
        case 29: return sixChannel ? HotKeyActionSpec{K::kSpeakerMode, 1} : kNothing;
        case 30: return {K::kSpeakerMode, 4};
        case 31: return {K::kSpeakerMode, 3};
        case 32: return sixChannel ? HotKeyActionSpec{K::kSpeakerMode, 6} : kNothing;
        case 33: return {K::kLoad, 0};
        case 34: return {K::kSave, 0};
        default: return kNothing;
    }
}
