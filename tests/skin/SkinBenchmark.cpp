// Figures for the drawing layer: a 400 x 300 reflection in each form, one
// composed paint of layers (background, blended face, image) into a back
// buffer; the audio slider's repaints against the system's own trackbar at
// the mixer's size; and a page's background copied from its sheet's cache.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "BenchTimer.h"
#include "framework/Application.h"
#include "framework/Gdi.h"
#include "framework/Trackbar.h"
#include "framework/Window.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"
#include "skin/CoolSliderCtrl.h"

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

// One repaint through the window's own paint message, as the screen gets it
// when its owner invalidates it (without erasing: the meter's owner does not).
void Repaint(HWND window) { ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

// A trackbar whose paint only begins and ends.
class NothingPainted : public fw::Trackbar {
protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg != WM_PAINT) return fw::Trackbar::WindowProc(msg, w, l);
        PAINTSTRUCT paint;
        ::BeginPaint(Handle(), &paint);
        ::EndPaint(Handle(), &paint);
        return 0;
    }
};

// 24 x 150, vertical, ticks and meter: the mixer's volume slider.
void Sliders() {
    CCoolDC::OverrideForTests(false, 0);
    fw::Application::EnableCommonControls();
    fw::Scoped<fw::Window> host;
    host.Create("benchmark", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, 50, 50, 200, 200);
    const DWORD style = WS_CHILD | WS_VISIBLE | TBS_VERT | TBS_AUTOTICKS | TBS_ENABLESELRANGE;
    const RECT rect{10, 10, 34, 160};

    // Wine's own trackbar as the system makes it, not subclassed (a child of
    // the host, destroyed with it).
    HWND system = ::CreateWindowExA(0, TRACKBAR_CLASSA, "", style, rect.left, rect.top, rect.right - rect.left,
                                    rect.bottom - rect.top, host.Handle(), nullptr, nullptr, nullptr);
    ::SendMessageA(system, TBM_SETRANGE, FALSE, MAKELPARAM(0, 149));
    ::SendMessageA(system, TBM_SETTICFREQ, 15, 0);
    ::SendMessageA(system, TBM_SETPOS, TRUE, 40);
    ::SendMessageA(system, TBM_SETSEL, TRUE, MAKELPARAM(60, 149));

    // What every repaint of a subclassed control costs before it draws anything.
    fw::Scoped<NothingPainted> floor;
    floor.CreateControl(TRACKBAR_CLASSA, "", style, RECT{70, 10, 94, 160}, host.Handle(), 3);

    fw::Scoped<CAudioSlider> audio;
    audio.CreateControl(TRACKBAR_CLASSA, "", style, RECT{40, 10, 64, 160}, host.Handle(), 2);
    audio.SetRange(0, 149);
    audio.SetTicFreq(15);
    audio.SetPos(40);
    audio.SetOptions(CAudioSlider::kMeterToggle | CAudioSlider::kSplitMeter);
    Repaint(system);
    Repaint(audio.Handle());

    // The machine is shared: batches of each kind take turns, and each kind's
    // best batch counts.
    const int rounds = 200, batches = 9;
    int round = 0;
    HDC canvasDC = ::CreateCompatibleDC(nullptr);
    fw::Bitmap canvas = fw::MakeDibSection32(24, 150);
    HGDIOBJ old = ::SelectObject(canvasDC, canvas.Get());
    auto print = [&](HWND w) { ::SendMessageA(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvasDC), PRF_CLIENT); };
    auto levels = [&] {
        ++round;
        audio.SetLevelA(20 + round % 100);  // both levels change, nothing else
        audio.SetLevelB(40 + round % 100);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
        {"system trackbar, full repaint", [&] { Repaint(system); }},
        {"CAudioSlider, full repaint (every layer drawn)", [&] {
             audio.MarkDirty(CCoolSliderCtrl::kDirtyAll);
             Repaint(audio.Handle());
         }},
        {"CAudioSlider, meter-only repaint", [&] {
             levels();
             Repaint(audio.Handle());
         }},
        {"CAudioSlider, meter-only, SetLevels", [&] {
             ++round;
             audio.SetLevels(20 + round % 100, 40 + round % 100);
         }},
        {"(a subclassed control that paints nothing)", [&] { Repaint(floor.Handle()); }},
        {"system trackbar, WM_PRINTCLIENT", [&] { print(system); }},
        {"CAudioSlider, full, WM_PRINTCLIENT", [&] {
             audio.MarkDirty(CCoolSliderCtrl::kDirtyAll);
             print(audio.Handle());
         }},
        {"CAudioSlider, meter-only, WM_PRINTCLIENT", [&] {
             levels();
             print(audio.Handle());
         }},
        // Not a repaint: the first paint after a cache drop (size, colours,
        // style) computes the gradients of the face, groove and meter again.
        {"CAudioSlider, first paint after a cache drop", [&] {
             audio.InvalidateCache();
             Repaint(audio.Handle());
         }},
    };
    std::vector<double> best(kinds.size(), 1e12);
    for (int batch = 0; batch < batches; ++batch) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            best[k] = std::min(best[k], bench::MicrosecondsPerCall(rounds, 5, kinds[k].second, [] { ::GdiFlush(); }));
        }
    }
    std::printf("\nSliders 24x150 vertical, ticks and meter (best of %d batches of %d repaints)\n", batches, rounds);
    char line[96];
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const double base = (k >= 5 && k <= 7) ? best[5] : best[0];
        std::snprintf(line, sizeof line, "%-44s %5.2f x", kinds[k].first, best[k] / base);
        Report(line, best[k]);
    }
    std::printf("targets: meter-only <= 0.30 x, full <= 1.50 x (first four lines against the trackbar's\n"
                "repaint, WM_PRINTCLIENT lines against its WM_PRINTCLIENT)\n");
    ::SelectObject(canvasDC, old);
    ::DeleteDC(canvasDC);
}

