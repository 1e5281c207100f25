#pragma once
// The simulated card's mixer interface: the system mixer's calls, answered from
// the installed devices the way the system and a card's driver answer them
// (same checks, same error codes, same change messages).
//
// What it holds callers to: record sizes equal to the ANSI records (MIXERLINEA,
// MIXERLINECONTROLSA with 148-byte MIXERCONTROLA elements, MIXERCONTROLDETAILS
// with 4-byte values or 72-byte list-text elements); all controls of a line in
// one request; one channel or every channel of the line (uniform controls: one);
// the control's own item count. Devices are named by index (MIXER_OBJECTF_MIXER)
// or by an open handle (MIXER_OBJECTF_HMIXER; like the system, an open handle
// is also taken where an index is expected). Values out of bounds are refused,
// booleans stored as 0 or 1; meters refuse writes; a multiplexer write that
// selects several items keeps the first, one that selects none is refused.
#include <windows.h>
#include <mmsystem.h>

#include <memory>
#include <vector>

#include "mixer/MixerApi.h"
#include "sim/CardStore.h"
#include "sim/SharedCard.h"
#include "sim/SimDevice.h"
#include "sim/SimMixer.h"

namespace sim {

class SimulatedCard final : public IMixerApi {
public:
    // The one card of the process.
    static SimulatedCard& Instance();

    // A card of this process alone: its values start from the devices'
    // descriptions and go with the process.
    void Install(std::vector<DeviceSpec> devices);
    // The machine's one card of an edition: values shared with every process
    // on it and kept across runs (see SharedCard). False, with a card of this
    // process alone, when the shared card cannot be mapped.
    bool Connect(Edition edition);
    // Puts the shared card's values back to the table's, telling every
    // listener of each control that changes. False when not connected.
    bool ResetShared();
    Edition SharedEdition() const { return shared_; }
    bool Installed() const { return installed_; }
    bool SetFromOutside(UINT deviceIndex, DWORD controlId, const std::vector<LONG>& values);
    // Every write posts a change message, also one that changes nothing (kept
    // with the shared card's state).
    void SetEcho(bool echo);
    bool Echo() const;
    std::vector<LONG> Values(UINT deviceIndex, DWORD controlId);
    void Refuse(Request request, bool refuse);

    UINT GetNumDevs() override;
    MMRESULT GetDevCaps(UINT_PTR deviceId, MIXERCAPSA* caps, UINT size) override;
    MMRESULT Open(HMIXER* mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance,
                  DWORD flags) override;
    MMRESULT Close(HMIXER mixer) override;
    MMRESULT GetLineInfo(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) override;
    MMRESULT GetLineControls(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags) override;
    MMRESULT GetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) override;
    MMRESULT SetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) override;

private:
    struct OpenHandle {
        HMIXER handle = nullptr;
        UINT device = 0;
        HWND window = nullptr;  // null: opened without a callback window
    };

    SimulatedCard() = default;
    bool Refused(Request request) const { return (refused_ & (1u << static_cast<unsigned>(request))) != 0; }
    const OpenHandle* FindHandle(UINT_PTR handle) const;
    // The device an object names: a device index or an open handle, by the
    // object-type bits of the flags.
    // `unknownIndex` is the answer for an index that names no device and no handle.
    MMRESULT Resolve(UINT_PTR object, DWORD flags, UINT& deviceIndex,
                     MMRESULT unknownIndex = MMSYSERR_INVALHANDLE) const;
    // The control a details request names, with its shape checked.
    MMRESULT CheckDetails(UINT deviceIndex, const MIXERCONTROLDETAILS* details, SimDevice::Control*& control);
    void FillLine(const SimDevice& device, const SimDevice::Line& line, MIXERLINEA& out) const;
    void PostControlChange(UINT deviceIndex, DWORD controlId) const;
    // Shared card, inside an action of the store: the device's values read
    // from, and written to, the card's state.
    void PullShared(SharedEditionState& card, UINT deviceIndex);
    void PushShared(SharedEditionState& card, UINT deviceIndex);
    // One write of a control's values under the card's lock; the change
    // message goes out when the values changed, or on every write with the
    // echo switch on.
    MMRESULT WriteControl(UINT deviceIndex, SimDevice::Control& control, std::vector<LONG> values);
    // Shared card: one change, posted to every listener of every process.
    void PostSharedChange(UINT deviceIndex, DWORD controlId) const;
    void AddSharedListener(const OpenHandle& handle) const;
    void RemoveSharedListener(HMIXER handle) const;
    // The listeners this process registered, dropped (leaving shared mode).
    void RemoveOwnSharedListeners() const;

    std::vector<std::unique_ptr<SimDevice>> devices_;
    std::vector<OpenHandle> handles_;
    UINT_PTR nextHandle_ = 0x00C10000;  // never reused, so a closed handle stays invalid
    bool installed_ = false;
    unsigned refused_ = 0;              // one bit per Request
    Edition shared_ = Edition::None;    // the shared card's edition, None for a card of this process
    CardStore store_;                   // the card's state: this process's or the shared card's
};

}  // namespace sim
