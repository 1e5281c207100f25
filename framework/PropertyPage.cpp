#include "framework/PropertyPage.h"

namespace fw {

bool PropertyPage::Describe(PROPSHEETPAGEA& page) {
    HMODULE module = nullptr;
    const DLGTEMPLATE* dialog = ResolveTemplate(module);
    if (dialog == nullptr) return false;
    page = PROPSHEETPAGEA{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT;
    page.hInstance = module;
    page.pResource = dialog;
    page.pfnDlgProc = &PropertyPage::PageProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    if (!title_.empty()) {
        page.dwFlags |= PSP_USETITLE;
        page.pszTitle = title_.c_str();
    }
    return true;
}

bool PropertyPage::OnNotify(NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != Parent()) return false;
    switch (header.code) {
    case PSN_SETACTIVE:
        result = OnSetActive() ? 0 : -1;
        return true;
    case PSN_KILLACTIVE:
        result = OnKillActive() ? FALSE : TRUE;
        return true;
    default:
        return false;
    }
}

INT_PTR CALLBACK PropertyPage::PageProc(HWND hwnd, UINT msg, WPARAM, LPARAM l) {
    if (msg != WM_INITDIALOG) return FALSE;
    const auto* page = reinterpret_cast<const PROPSHEETPAGEA*>(l);
    return StartDialog(reinterpret_cast<PropertyPage*>(page->lParam), hwnd);
}

}  // namespace fw
