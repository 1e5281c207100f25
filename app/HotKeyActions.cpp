#include "app/HotKeyActions.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/HotKeyTable.h"
#include "driver/CardMixer.h"

namespace {

enum class Kind { kNone, kVolumeUp, kVolumeDown, kMute, kToggleControl1, kRecordItem, kEqualizer, kSpeakerMode, kLoad, kSave };

struct Action {
    Kind kind;
    int argument;  // slot, source, item or speaker code
};

constexpr Action kNothing{Kind::kNone, 0};

// Ids 3 to 14 come in threes per slot: up, down, mute.
Action SlotTriple(int id) {
    const int slot = (id - 3) / 3 + 1;
    const Kind kinds[] = {Kind::kVolumeUp, Kind::kVolumeDown, Kind::kMute};
    return {kinds[(id - 3) % 3], slot};
}

Action ActionFor(int id, bool sixChannel) {
    switch (id) {
        case 0: return {Kind::kVolumeUp, 0};
        case 1: return {Kind::kVolumeDown, 0};
        case 2: return {Kind::kMute, 0};
        case 3: case 4: case 5: case 6: case 7: case 8: return SlotTriple(id);
        case 9: case 10: case 11: case 12: case 13: case 14: return sixChannel ? SlotTriple(id) : kNothing;
        case 15: return {Kind::kMute, sixChannel ? 6 : 3};
        case 16: return {Kind::kMute, 7};
        case 17: return {Kind::kMute, sixChannel ? 8 : 6};
        case 18: return {Kind::kMute, sixChannel ? 10 : 5};
        case 19: return {Kind::kMute, sixChannel ? 9 : 4};
        case 20: return {Kind::kMute, sixChannel ? 11 : 8};
        // The Brava table has no slot 12; slot 9 is the one no other Brava key uses.
        case 21: return {Kind::kMute, sixChannel ? 12 : 9};
        case 22: return {Kind::kToggleControl1, sixChannel ? 7 : 4};
        case 23: return {Kind::kRecordItem, 3};
        case 24: return {Kind::kRecordItem, 1};
        case 25: return {Kind::kRecordItem, 4};
        case 26: return {Kind::kRecordItem, 2};
        case 27: return {Kind::kRecordItem, 0};
        case 28: return {Kind::kEqualizer, 0};
        case 29: return sixChannel ? Action{Kind::kSpeakerMode, 1} : kNothing;
        case 30: return {Kind::kSpeakerMode, 4};
        case 31: return {Kind::kSpeakerMode, 3};
        case 32: return sixChannel ? Action{Kind::kSpeakerMode, 6} : kNothing;
        case 33: return {Kind::kLoad, 0};
        case 34: return {Kind::kSave, 0};
        default: return kNothing;
    }
}

MixerControlRecord* PlaybackControl(CCardMixer& mixer, int source, int control) {
    MixerControlRecord* record = nullptr;
    if (!mixer.GetControl(0, source, control, record)) return nullptr;
    return record;
}

void StepVolume(CCardMixer& mixer, const HotKeySlot& slot, bool up) {
    MixerControlRecord* record = PlaybackControl(mixer, slot.source, slot.volumeControl);
    if (record == nullptr) return;
    const MIXERCONTROLA& control = record->control;
    const std::int64_t minimum = control.Bounds.dwMinimum;
    const std::int64_t maximum = control.Bounds.dwMaximum;
    // A control without steps has no step to take (and would divide by zero).
    if (control.Metrics.cSteps == 0 || maximum <= minimum) return;
    const std::int64_t step = (maximum - minimum) / control.Metrics.cSteps;
    DWORD left = 0;
    DWORD right = 0;
    if (!mixer.GetValue(control.dwControlID, left, right)) return;
    // 64-bit sums: a value near the top of the range must not wrap past it.
    auto moved = [&](DWORD value) {
        const std::int64_t next = up ? std::int64_t{value} + step : std::int64_t{value} - step;
        return static_cast<DWORD>(std::clamp(next, minimum, maximum));
    };
    mixer.SetValue(control.dwControlID, moved(left), moved(right));
}

void ToggleBoolean(CCardMixer& mixer, int source, int control) {
    MixerControlRecord* record = PlaybackControl(mixer, source, control);
    if (record == nullptr) return;
    bool on = false;
    if (!mixer.GetValue(record->control.dwControlID, on)) return;
    mixer.SetValue(record->control.dwControlID, !on);
}

void SelectRecordItem(CCardMixer& mixer, int item) {
    MixerControlRecord* record = nullptr;
    if (!mixer.GetControl(1, -1, 0, record)) return;
    const DWORD items = record->control.cMultipleItems;
    if (items <= static_cast<DWORD>(item)) return;
    std::vector<MIXERCONTROLDETAILS_BOOLEAN> values(items, MIXERCONTROLDETAILS_BOOLEAN{0});
    values[item].fValue = 1;
    mixer.SetValues(record->control.dwControlID, values.data(),
                    static_cast<DWORD>(values.size() * sizeof(MIXERCONTROLDETAILS_BOOLEAN)));
}

}  // namespace

HotKeyFollowUp ApplyHotKey(CCardMixer& mixer, int id) {
    const bool sixChannel = mixer.SixChannel() != 0;
    const Action action = ActionFor(id, sixChannel);
    const std::vector<HotKeySlot>& slots = HotKeySlots(sixChannel);
    auto slot = [&](int index) -> const HotKeySlot* {
        return index >= 0 && index < static_cast<int>(slots.size()) ? &slots[index] : nullptr;
    };
    switch (action.kind) {
        case Kind::kNone: break;
        case Kind::kVolumeUp:
        case Kind::kVolumeDown:
            if (const HotKeySlot* s = slot(action.argument)) StepVolume(mixer, *s, action.kind == Kind::kVolumeUp);
            break;
        case Kind::kMute:
            if (const HotKeySlot* s = slot(action.argument)) ToggleBoolean(mixer, s->source, s->muteControl);
            break;
        case Kind::kToggleControl1: ToggleBoolean(mixer, action.argument, 1); break;
        case Kind::kRecordItem: SelectRecordItem(mixer, action.argument); break;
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
