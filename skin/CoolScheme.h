#pragma once
// The colour scheme every skinned window carries as its second base class:
// twelve colours, the style bits, an opacity, a light point and an optional
// status text, and the messages by which containers pass it to their children.
#include <windows.h>

#include <optional>
#include <string>

class CCoolBitmap;
class CCoolDC;

// Colour slots.
enum CoolColorSlot {
    clrFace = 0,
    clrFaceLight = 1,
    clrFaceShadow = 2,
    clrCtrlDark = 3,
    clrCtrl = 4,
    clrCtrlLight = 5,
    clrCtrlBright = 6,
    clrTextLight = 7,
    clrText = 8,
    clrTextDim = 9,
    clrMeterLow = 10,
    clrMeterHigh = 11,
    kCoolColorCount = 12
};

// The style as it crosses every interface (messages, registry, presets).
enum CoolStyle {
    COOL_REFLECTIONS = 1,
    COOL_TRANSLUCENT = 2,
    COOL_EMBOSS = 4,
    COOL_AUTOSHADES = 8,
    COOL_STYLE_16 = 16,  // kept and reported back; draws nothing
    COOL_STYLE_MASK = 31
};

// Skin messages: parents push their scheme down to their children with them.
enum : UINT {
    WM_COOL_SETCOLOR = 0x500,     // wParam slot, lParam COLORREF
    WM_COOL_GETCOLOR = 0x501,     // wParam slot, lParam COLORREF*
    WM_COOL_SETLIGHT = 0x502,     // lParam POINT*
    WM_COOL_SETSTYLE = 0x504,     // lParam external style
    WM_COOL_GETSTYLE = 0x505,     // lParam int*
    WM_COOL_SYSCOLORS = 0x506,    // containers only
    WM_COOL_GETBKBITMAP = 0x50E,  // lParam CCoolBitmap**
    WM_COOL_GETBKRECT = 0x50F,    // lParam RECT*
};

// Where a window reacts to a change of its scheme: in SetColor, SetStyle or
// InvalidateCache (overridden), or in its handling of the skin messages. A
// parent hands over its whole scheme with every message, changed or not, so
// each of these hears every hand-over; a reaction that depends on what
// changed compares for itself.
class CCoolScheme {
public:
    CCoolScheme();
    virtual ~CCoolScheme();
    CCoolScheme(const CCoolScheme&) = delete;
    CCoolScheme& operator=(const CCoolScheme&) = delete;

    // Overridable operations, in this order.
    virtual void SetColor(int slot, COLORREF colour);
    virtual void SetStyle(int style);
    virtual BOOL GetBackgroundBitmap(CCoolBitmap** out);
    virtual BOOL GetBackgroundRect(RECT* out);
    virtual void InvalidateCache() {}

    void GetColor(int slot, COLORREF* out) const;
    COLORREF Color(int slot) const { return (slot >= 0 && slot < kCoolColorCount) ? colors_[slot] : 0; }
    void GetStyle(int* out) const;
    int Style() const;
    bool HasStyle(int bit) const { return (Style() & bit) != 0; }
    void SetLightPoint(const POINT* light);
    void GetLightPoint(POINT* out) const;
    POINT LightPoint() const { return light_; }
    void UseWindowsColors();

    int GetOpacity() const { return opacity_; }
    void SetOpacity(int opacity) { opacity_ = opacity; }

    // Null when the control ID stands for the status text.
    const char* GetStatusText() const { return statusText_ ? statusText_->c_str() : nullptr; }
    void SetStatusText(const char* text);

    // Brightens or darkens; what overflows one channel spills into the others.
    static COLORREF ScaleColor(COLORREF colour, double factor);

    // The skin messages that act on the scheme alone (everything but
    // WM_COOL_SYSCOLORS). True when msg was one of them.
    bool HandleSchemeMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result);
    // The same for a container: a change is passed on to the children of
    // window, which is repainted; WM_COOL_SYSCOLORS is answered too.
    bool HandleContainerMessage(HWND window, UINT msg, WPARAM w, LPARAM l, LRESULT& result);

    // Gives every child of parent this scheme's colours and style and a light
    // point that places its highlight as if lit by this scheme's light.
    // Virtual so that a container with its own children (the property sheet
    // and its pages) can pass the scheme on its own way.
    virtual void PropagateScheme(HWND parent);
    // Gives one child the whole scheme: the colours, `light` and `style`, by
    // the skin messages, all of them whatever the child holds. A skinned
    // child passes the result on to its own children once, at the end.
    void HandOverScheme(HWND child, POINT light, int style) const;
    // Copies the parent's composed background under the control into the back
    // buffer. True when a background was copied (the caller then marks the
    // layers that lie on top of it for redrawing).
    static bool PaintParentBackground(HWND control, CCoolDC& backBuffer);

protected:
    // Bits above the five style bits belong to the owning class; SetStyle keeps them.
    DWORD OwnerFlags() const { return flags_ & ~kStyleFlagMask; }
    void SetOwnerFlags(DWORD flags) { flags_ = (flags_ & kStyleFlagMask) | (flags & ~kStyleFlagMask); }

private:
    // Internal flags: the reflection bit inverted, the others in their own order.
    static constexpr DWORD kNoReflections = 0x01;
    static constexpr DWORD kAutoShades = 0x02;
    static constexpr DWORD kTranslucent = 0x04;
    static constexpr DWORD kEmboss = 0x08;
    static constexpr DWORD kStyle16 = 0x10;
    static constexpr DWORD kStyleFlagMask = 0x1F;

    static DWORD ToFlags(int style);
    // WM_COOL_SETCOLOR for every slot, the base colours first.
    void SendColors(HWND child) const;
    static int FromFlags(DWORD flags);
    void StoreColor(int slot, COLORREF colour);

    DWORD flags_;
    // Set while a parent hands over its scheme (HandOverScheme); `pending`
    // notes that a message asked for the propagation it held back.
    bool holdPropagation_ = false;
    bool propagationPending_ = false;
    std::optional<std::string> statusText_;
    COLORREF colors_[kCoolColorCount] = {};
    int opacity_ = 255;
    POINT light_{0, 0};
};

// Carried, besides the scheme, by the skinned dialog and the skinned property
// page: a translucent child asks such a parent's scheme for the background
// directly. Any other parent is asked with WM_COOL_GETBKBITMAP and
// WM_COOL_GETBKRECT, so that its window procedure decides what it answers.
class CCoolDirectBackground {
public:
    virtual ~CCoolDirectBackground() = default;
};

// The light point of a child from its window rectangle in the parent's client
// coordinates, the parent's client size and the parent's light point; in the
// child's client coordinates.
POINT ChildLightPoint(const RECT& child, int parentWidth, int parentHeight, POINT parentLight);
