#include "StandInSound.h"

#include <cstring>

namespace tone {
namespace {

// One object for every kind of buffer: a primary answers as the 3D listener,
// a secondary as a 3D buffer.
class Buffer final : public IDirectSoundBuffer, public IDirectSound3DBuffer, public IDirectSound3DListener {
public:
    // The owner must outlive every Buffer it hands out.
    Buffer(StandInSound& owner, std::size_t index) : owner_(owner), index_(index) { ++owner_.liveObjects; }

    // The record is looked up by index on each call because buffers is a vector that may
    // reallocate when later buffers are created. A reference kept from an earlier call could
    // dangle. References taken inside one method stay valid, since no Buffer method adds records.
    BufferRecord& Record() { return owner_.buffers[index_]; }

    STDMETHOD_(HRESULT, QueryInterface)(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // IUnknown and IDirectSoundBuffer are always given. The 3D interfaces need DSBCAPS_CTRL3D:
        // the buffer interface only on secondaries and the listener only on primaries, so a
        // primary asked for IDirectSound3DBuffer answers E_NOINTERFACE.
        if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer) {
            *out = static_cast<IDirectSoundBuffer*>(this);
        } else if (riid == IID_IDirectSound3DBuffer && !Record().primary && (Record().flags & DSBCAPS_CTRL3D)) {
            *out = static_cast<IDirectSound3DBuffer*>(this);
        } else if (riid == IID_IDirectSound3DListener && Record().primary && (Record().flags & DSBCAPS_CTRL3D)) {
            *out = static_cast<IDirectSound3DListener*>(this);
        } else {
            return E_NOINTERFACE;
        }
        // A successful query adds a reference the caller must release.
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
    STDMETHOD_(ULONG, Release)() override {
        const ULONG left = --references_;
        // At zero the record is only marked dead and stays in buffers, so tests can still read it
        // after release.
        if (left == 0) {
            Record().alive = false;
            --owner_.liveObjects;
            delete this;
        }
        return left;
    }

