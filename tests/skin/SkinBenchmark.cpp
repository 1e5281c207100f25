// Figures for the drawing layer: a 400 x 300 reflection in each form, and one
// composed paint of layers (background, blended face, image) into a back buffer.
#include <windows.h>

#include <cstdio>
#include <functional>

#include "BenchTimer.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"

namespace {

const int kWidth = 400, kHeight = 300;

// Mean time of one call after one warm-up call; pending GDI work counts too.
double Microseconds(const std::function<void()>& work, int rounds) {
    return bench::MicrosecondsPerCall(rounds, 1, work, [] { ::GdiFlush(); });
}

void Report(const char* what, double us) { std::printf("%-62s %10.1f us\n", what, us); }

HBITMAP Dib(HDC dc) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    return ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

void Reflections(const char* label, bool builtIns) {
    CCoolDC::OverrideForTests(builtIns, 0);
    CCoolMemoryDC dc;
    HBITMAP target = Dib(dc.Handle());
    HGDIOBJ previous = ::SelectObject(dc.Handle(), target);
    const RECT face{0, 0, kWidth, kHeight};
    char line[96];
    for (int flags : {0, 1}) {
        const double us = Microseconds(
            [&] {
                POINT light{120, 80};
                dc.FillReflection(&face, RGB(40, 30, 20), RGB(220, 200, 180), &light, flags);
            },
            200);
        std::snprintf(line, sizeof line, "FillReflection 400x300 %s, %s", flags ? "simple" : "spherical", label);
        Report(line, us);
    }
    ::SelectObject(dc.Handle(), previous);
    ::DeleteObject(target);
}

// Background copy, face blended at 180 over it, an image with a colour key,
// then the back buffer to the target in one blit.
void ComposedLayers(const char* label, int osClass) {
    CCoolDC::OverrideForTests(false, osClass);
    CCoolMemoryDC screen;
    HBITMAP target = Dib(screen.Handle());
    HGDIOBJ previousTarget = ::SelectObject(screen.Handle(), target);

    HDC reference = ::GetDC(nullptr);
    CCoolBitmap background, face, image, back;
    background.CreateCompatible(reference, kWidth, kHeight);
    face.CreateCompatible(reference, kWidth, kHeight);
    image.CreateCompatible(reference, 64, 64);
    back.CreateCompatible(reference, kWidth, kHeight);
    ::ReleaseDC(nullptr, reference);
    {
        CCoolMemoryDC paint;
        const RECT all{0, 0, kWidth, kHeight};
        HGDIOBJ old = ::SelectObject(paint.Handle(), background.Handle());
        POINT light{200, 150};
        paint.FillReflection(&all, RGB(10, 10, 40), RGB(90, 90, 200), &light, 0);
        ::SelectObject(paint.Handle(), face.Handle());
        paint.FillReflection(&all, RGB(60, 20, 20), RGB(250, 180, 160), &light, 1);
        ::SelectObject(paint.Handle(), image.Handle());
        const RECT icon{0, 0, 64, 64};
        paint.FillSolidRect(icon, RGB(255, 0, 255));
        const RECT inner{8, 8, 56, 56};
        paint.FillSolidRect(inner, RGB(0, 200, 0));
        ::SelectObject(paint.Handle(), old);
    }
    background.Park(true);
    face.Park(true);
    image.Park(true);
    back.Park(true);

    const double us = Microseconds(
        [&] {
            CCoolMemoryDC buffer(screen.Handle());
            back.Restore();
            HGDIOBJ old = ::SelectObject(buffer.Handle(), back.Handle());
            background.Draw(buffer, 0, 0);
            face.DrawBlended(buffer, 180, 0, 0);
            image.DrawTransparent(buffer, 168, 118, RGB(255, 0, 255));
            ::BitBlt(screen.Handle(), 0, 0, kWidth, kHeight, buffer.Handle(), 0, 0, SRCCOPY);
            ::SelectObject(buffer.Handle(), old);
            back.Park(false);
        },
        200);
    char line[96];
    std::snprintf(line, sizeof line, "composed layer blit 400x300, %s", label);
    Report(line, us);
    ::SelectObject(screen.Handle(), previousTarget);
    ::DeleteObject(target);
}

}  // namespace

int main() {
    std::printf("Skin drawing layer, mean time per operation (200 rounds)\n");
    Reflections("msimg32", false);
    Reflections("built-in two-band fallback", true);
    ComposedLayers("NT (resident layers)", CCoolDC::kOsNT);
    ComposedLayers("Windows 98 (parked layers)", CCoolDC::kOsWin98);
    CCoolDC::OverrideForTests(false, 0);
    return 0;
}
