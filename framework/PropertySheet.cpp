/*
 * Wraps a comctl32 property sheet around a list of page objects, which can be added only while no
 * sheet window exists. Run turns each page into a PROPSHEETPAGEA record and calls PropertySheetA
 * under a CreationHook that binds the new sheet window to this object. The PSCB_PRECREATE callback
 * finds the object through that hook to write modeless styles into the template. A modal sheet
 * ends through a posted Cancel press, with the wanted result kept in endRequested_ and endResult_.
 * A modeless sheet is destroyed directly by EndDialog, or once it reports no current page after a
 * command or a dialog message.
 */
#include "framework/PropertySheet.h"

#include "framework/CreationHook.h"
#include "framework/PropertyPage.h"

namespace fw {
namespace {

// The start of a DLGTEMPLATEEX, which comctl32 may hand over instead of a DLGTEMPLATE.
struct ExtendedTemplateHead {
    WORD version;
    WORD signature;  // 0xFFFF
    DWORD helpId;
    DWORD exStyle;
    DWORD style;
};

// Puts the requested styles into the sheet's template; the font bits stay as
// they are, because they say whether the template carries a font.
void ApplyStyle(void* dialog, DWORD style, DWORD exStyle) {
    const DWORD fontBits = DS_SETFONT | DS_FIXEDSYS;
    // VirtualProtect needs somewhere to write the old protection even though it is never restored.
    DWORD unusedProtection = 0;
    // Older comctl32 versions hand over the template in read-only memory.
    ::VirtualProtect(dialog, sizeof(ExtendedTemplateHead), PAGE_READWRITE, &unusedProtection);
    auto* extended = static_cast<ExtendedTemplateHead*>(dialog);
    // Only the extended form has 0xFFFF in its second WORD; in a plain DLGTEMPLATE that word is
    // the high half of the style.
    if (extended->signature == 0xFFFF) {
        // A requested style without DS_SETFONT still keeps the template's DS_SETFONT, so the font
        // data after the caption is still read.
        extended->style = (style & ~fontBits) | (extended->style & fontBits);
        extended->exStyle = exStyle;
        return;
    }
    auto* plain = static_cast<DLGTEMPLATE*>(dialog);
    plain->style = (style & ~fontBits) | (plain->style & fontBits);
    plain->dwExtendedStyle = exStyle;
}

}  // namespace

PropertySheet::PropertySheet(const std::string& caption, HWND parent, UINT firstPage) {
    Construct(caption, parent, firstPage);
}

PropertySheet::~PropertySheet() = default;

void PropertySheet::Construct(const std::string& caption, HWND parent, UINT firstPage) {
    caption_ = caption;
    parent_ = parent;
    firstPage_ = firstPage;
}

void PropertySheet::AddPage(PropertyPage* page) { InsertPage(PageCount(), page); }

void PropertySheet::InsertPage(int index, PropertyPage* page) {
    // Pages are fixed once the window exists, because their records are built only in Run; a null
    // page is ignored.
    if (page == nullptr || Handle() != nullptr) return;
    page->sheet_ = this;
    // The index is clamped: -3 inserts at the front, and 10 with two pages appends as index 2.
    const int at = index < 0 ? 0 : index > PageCount() ? PageCount() : index;
    pages_.insert(pages_.begin() + at, page);
}

bool PropertySheet::CreateModeless(HWND parent, DWORD style, DWORD exStyle) {
    if (Handle() != nullptr) return false;
    style_ = style;
    exStyle_ = exStyle;
    // A modeless PropertySheetA returns the window handle, so a positive result means a sheet now
    // exists, while Run gives -1 on failure.
    return Run(true, parent) > 0;
}

INT_PTR PropertySheet::DoModal() {
    if (Handle() != nullptr) return -1;
    INT_PTR result = Run(false, parent_);
    // A result set by EndDialog wins, since that path presses Cancel; otherwise a positive return
    // becomes IDOK and zero becomes IDCANCEL.
    if (result < 0) return -1;
    if (endRequested_) return endResult_;
    return result > 0 ? IDOK : IDCANCEL;
}

INT_PTR PropertySheet::Run(bool modeless, HWND parent) {
    std::vector<PROPSHEETPAGEA> records(pages_.size());
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // One page without a template stops the whole sheet before any window is made.
        if (!pages_[i]->Describe(records[i])) return -1;
    }
    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    // PSH_PROPSHEETPAGE makes ppsp an array of page records rather than page handles, and
    // PSH_USECALLBACK routes PSCB_PRECREATE to SheetCallback.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | headerFlags_ | (modeless ? PSH_MODELESS : 0);
    header.hwndParent = parent;
    header.hInstance = ::GetModuleHandleA(nullptr);
    header.pszCaption = caption_.c_str();
    header.nPages = static_cast<UINT>(records.size());
    // An out-of-range start page falls back to the first page: firstPage_ 5 with three pages opens
    // page 0.
    header.nStartPage = firstPage_ < header.nPages ? firstPage_ : 0;
    header.ppsp = records.data();
    header.pfnCallback = &PropertySheet::SheetCallback;