    // IDirectSoundBuffer
    STDMETHOD(GetCaps)(LPDSBCAPS) override { return E_NOTIMPL; }
    STDMETHOD(GetCurrentPosition)(LPDWORD play, LPDWORD write) override {
        // Both cursors report the stored cursor, which only SetCurrentPosition moves; nothing
        // advances it over time.
        if (play) *play = Record().playCursor;
        if (write) *write = Record().playCursor;
        return DS_OK;
    }
    STDMETHOD(GetFormat)(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override {
        // A primary answers with its last SetFormat, or with the default stereo format before any;
        // a secondary answers with the format it was created with.
        const std::vector<BYTE>& bytes =
            Record().primary ? (Record().formatsSet.empty() ? defaultPrimary_ : Record().formatsSet.back())
                             : Record().format;
        // Copies at most size bytes: an 18-byte WAVEFORMATEX asked for with size 16 copies 16
        // bytes and reports 16 in written.
        const DWORD n = static_cast<DWORD>(bytes.size()) < size ? static_cast<DWORD>(bytes.size()) : size;
        if (format != nullptr) std::memcpy(format, bytes.data(), n);
        if (written) *written = n;
        return DS_OK;
    }
    STDMETHOD(GetVolume)(LPLONG) override { return E_NOTIMPL; }
    STDMETHOD(GetPan)(LPLONG) override { return E_NOTIMPL; }
    STDMETHOD(GetFrequency)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetStatus)(LPDWORD status) override {
        if (status == nullptr) return E_POINTER;
        *status = (Record().playing ? DSBSTATUS_PLAYING : 0) | (Record().lost ? DSBSTATUS_BUFFERLOST : 0);
        return DS_OK;
    }
    STDMETHOD(Initialize)(LPDIRECTSOUND, LPCDSBUFFERDESC) override { return DSERR_ALREADYINITIALIZED; }
    STDMETHOD(Lock)(DWORD offset, DWORD bytes, LPVOID* first, LPDWORD firstSize, LPVOID* second, LPDWORD secondSize,
                    DWORD) override {
        BufferRecord& record = Record();
        // A lost buffer refuses Lock until a Restore succeeds.
        if (record.lost) return DSERR_BUFFERLOST;
        // Only locks from offset 0 are accepted, so the region never wraps and the second part is
        // always empty.
        if (offset != 0 || bytes > record.bytes) return DSERR_INVALIDPARAM;
        // The caller writes into this scratch vector; the record changes only in Unlock.
        locked_.assign(bytes, 0xCD);
        *first = locked_.data();
        *firstSize = bytes;
        if (second) *second = nullptr;
        if (secondSize) *secondSize = 0;
        return DS_OK;
    }
    STDMETHOD(Play)(DWORD, DWORD, DWORD flags) override {
        BufferRecord& record = Record();
        if (record.lost) return DSERR_BUFFERLOST;
        record.playing = true;
        // The log keeps the flags and the cursor at the time of the call, e.g. "play 1 at 0" for
        // looping from the start.
        record.calls.push_back("play " + std::to_string(flags) + " at " + std::to_string(record.playCursor));
        return DS_OK;
    }
    STDMETHOD(SetCurrentPosition)(DWORD position) override {
        Record().playCursor = position;
        Record().calls.push_back("position " + std::to_string(position));
        return DS_OK;
    }
    STDMETHOD(SetFormat)(LPCWAVEFORMATEX format) override {
        // Non-PCM formats carry cbSize extra bytes after the WAVEFORMATEX, so an extensible format
        // with cbSize 22 is kept whole as 40 bytes.
        const std::size_t size = sizeof(WAVEFORMATEX) + (format->wFormatTag == WAVE_FORMAT_PCM ? 0 : format->cbSize);
        const BYTE* bytes = reinterpret_cast<const BYTE*>(format);
        // The attempt is logged before the refusal check, so a refused format appears in calls but
        // not in formatsSet.
        Record().calls.push_back("format " + std::to_string(format->wFormatTag));
        if (format->wFormatTag == WAVE_FORMAT_EXTENSIBLE && owner_.refuseExtensible) return DSERR_BADFORMAT;
        Record().formatsSet.emplace_back(bytes, bytes + size);
        return DS_OK;
    }
    STDMETHOD(SetVolume)(LONG) override { return DS_OK; }
    STDMETHOD(SetPan)(LONG) override { return DS_OK; }
    STDMETHOD(SetFrequency)(DWORD) override { return DS_OK; }
    STDMETHOD(Stop)() override {
        Record().playing = false;
        Record().calls.push_back("stop");
        return DS_OK;
    }
    STDMETHOD(Unlock)(LPVOID first, DWORD firstSize, LPVOID, DWORD) override {
        BufferRecord& record = Record();
        const BYTE* bytes = static_cast<const BYTE*>(first);
        // Only the first region is copied, so data holds what the last Unlock wrote.
        record.data.assign(bytes, bytes + firstSize);
        ++record.fills;
        return DS_OK;
    }
    STDMETHOD(Restore)() override {
        BufferRecord& record = Record();
        HRESULT result = DS_OK;
        // Each Restore consumes the next queued result, and with none queued it succeeds. Only
        // success clears lost, but every attempt is logged.
        if (!owner_.restoreResults.empty()) {
            result = owner_.restoreResults.front();
            owner_.restoreResults.pop_front();
        }
        record.calls.push_back("restore");
        if (SUCCEEDED(result)) record.lost = false;
        return result;
    }

