#pragma once
// The S/PDIF settings: input mode, output routing and the output's channel
// status bits, kept in the driver's SPDIF key and switched through the driver's
// routing commands; and the receiver's status as the driver reports it.
#include <windows.h>

#include "driver/PropertyChannel.h"

class CSpdifStore {
public:
    explicit CSpdifStore(CPropertyChannel& channel);

    // Input mode (0 off, 1 automatic sensing, 2 always on), output source
    // (0 off, 1 main mix, 2 the input passed through, 3 software DVD stream)
    // and copy permission, with their defaults when missing.
    void LoadSpdifSettings();
    void SaveSpdifSettings();

    // Leaves the current mode, then enters the new one; a refused leave keeps
    // the current mode, a refused enter ends in mode 0.
    void SetSpdifInputMode(int mode);
    // Disconnects the current source, then connects the new one, falling back
    // to the DVD stream (3) and then to off (0) when the driver refuses.
    void SetSpdifOutputSource(int source);
    // Send the output's channel status bits; false, and the bit as it was,
    // when the driver refuses.
    bool SetSpdifCopyPermission(int value);
    bool SetSpdifPreemphasis(int value);
    // Asks the driver for the receiver's status words; both are 0 when it does
    // not answer. Always true.
    bool QuerySpdifStatus();

    bool IsMixOutput() const { return outputSource_ == 1; }
    // The copy permission sent with the mix, or the received stream's copyright bit.
    int GetSpdifCopyBit() const;

    int InputMode() const { return inputMode_; }
    int OutputSource() const { return outputSource_; }
    int CopyPermission() const { return copyPermission_; }
    int Preemphasis() const { return preemphasis_; }
    // Bit 0 signal present, bit 4 copyright, bit 8 pre-emphasis, bits 12 to 31
    // the sample rate in hertz.
    DWORD ReceiverStatus() const { return receiverStatus_; }
    DWORD ReceiverSecondWord() const { return receiverSecondWord_; }

private:
    // Connects node to the S/PDIF output; done only when the driver completes
    // the request and leaves the route result word at 0.
    bool ConnectOutput(DWORD node);
    bool SendChannelStatus();
    // The words the driver writes through the pointers of a request.
    DWORD* DriverWord(size_t index) const;
    DWORD DriverWordAddress(size_t index) const;

    CPropertyChannel& channel_;
    CLowBuffer driverWords_;
    int inputMode_ = 0;
    DWORD receiverStatus_ = 0;
    DWORD receiverSecondWord_ = 0;
    int outputSource_ = 0;
    int copyPermission_ = 0;
    int preemphasis_ = 0;
};