    // Reset on each run, because SheetCallback, WindowProc and EndDialog read these flags while
    // PropertySheetA runs.
    modeless_ = modeless;
    initialized_ = false;
    endRequested_ = false;
    INT_PTR result;
    {
        // Waits only until the sheet window exists, not for the whole (modal) call.
        CreationHook hook(*this, "#32770");
        result = ::PropertySheetA(&header);
    }
    if (!modeless) return result;
    // For a modeless sheet, 0 or -1 means creation failed, and a null Handle means the window was
    // never bound; either way the sheet counts as not modeless again.
    if (result == 0 || result == -1 || Handle() == nullptr) {
        modeless_ = false;
        return -1;
    }
    TakeOwnership();
    return result;
}

int CALLBACK PropertySheet::SheetCallback(HWND, UINT msg, LPARAM l) {
    if (msg != PSCB_PRECREATE || l == 0) return 0;
    // The callback gets no object pointer of its own, so it takes the sheet being created from the
    // pending CreationHook; dynamic_cast gives null for any other target.
    auto* sheet = dynamic_cast<PropertySheet*>(CreationHook::PendingTarget());
    // Only modeless sheets get the styles given to CreateModeless; a modal sheet keeps its
    // template's styles.
    if (sheet != nullptr && sheet->modeless_) ApplyStyle(reinterpret_cast<void*>(l), sheet->style_, sheet->exStyle_);
    return 0;
}

void PropertySheet::EndDialog(INT_PTR result) {
    if (Handle() == nullptr) return;
    if (modeless_) {
        ::DestroyWindow(Handle());
        return;
    }
    // The result is recorded before the Cancel press, so DoModal returns it instead of IDCANCEL;
    // the press is posted, so it is handled from the message loop after this call returns.
    endRequested_ = true;
    endResult_ = result;
    Post(PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

PropertyPage* PropertySheet::Page(int index) const {
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int PropertySheet::PageIndex(const PropertyPage* page) const {
    for (int i = 0; i < PageCount(); ++i) {
        if (pages_[static_cast<std::size_t>(i)] == page) return i;
    }
    return -1;
}

PropertyPage* PropertySheet::ActivePage() const {
    // Before the window exists, the active page is the one that will open first.
    if (Handle() == nullptr) return Page(static_cast<int>(firstPage_));
    // The sheet's current page window is matched against the page objects' windows; a page that
    // was never shown has no window and cannot match.
    HWND current = reinterpret_cast<HWND>(Send(PSM_GETCURRENTPAGEHWND));
    if (current == nullptr) return nullptr;
    for (PropertyPage* page : pages_) {
        if (page->Handle() == current) return page;
    }
    return nullptr;
}

int PropertySheet::ActiveIndex() const { return PageIndex(ActivePage()); }

bool PropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= PageCount()) return false;
    if (Handle() == nullptr) {
        // Before the window exists, the choice only moves the start page that Run uses.
        firstPage_ = static_cast<UINT>(index);
        return true;
    }
    // PSM_SETCURSEL returns nonzero when the sheet switched pages.
    return Send(PSM_SETCURSEL, static_cast<WPARAM>(index), 0) != 0;
}

HWND PropertySheet::TabControl() const {
    return Handle() != nullptr ? reinterpret_cast<HWND>(Send(PSM_GETTABCONTROL)) : nullptr;
}

bool PropertySheet::PreTranslateMessage(MSG& msg) {
    // Only modeless sheets need this, since a modal PropertySheetA runs its own message loop.
    if (!modeless_ || Handle() == nullptr) return false;
    // Paints and timers are neither navigation nor a way to end the sheet;
    // the sheet's own handling of each message costs several round trips to
    // the window server (a child test, its result word, its data lookup).
    if (msg.message == WM_PAINT || msg.message == WM_TIMER) return false;
    // PSM_ISDIALOGMESSAGE does the sheet's keyboard handling and returns nonzero when it took the
    // message, which may have been the key that closed the sheet.
    if (!Send(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg))) return false;
    DestroyIfEnded();
    return true;
}

void PropertySheet::DestroyIfEnded() {
    // A modeless sheet that was closed with OK or Cancel reports no current page; initialized_
    // keeps this check from firing before WM_INITDIALOG has finished.
    if (modeless_ && initialized_ && IsWindow() && Send(PSM_GETCURRENTPAGEHWND) == 0) {
        ::DestroyWindow(Handle());
    }
}

// The saved WM_INITDIALOG parameters go to the default handling so the sheet sets itself up; an
// override that skips this call skips that setup.
bool PropertySheet::OnInitDialog() { return Default(WM_INITDIALOG, initW_, initL_) != 0; }

LRESULT PropertySheet::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_INITDIALOG: {
        // Saved here because OnInitDialog takes no parameters and still has to pass them on.
        initW_ = w;
        initL_ = l;
        bool focus = OnInitDialog();
        // Set only after OnInitDialog returns, so DestroyIfEnded leaves the sheet alone during its
        // setup.
        initialized_ = true;
        return focus ? TRUE : FALSE;
    }
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_CLOSE: {
        // OK, Cancel and the close box reach the sheet as these messages; after the default
        // handling, the sheet may have ended and is then destroyed.
        LRESULT result = Window::WindowProc(msg, w, l);
        DestroyIfEnded();
        return result;
    }
    default:
        return Window::WindowProc(msg, w, l);
    }
}

}  // namespace fw
