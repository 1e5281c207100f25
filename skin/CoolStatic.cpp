#include "skin/CoolStatic.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "skin/CoolChildClip.h"
#include "skin/CoolFace.h"
#include "skin/CoolLayer.h"

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

constexpr LONG kFrameType = 7;
constexpr LONG kDoubleFrame = 0x8000;

// The kinds drawn in a raised box with their text.
bool IsBoxType(LONG type) {
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

}  // namespace

CCoolStatic::CCoolStatic() {
    SetHoverMode(HoverMode::Capture);
    SetSchemeRole(SchemeRole::Container);
}

bool CCoolStatic::PaintsDirectly(LONG style) {
    const LONG type = style & SS_TYPEMASK;
    return (type >= SS_ICON && type <= SS_USERITEM) || (type >= SS_OWNERDRAW && type <= SS_ETCHEDFRAME);
}

bool CCoolStatic::AllocateBackBuffer(CCoolBitmap& buffer, HDC reference, int width, int height) {
    if (PaintsDirectly(::GetWindowLongA(Handle(), GWL_STYLE))) return false;
    return CCoolWindowCore::AllocateBackBuffer(buffer, reference, width, height);
}

void CCoolStatic::DropCache() {
    if (ownBoxes_) return;
    box_.Release();
    disabledBox_.Release();
}

void CCoolStatic::AdoptBoxImages(HBITMAP enabled, HBITMAP disabled) {
    box_.Release();
    disabledBox_.Release();
    ownBoxes_ = enabled != nullptr && box_.Attach(enabled);
    if (ownBoxes_ && disabled != nullptr) {
        disabledBox_.Attach(disabled);
    } else if (disabled != nullptr) {
        ::DeleteObject(disabled);  // ours now, though unused
    }
    if (Handle() != nullptr) Invalidate(true);
}

bool CCoolStatic::HideDuringDefault(UINT msg, WPARAM, LPARAM) {
    return msg == WM_SIZE || msg == WM_ENABLE || msg == WM_SETTEXT;
}

void CCoolStatic::Redraw() {
    HWND window = Handle();
    HWND parent = Parent();
    if (parent != nullptr && (::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) {
        RECT area = WindowRect();
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
        ::InvalidateRect(parent, &area, TRUE);
    }
    ::InvalidateRect(window, nullptr, TRUE);
}

LRESULT CCoolStatic::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_PAINT:
        // A group's children paint themselves: its box goes round them.
        if (w == 0 && ::GetWindow(Handle(), GW_CHILD) != nullptr) {
            CCoolPaintDC paint(Handle());
            if (paint.IsValid()) {
                ExcludeChildWindows(paint.Handle(), Handle());
                PaintThrough(paint.Handle(), &paint.PaintRect());
            }
            return 0;
        }
        break;
    case WM_MOUSEMOVE: {
        // Hover first (it may take the capture), then the scrolling.
        const LRESULT result = CCoolWindow<fw::StaticControl>::WindowProc(msg, w, l);
        TrackScrolling(l);
        return result;
    }
    case WM_CAPTURECHANGED:
        // Someone else took the mouse: no move will tell the pointer left.
        if (reinterpret_cast<HWND>(l) != Handle()) StopScrolling();
        break;
    case WM_SETTEXT:
        // A frame shows its caption, but the system's static may keep no
        // text for the kinds it draws without one (Wine drops the message):
        // the window itself keeps it. The message comes in the window's own
        // character set: wide where the host process made the control a
        // Unicode one (the Control Panel, which runs the applet).
        if ((::GetWindowLongA(Handle(), GWL_STYLE) & SS_TYPEMASK) == kFrameType) {
            const LRESULT result = ::IsWindowUnicode(Handle()) ? ::DefWindowProcW(Handle(), msg, w, l)
                                                               : ::DefWindowProcA(Handle(), msg, w, l);
            Invalidate(true);
            return result;
        }
        [[fallthrough]];
    case WM_SIZE:
    case WM_ENABLE: {
        const LRESULT result = CCoolWindow<fw::StaticControl>::WindowProc(msg, w, l);
        Invalidate(true);
        return result;
    }
    case WM_DESTROY:
        if (scrolling_) KillTimer(kScrollTimer);
        scrolling_ = false;
        break;
    default:
        break;
    }
    return CCoolWindow<fw::StaticControl>::WindowProc(msg, w, l);
}

