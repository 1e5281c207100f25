/*
 * Init opens DirectSound on the chosen device at priority level and tries an extensible mono
 * primary format, which decides the routing. Load opens the WAVE file, and CreateBuffers makes
 * either six one-bit-mask buffers or four 3D buffers at the corners, which Fill then fills with
 * the whole sound. Play and Stop map a speaker bit to a buffer slot through kSpeakers, and Play
 * restores a lost buffer first. Calls go Init, then Load, then Play and Stop. Shutdown releases
 * everything and balances the COM start made by Init.
 */
#include "pages/TestTonePlayer.h"

#include <mmreg.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/LateBound.h"

namespace {

// {00000001-0000-0010-8000-00AA00389B71}: PCM samples in an extensible format.
constexpr GUID kSubtypePcm = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// The wFormatTag of WAVEFORMATEXTENSIBLE; CreateBuffers compares the primary buffer's tag with it
// to choose the routing.
constexpr WORD kExtensible = 0xFFFE;
// The buffers in slot order, by speaker bit.
constexpr DWORD kSpeakers[6] = {SPEAKER_FRONT_LEFT,  SPEAKER_FRONT_RIGHT,  SPEAKER_BACK_LEFT,
                                SPEAKER_BACK_RIGHT,  SPEAKER_FRONT_CENTER, SPEAKER_LOW_FREQUENCY};
// The 3D buffers' places around the listener (front left, front right,
// back left, back right).
constexpr D3DVECTOR kCorners[4] = {{-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, -1}};

// Each entry point is looked up in dsound.dll once, by a function-local static on the first call;
// E_FAIL is returned when it cannot be found.
class SystemEntry final : public IDirectSoundEntry {
public:
    HRESULT Enumerate(LPDSENUMCALLBACKA callback, void* context) override {
        static const fw::LateBound<HRESULT(WINAPI*)(LPDSENUMCALLBACKA, void*)> enumerate("dsound.dll",
                                                                                       "DirectSoundEnumerateA");
        return enumerate ? enumerate.Get()(callback, context) : E_FAIL;
    }
    HRESULT Create(const GUID* device, IDirectSound** sound) override {
        static const fw::LateBound<HRESULT(WINAPI*)(const GUID*, IDirectSound**, IUnknown*)> create(
            "dsound.dll", "DirectSoundCreate");
        return create ? create.Get()(device, sound, nullptr) : E_FAIL;
    }
};

// Nulling the pointer makes a second Release harmless and lets IsInitialized and Buffer see the
// object as gone.
template <class T>
void Release(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

HRESULT InitializeCom() {
    static const fw::LateBound<HRESULT(WINAPI*)(void*)> initialize("ole32.dll", "CoInitialize");
    return initialize ? initialize.Get()(nullptr) : E_FAIL;
}

void UninitializeCom() {
    static const fw::LateBound<void(WINAPI*)()> uninitialize("ole32.dll", "CoUninitialize");
    if (uninitialize) uninitialize.Get()();
}

// strnlen stops at kMaxDeviceText, so a 200-character description keeps its first 127 characters
// and an unterminated text is not read past that limit.
std::string Bounded(LPCSTR text) {
    if (text == nullptr) return {};
    return std::string(text, ::strnlen(text, CTestTonePlayer::kMaxDeviceText));
}

// Places a 3D buffer at `where`, heard from 1.0 to 1.0 (normal mode).
HRESULT Place(IDirectSoundBuffer* buffer, const D3DVECTOR& where) {
    IDirectSound3DBuffer* position = nullptr;
    HRESULT result = buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&position));
    // A QueryInterface that succeeds but returns null is reported as E_FAIL.
    if (FAILED(result) || position == nullptr) return FAILED(result) ? result : E_FAIL;
    result = position->SetPosition(where.x, where.y, where.z, DS3D_IMMEDIATE);
    // Each setting runs only if the previous one succeeded; the 3D interface is released whatever
    // the result.
    if (SUCCEEDED(result)) result = position->SetMode(DS3DMODE_NORMAL, DS3D_IMMEDIATE);
    if (SUCCEEDED(result)) result = position->SetMaxDistance(1.0f, DS3D_IMMEDIATE);
    if (SUCCEEDED(result)) result = position->SetMinDistance(1.0f, DS3D_IMMEDIATE);
    position->Release();
    return result;
}

}  // namespace

