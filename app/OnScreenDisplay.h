#pragma once
// The small display that tells what a hot key did while another program has
// the screen: a skinned, translucent, topmost popup that never takes the
// focus, lets clicks through, has no taskbar button, stays within the work
// area of the monitor that holds the foreground window and fades out a moment
// after the last key. Repeated keys update it in place.
#include <windows.h>

#include <functional>

#include "app/OsdContent.h"
#include "framework/Gdi.h"
#include "framework/Window.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolScheme.h"

// The sheet's colours and style at the moment of a key.
struct OsdLook {
    COLORREF colors[kCoolColorCount] = {};
    int style = 0;
    int opacity = 255;
    static OsdLook Of(const CCoolScheme& scheme);
    // The alpha of the whole display: a little translucent always, as
    // translucent as the sheet when the sheet is (but never too faint to read).
    BYTE Alpha() const;
};

// Where things go in a display of `size`, in client coordinates.
struct OsdLayout {
    SIZE size{0, 0};
    RECT name{};   // the name's line
    RECT value{};  // the state or choice; for a level the percentage
    RECT bar{};    // a level's bar inside its groove (empty without a level)
};
// The layout for texts of the given widths and line height.
OsdLayout LayoutOnScreenDisplay(OsdKind kind, int nameWidth, int valueWidth, int lineHeight);
// The filled length of a level bar of `width` pixels.
int FilledLength(int width, double level);

// The display's place in `workArea`: bottom centre, kept inside it (a display
// wider or taller than the area starts at its left or top edge).
RECT PlaceOnScreenDisplay(const RECT& workArea, SIZE size);

// The work area of the monitor that holds `window` (the primary monitor's for
// none). False when the system gives none.
bool MonitorWorkArea(HWND window, RECT& workArea);
using WorkAreaFinder = std::function<bool(HWND window, RECT& workArea)>;

class COnScreenDisplay : public fw::Window {
public:
    // The time a display stays after the last key, then the fade.
    static constexpr UINT kHoldMilliseconds = 1500;
    static constexpr UINT kFadeStepMilliseconds = 40;
    static constexpr int kFadeSteps = 8;

    COnScreenDisplay();
    using fw::Window::Show;

    // Shows `content` in the colours of `scheme` over the program in front,
    // or updates the display in place, and starts its time afresh. The window
    // is made at the first call. False when it cannot be made.
    bool Show(const OsdContent& content, const CCoolScheme& scheme);
    // Gone at once, timers stopped.
    void Hide();
    bool IsShown() const { return IsWindow() && ::IsWindowVisible(Handle()) != FALSE; }
    const OsdLayout& Layout() const { return layout_; }
    const OsdContent& Content() const { return content_; }
    BYTE FullAlpha() const { return look_.Alpha(); }

    // Where the foreground window's monitor and its work area come from:
    // the system's by default; tests give screens of their own.
    void SetWorkAreaFinder(WorkAreaFinder finder) { workArea_ = std::move(finder); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    bool OnTimer(UINT_PTR id) override;

private:
    bool EnsureWindow();
    void Measure();
    void Render();
    void Paint(HDC printClient);
    RECT Placement() const;

    OsdContent content_;
    OsdLook look_;
    OsdLayout layout_;
    fw::Font font_;
    CCoolBitmap frame_;
    int fadeStep_ = 0;
    WorkAreaFinder workArea_;
};
