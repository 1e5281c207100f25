#pragma once
// Acoustic echo cancellation of the microphone: the mode (0 never, 1 when
// needed, 2 always), kept in the driver's AEC key and sent to the driver.
#include "driver/PropertyChannel.h"

class CAecStore {
public:
    explicit CAecStore(CPropertyChannel& channel) : channel_(channel) {}

    // Modes other than 0, 1 and 2 are ignored.
    void SetAecMode(int mode);
    // load: reads "AECState" (0 when missing) into the mode; otherwise writes the mode.
    void SyncAecState(bool load);

    int AecMode() const { return aecMode_; }

private:
    CPropertyChannel& channel_;
    int aecMode_ = 0;
};
