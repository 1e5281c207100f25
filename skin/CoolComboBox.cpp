/*
 * Draws a combo box's closed face with the skin: a cached normal or pressed image of border rings
 * and drop button, then the focus ring, then the current item. Render draws the item as text, or
 * through WM_DRAWITEM to the parent for owner-drawn boxes. WindowProc tracks focus and the mouse
 * button, answers colour requests from the edit field and list, and paints around the edit field
 * so it is never painted over. DropCache releases both images, so MakeImage builds them again on
 * the next paint.
 */
#include "skin/CoolComboBox.h"

#include <algorithm>
#include <string>

#include "skin/CoolChildClip.h"
#include "skin/CoolFace.h"
#include "skin/CoolLayer.h"

namespace {

RECT Inset(RECT r, int by) {
    ::InflateRect(&r, -by, -by);
    return r;
}

// The thicker of the two edge metrics, so the border rings are square on all sides.
int EdgeDepth() { return std::max(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE)); }

}  // namespace

CCoolComboBox::CCoolComboBox() { SetHoverMode(HoverMode::Timer, kHoverTimer); }

void CCoolComboBox::DropCache() {
    normal_.Release();
    pressedImage_.Release();
}

// Focus and selection messages repaint the closed box; a selection change arrives from the list as
// WM_COMMAND with LBN_SELCHANGE.
bool CCoolComboBox::HideDuringDefault(UINT msg, WPARAM w, LPARAM) {
    switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CB_SELECTSTRING:
    case CB_SETCURSEL:
        return true;
    case WM_COMMAND:
        return HIWORD(w) == LBN_SELCHANGE;  // the list's new selection shown in the closed box
    default:
        return false;
    }
}

HBRUSH CCoolComboBox::ListBrush() {
    const COLORREF face = Color(clrFace);
    // The brush is made again only when the face colour changes, so one brush serves every colour
    // request until the scheme changes.
    if (!listBrush_ || listColour_ != face) {
        listBrush_ = fw::MakeSolidBrush(face);
        listColour_ = face;
    }
    return listBrush_.Get();
}

LRESULT CCoolComboBox::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    using Base = CCoolWindow<fw::ComboBox>;
    switch (msg) {
    case WM_NCPAINT:
        return 0;  // no border of the system's
    case WM_PAINT:
        // The edit field paints itself: the face goes round it, not over it.
        if (w == 0 && EditField() != nullptr) {
            CCoolPaintDC paint(Handle());
            if (paint.IsValid()) {
                ExcludeChildWindows(paint.Handle(), Handle());
                PaintThrough(paint.Handle(), &paint.PaintRect());
            }
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // The pressed flag picks the pressed image on the next paint; Invalidate(false) does not
        // erase first.
        pressed_ = msg == WM_LBUTTONDOWN;
        Invalidate(false);
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        // The edit field is a child, but the drop-down list is no child of
        // anybody's: both ask the combo box itself, which answers here
        // instead of passing the question on to its parent.
        HDC dc = reinterpret_cast<HDC>(w);
        ::SetTextColor(dc, Color(clrText));
        ::SetBkColor(dc, Color(clrFace));
        return reinterpret_cast<LRESULT>(ListBrush());
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        focus_ = msg == WM_SETFOCUS;
        const LRESULT result = Base::WindowProc(msg, w, l);
        Invalidate(true);
        return result;
    }
    case WM_COMMAND:
    case CB_SELECTSTRING:
    case CB_SETCURSEL: {
        const LRESULT result = Base::WindowProc(msg, w, l);
        // Only a selection change among the commands calls for a repaint; other notifications pass
        // through untouched.
        if (msg != WM_COMMAND || HIWORD(w) == LBN_SELCHANGE) Invalidate(true);
        return result;
    }
    default:
        break;
    }
    return Base::WindowProc(msg, w, l);
}

HWND CCoolComboBox::EditField() {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // A combo box without a separate edit field reports itself as its item window; that case, or a
    // failed query, yields null.
    if (!own_.Call(Handle(), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) || info.hwndItem == Handle()) {
        return nullptr;
    }
    return info.hwndItem;
}

RECT CCoolComboBox::DropButton(const RECT& client) const {
    const RECT inner = Inset(client, 1 + EdgeDepth());
    // The drop button is one thumb width wide at the right of the inner area, clamped so it never
    // starts left of the inner area. A client 0..120 with edge 2 gives inner 3..117; a thumb of 17
    // then gives 100..117.
    return RECT{std::max(inner.left, inner.right - ::GetSystemMetrics(SM_CXHTHUMB)), inner.top, inner.right,
                inner.bottom};
}

