// The skinned tab control: its tabs and page frame through WM_PRINTCLIENT,
// and the selection guard, alone and as a property sheet's tab strip, for
// clicks (whose place the guard reads from the message queue) and keys.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlProbes.h"
#include "framework/DialogTemplate.h"
#include "framework/PropertyPage.h"
#include "framework/PropertySheet.h"
#include "skin/CoolTabCtrl.h"

namespace {

// A click posted at `tab`'s middle while the cursor stands at `cursor`
// (screen coordinates), handled through the queue as a real click is.
void PostClick(HWND tabs, int tab, POINT cursor) {
    RECT r{};
    ASSERT_TRUE(::SendMessageA(tabs, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&r)));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_TRUE(::SetCursorPos(cursor.x, cursor.y));
    ::PostMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(tabs, WM_LBUTTONUP, 0, at);
    PumpFor(0);
}

POINT ScreenMiddleOf(HWND tabs, int tab) {
    RECT r{};
    ::SendMessageA(tabs, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(tabs, &p);
    return p;
}

class TabTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        ASSERT_TRUE(host.Create("tab host", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, 100, 100, 320, 160));
    }
    void Make(CCoolTabCtrl& tabs, DWORD style, int extraStyle = 0) {
        UseFlatTestScheme(tabs, extraStyle);
        ASSERT_TRUE(tabs.CreateControl(WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | style, RECT{10, 10, 310, 150},
                                       host.Handle(), 200));
        for (const char* caption : {"Alpha", "Beta", "Gamma"}) tabs.InsertItem(tabs.ItemCount(), caption);
    }
    static RECT Tab(const CCoolTabCtrl& tabs, int index) {
        RECT r{};
        tabs.ItemRect(index, r);
        return r;
    }
    static RECT Inside(RECT r) {
        ::InflateRect(&r, -2, -2);
        return r;
    }

    fw::Scoped<ControlHost> host;
};

TEST_F(TabTest, TheSelectedTabIsSunkenAndOpensThePageTheOthersAreRaisedAndDisabledOnesMute) {
    fw::Scoped<CCoolTabCtrl> tabs;
    Make(tabs, 0);
    tabs.DisableTab(2);
    auto shot = PrintClient(tabs.Handle());
    const COLORREF light = tabs.Color(clrFaceLight), shadow = tabs.Color(clrFaceShadow);
    const RECT first = Tab(tabs, 0), second = Tab(tabs, 1), third = Tab(tabs, 2);

    EXPECT_EQ(shot->At(first.left, first.top), shadow);
    EXPECT_EQ(shot->At(first.left + 1, first.top + 1), shadow);
    EXPECT_EQ(shot->At(first.right - 1, first.bottom - 1), light);
    EXPECT_EQ(shot->At(first.left + 2, first.top + 2), tabs.Color(clrCtrl));
    EXPECT_GT(CountOf(*shot, tabs.Color(clrCtrlBright), Inside(first)), 10);

    EXPECT_EQ(shot->At(second.left, second.top), light);
    EXPECT_EQ(shot->At(second.left + 1, second.top + 1), shadow);
    EXPECT_EQ(shot->At(second.right - 1, second.bottom - 1), shadow);
    EXPECT_EQ(shot->At(second.left + 2, second.top + 2), tabs.Color(clrCtrlDark));
    EXPECT_GT(CountOf(*shot, tabs.Color(clrCtrl), Inside(second)), 10);
    // The disabled tab: no caption.
    const RECT mute = Inside(third);
    EXPECT_EQ(CountOf(*shot, tabs.Color(clrCtrlDark), mute), (mute.right - mute.left) * (mute.bottom - mute.top));

    // The page area below the selected tab, and the client's raised edge.
    EXPECT_EQ(shot->At(1, first.bottom + 1), shadow);
    EXPECT_EQ(shot->At(298, 138), light);
    EXPECT_EQ(shot->At(0, 100), light);
    EXPECT_EQ(shot->At(299, 100), shadow);
    EXPECT_EQ(shot->At(150, 100), kTestFace);

    // Another selection repaints both tabs.
    tabs.SetCurSel(1);
    auto moved = PrintClient(tabs.Handle());
    EXPECT_EQ(moved->At(first.left + 2, first.top + 2), tabs.Color(clrCtrlDark));
    EXPECT_EQ(moved->At(second.left + 2, second.top + 2), tabs.Color(clrCtrl));
    EXPECT_EQ(CountOf(*moved, tabs.Color(clrCtrlBright), Inside(first)), 0);
}

TEST_F(TabTest, ButtonTabsShowTheFaceAndEngravedCaptions) {
    fw::Scoped<CCoolTabCtrl> tabs;
    Make(tabs, TCS_BUTTONS, COOL_EMBOSS);
    auto shot = PrintClient(tabs.Handle());
    const RECT first = Tab(tabs, 0), second = Tab(tabs, 1);
    EXPECT_EQ(shot->At(first.left, first.top), tabs.Color(clrFaceShadow));
    EXPECT_EQ(shot->At(second.left, second.top), tabs.Color(clrFaceLight));
    EXPECT_EQ(shot->At(second.left + 2, second.top + 2), kTestFace);
    EXPECT_EQ(shot->At(0, 100), kTestFace);  // no frame round the client
    const RECT selectedText = Extent(*shot, kTestText, Inside(first));
    const RECT otherText = Extent(*shot, tabs.Color(clrTextDim), Inside(second));
    ASSERT_GT(selectedText.right - selectedText.left, 4);
    ASSERT_GT(otherText.right - otherText.left, 4);
    // Engraved: the shadow up and left of the caption's first pixel.
    int x = selectedText.left;
    while (shot->At(x, selectedText.top) != kTestText) ++x;
    EXPECT_EQ(shot->At(x - 1, selectedText.top - 1), tabs.Color(clrFaceShadow));
}

