// Figures for the skinned sheet: composing its background once, against a
// page's background taken from that composition, per page; and a tab change,
// which composes nothing.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchTimer.h"
#include "PixelCanvas.h"
#include "SkinSheetProbes.h"
#include "framework/Application.h"

namespace {

// All six pages are activated once before timing, so each page window exists.
constexpr int kPages = 6;

void Report(const char* what, double us) { std::printf("%-62s %10.1f us\n", what, us); }

}  // namespace

int main() {
    fw::Application::EnableCommonControls();
    SkinnedSheetRig rig(kPages, "Benchmark sheet");
    POINT light{120, 60};
    rig.sheet.SetLightPoint(&light);
    if (!rig.Create()) {
        std::printf("the sheet could not be created\n");
        return 1;
    }
    for (int i = 0; i < kPages; ++i) rig.sheet.SetActivePage(i);  // every page made

    RECT client = rig.sheet.ClientRect();
    PixelCanvas sheetCanvas(client.right, client.bottom);
    // Clearing the cache on every round forces a full composition. The next timing skips the clear
    // and so measures painting from the cached background. Each timing runs 200 calls after 5
    // warm-ups, and GdiFlush makes queued GDI work count.
    const double compose = bench::MicrosecondsPerCall(
        200, 5,
        [&] {
            rig.sheet.InvalidateCache();
            ::SendMessageA(rig.sheet.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(sheetCanvas.DC()), PRF_CLIENT);
        },
        [] { ::GdiFlush(); });
    const double sheetCopy = bench::MicrosecondsPerCall(
        200, 5,
        [&] {
            ::SendMessageA(rig.sheet.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(sheetCanvas.DC()), PRF_CLIENT);
        },
        [] { ::GdiFlush(); });

    RECT pageClient = rig.Page(0).ClientRect();
    PixelCanvas pageCanvas(pageClient.right, pageClient.bottom);
    // One call prints all six pages, and dividing by kPages gives the mean per page.
    const double perPage = bench::MicrosecondsPerCall(
        200, 5,
        [&] {
            for (int i = 0; i < kPages; ++i) {
                ::SendMessageA(rig.Page(i).Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pageCanvas.DC()),
                               PRF_CLIENT);
            }
        },
        [] { ::GdiFlush(); }) / kPages;
    int next = 0;
    const double tabChange = bench::MicrosecondsPerCall(
        100, 5,
        [&] {
            // Cycling 1..5, 0 means every call really changes the page. UpdateWindow makes the
            // resulting paint happen inside the timed call.
            next = (next + 1) % kPages;
            rig.sheet.SetActivePage(next);
            ::UpdateWindow(rig.sheet.Handle());
        },
        [] { ::GdiFlush(); });

    std::printf("Skinned sheet %ldx%ld, pages %ldx%ld, reflections on (mean per operation)\n", client.right,
                client.bottom, pageClient.right, pageClient.bottom);
    Report("sheet background composed afresh and painted", compose);
    Report("sheet painted from its composed background", sheetCopy);
    Report("page background from the sheet's composition, per page", perPage);
    Report("tab change (page shown, nothing composed)", tabChange);
    // A ratio below 1 means a page's background costs less than one sheet composition.
    std::printf("%-62s %10.2f x\n", "page background / sheet composition", perPage / compose);
    return 0;
}
