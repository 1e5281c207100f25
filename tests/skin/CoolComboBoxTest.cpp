// The skinned combo box: its closed look through WM_PRINTCLIENT (border,
// drop button up and pressed, focus ring, the selected item's text per
// state, owner drawing), the colours of its edit field and drop-down list,
// and what never reaches the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ControlProbes.h"
#include "SkinWindowProbes.h"
#include "skin/CoolComboBox.h"

namespace {

// Records the owner-draw requests it gets.
class OwnerDrawHost : public ControlHost {
public:
    std::vector<DRAWITEMSTRUCT> drawn;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_DRAWITEM) {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            drawn.push_back(item);
            CCoolDC(item.hDC).FillSolidRect(item.rcItem, RGB(250, 250, 0));
            return TRUE;
        }
        return ControlHost::WindowProc(msg, w, l);
    }
};

class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        ASSERT_TRUE(host.Create("combo host", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, 100, 100, 320, 240));
    }
    void Make(CCoolComboBox& combo, DWORD style, UINT id = 400) {
        UseFlatTestScheme(combo);
        ASSERT_TRUE(combo.CreateControl("ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style,
                                        RECT{10, 10, 190, 200}, host.Handle(), id));
        for (const char* item : {"Alpha", "Beta", "Gamma"}) combo.AddString(item);
        combo.SetCurSel(1);
    }

    fw::Scoped<OwnerDrawHost> host;
    const int edge = std::max(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    const int thumb = ::GetSystemMetrics(SM_CXHTHUMB);
};

TEST_F(ComboTest, TheClosedBoxHasABorderADropButtonAndTheSelectedItem) {
    fw::Scoped<CCoolComboBox> combo;
    Make(combo, CBS_DROPDOWNLIST);
    auto shot = PrintClient(combo.Handle());
    const int w = shot->Width(), h = shot->Height();
    const COLORREF light = combo.Color(clrFaceLight), shadow = combo.Color(clrFaceShadow);
    EXPECT_EQ(shot->At(0, h / 2), kTestFace);
    // The focus ring's place, sunken without the focus; the border's last ring raised.
    EXPECT_EQ(shot->At(1, h / 2), shadow);
    EXPECT_EQ(shot->At(w - 2, h / 2), light);
    EXPECT_EQ(shot->At(edge, h / 2), light);
    EXPECT_EQ(shot->At(w - 1 - edge, h / 2), shadow);
    // The drop button at the right, raised, in the control colour.
    const int buttonLeft = w - 1 - edge - thumb;
    EXPECT_EQ(shot->At(buttonLeft, h / 2), light);
    EXPECT_EQ(shot->At(buttonLeft + thumb / 2, h / 2), kTestCtrl);
    // The selected item, centred left of the button.
    const RECT text = Extent(*shot, kTestText, WholeOf(*shot));
    ASSERT_GT(text.right - text.left, 10);
    EXPECT_LE(std::abs((text.left + text.right) - (1 + edge + buttonLeft)), 5);  // ink, not advance, in half pixels

    ::SendMessageA(combo.Handle(), WM_COOL_SETSTYLE, 0, COOL_AUTOSHADES | COOL_EMBOSS);
    auto embossed = PrintClient(combo.Handle());
    int first = text.left;
    while (shot->At(first, text.top) != kTestText) ++first;
    EXPECT_EQ(embossed->At(first - 1, text.top - 1), light);
}

