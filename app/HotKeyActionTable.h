#pragma once
// Which action each hot key runs in each edition: read by the actions
// themselves and by the on-screen display that tells what a key did.
enum class HotKeyKind { kNone, kVolumeUp, kVolumeDown, kMute, kToggleControl1, kRecordItem, kEqualizer, kSpeakerMode, kLoad, kSave };

struct HotKeyActionSpec {
    HotKeyKind kind;
    int argument;  // slot, source, item or speaker code
};

// The action of hot key `id` in the 5.1 (sixChannel) or the Brava edition;
// kNone for ids without one.
HotKeyActionSpec HotKeyActionFor(int id, bool sixChannel);
