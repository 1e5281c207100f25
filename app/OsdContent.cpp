/*
 * Builds what the on-screen display shows after a hot key, read back from the card rather than
 * taken from the key. DescribeHotKeyResult looks up the key's action and slot list for the running
 * edition and picks a reader: volume level, mute or boost switch, the selected recording item, the
 * equalizer state or the speaker mode. Each reader returns nothing when the mixer has no such line
 * or control or a read fails, so the display is skipped instead of showing a wrong state. LevelOf
 * and PercentText turn a raw control value into the bar's share and its percentage text.
 */
#include "app/OsdContent.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/HotKeyActionTable.h"
#include "app/HotKeyTable.h"
#include "driver/CardMixer.h"
#include "framework/ResourceChain.h"
#include "resources/resource.h"

namespace {

// Destination 0 is the playback mix, 1 the recording selector.
constexpr int kPlayback = 0;
constexpr int kRecording = 1;

// Empty when the mixer has no such line; a line whose short name is empty falls back to its long
// name.
std::string LineName(CCardMixer& mixer, int destination, int source) {
    MixerLineRecord* line = nullptr;
    if (!mixer.GetLine(destination, source, line) || line == nullptr) return {};
    // The short name is the one the program gives the line in the user's language.
    std::string name = MixerName(line->line.szShortName);
    return name.empty() ? MixerName(line->line.szName) : name;
}

MixerControlRecord* PlaybackControl(CCardMixer& mixer, int source, int control) {
    MixerControlRecord* record = nullptr;
    // GetControl can succeed and still leave the record null, so callers test the pointer, not
    // just the call.
    if (!mixer.GetControl(kPlayback, source, control, record)) return nullptr;
    return record;
}

std::optional<OsdContent> Volume(CCardMixer& mixer, const HotKeySlot& slot, const fw::ResourceChain& texts) {
    MixerControlRecord* record = PlaybackControl(mixer, slot.source, slot.volumeControl);
    if (record == nullptr) return std::nullopt;
    DWORD left = 0;
    DWORD right = 0;
    if (!mixer.GetValue(record->control.dwControlID, left, right)) return std::nullopt;
    OsdContent content;
    content.name = LineName(mixer, kPlayback, slot.source);
    content.kind = OsdKind::kLevel;
    // The louder channel: what the user hears as the line's volume.
    content.level = LevelOf(std::max(left, right), record->control.Bounds.dwMinimum, record->control.Bounds.dwMaximum);
    content.value = PercentText(texts.Text(IDS_OSD_PERCENT), content.level);
    return content;
}

std::optional<bool> BooleanState(CCardMixer& mixer, int source, int control) {
    MixerControlRecord* record = PlaybackControl(mixer, source, control);
    bool on = false;
    if (record == nullptr || !mixer.GetValue(record->control.dwControlID, on)) return std::nullopt;
    return on;
}

std::optional<OsdContent> Mute(CCardMixer& mixer, const HotKeySlot& slot, const fw::ResourceChain& texts) {
    const std::optional<bool> muted = BooleanState(mixer, slot.source, slot.muteControl);
    if (!muted) return std::nullopt;
    return OsdContent{LineName(mixer, kPlayback, slot.source), OsdKind::kSwitch, 0.0,
                      texts.Text(*muted ? IDS_OSD_MUTED : IDS_OSD_SOUND_ON)};
}

std::optional<OsdContent> Boost(CCardMixer& mixer, int source, const fw::ResourceChain& texts) {
    // Control 1 of the source is read as the boost switch; the source here is the action's
    // argument itself, not a slot.
    const std::optional<bool> on = BooleanState(mixer, source, 1);
    if (!on) return std::nullopt;
    return OsdContent{texts.Text(IDS_OSD_MIC_BOOST), OsdKind::kSwitch, 0.0, texts.Text(*on ? IDS_OSD_ON : IDS_OSD_OFF)};
}

// The program's name for a recording line of a known kind, else the line's own.
std::string RecordLineName(const MIXERLINEA& line, const fw::ResourceChain& texts) {
    UINT id = 0;
    switch (line.dwComponentType) {
        case MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC: id = IDS_LINE_CD; break;
        case MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE: id = IDS_LINE_MIC; break;
        case MIXERLINE_COMPONENTTYPE_SRC_LINE: id = IDS_LINE_LINE; break;
        case MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY: id = IDS_LINE_AUX; break;
        case MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT: id = IDS_LINE_MIX; break;
        default: break;
    }
    std::string name = id != 0 ? texts.Text(id) : std::string();
    if (name.empty()) name = MixerName(line.szShortName);
    return name.empty() ? MixerName(line.szName) : name;
}

// The item that is selected now (the key selects one; a card that refused
// shows what it really records from).
std::optional<OsdContent> RecordSource(CCardMixer& mixer, const fw::ResourceChain& texts) {
    MixerControlRecord* record = nullptr;
    if (!mixer.GetControl(kRecording, -1, 0, record) || record == nullptr) return std::nullopt;
    const DWORD items = record->control.cMultipleItems;
    // Zero items, more than the mixer's limit, or fewer list texts than items give nothing, which
    // keeps the listText index below in range.
    if (items == 0 || items > MixerLimits::kItems || record->listText.size() < items) return std::nullopt;
    std::vector<MIXERCONTROLDETAILS_BOOLEAN> values(items, MIXERCONTROLDETAILS_BOOLEAN{0});
    if (!mixer.GetValues(record->control.dwControlID, values.data(),
                         static_cast<DWORD>(values.size() * sizeof(MIXERCONTROLDETAILS_BOOLEAN))))
        return std::nullopt;
    // The first item set is taken as the selection; with none set there is nothing to show.
    const auto selected = std::find_if(values.begin(), values.end(), [](const auto& v) { return v.fValue != 0; });
    if (selected == values.end()) return std::nullopt;
    const MIXERCONTROLDETAILS_LISTTEXTA& item = record->listText[static_cast<std::size_t>(selected - values.begin())];
    // An item names its line by the line id; the item's own text when the model has no such line.
    MixerLineRecord* line = nullptr;
    std::string value = mixer.LookupLine(item.dwParam1, line) && line != nullptr ? RecordLineName(line->line, texts)
                                                                               : MixerName(item.szName);
    return OsdContent{texts.Text(IDS_OSD_RECORD_SOURCE), OsdKind::kChoice, 0.0, value};
}

std::optional<OsdContent> SpeakerMode(CCardMixer& mixer, const fw::ResourceChain& texts) {
    // The low byte of the configuration word is the mode the card now drives.
    UINT id = 0;
    // Any other mode gives nothing, so the display stays hidden rather than naming an unknown
    // setup.
    switch (mixer.Speakers().SpeakerConfiguration() & 0xFF) {
        case 1: id = IDS_OSD_HEADPHONES; break;
        case 3: id = IDS_OSD_FOUR_SPEAKERS; break;
        case 4: id = IDS_OSD_TWO_SPEAKERS; break;
        case 6: id = IDS_OSD_SIX_SPEAKERS; break;
        default: return std::nullopt;
    }
    return OsdContent{texts.Text(IDS_OSD_SPEAKERS), OsdKind::kChoice, 0.0, texts.Text(id)};
}

}  // namespace

