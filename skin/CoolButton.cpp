/*
 * Draws every kind of system button window with the skin and leaves its behaviour to the system's
 * procedure. WindowProc tracks focus and repaints after state messages. OnBeforePaint drops the
 * cached images when the style or font changes. Render draws the background first and then picks a
 * drawing step by button type. Push faces and check or radio boxes are painted once into raised_
 * or pressed_ through EnsureImage and composited on each paint, with the focus frame, bitmap and
 * caption drawn on top. CCoolColorButton adds a colour swatch to the push face and opens the
 * colour dialog on a click.
 */
#include "skin/CoolButton.h"

#include <commdlg.h>

#include <string>

#include "framework/CommonDialogs.h"
#include "framework/Gdi.h"
#include "framework/ResourceChain.h"
#include "skin/CoolFace.h"
#include "skin/CoolLayer.h"

namespace {

// Width and height of a rectangle; for an inverted rectangle they come out negative, and callers
// test for that where it matters.
LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Shrinks all four sides by `by`, so {0,0,20,10} inset by 3 gives {3,3,17,7}.
RECT Inset(RECT r, int by) {
    ::InflateRect(&r, -by, -by);
    return r;
}

// A bitmap resource of the program as a device-dependent bitmap: a
// monochrome one then takes the DC's colours when drawn.
HBITMAP LoadProgramBitmap(UINT id) {
    // The resource chain names the module that holds the bitmap, so that a null module yields null
    // rather than a bitmap from the wrong place.
    HMODULE module = fw::Resources().FindModule(MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_BITMAP));
    return module != nullptr ? ::LoadBitmapA(module, MAKEINTRESOURCEA(id)) : nullptr;
}

}  // namespace

// The constructor puts hover tracking in timer mode, with kHoverTimer as the timer id.
CCoolButton::CCoolButton() { SetHoverMode(HoverMode::Timer, kHoverTimer); }

