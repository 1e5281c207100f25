#pragma once
// The legacy driver's S/PDIF settings: the input's mode and volume code, the
// output's source route and channel status flags, kept under the control
// panel's SPDIF key and switched through the message device's route requests;
// and the receiver's two status words as the driver reports them.
#include <windows.h>

#include "driver/PropertyChannel.h"
#include "driver/legacy/LegacyChannel.h"

class CLegacySpdifStore {
public:
    static constexpr DWORD kDefaultOutputId = 0x1000;
    static constexpr DWORD kDefaultVolumeCode = 0x000A0064;  // volume 100, balance 10, not muted
    // Bits of the receiver's first status word. Copy permitted and
    // pre-emphasis are the driver's documented bits; the signal bit and the
    // rate (bits 12 to 31, hertz) are this driver's, as the WDM driver gives them.
    static constexpr DWORD kStatusSignal = 0x1;
    static constexpr DWORD kStatusCopyPermitted = 0x10;
    static constexpr DWORD kStatusPreemphasis = 0x100;

    explicit CLegacySpdifStore(CLegacyChannel& channel);

    // Reads "IN" (output id, arming, volume code) and "OUT" (flags, source,
    // copy by GUI). The mode and source are taken as stored: no request is sent.
    void LoadSpdifSettings();
    // Writes the volume code ("VolumeCode" under "IN").
    bool SaveVolumeCode();

    // 0 off, 1 automatic sensing, 2 always on; only on change. A refused
    // leave keeps the mode, a refused enter ends in mode 0.
    void SetSpdifInputMode(int mode);
    // Volume 0 to 100, balance 0 to 10 (5 the middle), mute; sends the levels.
    void SetSpdifVolume(int volume, int balance, int mute);
    // One part of the volume code, the other two kept.
    void SetSpdifLevel(int volume);
    void SetSpdifBalance(int balance);
    void SetSpdifMute(int mute);
    // The receiver's status words (both 0 when the driver does not answer).
    void QuerySpdifStatus();
    // 0 no route, 1 to 5 a route; only on change. A refused select ends in 0.
    void SetSpdifOutputSource(int source);
    // Only on change: the value is written and the output flags sent.
    void SetSpdifCopyPermission(int flag);
    void SetSpdifPreemphasis(int flag);

    // What the output carries: the stored flags, or the received stream's
    // bits where the source passes the input through.
    int GetSpdifCopyBit() const;
    int GetSpdifPreemphasisBit() const;

    int InputMode() const { return inputMode_; }
    DWORD OutputId() const { return outputId_; }
    DWORD VolumeCode() const { return volumeCode_; }
    int Volume() const { return static_cast<int>(volumeCode_ & 0xFFFF); }
    int Balance() const { return static_cast<int>((volumeCode_ >> 16) & 0xFFF); }
    int Muted() const { return (volumeCode_ >> 31) != 0 ? 1 : 0; }
    DWORD StatusWord1() const { return status_[0]; }
    DWORD StatusWord2() const { return status_[1]; }
    bool SignalPresent() const { return (status_[0] & kStatusSignal) != 0; }
    int OutputSource() const { return outputSource_; }
    int CopyPermission() const { return copyPermission_; }
    int Preemphasis() const { return preemphasis_; }
    int UseGuiForCopy() const { return useGuiForCopy_; }

    // The route code of an output source (1 to 5), 0 for none.
    static DWORD RouteCode(int source);
    // The two levels of a volume code, as sent with the volume request.
    static void Levels(DWORD volumeCode, DWORD& left, DWORD& right);

private:
    void SendVolume();
    void WriteArming(DWORD value);
    void WriteSourceSelection(DWORD value);

    CLegacyChannel& channel_;
    CLowBuffer statusWords_;  // the two words the driver writes, at 32-bit addresses
    int inputMode_ = 0;
    DWORD outputId_ = kDefaultOutputId;
    DWORD volumeCode_ = kDefaultVolumeCode;
    DWORD status_[2] = {};
    int outputSource_ = 0;
    int copyPermission_ = 1;
    int preemphasis_ = 1;
    int useGuiForCopy_ = 0;
};
