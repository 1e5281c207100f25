#include "skin/CoolSchemeRegistry.h"

#include "framework/RegistryKey.h"
#include "skin/CoolScheme.h"

const char kCoolSchemeKeyPath[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\ControlPanel";

namespace {

struct StoredColor {
    const char* name;
    int slot;
    COLORREF absent;
};

// The meter slots cross over: the high end lives under "ColSelLow" and the low
// end under "ColSelHi".
const StoredColor kStoredColors[] = {
    {"ColBgrd", clrFace, 0x504141},
    {"ColText", clrText, 0xB9B9B9},
    {"ColLum", clrCtrl, 0xEB786E},
    {"ColSelLow", clrMeterHigh, 0x005AFF},
    {"ColSelHi", clrMeterLow, 0x00FF00},
};

const char kRenderMode[] = "RenderMode";

}  // namespace

bool SetCoolSchemeKey(CRegistryKey& key) { return key.SetKey(HKEY_LOCAL_MACHINE, kCoolSchemeKeyPath); }

void LoadCoolScheme(CCoolScheme& scheme, const CRegistryKey& key) {
    // The style first, so that the colours below derive their shades with it.
    DWORD style = 0;
    if (key.QueryDWORD(kRenderMode, &style)) scheme.SetStyle(static_cast<int>(style | COOL_AUTOSHADES));
    for (const StoredColor& stored : kStoredColors) {
        DWORD value = 0;
        scheme.SetColor(stored.slot, key.QueryDWORD(stored.name, &value) ? value : stored.absent);
    }
}

bool SaveCoolScheme(const CCoolScheme& scheme, CRegistryKey& key) {
    bool written = true;
    for (const StoredColor& stored : kStoredColors) {
        written = key.SetDWORD(stored.name, scheme.Color(stored.slot)) && written;
    }
    return key.SetDWORD(kRenderMode, static_cast<DWORD>(scheme.Style() | COOL_AUTOSHADES)) && written;
}