BOOL CCoolButton::SetBitmaps(UINT normal, UINT pressed, UINT focus, UINT disabled, UINT hover, BOOL resize) {
    // Every state bitmap is released first, so a failed call leaves no mix of old and new bitmaps.
    for (CCoolBitmap& state : states_) state.Release();
    auto load = [](CCoolBitmap& target, UINT id) {
        HBITMAP bitmap = LoadProgramBitmap(id);
        return bitmap != nullptr && target.Attach(bitmap);
    };
    // A zero or unloadable normal bitmap returns FALSE at once, with all states already empty.
    if (normal == 0 || !load(states_[kStateNormal], normal)) return FALSE;
    const UINT optional[] = {pressed, focus, disabled, hover};
    BOOL all = TRUE;
    // The optional ids map to kStatePressed + i, so their order must match the enum: pressed,
    // focus, disabled, hover.
    for (int i = 0; i < 4; ++i) {
        if (optional[i] != 0 && !load(states_[kStatePressed + i], optional[i])) all = FALSE;
    }
    // Resizing and repainting need a window; before creation only the bitmaps are stored.
    if (resize && Handle() != nullptr) {
        ::SetWindowPos(Handle(), nullptr, 0, 0, states_[kStateNormal].GetWidth(), states_[kStateNormal].GetHeight(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (Handle() != nullptr) Invalidate(true);
    return all;
}

// Down covers a pushed state or BST_CHECKED; an indeterminate check box does not count as down
// here.
bool CCoolButton::IsDown() {
    return (own_.Call(Handle(), BM_GETSTATE) & BST_PUSHED) != 0 || own_.Call(Handle(), BM_GETCHECK) == BST_CHECKED;
}

void CCoolButton::Redraw() {
    HWND window = Handle();
    if (window == nullptr) return;
    HWND parent = Parent();
    // Only a transparent window shows its parent through it. The window rectangle (screen
    // coordinates, two points) is mapped into the parent's client space so the parent repaints
    // what lies behind first.
    if (parent != nullptr && (::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) {
        RECT area = WindowRect();
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
        ::InvalidateRect(parent, &area, TRUE);
    }
    ::InvalidateRect(window, nullptr, TRUE);
}

void CCoolButton::DropCache() {
    pressed_.Release();
    raised_.Release();
    background_.Release();
}

void CCoolButton::OnBeforePaint() {
    // The images depend on the kind of button, its alignment, its enabled
    // state and its font; visibility is no part of the look.
    const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE) & ~WS_VISIBLE;
    const HFONT font = own_.Font(Handle());
    // cachedStyle_ starts at -1 and cachedFont_ at null, so the first paint normally invalidates;
    // after that only a real change does.
    if (style == cachedStyle_ && font == cachedFont_) return;
    InvalidateCache();
    cachedStyle_ = style;
    cachedFont_ = font;
}

void CCoolButton::OnHoverChanged(bool) { Redraw(); }

// True for the messages after which the system's own button would paint its look; WindowProc
// follows most of them with a Redraw.
bool CCoolButton::HideDuringDefault(UINT msg, WPARAM, LPARAM) {
    switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case WM_UPDATEUISTATE:  // the system's button repaints its focus cue here
        return true;
    default:
        return false;
    }
}

bool CCoolButton::AllocateBackBuffer(CCoolBitmap& buffer, HDC reference, int width, int height) {
    // Only group boxes skip the back buffer; every other kind uses the base class's buffer.
    if ((::GetWindowLongA(Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) return false;
    return CCoolWindowCore::AllocateBackBuffer(buffer, reference, width, height);
}

LRESULT CCoolButton::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // focus_ is set before the base procedure runs, and the hover ends because the focus frame
        // and text colours take over.
        focus_ = msg == WM_SETFOCUS;
        EndHover();
        Redraw();
        break;
    case WM_ENABLE:
        // The enabled state picks the box colours in DrawBoxButton, so the cached images are
        // stale.
        InvalidateCache();
        [[fallthrough]];
    case WM_SETTEXT:
    case BM_SETCHECK:
    case BM_SETSTATE: {
        // The base procedure runs first, so the redraw reads the new check, state or text.
        const LRESULT result = CCoolWindow<fw::Button>::WindowProc(msg, w, l);
        Redraw();
        return result;
    }
    case WM_CONTEXTMENU: {
        const LRESULT result = CCoolWindow<fw::Button>::WindowProc(msg, w, l);
        EndHover();  // the menu takes the mouse: the hover and its status text end
        return result;
    }
    default:
        break;
    }
    return CCoolWindow<fw::Button>::WindowProc(msg, w, l);
}

bool CCoolButton::EnsureImage(CCoolBitmap& image, CCoolDC& reference, const RECT& client, const Painter& paint) {
    // The layer has the client's size, and the painter gets the client rectangle, so it draws in
    // layer coordinates that match the client's.
    return EnsureCoolLayer(image, reference.Handle(), Width(client), Height(client),
                           [&](CCoolDC& layer) { paint(layer, client); });
}

void CCoolButton::Composite(CCoolDC& dc, CCoolBitmap& image) {
    // Only the low byte of the opacity is used; an opaque value of 255 takes the plain copy even
    // under COOL_TRANSLUCENT.
    const int opacity = GetOpacity() & 0xFF;
    if (HasStyle(COOL_TRANSLUCENT) && opacity != 255) {
        image.DrawBlended(dc, static_cast<BYTE>(opacity), 0, 0);
    } else {
        image.Draw(dc, 0, 0);
    }
}

POINT CCoolButton::PressedLight(const RECT& client) const {
    const POINT centre = CoolCentre(client), light = LightPoint();
    // The light point is subtracted from the centre: a centre of (50,12) and a light point of
    // (10,4) give (40,8).
    return POINT{centre.x - light.x, centre.y - light.y};
}

void CCoolButton::DrawBackground(CCoolDC& dc, const RECT& client, LONG style) {
    const LONG type = style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) return;
    // A flat push button has no face of its own: what lies behind it is its face.
    const bool flatPush = (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) && (style & BS_FLAT);
    // Only bitmap, translucent and flat push buttons need what is behind them; all other buttons
    // paint their whole face.
    if (!(style & BS_BITMAP) && !HasStyle(COOL_TRANSLUCENT) && !flatPush) return;
    // An opacity of -1 or fetching turned off means nothing is taken from behind the button.
    if (GetOpacity() == -1 || !fetchBackground_) {
        // Nothing may be fetched: a flat face, so that no earlier frame shows through.
        if (flatPush) dc.FillSolidRect(client, Color(clrFace));
        return;
    }
    HWND window = Handle();
    // background_ is filled once and reused until DropCache releases it, so later frames show the
    // background as it was then.
    const bool made = EnsureImage(background_, dc, client, [window](CCoolDC& layer, const RECT& area) {
        HWND parent = ::GetParent(window);
        // PaintParentBackground is tried only when the parent clips its children; when it fails or
        // is not tried, the screen copy below is used.
        if (parent != nullptr && (::GetWindowLongA(parent, GWL_STYLE) & WS_CLIPCHILDREN) &&
            PaintParentBackground(window, layer)) {
            return;
        }
        // Otherwise what the screen shows there now.
        fw::WindowDC screen(window);
        if (screen.Get() != nullptr) {
            ::BitBlt(layer.Handle(), 0, 0, Width(area), Height(area), screen.Get(), 0, 0, SRCCOPY);
        }
    });
    // When the layer could not be made, nothing is drawn and the face step draws over whatever the
    // buffer holds.
    if (made) background_.Draw(dc, 0, 0);
}

void CCoolButton::Render(CCoolDC& dc, const RECT& client) {
    const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE);
    DrawBackground(dc, client, style);
    const HFONT font = own_.Font(Handle());
    // The system font is used when the button has no font, so text measuring in BoxRect and
    // DrawButtonText always has a font selected.
    auto selected = dc.Select(font != nullptr ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        DrawPushButton(dc);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        if (style & BS_PUSHLIKE) {
            DrawPushLike(dc);
        } else {
            DrawCheckBox(dc);
        }
        break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        if (style & BS_PUSHLIKE) {
            DrawPushLike(dc);
        } else {
            DrawRadioButton(dc);
        }
        break;
    case BS_GROUPBOX:
        DrawGroupBox(dc);
        break;
    // Other types, owner-drawn ones among them, get only the background.
    default:
        break;
    }
}

