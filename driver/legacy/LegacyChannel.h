#pragma once
// The channel to the card's legacy (VxD) driver: the engine device
// "VODEDUV3.VXD" and the message device "cwgmsg.vxd", opened the Windows 9x
// way of loading a dynamic VxD, with the requests each one takes. The message
// device takes 24-byte blocks (size, property, four parameters) under one
// control code; the engine device takes blocks of its own per code, and may
// write results back into them. Each answer is one 32-bit status word, preset
// to 34 and done only when the driver sets it to 0.
#include <windows.h>

#include "driver/legacy/LegacyDeviceIo.h"

namespace legacy {

// Paths, in the order they are opened; the proxy is only loaded for the
// other two, none of its requests are sent.
constexpr char kProxyDevicePath[] = "\\\\.\\CWCPROXY.VXD";
constexpr char kEngineDevicePath[] = "\\\\.\\VODEDUV3.VXD";
constexpr char kMessageDevicePath[] = "\\\\.\\cwgmsg.vxd";

// The message device's one control code.
constexpr DWORD kMessageCode = 0x2000;

// Properties of the message device.
constexpr DWORD kEqBand = 0x30300;           // gain, frequency, bandwidth, band << 16 | count
constexpr DWORD kEqOn = 0x30301;
constexpr DWORD kEqOff = 0x30302;
constexpr DWORD kStereoEnhanceOn = 0x30100;
constexpr DWORD kStereoEnhanceOff = 0x30101;
constexpr DWORD kRouteSelect = 0x20000;      // code, identifier
constexpr DWORD kRouteRelease = 0x20001;     // code, identifier
constexpr DWORD kSpdifVolume = 0x20002;      // 3, output id, left, right
constexpr DWORD kSpdifSenseStart = 0x20003;  // 3, output id, 2000
constexpr DWORD kSpdifSenseStop = 0x20004;   // 3, output id
constexpr DWORD kSpdifOutputFlags = 0x20006; // copy permitted, pre-emphasis
constexpr DWORD kSpdifStatus = 0x20007;      // 3, output id, address of word 1, address of word 2
constexpr DWORD kSampleImage = 0x4000A;      // value
constexpr DWORD kSpeakerConfig = 0x5010D;    // instance or 0, configuration

// Route ends.
constexpr DWORD kNodeSpdifIn = 3;
constexpr DWORD kNodeMix = 0x1000;
constexpr DWORD kNodeSpdifOut = 0x1013;

// Control codes of the engine device.
constexpr DWORD kEngineInstance = 0x2009;    // 12 bytes: 400, two answer words (the second the instance)
constexpr DWORD kEngineCaps = 0x200A;        // 28 bytes: 60, instance, five answer words
constexpr DWORD kEngineProperty = 0x200B;    // 24 bytes: 24, property, four parameters
constexpr DWORD kEngineSynthProbe = 0x2024;  // 20 bytes: 20, 0x120, 0, 0, 0
constexpr DWORD kEngineSynthGet = 0x2036;    // 20 bytes: 20, selector, 0, minimum, current (answers)
constexpr DWORD kEngineSynthSet = 0x2037;    // 20 bytes: 20, selector, 0, minimum, count
// Properties and selectors of the engine's blocks.
constexpr DWORD kAecModeProperty = 0x40007;
constexpr DWORD kSynthProbeSelector = 0x120;
constexpr DWORD kSynthSelectorHardware = 0x122;
constexpr DWORD kSynthSelectorSoftware = 0x101;

// The status word's value before the driver answers.
constexpr DWORD kStatusPending = 34;

// What became of one request.
struct Answer {
    bool sent = false;          // the device was open and the request went out
    DWORD status = kStatusPending;
    // The driver completed it.
    bool Done() const { return sent && status == 0; }
    // The driver answered with a failure; a request not sent is no refusal.
    bool Refused() const { return sent && status != 0; }
};

}  // namespace legacy

class CLegacyChannel {
public:
    explicit CLegacyChannel(ILegacyDeviceIo& io = DefaultLegacyDeviceIo());
    ~CLegacyChannel();  // closes both devices
    CLegacyChannel(const CLegacyChannel&) = delete;
    CLegacyChannel& operator=(const CLegacyChannel&) = delete;

    // Loads the proxy, then opens the engine and the message device. Either
    // may stay closed; see the two getters.
    void Open();
    void Close();
    bool EngineOpen() const { return engine_ != INVALID_HANDLE_VALUE; }
    bool MessageOpen() const { return message_ != INVALID_HANDLE_VALUE; }

    // A message device request; skipped (not sent) while the device is closed.
    legacy::Answer Message(DWORD property, DWORD parameter1 = 0, DWORD parameter2 = 0, DWORD parameter3 = 0,
                   DWORD parameter4 = 0);
    // An engine device request on `bytes` bytes of `block`, which the driver
    // may write into; skipped while the device is closed.
    legacy::Answer Engine(DWORD code, DWORD* block, DWORD bytes);

    ILegacyDeviceIo& Io() const { return io_; }

private:
    legacy::Answer Send(HANDLE device, DWORD code, void* block, DWORD bytes);

    ILegacyDeviceIo& io_;
    HANDLE proxy_ = INVALID_HANDLE_VALUE;
    HANDLE engine_ = INVALID_HANDLE_VALUE;
    HANDLE message_ = INVALID_HANDLE_VALUE;
};

