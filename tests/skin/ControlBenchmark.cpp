// Figures for the skinned controls: one paint (WM_PRINTCLIENT) of each
// control with its images cached, and with every cached image dropped
// before the paint, with reflections on; the ratio says what the cache saves.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <functional>

#include "BenchTimer.h"
#include "framework/Application.h"
#include "framework/Window.h"
#include "skin/CoolButton.h"
#include "skin/CoolComboBox.h"
#include "skin/CoolStatic.h"
#include "skin/CoolStatusBarCtrl.h"
#include "skin/CoolTabCtrl.h"
#include "skin/CoolWindow.h"

namespace {

// An offscreen 32-bit DIB of 400 by 300 pixels selected into a memory DC; every control paints
// into it, so no screen output enters the figures.
struct Canvas {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ previous;
    Canvas() {
        BITMAPINFO info{};
        // The negative height makes the DIB top-down, so row 0 is the top line.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 400, -300, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The DC's original bitmap is kept so the destructor can select it back before deleting
        // this one, since GDI does not delete a bitmap still selected into a DC.
        previous = ::SelectObject(dc, bitmap);
    }
    ~Canvas() {
        ::SelectObject(dc, previous);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
};

// Sets the full style first so reflections are part of both figures, then times cached paints
// against paints that each follow InvalidateCache, and prints both with their ratio.
void Paint(fw::Window& control, CCoolWindowCore& skin, const char* what, Canvas& canvas) {
    skin.SetStyle(COOL_REFLECTIONS | COOL_AUTOSHADES | COOL_EMBOSS);
    auto print = [&] { control.Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT); };
    // GdiFlush after each call pushes batched GDI work out, so that work is counted in the call
    // that caused it.
    auto settle = [] { ::GdiFlush(); };
    const double warm = bench::MicrosecondsPerCall(500, 5, print, settle);
    const double cold = bench::MicrosecondsPerCall(200, 5, [&] { skin.InvalidateCache(); print(); }, settle);
    RECT client = control.ClientRect();
    // The ratio is rebuilt over cached: 300 us rebuilt against 50 us cached prints 6.0; a cached
    // figure of zero prints 0.0 instead of dividing by zero.
    std::printf("%-34s %4ldx%-4ld cached %8.1f us   rebuilt %8.1f us   ratio %5.1f\n", what, client.right,
                client.bottom, warm, cold, warm > 0 ? cold / warm : 0.0);
}

}  // namespace

int main() {
    fw::Application::EnableCommonControls();
    fw::Scoped<fw::Window> host;
    // Without the host no control can be made, so the program ends with 1.
    if (!host.Create("benchmark", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, 0, 0, 420, 320)) return 1;
    Canvas canvas;

    fw::Scoped<CCoolButton> push, check, toggle;
    fw::Scoped<CCoolColorButton> colour;
    fw::Scoped<CCoolStatic> label;
    fw::Scoped<CCoolStatusBarCtrl> bar;
    fw::Scoped<CCoolTabCtrl> tabs;
    fw::Scoped<CCoolComboBox> combo;
    HWND parent = host.Handle();
    push.CreateControl("Button", "Push button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{5, 5, 125, 35}, parent, 1);
    check.CreateControl("Button", "Check box", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{5, 40, 125, 70}, parent, 2);
    toggle.CreateControl("Button", "Toggle", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE,
                         RECT{5, 75, 125, 105}, parent, 3);
    toggle.SetCheck(BST_CHECKED);
    colour.CreateControl("Button", "Colour", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_LEFT, RECT{5, 110, 125, 140},
                         parent, 4);
    label.CreateControl("Static", "Label text", WS_CHILD | WS_VISIBLE | SS_LEFT, RECT{130, 5, 250, 35}, parent, 5);
    bar.CreateControl(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, parent, 0xE801);
    // Parts end at 150 and 300; -1 lets the last part reach the bar's right edge.
    bar.SetParts({150, 300, -1});
    bar.SetPartText(0, "Ready");
    tabs.CreateControl(WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, RECT{130, 40, 410, 240}, parent, 6);
    for (const char* caption : {"Playback", "Record", "Equalizer", "Misc"}) tabs.InsertItem(tabs.ItemCount(), caption);
    combo.CreateControl("ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, RECT{5, 145, 125, 245},
                        parent, 7);
    combo.AddString("Hot Metal");
    combo.SetCurSel(0);

    // Each control goes in twice: as the window that gets WM_PRINTCLIENT, and as the skin whose
    // style and cache Paint sets.
    Paint(push, push, "push button", canvas);
    Paint(check, check, "check box", canvas);
    Paint(toggle, toggle, "push-like toggle (checked)", canvas);
    Paint(colour, colour, "colour button", canvas);
    Paint(label, label, "static label", canvas);
    Paint(bar, bar, "status bar", canvas);
    Paint(tabs, tabs, "tab control", canvas);
    Paint(combo, combo, "combo box (closed)", canvas);
    return 0;
}
