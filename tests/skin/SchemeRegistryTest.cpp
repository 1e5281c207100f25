// The user's scheme in the registry, on a throw-away key.
#include <gtest/gtest.h>

#include <string>

#include "framework/Application.h"
#include "framework/RegistryKey.h"
#include "skin/CoolScheme.h"
#include "skin/CoolSchemeRegistry.h"

namespace {

// Each test works on its own key under HKEY_LOCAL_MACHINE, named by process id. SetUp deletes any
// tree left at that path first, so values from an earlier run cannot show up in the absent-value
// test. It then binds key to the path for LoadCoolScheme and SaveCoolScheme.
class SchemeRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        path = "SOFTWARE\\BravaSkinTest\\" + std::to_string(::GetCurrentProcessId());
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, path.c_str());
        // If the helper cannot bind the key, the ASSERT in SetUp stops the test before any load or
        // save runs.
        ASSERT_TRUE(key.SetKey(HKEY_LOCAL_MACHINE, path.c_str()));
    }
    // The per-process tree goes first, then the shared parent. RegDeleteKeyA fails on a key that
    // still has subkeys, so the parent stays while other processes' keys remain under it.
    void TearDown() override {
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, path.c_str());
        ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\BravaSkinTest");
    }

    // Written and read with the platform's own calls, not through the helper.
    void Put(const char* name, DWORD value) {
        HKEY h = nullptr;
        // RegCreateKeyExA opens the key or creates it, so Put works whether or not the helper has
        // already written anything there.
        ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h,
                                    nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExA(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        ::RegCloseKey(h);
    }
    // RRF_RT_ANY lets a value of any type through and returns its type in *type, so the save test
    // can check for REG_DWORD itself. size caps the read at one DWORD; a larger value fails, and
    // Get returns false.
    bool Get(const char* name, DWORD* value, DWORD* type) {
        DWORD size = sizeof *value;
        return ::RegGetValueA(HKEY_LOCAL_MACHINE, path.c_str(), name, RRF_RT_ANY, type, value, &size) ==
               ERROR_SUCCESS;
    }

    fw::Application app;
    std::string path;
    CRegistryKey key;
};

// Only where the helper points is checked; nothing is read from the real key.
TEST_F(SchemeRegistry, TheSchemesKeyIsTheControlPanelKey) {
    CRegistryKey real;
    ASSERT_TRUE(SetCoolSchemeKey(real));
    EXPECT_EQ(real.Root(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(real.BasePath(), "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\ControlPanel");
}

// With no values stored, every colour takes the listed default. The style set beforehand survives,
// because no RenderMode is read.
TEST_F(SchemeRegistry, AbsentValuesGiveHotMetalAndKeepTheStyle) {
    CCoolScheme scheme;
    scheme.SetStyle(COOL_TRANSLUCENT);  // auto shades off: the colours alone change
    LoadCoolScheme(scheme, key);
    EXPECT_EQ(scheme.Style(), COOL_TRANSLUCENT);
    EXPECT_EQ(scheme.Color(clrFace), 0x504141u);
    EXPECT_EQ(scheme.Color(clrText), 0xB9B9B9u);
    EXPECT_EQ(scheme.Color(clrCtrl), 0xEB786Eu);
    EXPECT_EQ(scheme.Color(clrMeterHigh), 0x005AFFu);
    EXPECT_EQ(scheme.Color(clrMeterLow), 0x00FF00u);
}

// RenderMode 0 still comes back as COOL_AUTOSHADES, so loading adds the shades bit. The face
// shadow is then derived as ScaleColor(face, 0.5). The meter names cross: ColSelLow fills
// clrMeterHigh, and ColSelHi fills clrMeterLow.
TEST_F(SchemeRegistry, StoredValuesWithRenderModeZeroTurnReflectionsOffAndShadesOn) {
    Put("ColBgrd", 0x102030);
    Put("ColText", 0x405060);
    Put("ColLum", 0x708090);
    Put("ColSelLow", 0x0000AA);  // the meter's high end
    Put("ColSelHi", 0x00BB00);   // the meter's low end
    Put("RenderMode", 0);
    CCoolScheme scheme;
    LoadCoolScheme(scheme, key);
    EXPECT_EQ(scheme.Style(), COOL_AUTOSHADES);
    EXPECT_EQ(scheme.Color(clrFace), 0x102030u);
    EXPECT_EQ(scheme.Color(clrFaceShadow), CCoolScheme::ScaleColor(0x102030, 0.5));
    EXPECT_EQ(scheme.Color(clrText), 0x405060u);
    EXPECT_EQ(scheme.Color(clrCtrl), 0x708090u);
    EXPECT_EQ(scheme.Color(clrMeterHigh), 0x0000AAu);
    EXPECT_EQ(scheme.Color(clrMeterLow), 0x00BB00u);
}

// Loading keeps the stored bits and adds COOL_AUTOSHADES, while the face colour stays at its
// default.
TEST_F(SchemeRegistry, RenderModeAloneSetsTheStyleWithShades) {
    Put("RenderMode", COOL_REFLECTIONS | COOL_EMBOSS | COOL_STYLE_16);
    CCoolScheme scheme;
    LoadCoolScheme(scheme, key);
    EXPECT_EQ(scheme.Style(), COOL_REFLECTIONS | COOL_EMBOSS | COOL_AUTOSHADES | COOL_STYLE_16);
    EXPECT_EQ(scheme.Color(clrFace), 0x504141u);
}

// Saving crosses the meter names the same way and adds COOL_AUTOSHADES to RenderMode. Unset slots
// are written with a fresh scheme's colours, which differ from the load defaults. The reread then
// compares every slot.
TEST_F(SchemeRegistry, SavingWritesDwordsWithTheCrossingAndShadesBit) {
    CCoolScheme scheme;
    scheme.SetStyle(COOL_EMBOSS);
    scheme.SetColor(clrMeterHigh, 0x0000CC);
    scheme.SetColor(clrMeterLow, 0x00DD00);
    ASSERT_TRUE(SaveCoolScheme(scheme, key));
    struct Expected {
        const char* name;
        DWORD value;
    };
    const Expected expected[] = {{"ColBgrd", 0x594437}, {"ColText", 0x6BB6FA}, {"ColLum", 0xB47800},
                                 {"ColSelLow", 0x0000CC}, {"ColSelHi", 0x00DD00},
                                 {"RenderMode", COOL_EMBOSS | COOL_AUTOSHADES}};
    for (const Expected& e : expected) {
        DWORD value = 0, type = 0;
        ASSERT_TRUE(Get(e.name, &value, &type)) << e.name;
        EXPECT_EQ(type, DWORD(REG_DWORD)) << e.name;
        EXPECT_EQ(value, e.value) << e.name;
    }
    CCoolScheme reread;
    LoadCoolScheme(reread, key);
    for (int slot = 0; slot < kCoolColorCount; ++slot) EXPECT_EQ(reread.Color(slot), scheme.Color(slot)) << slot;
    EXPECT_EQ(reread.Style(), COOL_EMBOSS | COOL_AUTOSHADES);
}

}  // namespace
