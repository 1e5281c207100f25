#pragma once
// One installed mixer device of the simulated card: the device description with
// the ids the card gave its lines and controls, and the controls' current values.
#include <windows.h>
#include <mmsystem.h>

#include <cstddef>
#include <vector>

#include "sim/SimMixer.h"

namespace sim {

class SimDevice {
public:
    struct Line {
        DWORD id = 0;
        DWORD destination = 0;
        DWORD source = 0;              // 0 for destinations
        bool isSource = false;
        const LineSpec* spec = nullptr;  // points into the device's own description
        std::vector<size_t> controls;    // indexes into the device's controls, in line order
    };
    struct Control {
        DWORD id = 0;
        size_t line = 0;                 // index of the owning line
        const ControlSpec* spec = nullptr;
        DWORD channels = 1;              // 1 for uniform controls, else the line's channel count
        DWORD items = 0;                 // item count of multiple-item controls, else 0
        std::vector<LONG> values;        // [channel * items + item], or [channel]
        unsigned reads = 0;              // meter reads: the simulated signal moves with them
    };

    explicit SimDevice(DeviceSpec spec);
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    const DeviceSpec& Spec() const { return spec_; }
    DWORD DestinationCount() const { return static_cast<DWORD>(spec_.destinations.size()); }

    const Line* FindDestination(DWORD destination) const;
    const Line* FindSource(DWORD destination, DWORD source) const;
    const Line* FindLineById(DWORD lineId) const;
    const Line* FindLineByComponent(DWORD componentType) const;
    const Line& LineOf(const Control& control) const { return lines_[control.line]; }
    const Control& ControlAt(size_t index) const { return controls_[index]; }
    Control& ControlAt(size_t index) { return controls_[index]; }
    size_t ControlCount() const { return controls_.size(); }
    Control* FindControl(DWORD controlId);

    // The values a read returns; a meter's level moves with every read.
    const std::vector<LONG>& Read(Control& control);
    // Stores values laid out like Control::values. Numbers outside the bounds
    // are refused, booleans stored as 0 or 1; a multiplexer keeps exactly one
    // item per channel. Meters are read-only. Nothing is stored when refused.
    // Sets `changed` when a stored value differs afterwards.
    MMRESULT Write(Control& control, std::vector<LONG> values, bool& changed);

private:
    void AddLine(DWORD destination, DWORD source, bool isSource, const LineSpec& spec,
                 const std::vector<DWORD>& fixedIds, std::vector<DWORD>& usedIds, DWORD& nextId);
    LONG MeterLevel(const Control& meter, DWORD channel) const;

    DeviceSpec spec_;
    std::vector<Line> lines_;
    std::vector<Control> controls_;
};

// Control type helpers shared by the card and its tests.
bool IsMeterControl(DWORD type);
bool IsSingleSelectControl(DWORD type);

}  // namespace sim
