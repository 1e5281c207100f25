/*
 * Carries out a hot key on the card's mixer. ApplyHotKey looks up the id's action for the running
 * edition and maps slot arguments to mixer lines through HotKeySlots. It then calls generic steps
 * that find a control by place, read its value and write a new one. Actions that need the sheet's
 * pages or dialogs are not done here; they are returned as a follow-up for the caller.
 */
#include "app/HotKeyActions.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/HotKeyActionTable.h"
#include "app/HotKeyTable.h"
#include "driver/CardMixer.h"

namespace {

// The table is shared with the on-screen display, which tells what a key did.
using Kind = HotKeyKind;
using Action = HotKeyActionSpec;

Action ActionFor(int id, bool sixChannel) { return HotKeyActionFor(id, sixChannel); }

}  // namespace

void StepMixerVolume(CMixerBase& mixer, int destination, int source, int controlIndex, bool up) {
    MixerControlRecord* record = nullptr;
    // A failed lookup or a null record both end the step with no change.
    if (!mixer.GetControl(destination, source, controlIndex, record) || record == nullptr) return;
    const MIXERCONTROLA& control = record->control;
    const std::int64_t minimum = control.Bounds.dwMinimum;
    const std::int64_t maximum = control.Bounds.dwMaximum;
    // A control without steps has no step to take (and would divide by zero).
    if (control.Metrics.cSteps == 0 || maximum <= minimum) return;
    // Example: bounds 0 to 65535 with 32 steps give a step of 2047, because of integer division.
    const std::int64_t step = (maximum - minimum) / control.Metrics.cSteps;
    DWORD left = 0;
    DWORD right = 0;
    if (!mixer.GetValue(control.dwControlID, left, right)) return;
    // 64-bit sums: a value near the top of the range must not wrap past it.
    auto moved = [&](DWORD value) {
        const std::int64_t next = up ? std::int64_t{value} + step : std::int64_t{value} - step;
        // The clamp also keeps a step below the minimum from wrapping to a huge DWORD. Left and
        // right move by the same step, so their balance holds unless one reaches a bound.
        return static_cast<DWORD>(std::clamp(next, minimum, maximum));
    };
    mixer.SetValue(control.dwControlID, moved(left), moved(right));
}

void ToggleMixerSwitch(CMixerBase& mixer, int destination, int source, int controlIndex) {
    MixerControlRecord* record = nullptr;
    if (!mixer.GetControl(destination, source, controlIndex, record) || record == nullptr) return;
    bool on = false;
    // The current state is read from the device each time, so the toggle flips whatever state is
    // there now.
    if (!mixer.GetValue(record->control.dwControlID, on)) return;
    mixer.SetValue(record->control.dwControlID, !on);
}

void SelectRecordingItem(CMixerBase& mixer, int item) {
    MixerControlRecord* record = nullptr;
    if (item < 0 || !mixer.GetControl(1, -1, 0, record) || record == nullptr) return;
    const DWORD items = record->control.cMultipleItems;
    // An item index at or past the multiplexer's item count changes nothing.
    if (items <= static_cast<DWORD>(item)) return;
    // Every item is written false except the chosen one, so the selection is exclusive.
    std::vector<MIXERCONTROLDETAILS_BOOLEAN> values(items, MIXERCONTROLDETAILS_BOOLEAN{0});
    values[static_cast<std::size_t>(item)].fValue = 1;
    mixer.SetValues(record->control.dwControlID, values.data(),
                    static_cast<DWORD>(values.size() * sizeof(MIXERCONTROLDETAILS_BOOLEAN)));
}

HotKeyFollowUp ApplyHotKey(CCardMixer& mixer, int id) {
    const bool sixChannel = mixer.SixChannel() != 0;
    const Action action = ActionFor(id, sixChannel);
    const std::vector<HotKeySlot>& slots = HotKeySlots(sixChannel);
    // A slot index outside the edition's list gives null, and the action is skipped.
    auto slot = [&](int index) -> const HotKeySlot* {
        return index >= 0 && index < static_cast<int>(slots.size()) ? &slots[index] : nullptr;
    };
    switch (action.kind) {
        case Kind::kNone: break;
        case Kind::kVolumeUp:
        case Kind::kVolumeDown:
            if (const HotKeySlot* s = slot(action.argument))
                StepMixerVolume(mixer, 0, s->source, s->volumeControl, action.kind == Kind::kVolumeUp);
            break;
        case Kind::kMute:
            if (const HotKeySlot* s = slot(action.argument)) ToggleMixerSwitch(mixer, 0, s->source, s->muteControl);
            break;
        // Here the argument is a source index, not a slot, and control 1 of that source is
        // toggled.
        case Kind::kToggleControl1: ToggleMixerSwitch(mixer, 0, action.argument, 1); break;
        case Kind::kRecordItem: SelectRecordingItem(mixer, action.argument); break;
        case Kind::kEqualizer:
            mixer.Equalizer().SetEqEnabled(mixer.Equalizer().GetEqEnabled() ? 0 : 1);
            return HotKeyFollowUp::kRefreshEqPage;
        case Kind::kSpeakerMode:
            mixer.Speakers().SetSpeakerMode(action.argument);
            return HotKeyFollowUp::kShowSettingsPage;
        case Kind::kLoad: return HotKeyFollowUp::kLoadPreset;
        case Kind::kSave: return HotKeyFollowUp::kSavePreset;
    }
    return HotKeyFollowUp::kNone;
}
