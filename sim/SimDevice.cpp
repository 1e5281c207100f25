/*
 * Simulates one mixer device and holds its live control values. The constructor gives every line
 * the system's id for it and every control an id, then builds one flat control list; each line
 * lists its controls by index, and each control points back to its line and to its entry in the
 * stored description. Read returns stored values, except that a meter's values are rebuilt from a
 * moving envelope and from its line's mute and volume. Write checks a whole new value set against
 * the control's bounds and selection rule before it replaces anything.
 */
#include "sim/SimDevice.h"

#include <algorithm>

namespace sim {

namespace {

DWORD Units(DWORD type) { return type & MIXERCONTROL_CT_UNITS_MASK; }

// Decibel controls have signed bounds, so they are compared as LONG, like signed controls.
bool IsSigned(DWORD type) {
    return Units(type) == MIXERCONTROL_CT_UNITS_SIGNED || Units(type) == MIXERCONTROL_CT_UNITS_DECIBELS;
}

// A driver keeps every value inside the control's bounds; booleans are 0 or 1.
LONG Clamp(const ControlSpec& spec, LONG value) {
    if (Units(spec.type) == MIXERCONTROL_CT_UNITS_BOOLEAN) return value != 0 ? 1 : 0;
    if (IsSigned(spec.type)) return std::clamp(value, spec.minimum, spec.maximum);
    // Unsigned controls compare as DWORD, so with bounds 0..65535 a value of -1 becomes 0xFFFFFFFF
    // and clamps to 65535, not 0.
    DWORD low = static_cast<DWORD>(spec.minimum), high = static_cast<DWORD>(spec.maximum);
    return static_cast<LONG>(std::clamp(static_cast<DWORD>(value), low, high));
}

// Numbers outside the bounds are refused, as the system's own mixer refuses a
// volume above its maximum; any boolean is taken as 0 or 1.
bool InBounds(const ControlSpec& spec, LONG value) {
    // A boolean value never fails the check; Clamp later stores it as 0 or 1.
    if (Units(spec.type) == MIXERCONTROL_CT_UNITS_BOOLEAN) return true;
    return Clamp(spec, value) == value;
}

// The line id scheme of the system's mixer: destinations 0xFFFF0000 | d,
// sources (s << 16) | d, so source 0 of destination 0 has the id 0.
DWORD LineId(DWORD destination, DWORD source, bool isSource) {
    // For example, destination 1 gets 0xFFFF0001, and source 2 of destination 1 gets 0x00020001.
    return isSource ? (source << 16) | destination : 0xFFFF0000u | destination;
}

// Keeps exactly one item per channel: the first selected one. False when a
// channel selects nothing.
bool SelectOnePerChannel(std::vector<LONG>& values, DWORD channels, DWORD items) {
    for (DWORD c = 0; c < channels; ++c) {
        LONG* row = values.data() + c * items;
        // Each channel's row starts at c * items; a row {0,1,1} becomes {0,1,0}.
        LONG* first = std::find_if(row, row + items, [](LONG v) { return v != 0; });
        // Returns at the first empty channel, so rows after it are left as they were.
        if (first == row + items) return false;
        std::fill(row, row + items, 0);
        *first = 1;
    }
    return true;
}

}  // namespace

bool IsMeterControl(DWORD type) {
    return (type & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_METER;
}

bool IsSingleSelectControl(DWORD type) {
    return type == MIXERCONTROL_CONTROLTYPE_SINGLESELECT || type == MIXERCONTROL_CONTROLTYPE_MUX;
}

SimDevice::SimDevice(DeviceSpec spec) : spec_(std::move(spec)) {
    // Fixed ids are honoured; the card numbers the other controls from 1 in
    // table order, around the fixed ones.
    std::vector<DWORD> fixedIds;
    // All fixed ids are gathered before any numbering, so an automatic id never takes an id that a
    // later control claims.
    for (const LineSpec& destination : spec_.destinations) {
        for (const ControlSpec& control : destination.controls)
            if (control.controlId != 0) fixedIds.push_back(control.controlId);
        for (const LineSpec& source : destination.sources)
            for (const ControlSpec& control : source.controls)
                if (control.controlId != 0) fixedIds.push_back(control.controlId);
    }
    std::vector<DWORD> usedIds;
    DWORD nextId = 1;
    // lines_ holds each destination followed by its own sources, in table order.
    for (DWORD d = 0; d < spec_.destinations.size(); ++d) {
        const LineSpec& destination = spec_.destinations[d];
        AddLine(d, 0, false, destination, fixedIds, usedIds, nextId);
        for (DWORD s = 0; s < destination.sources.size(); ++s)
            AddLine(d, s, true, destination.sources[s], fixedIds, usedIds, nextId);
    }
}

void SimDevice::AddLine(DWORD destination, DWORD source, bool isSource, const LineSpec& spec,
                        const std::vector<DWORD>& fixedIds, std::vector<DWORD>& usedIds,
                        DWORD& nextId) {
    auto taken = [](const std::vector<DWORD>& ids, DWORD id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    Line line;
    line.id = LineId(destination, source, isSource);
    line.destination = destination;
    line.source = source;
    line.isSource = isSource;
    line.spec = &spec;
    for (const ControlSpec& controlSpec : spec.controls) {
        Control control;
        control.id = controlSpec.controlId;
        // With fixed ids {2}, the first two unnumbered controls get 1 and 3; a second control with
        // an id already used is renumbered the same way.
        if (control.id == 0 || taken(usedIds, control.id)) {  // a repeated fixed id is renumbered
            while (taken(fixedIds, nextId) || taken(usedIds, nextId)) ++nextId;
            control.id = nextId++;
        }
        usedIds.push_back(control.id);
        // The line is pushed after its controls, so lines_.size() is the index it will take.
        control.line = lines_.size();
        control.spec = &controlSpec;
        control.channels = (controlSpec.flags & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : std::max<DWORD>(spec.channels, 1);
        control.items = (controlSpec.flags & MIXERCONTROL_CONTROLF_MULTIPLE) ? controlSpec.items : 0;
        // A stereo multiplexer with 4 items stores 2 * 4 = 8 values; a non-multiple control stores
        // one per channel.
        size_t count = control.channels * std::max<DWORD>(control.items, 1);
        const std::vector<LONG>& initial = controlSpec.values;
        if (initial.size() == count) {
            control.values = initial;
        } else {  // one value (or none) stands for every channel and item
            control.values.assign(count, initial.empty() ? 0 : initial.front());
        }
        // Initial values are clamped into bounds, whereas Write refuses values outside them.
        for (LONG& value : control.values) value = Clamp(controlSpec, value);
        if (IsSingleSelectControl(controlSpec.type) && control.items > 0 &&
            !SelectOnePerChannel(control.values, control.channels, control.items)) {
            // When a channel selects nothing, item 0 of each channel is marked as selected.
            for (DWORD c = 0; c < control.channels; ++c) control.values[c * control.items] = 1;
        }
        line.controls.push_back(controls_.size());
        controls_.push_back(std::move(control));
    }
    lines_.push_back(std::move(line));
}

const SimDevice::Line* SimDevice::FindDestination(DWORD destination) const {
    return FindLineById(LineId(destination, 0, false));
}

const SimDevice::Line* SimDevice::FindSource(DWORD destination, DWORD source) const {
    return FindLineById(LineId(destination, source, true));
}

const SimDevice::Line* SimDevice::FindLineById(DWORD lineId) const {
    auto found = std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.id == lineId; });
    return found == lines_.end() ? nullptr : &*found;
}

const SimDevice::Line* SimDevice::FindLineByComponent(DWORD componentType) const {
    auto found = std::find_if(lines_.begin(), lines_.end(),
                              [&](const Line& l) { return l.spec->componentType == componentType; });
    return found == lines_.end() ? nullptr : &*found;
}

SimDevice::Control* SimDevice::FindControl(DWORD controlId) {
    auto found = std::find_if(controls_.begin(), controls_.end(),
                              [&](const Control& c) { return c.id == controlId; });
    return found == controls_.end() ? nullptr : &*found;
}

const std::vector<LONG>& SimDevice::Read(Control& control) {
    if (IsMeterControl(control.spec->type)) {
        // The count goes up before the levels are computed, so the first read uses phase 1.
        ++control.reads;
        for (DWORD c = 0; c < control.values.size(); ++c) control.values[c] = MeterLevel(control, c);
    }
    return control.values;
}

// The simulated signal: a rising and falling envelope of 16 reads, scaled by
// the line's first volume control and silenced by its mute. Channels are out
// of phase so that a stereo meter shows two different bars.
LONG SimDevice::MeterLevel(const Control& meter, DWORD channel) const {
    double gain = 1.0;
    bool volumeSeen = false;
    for (size_t index : lines_[meter.line].controls) {
        const Control& other = controls_[index];
        const ControlSpec& spec = *other.spec;
        // A uniform control has a single value, so every channel reads index 0.
        DWORD at = std::min<DWORD>(channel, static_cast<DWORD>(other.values.size()) - 1);
        if (spec.type == MIXERCONTROL_CONTROLTYPE_MUTE && other.values[at] != 0) gain = 0.0;
        // Only the first volume control with a non-empty range scales the level; a mute that is
        // set forces the gain to zero.
        if (spec.type == MIXERCONTROL_CONTROLTYPE_VOLUME && !volumeSeen && spec.maximum != spec.minimum) {
            volumeSeen = true;
            // The span and offset are taken as DWORD differences, so with range 0..65535 a volume
            // of 32768 gives a gain of about 0.5.
            double span = static_cast<double>(static_cast<DWORD>(spec.maximum) - static_cast<DWORD>(spec.minimum));
            double value = static_cast<double>(static_cast<DWORD>(other.values[at]) - static_cast<DWORD>(spec.minimum));
            gain *= value / span;
        }
    }
    // With reads 3, channel 0 has phase 3, triangle 3 and envelope 0.53125; channel 1 has phase 8,
    // triangle 8 and envelope 1.0.
    unsigned phase = (meter.reads + channel * 5) % 16;
    unsigned triangle = phase < 8 ? phase : 16 - phase;  // 0 .. 8
    double envelope = 0.25 + 0.75 * triangle / 8.0;
    // The level runs from a quarter of the maximum up to the full maximum times the gain.
    return static_cast<LONG>(meter.spec->maximum * gain * envelope);
}

MMRESULT SimDevice::Write(Control& control, std::vector<LONG> values, bool& changed) {
    changed = false;
    const ControlSpec& spec = *control.spec;
    if (IsMeterControl(spec.type)) return MMSYSERR_NOTSUPPORTED;
    // The new values must follow the same channel and item layout as the stored ones.
    if (values.size() != control.values.size()) return MMSYSERR_INVALPARAM;
    for (LONG& value : values) {
        // Any value out of bounds refuses the whole write before anything is stored.
        if (!InBounds(spec, value)) return MMSYSERR_INVALPARAM;
        value = Clamp(spec, value);
    }
    // A selection with more than one item in a channel is cut to its first item; a channel with no
    // selection refuses the write.
    if (IsSingleSelectControl(spec.type) && control.items > 0 &&
        !SelectOnePerChannel(values, control.channels, control.items)) {
        return MMSYSERR_INVALPARAM;
    }
    // The comparison uses the normalised values, so writing 5 to a boolean that holds 1 reports no
    // change.
    changed = values != control.values;
    control.values = std::move(values);
    return MMSYSERR_NOERROR;
}

}  // namespace sim
