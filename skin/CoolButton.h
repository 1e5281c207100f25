#pragma once
// The skin's button: every kind of "Button" window (push button, check box,
// radio button, push-like check box or radio button, group box) keeps the
// system's behaviour and is drawn by the skin from cached raised and pressed
// images, with frames lit by the focus, text lit by the mouse and optional
// state bitmaps.
//
// CCoolColorButton shows a colour swatch and lets the user pick a new colour
// with the system's colour dialog when clicked.
#include <windows.h>

#include <functional>

#include "framework/Button.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolClassProcedure.h"
#include "skin/CoolWindow.h"

class CCoolButton : public CCoolWindow<fw::Button> {
public:
    enum StateBitmap { kStateNormal, kStatePressed, kStateFocus, kStateDisabled, kStateHover, kStateCount };
    static constexpr UINT_PTR kHoverTimer = 676;

    CCoolButton();

    // Loads the state bitmaps from the program's resources (0: none). False at
    // once when the normal one fails; otherwise false when an optional one
    // failed. With resize the button takes the normal bitmap's size.
    BOOL SetBitmaps(UINT normal, UINT pressed = 0, UINT focus = 0, UINT disabled = 0, UINT hover = 0,
                    BOOL resize = FALSE);
    // The colour key of the coloured state bitmaps.
    COLORREF GetTransparentColor() const { return transparent_; }
    void SetTransparentColor(COLORREF colour) { transparent_ = colour; }

    bool HasFocus() const { return focus_; }

    // Options, on by default; the applet's buttons turn both off.
    // Whether a translucent, flat or bitmap button fetches what lies behind
    // it (off: a flat push button shows a flat face, the others nothing).
    void SetFetchesParentBackground(bool fetch) { fetchBackground_ = fetch; }
    bool FetchesParentBackground() const { return fetchBackground_; }
    // Whether the button's own image (BM_SETIMAGE) is drawn before the state bitmaps.
    void SetDrawsOwnImage(bool draw) { drawOwnImage_ = draw; }
    bool DrawsOwnImage() const { return drawOwnImage_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

    void Render(CCoolDC& dc, const RECT& client) override;
    void OnBeforePaint() override;
    void DropCache() override;
    void OnHoverChanged(bool hovering) override;
    bool HideDuringDefault(UINT msg, WPARAM w, LPARAM l) override;
    // A group box draws its frame and caption straight onto the target, so
    // that its parent shows inside it.
    bool AllocateBackBuffer(CCoolBitmap& buffer, HDC reference, int width, int height) override;

    // The drawing steps, each into the back buffer.
    virtual void DrawBitmap(CCoolDC& dc);
    virtual void DrawPushButton(CCoolDC& dc);
    virtual void DrawRadioButton(CCoolDC& dc);
    virtual void DrawCheckBox(CCoolDC& dc);
    virtual void DrawPushLike(CCoolDC& dc);
    virtual void DrawGroupBox(CCoolDC& dc);
    // The caption in `rect` by the alignment bits of `style`; in `colour`
    // when given, else in the colour of the button's state.
    virtual void DrawButtonText(CCoolDC& dc, const RECT& rect, LONG style, const COLORREF* colour = nullptr);

    // Pushed, or checked.
    bool IsDown();
    // Reads of the button's own state during a paint.
    CCoolClassProcedure& Own() { return own_; }
    // Redraws the button, and with WS_EX_TRANSPARENT its parent's area under it.
    void Redraw();
    // A push button's face: the cached image of the state (made with
    // `decorate` drawn over it when first needed), then the focus frame, the
    // bitmap and the caption. `frameWithoutFocus` also frames an unfocused button.
    void DrawPushFace(CCoolDC& dc, const std::function<void(CCoolDC&, const RECT&)>& decorate,
                      bool frameWithoutFocus);

private:
    using Painter = std::function<void(CCoolDC&, const RECT&)>;
    // Makes `image` (client size) with `paint` when it is empty; false when
    // it cannot be had.
    bool EnsureImage(CCoolBitmap& image, CCoolDC& reference, const RECT& client, const Painter& paint);
    // The image onto dc, blended at the opacity when the scheme is translucent.
    void Composite(CCoolDC& dc, CCoolBitmap& image);
    // What lies behind the button, taken once per cache lifetime.
    void DrawBackground(CCoolDC& dc, const RECT& client, LONG style);
    POINT PressedLight(const RECT& client) const;
    // The check box's or radio button's box; `cross` draws the X.
    void DrawBoxButton(CCoolDC& dc, bool cross);
    RECT BoxRect(CCoolDC& dc, const RECT& client, LONG style) const;

    CCoolClassProcedure own_;
    COLORREF transparent_ = RGB(255, 0, 255);
    CCoolBitmap states_[kStateCount];
    bool focus_ = false;
    bool fetchBackground_ = true;
    bool drawOwnImage_ = true;
    CCoolBitmap pressed_;
    CCoolBitmap raised_;
    CCoolBitmap background_;
    LONG cachedStyle_ = -1;
    HFONT cachedFont_ = nullptr;
};

class CCoolColorButton : public CCoolButton {
public:
    CCoolColorButton();

    // Stores the colour and repaints the swatch.
    void SetColorValue(COLORREF colour);
    COLORREF GetColorValue() const { return colour_; }

protected:
    void DrawPushButton(CCoolDC& dc) override;
    // The click: the colour dialog; OK takes its colour and lets the parent
    // see the click, Cancel keeps both.
    bool OnReflected(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

private:
    COLORREF colour_;
};
