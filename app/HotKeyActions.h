#pragma once
// What each hot key does to the card. The sheet runs the action and then does
// what the returned follow-up asks of its pages and dialogs.
class CCardMixer;

enum class HotKeyFollowUp {
    kNone,
    kRefreshEqPage,        // the equalizer was switched
    kShowSettingsPage,     // the speaker mode changed: refresh the 3D Settings page and select it
    kLoadPreset,           // the preset dialogs are the sheet's
    kSavePreset,
};

// Runs hot key `id` in the running edition (the mixer's six-speaker flag).
// Ids without an action in the edition, and lines or controls the device
// does not have, change nothing.
HotKeyFollowUp ApplyHotKey(CCardMixer& mixer, int id);
