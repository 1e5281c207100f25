#pragma once
// Acoustic echo cancellation of the microphone: the mode (0 never, 1 when
// needed, 2 always), kept in the driver's AEC key and sent to the driver.
#include "driver/PropertyChannel.h"

// What a mode change did: whether the driver's key took the mode and whether
// the driver accepted the request. A mode outside 0..2 does neither.
struct AecChange {
    bool stored = false;
    bool accepted = false;
    bool Done() const { return stored && accepted; }
};

class CAecStore {
public:
    explicit CAecStore(CPropertyChannel& channel) : channel_(channel) {}

    // Modes other than 0, 1 and 2 are ignored. The mode is the one the driver
    // was told even when the key cannot be written.
    AecChange SetAecMode(int mode);
    // load: reads "AECState" (0 when missing) into the mode; otherwise writes
    // the mode. False when the key cannot be written.
    bool SyncAecState(bool load);
    // Another program may have set the mode since: reads "AECState" again and
    // takes it only when it differs from what this store last read or wrote
    // there (a write of ours that failed leaves the key behind the mode, and
    // must not turn the mode back). True when the mode changed.
    bool ReloadAecState();

    int AecMode() const { return aecMode_; }

private:
    CPropertyChannel& channel_;
    int aecMode_ = 0;
    // The key's value as this store last saw it; -1 before the first read.
    long keyMode_ = -1;
};