void CCoolButton::DrawPushFace(CCoolDC& dc, const std::function<void(CCoolDC&, const RECT&)>& decorate,
                               bool frameWithoutFocus) {
    const RECT client = ClientRect();
    const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE);
    const bool down = IsDown();
    // A flat button gets no face and no frames, only its bitmap and caption over the background.
    if (!(style & BS_FLAT)) {
        // A push-like check box or radio button shows its pressed state in the meter colour.
        const LONG type = style & BS_TYPEMASK;
        const bool pushLike = type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON;
        const COLORREF pressedFace = Color(pushLike ? clrMeterHigh : clrFace);
        const COLORREF light = Color(clrFaceLight), shadow = Color(clrFaceShadow);
        // The image is chosen by the down state, so pressing switches between two cached images
        // rather than repainting.
        CCoolBitmap& image = down ? pressed_ : raised_;
        const bool made = EnsureImage(image, dc, client, [&](CCoolDC& layer, const RECT& area) {
            if (down) {
                // Pressed: the face lit from PressedLight, two sunken rings and a raised third
                // ring inside them.
                FillCoolFace(layer, area, *this, CoolFaceLook{shadow, pressedFace, PressedLight(area), pressedFace});
                layer.Draw3dRect(area, shadow, light);
                layer.Draw3dRect(Inset(area, 1), shadow, light);
                layer.Draw3dRect(Inset(area, 2), light, shadow);
            } else {
                // Raised: the scheme's face with two raised rings.
                FillCoolFace(layer, area, *this, SchemeFace(*this, shadow, Color(clrFace)));
                layer.Draw3dRect(Inset(area, 1), light, shadow);
                layer.Draw3dRect(area, light, shadow);
            }
            if (decorate) decorate(layer, area);
        });
        if (made) Composite(dc, image);
        // The focus frame is drawn over the composited image each paint, so focus changes never
        // touch the cache; its colours swap when down.
        if (focus_) {
            const COLORREF ctrl = Color(clrCtrl), bright = Color(clrCtrlBright);
            dc.Draw3dRect(client, down ? ctrl : bright, down ? bright : ctrl);
        } else if (frameWithoutFocus) {
            dc.Draw3dRect(client, down ? shadow : light, down ? light : shadow);
        }
    }
    if (style & BS_BITMAP) DrawBitmap(dc);
    DrawButtonText(dc, client, style);
}

void CCoolButton::DrawPushButton(CCoolDC& dc) { DrawPushFace(dc, nullptr, false); }

