/*
 * Implements the mixer model over an IMixerApi. Open finds the first matching device, opens it
 * with a hidden window as the callback target, and reads the whole topology into destinations_,
 * registering each visible line and control in the lookup maps. Value reads and writes go through
 * the handle using each control's own detail structures. Control-change messages reaching the
 * window become Notify calls, and a timer that runs only while meter listeners exist drives
 * PollMeters. Open may be called again, since it frees the old topology and closes the old handle
 * first.
 */
#include "mixer/MixerDevice.h"

#include <cstring>
#include <exception>
#include <string>

#include "framework/DrawBatch.h"
#include "framework/MessageBox.h"
#include "framework/ResourceChain.h"

namespace {

const char kWindowFailed[] = "Error creating Callback Window Handle";
const char kOpenFailed[] = "The specified audio mixer device could not be opened:\n\n\t%s\n";

bool IsShownAsNA(const MIXERLINEA& line) { return std::strcmp(line.szShortName, "NA") == 0; }

std::string TextOr(UINT id, const char* english) {
    // A zero id, or an id without resource text, falls back to the built-in English text.
    if (id != 0 && fw::Resources().HasText(id)) return fw::Resources().Text(id);
    return english;
}

}  // namespace

CMixerDevice::CMixerDevice(IMixerApi& api, MixerDeviceOptions options) : api_(api), options_(options) {}

CMixerDevice::~CMixerDevice() {
    if (meterTimer_ != 0) KillTimer(meterTimer_);
    meterTimer_ = 0;
    Close();
    Destroy();
}

void CMixerDevice::Close() {
    if (mixer_ != nullptr) api_.Close(mixer_);
    mixer_ = nullptr;
}

