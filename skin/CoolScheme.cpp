/*
 * Holds a skinned window's colours, style and light point. Colours live in slots; with automatic
 * shades on, storing a face, control or text colour also derives that colour's shade slots through
 * ScaleColor, so a base colour must be set before any shade meant to override it. The public style
 * is an int of COOL_ flags mapped to and from internal bits, with reflections kept as an inverted
 * bit. The colour, style and light-point setters end in InvalidateCache so cached drawing is
 * composed afresh.
 */
#include "skin/CoolScheme.h"

#include <algorithm>
#include <cmath>

#include "skin/CoolPresets.h"

// Automatic shades are on before the colours are stored, so the shades are derived from the first
// preset's base colours.
CCoolScheme::CCoolScheme() : flags_(ToFlags(COOL_REFLECTIONS | COOL_AUTOSHADES)) {
    const CoolPreset& defaults = CoolPresets()[0];
    StoreColor(clrFace, defaults.face);
    StoreColor(clrText, defaults.text);
    StoreColor(clrCtrl, defaults.ctrl);
    StoreColor(clrMeterHigh, defaults.meterHigh);
    StoreColor(clrMeterLow, defaults.meterLow);
}

CCoolScheme::~CCoolScheme() = default;

DWORD CCoolScheme::ToFlags(int style) {
    DWORD flags = 0;
    // Only the absence of reflections sets a bit, so a zero flag word means reflections on.
    if (!(style & COOL_REFLECTIONS)) flags |= kNoReflections;
    if (style & COOL_TRANSLUCENT) flags |= kTranslucent;
    if (style & COOL_EMBOSS) flags |= kEmboss;
    if (style & COOL_AUTOSHADES) flags |= kAutoShades;
    if (style & COOL_STYLE_16) flags |= kStyle16;
    return flags;
}

int CCoolScheme::FromFlags(DWORD flags) {
    int style = 0;
    if (!(flags & kNoReflections)) style |= COOL_REFLECTIONS;
    if (flags & kTranslucent) style |= COOL_TRANSLUCENT;
    if (flags & kEmboss) style |= COOL_EMBOSS;
    if (flags & kAutoShades) style |= COOL_AUTOSHADES;
    if (flags & kStyle16) style |= COOL_STYLE_16;
    return style;
}

void CCoolScheme::StoreColor(int slot, COLORREF colour) {
    if (slot < 0 || slot >= kCoolColorCount) return;
    colors_[slot] = colour;
    if (!(flags_ & kAutoShades)) return;
    switch (slot) {
    case clrFace:
        // A face of 128 in each channel gives a shadow of 64 and a light of 218 (128 × 1.7 =
        // 217.6, rounded).
        colors_[clrFaceShadow] = ScaleColor(colour, 0.5);
        colors_[clrFaceLight] = ScaleColor(colour, 1.7);
        break;
    case clrCtrl:
        colors_[clrCtrlDark] = ScaleColor(colour, 0.5);
        colors_[clrCtrlLight] = ScaleColor(colour, 1.5);
        colors_[clrCtrlBright] = ScaleColor(colour, 3.0);
        break;
    case clrText:
        colors_[clrTextDim] = ScaleColor(colour, 0.5);
        colors_[clrTextLight] = ScaleColor(colour, 2.0);
        break;
    default:
        break;
    }
}

void CCoolScheme::SetColor(int slot, COLORREF colour) {
    StoreColor(slot, colour);
    InvalidateCache();
}

void CCoolScheme::SetStyle(int style) {
    // Only the style bits are replaced; flag bits outside kStyleFlagMask stay.
    flags_ = (flags_ & ~kStyleFlagMask) | ToFlags(style);
    InvalidateCache();
}

BOOL CCoolScheme::GetBackgroundBitmap(CCoolBitmap** out) {
    // The base scheme has no background: the out pointer is cleared so a caller does not read a
    // stale bitmap.
    if (out != nullptr) *out = nullptr;
    return FALSE;
}

BOOL CCoolScheme::GetBackgroundRect(RECT*) { return FALSE; }

void CCoolScheme::GetColor(int slot, COLORREF* out) const {
    if (out != nullptr && slot >= 0 && slot < kCoolColorCount) *out = colors_[slot];
}

void CCoolScheme::GetStyle(int* out) const {
    if (out != nullptr) *out = Style();
}

int CCoolScheme::Style() const { return FromFlags(flags_); }

void CCoolScheme::SetLightPoint(const POINT* light) {
    if (light != nullptr) light_ = *light;
    InvalidateCache();
}

void CCoolScheme::GetLightPoint(POINT* out) const {
    if (out != nullptr) *out = light_;
}

void CCoolScheme::SetStatusText(const char* text) {
    if (text != nullptr) {
        // Null clears the text rather than storing an empty one, so no text and an empty text stay
        // distinct.
        statusText_ = std::string(text);
    } else {
        statusText_.reset();
    }
}

void CCoolScheme::UseWindowsColors() {
    // Automatic shades are off while storing, so each system colour lands in its own slot instead
    // of being overwritten by shades derived from its base; the flag is restored after.
    const DWORD autoShades = flags_ & kAutoShades;
    flags_ &= ~kAutoShades;
    const COLORREF caption = ::GetSysColor(COLOR_ACTIVECAPTION);
    StoreColor(clrFace, ::GetSysColor(COLOR_BTNFACE));
    StoreColor(clrFaceShadow, ::GetSysColor(COLOR_BTNSHADOW));
    StoreColor(clrFaceLight, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    StoreColor(clrText, ::GetSysColor(COLOR_BTNTEXT));
    StoreColor(clrTextDim, ::GetSysColor(COLOR_GRAYTEXT));
    StoreColor(clrTextLight, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    // The control colours are scaled from the active caption colour rather than taken from a
    // system slot.
    StoreColor(clrCtrlBright, ScaleColor(caption, 6.0));
    StoreColor(clrCtrlLight, ScaleColor(caption, 3.0));
    StoreColor(clrCtrlDark, ScaleColor(caption, 0.75));
    StoreColor(clrCtrl, ScaleColor(caption, 1.5));
    flags_ |= autoShades;
    InvalidateCache();
}

COLORREF CCoolScheme::ScaleColor(COLORREF colour, double factor) {
    const int channels[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    int scaled[3];
    int excess = 0;
    for (int i = 0; i < 3; ++i) {
        // Held as a 16-bit unsigned value: clamp rather than wrap.
        const double value = std::trunc(channels[i] * factor + 0.5);
        scaled[i] = static_cast<int>(std::min(std::max(value, 0.0), 65535.0));
        excess += std::max(scaled[i] - 255, 0);
    }
    // Light above 255 spills equally into all channels: (200, 100, 50) by 1.5 gives (300, 150,
    // 75), an excess of 45 and a share of 15, so the result is (255, 165, 90).
    const int share = excess / 3;
    for (int& c : scaled) c = std::min(c + share, 255);
    return RGB(scaled[0], scaled[1], scaled[2]);
}
