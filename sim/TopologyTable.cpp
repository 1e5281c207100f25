/*
 * Turns topology rows into device specs in two passes. The first walks the rows in order,
 * appending devices, destinations and sources and keeping a pointer to the last line added so that
 * each control row lands on it. The second gives every multiplexer its items from its
 * destination's sources. The rows must keep table order: a destination needs a device above it, a
 * source needs a destination of the same device, and a control needs a line after the last Device
 * row.
 */
#include "sim/TopologyTable.h"

namespace sim {

namespace {

// Every channel starts from one value: values holds only the row's initial value, which
// FillMultiplexerItems replaces for multiplexers; items and item names stay unset here.
ControlSpec MakeControl(const TopologyRow& row) {
    ControlSpec control;
    control.type = row.type;
    control.flags = row.flags;
    control.shortName = row.shortName;
    control.name = row.name;
    control.minimum = row.minimum;
    control.maximum = row.maximum;
    control.steps = row.steps;
    control.values = {row.initial};
    control.controlId = row.controlId;
    return control;
}

// The row's type field becomes the component type; the row's flags, bounds, steps and ids are not
// used for lines.
LineSpec MakeLine(const TopologyRow& row) {
    LineSpec line;
    line.componentType = row.type;
    line.channels = row.channels;
    line.shortName = row.shortName;
    line.name = row.name;
    return line;
}

// A multiplexer's items are its destination's sources, so their names cannot drift apart.
void FillMultiplexerItems(LineSpec& destination) {
    for (ControlSpec& control : destination.controls) {
        if (control.type != MIXERCONTROL_CONTROLTYPE_MUX) continue;
        // The row's initial value is the selected index: "Recording Source" with 0 and five
        // sources ends as values {1,0,0,0,0}. An index outside 0 to items-1 leaves every item at
        // 0.
        LONG selected = control.values.empty() ? 0 : control.values.front();
        control.items = static_cast<DWORD>(destination.sources.size());
        control.itemNames.clear();
        control.values.assign(control.items, 0);
        for (DWORD i = 0; i < control.items; ++i) {
            control.itemNames.push_back(destination.sources[i].name);
            control.values[i] = (static_cast<LONG>(i) == selected) ? 1 : 0;
        }
    }
}

}  // namespace

std::vector<DeviceSpec> BuildDevices(const TopologyRow* begin, const TopologyRow* end) {
    std::vector<DeviceSpec> devices;
    LineSpec* line = nullptr;
    // A begin that is itself an Edition row yields no devices, so a caller must start at the row
    // after an edition's For row.
    for (const TopologyRow* row = begin; row != end && row->kind != RowKind::Edition; ++row) {
        switch (row->kind) {
        case RowKind::Device: {
            DeviceSpec device;
            device.name = row->name;
            device.manufacturerId = row->manufacturerId;
            device.productId = row->productId;
            device.driverVersion = row->version;
            devices.push_back(std::move(device));
            // Reset so that a control row is not attached to the previous device's last line.
            line = nullptr;
            break;
        }
        case RowKind::Destination:
            devices.back().destinations.push_back(MakeLine(*row));
            // The pointer is taken after push_back, since push_back may move the earlier elements.
            line = &devices.back().destinations.back();
            break;
        case RowKind::Source:
            devices.back().destinations.back().sources.push_back(MakeLine(*row));
            line = &devices.back().destinations.back().sources.back();
            break;
        case RowKind::Control:
            line->controls.push_back(MakeControl(*row));
            break;
        // Never reached, since the loop stops before any Edition row.
        case RowKind::Edition:
            break;
        }
    }
    // Items are filled only after all rows are read, when every destination's sources are known;
    // at the Dest row the sources list is still empty.
    for (DeviceSpec& device : devices)
        for (LineSpec& destination : device.destinations) FillMultiplexerItems(destination);
    return devices;
}

}  // namespace sim
