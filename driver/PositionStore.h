#pragma once
// Where the driver places each of the 19 sources (2D stream, MIDI channels,
// effects) in the sound field: the working positions, the named schemes and
// the request that moves one source.
#include <windows.h>

#include <string>
#include <vector>

#include "driver/PropertyChannel.h"

class CPositionStore {
public:
    // Entries of a balance or fader table: 2D, MIDI 1 to 16, MIDI 1-16, FX.
    static constexpr int kSources = 19;

    explicit CPositionStore(CPropertyChannel& channel);

    // The table arguments are caller buffers of size bytes; anything but 19
    // makes both do nothing.
    void StorePositionScheme(const BYTE* balance, const BYTE* fader, int size, const char* name);
    int LoadPositionScheme(BYTE* balance, BYTE* fader, int size, const char* name);

    int GetSchemeCount() const { return static_cast<int>(schemeNames_.size()); }
    // A copy, empty outside the list: callers hand it back to operations that
    // rebuild the list before they use the name.
    std::string GetSchemeName(int index) const;
    bool ListPositionSchemes(const char* name = nullptr, bool* found = nullptr);
    bool ReloadPositionSchemes(const char* name = nullptr);
    // Deletes a listed scheme only.
    bool DeletePositionScheme(const char* name);
    bool IsCurrentSchemeSaved() const;
    bool SetPositionFlags(DWORD flags, const char* name = nullptr);
    bool GetPositionFlags(DWORD* flags) const;

    void SendSourcePosition(int index, int balance, int fader);

    const std::string& CurrentSchemeName() const { return currentSchemeName_; }

private:
    CPropertyChannel& channel_;
    std::string currentSchemeName_;
    std::vector<std::string> schemeNames_;
};