// The sheet composes its background once; each page then copies the part of
// it that lies under the page.
void PageBackground() {
    CCoolDC::OverrideForTests(false, 0);
    const int sheetWidth = 520, sheetHeight = 440, pageWidth = 480, pageHeight = 330;
    HDC screen = ::GetDC(nullptr);
    CCoolBitmap sheet, page;
    sheet.CreateCompatible(screen, sheetWidth, sheetHeight);
    page.CreateCompatible(screen, pageWidth, pageHeight);
    ::ReleaseDC(nullptr, screen);
    CCoolMemoryDC dc;
    const RECT all{0, 0, sheetWidth, sheetHeight};
    const double compose = bench::MicrosecondsPerCall(200, 5, [&] {
        CCoolLayerScope into(dc, sheet);
        POINT light{sheetWidth / 3, sheetHeight / 4};
        dc.FillReflection(&all, RGB(30, 30, 60), RGB(150, 150, 220), &light, 0);
    }, [] { ::GdiFlush(); });
    const double copy = bench::MicrosecondsPerCall(2000, 20, [&] {
        CCoolLayerScope into(dc, page);
        sheet.Draw(dc, 0, 0, pageWidth, pageHeight, 20, 60, pageWidth, pageHeight);
    }, [] { ::GdiFlush(); });
    std::printf("\nPage background from the sheet's cache (sheet %dx%d, page %dx%d)\n", sheetWidth, sheetHeight,
                pageWidth, pageHeight);
    Report("sheet background composed (once per cache)", compose);
    Report("page background copied from it, per page", copy);
}

}  // namespace

int main() {
    std::printf("Skin drawing layer, mean time per operation (200 rounds)\n");
    Reflections("msimg32", false);
    Reflections("built-in two-band fallback", true);
    ComposedLayers("NT (resident layers)", CCoolDC::kOsNT);
    ComposedLayers("Windows 98 (parked layers)", CCoolDC::kOsWin98);
    Sliders();
    PageBackground();
    CCoolDC::OverrideForTests(false, 0);
    return 0;
}
