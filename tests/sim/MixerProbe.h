#pragma once
// Reads a simulated mixer device through the mixer interface, as a caller does.
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "sim/SimMixer.h"

namespace simtest {

class MixerProbe {
public:
    // Addresses the device by index (no handle), or by an open handle.
    explicit MixerProbe(UINT deviceIndex)
        : object_(reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(deviceIndex))), flags_(MIXER_OBJECTF_MIXER) {}
    explicit MixerProbe(HMIXER handle) : object_(reinterpret_cast<HMIXEROBJ>(handle)), flags_(MIXER_OBJECTF_HMIXER) {}

    // source -1: the destination itself. cbStruct is 0 when the line does not exist.
    MIXERLINEA Line(DWORD destination, int source) const {
        MIXERLINEA line{};
        line.cbStruct = sizeof line;
        line.dwDestination = destination;
        line.dwSource = source < 0 ? 0 : static_cast<DWORD>(source);
        DWORD query = source < 0 ? MIXER_GETLINEINFOF_DESTINATION : MIXER_GETLINEINFOF_SOURCE;
        if (Api().GetLineInfo(object_, &line, flags_ | query) != MMSYSERR_NOERROR) line.cbStruct = 0;
        return line;
    }

    std::vector<MIXERCONTROLA> Controls(const MIXERLINEA& line) const {
        std::vector<MIXERCONTROLA> controls(line.cControls);
        if (controls.empty()) return controls;
        MIXERLINECONTROLSA request{};
        request.cbStruct = sizeof request;
        request.dwLineID = line.dwLineID;
        request.cControls = line.cControls;
        request.cbmxctrl = sizeof(MIXERCONTROLA);
        request.pamxctrl = controls.data();
        if (Api().GetLineControls(object_, &request, flags_ | MIXER_GETLINECONTROLSF_ALL) != MMSYSERR_NOERROR)
            controls.clear();
        return controls;
    }

    // All values of a control: `channels` channels (1 or the line's), times its items.
    MMRESULT Read(const MIXERCONTROLA& control, DWORD channels, std::vector<LONG>& values) const {
        MIXERCONTROLDETAILS details = Details(control, channels);
        values.assign(channels * (control.cMultipleItems ? control.cMultipleItems : 1), -12345);
        details.cbDetails = sizeof(LONG);
        details.paDetails = values.data();
        return Api().GetControlDetails(object_, &details, flags_ | MIXER_GETCONTROLDETAILSF_VALUE);
    }

    MMRESULT Write(const MIXERCONTROLA& control, DWORD channels, std::vector<LONG> values) const {
        MIXERCONTROLDETAILS details = Details(control, channels);
        details.cbDetails = sizeof(LONG);
        details.paDetails = values.data();
        return Api().SetControlDetails(object_, &details, flags_ | MIXER_SETCONTROLDETAILSF_VALUE);
    }

    std::vector<std::string> ItemNames(const MIXERCONTROLA& control) const {
        std::vector<MIXERCONTROLDETAILS_LISTTEXTA> items(control.cMultipleItems);
        MIXERCONTROLDETAILS details = Details(control, 1);
        details.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXTA);
        details.paDetails = items.data();
        std::vector<std::string> names;
        if (Api().GetControlDetails(object_, &details, flags_ | MIXER_GETCONTROLDETAILSF_LISTTEXT) == MMSYSERR_NOERROR)
            for (const auto& item : items) names.push_back(item.szName);
        return names;
    }

    static MIXERCONTROLDETAILS Details(const MIXERCONTROLA& control, DWORD channels) {
        MIXERCONTROLDETAILS details{};
        details.cbStruct = sizeof details;
        details.dwControlID = control.dwControlID;
        details.cChannels = channels;
        details.cMultipleItems = control.cMultipleItems;
        return details;
    }

private:
    static IMixerApi& Api() { return sim::SimulatedMixerApi(); }

    HMIXEROBJ object_;
    DWORD flags_;
};

// The index of the first device with exactly this name, or -1.
inline int FindDevice(const char* name) {
    IMixerApi& api = sim::SimulatedMixerApi();
    for (UINT i = 0; i < api.GetNumDevs(); ++i) {
        MIXERCAPSA caps{};
        if (api.GetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR && std::string(caps.szPname) == name)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace simtest