namespace {
IDirectSoundEntry* installedEntry = nullptr;
}  // namespace

IDirectSoundEntry& SystemDirectSound() {
    static SystemEntry entry;
    return installedEntry != nullptr ? *installedEntry : entry;
}

void SetDirectSoundEntry(IDirectSoundEntry* entry) { installedEntry = entry; }

CTestTonePlayer::CTestTonePlayer(IDirectSoundEntry& entry) : entry_(entry) {}

CTestTonePlayer::~CTestTonePlayer() { Shutdown(); }

// Returning TRUE keeps the enumeration going, so devices_ receives every device in the order
// reported; a device without a GUID keeps GUID_NULL.
BOOL CALLBACK CTestTonePlayer::OnDevice(GUID* guid, LPCSTR description, LPCSTR module, void* context) {
    auto* player = static_cast<CTestTonePlayer*>(context);
    Device device;
    if (guid != nullptr) device.guid = *guid;  // the default device comes without one
    device.description = Bounded(description);
    device.module = Bounded(module);
    player->devices_.push_back(std::move(device));
    return TRUE;
}

HRESULT CTestTonePlayer::Init(HWND owner, const char* description) {
    if (!comInitialized_) {
        const HRESULT result = InitializeCom();
        // S_FALSE means COM was already started on this thread; it still needs the matching
        // CoUninitialize, which Shutdown makes.
        if (result != S_OK && result != S_FALSE) return result;
        comInitialized_ = true;
    }
    devices_.clear();
    // The result of the enumeration is not checked; an empty list leaves the default device.
    entry_.Enumerate(OnDevice, this);
    GUID device = GUID_NULL;
    if (description != nullptr) {
        for (const Device& listed : devices_) {
            // There is no break, so the last match wins: with two devices whose descriptions
            // contain the text, the second one's GUID is used.
            if (listed.description.find(description) != std::string::npos) device = listed.guid;
        }
    }
    // Releasing the earlier device and primary buffer lets a second Init replace them.
    Release(primary_);
    Release(sound_);
    // GUID_NULL becomes a null pointer, which selects DirectSound's default device.
    HRESULT result = entry_.Create(device == GUID_NULL ? nullptr : &device, &sound_);
    if (FAILED(result)) return result;
    // The priority level is what allows SetFormat on the primary buffer further on.
    result = sound_->SetCooperativeLevel(owner, DSSCL_PRIORITY);
    if (FAILED(result)) return result;

    DSBUFFERDESC description3d{};
    description3d.dwSize = sizeof description3d;
    description3d.dwFlags = DSBCAPS_PRIMARYBUFFER;
    description3d.guid3DAlgorithm = GUID_NULL;
    result = sound_->CreateSoundBuffer(&description3d, &primary_, nullptr);
    if (FAILED(result)) return result;

    WAVEFORMATEXTENSIBLE extensible{};
    extensible.Format.wFormatTag = kExtensible;
    extensible.Format.nChannels = 1;
    extensible.Format.nSamplesPerSec = 44100;
    // 44100 samples at 2 bytes per mono 16-bit block give 88200 bytes per second.
    extensible.Format.nAvgBytesPerSec = 88200;
    extensible.Format.nBlockAlign = 2;
    extensible.Format.wBitsPerSample = 16;
    extensible.Format.cbSize = 22;
    extensible.Samples.wValidBitsPerSample = 16;
    extensible.dwChannelMask = SPEAKER_FRONT_LEFT;
    extensible.SubFormat = kSubtypePcm;
    // When the card accepts the extensible format, Init returns 0 and CreateBuffers makes buffers
    // with channel masks.
    if (SUCCEEDED(primary_->SetFormat(&extensible.Format))) {
        maskRouting_ = true;
        return 0;
    }

    // The card drives no channel masks: 3D buffers around the listener.
    maskRouting_ = false;
    Release(primary_);
    // The primary buffer is made again with DSBCAPS_CTRL3D so that CreateBuffers can get its 3D
    // listener.
    description3d.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    result = sound_->CreateSoundBuffer(&description3d, &primary_, nullptr);
    if (FAILED(result)) return result;
    WAVEFORMATEX current{};
    primary_->GetFormat(&current, sizeof current, nullptr);
    WAVEFORMATEX mono{};
    mono.wFormatTag = WAVE_FORMAT_PCM;
    mono.nChannels = 1;
    mono.nSamplesPerSec = 44100;
    mono.nAvgBytesPerSec = 88200;
    mono.nBlockAlign = 2;
    mono.wBitsPerSample = 16;
    mono.cbSize = 18;
    // In 3D routing, Init's result is the result of this SetFormat.
    return primary_->SetFormat(&mono);
}