void CCoolStatic::TrackScrolling(LPARAM position) {
    if (!scrollable_) return;
    const RECT client = ClientRect();
    const POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    if (!::PtInRect(&client, at)) {
        StopScrolling();
        return;
    }
    if (!scrolling_) {
        if (SetTimer(kScrollTimer, kScrollPeriod) == 0) return;
        scrolling_ = true;
        if (::GetCapture() != Handle()) ::SetCapture(Handle());
    }
    // Below the middle the text moves up (its later lines come into view),
    // above it down; faster toward the edges.
    const int height = std::max<LONG>(Height(client), 1);
    speed_ = ((at.y - (client.top + client.bottom) / 2) * 8) / height;
}

void CCoolStatic::StopScrolling() {
    if (!scrolling_ && offset_ == 0) return;
    if (scrolling_) KillTimer(kScrollTimer);
    scrolling_ = false;
    offset_ = 0;
    speed_ = 0;
    if (::GetCapture() == Handle()) ::ReleaseCapture();
    Invalidate(true);
}

bool CCoolStatic::OnTimer(UINT_PTR id) {
    if (id != kScrollTimer || !scrolling_) return false;
    offset_ += speed_;
    Redraw();
    return true;
}

void CCoolStatic::DrawBox(CCoolDC& dc, const RECT& client, bool disabled) {
    // A derived class's boxes without a disabled one: the enabled one serves.
    const bool useDisabled = disabled && !(ownBoxes_ && disabledBox_.IsEmpty());
    CCoolBitmap& box = useDisabled ? disabledBox_ : box_;
    if (!ownBoxes_) {
        EnsureCoolLayer(box, dc.Handle(), Width(client), Height(client), [&](CCoolDC& layer) {
            if (useDisabled) {
                layer.FillSolidRect(client, Color(clrCtrlDark));
            } else {
                FillCoolFace(layer, client, *this, CentredFace(client, Color(clrCtrlDark), Color(clrCtrl)));
            }
            layer.Draw3dRect(client, Color(clrFaceLight), Color(clrFaceShadow));
        });
    }
    if (!box.Draw(dc, 0, 0)) dc.FillSolidRect(client, Color(useDisabled ? clrCtrlDark : clrCtrl));
}

