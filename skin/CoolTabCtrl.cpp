#include "skin/CoolTabCtrl.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "framework/PropertySheet.h"
#include "skin/CoolFace.h"

namespace {

RECT Inset(RECT r, int by) {
    ::InflateRect(&r, -by, -by);
    return r;
}

}  // namespace

void CCoolTabCtrl::DisableTab(int index) {
    if (!IsTabDisabled(index)) disabled_.push_back(index);
    if (Handle() != nullptr) Invalidate(false);
}

void CCoolTabCtrl::EnableTab(int index) {
    disabled_.erase(std::remove(disabled_.begin(), disabled_.end(), index), disabled_.end());
    if (Handle() != nullptr) Invalidate(false);
}

bool CCoolTabCtrl::IsTabDisabled(int index) const {
    return std::find(disabled_.begin(), disabled_.end(), index) != disabled_.end();
}

LRESULT CCoolTabCtrl::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_MOVE:
        InvalidateCache();
        break;
    case WM_KEYDOWN: {
        // The arrow keys move the selection. The guard decides before the
        // control moves: not every tab control waits for the answer to its
        // TCN_SELCHANGING when a key moves it.
        const int target = KeyTarget(w);
        if (target >= 0 && target != CurSel() && !AllowsChangeTo(target)) return 0;
        const KeyChange outer = keyChange_;
        keyChange_ = target >= 0 ? KeyChange::Approved : KeyChange::Unknown;
        const LRESULT result = CCoolWindow<fw::TabControl>::WindowProc(msg, w, l);
        keyChange_ = outer;
        return result;
    }
    default:
        break;
    }
    return CCoolWindow<fw::TabControl>::WindowProc(msg, w, l);
}

int CCoolTabCtrl::KeyTarget(WPARAM key) const {
    const int focus = static_cast<int>(Send(TCM_GETCURFOCUS));
    int target = -1;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        target = focus - 1;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        target = focus + 1;
        break;
    default:
        break;
    }
    return target >= 0 && target < ItemCount() ? target : -1;
}

int CCoolTabCtrl::ClickTarget() const {
    const DWORD position = ::GetMessagePos();
    POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ::ScreenToClient(Handle(), &at);
    return HitTest(at);
}

bool CCoolTabCtrl::AllowsChangeTo(int target) {
    return target >= 0 && !IsTabDisabled(target) && SheetPageLetsGo();
}

bool CCoolTabCtrl::SheetPageLetsGo() {
    HWND sheet = Parent();
    // A property sheet's own tab strip, as the sheet itself confirms.
    char className[16] = {};
    ::GetClassNameA(sheet, className, sizeof className);
    if (ControlId() != fw::PropertySheet::kTabControlId || std::string(className) != "#32770" ||
        reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0)) != Handle()) {
        return true;
    }
    HWND page = reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    if (page == nullptr) {
        // No page window: bring the sheet's page back before anything moves.
        ::SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(CurSel()), 0);
        return false;
    }
    PSHNOTIFY notify{};
    notify.hdr.hwndFrom = sheet;
    notify.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(sheet));
    notify.hdr.code = static_cast<UINT>(PSN_KILLACTIVE);
    return ::SendMessageA(page, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify)) == 0;
}

bool CCoolTabCtrl::OnReflected(UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
    if (msg != WM_NOTIFY || l == 0) return CCoolWindow<fw::TabControl>::OnReflected(msg, w, l, result);
    const NMHDR& header = *reinterpret_cast<const NMHDR*>(l);
    if (header.hwndFrom != Handle() || header.code != static_cast<UINT>(TCN_SELCHANGING)) return false;
    // A key's change was decided before the key went on; a click's is
    // decided by the tab under the mouse.
    const bool allowed = keyChange_ == KeyChange::None ? AllowsChangeTo(ClickTarget())
                                                       : keyChange_ == KeyChange::Approved;
    if (allowed) return false;  // the parent goes on as usual
    result = 1;
    return true;
}

void CCoolTabCtrl::Render(CCoolDC& dc, const RECT& client) {
    const COLORREF light = Color(clrFaceLight), shadow = Color(clrFaceShadow);
    // The face under everything, so that no tab of an earlier frame stays.
    DrawFaceLayer(dc, client, face_, *this, light);

    auto font = dc.Select(::GetStockObject(ANSI_VAR_FONT));
    const bool buttons = (::GetWindowLongA(Handle(), GWL_STYLE) & TCS_BUTTONS) != 0;
    if (!buttons) dc.Draw3dRect(client, light, shadow);
    HWND window = Handle();
    const int selected = static_cast<int>(own_.Call(window, TCM_GETCURSEL));
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    RECT tab{};
    for (int i = 0; own_.Call(window, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab)); ++i) {
        const bool isSelected = i == selected;
        // A button is filled like the face, lit at its own centre.
        if (buttons) FillCoolFace(dc, tab, *this, CoolFaceLook{shadow, light, CoolCentre(tab), Color(clrFace)});
        if (isSelected) {
            const RECT page{client.left + 1, tab.bottom + 1, client.right - 1, client.bottom - 1};
            if (!buttons) {
                FillCoolFace(dc, tab, *this, CentredFace(tab, Color(clrCtrlDark), Color(clrCtrl)));
                dc.Draw3dRect(Inset(tab, 1), shadow, light);
            }
            dc.Draw3dRect(tab, shadow, light);
            dc.Draw3dRect(page, shadow, light);
        } else if (!buttons) {
            dc.FillSolidRect(tab, Color(clrCtrlDark));
            dc.Draw3dRect(tab, light, shadow);
            dc.Draw3dRect(Inset(tab, 1), shadow, light);
        } else {
            dc.Draw3dRect(tab, light, shadow);
        }
        if (IsTabDisabled(i)) continue;
        // At most 63 characters of the caption.
        char text[64] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        if (!own_.Call(window, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item))) continue;
        // The control may point at its own copy instead of filling ours.
        const std::string caption = item.pszText != nullptr ? item.pszText : "";
        if (buttons) {
            dc.DrawEmbossedText(caption, tab, format, Color(isSelected ? clrText : clrTextDim), HasStyle(COOL_EMBOSS),
                                light, shadow, CCoolDC::Emboss::Engraved);
        } else {
            dc.DrawText(caption, tab, format, Color(isSelected ? clrCtrlBright : clrCtrl));
        }
    }
}