// The reader is dropped as well, so Fill refuses to run until the next Load.
void CTestTonePlayer::ReleaseBuffers() {
    for (IDirectSoundBuffer*& buffer : buffers_) Release(buffer);
    reader_.reset();
    bufferSize_ = 0;
}

void CTestTonePlayer::Load(const char* fileName) {
    ReleaseBuffers();
    // A Load before a successful Init leaves every slot null, so Play returns E_FAIL.
    if (!IsInitialized()) return;
    reader_ = std::make_unique<CWaveFileReader>();
    // A file that cannot be opened leaves bufferSize_ at 0, so nothing is filled.
    if (reader_->Open(fileName) != 0) return;
    if (FAILED(CreateBuffers())) return;
    // bufferSize_ is set only after every buffer is made, so a buffer left by a failed
    // CreateBuffers stays unfilled.
    bufferSize_ = reader_->DataSize();
    for (IDirectSoundBuffer* buffer : buffers_) {
        if (buffer != nullptr) Fill(buffer);
    }
}

// The primary buffer's actual format, as Init left it, decides the branch rather than the
// maskRouting_ flag.
HRESULT CTestTonePlayer::CreateBuffers() {
    WAVEFORMATEXTENSIBLE primary{};
    DWORD written = 0;
    primary_->GetFormat(&primary.Format, sizeof primary, &written);
    const WAVEFORMATEX& file = *reader_->Format();
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwBufferBytes = reader_->DataSize();

    if (primary.Format.wFormatTag == kExtensible) {
        WAVEFORMATEXTENSIBLE format{};
        format.Format.wFormatTag = kExtensible;
        format.Format.nChannels = file.nChannels;
        format.Format.nSamplesPerSec = file.nSamplesPerSec;
        format.Format.wBitsPerSample = file.wBitsPerSample;
        // A stereo 16-bit file at 44100 gives blocks of 2 * 2 = 4 bytes and 176400 bytes per
        // second.
        format.Format.nBlockAlign = static_cast<WORD>(file.nChannels * (file.wBitsPerSample / 8));
        format.Format.nAvgBytesPerSec = file.nSamplesPerSec * format.Format.nBlockAlign;
        format.Format.cbSize = 40;
        format.Samples.wValidBitsPerSample = file.wBitsPerSample;
        format.SubFormat = kSubtypePcm;
        description.dwFlags = DSBCAPS_STICKYFOCUS | DSBCAPS_LOCSOFTWARE;
        description.lpwfxFormat = &format.Format;
        for (std::size_t i = 0; i < buffers_.size(); ++i) {
            // The same description serves each buffer; only the one-bit mask changes from slot to
            // slot.
            format.dwChannelMask = kSpeakers[i];
            const HRESULT result = sound_->CreateSoundBuffer(&description, &buffers_[i], nullptr);
            if (FAILED(result)) return result;
        }
        return 0;
    }

    // 3D: the sound in mono, whatever the file holds.
    WAVEFORMATEX& mono = *reader_->Format();
    mono.wFormatTag = WAVE_FORMAT_PCM;
    mono.nChannels = 1;
    mono.nBlockAlign = static_cast<WORD>(mono.wBitsPerSample / 8);
    mono.nAvgBytesPerSec = mono.nSamplesPerSec * mono.nBlockAlign;
    mono.cbSize = 18;
    description.dwFlags = DSBCAPS_MUTE3DATMAXDISTANCE | DSBCAPS_STICKYFOCUS | DSBCAPS_CTRL3D | DSBCAPS_STATIC;
    description.lpwfxFormat = &mono;
    IDirectSound3DListener* listener = nullptr;
    HRESULT result = primary_->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener));
    if (FAILED(result) || listener == nullptr) return FAILED(result) ? result : E_FAIL;
    // The listener sits at the origin, so the four buffers surround it.
    result = listener->SetPosition(0, 0, 0, DS3D_IMMEDIATE);
    listener->Release();
    if (FAILED(result)) return result;
    // Only four 3D buffers are made; the centre and subwoofer slots stay null, so playing them
    // returns E_FAIL.
    for (std::size_t i = 0; i < 4; ++i) {
        result = sound_->CreateSoundBuffer(&description, &buffers_[i], nullptr);
        if (FAILED(result)) return result;
        result = Place(buffers_[i], kCorners[i]);
        if (FAILED(result)) return result;
    }
    return 0;
}

