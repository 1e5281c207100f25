#pragma once
// The skin's drawing context: a device context with the gradient, blending and
// transparent-blit functions of msimg32.dll bound at run time (with built-in
// replacements where the library or an entry point is missing), and the
// light-point gradient with which skinned windows fill their faces.
#include <windows.h>

class CCoolDC {
public:
    // Operating-system classes, from GetVersionEx.
    enum OsClass { kOsWin32s = 1, kOsWin95 = 2, kOsWin98 = 3, kOsWin9xOther = 4, kOsNT = 5 };

    // Binds msimg32.dll when no instance exists yet; holds no DC.
    CCoolDC();
    // Binds, then borrows hdc (never deleted by this object).
    explicit CCoolDC(HDC hdc);
    virtual ~CCoolDC();
    CCoolDC(const CCoolDC&) = delete;
    CCoolDC& operator=(const CCoolDC&) = delete;

    HDC Handle() const { return hdc_; }
    // Borrows a DC; Detach gives it back untouched.
    void Attach(HDC hdc);
    HDC Detach();
    // An owned memory DC compatible with reference (null: the screen).
    bool CreateCompatibleDC(HDC reference);

    // For a CCoolDC that a window keeps as a member: paint through it.
    bool BeginPaint(HWND window);
    void EndPaint();
    const PAINTSTRUCT& PaintStruct() const { return paint_; }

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
    bool ownsDC_ = false;
    HWND paintWindow_ = nullptr;
    PAINTSTRUCT paint_{};
};

// Paint-time variant: BeginPaint on construction, EndPaint on destruction.
class CCoolPaintDC : public CCoolDC {
public:
    explicit CCoolPaintDC(HWND window);
    ~CCoolPaintDC() override;
    bool IsValid() const { return Handle() != nullptr; }
};
