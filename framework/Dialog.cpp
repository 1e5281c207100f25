/*
 * Creates dialogs from a resolved template while a CreationHook waits for a window of the dialog
 * class, so the object is bound before the dialog's first message. DialogProc answers only
 * WM_INITDIALOG, handing the creation parameter to StartDialog. Controls recorded before the
 * window exists are bound lazily in ChildObject or all together at initialisation.
 */
#include "framework/Dialog.h"

#include "framework/CreationHook.h"
#include "framework/ResourceChain.h"
#include "framework/ExceptionBoundary.h"

namespace fw {
namespace {
// Every dialog window, a page's included, is of the dialog manager's class.
constexpr char kDialogClass[] = "#32770";
}  // namespace

Dialog::Dialog() = default;
Dialog::Dialog(UINT templateId) : templateId_(templateId) {}
Dialog::Dialog(const DLGTEMPLATE* dialog, HMODULE module) : dialog_(dialog), module_(module) {}
Dialog::~Dialog() = default;

void Dialog::SetTemplate(UINT templateId) {
    templateId_ = templateId;
    dialog_ = nullptr;
    module_ = nullptr;
}

void Dialog::SetTemplate(const DLGTEMPLATE* dialog, HMODULE module) {
    templateId_ = 0;
    dialog_ = dialog;
    module_ = module;
}

const DLGTEMPLATE* Dialog::ResolveTemplate(HMODULE& module) const {
    if (dialog_ != nullptr) {
        // A template in memory without a module uses the executable's module.
        module = module_ != nullptr ? module_ : ::GetModuleHandleA(nullptr);
        return dialog_;
    }
    DialogResource found = Resources().Dialog(templateId_);
    module = found.module;
    return found.dialog;
}

INT_PTR Dialog::DoModal(HWND parent) {
    HMODULE module = nullptr;
    const DLGTEMPLATE* dialog = ResolveTemplate(module);
    // An object already bound to a window cannot start a second dialog.
    if (dialog == nullptr || Handle() != nullptr) return -1;
    modal_ = true;
    // The hook must exist before the call creates the window; it is removed right after the call
    // returns, whether or not it matched.
    AwaitWindow(nullptr);
    INT_PTR result = ::DialogBoxIndirectParamA(module, dialog, parent, &Dialog::DialogProc,
                                               reinterpret_cast<LPARAM>(this));
    StopAwaiting();
    modal_ = false;
    return result;
}

bool Dialog::CreateModeless(HWND parent) {
    HMODULE module = nullptr;
    const DLGTEMPLATE* dialog = ResolveTemplate(module);
    if (dialog == nullptr || Handle() != nullptr) return false;
    modeless_ = true;
    AwaitWindow(nullptr);
    HWND created = ::CreateDialogIndirectParamA(module, dialog, parent, &Dialog::DialogProc,
                                                reinterpret_cast<LPARAM>(this));
    StopAwaiting();
    if (created == nullptr) {
        modeless_ = false;
        return false;
    }
    TakeOwnership();
    return true;
}

void Dialog::EndDialog(INT_PTR result) {
    if (Handle() == nullptr) return;
    // A modal dialog must end through the dialog manager so that DialogBoxIndirectParam returns
    // `result`; a modeless one has no return value and is simply destroyed.
    if (modal_) {
        ::EndDialog(Handle(), result);
    } else if (modeless_) {
        ::DestroyWindow(Handle());
    }
}

bool Dialog::PreTranslateMessage(MSG& msg) {
    // Only modeless dialogs need this, because the modal loop of the dialog manager already does
    // its own keyboard navigation.
    return modeless_ && Handle() != nullptr && ::IsDialogMessageA(Handle(), &msg);
}

bool Dialog::OnInitDialog() {
    DoDataExchange();
    return true;
}

bool Dialog::BindControl(int id, Window& control) {
    if (Handle() == nullptr) {
        recordedControls_.emplace_back(id, &control);
        return true;
    }
    HWND item = ::GetDlgItem(Handle(), id);
    if (item == nullptr) return false;
    // A control already subclassed with this handle counts as success, so repeated DoDataExchange
    // calls do not attach it twice.
    return control.Handle() == item || control.Attach(item);
}

Window* Dialog::ChildObject(HWND child) {
    if (Window* bound = FromHandle(child)) return bound;
    const int id = ::GetDlgCtrlID(child);
    for (auto& [recordedId, control] : recordedControls_) {
        // Matched by control id; only an object not yet bound to a window takes the child.
        if (recordedId == id && control->Handle() == nullptr && control->Attach(child)) return control;
    }
    return nullptr;
}

void Dialog::BindRecordedControls() {
    for (auto& [id, control] : recordedControls_) {
        HWND item = ::GetDlgItem(Handle(), id);
        if (item != nullptr && control->Handle() == nullptr) control->Attach(item);
    }
}

void Dialog::AwaitWindow(HWND parent) { creation_ = std::make_unique<CreationHook>(*this, kDialogClass, parent); }

void Dialog::StopAwaiting() { creation_.reset(); }

bool Dialog::OnCommand(UINT id, UINT code, HWND control) {
    // Commands from a menu or accelerator have no control and always pass; a control's command
    // counts only when it is BN_CLICKED.
    if (code != BN_CLICKED && control != nullptr) return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

LRESULT Dialog::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    LRESULT result = Window::WindowProc(msg, w, l);
    // IsWindow skips the store when handling the notification has destroyed the dialog.
    if (msg == WM_NOTIFY && ::IsWindow(Handle())) ::SetWindowLongPtrA(Handle(), DWLP_MSGRESULT, result);
    return result;
}

INT_PTR Dialog::StartDialog(Dialog* self, HWND hwnd) {
    if (self == nullptr) return TRUE;
    // Bound at creation as a rule; a template of another window class is bound now.
    self->StopAwaiting();
    // If binding fails the dialog runs unbound and initialisation is skipped; TRUE still lets the
    // dialog manager set the focus.
    if (self->Handle() != hwnd && !self->Attach(hwnd)) return TRUE;
    try {
        self->BindRecordedControls();
        return self->OnInitDialog() ? TRUE : FALSE;
    } catch (...) {
        ReportStoppedException("a dialog's initialisation");
        return TRUE;  // no exception unwinds through the dialog manager
    }
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT msg, WPARAM, LPARAM l) {
    // The subclassed object sees every message before the dialog manager, which
    // calls back here and gets "not handled"; only the initialisation starts here.
    if (msg == WM_INITDIALOG) return StartDialog(reinterpret_cast<Dialog*>(l), hwnd);
    return FALSE;
}

}  // namespace fw
