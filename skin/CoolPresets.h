#pragma once
// The named colour presets the colour setup dialog offers.
#include <windows.h>

#include <ctime>

class CCoolScheme;

struct CoolPreset {
    const char* name;
    COLORREF face;
    COLORREF text;
    COLORREF ctrl;
    COLORREF meterHigh;
    COLORREF meterLow;
    int style;
};

constexpr int kCoolPresetCount = 8;
constexpr int kCoolPresetRandom = 1;
constexpr int kCoolPresetWindowsSystem = 2;

// The table; the colours of "- Random -" and "- Windows System -" are
// placeholders, computed when those presets are applied.
const CoolPreset* CoolPresets();

// "- Random -" as drawn for a given time in seconds.
CoolPreset MakeRandomPreset(std::time_t seconds);

// Applies preset index to scheme: of the preset's style only the reflection bit
// is taken, the other bits stay and COOL_AUTOSHADES is forced on. False for an
// index outside the table.
bool ApplyCoolPreset(CCoolScheme& scheme, int index);