void CCoolComboBox::MakeImage(CCoolBitmap& image, CCoolDC& reference, const RECT& client, bool pressed) {
    EnsureCoolLayer(image, reference.Handle(), client.right - client.left, client.bottom - client.top,
                    [&](CCoolDC& layer) {
        const COLORREF light = Color(clrFaceLight), shadow = Color(clrFaceShadow);
        FillCoolFace(layer, client, *this, SchemeFace(*this, shadow, light));
        // The border: its outer rings sunken, the last two raised.
        const int depth = EdgeDepth();
        RECT ring = Inset(client, 1);
        // With depth 2, both rings are raised; with depth 3, the outer one is sunken and the inner
        // two raised.
        for (int i = 0; i < depth; ++i) {
            if (i < depth - 2) {
                layer.Draw3dRect(ring, shadow, light);
            } else {
                layer.Draw3dRect(ring, light, shadow);
            }
            ring = Inset(ring, 1);
        }
        const RECT button = DropButton(client);
        layer.Draw3dRect(button, light, shadow);
        const RECT inside = Inset(button, 1);
        // A drop button narrower than 3 pixels gets only its frame.
        if (inside.right <= inside.left || inside.bottom <= inside.top) return;
        FillCoolFace(layer, inside, *this,
                     CentredFace(inside, Color(pressed ? clrCtrl : clrCtrlDark), Color(pressed ? clrCtrlBright : clrCtrl)));
    });
}

void CCoolComboBox::Render(CCoolDC& dc, const RECT& client) {
    CCoolBitmap& image = pressed_ ? pressedImage_ : normal_;
    MakeImage(image, dc, client, pressed_);
    // When the image cannot be made or drawn, a plain face fill takes its place.
    if (!image.Draw(dc, 0, 0)) dc.FillSolidRect(client, Color(clrFace));
    if (focus_) {
        // The first ring is drawn again each paint, lit when focused and sunken otherwise, so
        // focus changes leave the cache alone.
        dc.Draw3dRect(Inset(client, 1), Color(clrCtrlBright), Color(clrCtrl));
    } else {
        dc.Draw3dRect(Inset(client, 1), Color(clrFaceShadow), Color(clrFaceLight));
    }

    const RECT inner = Inset(client, 1 + EdgeDepth());
    const RECT item{inner.left, inner.top, DropButton(client).left, inner.bottom};
    HWND window = Handle();
    const HFONT font = own_.Font(window);
    auto selected = dc.Select(font != nullptr ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE);
    const int current = static_cast<int>(own_.Call(window, CB_GETCURSEL));
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_COMBOBOX;
        draw.CtlID = static_cast<UINT>(ControlId());
        // With no selection, CB_GETCURSEL's -1 is passed as the item id, and the item data stays
        // 0.
        draw.itemID = static_cast<UINT>(current);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = ODS_DEFAULT;
        draw.hwndItem = Handle();
        draw.hDC = dc.Handle();
        draw.rcItem = item;
        draw.itemData = current >= 0 ? static_cast<ULONG_PTR>(own_.Call(window, CB_GETITEMDATA, static_cast<WPARAM>(current))) : 0;
        ::SendMessageA(Parent(), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        return;
    }
    // An editable box shows its text in its edit field.
    if (current < 0 || EditField() != nullptr) return;
    const LRESULT length = own_.Call(window, CB_GETLBTEXTLEN, static_cast<WPARAM>(current));
    if (length == CB_ERR || length <= 0) return;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = own_.Call(window, CB_GETLBTEXT, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(&text[0]));
    // The text is cut to the copied count, as in CCoolClassProcedure::Text; an out-of-range count
    // draws nothing.
    text.resize(copied > 0 && copied <= length ? static_cast<std::size_t>(copied) : 0);
    const COLORREF ink = (style & WS_DISABLED) ? Color(clrTextDim) : IsHovering() ? Color(clrTextLight) : Color(clrText);
    dc.DrawEmbossedText(text, item, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink, HasStyle(COOL_EMBOSS),
                        Color(clrFaceLight), Color(clrFaceShadow), CCoolDC::Emboss::Raised);
}
