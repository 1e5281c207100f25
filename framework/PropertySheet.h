#pragma once
// A comctl32 property sheet (PropertySheetA), modal or modeless, whose pages
// are PropertyPage objects. The sheet window is comctl32's own dialog; the
// object subclasses it before its first message, so the sheet sees its
// WM_INITDIALOG and reflects its tab control's notifications to the tab's
// object like any other parent.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/Window.h"

namespace fw {

class PropertyPage;

class PropertySheet : public Window {
public:
    // The sheet's own child windows, by id.
    static constexpr int kTabControlId = 0x3020;
    static constexpr int kApplyButtonId = 0x3021;  // next to IDOK, IDCANCEL and IDHELP
    static constexpr int kBackButtonId = 0x3023;
    static constexpr int kNextButtonId = 0x3024;
    static constexpr int kFinishButtonId = 0x3025;
    // A visible popup with caption and system menu, as comctl32 makes it.
    static constexpr DWORD kDefaultStyle =
        DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

    PropertySheet() = default;
    explicit PropertySheet(const std::string& caption, HWND parent = nullptr, UINT firstPage = 0);
    ~PropertySheet() override;

    void Construct(const std::string& caption, HWND parent = nullptr, UINT firstPage = 0);
    // Adds a page before the sheet is created; the page stays the caller's.
    void AddPage(PropertyPage* page);
    // The same, at tab position `index` (clamped to the pages added so far).
    void InsertPage(int index, PropertyPage* page);
    // More PSH_ flags for the sheet (PSH_NOAPPLYNOW, PSH_WIZARD, ...).
    void AddHeaderFlags(DWORD flags) { headerFlags_ |= flags; }
    DWORD HeaderFlags() const { return headerFlags_; }
    const std::string& Caption() const { return caption_; }
    // The window a modal sheet is run on (before it runs).
    void SetParentWindow(HWND parent) { parent_ = parent; }

    // Modeless: the object owns the window (its owner destroys it before the
    // object goes); a sheet whose pages were ended (OK, Cancel, close)
    // destroys itself. `style` replaces the template's style.
    bool CreateModeless(HWND parent = nullptr, DWORD style = kDefaultStyle, DWORD exStyle = 0);
    // Modal: IDOK or IDCANCEL as the user ended it, what EndDialog was given,
    // or -1 when the sheet could not be created.
    INT_PTR DoModal();
    // Modeless: destroys the sheet. Modal: ends it as by Cancel, and DoModal
    // returns `result`.
    void EndDialog(INT_PTR result);
    bool IsModeless() const { return modeless_; }

    int PageCount() const { return static_cast<int>(pages_.size()); }
    PropertyPage* Page(int index) const;
    int PageIndex(const PropertyPage* page) const;
    // The page shown now (before creation: the first page), or null.
    PropertyPage* ActivePage() const;
    int ActiveIndex() const;
    bool SetActivePage(int index);
    bool SetActivePage(PropertyPage* page) { return SetActivePage(PageIndex(page)); }

    HWND TabControl() const;
    HWND Button(int id) const { return Item(id); }

    // Keyboard navigation of a modeless sheet (PSM_ISDIALOGMESSAGE).
    bool PreTranslateMessage(MSG& msg) override;

protected:
    // WM_INITDIALOG of the sheet. The base runs comctl32's own initialisation
    // (pages, tabs, buttons, the start page); overrides call it where they
    // need it and return its result.
    virtual bool OnInitDialog();

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

private:
    INT_PTR Run(bool modeless, HWND parent);
    // A modeless sheet whose current page is gone has been ended by the user.
    void DestroyIfEnded();
    static int CALLBACK SheetCallback(HWND hwnd, UINT msg, LPARAM l);

    std::string caption_;
    HWND parent_ = nullptr;
    UINT firstPage_ = 0;
    DWORD headerFlags_ = 0;
    std::vector<PropertyPage*> pages_;
    bool modeless_ = false;
    bool initialized_ = false;
    DWORD style_ = kDefaultStyle;
    DWORD exStyle_ = 0;
    INT_PTR endResult_ = 0;
    bool endRequested_ = false;
    WPARAM initW_ = 0;
    LPARAM initL_ = 0;
};

}  // namespace fw