    // IDirectSound3DBuffer and IDirectSound3DListener
    STDMETHOD(GetAllParameters)(LPDS3DBUFFER) override { return E_NOTIMPL; }
    STDMETHOD(GetAllParameters)(LPDS3DLISTENER) override { return E_NOTIMPL; }
    STDMETHOD(GetConeAngles)(LPDWORD, LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetConeOrientation)(LPD3DVECTOR) override { return E_NOTIMPL; }
    STDMETHOD(GetConeOutsideVolume)(LPLONG) override { return E_NOTIMPL; }
    STDMETHOD(GetMaxDistance)(LPD3DVALUE) override { return E_NOTIMPL; }
    STDMETHOD(GetMinDistance)(LPD3DVALUE) override { return E_NOTIMPL; }
    STDMETHOD(GetMode)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetPosition)(LPD3DVECTOR) override { return E_NOTIMPL; }
    STDMETHOD(GetVelocity)(LPD3DVECTOR) override { return E_NOTIMPL; }
    STDMETHOD(SetAllParameters)(LPCDS3DBUFFER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetAllParameters)(LPCDS3DLISTENER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetConeAngles)(DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetConeOrientation)(D3DVALUE, D3DVALUE, D3DVALUE, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetConeOutsideVolume)(LONG, DWORD) override { return E_NOTIMPL; }
    // Each 3D setter stores its value and the apply argument, so apply always tells how the latest
    // of them was applied.
    STDMETHOD(SetMaxDistance)(D3DVALUE distance, DWORD apply) override {
        Record().maxDistance = distance;
        Record().apply = apply;
        return DS_OK;
    }
    STDMETHOD(SetMinDistance)(D3DVALUE distance, DWORD apply) override {
        Record().minDistance = distance;
        Record().apply = apply;
        return DS_OK;
    }
    STDMETHOD(SetMode)(DWORD mode, DWORD apply) override {
        Record().mode = mode;
        Record().apply = apply;
        return DS_OK;
    }
    STDMETHOD(SetPosition)(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override {
        // On a primary the position is the listener's and is kept on the owner; on a secondary it
        // is the buffer's own and sets has3d.
        if (Record().primary) {
            owner_.listenerPlaced = true;
            owner_.listener = D3DVECTOR{x, y, z};
        } else {
            Record().has3d = true;
            Record().position = D3DVECTOR{x, y, z};
        }
        Record().apply = apply;
        return DS_OK;
    }
    STDMETHOD(SetVelocity)(D3DVALUE, D3DVALUE, D3DVALUE, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetDistanceFactor)(LPD3DVALUE) override { return E_NOTIMPL; }
    STDMETHOD(GetDopplerFactor)(LPD3DVALUE) override { return E_NOTIMPL; }
    STDMETHOD(GetOrientation)(LPD3DVECTOR, LPD3DVECTOR) override { return E_NOTIMPL; }
    STDMETHOD(GetRolloffFactor)(LPD3DVALUE) override { return E_NOTIMPL; }
    STDMETHOD(SetDistanceFactor)(D3DVALUE, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetDopplerFactor)(D3DVALUE, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetOrientation)(D3DVALUE, D3DVALUE, D3DVALUE, D3DVALUE, D3DVALUE, D3DVALUE, DWORD) override {
        return E_NOTIMPL;
    }
    STDMETHOD(SetRolloffFactor)(D3DVALUE, DWORD) override { return E_NOTIMPL; }
    // Nothing is deferred, because the setters store their values at once.
    STDMETHOD(CommitDeferredSettings)() override { return DS_OK; }

private:
    // The destructor is private, so objects end only through Release.
    ~Buffer() = default;
    StandInSound& owner_;
    std::size_t index_;
    ULONG references_ = 1;
    std::vector<BYTE> locked_;
    // A stereo 16-bit 44.1 kHz PCM primary before any SetFormat.
    std::vector<BYTE> defaultPrimary_ = [] {
        // Block align 4 is 2 channels times 2 bytes, and 176400 bytes per second is 44100 times 4.
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&format);
        return std::vector<BYTE>(bytes, bytes + sizeof format);
    }();
};

class Sound final : public IDirectSound {
public:
    explicit Sound(StandInSound& owner) : owner_(owner) { ++owner_.liveObjects; }

