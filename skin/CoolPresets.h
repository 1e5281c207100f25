#pragma once
// The named colour presets the colour setup dialog offers.
#include <windows.h>

#include <cstddef>
#include <ctime>

class CCoolScheme;

// A scheme as it is stored and handed on: the five base colours and the
// external style. The stored order of the six values is the order of the fields.
struct CoolSchemeRecord {
    COLORREF face = 0;
    COLORREF text = 0;
    COLORREF ctrl = 0;
    COLORREF meterHigh = 0;
    COLORREF meterLow = 0;
    int style = 0;

    static constexpr std::size_t kValueCount = 6;
    // Value i in the stored order; 0 outside it.
    DWORD operator[](std::size_t index) const;
    bool operator==(const CoolSchemeRecord& other) const;
    bool operator!=(const CoolSchemeRecord& other) const { return !(*this == other); }
};

struct CoolPreset {
    const char* name;
    COLORREF face;
    COLORREF text;
    COLORREF ctrl;
    COLORREF meterHigh;
    COLORREF meterLow;
    int style;

    CoolSchemeRecord Record() const { return {face, text, ctrl, meterHigh, meterLow, style}; }
};

constexpr int kCoolPresetCount = 8;
constexpr int kCoolPresetRandom = 1;
constexpr int kCoolPresetWindowsSystem = 2;

// The table; the colours of "- Random -" and "- Windows System -" are
// placeholders, computed when those presets are applied.
const CoolPreset* CoolPresets();

// "- Random -" as drawn for a given time in seconds.
CoolPreset MakeRandomPreset(std::time_t seconds);

// The record a scheme shows now: its five base colours and its style.
CoolSchemeRecord CoolRecordOf(const CCoolScheme& scheme);

// The one way a record reaches a scheme. The style first: of the record's
// style only the reflection bit is taken, the scheme's other bits stay and
// COOL_AUTOSHADES is forced on; then the five colours, so that their shades
// are always derived.
void ApplyCoolRecord(CCoolScheme& scheme, const CoolSchemeRecord& record);

// Applies preset index to scheme with ApplyCoolRecord ("- Random -" drawn
// now, "- Windows System -" the system's colours with the style left as it
// is). False for an index outside the table.
bool ApplyCoolPreset(CCoolScheme& scheme, int index);