TEST_F(ComboTest, PressFocusHoverAndDisablingEachShow) {
    fw::Scoped<CCoolComboBox> combo;
    Make(combo, CBS_DROPDOWNLIST);
    const RECT client = combo.ClientRect();
    const int w = client.right, h = client.bottom;
    const int buttonMiddle = w - 1 - edge - thumb / 2;
    auto normal = PrintClient(combo.Handle());
    const RECT text = Extent(*normal, kTestText, WholeOf(*normal));

    ::SendMessageA(combo.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(buttonMiddle, h / 2));
    EXPECT_TRUE(combo.IsPressed());
    auto pressed = PrintClient(combo.Handle());
    EXPECT_EQ(pressed->At(buttonMiddle, h / 2), combo.Color(clrCtrlBright));
    // The mouse down took the focus: the ring lit.
    EXPECT_TRUE(combo.HasFocus());
    EXPECT_EQ(pressed->At(1, h / 2), combo.Color(clrCtrlBright));
    EXPECT_EQ(pressed->At(w - 2, h / 2), combo.Color(clrCtrl));
    ::SendMessageA(combo.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(buttonMiddle, h / 2));
    combo.Send(CB_SHOWDROPDOWN, FALSE);
    EXPECT_FALSE(combo.IsPressed());
    EXPECT_EQ(PrintClient(combo.Handle())->At(buttonMiddle, h / 2), kTestCtrl);
    ::SetFocus(host.Handle());
    EXPECT_FALSE(combo.HasFocus());

    ::SendMessageA(combo.Handle(), WM_NCMOUSEMOVE, HTCLIENT, 0);
    EXPECT_TRUE(combo.IsHovering());
    EXPECT_EQ(Extent(*PrintClient(combo.Handle()), combo.Color(clrTextLight), WholeOf(*normal)), text);
    ::KillTimer(combo.Handle(), CCoolComboBox::kHoverTimer);

    combo.Enable(false);
    EXPECT_EQ(Extent(*PrintClient(combo.Handle()), combo.Color(clrTextDim), WholeOf(*normal)), text);
}

// Hover tells the main window which control the mouse rests on: the id, or
// the scheme's own status text; the first poll outside clears it.
TEST_F(ComboTest, HoverSendsTheStatusTextAndThePollOutsideClearsIt) {
    RecordingApplication app;
    fw::Scoped<CCoolComboBox> combo;
    Make(combo, CBS_DROPDOWNLIST, 322);
    const RECT window = combo.WindowRect();
    const POINT over{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
    for (const char* text : {static_cast<const char*>(nullptr), "Choose a preset"}) {
        SCOPED_TRACE(text != nullptr ? text : "the id");
        if (text != nullptr) combo.SetStatusText(text);
        app.Received().clear();
        ASSERT_TRUE(::SetCursorPos(over.x, over.y));
        ::SendMessageA(combo.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 5));
        PumpFor(250);
        EXPECT_TRUE(combo.IsHovering());
        ASSERT_TRUE(::SetCursorPos(5, 5));
        PumpFor(350);
        EXPECT_FALSE(combo.IsHovering());
        EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{text != nullptr ? StatusText(text) : StatusId(322),
                                                              StatusCleared()}));
    }
}

TEST_F(ComboTest, TheEditFieldAndTheDropDownListShowTheTextOnTheFace) {
    fw::Scoped<CCoolComboBox> combo;
    Make(combo, CBS_DROPDOWNLIST);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(combo.Handle(), &info));
    ASSERT_NE(info.hwndList, nullptr);
    EXPECT_NE(::GetParent(info.hwndList), combo.Handle());
    combo.Send(CB_SHOWDROPDOWN, TRUE);
    ASSERT_TRUE(::IsWindowVisible(info.hwndList));
    ::UpdateWindow(info.hwndList);
    auto list = ScreenShot(info.hwndList);
    RECT row{};
    ::SendMessageA(info.hwndList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));  // "Alpha", not selected
    // The capture is of the whole window, border included.
    RECT inWindow = row;
    ::MapWindowPoints(info.hwndList, nullptr, reinterpret_cast<POINT*>(&inWindow), 2);
    RECT listRect{};
    ::GetWindowRect(info.hwndList, &listRect);
    ::OffsetRect(&inWindow, -listRect.left, -listRect.top);
    EXPECT_GT(CountOf(*list, kTestText, inWindow), 10);
    EXPECT_GT(CountOf(*list, kTestFace, inWindow), (inWindow.right - inWindow.left) * (inWindow.bottom - inWindow.top) / 2);
    combo.Send(CB_SHOWDROPDOWN, FALSE);

    // An editable combo box's field asks the combo box too.
    fw::Scoped<CCoolComboBox> editable;
    Make(editable, CBS_DROPDOWN, 401);
    ASSERT_TRUE(::GetComboBoxInfo(editable.Handle(), &info));
    ASSERT_NE(info.hwndItem, nullptr);
    PixelCanvas probe(4, 4);
    const LRESULT brush = ::SendMessageA(editable.Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(probe.DC()),
                                         reinterpret_cast<LPARAM>(info.hwndItem));
    ASSERT_NE(brush, 0);
    LOGBRUSH description{};
    ::GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof description, &description);
    EXPECT_EQ(description.lbColor, kTestFace);
    EXPECT_EQ(::GetTextColor(probe.DC()), kTestText);
    EXPECT_EQ(::GetBkColor(probe.DC()), kTestFace);
}

