/*
 * Wraps each raw GDI creation result in its owning handle type, so a failed call yields an empty
 * owner that tests false. MakeDibSection32 also hands out the section's pixel memory.
 */
#include "framework/Gdi.h"

namespace fw {

Pen MakePen(int style, int width, COLORREF color) { return Pen(::CreatePen(style, width, color)); }

Brush MakeSolidBrush(COLORREF color) { return Brush(::CreateSolidBrush(color)); }

Font MakeFont(const LOGFONTA& description) { return Font(::CreateFontIndirectA(&description)); }

Region MakeRectRegion(const RECT& rect) {
    return Region(::CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom));
}

Bitmap MakeCompatibleBitmap(HDC dc, int width, int height) {
    return Bitmap(::CreateCompatibleBitmap(dc, width, height));
}

Bitmap MakeDibSection32(int width, int height, std::uint32_t** bits) {
    // Cleared first, so every early return leaves the caller a null pointer rather than a stale
    // one.
    if (bits != nullptr) *bits = nullptr;
    // A zero or negative size returns an empty Bitmap without calling GDI.
    if (width <= 0 || height <= 0) return Bitmap();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 is the top row
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    // No DC is needed with DIB_RGB_COLORS; bits is filled only when a bitmap actually came back.
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap != nullptr && bits != nullptr) *bits = static_cast<std::uint32_t*>(pixels);
    return Bitmap(bitmap);
}

BitmapSize SizeOfBitmap(HBITMAP bitmap) {
    BITMAP description{};
    // GetObjectA returns 0 when it fails, for example for a handle that is not a bitmap, and that
    // gives {0, 0, 0}.
    if (bitmap == nullptr || ::GetObjectA(bitmap, sizeof description, &description) == 0) {
        return BitmapSize{0, 0, 0};
    }
    return BitmapSize{description.bmWidth, description.bmHeight, description.bmBitsPixel};
}

}  // namespace fw