// Reads the whole data into a temporary block, then rewinds the reader so that the next buffer
// gets the same bytes from the start.
HRESULT CTestTonePlayer::Fill(IDirectSoundBuffer* buffer) {
    if (reader_ == nullptr || bufferSize_ == 0) return E_FAIL;
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[bufferSize_]);
    if (block == nullptr) return E_OUTOFMEMORY;
    UINT read = 0;
    HRESULT result = reader_->Read(bufferSize_, block.get(), &read);
    reader_->SeekToData();
    if (FAILED(result)) return result;
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstSize = 0;
    DWORD secondSize = 0;
    result = buffer->Lock(0, bufferSize_, &first, &firstSize, &second, &secondSize, 0);
    if (FAILED(result)) return result;
    // Only the first locked part is written, at most `read` bytes, because the lock starts at
    // offset 0 of a buffer that is exactly bufferSize_ long.
    if (first != nullptr) std::memcpy(first, block.get(), std::min<DWORD>(firstSize, read));
    buffer->Unlock(first, firstSize, second, secondSize);
    return 0;
}

// Any value that is not a single listed bit, such as 3, gives -1.
int CTestTonePlayer::Slot(DWORD speaker) const {
    for (int i = 0; i < 6; ++i) {
        if (kSpeakers[i] == speaker) return i;
    }
    return -1;
}

IDirectSoundBuffer* CTestTonePlayer::Buffer(DWORD speaker) const {
    const int slot = Slot(speaker);
    if (!IsInitialized() || slot < 0) return nullptr;
    return buffers_[static_cast<std::size_t>(slot)];
}

HRESULT CTestTonePlayer::Restore(IDirectSoundBuffer* buffer) {
    HRESULT result = buffer->Restore();
    // With kRestoreAttempts at 100 there are up to 99 waits of 10 ms each, about a second, before
    // the buffer is given up as lost.
    for (int attempt = 1; result == DSERR_BUFFERLOST && attempt < kRestoreAttempts; ++attempt) {
        ::Sleep(10);
        result = buffer->Restore();
    }
    if (FAILED(result)) return result;
    // A lost buffer's contents are gone, so a successful restore is followed by a refill.
    return Fill(buffer);
}

HRESULT CTestTonePlayer::Play(DWORD speaker, bool loop) {
    IDirectSoundBuffer* buffer = Buffer(speaker);
    if (buffer == nullptr) return E_FAIL;
    DWORD status = 0;
    // If GetStatus fails, the lost check is skipped and Play is tried anyway.
    if (SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_BUFFERLOST) != 0) {
        const HRESULT restored = Restore(buffer);
        if (FAILED(restored)) return restored;
    }
    // Playback starts from the current position, so a Stop without rewind makes the next Play
    // resume from the middle of the sound.
    return buffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
}

void CTestTonePlayer::Stop(DWORD speaker, bool rewind) {
    IDirectSoundBuffer* buffer = Buffer(speaker);
    if (buffer == nullptr) return;
    buffer->Stop();
    if (rewind) buffer->SetCurrentPosition(0);
}

// Releases the buffers before the primary buffer and the primary buffer before the device; the
// destructor calls this as well.
HRESULT CTestTonePlayer::Shutdown() {
    ReleaseBuffers();
    Release(primary_);
    Release(sound_);
    devices_.clear();
    maskRouting_ = false;
    if (comInitialized_) UninitializeCom();
    comInitialized_ = false;
    return 0;
}
