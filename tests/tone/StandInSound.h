#pragma once
// A recording stand-in for DirectSound behind the tone player's seam: it
// keeps every buffer the player creates (its description, its format bytes,
// the sound locked into it, its 3D place) and every call that plays, stops or
// restores it, and it can refuse the extensible primary format, lose buffers
// and fail restores.
#include <windows.h>
#include <mmreg.h>
#include <dsound.h>

#include <deque>
#include <string>
#include <vector>

#include "pages/TestTonePlayer.h"

namespace tone {

struct BufferRecord {
    bool primary = false;
    DWORD flags = 0;
    DWORD bytes = 0;
    std::vector<BYTE> format;         // as created (secondary buffers)
    std::vector<std::vector<BYTE>> formatsSet;  // SetFormat on the primary, in order
    std::vector<BYTE> data;           // what the last Unlock left in it
    int fills = 0;                    // Unlocks
    bool has3d = false;
    D3DVECTOR position{};
    DWORD mode = 0xFFFFFFFF;
    float minDistance = -1;
    float maxDistance = -1;
    DWORD apply = 0xFFFFFFFF;         // how the last 3D setting was applied
    bool lost = false;
    DWORD playCursor = 0;
    bool playing = false;
    std::vector<std::string> calls;   // "play 1 at 0", "stop", "position 0", "restore"
    bool alive = true;

    // The extensible format's parts (secondary buffers).
    const WAVEFORMATEXTENSIBLE* Extensible() const {
        return format.size() >= sizeof(WAVEFORMATEXTENSIBLE) ? reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(format.data())
                                                             : nullptr;
    }
    const WAVEFORMATEX* Format() const {
        return format.size() >= sizeof(WAVEFORMATEX) ? reinterpret_cast<const WAVEFORMATEX*>(format.data()) : nullptr;
    }
};

class StandInSound final : public IDirectSoundEntry {
public:
    // What the stand-in does.
    std::vector<CTestTonePlayer::Device> devices;  // enumerated in order
    bool refuseExtensible = false;                 // the primary takes no extensible format
    int failBufferNumber = -1;                     // the n-th secondary buffer (from 0) cannot be made
    std::deque<HRESULT> restoreResults;            // popped by each Restore; empty: DS_OK

    // What the player did.
    bool created = false;
    GUID createdFor = GUID_NULL;                   // null: the default device
    HWND cooperativeWindow = nullptr;
    DWORD cooperativeLevel = 0;
    std::vector<BufferRecord> buffers;             // in order of creation, the primaries too
    bool listenerPlaced = false;
    D3DVECTOR listener{};
    int liveObjects = 0;                           // COM objects not yet released

    // The secondary buffers, in order of creation.
    std::vector<BufferRecord*> Secondaries();
    BufferRecord* LastPrimary();

    HRESULT Enumerate(LPDSENUMCALLBACKA callback, void* context) override;
    HRESULT Create(const GUID* device, IDirectSound** sound) override;
};

}  // namespace tone
