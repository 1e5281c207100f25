/*
 * Holds the built-in colour presets and converts between presets, records and schemes.
 * ApplyCoolPreset dispatches by index to the system colours, a freshly drawn random preset or a
 * table row. ApplyCoolRecord writes a record's five colours and its reflections bit onto a scheme.
 */
#include "skin/CoolPresets.h"

#include <cstdlib>

#include "skin/CoolScheme.h"

namespace {

// The Random and Windows System rows carry no colours of their own, because ApplyCoolPreset
// replaces them.
const CoolPreset kPresets[kCoolPresetCount] = {
    {"- Default -", 0x594437, 0x6BB6FA, 0xB47800, 0x0000FF, 0x00FF00, 9},
    {"- Random -", 0, 0, 0, 0, 0, 9},
    {"- Windows System -", 0, 0, 0, 0, 0, 0},
    {"Green", 0x5C5C34, 0x6BB6FA, 0x413C32, 0x0000FF, 0x00FFFF, 9},
    {"Grey 1", 0x4E4E4E, 0xC9C9C9, 0xBABA74, 0xC2C260, 0x616130, 9},
    {"Black/White", 0x383838, 0xFFFFFF, 0x404040, 0xAAAAAA, 0x666666, 8},
    {"Grey 2", 0x626258, 0xC9C9C9, 0xBABA74, 0x0064C8, 0x00FF00, 9},
    {"Hot Metal", 0x504141, 0xB9B9B9, 0xEB786E, 0x005AFF, 0x00FF00, 9},
};

}  // namespace

const CoolPreset* CoolPresets() { return kPresets; }

CoolPreset MakeRandomPreset(std::time_t seconds) {
    // Calls within the same second seed identically and give the same preset.
    std::srand(static_cast<unsigned>(seconds * seconds));
    int drawn[5];
    for (int& value : drawn) value = std::rand();
    CoolPreset preset = kPresets[kCoolPresetRandom];
    // Only the second value of the five counts.
    preset.ctrl = static_cast<COLORREF>(drawn[1] * 255) & 0xFFFFFF;
    preset.face = (preset.ctrl >> 1) & 0x7F7F7F;
    preset.text = ~preset.face & 0xFFFFFF;
    preset.meterHigh = preset.text;
    preset.meterLow = preset.ctrl;
    return preset;
}

DWORD CoolSchemeRecord::operator[](std::size_t index) const {
    // Order: face, text, ctrl, meterHigh, meterLow, style; any other index reads 0.
    switch (index) {
    case 0: return face;
    case 1: return text;
    case 2: return ctrl;
    case 3: return meterHigh;
    case 4: return meterLow;
    case 5: return static_cast<DWORD>(style);
    default: return 0;
    }
}

bool CoolSchemeRecord::operator==(const CoolSchemeRecord& other) const {
    return face == other.face && text == other.text && ctrl == other.ctrl && meterHigh == other.meterHigh &&
           meterLow == other.meterLow && style == other.style;
}

CoolSchemeRecord CoolRecordOf(const CCoolScheme& scheme) {
    return {scheme.Color(clrFace),      scheme.Color(clrText),     scheme.Color(clrCtrl),
            scheme.Color(clrMeterHigh), scheme.Color(clrMeterLow), scheme.Style()};
}

void ApplyCoolRecord(CCoolScheme& scheme, const CoolSchemeRecord& record) {
    // Only the reflections bit comes from the record; the scheme's other bits are kept, and
    // COOL_AUTOSHADES is always switched on.
    const int kept = scheme.Style() & ~COOL_REFLECTIONS;
    scheme.SetStyle(kept | (record.style & COOL_REFLECTIONS) | COOL_AUTOSHADES);
    scheme.SetColor(clrFace, record.face);
    scheme.SetColor(clrText, record.text);
    scheme.SetColor(clrCtrl, record.ctrl);
    scheme.SetColor(clrMeterHigh, record.meterHigh);
    scheme.SetColor(clrMeterLow, record.meterLow);
}

bool ApplyCoolPreset(CCoolScheme& scheme, int index) {
    // An out-of-range index leaves the scheme untouched and reports false.
    if (index < 0 || index >= kCoolPresetCount) return false;
    if (index == kCoolPresetWindowsSystem) {
        scheme.UseWindowsColors();
        return true;
    }
    const CoolPreset preset =
        index == kCoolPresetRandom ? MakeRandomPreset(std::time(nullptr)) : kPresets[index];
    ApplyCoolRecord(scheme, preset.Record());
    return true;
}