void CCoolButton::DrawPushLike(CCoolDC& dc) { DrawPushFace(dc, nullptr, false); }

RECT CCoolButton::BoxRect(CCoolDC& dc, const RECT& client, LONG style) const {
    SIZE letter{};
    ::GetTextExtentPoint32A(dc.Handle(), "X", 1, &letter);
    // The box is square, with the side set to the height of an "X" in the current font.
    const LONG side = letter.cy;
    LONG top;
    switch (style & BS_VCENTER) {
    case BS_TOP:
        top = client.top + 1;
        break;
    case BS_BOTTOM:
        top = client.bottom - side - 1;
        break;
    default:
        // The default case covers no vertical bits and BS_VCENTER (both bits): with a side of 16
        // and a client of top 0 and height 24, top = 4, so the box is {left+1, 4, left+17, 20}.
        top = client.top + (Height(client) - side) / 2;
        break;
    }
    return RECT{client.left + 1, top, client.left + 1 + side, top + side};
}

void CCoolButton::DrawBoxButton(CCoolDC& dc, bool cross) {
    const RECT client = ClientRect();
    const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE);
    // Any state other than unchecked, indeterminate included, counts as checked and uses pressed_.
    const bool checked = own_.Call(Handle(), BM_GETCHECK) != BST_UNCHECKED;
    const bool disabled = (style & WS_DISABLED) != 0;
    const COLORREF base = Color(disabled ? clrFace : clrCtrl);
    const COLORREF bright = Color(disabled ? clrFaceLight : clrCtrlBright);
    const COLORREF dark = Color(disabled ? clrFaceShadow : clrCtrlDark);
    const COLORREF light = Color(clrFaceLight), shadow = Color(clrFaceShadow);
    const RECT box = BoxRect(dc, client, style);

    CCoolBitmap& image = checked ? pressed_ : raised_;
    const bool made = EnsureImage(image, dc, client, [&](CCoolDC& layer, const RECT& area) {
        FillCoolFace(layer, area, *this, SchemeFace(*this, shadow, light));
        const RECT inside = Inset(box, 1);
        // Unchecked: a raised box, its inside in the control colour with a
        // dark X; checked: a sunken box, bright inside, the X in the control colour.
        const COLORREF fill = checked ? bright : base;
        const COLORREF edge = checked ? base : dark;
        layer.Draw3dRect(box, checked ? shadow : light, checked ? light : shadow);
        // The inside is filled only when the box is at least 3 pixels on a side, so a tiny font
        // cannot make an inverted rectangle.
        if (inside.right > inside.left && inside.bottom > inside.top) {
            FillCoolFace(layer, inside, *this, CoolFaceLook{edge, fill, CoolCentre(box), fill});
        }
        if (cross) {
            const RECT x = Inset(box, 2);
            fw::Pen pen = fw::MakePen(PS_SOLID, 2, checked ? base : dark);
            auto selected = layer.Select(pen.Get());
            ::MoveToEx(layer.Handle(), x.left, x.top, nullptr);
            ::LineTo(layer.Handle(), x.right, x.bottom);
            ::MoveToEx(layer.Handle(), x.right - 1, x.top, nullptr);
            ::LineTo(layer.Handle(), x.left - 1, x.bottom);
        }
        // The outer raised frame is drawn last, over the scheme face.
        layer.Draw3dRect(area, light, shadow);
    });
    if (made) Composite(dc, image);
    if (focus_) {
        dc.Draw3dRect(client, Color(clrCtrlBright), Color(clrCtrl));
    } else {
        dc.Draw3dRect(client, light, shadow);
    }
    if (style & BS_BITMAP) DrawBitmap(dc);
    // The caption starts one pixel right of the box.
    DrawButtonText(dc, RECT{box.right + 1, client.top, client.right, client.bottom}, style);
}

void CCoolButton::DrawCheckBox(CCoolDC& dc) { DrawBoxButton(dc, true); }

void CCoolButton::DrawRadioButton(CCoolDC& dc) { DrawBoxButton(dc, false); }

