/*
 * Simulates the system's mixer interface with one card per process, built from DeviceSpec
 * descriptions turned into SimDevice objects. Each mixer request first resolves its object (a
 * device index or an open handle) to a device through Resolve, then checks sizes, flags and
 * control details, then answers from the device. Every read or write of control values runs inside
 * store_.Change. On a shared edition, PullShared first loads the values kept in the shared block
 * into device 0, a real change is written back with PushShared, and change messages go to the
 * listener windows recorded in the shared card. Install always falls back to local devices, whose
 * messages go only to this process's open handles; Connect installs the edition and then switches
 * to shared.
 */
#include "sim/SimulatedCard.h"

#include <algorithm>
#include <cstring>

#include "mixer/MixerRecords.h"

namespace sim {

namespace {

// Each request accepts only these bits plus its own query bits; any other bit set in the flags
// gives MMSYSERR_INVALFLAG.
constexpr DWORD kObjectTypeMask = 0xF0000000;  // MIXER_OBJECTF_* bits of the flags

// As a driver fills a name field: zero-terminated only when the name leaves
// room, so a name as long as the field has no terminator.
void CopyName(char* target, size_t size, const std::string& name) {
    // Zeroing the whole field first pads short names. For example, a 5-character name in a 32-byte
    // field leaves 27 zero bytes, while a 40-character name fills all 32 bytes and has no
    // terminator.
    std::memset(target, 0, size);
    std::memcpy(target, name.data(), std::min(size, name.size()));
}

// Only the class bits are compared, so every custom-class control matches whatever its subtype;
// CheckDetails refuses the details of such controls.
bool IsCustomControl(DWORD type) {
    return (type & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_CUSTOM;
}

// The media device a line belongs to, as the system reports it in the line's target.
DWORD TargetType(DWORD componentType) {
    // Any component type not listed here, such as a line-in or microphone source, reports an
    // undefined target.
    switch (componentType) {
    case MIXERLINE_COMPONENTTYPE_DST_SPEAKERS:
    case MIXERLINE_COMPONENTTYPE_DST_HEADPHONES:
    case MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT:
        return MIXERLINE_TARGETTYPE_WAVEOUT;
    case MIXERLINE_COMPONENTTYPE_DST_WAVEIN:
    case MIXERLINE_COMPONENTTYPE_DST_VOICEIN:
        return MIXERLINE_TARGETTYPE_WAVEIN;
    case MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER:
        return MIXERLINE_TARGETTYPE_MIDIOUT;
    default:
        return MIXERLINE_TARGETTYPE_UNDEFINED;
    }
}

}  // namespace

// A function-local static: the one card of the process, built on the first call.
SimulatedCard& SimulatedCard::Instance() {
    static SimulatedCard card;
    return card;
}

// Order matters here: this process's listeners are removed from the shared card while shared_
// still names the edition, because RemoveOwnSharedListeners does nothing once shared_ is None.
// Handles are dropped without closing, so an old handle value then fails FindHandle and is
// answered as an invalid handle.
void SimulatedCard::Install(std::vector<DeviceSpec> devices) {
    RemoveOwnSharedListeners();
    shared_ = Edition::None;
    store_.UseLocal();
    devices_.clear();
    handles_.clear();
    for (DeviceSpec& spec : devices) devices_.push_back(std::make_unique<SimDevice>(std::move(spec)));
    installed_ = true;
}

namespace {

// Which topology a block of shared values belongs to: the control ids and
// value counts in order. Never 0, which marks values not yet written.
DWORD LayoutOf(const SimDevice& device) {
    // This is FNV-1a over the bytes of each word, lowest byte first. A change to any control's id,
    // its value count, or the order of the controls gives a different layout.
    DWORD hash = 2166136261u;
    auto mix = [&hash](DWORD word) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xFF;
            hash *= 16777619u;
        }
    };
    for (size_t i = 0; i < device.ControlCount(); ++i) {
        mix(device.ControlAt(i).id);
        mix(static_cast<DWORD>(device.ControlAt(i).values.size()));
    }
    // A hash of exactly 0 is moved to 1, so a written layout never equals the unwritten mark.
    return hash == 0 ? 1 : hash;
}

// The shared block has fixed room: kSharedControls rows of kSharedValues values each. A device
// that needs more makes Connect return false and stays local.
bool FitsShared(const SimDevice& device) {
    if (device.ControlCount() > kSharedControls) return false;
    for (size_t i = 0; i < device.ControlCount(); ++i)
        if (device.ControlAt(i).values.size() > kSharedValues) return false;
    return true;
}

// Each control's values go into its own row. Whatever lies past a control's value count in that
// row is left as it was.
void StoreValues(const SimDevice& device, SharedMixerValues& shared) {
    shared.layout = LayoutOf(device);
    shared.controlCount = static_cast<DWORD>(device.ControlCount());
    for (size_t i = 0; i < device.ControlCount(); ++i) {
        const std::vector<LONG>& values = device.ControlAt(i).values;
        std::copy(values.begin(), values.end(), shared.values[i]);
    }
}

}  // namespace

