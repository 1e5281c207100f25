/*
 * Draws and times the hot key display. Show makes the window on first use, copies the content and
 * the scheme's look, and measures the texts into a layout. It then renders the whole frame into an
 * off-screen 32-bit bitmap and places, sizes and shows the window without activating it; painting
 * only copies that bitmap. A hold timer keeps full alpha, then a fade timer lowers the layered
 * window's alpha over kFadeSteps ticks and hides it. A new Show in either phase stops the fade and
 * restarts the hold.
 */
#include "app/OnScreenDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "skin/CoolDC.h"

namespace {

constexpr UINT_PTR kHoldTimer = 1;
constexpr UINT_PTR kFadeTimer = 2;

// Margins and the bar, in pixels.
constexpr int kMargin = 12;
constexpr int kLineGap = 8;
constexpr int kMinimumWidth = 260;
constexpr int kBarMinimum = 160;
constexpr int kBarHeight = 10;
constexpr int kBarGap = 10;
// Above the bottom of the work area: clear of a taskbar drawn inside it.
constexpr int kBottomDistance = 64;

// Even an opaque sheet gets 230, and a translucent one is never fainter than 96.
constexpr BYTE kOpaqueAlpha = 230;
constexpr BYTE kFaintestAlpha = 96;

constexpr DWORD kStyle = WS_POPUP;
// Layered for the alpha; transparent and no-activate so clicks and focus stay with the program in
// front; tool window for no taskbar button.
constexpr DWORD kExStyle = WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW;

// Single line, centred vertically in its rectangle, '&' shown literally, and cut with an ellipsis
// when the rectangle is too narrow.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{0, 0};
    if (!text.empty()) ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

COLORREF Between(COLORREF from, COLORREF to, double share) {
    // Linear per channel with rounding. For example, from 0 to 200 at a share of 0.25 gives 50.
    auto mix = [share](int a, int b) { return static_cast<BYTE>(std::lround(a + (b - a) * share)); };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

}  // namespace

OsdLook OsdLook::Of(const CCoolScheme& scheme) {
    OsdLook look;
    for (int slot = 0; slot < kCoolColorCount; ++slot) look.colors[slot] = scheme.Color(slot);
    look.style = scheme.Style();
    look.opacity = scheme.GetOpacity();
    return look;
}

BYTE OsdLook::Alpha() const {
    // For a translucent style, the low byte of opacity is clamped, so an opacity of 300 becomes 44
    // and then 96.
    if ((style & COOL_TRANSLUCENT) == 0 || opacity < 0) return kOpaqueAlpha;
    return static_cast<BYTE>(std::clamp(opacity & 0xFF, int(kFaintestAlpha), int(kOpaqueAlpha)));
}

OsdLayout LayoutOnScreenDisplay(OsdKind kind, int nameWidth, int valueWidth, int lineHeight) {
    OsdLayout layout;
    // A level's row holds the bar (at least 160 px), a gap and the percentage.
    const int valueRowWidth = kind == OsdKind::kLevel ? kBarMinimum + kBarGap + valueWidth : valueWidth;
    // Example: for a level with name 100 and value 40, the row needs 160+10+40+24 = 234 and the
    // name needs 124, so the 260 minimum wins.
    const int width = std::max({kMinimumWidth, nameWidth + 2 * kMargin, valueRowWidth + 2 * kMargin});
    // Example: 16 px lines give a height of 12+16+8+16+12 = 64.
    const int height = kMargin + lineHeight + kLineGap + lineHeight + kMargin;
    layout.size = {width, height};
    layout.name = {kMargin, kMargin, width - kMargin, kMargin + lineHeight};
    const int rowTop = layout.name.bottom + kLineGap;
    if (kind == OsdKind::kLevel) {
        layout.value = {width - kMargin - valueWidth, rowTop, width - kMargin, rowTop + lineHeight};
        const int barTop = rowTop + (lineHeight - kBarHeight) / 2;
        // One pixel of groove around the bar.
        layout.bar = {kMargin + 1, barTop + 1, layout.value.left - kBarGap - 1, barTop + kBarHeight - 1};
    } else {
        layout.value = {kMargin, rowTop, width - kMargin, rowTop + lineHeight};
    }
    return layout;
}

int FilledLength(int width, double level) {
    if (width <= 0) return 0;
    // Truncates: a width of 200 at level 0.999 fills 199 pixels. A level outside 0 to 1 is clamped
    // first.
    return static_cast<int>(std::clamp(level, 0.0, 1.0) * width);
}

RECT PlaceOnScreenDisplay(const RECT& workArea, SIZE size) {
    int x = workArea.left + (workArea.right - workArea.left - size.cx) / 2;
    // Example: a work area of 1920 by 1040 from the origin and a size of 260x64 give x 830 and y
    // 912.
    int y = workArea.bottom - kBottomDistance - size.cy;
    // A low area: on its bottom edge rather than off its top.
    if (y < workArea.top) y = workArea.bottom - size.cy;
    // Inside the area; when it does not fit, its top left corner is.
    x = std::max(std::min(x, int(workArea.right - size.cx)), int(workArea.left));
    y = std::max(std::min(y, int(workArea.bottom - size.cy)), int(workArea.top));
    return {x, y, x + size.cx, y + size.cy};
}

bool MonitorWorkArea(HWND window, RECT& workArea) {
    HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor != nullptr && ::GetMonitorInfoA(monitor, &info)) {
        workArea = info.rcWork;
        return true;
    }
    return ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0) != FALSE;
}

