#pragma once
// What every mixer control window is to the model: something bound to one
// control of one mixer that can be told when that control changes.
#include <windows.h>
#include <mmsystem.h>

class CMixerBase;

class CMixerLink {
public:
    CMixerLink() = default;
    CMixerLink(CMixerBase* mixer, DWORD lineId, DWORD controlId)
        : mixer_(mixer), lineId_(lineId), controlId_(controlId) {}
    CMixerLink(const CMixerLink&) = delete;
    CMixerLink& operator=(const CMixerLink&) = delete;

    // The control changed (or, for meters, is due for a new reading).
    virtual void OnMixerChange(DWORD controlId, bool descriptionChanged) = 0;
    // true: read the control from the device and show it; false: write the
    // window's state to the device.
    virtual bool Update(bool fromDevice) = 0;
    // Binds the window to its control after creation or after Attach.
    virtual bool Init() { return true; }
    // Moves the link to another control: gives up the old registration, then
    // runs Init, which registers with the new control in each control class.
    virtual bool Attach(CMixerBase* mixer, DWORD lineId, DWORD controlId);

    CMixerBase* Mixer() const { return mixer_; }
    DWORD LineId() const { return lineId_; }
    DWORD ControlId() const { return controlId_; }
    const MIXERCONTROLA& ControlDescription() const { return control_; }

protected:
    // Links are owned by their windows, never through this interface.
    ~CMixerLink() = default;

    CMixerBase* mixer_ = nullptr;
    DWORD lineId_ = 0;
    DWORD controlId_ = 0;
    MIXERCONTROLA control_{};
};
