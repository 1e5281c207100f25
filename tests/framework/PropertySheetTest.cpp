/*
 * Tests the framework's property sheet and pages, using the probe objects from SheetProbes.h,
 * which record their events in a shared EventLog. The fixture builds two pages from in-memory
 * templates and a Scoped probe sheet holding them, and each test then creates the sheet window
 * with CreateModeless. The tests check creation style and binding order, lookup of buttons by id,
 * and the order of killactive, init and setactive calls when pages switch. They also check
 * reflected control notifications, a tab control that vetoes a selection change, the ways a
 * modeless sheet ends, an owner-drawn combo box in a page template, and the value a modal sheet
 * returns. Members are destroyed in reverse order, so the templates and the log outlive the pages
 * that point to them.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "SheetProbes.h"
#include "framework/Application.h"

namespace fwtest {
namespace {

// A modeless sheet with two pages, "A" (template caption) and "B" (given title).
class ModelessSheet : public ::testing::Test {
protected:
    void SetUp() override {
        // Each page keeps a pointer into its template, which is declared earlier so that it
        // outlives the page. Page A has no title, so its tab shows the template caption "First".
        // SetTitle on page B replaces "Template caption B" with "Second", as the creation test
        // reads back from the tabs.
        pageA = std::make_unique<ProbePage>("A", log, templateA.Get());
        pageB = std::make_unique<ProbePage>("B", log, templateB.Get());
        pageB->SetTitle("Second");
        // A Scoped sheet destroys its window before the object itself goes, so ProbeSheet's own
        // handlers still run at the end.
        sheet = std::make_unique<fw::Scoped<ProbeSheet>>(log);
        // Pages are added in order, so A has index 0 and B has index 1, which SetActivePage(1) and
        // ClickTab(1) rely on.
        sheet->AddPage(pageA.get());
        sheet->AddPage(pageB.get());
    }
    void TearDown() override {
        sheet.reset();  // destroys the window while the sheet and its pages still exist
    }
    // Controls are children of the page window, not of the sheet, so they are looked up under the
    // page's handle.
    HWND PageItem(ProbePage& page, int id) { return GetDlgItem(page.Handle(), id); }
    // A left click in the middle of tab `index`.
    void ClickTab(int index) {
        RECT r{};
        // An ASSERT inside a void helper returns only from the helper, so the test carries on
        // after a failed lookup.
        ASSERT_TRUE(sheet->tab.ItemRect(index, r));
        // Uses the centre in the tab control's client coordinates. For example, r = {10, 2, 60,
        // 22} gives (35, 12).
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        POINT screen{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(sheet->tab.Handle(), &screen);
        // Puts the real cursor on the same spot, converted to screen coordinates, alongside the
        // client point that the messages carry.
        SetCursorPos(screen.x, screen.y);
        // The messages are sent, not posted, so the click is handled before ClickTab returns and
        // the test can check the result straight away.
        SendMessageA(sheet->tab.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(sheet->tab.Handle(), WM_LBUTTONUP, 0, at);
    }

    fw::DialogTemplate templateA = PageTemplate("First");
    fw::DialogTemplate templateB = PageTemplate("Template caption B");
    EventLog log;
    std::unique_ptr<ProbePage> pageA;
    std::unique_ptr<ProbePage> pageB;
    std::unique_ptr<fw::Scoped<ProbeSheet>> sheet;
};

TEST_F(ModelessSheet, IsCreatedWithTheGivenStyleAndBoundBeforeItsInitialisation) {
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;  // 0x00CA0000
    // The given style has no WS_VISIBLE, so the sheet stays hidden. The default creation in the
    // next test does show the sheet.
    ASSERT_TRUE(sheet->CreateModeless(nullptr, style));
    HWND h = sheet->Handle();
    EXPECT_EQ(fw::Window::FromHandle(h), sheet.get());
    EXPECT_TRUE(sheet->IsModeless());
    EXPECT_FALSE(IsWindowVisible(h));
    DWORD actual = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
    EXPECT_EQ(actual & style, style);
    EXPECT_EQ(actual & WS_POPUP, 0u);
    EXPECT_EQ(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // The sheet saw its own initialisation, around comctl32's, which created the start page.
    EXPECT_EQ(log, (EventLog{"sheet init", "init A", "setactive A", "sheet init done"}));
    // The tab object that ProbeSheet attached during its initialisation wraps the same window that
    // the framework's tab-control id finds.
    EXPECT_EQ(sheet->tab.Handle(), GetDlgItem(h, fw::PropertySheet::kTabControlId));
    EXPECT_EQ(sheet->tab.ItemCount(), 2);
    EXPECT_EQ(sheet->tab.ItemText(0), "First");
    EXPECT_EQ(sheet->tab.ItemText(1), "Second");
    EXPECT_EQ(sheet->ActivePage(), pageA.get());
    EXPECT_EQ(pageA->Sheet(), sheet.get());
    // The page was bound as its window was made, before any of its messages.
    EXPECT_GT(pageA->messagesBeforeInit, 0);
}

TEST_F(ModelessSheet, StandardButtonsAreFoundById) {
    ASSERT_TRUE(sheet->CreateModeless());
    EXPECT_TRUE(IsWindowVisible(sheet->Handle()));
    EXPECT_NE(sheet->Button(IDOK), nullptr);
    EXPECT_NE(sheet->Button(IDCANCEL), nullptr);
    EXPECT_NE(sheet->Button(fw::PropertySheet::kApplyButtonId), nullptr);
    // No page asked for help: the button is there but not shown.
    ASSERT_NE(sheet->Button(IDHELP), nullptr);
    EXPECT_FALSE(IsWindowVisible(sheet->Button(IDHELP)));
    char text[32] = {};
    GetWindowTextA(sheet->Button(IDCANCEL), text, sizeof text);
    EXPECT_STREQ(text, "Cancel");
}

TEST_F(ModelessSheet, SwitchingPagesRunsKillActiveThenSetActive) {
    ASSERT_TRUE(sheet->CreateModeless());
    // The log is cleared after creation, so only the events of the switch are compared.
    log.clear();
    ASSERT_TRUE(sheet->SetActivePage(1));
    // Page B is created on its first activation, so its init falls between A's killactive and B's
    // setactive.
    EXPECT_EQ(log, (EventLog{"killactive A", "init B", "setactive B"}));
    EXPECT_EQ(sheet->ActivePage(), pageB.get());
    EXPECT_EQ(sheet->ActiveIndex(), 1);
    EXPECT_TRUE(IsWindowVisible(pageB->Handle()));
    EXPECT_FALSE(IsWindowVisible(pageA->Handle()));

    log.clear();
    ASSERT_TRUE(sheet->SetActivePage(pageA.get()));
    EXPECT_EQ(log, (EventLog{"killactive B", "setactive A"}));  // A exists already
    EXPECT_EQ(sheet->ActiveIndex(), 0);
}

TEST_F(ModelessSheet, PageThatRefusesKillActiveKeepsTheFocus) {
    ASSERT_TRUE(sheet->CreateModeless());
    // OnKillActive now returns false, so A refuses to be left.
    pageA->refuseKill = true;
    log.clear();
    sheet->SetActivePage(1);
    EXPECT_EQ(log, EventLog{"killactive A"});
    EXPECT_EQ(sheet->ActivePage(), pageA.get());
    // The page left TRUE as its dialog result, the answer to PSN_KILLACTIVE that keeps it active.
    EXPECT_EQ(GetWindowLongPtrA(pageA->Handle(), DWLP_MSGRESULT), TRUE);
}

TEST_F(ModelessSheet, BoundTrackbarReceivesItsReflectedScroll) {
    ASSERT_TRUE(sheet->CreateModeless());
    HWND slider = PageItem(*pageA, kSliderId);
    ASSERT_EQ(pageA->slider.Handle(), slider);
    // The range is 0..10. One Right key press moves the position by one line, to 1, and the key-up
    // ends the track. The horizontal trackbar reports both steps as reflected WM_HSCROLL codes.
    pageA->slider.SetRange(0, 10);
    SendMessageA(slider, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageA(slider, WM_KEYUP, VK_RIGHT, 0);
    EXPECT_EQ(pageA->slider.Pos(), 1);
    EXPECT_EQ(pageA->slider.scrollCodes, (std::vector<int>{TB_LINEDOWN, TB_ENDTRACK}));
}

TEST_F(ModelessSheet, BoundButtonTakesItsReflectedClickAndThePageSeesOnlyTheOther) {
    ASSERT_TRUE(sheet->CreateModeless());
    // The bound button's click is reflected to ProbeButton, which claims it, so the page's
    // OnCommand never sees id 101. The plain button has no object, so its WM_COMMAND reaches the
    // page.
    SendMessageA(PageItem(*pageA, kBoundButtonId), BM_CLICK, 0, 0);
    SendMessageA(PageItem(*pageA, kPlainButtonId), BM_CLICK, 0, 0);
    EXPECT_EQ(pageA->button.clicks, 1);
    EXPECT_EQ(pageA->commands, std::vector<UINT>{kPlainButtonId});

    // A control that lets its click pass on leaves it to the page as well.
    pageA->button.passOn = true;
    SendMessageA(PageItem(*pageA, kBoundButtonId), BM_CLICK, 0, 0);
    EXPECT_EQ(pageA->button.clicks, 2);
    EXPECT_EQ(pageA->commands, (std::vector<UINT>{kPlainButtonId, kBoundButtonId}));
}

TEST_F(ModelessSheet, TabControlObjectDecidesOnTcnSelChangingBeforeTheSheet) {
    ASSERT_TRUE(sheet->CreateModeless());
    // While refuse is set, ProbeTab answers TCN_SELCHANGING with 1, which cancels the change
    // before the sheet is told of it.
    sheet->tab.refuse = true;
    log.clear();
    ClickTab(1);
    // The counter grows on every TCN_SELCHANGING, whether it was refused or not.
    EXPECT_EQ(sheet->tab.changing, 1);
    EXPECT_EQ(sheet->tab.CurSel(), 0);
    EXPECT_EQ(sheet->ActivePage(), pageA.get());
    EXPECT_TRUE(log.empty());  // the sheet never heard of it, so no page was asked

    sheet->tab.refuse = false;
    ClickTab(1);
    EXPECT_EQ(sheet->tab.changing, 2);
    EXPECT_EQ(sheet->tab.CurSel(), 1);
    EXPECT_EQ(sheet->ActivePage(), pageB.get());
    EXPECT_EQ(log, (EventLog{"killactive A", "init B", "setactive B"}));
}

TEST_F(ModelessSheet, OkDestroysTheSheetOnceItsPagesAreDone) {
    ASSERT_TRUE(sheet->CreateModeless());
    HWND h = sheet->Handle();
    HWND page = pageA->Handle();
    log.clear();
    // Pressing OK asks the active page to let go, then destroys the sheet. B was never created, so
    // only A's killactive is logged.
    SendMessageA(sheet->Button(IDOK), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(IsWindow(page));
    // Both objects had their handles cleared, although they outlive their windows.
    EXPECT_EQ(sheet->Handle(), nullptr);
    EXPECT_EQ(pageA->Handle(), nullptr);
    EXPECT_EQ(log, (EventLog{"killactive A", "sheet destroy"}));
}

TEST_F(ModelessSheet, ItsOwnerEndsItWhileTheDerivedSheetHandlesTheEnd) {
    ASSERT_TRUE(sheet->CreateModeless());
    HWND h = sheet->Handle();
    log.clear();
    // Resetting the Scoped object while its window lives destroys the window first, so the derived
    // sheet's OnDestroy still runs.
    sheet.reset();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(log, EventLog{"sheet destroy"});
    EXPECT_EQ(pageA->Handle(), nullptr);
}

TEST_F(ModelessSheet, EscapeReachesTheSheetThroughTheMessageLoop) {
    ASSERT_TRUE(sheet->CreateModeless());
    HWND h = sheet->Handle();
    // The key press is posted, not sent, so it reaches the sheet only through the message loop
    // that PumpPending runs. Afterwards the sheet's window is gone.
    PostMessageA(PageItem(*pageA, kPlainButtonId), WM_KEYDOWN, VK_ESCAPE, 0);
    fw::Application::PumpPending();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(sheet->Handle(), nullptr);
}

TEST_F(ModelessSheet, EndDialogDestroysAModelessSheet) {
    ASSERT_TRUE(sheet->CreateModeless());
    HWND h = sheet->Handle();
    // On a modeless sheet, EndDialog destroys the window right away.
    sheet->EndDialog(IDOK);
    EXPECT_FALSE(IsWindow(h));
}

// A page whose template has an owner-drawn list, bound before the page exists.
class ListPage : public fw::PropertyPage {
public:
    static constexpr WORD kListId = 110;
    // The list is bound in the constructor, before any window exists, so the object is already
    // attached when the combo is created and receives the WM_MEASUREITEM that a fixed owner-drawn
    // combo sends at creation.
    explicit ListPage(const DLGTEMPLATE* dialog) : fw::PropertyPage(dialog) { BindControl(kListId, list); }
    OwnerDrawnList list;
};

TEST(SheetPage, OwnerDrawnListInThePageTemplateMeasuresThroughItsObject) {
    fw::DialogTemplate pageTemplate("Lists", WS_CHILD | DS_CONTROL, 0, 0, 200, 120, "MS Sans Serif");
    pageTemplate.AddControl("ComboBox", "", ListPage::kListId,
                            WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 10, 100, 60);
    ListPage page(pageTemplate.Get());
    fw::Scoped<fw::PropertySheet> sheet("Sheet");
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.CreateModeless());
    HWND list = GetDlgItem(page.Handle(), ListPage::kListId);
    ASSERT_EQ(page.list.Handle(), list);
    EXPECT_FALSE(page.list.measured.empty());
    // The combo's item height is the one that OwnerDrawnList supplied while measuring.
    EXPECT_EQ(SendMessageA(list, CB_GETITEMHEIGHT, 0, 0), static_cast<LRESULT>(OwnerDrawnList::kItemHeight));
}

// Ends its modal sheet from its initialisation, by command or by EndDialog.
class EndingPage : public ProbePage {
public:
    using ProbePage::ProbePage;
    // Selects which of the three endings OnInitDialog triggers. PostOk is the default.
    enum class How { PostOk, PostCancel, EndDialog42 } how = How::PostOk;

protected:
    bool OnInitDialog() override {
        bool result = ProbePage::OnInitDialog();
        // A page's parent window is the sheet window.
        HWND sheetWindow = Parent();
        switch (how) {
        // Posted commands are handled once the modal loop runs, after initialisation returns.
        // EndDialog42 ends the sheet directly from inside the initialisation.
        case How::PostOk: PostMessageA(sheetWindow, WM_COMMAND, IDOK, 0); break;
        case How::PostCancel: PostMessageA(sheetWindow, WM_COMMAND, IDCANCEL, 0); break;
        case How::EndDialog42: Sheet()->EndDialog(42); break;
        }
        return result;
    }
};

TEST(ModalSheet, ReturnsHowItWasEnded) {
    struct Case {
        EndingPage::How how;
        INT_PTR expected;
    };
    // Each case builds a fresh template, log, page and sheet. The expected value is IDOK or
    // IDCANCEL for the posted commands, or the value passed to EndDialog.
    for (Case c : {Case{EndingPage::How::PostOk, IDOK}, Case{EndingPage::How::PostCancel, IDCANCEL},
                   Case{EndingPage::How::EndDialog42, 42}}) {
        fw::DialogTemplate page = PageTemplate("Only");
        EventLog log;
        EndingPage only("only", log, page.Get());
        only.how = c.how;
        fw::PropertySheet sheet("Modal");
        sheet.AddPage(&only);
        EXPECT_EQ(sheet.DoModal(), c.expected);
        EXPECT_FALSE(sheet.IsModeless());
        // After DoModal returns, the sheet has no window left.
        EXPECT_EQ(sheet.Handle(), nullptr);
        // The page's init is the first logged event, which shows the page was initialised before
        // the sheet ended.
        EXPECT_EQ(log.front(), "init only");
    }
}

}  // namespace
}  // namespace fwtest