COnScreenDisplay::COnScreenDisplay() : workArea_(&MonitorWorkArea) {}

bool COnScreenDisplay::EnsureWindow() {
    if (IsWindow()) return true;
    // The font is made once and kept, so a recreated window reuses it.
    if (!font_) {
        LOGFONTA description{};
        description.lfHeight = -16;
        description.lfWeight = FW_BOLD;
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfQuality = ANTIALIASED_QUALITY;
        lstrcpynA(description.lfFaceName, "Tahoma", LF_FACESIZE);
        font_ = fw::MakeFont(description);
    }
    // This size is only initial; Show sets the real one with SetWindowPos.
    return Create("", kStyle, kExStyle, nullptr, 0, 0, kMinimumWidth, 64);
}

bool COnScreenDisplay::Show(const OsdContent& content, const CCoolScheme& scheme) {
    if (!EnsureWindow()) return false;
    content_ = content;
    look_ = OsdLook::Of(scheme);
    // Order matters: Render and Placement both read layout_, which Measure sets from content_.
    Measure();
    Render();
    // Its text, for screen readers and whoever asks the window.
    SetText(content_.name + ": " + content_.value);
    const RECT place = Placement();
    ::SetLayeredWindowAttributes(Handle(), 0, look_.Alpha(), LWA_ALPHA);
    ::SetWindowPos(Handle(), HWND_TOPMOST, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // Only the first show needs SW_SHOWNOACTIVATE; later calls just move and repaint.
    if (!::IsWindowVisible(Handle())) Show(SW_SHOWNOACTIVATE);
    Invalidate(false);
    ::UpdateWindow(Handle());
    // A running fade stops at once, and the full alpha set above returns. SetTimer with the same
    // id restarts a running hold.
    KillTimer(kFadeTimer);
    fadeStep_ = 0;
    SetTimer(kHoldTimer, kHoldMilliseconds);
    return true;
}

void COnScreenDisplay::Hide() {
    if (!IsWindow()) return;
    KillTimer(kHoldTimer);
    KillTimer(kFadeTimer);
    fadeStep_ = 0;
    Show(SW_HIDE);
}

RECT COnScreenDisplay::Placement() const {
    RECT area{0, 0, layout_.size.cx, layout_.size.cy};
    // The display follows the foreground window's monitor. When the finder is missing or fails,
    // MonitorWorkArea with no window gives the primary one.
    if (!workArea_ || !workArea_(::GetForegroundWindow(), area)) MonitorWorkArea(nullptr, area);
    return PlaceOnScreenDisplay(area, layout_.size);
}

void COnScreenDisplay::Measure() {
    CCoolMemoryDC dc;
    // Measuring uses the same font Render draws with, so the measured widths match the drawn text.
    auto font = dc.Select(font_.Get());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc.Handle(), &metrics);
    // A level reserves the room of its widest percentage.
    const int valueWidth = content_.kind == OsdKind::kLevel
                               ? std::max(TextWidth(dc.Handle(), content_.value), TextWidth(dc.Handle(), "100 %"))
                               : TextWidth(dc.Handle(), content_.value);
    layout_ = LayoutOnScreenDisplay(content_.kind, TextWidth(dc.Handle(), content_.name), valueWidth,
                                    std::max<int>(metrics.tmHeight, 16));
}

