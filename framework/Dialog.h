#pragma once
// Dialogs, modal and modeless, from a resource template (looked up in the
// resource chain) or from a template in memory.
//
// The object subclasses the dialog window as the window is created, before its
// first message, so a dialog dispatches like any other Window (it sees the
// WM_SETFONT and the owner-draw messages its controls send while the dialog
// manager creates them) and Default() is the dialog manager's own processing.
// Controls of the template are bound to C++ control objects with BindControl:
// in DoDataExchange, or before the dialog exists for a control that must see
// its creation-time messages (an owner-drawn list measuring its items).
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework/Window.h"

namespace fw {

class CreationHook;

class Dialog : public Window {
public:
    Dialog();
    explicit Dialog(UINT templateId);
    // The template stays the caller's and must outlive the dialog window.
    explicit Dialog(const DLGTEMPLATE* dialog, HMODULE module = nullptr);
    ~Dialog() override;

    void SetTemplate(UINT templateId);
    void SetTemplate(const DLGTEMPLATE* dialog, HMODULE module = nullptr);

    // Runs the dialog modally; returns what EndDialog was given, or -1 when
    // the dialog could not be created.
    INT_PTR DoModal(HWND parent = nullptr);
    // Creates the dialog modeless; the object owns the window.
    bool CreateModeless(HWND parent = nullptr);
    // Ends a modal dialog with `result`; destroys a modeless one.
    void EndDialog(INT_PTR result);
    bool IsModeless() const { return modeless_; }

    // Keyboard navigation of a modeless dialog (IsDialogMessage).
    bool PreTranslateMessage(MSG& msg) override;

protected:
    // The base binds the template's controls (DoDataExchange) and returns true
    // (the dialog manager then sets the focus).
    virtual bool OnInitDialog();
    // Binds controls with BindControl; called by OnInitDialog.
    virtual void DoDataExchange() {}
    // Subclasses the template's control `id` with `control` (once); false when
    // there is no such control. Before the dialog exists it only records the
    // pair: the control is then bound when the dialog first hears from it (its
    // creation-time WM_MEASUREITEM) or at WM_INITDIALOG, in every run.
    bool BindControl(int id, Window& control);

    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    bool OnCommand(UINT id, UINT code, HWND control) override;
    // Every answer of a dialog also goes to DWLP_MSGRESULT, where the dialog
    // manager and comctl32 look for it.
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

    // The template to create from and the module its resources belong to.
    const DLGTEMPLATE* ResolveTemplate(HMODULE& module) const;
    // Binds the dialog window to this object (unless its creation did), binds
    // the recorded controls and runs OnInitDialog; used by the dialog
    // procedures of dialogs and pages.
    static INT_PTR StartDialog(Dialog* self, HWND hwnd);
    // Binds this object to the dialog window about to be created on this
    // thread (with `parent`: a child of it, as a page is of its sheet).
    void AwaitWindow(HWND parent);
    void StopAwaiting();

    // A recorded control speaking for the first time is bound here.
    Window* ChildObject(HWND child) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
    void BindRecordedControls();

    std::unique_ptr<CreationHook> creation_;
    std::vector<std::pair<int, Window*>> recordedControls_;
    UINT templateId_ = 0;
    const DLGTEMPLATE* dialog_ = nullptr;
    HMODULE module_ = nullptr;
    bool modal_ = false;
    bool modeless_ = false;
};

}  // namespace fw