void CCoolButton::DrawGroupBox(CCoolDC& dc) {
    const RECT client = ClientRect();
    const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE);
    // The group box draws a sunken outline; a flat one adds a raised ring inside it.
    dc.Draw3dRect(client, Color(clrFaceShadow), Color(clrFaceLight));
    if (style & BS_FLAT) dc.Draw3dRect(Inset(client, 1), Color(clrFaceLight), Color(clrFaceShadow));
    const COLORREF caption = Color(clrFaceShadow);
    // The vertical bits are cleared before BS_TOP is set, so the caption always sits at the top
    // whatever the style says.
    DrawButtonText(dc, client, (style & ~BS_VCENTER) | BS_TOP, &caption);
}

void CCoolButton::DrawBitmap(CCoolDC& dc) {
    const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE);
    // The button's own image is only borrowed for the call.
    CCoolBorrowedBitmap own(
        drawOwnImage_ ? reinterpret_cast<HBITMAP>(own_.Call(Handle(), BM_GETIMAGE, IMAGE_BITMAP, 0)) : nullptr);
    CCoolBitmap* image = nullptr;
    // The button's own image wins. Otherwise the state bitmaps are tried in order pressed, focus,
    // disabled, hover, and the first one whose state holds and that is loaded is used.
    if (!own.Get().IsEmpty()) {
        image = &own.Get();
    } else {
        // The first loaded choice of the state, the normal one last.
        const bool candidates[] = {IsDown(), focus_, (style & WS_DISABLED) != 0, IsHovering()};
        const StateBitmap states[] = {kStatePressed, kStateFocus, kStateDisabled, kStateHover};
        for (int i = 0; i < 4 && image == nullptr; ++i) {
            if (candidates[i] && !states_[states[i]].IsEmpty()) image = &states_[states[i]];
        }
        if (image == nullptr && !states_[kStateNormal].IsEmpty()) image = &states_[kStateNormal];
    }
    if (image == nullptr) return;
    const RECT client = ClientRect();
    const int width = image->GetWidth(), height = image->GetHeight();
    // The image is centred: a client 80 wide and an image 32 wide give x = 24; a larger image gets
    // a negative offset and is clipped.
    const int x = client.left + (Width(client) - width) / 2, y = client.top + (Height(client) - height) / 2;
    if (image->GetBitsPixel() != 1) {
        // Colour bitmaps are drawn with transparent_ as the key colour.
        image->DrawTransparent(dc, x, y, transparent_);
        return;
    }
    // A stencil in the state's text colour: its white pixels take the colour,
    // its black ones leave what is there.
    const COLORREF colour = (style & WS_DISABLED) ? Color(clrTextDim)
                            : (IsHovering() || focus_) ? Color(clrTextLight)
                                                       : Color(clrText);
    HDC hdc = dc.Handle();
    // In a monochrome blit, white pixels take the background colour and black ones the text
    // colour. The first SRCAND pass blacks out the destination under white pixels and leaves the
    // rest.
    const COLORREF oldBack = ::SetBkColor(hdc, RGB(0, 0, 0));
    const COLORREF oldText = ::SetTextColor(hdc, RGB(255, 255, 255));
    image->Draw(dc, x, y, width, height, 0, 0, width, height, SRCAND);
    ::SetBkColor(hdc, colour);
    ::SetTextColor(hdc, RGB(0, 0, 0));
    image->Draw(dc, x, y, width, height, 0, 0, width, height, SRCPAINT);
    ::SetBkColor(hdc, oldBack);
    ::SetTextColor(hdc, oldText);
}

