#pragma once
// The model made real: finds, opens and reads one mixer device, writes and
// reads its values, and turns the device's change messages into Notify calls.
// The device posts those messages to a window, so the object is also a hidden
// window; the same window runs the meter timer while any meter is shown.
#include <windows.h>
#include <mmsystem.h>

#include "framework/DrawBatch.h"
#include "framework/Window.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerBase.h"

// What tells the program's mixer device from the control-panel applet's.
struct MixerDeviceOptions {
    const char* windowCaption;
    // The program hides lines the driver names "NA" with their subtree; the
    // applet shows every line.
    bool hideLinesNamedNA;
    // The owner's string ids of the two failure messages (the open failure's
    // with "%s" for the device name); 0, or a string its resources lack,
    // shows the English text.
    UINT windowFailedText = 0;
    UINT openFailedText = 0;

    static MixerDeviceOptions Program() { return {"wss cb", true}; }
    static MixerDeviceOptions Applet() { return {"dummy bummy", false}; }
};

class CMixerDevice : public CMixerBase, public fw::Window {
public:
    static constexpr UINT_PTR kMeterTimerId = 777;
    static constexpr UINT kMeterPeriodMs = 50;
    static constexpr DWORD kNotificationWindowStyle = 0x00CF0000;  // overlapped window

    explicit CMixerDevice(IMixerApi& api = DefaultMixerApi(),
                          MixerDeviceOptions options = MixerDeviceOptions::Program());
    ~CMixerDevice() override;

    bool Open(const char* name, WORD manufacturerId, WORD productId) override;
    int GetDestinationCount() override;
    const char* GetDestinationName(int destination) override;
    int GetSourceCount(int destination) override;
    bool GetLine(int destination, int source, MixerLineRecord*& out) override;
    bool GetDestination(int destination, MixerLineRecord*& out) override;
    bool GetDestinationControl(int destination, int control, MixerControlRecord*& out) override;
    bool GetControl(int destination, int source, int control, MixerControlRecord*& out) override;
    bool SetControlDetails(MixerControlRecord& record) override;
    bool GetControlDetails(MixerControlRecord& record) override;
    bool GetListText(MixerControlRecord& record) override;
    bool AddListener(DWORD controlId, CMixerLink* link) override;
    bool RemoveListener(DWORD controlId, CMixerLink* link) override;

    HMIXER MixerHandle() const { return mixer_; }
    // The running meter timer's id, or 0.
    UINT_PTR MeterTimer() const { return meterTimer_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    bool OnTimer(UINT_PTR id) override;

private:
    bool FindDevice(const char* name, WORD manufacturerId, WORD productId, UINT& index);
    void Close();
    // The open failure's message box with the name asked for; false.
    bool OpenFailed(const char* name);
    // False when the device reports more than MixerLimits allow.
    bool EnumerateLines();
    // Reads one line's controls in one request and prepares their buffers,
    // taking their values from the device's allowance.
    bool EnumerateControls(MixerLineRecord& record, DWORD& valuesLeft);
    bool HiddenByName(MixerLineRecord& record) const;
    HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(mixer_); }

    IMixerApi& api_;
    MixerDeviceOptions options_;
    HMIXER mixer_ = nullptr;
    UINT_PTR meterTimer_ = 0;
    // The DCs the meters draw through, kept from one poll to the next.
    fw::DrawBatchKeeper meterDCs_;
};
