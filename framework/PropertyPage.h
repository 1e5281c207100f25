#pragma once
// A page of a comctl32 property sheet: a dialog whose window the sheet
// creates when the page is first shown. The object travels in
// PROPSHEETPAGE::lParam; the page callback's PSPCB_CREATE, which comes just
// before the window is made, has it wait for its window, so it is bound
// before the page's first message like any dialog.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "framework/Dialog.h"

namespace fw {

class PropertySheet;

class PropertyPage : public Dialog {
public:
    PropertyPage() = default;
    explicit PropertyPage(UINT templateId) : Dialog(templateId) {}
    explicit PropertyPage(const DLGTEMPLATE* dialog, HMODULE module = nullptr) : Dialog(dialog, module) {}

    // The tab caption; without one the sheet shows the template's caption.
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }

    // The sheet the page was added to, or null.
    PropertySheet* Sheet() const { return sheet_; }

protected:
    // PSN_SETACTIVE: false keeps the page from being shown.
    virtual bool OnSetActive() { return true; }
    // PSN_KILLACTIVE: false keeps the page (and the user) where it is.
    virtual bool OnKillActive() { return true; }

    // The sheet's notifications of this page become the hooks above.
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    // A page ends nothing: OK and Cancel belong to its sheet.
    void OnOK() override {}
    void OnCancel() override {}

private:
    friend class PropertySheet;
    // Fills the record the sheet creates the page from; false without a template.
    bool Describe(PROPSHEETPAGEA& page);
    static INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
    static UINT CALLBACK PageCallback(HWND hwnd, UINT msg, PROPSHEETPAGEA* page);

    PropertySheet* sheet_ = nullptr;
    std::string title_;
};

}  // namespace fw
