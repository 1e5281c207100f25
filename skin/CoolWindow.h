#pragma once
// The base of every skinned window: one paint path for WM_PAINT and
// WM_PRINTCLIENT through a back buffer, the skin messages, hover tracking,
// the status text, and the other chores all skinned windows share.
//
// A skinned class derives from CCoolWindow<framework class> (fw::Trackbar,
// fw::Button, fw::Dialog, ...), draws its whole client area in Render, drops
// its own cached images in DropCache, and chooses in its constructor how it
// tracks hover, whether it is a container and what it answers to the skin
// messages. Everything else reaches the framework class as before.
#include <windows.h>

#include <string>

#include "framework/Window.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"
#include "skin/CoolScheme.h"

class CCoolWindowCore : public CCoolScheme {
public:
    // How hover is noticed: by capturing the mouse while it is over the
    // window (slider, static), or by a timer that polls the cursor (buttons,
    // combo box).
    enum class HoverMode { None, Capture, Timer };
    // A control answers the skin messages on its own scheme; a container
    // also passes every change on to its children and repaints.
    enum class SchemeRole { Control, Container };

    static constexpr UINT kHoverPeriod = 100;  // milliseconds between hover polls
    static constexpr UINT kMessageBarId = 0xE801;
    static constexpr std::size_t kMaxMessageString = 255;

    bool IsHovering() const { return hover_; }
    // Milliseconds between the hover polls of a window that polls by timer
    // (kHoverPeriod unless set; the applet's combo box polls every 10 ms).
    UINT HoverPeriod() const { return hoverPeriod_; }
    void SetHoverPeriod(UINT milliseconds) { hoverPeriod_ = milliseconds; }

    // Drops the back buffer and, through DropCache, every cached image of
    // the class; the next paint rebuilds them.
    void InvalidateCache() final;

    // Hovered controls: the status text to the application's main window,
    // the scheme's text if it has one, otherwise the control id; and the
    // empty status text when the hover ends.
    void SendStatusText() const;
    void ClearStatusText() const;

    // Windows that show status texts (the dialog, the sheet): the string
    // resource `id` cut at its first newline, at most 255 characters; false
    // when there is no such string.
    virtual bool GetMessageString(UINT id, std::string& text);
    // The status bar among the window's descendants (id 0xE801), or null.
    virtual HWND GetMessageBar();

protected:
    CCoolWindowCore() = default;

    // Draws the frame into dc, which is the back buffer or, when no back
    // buffer can be had, the target itself. `client` is the client rectangle.
    virtual void Render(CCoolDC& dc, const RECT& client) = 0;
    // At the start of every paint, before the back buffer is looked at: the
    // place to drop the cache when something the frame depends on changed.
    virtual void OnBeforePaint() {}
    // The target of the next Render holds nothing of an earlier frame (a new
    // back buffer, or the target itself): everything must be drawn.
    virtual void OnFreshTarget() {}
    // The class's own cached images go here (InvalidateCache).
    virtual void DropCache() {}
    // Hover began or ended. The default repaints without erasing.
    virtual void OnHoverChanged(bool hovering);
    // After a skin message was answered on the scheme. Every hand-over from
    // a parent sends every skin message (see CCoolScheme), so a reaction
    // here hears each one; cached images belong in DropCache all the same.
    virtual void OnSchemeMessage(UINT /*msg*/) {}
    // Messages whose default processing would paint the standard control
    // on screen: they are passed on with the window briefly hidden.
    virtual bool HideDuringDefault(UINT /*msg*/, WPARAM /*w*/, LPARAM /*l*/) { return false; }
    // Colour depth of the cached images (0: none cached). WM_DISPLAYCHANGE to
    // another depth drops the cache and repaints.
    virtual int CachedBitsPerPixel();
    // Makes the back buffer; a failure paints straight onto the target.
    virtual bool AllocateBackBuffer(CCoolBitmap& buffer, HDC reference, int width, int height);
    // WM_ERASEBKGND: erases nothing by default; the answer is always 1.
    virtual void OnEraseBackground(HDC /*dc*/) {}

