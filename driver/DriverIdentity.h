#pragma once
// What the driver tells about the card it runs: where its hardware registry key
// is (the driver is told once, and notes it as "DriverKey"), DirectSound's
// acceleration for the card, and the speaker capabilities that decide the
// edition (six speakers: the 5.1 edition; otherwise the Brava edition).
#include <windows.h>

#include "driver/PropertyChannel.h"

class CDriverIdentity {
public:
    explicit CDriverIdentity(CPropertyChannel& channel) : channel_(channel) {}

    // Finds the card's hardware key (the "MEDIA" class walk on major version 4,
    // the WDM service's first device instance otherwise) and asks the driver to
    // write its path as "DriverKey"; an empty path when none is found. Returns
    // the device I/O call's result.
    BOOL RegisterDriverKey(DWORD osMajorVersion);
    // The system's major version that the start-up registration branches on:
    // GetVersionEx's, unless a caller chose one (4: the older systems' device
    // walk; 0 goes back to the system's answer).
    DWORD OperatingSystemMajorVersion() const;
    void SetOperatingSystemMajorVersion(DWORD major) { osMajorVersion_ = major; }
    // With flags bit 1 (2) and a known driver key, asks the driver to set
    // DirectSound's acceleration for the card to full (0).
    void ResetDirectSoundAcceleration(DWORD flags);
    // The instance and capability requests. On success `quad` and `sixChannel`
    // are the driver's answers; when either request fails both are 0.
    bool QueryCapabilities();

    int Quad() const { return quad_; }
    int SixChannel() const { return sixChannel_; }
    // The driver's instance number from the last successful instance request.
    DWORD Instance() const { return instance_; }

private:
    CPropertyChannel& channel_;
    int quad_ = 0;
    int sixChannel_ = 0;
    DWORD instance_ = 0;
    DWORD osMajorVersion_ = 0;
};
