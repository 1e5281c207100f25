/*
 * Holds the applet's hot key table, each row pairing a key combination with what it does, and
 * carries out one key on the legacy mixer. AppletHotKeyTable hands the rows alone to registration.
 * ApplyAppletHotKey looks the action up by id, changes the device and returns what the sheet must
 * then refresh or open.
 */
#include "applet/AppletHotKeys.h"

#include <windows.h>

#include "app/HotKeyActions.h"
#include "driver/legacy/LegacyCardMixer.h"

namespace applet {
namespace {

constexpr UINT kCtrl = MOD_CONTROL;
constexpr UINT kCtrlShift = MOD_CONTROL | MOD_SHIFT;
constexpr UINT kCtrlAlt = MOD_CONTROL | MOD_ALT;

// What a key does: the kind, then the line (source, -1 the destination) and
// the control index, or the record item or speaker code.
enum class Kind { kVolumeUp, kVolumeDown, kToggle, kRecordItem, kSpdifMute, kEqualizer, kSpeakers, kLoad, kSave };
// Depending on kind, source is a line index (-1 the destination), a record item or a speaker code;
// control is a control index for volume and toggle keys.
struct Action {
    Kind kind;
    int source;
    int control;
};

struct Key {
    HotKeyRow row;
    Action action;
};

// Each row's id equals its index, which ApplyAppletHotKey relies on when it reads kKeys[id].
const Key kKeys[kAppletHotKeyCount] = {
    {{0, kCtrl, VK_SPACE}, {Kind::kVolumeUp, -1, 0}},
    {{1, kCtrlShift, VK_SPACE}, {Kind::kVolumeDown, -1, 0}},
    {{2, kCtrlAlt, VK_SPACE}, {Kind::kToggle, -1, 1}},
    {{3, kCtrl, 'R'}, {Kind::kVolumeUp, 0, 0}},
    {{4, kCtrlShift, 'R'}, {Kind::kVolumeDown, 0, 0}},
    {{5, kCtrlAlt, 'R'}, {Kind::kToggle, 0, 1}},
    {{6, kCtrlAlt, 'W'}, {Kind::kToggle, 1, 0}},
    {{7, kCtrlAlt, 'S'}, {Kind::kToggle, 2, 0}},
    {{8, kCtrlAlt, 'A'}, {Kind::kToggle, 3, 1}},
    {{9, kCtrlAlt, 'L'}, {Kind::kToggle, 5, 1}},
    {{10, kCtrlAlt, 'C'}, {Kind::kToggle, 4, 1}},
    {{11, kCtrlAlt, 'M'}, {Kind::kToggle, 6, 1}},
    {{12, kCtrlAlt, 'D'}, {Kind::kSpdifMute, 0, 0}},
    {{13, kCtrlAlt, 'G'}, {Kind::kToggle, 6, 2}},
    {{14, kCtrlShift, 'L'}, {Kind::kRecordItem, 2, 0}},
    {{15, kCtrlShift, 'C'}, {Kind::kRecordItem, 1, 0}},
    {{16, kCtrlShift, 'A'}, {Kind::kRecordItem, 0, 0}},
    {{17, kCtrlShift, 'M'}, {Kind::kRecordItem, 3, 0}},
    {{18, kCtrlShift, 'X'}, {Kind::kRecordItem, 4, 0}},
    {{19, kCtrlAlt, 'E'}, {Kind::kEqualizer, 0, 0}},
    {{20, kCtrlAlt, '0'}, {Kind::kSpeakers, 1, 0}},
    {{21, kCtrlAlt, '2'}, {Kind::kSpeakers, 4, 0}},
    {{22, kCtrlAlt, '4'}, {Kind::kSpeakers, 3, 0}},
    {{23, kCtrl, 'O'}, {Kind::kLoad, 0, 0}},
    {{24, kCtrl, 'S'}, {Kind::kSave, 0, 0}},
};

}  // namespace

const std::vector<HotKeyRow>& AppletHotKeyTable() {
    // The rows are built once, on the first call, and kept for the rest of the program.
    static const std::vector<HotKeyRow> rows = [] {
        std::vector<HotKeyRow> all;
        for (const Key& key : kKeys) all.push_back(key.row);
        return all;
    }();
    return rows;
}

AppletHotKeyFollowUp ApplyAppletHotKey(CLegacyCardMixer& device, int id) {
    // Without this check, ids outside 0 to 24 would read past the table.
    if (id < 0 || id >= kAppletHotKeyCount) return AppletHotKeyFollowUp::kNone;
    const Action& action = kKeys[id].action;
    switch (action.kind) {
    case Kind::kVolumeUp:
    case Kind::kVolumeDown:
        StepMixerVolume(device, 0, action.source, action.control, action.kind == Kind::kVolumeUp);
        break;
    case Kind::kToggle:
        ToggleMixerSwitch(device, 0, action.source, action.control);
        break;
    case Kind::kRecordItem:
        SelectRecordingItem(device, action.source);
        break;
    // Any nonzero mute reading counts as muted and becomes 0; otherwise the mute is set to 1.
    case Kind::kSpdifMute:
        // Volume and balance stay as stored.
        device.Spdif().SetSpdifMute(device.Spdif().Muted() != 0 ? 0 : 1);
        return AppletHotKeyFollowUp::kRefreshDigital;
    case Kind::kEqualizer:
        device.Equalizer().SetEqEnabled(device.Equalizer().GetEqEnabled() != 0 ? 0 : 1);
        return AppletHotKeyFollowUp::kRefreshEq;
    case Kind::kSpeakers:
        // Only the codes 1, 4 and 3 set a mode, yet the settings page is asked to refresh in every
        // case.
        if (action.source == 1) device.Speakers().SetSpeakerHeadphones();
        if (action.source == 4) device.Speakers().SetSpeakerStereo();
        if (action.source == 3) device.Speakers().SetSpeakerQuad();
        return AppletHotKeyFollowUp::kRefreshSettings;
    // The preset keys change nothing on the device here; the sheet opens the dialogs.
    case Kind::kLoad:
        return AppletHotKeyFollowUp::kLoadPreset;
    case Kind::kSave:
        return AppletHotKeyFollowUp::kSavePreset;
    }
    return AppletHotKeyFollowUp::kNone;
}

}  // namespace applet
