#pragma once
// Whether the control panel registers its global hot keys, kept in the
// ControlPanel key; read and written through, no copy is kept.
class CHotKeySwitch {
public:
    // 0 when the value is missing.
    int GetGlobalHotKeys() const;
    void SetGlobalHotKeys(int on);
};