    STDMETHOD_(HRESULT, QueryInterface)(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // Sound offers only IUnknown and IDirectSound.
        if (riid != IID_IUnknown && riid != IID_IDirectSound) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
    STDMETHOD_(ULONG, Release)() override {
        const ULONG left = --references_;
        if (left == 0) {
            --owner_.liveObjects;
            delete this;
        }
        return left;
    }
    STDMETHOD(CreateSoundBuffer)(LPCDSBUFFERDESC description, LPLPDIRECTSOUNDBUFFER out, IUnknown*) override {
        if (description == nullptr || out == nullptr) return E_POINTER;
        *out = nullptr;
        BufferRecord record;
        // Primaries skip the format and size checks; their format comes later through SetFormat.
        record.primary = (description->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0;
        record.flags = description->dwFlags;
        record.bytes = description->dwBufferBytes;
        if (!record.primary) {
            if (description->lpwfxFormat == nullptr || description->dwBufferBytes == 0) return DSERR_INVALIDPARAM;
            // secondaries_ counts attempts from 0, failed ones too, but not requests rejected
            // above. With failBufferNumber 1, the first secondary succeeds, the second returns
            // DSERR_OUTOFMEMORY and the third succeeds.
            if (secondaries_++ == owner_.failBufferNumber) return DSERR_OUTOFMEMORY;
            const WAVEFORMATEX* format = description->lpwfxFormat;
            const std::size_t size = sizeof(WAVEFORMATEX) + (format->wFormatTag == WAVE_FORMAT_PCM ? 0 : format->cbSize);
            const BYTE* bytes = reinterpret_cast<const BYTE*>(format);
            record.format.assign(bytes, bytes + size);
        }
        // The record is appended first, so the new Buffer's index is size minus one. The counter
        // is kept per Sound, while buffers is shared by every Sound of the owner.
        owner_.buffers.push_back(std::move(record));
        *out = new Buffer(owner_, owner_.buffers.size() - 1);
        return DS_OK;
    }
    STDMETHOD(GetCaps)(LPDSCAPS) override { return E_NOTIMPL; }
    STDMETHOD(DuplicateSoundBuffer)(LPDIRECTSOUNDBUFFER, LPLPDIRECTSOUNDBUFFER) override { return E_NOTIMPL; }
    // The values are only stored; the last call wins.
    STDMETHOD(SetCooperativeLevel)(HWND window, DWORD level) override {
        owner_.cooperativeWindow = window;
        owner_.cooperativeLevel = level;
        return DS_OK;
    }
    STDMETHOD(Compact)() override { return DS_OK; }
    STDMETHOD(GetSpeakerConfig)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetSpeakerConfig)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Initialize)(LPCGUID) override { return DSERR_ALREADYINITIALIZED; }

private:
    ~Sound() = default;
    StandInSound& owner_;
    ULONG references_ = 1;
    int secondaries_ = 0;
};

}  // namespace

// The pointers stay valid only until another buffer is created, which may reallocate buffers.
std::vector<BufferRecord*> StandInSound::Secondaries() {
    std::vector<BufferRecord*> found;
    for (BufferRecord& record : buffers) {
        if (!record.primary) found.push_back(&record);
    }
    return found;
}

BufferRecord* StandInSound::LastPrimary() {
    // Searches from the end so the newest primary is found, and returns null when none was made.
    for (auto it = buffers.rbegin(); it != buffers.rend(); ++it) {
        if (it->primary) return &*it;
    }
    return nullptr;
}

HRESULT StandInSound::Enumerate(LPDSENUMCALLBACKA callback, void* context) {
    for (CTestTonePlayer::Device& device : devices) {
        // A device whose guid is GUID_NULL is passed as a null pointer. Enumeration stops when the
        // callback returns FALSE, and DS_OK is returned either way.
        GUID* guid = device.guid == GUID_NULL ? nullptr : &device.guid;
        if (!callback(guid, device.description.c_str(), device.module.c_str(), context)) break;
    }
    return DS_OK;
}

HRESULT StandInSound::Create(const GUID* device, IDirectSound** sound) {
    // Records the request, storing a null device as GUID_NULL, and always succeeds with a new
    // Sound holding one reference.
    created = true;
    createdFor = device != nullptr ? *device : GUID_NULL;
    *sound = new Sound(*this);
    return DS_OK;
}

}  // namespace tone
