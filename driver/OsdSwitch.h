#pragma once
// Whether hot-key actions show the on-screen display, kept in the ControlPanel
// key beside the hot-key switch. Not part of a preset: it is the user's taste,
// not the card's state. Read and written through, no copy is kept.
class COsdSwitch {
public:
    // On when the value is missing: a new user sees what a key did.
    bool IsOn() const;
    // False when the value could not be written.
    bool SetOn(bool on);
};
