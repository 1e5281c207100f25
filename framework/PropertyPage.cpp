/*
 * Connects a Dialog-based page object to comctl32. Describe fills the page record with the
 * template and a pointer to the object, the page callback has the object await its window, and the
 * page procedure starts the dialog on WM_INITDIALOG.
 */
#include "framework/PropertyPage.h"

#include "framework/PropertySheet.h"

namespace fw {

bool PropertyPage::Describe(PROPSHEETPAGEA& page) {
    HMODULE module = nullptr;
    const DLGTEMPLATE* dialog = ResolveTemplate(module);
    if (dialog == nullptr) return false;
    page = PROPSHEETPAGEA{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT | PSP_USECALLBACK;
    page.hInstance = module;
    page.pResource = dialog;
    page.pfnDlgProc = &PropertyPage::PageProc;
    page.pfnCallback = &PropertyPage::PageCallback;
    page.lParam = reinterpret_cast<LPARAM>(this);
    if (!title_.empty()) {
        page.dwFlags |= PSP_USETITLE;
        page.pszTitle = title_.c_str();
    }
    return true;
}

bool PropertyPage::OnNotify(NMHDR& header, LRESULT& result) {
    // Only notifications sent by the sheet, the page's parent, are treated as page notifications;
    // a control's are reported as unhandled.
    if (header.hwndFrom != Parent()) return false;
    switch (header.code) {
    case PSN_SETACTIVE:
        // For PSN_SETACTIVE, 0 lets the page show and -1 refuses it.
        result = OnSetActive() ? 0 : -1;
        return true;
    case PSN_KILLACTIVE:
        // PSN_KILLACTIVE reads TRUE as "stay on this page", so the hook's answer is inverted.
        result = OnKillActive() ? FALSE : TRUE;
        return true;
    default:
        return false;
    }
}

UINT CALLBACK PropertyPage::PageCallback(HWND, UINT msg, PROPSHEETPAGEA* record) {
    if (msg == PSPCB_CREATE && record != nullptr) {
        auto* page = reinterpret_cast<PropertyPage*>(record->lParam);
        // The page window is a child of its sheet; nothing else is taken for it.
        HWND sheet = page->sheet_ != nullptr ? page->sheet_->Handle() : nullptr;
        if (sheet != nullptr) page->AwaitWindow(sheet);
    }
    return 1;  // PSPCB_CREATE: let the page be created
}

INT_PTR CALLBACK PropertyPage::PageProc(HWND hwnd, UINT msg, WPARAM, LPARAM l) {
    if (msg != WM_INITDIALOG) return FALSE;
    const auto* page = reinterpret_cast<const PROPSHEETPAGEA*>(l);
    // The sheet passes the page record as WM_INITDIALOG's lParam, and that record's own lParam
    // carries the object that Describe stored.
    return StartDialog(reinterpret_cast<PropertyPage*>(page->lParam), hwnd);
}

}  // namespace fw
