#pragma once
// What each hot key does to the card. The sheet runs the action and then does
// what the returned follow-up asks of its pages and dialogs.
class CCardMixer;
class CMixerBase;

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

// The steps the actions are made of, on any mixer (the applet's hot keys
// take them too). Controls are addressed by place: destination, source (-1
// the destination itself) and index among the line's controls. A control the
// device does not have changes nothing.
void StepMixerVolume(CMixerBase& mixer, int destination, int source, int control, bool up);
void ToggleMixerSwitch(CMixerBase& mixer, int destination, int source, int control);
// Item `item` of the recording multiplexer (control 0 of destination 1) alone.
void SelectRecordingItem(CMixerBase& mixer, int item);