double LevelOf(unsigned long value, unsigned long minimum, unsigned long maximum) {
    // An empty or inverted range gives 0 and avoids dividing by zero.
    if (maximum <= minimum) return 0.0;
    const double share = (double(value) - double(minimum)) / (double(maximum) - double(minimum));
    // A value outside the range, such as one below the minimum, is clamped to 0 or 1.
    return std::clamp(share, 0.0, 1.0);
}

std::string PercentText(const std::string& format, double level) {
    // The level is clamped, then rounded: 0.456 becomes "46".
    const std::string number = std::to_string(std::lround(std::clamp(level, 0.0, 1.0) * 100.0));
    const std::size_t at = format.find("%d");
    // A format without the placeholder gives the number followed by a percent sign.
    if (at == std::string::npos) return number + "%";
    // Only "%d" and "%%" mean anything here: a translation cannot ask for more.
    std::string text;
    // Only the first "%d" is replaced and a later one is copied as it stands; "%d%%" at level 0.5
    // gives "50", skips the 'd', turns "%%" into "%", and yields "50%".
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (i == at) {
            text += number;
            // Skips the 'd' of the placeholder.
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            text += '%';
            // Skips the second '%' of the pair.
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

std::optional<OsdContent> DescribeHotKeyResult(CCardMixer& mixer, int id, const fw::ResourceChain& texts) {
    // The edition decides both the action table and the slot list, so the same id can mean
    // different lines on the two editions.
    const bool sixChannel = mixer.SixChannel() != 0;
    const HotKeyActionSpec action = HotKeyActionFor(id, sixChannel);
    const std::vector<HotKeySlot>& slots = HotKeySlots(sixChannel);
    const HotKeySlot* slot =
        action.argument >= 0 && action.argument < static_cast<int>(slots.size()) ? &slots[static_cast<std::size_t>(action.argument)] : nullptr;
    switch (action.kind) {
        case HotKeyKind::kVolumeUp:
        case HotKeyKind::kVolumeDown:
            return slot != nullptr ? Volume(mixer, *slot, texts) : std::nullopt;
        case HotKeyKind::kMute:
            return slot != nullptr ? Mute(mixer, *slot, texts) : std::nullopt;
        // The boost key's argument is a source number passed straight to the mixer, not a slot
        // index.
        case HotKeyKind::kToggleControl1: return Boost(mixer, action.argument, texts);
        case HotKeyKind::kRecordItem: return RecordSource(mixer, texts);
        case HotKeyKind::kEqualizer:
            // The equalizer switch is read from the mixer's equalizer, not from a playback
            // control.
            return OsdContent{texts.Text(IDS_OSD_EQUALIZER), OsdKind::kSwitch, 0.0,
                              texts.Text(mixer.Equalizer().GetEqEnabled() != 0 ? IDS_OSD_ON : IDS_OSD_OFF)};
        case HotKeyKind::kSpeakerMode: return SpeakerMode(mixer, texts);
        case HotKeyKind::kNone:
        case HotKeyKind::kLoad:
        // Preset keys show their own dialogs and keys without an action change nothing on the
        // card, so these give nothing.
        case HotKeyKind::kSave: break;
    }
    return std::nullopt;
}