// The box paints round its edit field: what the field shows stays on screen.
TEST_F(ComboTest, AnEditableBoxNeverPaintsOverItsEditField) {
    fw::Scoped<CCoolComboBox> combo;
    Make(combo, CBS_DROPDOWN);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(combo.Handle(), &info));
    ::SetWindowTextA(info.hwndItem, "Typed");
    ::RedrawWindow(host.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT field{};
    ::GetWindowRect(info.hwndItem, &field);
    RECT box = combo.WindowRect();
    ::OffsetRect(&field, -box.left, -box.top);
    const int typed = CountOf(*ScreenShot(combo.Handle()), kTestText, field);
    ASSERT_GT(typed, 10);  // the field's text on the face, in the scheme's colours
    // The box's own paint, before its field's (which the invalidation also asked for).
    ::InvalidateRect(combo.Handle(), nullptr, TRUE);
    combo.Send(WM_PAINT);
    auto shot = ScreenShot(combo.Handle());
    EXPECT_EQ(CountOf(*shot, kTestText, field), typed);
    EXPECT_EQ(shot->At(0, (box.bottom - box.top) / 2), kTestFace);  // the skin's face round it
}

TEST_F(ComboTest, AnOwnerDrawnBoxLetsItsOwnerDrawTheSelectedItem) {
    fw::Scoped<CCoolComboBox> combo;
    Make(combo, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 402);
    combo.SetItemData(1, 0xBEEF);
    host.drawn.clear();
    auto shot = PrintClient(combo.Handle());
    ASSERT_EQ(host.drawn.size(), 1u);
    const DRAWITEMSTRUCT& item = host.drawn[0];
    EXPECT_EQ(item.CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(item.CtlID, 402u);
    EXPECT_EQ(item.itemID, 1u);
    EXPECT_EQ(item.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(item.itemState, 32u);
    EXPECT_EQ(item.hwndItem, combo.Handle());
    EXPECT_EQ(item.itemData, 0xBEEFu);
    const int w = shot->Width();
    EXPECT_EQ(item.rcItem.left, 1 + edge);
    EXPECT_EQ(item.rcItem.right, w - 1 - edge - thumb);
    EXPECT_EQ(Extent(*shot, RGB(250, 250, 0), WholeOf(*shot)), item.rcItem);
}

// The same combo box with the system's own painting let through.
class SeenCombo : public CCoolComboBox {
protected:
    bool HideDuringDefault(UINT, WPARAM, LPARAM) override { return false; }
};

TEST_F(ComboTest, ASelectionChangeNeverPaintsTheSystemsComboBox) {
    auto changeShows = [this](CCoolComboBox& combo) {
        Make(combo, CBS_DROPDOWNLIST);
        ::UpdateWindow(host.Handle());
        ::UpdateWindow(combo.Handle());
        auto before = ScreenShot(combo.Handle());
        combo.SetCurSel(2);
        ::SetFocus(combo.Handle());
        ::SetFocus(host.Handle());
        const bool changed = ScreenShot(combo.Handle())->MaxDifference(*before) != 0;
        ::UpdateWindow(combo.Handle());
        EXPECT_GT(ScreenShot(combo.Handle())->MaxDifference(*before), 0);
        return changed;
    };
    fw::Scoped<CCoolComboBox> skinned;
    EXPECT_FALSE(changeShows(skinned));
    skinned.Destroy();
    fw::Scoped<SeenCombo> seen;
    EXPECT_TRUE(changeShows(seen));
}

}  // namespace