// Sharing needs exactly one device that fits the block. If the store cannot be shared, the
// edition's devices stay installed locally. On success, PullShared either loads the kept values or
// seeds the block with the table's values.
bool SimulatedCard::Connect(Edition edition) {
    Install(EditionDevices(edition));
    if (devices_.size() != 1 || !FitsShared(*devices_[0]) || !store_.UseShared(edition)) return false;
    shared_ = edition;
    store_.Change([this](SharedEditionState& card) { PullShared(card, 0); });
    return true;
}

// Only device 0 is shared; other indices and local mode return at once. This is why every Change
// callback can call it without checking first.
void SimulatedCard::PullShared(SharedEditionState& card, UINT deviceIndex) {
    if (shared_ == Edition::None || deviceIndex != 0) return;
    SimDevice& device = *devices_[0];
    // Values written for another topology (or none yet) give way to the table's.
    if (!card.mixerReady || card.mixer.layout != LayoutOf(device) || card.mixer.controlCount != device.ControlCount()) {
        // A fresh SimDevice built from the spec gives the table's start values, not the device's
        // current ones.
        SimDevice defaults(device.Spec());
        StoreValues(defaults, card.mixer);
        card.mixerReady = 1;
    }
    // Kept values come from the registry: each goes through the card's own
    // checks, and one the card would refuse leaves the control as it was.
    for (size_t i = 0; i < device.ControlCount(); ++i) {
        SimDevice::Control& control = device.ControlAt(i);
        // Meter values are never taken from the shared block; each process keeps its own meter
        // values.
        if (IsMeterControl(control.spec->type)) continue;
        // Exactly as many values as the control holds are read from its row; the layout check
        // above has already matched those counts.
        std::vector<LONG> values(card.mixer.values[i], card.mixer.values[i] + control.values.size());
        bool changed = false;
        // The result and the changed flag are ignored. A refused value leaves the control as it
        // was, and a pull never posts a change message.
        device.Write(control, std::move(values), changed);
    }
}

// Every control is written, meters too, and the block is marked as written.
void SimulatedCard::PushShared(SharedEditionState& card, UINT deviceIndex) {
    if (shared_ == Edition::None || deviceIndex != 0) return;
    StoreValues(*devices_[0], card.mixer);
    card.mixerReady = 1;
}

// Pulling first makes the comparison run against the latest values written by any process.
// Controls that differ from the table are set directly, not through Write. The block is pushed
// before the messages are posted, so a listener that re-reads finds the reset values.
bool SimulatedCard::ResetShared() {
    if (shared_ == Edition::None) return false;
    std::vector<DWORD> changed;
    store_.Change([this, &changed](SharedEditionState& card) {
        PullShared(card, 0);
        SimDevice& device = *devices_[0];
        SimDevice defaults(device.Spec());
        for (size_t i = 0; i < device.ControlCount(); ++i) {
            if (device.ControlAt(i).values != defaults.ControlAt(i).values) {
                device.ControlAt(i).values = defaults.ControlAt(i).values;
                // Meters are reset without a change message.
                if (!IsMeterControl(device.ControlAt(i).spec->type)) changed.push_back(device.ControlAt(i).id);
            }
        }
        PushShared(card, 0);
        // The factory state has no echo.
        card.mixer.echo = 0;
        for (DWORD id : changed) PostSharedChange(0, id);
    });
    return true;
}