// With reflections each button is lit at its own centre: brighter there
// than at its ends, though the control's light point lies far to the right.
TEST_F(TabTest, WithReflectionsEachButtonShowsItsOwnLitFace) {
    fw::Scoped<CCoolTabCtrl> tabs;
    Make(tabs, TCS_BUTTONS | TCS_FIXEDWIDTH, COOL_REFLECTIONS);
    tabs.Send(TCM_SETITEMSIZE, 0, MAKELPARAM(80, 36));
    POINT light{300, 140};
    tabs.SetLightPoint(&light);
    auto shot = PrintClient(tabs.Handle());
    auto brightness = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const RECT tab = Tab(tabs, i);
        const int y = tab.top + 4;  // above the caption
        const int middle = brightness(shot->At((tab.left + tab.right) / 2, y));
        EXPECT_GT(middle, brightness(shot->At(tab.left + 3, y)));
        EXPECT_GT(middle, brightness(shot->At(tab.right - 4, y)));
    }
}

TEST_F(TabTest, OutsideASheetOnlyAClickOnAnEnabledTabChangesTheSelection) {
    fw::Scoped<CCoolTabCtrl> tabs;
    Make(tabs, 0);
    tabs.DisableTab(2);
    PostClick(tabs.Handle(), 2, ScreenMiddleOf(tabs.Handle(), 2));
    EXPECT_EQ(tabs.CurSel(), 0);
    // The system hit the tab under the click, the guard the one under the cursor: none.
    PostClick(tabs.Handle(), 1, POINT{250, 230});
    EXPECT_EQ(tabs.CurSel(), 0);
    const UINT changing = static_cast<UINT>(TCN_SELCHANGING), change = static_cast<UINT>(TCN_SELCHANGE);
    auto selectionNotes = [&] {
        std::vector<UINT> notes;
        for (UINT code : host.notifications)
            if (code == changing || code == change) notes.push_back(code);
        return notes;
    };
    EXPECT_TRUE(selectionNotes().empty());

    PostClick(tabs.Handle(), 1, ScreenMiddleOf(tabs.Handle(), 1));
    EXPECT_EQ(tabs.CurSel(), 1);
    EXPECT_EQ(selectionNotes(), (std::vector<UINT>{changing, change}));

    // By keyboard: onto the disabled tab no, back onto an enabled one yes.
    ::SetCursorPos(5, 5);
    ::SendMessageA(tabs.Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(tabs.CurSel(), 1);
    ::SendMessageA(tabs.Handle(), WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(tabs.CurSel(), 0);
    tabs.EnableTab(2);
    ::SendMessageA(tabs.Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    ::SendMessageA(tabs.Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(tabs.CurSel(), 2);
}

// Pages that count their PSN_KILLACTIVE and may refuse it.
class GuardedPage : public fw::PropertyPage {
public:
    GuardedPage(const std::string& title, const DLGTEMPLATE* dialog) : fw::PropertyPage(dialog) { SetTitle(title); }
    bool refuse = false;
    int kills = 0;

protected:
    bool OnKillActive() override {
        ++kills;
        return !refuse;
    }
};

TEST_F(TabTest, InASheetThePageThatWillNotBeLeftKeepsItsTab) {
    fw::DialogTemplate page("", WS_CHILD | DS_CONTROL, 0, 0, 200, 100, "MS Sans Serif");
    GuardedPage first("First", page.Get()), second("Second", page.Get()), third("Third", page.Get());
    fw::Scoped<fw::PropertySheet> sheet("Guarded sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    ASSERT_TRUE(sheet.CreateModeless());
    fw::Scoped<CCoolTabCtrl> tabs;
    ASSERT_TRUE(tabs.Attach(sheet.TabControl()));
    tabs.DisableTab(2);
    HWND strip = tabs.Handle();

    PostClick(strip, 1, ScreenMiddleOf(strip, 1));
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    EXPECT_EQ(tabs.CurSel(), 1);
    EXPECT_GE(first.kills, 1);

    second.refuse = true;
    PostClick(strip, 0, ScreenMiddleOf(strip, 0));
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    EXPECT_EQ(tabs.CurSel(), 1);
    EXPECT_EQ(second.kills, 1);  // asked once, by the guard; the sheet never heard of the click

    // A disabled tab or no tab at all: the page is not even asked.
    second.refuse = false;
    PostClick(strip, 2, ScreenMiddleOf(strip, 2));
    PostClick(strip, 0, POINT{5, 5});
    ::SendMessageA(strip, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    EXPECT_EQ(tabs.CurSel(), 1);
    EXPECT_EQ(second.kills, 1);

    // A key is guarded as a click is.
    second.refuse = true;
    ::SendMessageA(strip, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    EXPECT_EQ(tabs.CurSel(), 1);
    EXPECT_EQ(second.kills, 2);
    tabs.Detach();
}

}  // namespace
