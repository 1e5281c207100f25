/*
 * Binds msimg32.dll's GradientFill, AlphaBlend and TransparentBlt once per process into g_binding,
 * and forwards each CCoolDC call to whichever function was bound, from the library or built in.
 * Each constructor binds if needed and counts an instance, and each destructor releases one. When
 * the count reaches zero the library is freed and the pointers are cleared, so the next CCoolDC
 * binds again and picks up any test override. The OS class is found once and survives rebinding
 * until OverrideForTests clears it. The fill, frame and text helpers put back the DC colours and
 * modes they change.
 */
#include "skin/CoolDC.h"

#include "skin/GdiBuiltIns.h"

namespace {

using GradientFillFn = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
using TransparentBltFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

// Process-wide and touched from the user-interface thread only.
struct Binding {
    // Release leaves this alone, so only OverrideForTests makes the class be determined again.
    int osClass = 0;  // 0: not determined yet
    HMODULE library = nullptr;
    GradientFillFn gradientFill = nullptr;
    AlphaBlendFn alphaBlend = nullptr;
    TransparentBltFn transparentBlt = nullptr;
    // Count of live CCoolDC objects; the binding is torn down when it drops to zero.
    int instances = 0;
    bool forceBuiltIns = false;
    int forcedOsClass = 0;
};

Binding g_binding;

template <typename Fn>
Fn Resolve(HMODULE library, const char* name, Fn builtIn) {
    // With no library, or with a missing entry point, the built-in is returned, so every pointer
    // Bind stores is non-null.
    Fn bound = library ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(library, name)))
                       : nullptr;
    return bound != nullptr ? bound : builtIn;
}

void DetermineOsClass() {
    if (g_binding.osClass != 0) return;
    // A forced class wins over GetVersionExA, and a failing GetVersionExA is classed as kOsWin32s.
    if (g_binding.forcedOsClass != 0) {
        g_binding.osClass = g_binding.forcedOsClass;
        return;
    }
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    g_binding.osClass = ::GetVersionExA(&version) ? CCoolDC::ClassifyVersion(version) : CCoolDC::kOsWin32s;
}

void Bind() {
    DetermineOsClass();
    // gradientFill serves as the bound flag, because all three pointers are set together here and
    // cleared together in Release.
    if (g_binding.gradientFill != nullptr) return;
    // If LoadLibraryA fails, library stays null and Resolve falls back to every built-in.
    HMODULE library = g_binding.forceBuiltIns ? nullptr : ::LoadLibraryA("msimg32.dll");
    g_binding.library = library;
    g_binding.gradientFill = Resolve<GradientFillFn>(library, "GradientFill", &skin::BuiltInGradientFill);
    g_binding.alphaBlend = Resolve<AlphaBlendFn>(library, "AlphaBlend", &skin::BuiltInAlphaBlend);
    // Outside the NT family the library's transparent blit is not trusted.
    g_binding.transparentBlt = Resolve<TransparentBltFn>(
        g_binding.osClass == CCoolDC::kOsNT ? library : nullptr, "TransparentBlt",
        &skin::BuiltInTransparentBlt);
}

void Release() {
    // Only the release of the last instance frees the library; the count is then pinned at zero.
    if (--g_binding.instances > 0) return;
    g_binding.instances = 0;
    if (g_binding.library != nullptr) ::FreeLibrary(g_binding.library);
    g_binding.library = nullptr;
    g_binding.gradientFill = nullptr;
    g_binding.alphaBlend = nullptr;
    g_binding.transparentBlt = nullptr;
}

}  // namespace

CCoolDC::CCoolDC() {
    // Binding comes before counting, so the first instance finds gradientFill null and binds.
    Bind();
    ++g_binding.instances;
}

// Delegates first, so binding and counting also happen for a borrowed DC.
CCoolDC::CCoolDC(HDC hdc) : CCoolDC() { hdc_ = hdc; }

CCoolDC::~CCoolDC() { Release(); }

HDC CCoolDC::Detach() {
    // Hands the DC back without releasing or deleting it.
    HDC hdc = hdc_;
    hdc_ = nullptr;
    return hdc;
}

BOOL CCoolDC::GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount,
                           ULONG mode) {
    // Called unchecked: a live CCoolDC implies Bind has run and no Release has cleared the
    // pointers.
    return g_binding.gradientFill(hdc_, vertices, vertexCount, mesh, meshCount, mode);
}

BOOL CCoolDC::AlphaBlend(int xDest, int yDest, int wDest, int hDest, HDC source, int xSrc, int ySrc,
                         int wSrc, int hSrc, BYTE alphaFormat, BYTE constantAlpha) {
    // AlphaFormat AC_SRC_ALPHA blends with per-pixel alpha scaled by constantAlpha; 0 uses
    // constantAlpha alone.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha, alphaFormat};
    return g_binding.alphaBlend(hdc_, xDest, yDest, wDest, hDest, source, xSrc, ySrc, wSrc, hSrc, blend);
}

BOOL CCoolDC::TransparentBlt(int xDest, int yDest, int width, int height, HDC source, int xSrc,
                             int ySrc, COLORREF transparent) {
    // The size is passed for both source and destination, so nothing is stretched.
    return g_binding.transparentBlt(hdc_, xDest, yDest, width, height, source, xSrc, ySrc, width,
                                    height, transparent);
}