// The switch lives in the store's state, so it is shared with the card when shared and local
// otherwise.
void SimulatedCard::SetEcho(bool echo) {
    store_.Change([echo](SharedEditionState& card) { card.mixer.echo = echo ? 1 : 0; });
}

bool SimulatedCard::Echo() const {
    return store_.Read([](const SharedEditionState& card) { return card.mixer.echo != 0; });
}

// Open calls this while holding the shared card's lock. The entry records process, edition,
// device, window and handle, so any process can post to this window with this handle.
void SimulatedCard::AddSharedListener(const OpenHandle& handle) const {
    SharedListener* free = SharedCard::Get()->FreeListener();
    if (free == nullptr) return;  // no memory for one more: this handle hears nothing from outside
    free->process = GetCurrentProcessId();
    free->edition = static_cast<DWORD>(shared_);
    free->device = handle.device;
    free->window = reinterpret_cast<ULONG64>(handle.window);
    free->handle = reinterpret_cast<ULONG64>(handle.handle);
}

// Handle values are counted per process, so the process id is matched too; another process's entry
// with the same handle value is left alone. A process id of 0 marks an entry that is no longer
// used.
void SimulatedCard::RemoveSharedListener(HMIXER handle) const {
    SharedCard::Get()->ForEachListener([handle](SharedListener& listener) {
        if (listener.process == GetCurrentProcessId() && listener.handle == reinterpret_cast<ULONG64>(handle))
            listener.process = 0;
    });
}

// One lock covers every handle of this process. Handles opened without a window were never
// recorded and are skipped.
void SimulatedCard::RemoveOwnSharedListeners() const {
    if (shared_ == Edition::None) return;
    SharedCard::Lock lock(SharedCard::Get());
    for (const OpenHandle& handle : handles_)
        if (handle.window != nullptr) RemoveSharedListener(handle.handle);
}

// Every listener of the edition's device in every process, the writer's own
// handles too; entries whose window has gone, or now belongs to another
// process, are dropped on the way.
void SimulatedCard::PostSharedChange(UINT deviceIndex, DWORD controlId) const {
    // Entries of another edition or another device index are skipped, as are freed entries whose
    // process is 0.
    SharedCard::Get()->ForEachListener([this, deviceIndex, controlId](SharedListener& listener) {
        if (listener.process == 0 || listener.edition != static_cast<DWORD>(shared_) || listener.device != deviceIndex)
            return;
        HWND window = reinterpret_cast<HWND>(listener.window);
        DWORD owner = 0;
        // The comma operator fills owner before the comparison. A window that is gone, or whose id
        // now belongs to another process, frees the entry instead of being posted to.
        if (!IsWindow(window) || (GetWindowThreadProcessId(window, &owner), owner != listener.process)) {
            listener.process = 0;
            return;
        }
        // WPARAM carries the listener's own handle value, so each process receives the handle it
        // opened.
        PostMessageA(window, MM_MIXM_CONTROL_CHANGE, static_cast<WPARAM>(listener.handle),
                     static_cast<LPARAM>(controlId));
    });
}

void SimulatedCard::Refuse(Request request, bool refuse) {
    // One bit per Request value; for example, GetControlDetails (3) is bit 0x8.
    unsigned bit = 1u << static_cast<unsigned>(request);
    refused_ = refuse ? (refused_ | bit) : (refused_ & ~bit);
}

// Compares handle values as integers and returns nullptr when no open handle has that value.
const SimulatedCard::OpenHandle* SimulatedCard::FindHandle(UINT_PTR handle) const {
    auto found = std::find_if(handles_.begin(), handles_.end(), [&](const OpenHandle& h) {
        return reinterpret_cast<UINT_PTR>(h.handle) == handle;
    });
    return found == handles_.end() ? nullptr : &*found;
}

