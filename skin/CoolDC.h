#pragma once
// The skin's drawing contexts: the gradient, blending and transparent-blit
// functions of msimg32.dll bound at run time (with built-in replacements where
// the library or an entry point is missing), the light-point gradient with
// which skinned windows fill their faces, and the skin's frames and texts.
//
// Ownership is in the type, as in the framework: a CCoolDC only borrows the
// DC it draws on; CCoolMemoryDC owns a memory DC, CCoolPaintDC one paint
// (BeginPaint/EndPaint, or the borrowed DC of WM_PRINTCLIENT) and
// CCoolWindowDC one GetDC/GetWindowDC.
#include <windows.h>

#include <string>

#include "framework/DeviceContext.h"

class CCoolDC {
public:
    // Operating-system classes, from GetVersionEx.
    enum OsClass { kOsWin32s = 1, kOsWin95 = 2, kOsWin98 = 3, kOsWin9xOther = 4, kOsNT = 5 };

    // Which way an embossed text is lit: raised has its light copy up and
    // left of the text (buttons, combo box), engraved down and right (statics,
    // tab buttons).
    enum class Emboss { Raised, Engraved };

    // Binds msimg32.dll when no instance exists yet; holds no DC.
    CCoolDC();
    // Binds, then borrows hdc (never deleted by this object).
    explicit CCoolDC(HDC hdc);
    virtual ~CCoolDC();
    CCoolDC(const CCoolDC&) = delete;
    CCoolDC& operator=(const CCoolDC&) = delete;

    HDC Handle() const { return hdc_; }
    explicit operator bool() const { return hdc_ != nullptr; }
    // Borrows another DC; Detach gives it back untouched.
    void Attach(HDC hdc) { hdc_ = hdc; }
    HDC Detach();

    // A gradient vertex at (x, y) in the colour (alpha 0).
    static TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour);
    BOOL GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount,
                      ULONG mode);
    BOOL AlphaBlend(int xDest, int yDest, int wDest, int hDest, HDC source, int xSrc, int ySrc,
                    int wSrc, int hSrc, BYTE alphaFormat, BYTE constantAlpha);
    // The source size equals the destination size.
    BOOL TransparentBlt(int xDest, int yDest, int width, int height, HDC source, int xSrc, int ySrc,
                        COLORREF transparent);

    // Fills rect with a gradient brightest at *light (edge colour at the rim,
    // centre colour at the light point). flags bit 0: simple (corner) form;
    // otherwise the spherical form. The light point is clamped in place.
    // Returns 0 for an empty rectangle.
    int FillReflection(const RECT* rect, COLORREF edge, COLORREF centre, POINT* light, int flags);

    void FillSolidRect(const RECT& rect, COLORREF colour);
    void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
    // A one-pixel frame on the rectangle's edge: top and left in topLeft,
    // bottom and right (with the top-right and bottom-left corners) in
    // bottomRight. Raised is (light, shadow), recessed (shadow, light).
    void Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight);

    // DrawText in the colour with a transparent background; the DC's colour
    // and mode are put back. Returns DrawText's height.
    int DrawText(const std::string& text, RECT rect, UINT format, COLORREF colour);
    // With emboss: the light and the shadow copy one pixel diagonally off in
    // the given direction, then the text in place; without: the text alone.
    void DrawEmbossedText(const std::string& text, const RECT& rect, UINT format, COLORREF colour,
                          bool emboss, COLORREF light, COLORREF shadow, Emboss direction);

    // Selects a font (or pen, brush) until the end of the scope. A layer
    // bitmap is selected with CCoolLayerScope instead, which also parks it.
    [[nodiscard]] fw::ScopedSelect Select(HGDIOBJ object) { return fw::ScopedSelect(hdc_, object); }

    // Process-wide state, for callers that choose a drawing path and for tests.
    static int OsClass();
    static int ClassifyVersion(const OSVERSIONINFOA& version);
    static int InstanceCount();
    static bool IsLibraryLoaded();
    static bool UsesBuiltInGradientFill();
    static bool UsesBuiltInAlphaBlend();
    static bool UsesBuiltInTransparentBlt();

    // Test seam: forceBuiltIns binds the built-in replacements instead of
    // msimg32.dll; osClass (1..5) replaces what GetVersionEx reports, 0 goes
    // back to the system's answer. Takes effect at the next binding, i.e. when
    // no CCoolDC exists.
    static void OverrideForTests(bool forceBuiltIns, int osClass);

private:
    HDC hdc_ = nullptr;
};

// A memory DC compatible with `reference` (the screen when null), owned.
class CCoolMemoryDC : public CCoolDC {
public:
    explicit CCoolMemoryDC(HDC reference = nullptr);
    bool IsValid() const { return Handle() != nullptr; }

private:
    fw::MemoryDC memory_;
};

// One paint of a window: BeginPaint on construction and EndPaint on
// destruction, or, with the DC of WM_PRINTCLIENT, that DC borrowed and the
// whole client area as the paint rectangle.
class CCoolPaintDC : public CCoolDC {
public:
    explicit CCoolPaintDC(HWND window, HDC printClient = nullptr);
    ~CCoolPaintDC() override;
    bool IsValid() const { return Handle() != nullptr; }
    const RECT& PaintRect() const { return paint_.PaintRect(); }

private:
    fw::PaintDC paint_;
};

// GetDC (client area) or GetWindowDC (whole window, for the border), released
// with the object.
class CCoolWindowDC : public CCoolDC {
public:
    explicit CCoolWindowDC(HWND window, fw::WindowDC::Area area = fw::WindowDC::Area::Client);
    bool IsValid() const { return Handle() != nullptr; }

private:
    fw::WindowDC window_;
};
