/*
 * Implements the skinned dialog. Every constructor sets the container role and status-text
 * receipt. At WM_INITDIALOG it takes colours and style from the parent and passes the scheme on to
 * the children. It composes the cached background from the picture or the face. WindowProc draws
 * the icon while minimized, repaints everything after a resize and drops the cache on destruction.
 */
#include "skin/CoolDialog.h"

#include "skin/CoolDC.h"

void InheritParentScheme(CCoolScheme& scheme, HWND parent) {
    // A top-level dialog keeps its own scheme.
    if (parent == nullptr) return;
    // A window that does not answer leaves the sentinel in place: a COLORREF
    // never has its high byte set, and no style is negative.
    constexpr COLORREF kUnanswered = 0xFF000000;
    for (int slot : {clrFace, clrText, clrCtrl, clrMeterLow, clrMeterHigh}) {
        // The sentinel is reset for each slot, so one slot's answer never leaks into the next.
        COLORREF colour = kUnanswered;
        // A slot is copied only when SendMessage returns non-zero and the colour was actually
        // written.
        if (::SendMessageA(parent, WM_COOL_GETCOLOR, static_cast<WPARAM>(slot), reinterpret_cast<LPARAM>(&colour)) &&
            colour != kUnanswered) {
            scheme.SetColor(slot, colour);
        }
    }
    int style = -1;
    // The same rule applies to the style: a non-zero result and a non-negative value.
    if (::SendMessageA(parent, WM_COOL_GETSTYLE, 0, reinterpret_cast<LPARAM>(&style)) && style >= 0) {
        scheme.SetStyle(style);
    }
}

CCoolDialog::CCoolDialog() { Configure(); }
CCoolDialog::CCoolDialog(UINT templateId) : CCoolContainer<fw::Dialog>(templateId) { Configure(); }
CCoolDialog::CCoolDialog(const DLGTEMPLATE* dialog, HMODULE module) : CCoolContainer<fw::Dialog>(dialog, module) {
    Configure();
}
CCoolDialog::~CCoolDialog() = default;

// All three constructors call this, so every dialog gets the same role.
void CCoolDialog::Configure() {
    SetSchemeRole(SchemeRole::Container);
    SetReceivesStatusText(true);
}

bool CCoolDialog::SetBackgroundPicture(const char* file) {
    if (file == nullptr) {
        picture_.reset();
    } else {
        if (!picture_) picture_ = std::make_unique<CCoolBitmap>();
        // A failed load leaves no picture, and the cache is dropped so the face shows from then
        // on.
        if (!picture_->LoadFromFile(file)) {
            picture_.reset();
            InvalidateCache();
            return false;
        }
    }
    // The cache still holds the old picture or face, so it is dropped before any repaint; without
    // a window only the cache is dropped.
    InvalidateCache();
    if (IsWindow()) Invalidate(true);
    return true;
}

void CCoolDialog::ComposeBackground(CCoolDC& dc, const RECT& client) {
    // The picture goes into the cache too, so that a translucent control
    // shows what the dialog shows behind it.
    if (picture_) {
        picture_->Draw(dc, 0, 0, client.right - client.left, client.bottom - client.top, 0, 0,
                       picture_->GetWidth(), picture_->GetHeight(), SRCCOPY);
    } else {
        FillContainerFace(dc, client, *this);
    }
}

bool CCoolDialog::OnInitDialog() {
    CCoolContainer<fw::Dialog>::OnInitDialog();
    // Inheriting before PropagateScheme passes the parent's colours down to this dialog's
    // controls.
    InheritParentScheme(*this, Parent());
    if (icon_ != nullptr) {
        Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
        Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    }
    PropagateScheme(Handle());
    return true;
}

void CCoolDialog::PaintIcon() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(Handle(), &paint);
    if (dc != nullptr) {
        Send(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        RECT client = ClientRect();
        // The +1 rounds up when centring; for example, a client 33 wide and an icon 32 wide give x
        // = (33 - 32 + 1) / 2 = 1.
        const int x = (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        if (icon_ != nullptr) ::DrawIcon(dc, x, y, icon_);
    }
    ::EndPaint(Handle(), &paint);
}

LRESULT CCoolDialog::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_PAINT:
        // Only an ordinary WM_PAINT (no DC in w) of a minimized dialog draws the icon; every other
        // paint goes to the base.
        if (w == 0 && ::IsIconic(Handle())) {
            PaintIcon();
            return 0;
        }
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(icon_);
    case WM_SIZE: {
        const LRESULT result = CCoolContainer<fw::Dialog>::WindowProc(msg, w, l);
        // The base handles the size first; the whole client is then invalidated with erasing,
        // because the stretched picture and the gradient both depend on the size.
        Invalidate(true);
        return result;
    }
    case WM_DESTROY:
        // The cache is dropped, then the message falls through to the base.
        InvalidateCache();
        break;
    default:
        break;
    }
    return CCoolContainer<fw::Dialog>::WindowProc(msg, w, l);
}
