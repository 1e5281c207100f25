#pragma once
// GDI objects with ownership in the type, and the factories the drawing code
// uses. A handle that only borrows is a plain HPEN/HBRUSH/...; these delete.
#include <windows.h>

#include <cstdint>

#include "framework/OwnedHandle.h"

namespace fw {

template <class H>
struct GdiObjectTraits {
    using Handle = H;
    static void Free(H handle) { ::DeleteObject(handle); }
};

using Pen = OwnedHandle<GdiObjectTraits<HPEN>>;
using Brush = OwnedHandle<GdiObjectTraits<HBRUSH>>;
using Font = OwnedHandle<GdiObjectTraits<HFONT>>;
using Bitmap = OwnedHandle<GdiObjectTraits<HBITMAP>>;
using Region = OwnedHandle<GdiObjectTraits<HRGN>>;

Pen MakePen(int style, int width, COLORREF color);
Brush MakeSolidBrush(COLORREF color);
Font MakeFont(const LOGFONTA& description);
Region MakeRectRegion(const RECT& rect);
Bitmap MakeCompatibleBitmap(HDC dc, int width, int height);
// A top-down 32-bpp DIB section; `bits` (optional) receives its pixels, one
// 0x00RRGGBB word per pixel, row after row.
Bitmap MakeDibSection32(int width, int height, std::uint32_t** bits = nullptr);

// Width and height of a bitmap, and its bits per pixel; {0, 0, 0} when unknown.
struct BitmapSize {
    int width;
    int height;
    int bitsPerPixel;
};
BitmapSize SizeOfBitmap(HBITMAP bitmap);

}  // namespace fw