void CCoolDC::FillSolidRect(const RECT& rect, COLORREF colour) {
    // ExtTextOut with ETO_OPAQUE and no text fills the rectangle in the background colour, without
    // needing a brush.
    const COLORREF previous = ::SetBkColor(hdc_, colour);
    ::ExtTextOutA(hdc_, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(hdc_, previous);
}

void CCoolDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour) {
    const RECT rect{x, y, x + width, y + height};
    FillSolidRect(rect, colour);
}

void CCoolDC::Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Without this guard, the width - 1 and height - 1 lengths below could go negative.
    if (width <= 0 || height <= 0) return;
    auto fill = [this](LONG x, LONG y, LONG w, LONG h) {
        const RECT r{x, y, x + w, y + h};
        ::ExtTextOutA(hdc_, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    };
    // Frames are drawn by the dozen in a paint: one colour change per side pair.
    const COLORREF previous = ::SetBkColor(hdc_, topLeft);
    // For rect (0,0,4,3): the top row covers x 0..2 and the left column y 0..1, both in topLeft.
    // The right column x 3, y 0..2 and the bottom row y 2, x 0..3 are in bottomRight, which
    // includes the corners (3,0) and (0,2).
    fill(rect.left, rect.top, width - 1, 1);
    fill(rect.left, rect.top, 1, height - 1);
    ::SetBkColor(hdc_, bottomRight);
    fill(rect.right - 1, rect.top, 1, height);
    fill(rect.left, rect.bottom - 1, width, 1);
    ::SetBkColor(hdc_, previous);
}

int CCoolDC::DrawText(const std::string& text, RECT rect, UINT format, COLORREF colour) {
    // Both the mode and the colour are restored, so the helpers can be called on a shared DC
    // without leaving state behind.
    const int mode = ::SetBkMode(hdc_, TRANSPARENT);
    const COLORREF previous = ::SetTextColor(hdc_, colour);
    const int height = ::DrawTextA(hdc_, text.c_str(), static_cast<int>(text.size()), &rect, format);
    ::SetTextColor(hdc_, previous);
    ::SetBkMode(hdc_, mode);
    return height;
}

void CCoolDC::DrawEmbossedText(const std::string& text, const RECT& rect, UINT format, COLORREF colour,
                               bool emboss, COLORREF light, COLORREF shadow, Emboss direction) {
    if (emboss) {
        // Raised: lit from the top left; engraved: the other way round.
        const int lightShift = direction == Emboss::Raised ? -1 : 1;
        RECT lit = rect, shaded = rect;
        ::OffsetRect(&lit, lightShift, lightShift);
        ::OffsetRect(&shaded, -lightShift, -lightShift);
        if (direction == Emboss::Raised) {
            DrawText(text, lit, format, light);
            DrawText(text, shaded, format, shadow);
        } else {
            DrawText(text, shaded, format, shadow);
            DrawText(text, lit, format, light);
        }
    }
    DrawText(text, rect, format, colour);
}

int CCoolDC::ClassifyVersion(const OSVERSIONINFOA& version) {
    // A 4.0 report maps to kOsWin95 and 4.1 through 4.10 to kOsWin98; any other 9x version, such
    // as 4.90, falls to kOsWin9xOther.
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) return kOsNT;
    if (version.dwPlatformId != VER_PLATFORM_WIN32_WINDOWS) return kOsWin32s;
    if (version.dwMajorVersion == 4 && version.dwMinorVersion == 0) return kOsWin95;
    if (version.dwMajorVersion == 4 && version.dwMinorVersion >= 1 && version.dwMinorVersion <= 10) {
        return kOsWin98;
    }
    return kOsWin9xOther;
}

int CCoolDC::OsClass() {
    // Finds the class lazily, without binding the library.
    DetermineOsClass();
    return g_binding.osClass;
}

int CCoolDC::InstanceCount() { return g_binding.instances; }
bool CCoolDC::IsLibraryLoaded() { return g_binding.library != nullptr; }
bool CCoolDC::UsesBuiltInGradientFill() { return g_binding.gradientFill == &skin::BuiltInGradientFill; }
bool CCoolDC::UsesBuiltInAlphaBlend() { return g_binding.alphaBlend == &skin::BuiltInAlphaBlend; }
bool CCoolDC::UsesBuiltInTransparentBlt() {
    return g_binding.transparentBlt == &skin::BuiltInTransparentBlt;
}

void CCoolDC::OverrideForTests(bool forceBuiltIns, int osClass) {
    g_binding.forceBuiltIns = forceBuiltIns;
    // Out-of-range classes count as 0, meaning the system's answer. The class is found again at
    // the next query, but the built-in choice only applies once Bind runs after the last instance
    // is gone.
    g_binding.forcedOsClass = (osClass >= kOsWin32s && osClass <= kOsNT) ? osClass : 0;
    g_binding.osClass = 0;  // determined again with the new choice
}

// memory_ is constructed before the body runs, so its DC exists when it is attached.
CCoolMemoryDC::CCoolMemoryDC(HDC reference) : memory_(reference) { Attach(memory_.Get()); }

CCoolPaintDC::CCoolPaintDC(HWND window, HDC printClient) : paint_(window, printClient) { Attach(paint_.Get()); }

// Clears the borrowed handle in the body; paint_ then ends the paint as members are destroyed.
CCoolPaintDC::~CCoolPaintDC() { Detach(); }

CCoolWindowDC::CCoolWindowDC(HWND window, fw::WindowDC::Area area) : window_(window, area) {
    Attach(window_.Get());
}