bool CMixerDevice::FindDevice(const char* name, WORD manufacturerId, WORD productId, UINT& index) {
    const UINT count = api_.GetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        MIXERCAPSA caps{};
        if (api_.GetDevCaps(i, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
        // Terminated here so strcmp stops inside szPname even when the driver filled it to the
        // end.
        caps.szPname[MAXPNAMELEN - 1] = '\0';
        // The first device that passes all three filters wins. With a null name and zero ids, that
        // is the first device whose capabilities can be read.
        if (name != nullptr && std::strcmp(caps.szPname, name) != 0) continue;
        if (manufacturerId != 0 && caps.wMid != manufacturerId) continue;
        if (productId != 0 && caps.wPid != productId) continue;
        // caps_ is set only on a match, and Open cleared it before the search.
        caps_ = caps;
        index = i;
        return true;
    }
    return false;
}

bool CMixerDevice::Open(const char* name, WORD manufacturerId, WORD productId) {
    if (Handle() == nullptr && !CreateHidden(options_.windowCaption, kNotificationWindowStyle)) {
        // Without the window the device still works; its changes just go unseen.
        fw::ShowMessageBox(nullptr, TextOr(options_.windowFailedText, kWindowFailed), "", MB_OK);
    }
    FreeDestinations();
    // A second Open replaces the device: the old handle would otherwise stay
    // open and keep posting messages nobody reads.
    Close();
    caps_ = MIXERCAPSA{};

    UINT index = 0;
    if (!FindDevice(name, manufacturerId, productId, index)) return false;

    const DWORD_PTR callback = reinterpret_cast<DWORD_PTR>(Handle());
    // Without the window the device is opened without CALLBACK_WINDOW and no change messages
    // arrive, so the flags follow the callback handle.
    const DWORD flags = Handle() != nullptr ? CALLBACK_WINDOW | MIXER_OBJECTF_MIXER : MIXER_OBJECTF_MIXER;
    HMIXER opened = nullptr;
    if (api_.Open(&opened, index, callback, 0, flags) != MMSYSERR_NOERROR) return OpenFailed(name);
    // Set before enumeration because GetControlDetails and GetListText refuse to run while mixer_
    // is null.
    mixer_ = opened;
    bool enumerated = false;
    try {
        enumerated = EnumerateLines();
    } catch (const std::exception&) {
        // Out of memory while reading the topology: the device is refused like
        // any other that cannot be opened, and nothing escapes to the caller.
    }
    if (!enumerated) {
        // A failed enumeration can leave the maps partly filled, so records and maps go before the
        // handle is closed.
        FreeDestinations();
        Close();
        return OpenFailed(name);
    }
    return true;
}

bool CMixerDevice::OpenFailed(const char* name) {
    // The name goes in as text, not through a format: a translation is no
    // format string to trust, and one without the place gets the English.
    std::string text = TextOr(options_.openFailedText, kOpenFailed);
    // Example: a translation containing %s gets the name in its place, one without %s is dropped
    // for the English text, and a null name leaves an empty gap.
    std::size_t at = text.find("%s");
    if (at == std::string::npos) {
        text = kOpenFailed;
        at = text.find("%s");
    }
    text.replace(at, 2, name != nullptr ? name : "");
    fw::ShowMessageBox(nullptr, text, "", MB_OK | MB_ICONSTOP);
    // Cleared so no capabilities remain for a device that is not open.
    caps_ = MIXERCAPSA{};
    return false;
}

bool CMixerDevice::HiddenByName(MixerLineRecord& record) const {
    if (!options_.hideLinesNamedNA || !IsShownAsNA(record.line)) return false;
    // A hidden line then reports no controls to anything reading its record.
    record.line.cControls = 0;
    record.line.dwUser |= LINE_HIDDEN;
    return true;
}

bool CMixerDevice::EnumerateLines() {
    // The limits are checked before any memory is sized from the driver's counts.
    if (caps_.cDestinations > MixerLimits::kDestinations) return false;
    // One value budget for the whole device, shared by the controls of every line.
    DWORD valuesLeft = MixerLimits::kDeviceValues;
    // Sized once: the maps point into these records.
    destinations_.resize(caps_.cDestinations);
    for (DWORD d = 0; d < caps_.cDestinations; ++d) {
        MixerLineRecord& destination = destinations_[d];
        destination.line.cbStruct = sizeof(MIXERLINEA);
        destination.line.dwDestination = d;
        api_.GetLineInfo(Object(), &destination.line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION);
        // Checked for hidden destinations too: their count is still reported.
        if (destination.line.cConnections > MixerLimits::kConnections) return false;
        if (HiddenByName(destination)) continue;  // its sources are not read at all
        // Hidden lines never enter lineMap_, so LookupLine misses them while GetLine still returns
        // them by index.
        lineMap_.Set(destination.line.dwLineID, &destination);
        if (!EnumerateControls(destination, valuesLeft)) return false;

        // A hidden destination skips this, so its sources vector stays empty and GetLine fails for
        // each of its sources.
        destination.sources.resize(destination.line.cConnections);
        for (DWORD s = 0; s < destination.line.cConnections; ++s) {
            MixerLineRecord& source = destination.sources[s];
            source.line.cbStruct = sizeof(MIXERLINEA);
            source.line.dwDestination = d;
            source.line.dwSource = s;
            api_.GetLineInfo(Object(), &source.line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE);
            if (HiddenByName(source)) continue;
            lineMap_.Set(source.line.dwLineID, &source);
            if (!EnumerateControls(source, valuesLeft)) return false;
        }
    }
    return true;
}

bool CMixerDevice::EnumerateControls(MixerLineRecord& record, DWORD& valuesLeft) {
    const DWORD count = record.line.cControls;
    if (count == 0) return true;
    if (count > MixerLimits::kControlsPerLine) return false;
    std::vector<MIXERCONTROLA> descriptions(count);
    MIXERLINECONTROLSA request{};
    request.cbStruct = sizeof request;
    request.dwLineID = record.line.dwLineID;
    request.cControls = count;
    request.cbmxctrl = sizeof(MIXERCONTROLA);
    // The driver fills all count descriptions in one call, and they are then copied into the
    // records.
    request.pamxctrl = descriptions.data();
    api_.GetLineControls(Object(), &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL);

    // Sized before any map entry is made, because controlMap_ keeps pointers into this vector.
    record.controls.resize(count);
    for (DWORD c = 0; c < count; ++c) {
        MixerControlRecord& control = record.controls[c];
        control.control = descriptions[c];
        if (control.control.dwControlType == 0) continue;  // an empty slot of the driver's list
        controlMap_.Set(control.control.dwControlID, &control);
        // Example: with 10 values left, a control whose buffers take 2 leaves 8. A control needing
        // more than what is left, or whose buffers cannot be prepared, fails the whole
        // enumeration.
        if (!control.PrepareBuffers(record.line.cChannels) || control.valueCount > valuesLeft) return false;
        valuesLeft -= control.valueCount;
        if (!control.HasValues()) continue;
        // Current values and item names are loaded at open time, so the records start from the
        // device's state.
        GetControlDetails(control);
        if (control.HasListText()) GetListText(control);
    }
    return true;
}

int CMixerDevice::GetDestinationCount() { return static_cast<int>(destinations_.size()); }

const char* CMixerDevice::GetDestinationName(int destination) {
    MixerLineRecord* record = nullptr;
    return GetDestination(destination, record) ? record->line.szName : "";
}

int CMixerDevice::GetSourceCount(int destination) {
    MixerLineRecord* record = nullptr;
    // The driver's connection count is returned, not the number of source records.
    return GetDestination(destination, record) ? static_cast<int>(record->line.cConnections) : 0;
}

bool CMixerDevice::GetDestination(int destination, MixerLineRecord*& out) {
    if (destination < 0 || static_cast<size_t>(destination) >= destinations_.size()) return false;
    out = &destinations_[destination];
    return true;
}

bool CMixerDevice::GetLine(int destination, int source, MixerLineRecord*& out) {
    if (source == -1) return GetDestination(destination, out);
    MixerLineRecord* parent = nullptr;
    if (!GetDestination(destination, parent)) return false;
    if (source < 0 || static_cast<size_t>(source) >= parent->sources.size()) return false;
    out = &parent->sources[source];
    return true;
}

bool CMixerDevice::GetDestinationControl(int destination, int control, MixerControlRecord*& out) {
    // A destination's own controls are those of source -1.
    return GetControl(destination, -1, control, out);
}

bool CMixerDevice::GetControl(int destination, int source, int control, MixerControlRecord*& out) {
    MixerLineRecord* line = nullptr;
    if (!GetLine(destination, source, line)) return false;
    // Index-based access also reaches empty slots of type 0, which are not in controlMap_.
    if (control < 0 || static_cast<size_t>(control) >= line->controls.size()) return false;
    out = &line->controls[control];
    return true;
}

bool CMixerDevice::SetControlDetails(MixerControlRecord& record) {
    if (mixer_ == nullptr || !record.HasValues()) return false;
    return api_.SetControlDetails(Object(), &record.valueDetails,
                                  MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
}

bool CMixerDevice::GetControlDetails(MixerControlRecord& record) {
    // Both device calls need an open handle and a record with a value buffer.
    if (mixer_ == nullptr || !record.HasValues()) return false;
    return api_.GetControlDetails(Object(), &record.valueDetails,
                                  MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
}

bool CMixerDevice::GetListText(MixerControlRecord& record) {
    if (mixer_ == nullptr || !record.HasListText()) return false;
    return api_.GetControlDetails(Object(), &record.listDetails,
                                  MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_LISTTEXT) == MMSYSERR_NOERROR;
}

bool CMixerDevice::AddListener(DWORD controlId, CMixerLink* link) {
    if (!CMixerBase::AddListener(controlId, link)) return false;
    // The timer starts with the first meter listener; adding a change listener leaves it off.
    if (meterTimer_ == 0 && !meterListeners_.Empty()) meterTimer_ = SetTimer(kMeterTimerId, kMeterPeriodMs);
    return true;
}

bool CMixerDevice::RemoveListener(DWORD controlId, CMixerLink* link) {
    if (!CMixerBase::RemoveListener(controlId, link)) return false;
    // The last meter listener stops the timer and releases the DCs kept for drawing meters.
    if (meterTimer_ != 0 && meterListeners_.Empty()) {
        KillTimer(meterTimer_);
        meterTimer_ = 0;
        meterDCs_.Release();
    }
    return true;
}

LRESULT CMixerDevice::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    // Change messages of other handles (another open of the same device) are
    // not ours to pass on.
    if (msg == MM_MIXM_CONTROL_CHANGE && mixer_ != nullptr && reinterpret_cast<HMIXER>(w) == mixer_) {
        // For this message wParam is the mixer handle and lParam the control id. The call always
        // passes descriptionChanged as false.
        Notify(static_cast<DWORD>(l), false);
        return 0;
    }
    return fw::Window::WindowProc(msg, w, l);
}

bool CMixerDevice::OnTimer(UINT_PTR id) {
    // Other timer ids are left to other handlers by returning false.
    if (id != kMeterTimerId) return false;
    // Every meter of the poll draws through one DC of its page, the same
    // DC from poll to poll.
    fw::DrawBatch batch(&meterDCs_);
    PollMeters();
    return true;
}
