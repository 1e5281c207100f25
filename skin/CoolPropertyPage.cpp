/*
 * Implements the skinned property page. Background requests climb parent by parent until a parent
 * that is not a page answers by message, and painting copies the slice of the sheet's composed
 * background that lies under the page. On initialisation the page inherits its parent's scheme,
 * takes the sheet's light point and passes the scheme to its controls, unless the sheet is still
 * setting up. Activation, deactivation and the sheet's calls all go through SeenChanged, which
 * reaches OnSeen only when the seen state changes.
 */
#include "skin/CoolPropertyPage.h"

#include "skin/CoolComboBox.h"
#include "skin/CoolDialog.h"
#include "skin/CoolPropertySheet.h"

namespace {

// EnumChildWindows callback: children that are not skinned combo boxes are skipped, and returning
// TRUE lets the enumeration go on over every descendant.
BOOL CALLBACK GiveHoverPeriod(HWND child, LPARAM period) {
    if (auto* box = dynamic_cast<CCoolComboBox*>(fw::Window::FromHandle(child)))
        box->SetHoverPeriod(static_cast<UINT>(period));
    return TRUE;
}

}  // namespace

CCoolPropertyPage::CCoolPropertyPage() { Configure(); }
CCoolPropertyPage::CCoolPropertyPage(UINT templateId) : CCoolWindow<fw::PropertyPage>(templateId) { Configure(); }
CCoolPropertyPage::CCoolPropertyPage(const DLGTEMPLATE* dialog, HMODULE module)
    : CCoolWindow<fw::PropertyPage>(dialog, module) {
    Configure();
}

// Every constructor ends here, so the page acts as a scheme container whichever template form
// built it.
void CCoolPropertyPage::Configure() { SetSchemeRole(SchemeRole::Container); }

BOOL CCoolPropertyPage::GetBackgroundBitmap(CCoolBitmap** out) {
    if (out == nullptr) return FALSE;
    *out = nullptr;
    HWND parent = Parent();
    if (parent == nullptr) return FALSE;
    // A skinned page parent (a page nested in a page) is asked directly, which recurses until a
    // parent of another kind is reached.
    if (auto* page = dynamic_cast<CCoolPropertyPage*>(fw::Window::FromHandle(parent))) {
        return page->GetBackgroundBitmap(out);
    }
    // Any other parent answers by message, writing the bitmap pointer through out; the message
    // result is the answer.
    return static_cast<BOOL>(::SendMessageA(parent, WM_COOL_GETBKBITMAP, 0, reinterpret_cast<LPARAM>(out)));
}

BOOL CCoolPropertyPage::GetBackgroundRect(RECT* out) {
    if (out == nullptr) return FALSE;
    HWND parent = Parent();
    if (parent == nullptr) return FALSE;
    if (auto* page = dynamic_cast<CCoolPropertyPage*>(fw::Window::FromHandle(parent))) {
        return page->GetBackgroundRect(out);
    }
    return static_cast<BOOL>(::SendMessageA(parent, WM_COOL_GETBKRECT, 0, reinterpret_cast<LPARAM>(out)));
}

bool CCoolPropertyPage::SheetBackground(CCoolBitmap*& background, RECT& area) {
    background = nullptr;
    // The rectangle is asked for only once a non-null bitmap came back; a TRUE answer with a null
    // bitmap still counts as no background.
    return GetBackgroundBitmap(&background) && background != nullptr && GetBackgroundRect(&area);
}

void CCoolPropertyPage::Render(CCoolDC& dc, const RECT& client) {
    CCoolBitmap* background = nullptr;
    RECT area{};
    if (!SheetBackground(background, area)) return;
    POINT origin{0, 0};
    ::ClientToScreen(Handle(), &origin);
    const int width = client.right - client.left, height = client.bottom - client.top;
    // The page's client origin on screen minus the area's origin is the offset into the sheet's
    // picture: a page at (110, 60) over an area at (100, 30) copies from (10, 30).
    background->Draw(dc, 0, 0, width, height, origin.x - area.left, origin.y - area.top, width, height, SRCCOPY);
}