void CCoolButton::DrawButtonText(CCoolDC& dc, const RECT& rect, LONG style, const COLORREF* colour) {
    const std::string text = own_.Text(Handle());
    if (text.empty()) return;
    const bool multiline = (style & BS_MULTILINE) != 0;
    UINT format = multiline ? DT_WORDBREAK : DT_SINGLELINE;
    // BS_VCENTER is both bits, so the default covers centred and unset; top alignment adds nothing
    // because DT_TOP is zero.
    switch (style & BS_VCENTER) {
    case BS_TOP:
        break;
    case BS_BOTTOM:
        format |= DT_BOTTOM;
        break;
    default:
        format |= DT_VCENTER;
        break;
    }
    RECT area = rect;
    const LONG type = style & BS_TYPEMASK;
    switch (style & BS_CENTER) {
    case BS_RIGHT:
        format |= DT_RIGHT;
        break;
    case BS_LEFT:
        break;
    case BS_CENTER:
        format |= DT_CENTER;
        break;
    // With no horizontal bits, push and push-like buttons centre their text. A multi-line check
    // box indents its text by 5 more pixels.
    default: {
        const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
        const bool box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                         type == BS_AUTORADIOBUTTON;
        if (push || (box && (style & BS_PUSHLIKE))) {
            format |= DT_CENTER;
        } else if (multiline && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)) {
            area.left += 5;
        }
        break;
    }
    }
    // Every caption keeps 4 pixels from the sides and 1 from top and bottom.
    area.left += 4;
    area.right -= 4;
    area.top += 1;
    area.bottom -= 1;
    if (multiline) {
        // DrawText places only single lines vertically: the block is measured
        // and moved by hand.
        RECT measured = area;
        ::DrawTextA(dc.Handle(), text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
        // With an area 40 high and a measured block 30 high, centring moves the top down by 5 and
        // sets the bottom 30 below it; a taller block keeps the full area.
        const LONG height = Height(measured);
        if (format & DT_BOTTOM) {
            area.top = area.bottom - height;
        } else if ((format & DT_VCENTER) && height < Height(area)) {
            area.top += (Height(area) - height) / 2;
            area.bottom = area.top + height;
        }
    }
    const LONG windowStyle = ::GetWindowLongA(Handle(), GWL_STYLE);
    // An explicit colour wins. After that, disabled gives the dim text colour, hovering the light
    // one, and otherwise the normal text colour is used.
    const COLORREF ink = colour != nullptr            ? *colour
                         : (windowStyle & WS_DISABLED) ? Color(clrTextDim)
                         : IsHovering()                ? Color(clrTextLight)
                                                       : Color(clrText);
    dc.DrawEmbossedText(text, area, format, ink, HasStyle(COOL_EMBOSS), Color(clrFaceLight), Color(clrFaceShadow),
                        CCoolDC::Emboss::Raised);
}

// The colour button.

CCoolColorButton::CCoolColorButton() : colour_(Color(clrFace)) {}

void CCoolColorButton::SetColorValue(COLORREF colour) {
    colour_ = colour;
    // The swatch is painted into the cached face images, so they must be made again with the new
    // colour.
    InvalidateCache();
    if (Handle() != nullptr) Invalidate(true);
}

void CCoolColorButton::DrawPushButton(CCoolDC& dc) {
    const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE);
    const COLORREF colour = colour_;
    DrawPushFace(
        dc,
        [this, style, colour](CCoolDC& layer, const RECT& client) {
            RECT swatch = client;
            switch (style & BS_CENTER) {
            case BS_RIGHT:  // the caption on the right, the swatch on the left
                // The swatch is a square as wide as the client is high, at the side the caption
                // leaves free. With BS_RIGHT and a 100×24 client, it is {0,0,24,24} and becomes
                // {3,3,21,21} after the inset.
                swatch.right = swatch.left + Height(client);
                break;
            case BS_LEFT:
                swatch.left = swatch.right - Height(client);
                break;
            default:
                break;
            }
            swatch = Inset(swatch, 3);
            // A client at most 6 pixels high or wide leaves no swatch.
            if (swatch.right <= swatch.left || swatch.bottom <= swatch.top) return;
            FillCoolFace(layer, swatch, *this,
                         CoolFaceLook{ScaleColor(colour, 0.75), ScaleColor(colour, 1.5), CoolCentre(swatch), colour});
            layer.Draw3dRect(swatch, Color(clrFaceShadow), Color(clrFaceLight));
        },
        true);
}

bool CCoolColorButton::OnReflected(UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
    // Only a click opens the dialog; every other reflected message goes to the base class.
    if (msg != WM_COMMAND || HIWORD(w) != BN_CLICKED) return CCoolButton::OnReflected(msg, w, l, result);
    COLORREF chosen = colour_;
    // The dialog is owned by the top-level window, so it is modal over the whole dialog or frame,
    // not just the button.
    HWND owner = ::GetAncestor(Handle(), GA_ROOT);
    if (!fw::ShowColorDialog(owner, chosen, CC_RGBINIT | CC_FULLOPEN)) return true;  // cancelled: nobody hears of it
    SetColorValue(chosen);
    return false;  // the parent sees the click as well
}
