/*
 * Tests fw::Dialog built from in-memory templates, both modal and modeless. ProbeDialog binds its
 * end button during data exchange, logs initialisation, commands and cancel, and answers
 * notifications with a set value. EndingDialog logs the destruction of its window, and ListDialog
 * binds an owner-drawn combo box in its constructor. The tests check how a dialog ends and that
 * handles are cleared afterwards. They also check that notify answers reach the sender, and that
 * owner-draw messages sent while the dialog is built reach the bound object.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "SheetProbes.h"
#include "framework/Application.h"
#include "framework/Dialog.h"
#include "framework/DialogTemplate.h"

namespace fwtest {
namespace {

constexpr WORD kEditId = 300;
constexpr WORD kEndButtonId = 301;

// Builds a dialog with an edit holding "typed" and an End push button; `visibility` adds
// WS_VISIBLE or nothing.
fw::DialogTemplate ProbeDialogTemplate(DWORD visibility) {
    fw::DialogTemplate dialog("Probe dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | visibility, 10, 10,
                              160, 80, "MS Sans Serif");
    dialog.AddControl("Edit", "typed", kEditId, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 8, 8, 100, 12)
        .AddControl("Button", "End", kEndButtonId, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 8, 30, 50, 14);
    return dialog;
}

class ProbeDialog : public fw::Dialog {
public:
    using fw::Dialog::Dialog;

    ProbeButton endButton;
    EventLog log;
    bool postEndOnInit = false;
    LRESULT notifyAnswer = 0;

protected:
    void DoDataExchange() override { BindControl(kEndButtonId, endButton); }
    bool OnInitDialog() override {
        bool result = fw::Dialog::OnInitDialog();
        // The edit's text is read from the window itself, showing that the template's initial text
        // arrived.
        log.push_back("init " + Text() + " edit=" + [this] {
            char text[16] = {};
            GetDlgItemTextA(Handle(), kEditId, text, sizeof text);
            return std::string(text);
        }());
        if (postEndOnInit) {
            // Posted so the modal loop handles it once initialisation returns, which ends the
            // dialog without any input.
            Post(WM_COMMAND, MAKEWPARAM(kEndButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kEndButtonId)));
        }
        return result;
    }
    bool OnCommand(UINT id, UINT code, HWND control) override {
        if (id == kEndButtonId) {
            log.push_back("end clicked");
            // Ends with the button's id, which DoModal then returns.
            EndDialog(kEndButtonId);
            return true;
        }
        return fw::Dialog::OnCommand(id, code, control);
    }
    void OnCancel() override {
        log.push_back("cancel");
        fw::Dialog::OnCancel();
    }
    bool OnNotify(NMHDR&, LRESULT& result) override {
        result = notifyAnswer;
        return true;
    }
};

TEST(Dialog, ModalFromMemoryEndsByAPostedCommand) {
    fw::DialogTemplate memory = ProbeDialogTemplate(0);
    ProbeDialog dialog(memory.Get());
    dialog.postEndOnInit = true;
    dialog.endButton.passOn = true;  // the bound button sees its click, then the dialog
    EXPECT_EQ(dialog.DoModal(), kEndButtonId);
    EXPECT_EQ(dialog.log, (EventLog{"init Probe dialog edit=typed", "end clicked"}));
    EXPECT_EQ(dialog.endButton.clicks, 1);
    // After a modal run, both the dialog and its bound button have let go of their handles.
    EXPECT_EQ(dialog.Handle(), nullptr);
    EXPECT_EQ(dialog.endButton.Handle(), nullptr);
}

TEST(Dialog, ModalWithoutTemplateFails) {
    fw::Dialog dialog;
    // A default dialog has no template, so DoModal gives -1.
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(Dialog, ModelessIsNavigatedThroughTheMessageLoopAndDestroyedOnCancel) {
    fw::DialogTemplate memory = ProbeDialogTemplate(WS_VISIBLE);
    fw::Scoped<ProbeDialog> dialog(memory.Get());
    ASSERT_TRUE(dialog.CreateModeless());
    HWND h = dialog.Handle();
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_TRUE(dialog.IsModeless());
    EXPECT_EQ(fw::Window::FromHandle(h), &dialog);
    EXPECT_EQ(dialog.endButton.Handle(), GetDlgItem(h, kEndButtonId));

    // Escape in the edit control only means Cancel to the dialog manager.
    PostMessageA(GetDlgItem(h, kEditId), WM_KEYDOWN, VK_ESCAPE, 0);
    // Runs the queued key through the message loop, which must pass it to the dialog manager for
    // Escape to become Cancel; the default cancel of a modeless dialog then destroys its window.
    fw::Application::PumpPending();
    EXPECT_EQ(dialog.log.back(), "cancel");
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(Dialog, NotificationAnswerReachesTheSenderAndDwlpMsgResult) {
    fw::DialogTemplate memory = ProbeDialogTemplate(0);
    fw::Scoped<ProbeDialog> dialog(memory.Get());
    ASSERT_TRUE(dialog.CreateModeless());
    // Three answers, one of them zero, so a value left over from the previous pass would show in
    // either check.
    for (LRESULT answer : {LRESULT{5}, LRESULT{-1}, LRESULT{0}}) {
        dialog.notifyAnswer = answer;
        NMHDR header{GetDlgItem(dialog.Handle(), kEditId), kEditId, NM_CLICK};
        EXPECT_EQ(SendMessageA(dialog.Handle(), WM_NOTIFY, kEditId, reinterpret_cast<LPARAM>(&header)), answer);
        EXPECT_EQ(GetWindowLongPtrA(dialog.Handle(), DWLP_MSGRESULT), answer);
    }
}

// Notes the end of its window in its own handler.
class EndingDialog : public ProbeDialog {
public:
    EndingDialog(const DLGTEMPLATE* dialog, EventLog& ends) : ProbeDialog(dialog), ends_(ends) {}

protected:
    void OnDestroy() override { ends_.push_back("destroy " + Text()); }

private:
    EventLog& ends_;
};

TEST(Dialog, AScopedModelessDialogEndsItsWindowWhileWhole) {
    fw::DialogTemplate memory = ProbeDialogTemplate(0);
    EventLog ends;
    HWND h;
    {
        // The window is still alive when the scope ends, so Scoped must destroy it while the
        // EndingDialog override can still run and log.
        fw::Scoped<EndingDialog> dialog(memory.Get(), ends);
        ASSERT_TRUE(dialog.CreateModeless());
        h = dialog.Handle();
    }
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(ends, EventLog{"destroy Probe dialog"});
}

constexpr WORD kListId = 310;

class ListDialog : public fw::Dialog {
public:
    // Binding here, before creation, lets the combo box's measure messages reach list while the
    // dialog manager builds it.
    explicit ListDialog(const DLGTEMPLATE* dialog) : fw::Dialog(dialog) {
        // Bound as the dialog manager creates it, so it measures its own items.
        BindControl(kListId, list);
    }
    OwnerDrawnList list;
    std::vector<int> measuredBeforeInit;

protected:
    bool OnInitDialog() override {
        measuredBeforeInit = list.measured;
        return fw::Dialog::OnInitDialog();
    }
};

TEST(Dialog, OwnerDrawnListInTheTemplateMeasuresComparesAndDeletesThroughItsObject) {
    fw::DialogTemplate memory("Lists", WS_POPUP, 0, 0, 120, 90, "MS Sans Serif");
    memory.AddControl("ComboBox", "", kListId, WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT,
                      8, 8, 100, 60);
    std::vector<LPARAM> deletedAtEnd;
    for (int run = 0; run < 2; ++run) {  // a dialog shown again binds its control again
        fw::Scoped<ListDialog> dialog(memory.Get());
        ASSERT_TRUE(dialog.CreateModeless());
        HWND list = GetDlgItem(dialog.Handle(), kListId);
        ASSERT_EQ(dialog.list.Handle(), list);
        // The list measured while it was being made, before the dialog's initialisation.
        EXPECT_FALSE(dialog.measuredBeforeInit.empty());
        EXPECT_EQ(SendMessageA(list, CB_GETITEMHEIGHT, 0, 0), static_cast<LRESULT>(OwnerDrawnList::kItemHeight));

        // The items carry only data, so with CBS_SORT the list orders them through compare
        // messages to the bound object.
        for (LPARAM data : {20, 50, 10, 40}) SendMessageA(list, CB_ADDSTRING, 0, data);
        EXPECT_GT(dialog.list.compared, 0);
        std::vector<LPARAM> order;
        for (int i = 0; i < 4; ++i) order.push_back(SendMessageA(list, CB_GETITEMDATA, i, 0));
        // The comparisons put larger data first.
        EXPECT_EQ(order, (std::vector<LPARAM>{50, 40, 20, 10}));

        SendMessageA(list, CB_DELETESTRING, 1, 0);
        EXPECT_EQ(dialog.list.deleted, std::vector<LPARAM>{40});
        dialog.Destroy();  // the list lets its remaining items go with its window
        deletedAtEnd = dialog.list.deleted;
    }
    ASSERT_EQ(deletedAtEnd.size(), 4u);
    // Only the first deletion, 40, has a known place; the other three come in whatever order the
    // list removes them at destruction.
    std::sort(deletedAtEnd.begin() + 1, deletedAtEnd.end());  // the list's own order
    EXPECT_EQ(deletedAtEnd, (std::vector<LPARAM>{40, 10, 20, 50}));
}

}  // namespace
}  // namespace fwtest
