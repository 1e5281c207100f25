#pragma once
// The legacy driver's echo cancellation mode (kept in the AEC key and sent to
// the engine device) and the control panel's hot-key switch.
#include <windows.h>

#include "driver/legacy/LegacyChannel.h"

// What a mode change did: whether the AEC key took the mode and what the
// engine answered. A mode outside 0..2 does neither.
struct LegacyAecChange {
    bool stored = false;
    legacy::Answer answer;
    bool Done() const { return stored && answer.Done(); }
};

class CLegacyAecStore {
public:
    explicit CLegacyAecStore(CLegacyChannel& channel) : channel_(channel) {}

    // "AECState", 0 when missing or not a mode.
    void LoadAecMode();
    // 0 never, 1 automatic, 2 always; other modes change nothing. The mode
    // is kept and written whatever the engine answers.
    LegacyAecChange SetAecMode(int mode);
    int AecMode() const { return mode_; }

private:
    CLegacyChannel& channel_;
    int mode_ = 0;
};

// "GlobalHotKeys" under the control panel's key, read and written through.
class CLegacyHotKeySwitch {
public:
    int GetGlobalHotKeys() const;  // 0 when missing
    void SetGlobalHotKeys(int on);
};
