#pragma once
// Plays the test sound on one speaker at a time through DirectSound: one
// secondary buffer per speaker, each holding the whole sound. When the card's
// primary buffer takes the extensible format, each buffer carries a one-bit
// channel mask (six speakers); otherwise four 3D buffers sit at the corners
// around the listener (no centre, no subwoofer). Speakers are the Windows
// speaker position bits: 1 front left, 2 front right, 4 front centre,
// 8 low frequency, 16 back left, 32 back right.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pages/WaveFileReader.h"

// The two DirectSound entry points the player needs: the system's, or a
// stand-in that records what the player asks of DirectSound.
class IDirectSoundEntry {
public:
    virtual ~IDirectSoundEntry() = default;
    virtual HRESULT Enumerate(LPDSENUMCALLBACKA callback, void* context) = 0;
    virtual HRESULT Create(const GUID* device, IDirectSound** sound) = 0;
};
// The installed stand-in, or the system's (dsound.dll, loaded on the first call).
IDirectSoundEntry& SystemDirectSound();
// Installs a stand-in for players made from now on (null: the system's again).
void SetDirectSoundEntry(IDirectSoundEntry* entry);

class CTestTonePlayer {
public:
    // A device of the enumeration; longer texts are cut to these lengths.
    static constexpr std::size_t kMaxDeviceText = 127;
    struct Device {
        std::string description;
        std::string module;
        GUID guid{};
    };
    // A lost buffer is restored before it plays: an attempt that reports the
    // buffer lost again is repeated after 10 ms, at most this many times;
    // any other failure ends the restore at once.
    static constexpr int kRestoreAttempts = 100;

    explicit CTestTonePlayer(IDirectSoundEntry& entry = SystemDirectSound());
    virtual ~CTestTonePlayer();
    CTestTonePlayer(const CTestTonePlayer&) = delete;
    CTestTonePlayer& operator=(const CTestTonePlayer&) = delete;

    // DirectSound on the device whose description contains `description`
    // (the last such; none: the default device), its primary buffer, and the
    // routing: 0 with channel masks, else the 3D format's result.
    HRESULT Init(HWND owner, const char* description);
    // The sound into new buffers; a failure leaves the buffers made so far.
    void Load(const char* fileName);
    // Plays the speaker's buffer from where it stands; E_FAIL without one.
    HRESULT Play(DWORD speaker, bool loop);
    // Stops the speaker's buffer; with rewind it starts at 0 next time.
    void Stop(DWORD speaker, bool rewind);
    // Releases everything; Init may follow.
    HRESULT Shutdown();

    bool IsInitialized() const { return sound_ != nullptr && primary_ != nullptr; }
    // Whether the buffers carry channel masks (else 3D positions).
    bool ChannelMaskRouting() const { return maskRouting_; }
    const std::vector<Device>& Devices() const { return devices_; }
    DWORD BufferSize() const { return bufferSize_; }
    // The speaker's buffer, or null.
    IDirectSoundBuffer* Buffer(DWORD speaker) const;

private:
    static BOOL CALLBACK OnDevice(GUID* guid, LPCSTR description, LPCSTR module, void* context);
    void ReleaseBuffers();
    HRESULT CreateBuffers();
    HRESULT Fill(IDirectSoundBuffer* buffer);
    HRESULT Restore(IDirectSoundBuffer* buffer);
    int Slot(DWORD speaker) const;

    IDirectSoundEntry& entry_;
    IDirectSound* sound_ = nullptr;
    IDirectSoundBuffer* primary_ = nullptr;
    // Front left, front right, back left, back right, front centre, low frequency.
    std::array<IDirectSoundBuffer*, 6> buffers_{};
    std::unique_ptr<CWaveFileReader> reader_;
    DWORD bufferSize_ = 0;
    std::vector<Device> devices_;
    bool comInitialized_ = false;
    bool maskRouting_ = false;
};