// With MIXER_OBJECTF_MIXER, a value below the device count is an index. A larger value is looked
// up as an open handle; if none matches, the caller's unknownIndex is returned. With
// MIXER_OBJECTF_HMIXER, only an open handle is accepted.
MMRESULT SimulatedCard::Resolve(UINT_PTR object, DWORD flags, UINT& deviceIndex, MMRESULT unknownIndex) const {
    DWORD type = flags & kObjectTypeMask;
    if (type == MIXER_OBJECTF_MIXER && object < devices_.size()) {
        deviceIndex = static_cast<UINT>(object);
        return MMSYSERR_NOERROR;
    }
    // The system takes an open handle where a device index is expected, too,
    // so a bad index ends up as a bad handle, except when opening.
    if (type == MIXER_OBJECTF_MIXER || type == MIXER_OBJECTF_HMIXER) {
        const OpenHandle* handle = FindHandle(object);
        if (handle == nullptr) return type == MIXER_OBJECTF_MIXER ? unknownIndex : MMSYSERR_INVALHANDLE;
        deviceIndex = handle->device;
        return MMSYSERR_NOERROR;
    }
    // The card has no wave, MIDI or auxiliary devices of its own to name a mixer by.
    return (type & MIXER_OBJECTF_HANDLE) ? MMSYSERR_INVALHANDLE : MMSYSERR_BADDEVICEID;
}

// The count of installed devices; Install can change it.
UINT SimulatedCard::GetNumDevs() { return static_cast<UINT>(devices_.size()); }

// There are no flags here: a value below the device count is taken as an index, otherwise as an
// open handle. Anything else is MMSYSERR_BADDEVICEID.
MMRESULT SimulatedCard::GetDevCaps(UINT_PTR deviceId, MIXERCAPSA* caps, UINT size) {
    if (caps == nullptr) return MMSYSERR_INVALPARAM;
    UINT index = 0;
    // Like the system, a device index or an open handle.
    if (deviceId < devices_.size()) {
        index = static_cast<UINT>(deviceId);
    } else if (const OpenHandle* handle = FindHandle(deviceId)) {
        index = handle->device;
    } else {
        return MMSYSERR_BADDEVICEID;
    }
    const DeviceSpec& spec = devices_[index]->Spec();
    MIXERCAPSA full{};
    full.wMid = spec.manufacturerId;
    full.wPid = spec.productId;
    full.vDriverVersion = spec.driverVersion;
    CopyName(full.szPname, sizeof full.szPname, spec.name);
    full.fdwSupport = 0;
    // Only the caps fields set above can be nonzero: support flags are 0 and the destination count
    // comes from the device.
    full.cDestinations = devices_[index]->DestinationCount();
    // The system copies as much of the record as the caller's size allows.
    std::memcpy(caps, &full, std::min<size_t>(size, sizeof full));
    return MMSYSERR_NOERROR;
}

// Checks run in this order: refusal, null out-pointer, stray flag bits, device, callback type. The
// instance value is ignored, because the messages carry only the handle and the control id.
MMRESULT SimulatedCard::Open(HMIXER* mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR /*instance*/,
                             DWORD flags) {
    if (Refused(Request::Open)) return MMSYSERR_ERROR;
    if (mixer == nullptr) return MMSYSERR_INVALPARAM;
    if ((flags & ~(kObjectTypeMask | CALLBACK_TYPEMASK)) != 0) return MMSYSERR_INVALFLAG;
    UINT index = 0;
    MMRESULT result = Resolve(deviceId, flags, index, MMSYSERR_BADDEVICEID);
    if (result != MMSYSERR_NOERROR) return result;
    HWND window = nullptr;
    switch (flags & CALLBACK_TYPEMASK) {
    case CALLBACK_NULL:
        break;
    case CALLBACK_WINDOW:
        window = reinterpret_cast<HWND>(callback);
        // A null window with CALLBACK_WINDOW is accepted; it opens a handle that receives no
        // change messages.
        if (window != nullptr && !IsWindow(window)) return MMSYSERR_INVALPARAM;
        break;
    default:  // mixers notify windows only
        return MMSYSERR_INVALFLAG;
    }
    OpenHandle handle;
    handle.handle = reinterpret_cast<HMIXER>(nextHandle_);
    // Each open takes the next value, 4 apart from the last one.
    nextHandle_ += 4;
    handle.device = index;
    handle.window = window;
    handles_.push_back(handle);
    *mixer = handle.handle;
    // Only handles with a window become shared listeners, and the shared entry is filled under the
    // card's lock.
    if (window != nullptr && shared_ != Edition::None) {
        SharedCard::Lock lock(SharedCard::Get());
        AddSharedListener(handle);
    }
    return MMSYSERR_NOERROR;
}

