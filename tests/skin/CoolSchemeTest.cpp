// The scheme alone: shades, style bits, presets and the Windows colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "skin/CoolPresets.h"
#include "skin/CoolScheme.h"

namespace {

// A scheme owner with bits of its own, counting the cache drops.
class OwnerScheme : public CCoolScheme {
public:
    // Incremented each time the scheme calls its cache hook, so a test can tell whether a setter
    // dropped the cache.
    int invalidations = 0;
    void InvalidateCache() override { ++invalidations; }
    using CCoolScheme::OwnerFlags;
    using CCoolScheme::SetOwnerFlags;
};

// Each channel is multiplied by the factor and rounded half up. The total of the amounts over 255
// is then split into three equal shares, and each share is added to every channel, clamped at 255.
// Black stays black at any factor, and white stays white.
TEST(ScaleColor, SpillsOverflowIntoTheOtherChannels) {
    struct Case {
        COLORREF colour;
        double factor;
        COLORREF expected;
    };
    const Case cases[] = {
        {0xB47800, 3.0, 0xFFFF82},  // 0, 360, 540: excess 390, share 130
        {0x594437, 0.5, 0x2D221C},  // halved with rounding
        {0x000000, 1.7, 0x000000},
        {0xFFFFFF, 2.0, 0xFFFFFF},
        {0x0000FF, 2.0, 0x5555FF},  // red 510: excess 255, share 85 to the others
        {0x102030, 1.0, 0x102030},
        {0x010101, 0.5, 0x010101},  // 0.5 + 0.5 rounds up
    };
    // The colour and the factor are printed in hex so a failing case can be read back against the
    // table.
    for (const Case& c : cases) {
        EXPECT_EQ(CCoolScheme::ScaleColor(c.colour, c.factor), c.expected)
            << std::hex << c.colour << " x " << c.factor;
    }
}

// These are the default preset's values. The face shadow 0x2D221C is the face halved, and the
// control bright 0xFFFF82 is the control times 3, matching the first two ScaleColor cases.
TEST(Scheme, StartsWithTheDefaultPresetAndItsShades) {
    CCoolScheme scheme;
    EXPECT_EQ(scheme.Style(), COOL_REFLECTIONS | COOL_AUTOSHADES);
    EXPECT_EQ(scheme.GetOpacity(), 255);
    EXPECT_EQ(scheme.LightPoint().x, 0);
    EXPECT_EQ(scheme.LightPoint().y, 0);
    EXPECT_EQ(scheme.GetStatusText(), nullptr);
    EXPECT_EQ(scheme.Color(clrFace), 0x594437u);
    EXPECT_EQ(scheme.Color(clrFaceShadow), 0x2D221Cu);
    EXPECT_EQ(scheme.Color(clrText), 0x6BB6FAu);
    EXPECT_EQ(scheme.Color(clrCtrl), 0xB47800u);
    EXPECT_EQ(scheme.Color(clrCtrlBright), 0xFFFF82u);
    EXPECT_EQ(scheme.Color(clrMeterHigh), 0x0000FFu);
    EXPECT_EQ(scheme.Color(clrMeterLow), 0x00FF00u);
}

// With auto shades on, setting a base slot recomputes its shades from the factors the expectations
// show: light 1.7 and shadow 0.5 for the face, dark 0.5, light 1.5 and bright 3.0 for the control,
// and dim 0.5 and light 2.0 for the text. For example, RGB(100, 60, 20) gives a control light of
// RGB(150, 90, 30).
TEST(Scheme, AutoShadesDeriveFromEachBaseColour) {
    CCoolScheme scheme;
    const COLORREF base = RGB(100, 60, 20);
    scheme.SetColor(clrFace, base);
    EXPECT_EQ(scheme.Color(clrFaceLight), CCoolScheme::ScaleColor(base, 1.7));
    EXPECT_EQ(scheme.Color(clrFaceShadow), RGB(50, 30, 10));
    scheme.SetColor(clrCtrl, base);
    EXPECT_EQ(scheme.Color(clrCtrlDark), RGB(50, 30, 10));
    EXPECT_EQ(scheme.Color(clrCtrlLight), RGB(150, 90, 30));
    EXPECT_EQ(scheme.Color(clrCtrlBright), CCoolScheme::ScaleColor(base, 3.0));
    scheme.SetColor(clrText, base);
    EXPECT_EQ(scheme.Color(clrTextDim), RGB(50, 30, 10));
    EXPECT_EQ(scheme.Color(clrTextLight), RGB(200, 120, 40));

    // Zero scales to zero with no excess to spill, so a black face leaves both face shades black.
    scheme.SetColor(clrFace, 0x000000);
    EXPECT_EQ(scheme.Color(clrFaceLight), 0u);
    EXPECT_EQ(scheme.Color(clrFaceShadow), 0u);
}

// The style here lacks COOL_AUTOSHADES, so a derived slot keeps whatever value it held before the
// base slot changed.
TEST(Scheme, WithoutAutoShadesOnlyTheSlotChanges) {
    OwnerScheme scheme;
    scheme.SetStyle(COOL_REFLECTIONS);
    const COLORREF light = scheme.Color(clrFaceLight);
    scheme.SetColor(clrFace, RGB(1, 2, 3));
    EXPECT_EQ(scheme.Color(clrFace), RGB(1, 2, 3));
    EXPECT_EQ(scheme.Color(clrFaceLight), light);
    scheme.SetColor(clrMeterLow, RGB(4, 5, 6));
    EXPECT_EQ(scheme.Color(clrMeterLow), RGB(4, 5, 6));
}

// For the slots -1, 12 and 1000, SetColor still calls the cache hook once but changes no entry.
// GetColor leaves its output untouched.
TEST(Scheme, SlotsOutsideTheTableAreIgnoredButTheCacheIsDropped) {
    OwnerScheme scheme;
    COLORREF before[kCoolColorCount];
    for (int i = 0; i < kCoolColorCount; ++i) before[i] = scheme.Color(i);
    for (int slot : {-1, 12, 1000}) {
        const int drops = scheme.invalidations;
        scheme.SetColor(slot, RGB(9, 9, 9));
        EXPECT_EQ(scheme.invalidations, drops + 1);
        COLORREF out = 0x123456;
        scheme.GetColor(slot, &out);
        EXPECT_EQ(out, 0x123456u);
    }
    for (int i = 0; i < kCoolColorCount; ++i) EXPECT_EQ(scheme.Color(i), before[i]) << i;
    scheme.GetColor(0, nullptr);  // no effect, no crash
}

// The owner flags sit outside the style mask. SetStyle has to replace only the style bits, keep
// the owner's bits intact, and drop the cache once on every call.
TEST(Scheme, StyleRoundTripsAndKeepsTheOwnersBits) {
    OwnerScheme scheme;
    const DWORD ownerBits = 0x40000020u | 0x0300u;
    scheme.SetOwnerFlags(ownerBits);
    // Every value from 0 up to COOL_STYLE_MASK is round-tripped, so each combination of style bits
    // is checked.
    for (int style = 0; style <= COOL_STYLE_MASK; ++style) {
        const int drops = scheme.invalidations;
        scheme.SetStyle(style);
        int out = -1;
        scheme.GetStyle(&out);
        EXPECT_EQ(out, style);
        EXPECT_EQ(scheme.OwnerFlags(), ownerBits) << style;
        EXPECT_EQ(scheme.invalidations, drops + 1);
    }
    // Bits beyond the five style bits never reach the owner's.
    scheme.SetStyle(0x7FFFFFE0 | COOL_EMBOSS);
    EXPECT_EQ(scheme.Style(), COOL_EMBOSS);
    EXPECT_EQ(scheme.OwnerFlags(), ownerBits);
}

// The light point is stored as given, negative coordinates included. A null status text clears the
// text back to nullptr.
TEST(Scheme, LightPointAndStatusText) {
    OwnerScheme scheme;
    const POINT light{-7, 42};
    scheme.SetLightPoint(&light);
    EXPECT_EQ(scheme.invalidations, 1);
    POINT out{};
    scheme.GetLightPoint(&out);
    EXPECT_EQ(out.x, -7);
    EXPECT_EQ(out.y, 42);
    scheme.SetStatusText("Master volume");
    EXPECT_STREQ(scheme.GetStatusText(), "Master volume");
    scheme.SetStatusText(nullptr);
    EXPECT_EQ(scheme.GetStatusText(), nullptr);
}

// The face and text slots take the matching system colours. The four control slots are the active
// caption colour scaled by 6, 3, 0.75 and 1.5. A custom meter colour and the style are both left
// alone.
TEST(Scheme, WindowsColoursTakeTheSystemsAndKeepMetersAndAutoShades) {
    OwnerScheme scheme;
    scheme.SetColor(clrMeterLow, RGB(1, 2, 3));
    scheme.UseWindowsColors();
    const COLORREF caption = ::GetSysColor(COLOR_ACTIVECAPTION);
    EXPECT_EQ(scheme.Color(clrFace), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(scheme.Color(clrFaceShadow), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(scheme.Color(clrFaceLight), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(scheme.Color(clrText), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(scheme.Color(clrTextDim), ::GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(scheme.Color(clrTextLight), ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(scheme.Color(clrCtrlBright), CCoolScheme::ScaleColor(caption, 6));
    EXPECT_EQ(scheme.Color(clrCtrlLight), CCoolScheme::ScaleColor(caption, 3));
    EXPECT_EQ(scheme.Color(clrCtrlDark), CCoolScheme::ScaleColor(caption, 0.75));
    EXPECT_EQ(scheme.Color(clrCtrl), CCoolScheme::ScaleColor(caption, 1.5));
    EXPECT_EQ(scheme.Color(clrMeterLow), RGB(1, 2, 3));
    EXPECT_EQ(scheme.Color(clrMeterHigh), 0x0000FFu);
    EXPECT_EQ(scheme.Style(), COOL_REFLECTIONS | COOL_AUTOSHADES);
    // Only a lower bound is checked, because several slot writes may each drop the cache.
    EXPECT_GE(scheme.invalidations, 1);
}

// The order of this table is what ApplyCoolPreset's index selects, so reordering it changes what
// every index applies.
TEST(Presets, TableNamesAndOrder) {
    const char* names[kCoolPresetCount] = {"- Default -", "- Random -", "- Windows System -", "Green",
                                           "Grey 1",      "Black/White", "Grey 2",            "Hot Metal"};
    for (int i = 0; i < kCoolPresetCount; ++i) EXPECT_STREQ(CoolPresets()[i].name, names[i]);
}

// The styleAfter value is the whole style word expected after applying the preset. The colour
// columns are the preset's base colours, and the shades below them must follow from those colours.
TEST(Presets, ApplyingTakesOnlyTheReflectionBitAndForcesAutoShades) {
    struct Case {
        int index;
        int styleBefore;
        int styleAfter;
        COLORREF face, text, ctrl, high, low;
    };
    const Case cases[] = {
        {3, COOL_TRANSLUCENT | COOL_EMBOSS, 15, 0x5C5C34, 0x6BB6FA, 0x413C32, 0x0000FF, 0x00FFFF},
        {5, COOL_REFLECTIONS | COOL_AUTOSHADES, COOL_AUTOSHADES, 0x383838, 0xFFFFFF, 0x404040, 0xAAAAAA, 0x666666},
        {4, COOL_STYLE_16, 25, 0x4E4E4E, 0xC9C9C9, 0xBABA74, 0xC2C260, 0x616130},
        {6, 0, 9, 0x626258, 0xC9C9C9, 0xBABA74, 0x0064C8, 0x00FF00},
        {7, COOL_TRANSLUCENT, 11, 0x504141, 0xB9B9B9, 0xEB786E, 0x005AFF, 0x00FF00},
        {0, COOL_EMBOSS, 13, 0x594437, 0x6BB6FA, 0xB47800, 0x0000FF, 0x00FF00},
    };
    for (const Case& c : cases) {
        CCoolScheme scheme;
        scheme.SetStyle(c.styleBefore);
        ASSERT_TRUE(ApplyCoolPreset(scheme, c.index));
        EXPECT_EQ(scheme.Style(), c.styleAfter) << c.index;
        EXPECT_EQ(scheme.Color(clrFace), c.face) << c.index;
        EXPECT_EQ(scheme.Color(clrText), c.text);
        EXPECT_EQ(scheme.Color(clrCtrl), c.ctrl);
        EXPECT_EQ(scheme.Color(clrMeterHigh), c.high);
        EXPECT_EQ(scheme.Color(clrMeterLow), c.low);
        // Shades derived even when the style had them off before.
        EXPECT_EQ(scheme.Color(clrFaceShadow), CCoolScheme::ScaleColor(c.face, 0.5));
        EXPECT_EQ(scheme.Color(clrCtrlDark), CCoolScheme::ScaleColor(c.ctrl, 0.5));
    }
    CCoolScheme scheme;
    // An index below zero or at kCoolPresetCount is refused with false.
    EXPECT_FALSE(ApplyCoolPreset(scheme, -1));
    EXPECT_FALSE(ApplyCoolPreset(scheme, kCoolPresetCount));
}

// The generator is seeded with t squared, the first draw is discarded, and the second draw times
// 255, masked to 24 bits, becomes the control colour. For a second draw of 2, 510 is 0x0001FE, so
// the control is red 254, green 1, blue 0. The face is then 127, 0, 0, and the text, the face
// inverted per channel, is 128, 255, 255.
TEST(Presets, RandomKeepsTheSecondDrawOfATimeSquaredSeed) {
    for (std::time_t t : {std::time_t(0), std::time_t(1234567), std::time_t(1781234567)}) {
        std::srand(static_cast<unsigned>(t * t));
        std::rand();
        const int second = std::rand();
        const CoolPreset p = MakeRandomPreset(t);
        EXPECT_EQ(p.ctrl, COLORREF(second * 255) & 0xFFFFFFu);
        EXPECT_EQ(p.face, RGB(GetRValue(p.ctrl) / 2, GetGValue(p.ctrl) / 2, GetBValue(p.ctrl) / 2));
        EXPECT_EQ(p.text, RGB(255 - GetRValue(p.face), 255 - GetGValue(p.face), 255 - GetBValue(p.face)));
        EXPECT_EQ(p.meterHigh, p.text);
        EXPECT_EQ(p.meterLow, p.ctrl);
        EXPECT_EQ(p.style, 9);
    }
    CCoolScheme scheme;
    ASSERT_TRUE(ApplyCoolPreset(scheme, kCoolPresetRandom));
    const COLORREF ctrl = scheme.Color(clrCtrl);
    // Shifting the packed colour right by one halves each byte. The mask clears the bit that each
    // byte receives from its neighbour above, so the result equals per-channel halving.
    EXPECT_EQ(scheme.Color(clrFace), (ctrl >> 1) & 0x7F7F7Fu);
    EXPECT_EQ(scheme.Color(clrMeterHigh), scheme.Color(clrText));
}

// Applying the Windows preset takes the system colours but leaves the style and the meter colours
// as they were before the call.
TEST(Presets, WindowsSystemLeavesStyleAndMeters) {
    CCoolScheme scheme;
    scheme.SetStyle(COOL_EMBOSS | COOL_TRANSLUCENT);
    ASSERT_TRUE(ApplyCoolPreset(scheme, kCoolPresetWindowsSystem));
    EXPECT_EQ(scheme.Style(), COOL_EMBOSS | COOL_TRANSLUCENT);
    EXPECT_EQ(scheme.Color(clrFace), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(scheme.Color(clrMeterHigh), 0x0000FFu);
}

}  // namespace