    // Configuration, in the constructor of the class.
    void SetHoverMode(HoverMode mode, UINT_PTR timerId = 0) {
        hoverMode_ = mode;
        hoverTimer_ = timerId;
    }
    // Whether the start of hover sends the status text (the slider only clears it).
    void SetStatusTextOnHover(bool send) { statusOnHover_ = send; }
    void SetSchemeRole(SchemeRole role) { role_ = role; }
    // What the set and get messages answer (the status bar answers 0).
    void SetSchemeAnswer(LRESULT answer) { schemeAnswer_ = answer; }
    // Handles WM_SETMESSAGESTRING (0x0362) by showing the text in GetMessageBar.
    void SetReceivesStatusText(bool receives) { receivesStatusText_ = receives; }

    // The shared message handling; true when msg was answered (result set).
    // Messages it only observes (WM_SIZE, WM_MOUSEMOVE, ...) go on.
    bool HandleCoolMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result);
    // Paints through the back buffer into target; `area` limits the final
    // copy (null: the whole client area). `changesOnly`: the target shows the
    // frame before (a window the class itself keeps up to date), so the copy
    // may be narrowed to what Render changed.
    void PaintThrough(HDC target, const RECT* area, bool changesOnly = false);
    // The default processing with WS_VISIBLE removed for its duration.
    LRESULT DefaultUnseen(UINT msg, WPARAM w, LPARAM l);
    // Ends hover (releases a hover capture, repaints, clears the status text).
    void EndHover();
    bool HoverTimerRunning() const { return hoverTimerRunning_; }

    // The status ids WM_SETMESSAGESTRING last stored.
    UINT CurrentStatusId() const { return currentStatusId_; }
    UINT LastStatusId() const { return lastStatusId_; }

    CCoolBitmap& BackBuffer() { return backBuffer_; }
    // During Render: only `area` of the frame changed, so only it is copied
    // to the target (the rest of the target already shows the back buffer).
    void LimitPresentedArea(const RECT& area) {
        presented_ = area;
        presentLimited_ = true;
    }

    virtual HWND CoolHandle() const = 0;
    // The default processing of the framework class.
    virtual LRESULT CallDefault(UINT msg, WPARAM w, LPARAM l) = 0;

private:
    void TrackCaptureHover(WPARAM keys, LPARAM position);
    void TrackTimerHover();
    void PollHover();
    LRESULT OnSetMessageString(WPARAM w, LPARAM l);

    // Holds no DC: keeps msimg32.dll bound while any skinned window lives,
    // instead of loading and freeing it around every paint.
    CCoolDC binding_;
    CCoolBitmap backBuffer_;
    RECT presented_{};
    bool presentLimited_ = false;
    HoverMode hoverMode_ = HoverMode::None;
    UINT_PTR hoverTimer_ = 0;
    UINT hoverPeriod_ = kHoverPeriod;
    bool hoverTimerRunning_ = false;
    bool hover_ = false;
    bool statusOnHover_ = true;
    SchemeRole role_ = SchemeRole::Control;
    LRESULT schemeAnswer_ = 1;
    bool receivesStatusText_ = false;
    UINT currentStatusId_ = 0;
    UINT lastStatusId_ = 0;
};

template <class Base>
class CCoolWindow : public Base, public CCoolWindowCore {
public:
    using Base::Base;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        LRESULT result = 0;
        if (HandleCoolMessage(msg, w, l, result)) return result;
        return Base::WindowProc(msg, w, l);
    }
    LRESULT Default(UINT msg, WPARAM w, LPARAM l) override {
        if (HideDuringDefault(msg, w, l)) return DefaultUnseen(msg, w, l);
        return Base::Default(msg, w, l);
    }
    HWND CoolHandle() const final { return this->Handle(); }
    LRESULT CallDefault(UINT msg, WPARAM w, LPARAM l) final { return Base::Default(msg, w, l); }
};
