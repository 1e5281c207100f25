#include "skin/GdiBuiltIns.h"

#include <algorithm>

namespace skin {
namespace {

// An opaque ExtTextOut with no text paints the rectangle in the background colour. The DC's own
// background colour is saved and put back, so the caller's text drawing is not affected.
void FillLine(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    const RECT line{left, top, right, bottom};
    const COLORREF previous = ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    ::SetBkColor(dc, previous);
}

// TRIVERTEX channels are 16 bits wide and RGB takes 8, so the high byte is kept; for example,
// 0xFF00 gives 255.
int Channel(COLOR16 value) { return value >> 8; }

// Linear interpolation at step i of n. MulDiv multiplies in 64 bits and rounds, so c0=0, c1=255,
// i=50, n=100 gives 0 + 127.5, which rounds to 128.
int Blend(int c0, int c1, int i, int n) { return c0 + ::MulDiv(i, c1 - c0, n); }

void FillRectMesh(HDC dc, const TRIVERTEX& a, const TRIVERTEX& b, bool horizontal) {
    // Colours follow the positions: the vertex nearer the origin of the
    // gradient's axis gives the starting colour.
    const TRIVERTEX& first = (horizontal ? a.x <= b.x : a.y <= b.y) ? a : b;
    // The comparison is by address, so when both vertices have the same coordinate, the end is
    // still the other vertex and not the same one twice.
    const TRIVERTEX& last = (&first == &a) ? b : a;
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // One line per pixel along the axis, and i never reaches n, so the end colour is only
    // approached. For 0 to 255 over n=4, the lines are 0, 64, 128 and 191. A rectangle of zero
    // width or height draws nothing.
    const int n = horizontal ? right - left : bottom - top;
    for (int i = 0; i < n; ++i) {
        const COLORREF colour = RGB(Blend(Channel(first.Red), Channel(last.Red), i, n),
                                    Blend(Channel(first.Green), Channel(last.Green), i, n),
                                    Blend(Channel(first.Blue), Channel(last.Blue), i, n));
        if (horizontal) {
            // One column of the full height.
            FillLine(dc, left + i, top, left + i + 1, bottom, colour);
        } else {
            // One row of the full width.
            FillLine(dc, left, top + i, right, top + i + 1, colour);
        }
    }
}

}  // namespace

BOOL WINAPI BuiltInGradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertexCount, PVOID mesh,
                                ULONG meshCount, ULONG mode) {
    // Triangle meshes and any other mode return TRUE without drawing anything.
    if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return TRUE;
    if (vertices == nullptr || mesh == nullptr) return TRUE;
    // The mesh pointer is read as meshCount GRADIENT_RECT entries, whose vertex indices refer into
    // vertices.
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG m = 0; m < meshCount; ++m) {
        const ULONG ul = rects[m].UpperLeft, lr = rects[m].LowerRight;
        if (ul >= vertexCount || lr >= vertexCount) continue;  // a bad index draws nothing
        FillRectMesh(dc, vertices[ul], vertices[lr], mode == GRADIENT_FILL_RECT_H);
    }
    return TRUE;
}

// The source size and the blend function are ignored, so the copy is opaque and unscaled.
BOOL WINAPI BuiltInAlphaBlend(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC source,
                              int xSrc, int ySrc, int, int, BLENDFUNCTION) {
    return ::BitBlt(dest, xDest, yDest, wDest, hDest, source, xSrc, ySrc, SRCCOPY);
}

BOOL WINAPI BuiltInTransparentBlt(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC source,
                                  int xSrc, int ySrc, int, int, UINT transparent) {
    BITMAP sourceBitmap{};
    // The mask is as large as the bitmap currently selected into the source DC. Without one, there
    // is nothing to measure, and the call fails.
    HGDIOBJ current = ::GetCurrentObject(source, OBJ_BITMAP);
    if (current == nullptr || ::GetObjectA(current, sizeof sourceBitmap, &sourceBitmap) == 0) {
        return FALSE;
    }
    // Mask of the whole source: white where the source shows the transparent colour.
    HBITMAP mask = ::CreateBitmap(sourceBitmap.bmWidth, sourceBitmap.bmHeight, 1, 1, nullptr);
    HDC maskDC = ::CreateCompatibleDC(dest);
    // If either object could not be made, the other is released before failing.
    if (mask == nullptr || maskDC == nullptr) {
        if (maskDC != nullptr) ::DeleteDC(maskDC);
        if (mask != nullptr) ::DeleteObject(mask);
        return FALSE;
    }
    HGDIOBJ previousMask = ::SelectObject(maskDC, mask);
    // For a colour-to-monochrome BitBlt, source pixels that equal the background colour become 1
    // (white) and all others become 0. Setting the background to the transparent colour makes that
    // colour white in the mask.
    const COLORREF previousBk = ::SetBkColor(source, transparent);
    ::BitBlt(maskDC, 0, 0, sourceBitmap.bmWidth, sourceBitmap.bmHeight, source, 0, 0, SRCCOPY);
    ::SetBkColor(source, previousBk);

    // A monochrome source takes the destination's text (0) and background (1)
    // colours: black and white make the mask an exact AND mask.
    const COLORREF previousText = ::SetTextColor(dest, RGB(0, 0, 0));
    // The first XOR leaves d^s. The AND with the mask keeps d^s where the mask is white and clears
    // it elsewhere. The second XOR then gives d at transparent pixels and s at all others. The
    // mask is read at xSrc, ySrc because it covers the whole source.
    const COLORREF previousDestBk = ::SetBkColor(dest, RGB(255, 255, 255));
    ::BitBlt(dest, xDest, yDest, wDest, hDest, source, xSrc, ySrc, SRCINVERT);
    ::BitBlt(dest, xDest, yDest, wDest, hDest, maskDC, xSrc, ySrc, SRCAND);
    ::BitBlt(dest, xDest, yDest, wDest, hDest, source, xSrc, ySrc, SRCINVERT);
    ::SetTextColor(dest, previousText);
    ::SetBkColor(dest, previousDestBk);

    ::SelectObject(maskDC, previousMask);
    ::DeleteDC(maskDC);
    ::DeleteObject(mask);
    // The three BitBlt results are not checked, so any call that gets this far reports success.
    return TRUE;
}

}  // namespace skin
