/*
 * Wraps a slider window, with each method sending one or two trackbar messages to it. Getters
 * return the control's answer directly. Setters that take a range or a selection send two
 * messages, so their redraw flag is applied only on the second.
 */
#pragma once
// A trackbar (slider). Its WM_HSCROLL/WM_VSCROLL notifications reach the
// object through OnReflected.
#include <windows.h>
#include <commctrl.h>

#include "framework/Window.h"

namespace fw {

class Trackbar : public Window {
public:
    static constexpr const char* kClassName = TRACKBAR_CLASSA;

    int Pos() const { return static_cast<int>(Send(TBM_GETPOS)); }
    void SetPos(int pos, bool redraw = true) const { Send(TBM_SETPOS, redraw ? TRUE : FALSE, pos); }
    int RangeMin() const { return static_cast<int>(Send(TBM_GETRANGEMIN)); }
    int RangeMax() const { return static_cast<int>(Send(TBM_GETRANGEMAX)); }
    // The minimum is set without redrawing. The maximum's message carries the caller's redraw
    // flag, so the control repaints at most once.
    void SetRange(int minimum, int maximum, bool redraw = true) const {
        Send(TBM_SETRANGEMIN, FALSE, minimum);
        Send(TBM_SETRANGEMAX, redraw ? TRUE : FALSE, maximum);
    }
    void SetTicFreq(int frequency) const { Send(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
    void SetPageSize(int size) const { Send(TBM_SETPAGESIZE, 0, size); }
    void SetLineSize(int size) const { Send(TBM_SETLINESIZE, 0, size); }
    int SelStart() const { return static_cast<int>(Send(TBM_GETSELSTART)); }
    int SelEnd() const { return static_cast<int>(Send(TBM_GETSELEND)); }
    // Same order as SetRange: the start never redraws, and the end carries the flag.
    void SetSelection(int start, int end, bool redraw = true) const {
        Send(TBM_SETSELSTART, FALSE, start);
        Send(TBM_SETSELEND, redraw ? TRUE : FALSE, end);
    }
    RECT ChannelRect() const {
        RECT r{};
        Send(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }
    RECT ThumbRect() const {
        RECT r{};
        Send(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }
};

}  // namespace fw