// The shared listener entry is removed before the handle is erased, while the handle value can
// still be matched.
MMRESULT SimulatedCard::Close(HMIXER mixer) {
    auto found = std::find_if(handles_.begin(), handles_.end(), [&](const OpenHandle& h) { return h.handle == mixer; });
    if (found == handles_.end()) return MMSYSERR_INVALHANDLE;
    if (found->window != nullptr && shared_ != Edition::None) {
        SharedCard::Lock lock(SharedCard::Get());
        RemoveSharedListener(mixer);
    }
    handles_.erase(found);
    return MMSYSERR_NOERROR;
}

// The caller's cbStruct is kept and every other field is reset. Every line reports active. A
// source reports no connections and a destination reports its source count. The target takes the
// device's ids, version and name, with device id 0.
void SimulatedCard::FillLine(const SimDevice& device, const SimDevice::Line& line, MIXERLINEA& out) const {
    const LineSpec& spec = *line.spec;
    DWORD size = out.cbStruct;
    out = MIXERLINEA{};
    out.cbStruct = size;
    out.dwDestination = line.destination;
    out.dwSource = line.source;
    out.dwLineID = line.id;
    out.fdwLine = MIXERLINE_LINEF_ACTIVE | (line.isSource ? MIXERLINE_LINEF_SOURCE : 0);
    out.dwUser = 0;
    out.dwComponentType = spec.componentType;
    out.cChannels = spec.channels;
    out.cConnections = line.isSource ? 0 : static_cast<DWORD>(spec.sources.size());
    out.cControls = static_cast<DWORD>(spec.controls.size());
    CopyName(out.szShortName, sizeof out.szShortName, spec.shortName);
    CopyName(out.szName, sizeof out.szName, spec.name);
    out.Target.dwType = TargetType(spec.componentType);
    out.Target.dwDeviceID = 0;
    out.Target.wMid = device.Spec().manufacturerId;
    out.Target.wPid = device.Spec().productId;
    out.Target.vDriverVersion = device.Spec().driverVersion;
    CopyName(out.Target.szPname, sizeof out.Target.szPname, device.Spec().name);
}

// cbStruct must match exactly. The query decides which input fields are read: the destination
// index, the destination plus source index, the line id, or the component type. The found line
// then overwrites the whole record.
MMRESULT SimulatedCard::GetLineInfo(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) {
    if (Refused(Request::GetLineInfo)) return MMSYSERR_ERROR;
    if (line == nullptr || line->cbStruct != sizeof(MIXERLINEA)) return MMSYSERR_INVALPARAM;
    if ((flags & ~(kObjectTypeMask | MIXER_GETLINEINFOF_QUERYMASK)) != 0) return MMSYSERR_INVALFLAG;
    UINT index = 0;
    MMRESULT result = Resolve(reinterpret_cast<UINT_PTR>(mixer), flags, index);
    if (result != MMSYSERR_NOERROR) return result;
    const SimDevice& device = *devices_[index];
    const SimDevice::Line* found = nullptr;
    switch (flags & MIXER_GETLINEINFOF_QUERYMASK) {
    case MIXER_GETLINEINFOF_DESTINATION:
        found = device.FindDestination(line->dwDestination);
        break;
    case MIXER_GETLINEINFOF_SOURCE:
        found = device.FindSource(line->dwDestination, line->dwSource);
        break;
    case MIXER_GETLINEINFOF_LINEID:
        found = device.FindLineById(line->dwLineID);
        break;
    case MIXER_GETLINEINFOF_COMPONENTTYPE:
        found = device.FindLineByComponent(line->dwComponentType);
        break;
    case MIXER_GETLINEINFOF_TARGETTYPE:
        // The card's lines are not tied to wave or MIDI devices of their own.
        return MIXERR_INVALLINE;
    default:
        return MMSYSERR_INVALFLAG;
    }
    if (found == nullptr) return MIXERR_INVALLINE;
    FillLine(device, *found, *line);
    return MMSYSERR_NOERROR;
}