void CCoolStatic::Render(CCoolDC& dc, const RECT& client) {
    const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE);
    const LONG type = style & SS_TYPEMASK;
    const bool disabled = (style & WS_DISABLED) != 0;
    const int width = Width(client), height = Height(client);
    HWND window = Handle();
    const HFONT font = own_.Font(window);
    auto selected = dc.Select(font != nullptr ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
    HDC hdc = dc.Handle();

    if (type == SS_BITMAP) {
        CCoolBorrowedBitmap picture(reinterpret_cast<HBITMAP>(own_.Call(window, STM_GETIMAGE, IMAGE_BITMAP, 0)));
        if (!picture.Get().IsEmpty()) picture.Get().DrawTransparent(dc, client.left, client.top, transparent_);
        return;
    }
    if (type == SS_ICON) {
        // The picture is all an icon static shows.
        if (HICON icon = reinterpret_cast<HICON>(own_.Call(window, STM_GETICON))) {
            ::DrawIconEx(hdc, client.left, client.top, icon, 0, 0, 0, nullptr, DI_NORMAL);
        }
        return;
    }

    // Measure: an empty text still gives the box and the frame a line height.
    const std::string text = own_.Text(window);
    const std::string measured = text.empty() ? std::string("X") : text;
    const DWORD extent = ::GetTabbedTextExtentA(hdc, measured.c_str(), static_cast<int>(measured.size()), 0, nullptr);
    const int lineHeight = HIWORD(extent);
    const int room = std::max(width - 4, 0);
    int textWidth = LOWORD(extent);
    UINT format = DT_EXPANDTABS;
    if (textWidth > room) format |= DT_WORDBREAK;
    if (style & SS_CENTERIMAGE) format |= DT_SINGLELINE | DT_VCENTER;
    int textHeight = lineHeight;
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        // The wrapped height as DrawText will lay the lines out.
        RECT wrapped{0, 0, room, 0};
        textHeight = ::DrawTextA(hdc, measured.c_str(), static_cast<int>(measured.size()), &wrapped,
                                 format | DT_CALCRECT);
    }
    scrollable_ = textHeight > height - 4;
    textWidth = std::min(textWidth, room);

    RECT area{};
    COLORREF ink;
    if (IsBoxType(type)) {
        DrawBox(dc, client, disabled);
        ink = Color(disabled ? clrCtrl : clrCtrlBright);
        switch (type) {
        case SS_LEFT:
            area = RECT{client.left + 2, 2, client.right - 2, height - 2};
            break;
        case SS_CENTER: {
            const int margin = (width - textWidth) / 2;
            area = RECT{margin - 1, 1, client.right - margin, height - 2};
            format |= DT_CENTER;
            break;
        }
        default:
            // Right-aligned, the whole measured text inside.
            area = RECT{client.right - textWidth - 2, 2, client.right - 2, height - 2};
            if (type == SS_RIGHT) {
                format |= DT_RIGHT;
            } else {
                format &= ~static_cast<UINT>(DT_WORDBREAK);
            }
            break;
        }
    } else if (type == kFrameType) {
        dc.Draw3dRect(client, Color(clrFaceShadow), Color(clrFaceLight));
        if (style & kDoubleFrame) {
            RECT inner = client;
            ::InflateRect(&inner, -1, -1);
            dc.Draw3dRect(inner, Color(clrFaceLight), Color(clrFaceShadow));
        }
        if (text.empty()) return;
        ink = Color(disabled ? clrTextDim : clrText);
        if (style & SS_RIGHTJUST) {
            area = RECT{client.right - textWidth - 5, 0, client.right - 2, height};
        } else if (style & SS_CENTERIMAGE) {
            area = RECT{(width - textWidth) / 2, 0, (width + textWidth) / 2, height};
        } else {
            area = RECT{2, 0, textWidth + 4, height};
        }
        ::OffsetRect(&area, 1, 0);
        format = (format & ~static_cast<UINT>(DT_VCENTER)) | DT_CENTER;
    } else {
        ink = Color(disabled ? clrTextDim : clrText);
        area = RECT{0, 0, textWidth, height - 4};
    }
    if (text.empty()) return;

    const bool emboss = HasStyle(COOL_EMBOSS);
    if (!scrollable_) {
        dc.DrawEmbossedText(text, area, format, ink, emboss, Color(clrFaceLight), Color(clrFaceShadow),
                            CCoolDC::Emboss::Engraved);
        return;
    }
    // Scrolled: the whole text, moved up by the offset and clipped to its area.
    RECT whole = area;
    const int fullHeight =
        ::DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &whole, format | DT_CALCRECT);
    // Past either end it comes back in from the other side.
    if (offset_ > fullHeight) offset_ = -height;
    if (offset_ < -height) offset_ = fullHeight;
    RECT shifted{area.left, area.top - offset_, area.right, area.top - offset_ + fullHeight};
    fw::ScopedSaveDC clip(hdc);
    ::IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    dc.DrawEmbossedText(text, shifted, format, ink, emboss, Color(clrFaceLight), Color(clrFaceShadow),
                        CCoolDC::Emboss::Engraved);
}