void COnScreenDisplay::Render() {
    const int width = layout_.size.cx;
    const int height = layout_.size.cy;
    // The bitmap is recreated only when the layout size changes; repeated keys of the same size
    // reuse it.
    if (frame_.IsEmpty() || frame_.GetWidth() != width || frame_.GetHeight() != height) {
        frame_.Release();
        if (!frame_.CreateDib(width, height, 32)) return;
    }
    CCoolMemoryDC dc;
    CCoolLayerScope layer(dc, frame_);
    if (!layer) return;
    const COLORREF* c = look_.colors;
    RECT all{0, 0, width, height};
    if (look_.style & COOL_REFLECTIONS) {
        POINT light{width / 3, 0};
        // The reflection's light sits a third of the way across the top edge.
        dc.FillReflection(&all, c[clrFace], c[clrFaceLight], &light, 0);
    } else {
        dc.FillSolidRect(all, c[clrFace]);
    }
    dc.Draw3dRect(all, c[clrFaceLight], c[clrFaceShadow]);

    auto font = dc.Select(font_.Get());
    const bool emboss = (look_.style & COOL_EMBOSS) != 0;
    dc.DrawEmbossedText(content_.name, layout_.name, kTextFormat | DT_LEFT, c[clrText], emboss, c[clrFaceLight],
                        c[clrFaceShadow], CCoolDC::Emboss::Engraved);
    if (content_.kind == OsdKind::kLevel) {
        RECT groove = layout_.bar;
        ::InflateRect(&groove, 1, 1);
        dc.Draw3dRect(groove, c[clrFaceShadow], c[clrFaceLight]);
        dc.FillSolidRect(layout_.bar, c[clrCtrlDark]);
        const int barWidth = layout_.bar.right - layout_.bar.left;
        const int filled = FilledLength(barWidth, content_.level);
        if (filled > 0) {
            // The meter's gradient, fixed to the groove: the filled part ends in
            // the colour of its place along the whole bar.
            TRIVERTEX vertices[2] = {
                CCoolDC::Vertex(layout_.bar.left, layout_.bar.top, c[clrMeterLow]),
                CCoolDC::Vertex(layout_.bar.left + filled, layout_.bar.bottom,
                                Between(c[clrMeterLow], c[clrMeterHigh], double(filled) / barWidth))};
            GRADIENT_RECT mesh{0, 1};
            dc.GradientFill(vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
        }
    }
    // A level's percentage sits at the right, next to the bar; other values start at the left.
    const UINT align = content_.kind == OsdKind::kLevel ? DT_RIGHT : DT_LEFT;
    dc.DrawEmbossedText(content_.value, layout_.value, kTextFormat | align, c[clrTextLight], emboss, c[clrFaceLight],
                        c[clrFaceShadow], CCoolDC::Emboss::Engraved);
}

void COnScreenDisplay::Paint(HDC printClient) {
    CCoolPaintDC dc(Handle(), printClient);
    if (!dc.IsValid()) return;
    CCoolMemoryDC memory(dc.Handle());
    // If the frame cannot be selected for reading, nothing is painted.
    CCoolLayerScope layer(memory, frame_, CCoolLayerScope::Use::Read);
    if (!layer) return;
    ::BitBlt(dc.Handle(), 0, 0, layout_.size.cx, layout_.size.cy, memory.Handle(), 0, 0, SRCCOPY);
}

bool COnScreenDisplay::OnTimer(UINT_PTR id) {
    if (id == kHoldTimer) {
        KillTimer(kHoldTimer);
        fadeStep_ = 0;
        SetTimer(kFadeTimer, kFadeStepMilliseconds);
        return true;
    }
    if (id == kFadeTimer) {
        if (++fadeStep_ >= kFadeSteps) {
            Hide();
        } else {
            // Example: alpha 230 at step 2 of 8 gives 230*6/8 = 172. Step 8 hides the window
            // instead of reaching zero.
            const BYTE alpha = static_cast<BYTE>(look_.Alpha() * (kFadeSteps - fadeStep_) / kFadeSteps);
            ::SetLayeredWindowAttributes(Handle(), 0, alpha, LWA_ALPHA);
        }
        return true;
    }
    return false;
}

LRESULT COnScreenDisplay::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_NCHITTEST: return HTTRANSPARENT;  // clicks go to the window below
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        // The frame covers the whole client area, so erasing first would only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: Paint(nullptr); return 0;
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(w)); return 0;
        default: return fw::Window::WindowProc(msg, w, l);
    }
}