namespace {

// Fills the whole record; cbStruct is always set to the record's size.
void FillControl(const SimDevice::Control& control, MIXERCONTROLA& out) {
    const ControlSpec& spec = *control.spec;
    out = MIXERCONTROLA{};
    out.cbStruct = sizeof(MIXERCONTROLA);
    out.dwControlID = control.id;
    out.dwControlType = spec.type;
    out.fdwControl = spec.flags;
    out.cMultipleItems = control.items;
    CopyName(out.szShortName, sizeof out.szShortName, spec.shortName);
    CopyName(out.szName, sizeof out.szName, spec.name);
    out.Bounds.lMinimum = spec.minimum;  // the unsigned bounds share these bits
    out.Bounds.lMaximum = spec.maximum;
    out.Metrics.cSteps = spec.steps;
}

}  // namespace

// pamxctrl must hold as many records as the query writes. For ALL, cControls must equal the line's
// control count exactly: a line with 3 controls fails with 2 or with 4. ONEBYID also reports the
// owning line's id. ONEBYTYPE returns the first control of that type in the line's order.
MMRESULT SimulatedCard::GetLineControls(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags) {
    if (Refused(Request::GetLineControls)) return MMSYSERR_ERROR;
    if (controls == nullptr || controls->cbStruct != sizeof(MIXERLINECONTROLSA) ||
        controls->cbmxctrl != sizeof(MIXERCONTROLA) || controls->pamxctrl == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    if ((flags & ~(kObjectTypeMask | MIXER_GETLINECONTROLSF_QUERYMASK)) != 0) return MMSYSERR_INVALFLAG;
    UINT index = 0;
    MMRESULT result = Resolve(reinterpret_cast<UINT_PTR>(mixer), flags, index);
    if (result != MMSYSERR_NOERROR) return result;
    SimDevice& device = *devices_[index];
    switch (flags & MIXER_GETLINECONTROLSF_QUERYMASK) {
    case MIXER_GETLINECONTROLSF_ALL: {
        const SimDevice::Line* line = device.FindLineById(controls->dwLineID);
        if (line == nullptr) return MIXERR_INVALLINE;
        // All of them or nothing: the count must be the line's control count.
        if (controls->cControls == 0 || controls->cControls != line->controls.size()) return MMSYSERR_INVALPARAM;
        for (size_t i = 0; i < line->controls.size(); ++i)
            FillControl(device.ControlAt(line->controls[i]), controls->pamxctrl[i]);
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYID: {
        SimDevice::Control* control = device.FindControl(controls->dwControlID);
        if (control == nullptr) return MIXERR_INVALCONTROL;
        FillControl(*control, controls->pamxctrl[0]);
        controls->dwLineID = device.LineOf(*control).id;
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYTYPE: {
        const SimDevice::Line* line = device.FindLineById(controls->dwLineID);
        if (line == nullptr) return MIXERR_INVALLINE;
        for (size_t at : line->controls) {
            const SimDevice::Control& control = device.ControlAt(at);
            if (control.spec->type == controls->dwControlType) {
                FillControl(control, controls->pamxctrl[0]);
                controls->dwControlID = control.id;
                return MMSYSERR_NOERROR;
            }
        }
        return MIXERR_INVALCONTROL;
    }
    default:
        return MMSYSERR_INVALFLAG;
    }
}

// For example, a non-uniform stereo control accepts cChannels of 1 or 2, while a uniform control
// accepts only 1. cMultipleItems must equal the control's item count, which is 0 for a single-item
// control.
MMRESULT SimulatedCard::CheckDetails(UINT deviceIndex, const MIXERCONTROLDETAILS* details,
                                     SimDevice::Control*& control) {
    control = devices_[deviceIndex]->FindControl(details->dwControlID);
    if (control == nullptr) return MIXERR_INVALCONTROL;
    // The card has no custom data to hand out.
    if (IsCustomControl(control->spec->type)) return MMSYSERR_NOTSUPPORTED;
    bool uniform = (control->spec->flags & MIXERCONTROL_CONTROLF_UNIFORM) != 0;
    // One channel for all, or every channel of the line; nothing in between.
    if (details->cChannels != 1 && (uniform || details->cChannels != control->channels)) return MMSYSERR_INVALPARAM;
    if (details->cMultipleItems != control->items) return MMSYSERR_INVALPARAM;
    if (details->paDetails == nullptr) return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

MMRESULT SimulatedCard::GetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) {
    if (Refused(Request::GetControlDetails)) return MMSYSERR_ERROR;
    if (details == nullptr || details->cbStruct != sizeof(MIXERCONTROLDETAILS)) return MMSYSERR_INVALPARAM;
    if ((flags & ~(kObjectTypeMask | MIXER_GETCONTROLDETAILSF_QUERYMASK)) != 0) return MMSYSERR_INVALFLAG;
    UINT index = 0;
    MMRESULT result = Resolve(reinterpret_cast<UINT_PTR>(mixer), flags, index);
    if (result != MMSYSERR_NOERROR) return result;
    // The query bits are checked after the object resolves, so a bad object is reported ahead of a
    // bad query.
    DWORD query = flags & MIXER_GETCONTROLDETAILSF_QUERYMASK;
    if (query != MIXER_GETCONTROLDETAILSF_VALUE && query != MIXER_GETCONTROLDETAILSF_LISTTEXT) return MMSYSERR_INVALFLAG;
    SimDevice::Control* control = nullptr;
    result = CheckDetails(index, details, control);
    if (result != MMSYSERR_NOERROR) return result;
    // Values are laid out as [channel * items + item]. For example, a 2-channel multiplexer with 3
    // items returns 6 values when cChannels is 2, and only channel 0's first 3 values when
    // cChannels is 1.
    DWORD perChannel = std::max<DWORD>(control->items, 1);
    if (query == MIXER_GETCONTROLDETAILSF_VALUE) {
        if (details->cbDetails != sizeof(MIXERCONTROLDETAILS_UNSIGNED)) return MMSYSERR_INVALPARAM;
        // The read runs inside Change so that, on a shared card, values written by other processes
        // are pulled in first.
        store_.Change([&](SharedEditionState& card) {
            PullShared(card, index);
            const std::vector<LONG>& values = devices_[index]->Read(*control);
            // With one channel asked for, a multichannel control answers with its first channel.
            auto* out = static_cast<LONG*>(details->paDetails);
            std::copy_n(values.begin(), details->cChannels * perChannel, out);
        });
        return MMSYSERR_NOERROR;
    }
    // Item names come from the spec and the line, never from the shared block. Missing names come
    // out empty. dwParam1 and dwParam2 stay 0 when the line is a source or no source has the
    // item's name.
    if (control->items == 0) return MMSYSERR_INVALPARAM;  // only multiple-item controls have item names
    if (details->cbDetails != sizeof(MIXERCONTROLDETAILS_LISTTEXTA)) return MMSYSERR_INVALPARAM;
    SimDevice& device = *devices_[index];
    const SimDevice::Line& line = device.LineOf(*control);
    const std::vector<std::string>& names = control->spec->itemNames;
    auto* out = static_cast<MIXERCONTROLDETAILS_LISTTEXTA*>(details->paDetails);
    for (DWORD c = 0; c < details->cChannels; ++c) {
        for (DWORD i = 0; i < control->items; ++i) {
            MIXERCONTROLDETAILS_LISTTEXTA& item = out[c * control->items + i];
            item = MIXERCONTROLDETAILS_LISTTEXTA{};
            CopyName(item.szName, sizeof item.szName, i < names.size() ? names[i] : std::string());
            // A multiplexer's item names one of its destination's sources.
            for (DWORD s = 0; s < line.spec->sources.size() && !line.isSource; ++s) {
                if (line.spec->sources[s].name == MixerName(item.szName)) {
                    // Source s of the destination is the s-th entry of the spec's sources, so
                    // FindSource with that index gives its line.
                    item.dwParam1 = device.FindSource(line.destination, s)->id;
                    item.dwParam2 = line.spec->sources[s].componentType;
                    break;
                }
            }
        }
    }
    return MMSYSERR_NOERROR;
}

MMRESULT SimulatedCard::SetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) {
    if (Refused(Request::SetControlDetails)) return MMSYSERR_ERROR;
    if (details == nullptr || details->cbStruct != sizeof(MIXERCONTROLDETAILS)) return MMSYSERR_INVALPARAM;
    if ((flags & ~(kObjectTypeMask | MIXER_SETCONTROLDETAILSF_QUERYMASK)) != 0) return MMSYSERR_INVALFLAG;
    UINT index = 0;
    MMRESULT result = Resolve(reinterpret_cast<UINT_PTR>(mixer), flags, index);
    if (result != MMSYSERR_NOERROR) return result;
    // Only value writes exist, so any other query in the query bits is an invalid flag.
    if ((flags & MIXER_SETCONTROLDETAILSF_QUERYMASK) != MIXER_SETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;
    SimDevice::Control* control = nullptr;
    result = CheckDetails(index, details, control);
    if (result != MMSYSERR_NOERROR) return result;
    if (details->cbDetails != sizeof(MIXERCONTROLDETAILS_UNSIGNED)) return MMSYSERR_INVALPARAM;
    // One channel given for a multichannel control sets every channel alike.
    DWORD perChannel = std::max<DWORD>(control->items, 1);
    const auto* in = static_cast<const LONG*>(details->paDetails);
    std::vector<LONG> values(control->values.size());
    for (DWORD c = 0; c < control->channels; ++c) {
        const LONG* row = in + (details->cChannels == 1 ? 0 : c) * perChannel;
        std::copy_n(row, perChannel, values.begin() + c * perChannel);
    }
    return WriteControl(index, *control, std::move(values));
}

// Pulling first means Write checks against the latest shared values. Only a real change is pushed
// back. A change message is posted when the values changed, or when echo is on even if they did
// not. Write's result is returned through Change.
MMRESULT SimulatedCard::WriteControl(UINT deviceIndex, SimDevice::Control& control, std::vector<LONG> values) {
    return store_.Change([&](SharedEditionState& card) {
        PullShared(card, deviceIndex);
        bool changed = false;
        const MMRESULT result = devices_[deviceIndex]->Write(control, std::move(values), changed);
        if (result == MMSYSERR_NOERROR && changed) PushShared(card, deviceIndex);
        if (result == MMSYSERR_NOERROR && (changed || card.mixer.echo != 0)) PostControlChange(deviceIndex, control.id);
        return result;
    });
}

// Every open handle of the device hears of the change, the writer's own too,
// each with its own handle in the message. A write that leaves the values as
// they were posts nothing unless the echo switch is on: the system's WDM mixer
// passes on the driver's change events, and drivers differ in whether they
// raise one for an unchanged value; by default the card does not, so a
// listener never re-reads for nothing.
void SimulatedCard::PostControlChange(UINT deviceIndex, DWORD controlId) const {
    // In shared mode, this process's own handles also have shared entries, so the local loop is
    // skipped; otherwise they would get each message twice.
    if (shared_ != Edition::None) {
        PostSharedChange(deviceIndex, controlId);
        return;
    }
    for (const OpenHandle& handle : handles_) {
        if (handle.device != deviceIndex || handle.window == nullptr) continue;
        PostMessageA(handle.window, MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WPARAM>(handle.handle),
                     static_cast<LPARAM>(controlId));
    }
}

// Goes through WriteControl, so an outside change is checked, pushed and posted exactly like a
// SetControlDetails write. An out-of-range device index is refused before any lookup.
bool SimulatedCard::SetFromOutside(UINT deviceIndex, DWORD controlId, const std::vector<LONG>& values) {
    if (deviceIndex >= devices_.size()) return false;
    SimDevice::Control* control = devices_[deviceIndex]->FindControl(controlId);
    if (control == nullptr) return false;
    return WriteControl(deviceIndex, *control, values) == MMSYSERR_NOERROR;
}

// The pull runs first, so on a shared card the answer includes other processes' writes; meters
// keep this process's values. An unknown device or control gives an empty vector.
std::vector<LONG> SimulatedCard::Values(UINT deviceIndex, DWORD controlId) {
    if (deviceIndex >= devices_.size()) return {};
    SimDevice::Control* control = devices_[deviceIndex]->FindControl(controlId);
    if (control == nullptr) return {};
    return store_.Change([&](SharedEditionState& card) {
        PullShared(card, deviceIndex);
        return control->values;
    });
}

}  // namespace sim