bool CCoolPropertyPage::OnInitDialog() {
    CCoolWindow<fw::PropertyPage>::OnInitDialog();
    // A new window: nothing of an earlier one is current or in sight.
    active_ = false;
    seen_ = -1;
    HWND parent = Parent();
    // The inherited scheme comes first, the sheet's light point then overrides the inherited one,
    // and only then are the controls handed the result.
    InheritParentScheme(*this, parent);
    TakeSheetLight();
    PropagateScheme(Handle());
    return true;
}

void CCoolPropertyPage::PropagateScheme(HWND parent) {
    auto* sheet = dynamic_cast<CCoolPropertySheet*>(fw::Window::FromHandle(Parent()));
    // Only the page's own propagation during the sheet's set-up is skipped; a call for any other
    // parent still goes to the base.
    if (parent == Handle() && sheet != nullptr && sheet->SettingUp()) return;
    CCoolWindow<fw::PropertyPage>::PropagateScheme(parent);
}

bool CCoolPropertyPage::TakeSheetLight() {
    HWND parent = Parent();
    // Any skinned parent supplies the light point, not only a sheet.
    auto* sheet = dynamic_cast<CCoolScheme*>(fw::Window::FromHandle(parent));
    if (sheet == nullptr) return false;
    // The sheet's light point, through the screen into the page's client
    // coordinates: the page's highlights then sit where the sheet's are.
    POINT light = sheet->LightPoint();
    ::ClientToScreen(parent, &light);
    ::ScreenToClient(Handle(), &light);
    const POINT current = LightPoint();
    // An unchanged point returns false, so a move propagates the scheme again only when the point
    // moved.
    if (light.x == current.x && light.y == current.y) return false;
    SetLightPoint(&light);
    return true;
}

bool CCoolPropertyPage::OnSetActive() {
    if (!CCoolWindow<fw::PropertyPage>::OnSetActive()) return false;
    // Boxes start with the skin's period: only another one is handed out.
    if (comboBoxHoverPeriod_ != kHoverPeriod)
        ::EnumChildWindows(Handle(), &GiveHoverPeriod, static_cast<LPARAM>(comboBoxHoverPeriod_));
    // Set only after the base accepted the activation, so a refused activation leaves the page
    // unseen.
    active_ = true;
    SeenChanged();
    return true;
}

bool CCoolPropertyPage::OnKillActive() {
    if (!CCoolWindow<fw::PropertyPage>::OnKillActive()) return false;
    active_ = false;
    SeenChanged();
    return true;
}

void CCoolPropertyPage::SeenChanged() {
    HWND sheet = Parent();
    // The IsWindow check keeps a call that arrives after the page's window is gone from counting
    // the page as seen.
    const bool seen = active_ && IsWindow() && sheet != nullptr && ::IsWindowVisible(sheet) && !::IsIconic(sheet);
    // seen_ starts at -1, so the first call always reaches OnSeen, even with false.
    if (seen_ == (seen ? 1 : 0)) return;
    seen_ = seen ? 1 : 0;
    OnSeen(seen);
}

bool CCoolPropertyPage::OnNotify(NMHDR& header, LRESULT& result) {
    // Only notifications the base leaves unhandled reach the check below.
    if (CCoolWindow<fw::PropertyPage>::OnNotify(header, result)) return true;
    // A leave request from anyone but the sheet is refused.
    if (header.code == static_cast<UINT>(PSN_KILLACTIVE)) {
        result = 1;
        return true;
    }
    return false;
}

LRESULT CCoolPropertyPage::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    // The sheet places a page only after its initialisation: the light point
    // taken there must follow.
    if (msg == WM_MOVE && TakeSheetLight()) PropagateScheme(Handle());
    // A page without a sheet's background under it paints nothing of its own.
    if (msg == WM_PAINT || msg == WM_PRINTCLIENT) {
        CCoolBitmap* background = nullptr;
        RECT area{};
        if (!SheetBackground(background, area)) {
            // BeginPaint and EndPaint validate the update region so the paint request is not
            // repeated; a WM_PAINT carrying a DC in wParam, or WM_PRINTCLIENT, needs no
            // validation.
            if (msg == WM_PAINT && w == 0) {
                PAINTSTRUCT paint{};
                ::BeginPaint(Handle(), &paint);
                ::EndPaint(Handle(), &paint);
            }
            return 0;
        }
    }
    return CCoolWindow<fw::PropertyPage>::WindowProc(msg, w, l);
}
