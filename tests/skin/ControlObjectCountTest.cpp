// Every skinned control, painted a thousand times through every state and
// scheme change, and made and destroyed a hundred times, leaves the counts of
// GDI objects and windows where they were.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <initializer_list>

#include "ControlProbes.h"
#include "GuiObjectCount.h"
#include "resources/ControlTestIds.h"
#include "skin/CoolButton.h"
#include "skin/CoolComboBox.h"
#include "skin/CoolStatic.h"
#include "skin/CoolStatusBarCtrl.h"
#include "skin/CoolTabCtrl.h"

namespace {

// One of each kind, on one host.
struct ControlSet {
    fw::Scoped<CCoolButton> push, check, radio, toggle, group, picture;
    fw::Scoped<CCoolColorButton> colour;
    fw::Scoped<CCoolStatic> label, scrolling, frame, image;
    fw::Scoped<CCoolStatusBarCtrl> bar;
    fw::Scoped<CCoolTabCtrl> tabs;
    fw::Scoped<CCoolComboBox> combo;
    fw::Bitmap keyed;

    // Makes one control of each kind on host, each 100 by 30 at a fixed place, with bitmaps,
    // parts, tabs and list items so each painting path has something to draw.
    explicit ControlSet(HWND host) {
        auto button = [host](CCoolButton& b, const char* text, DWORD style, int x, int y, UINT id) {
            b.CreateControl("Button", text, WS_CHILD | WS_VISIBLE | style, RECT{x, y, x + 100, y + 30}, host, id);
        };
        button(push, "Push", BS_PUSHBUTTON, 5, 5, 1);
        button(check, "Check", BS_AUTOCHECKBOX, 110, 5, 2);
        button(radio, "Radio", BS_AUTORADIOBUTTON, 215, 5, 3);
        button(toggle, "Toggle", BS_AUTOCHECKBOX | BS_PUSHLIKE, 5, 40, 4);
        button(group, "Group", BS_GROUPBOX, 110, 40, 5);
        button(picture, "", BS_PUSHBUTTON | BS_BITMAP, 215, 40, 6);
        picture.SetBitmaps(IDB_STENCIL_SQUARE, IDB_STENCIL_TOP, 0, IDB_KEYED_SQUARE);
        button(colour, "Colour", BS_PUSHBUTTON | BS_LEFT, 5, 75, 7);
        auto still = [host](CCoolStatic& s, const char* text, DWORD style, int x, int y, UINT id) {
            s.CreateControl("Static", text, WS_CHILD | WS_VISIBLE | style, RECT{x, y, x + 100, y + 30}, host, id);
        };
        still(label, "Label", SS_LEFT, 110, 75, 8);
        // The text does not fit the 100-pixel width; the mouse and kScrollTimer messages of Change
        // act on this label.
        still(scrolling, "A text far too long for the label that holds it, so it scrolls", SS_LEFT, 215, 75, 9);
        still(frame, "Frame", SS_BLACKFRAME, 5, 110, 10);
        still(image, "", SS_BITMAP, 110, 110, 11);
        // The loaded bitmap is held by keyed, which lives as long as the ControlSet whose image
        // control shows it.
        keyed.Reset(::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_KEYED_SQUARE)));
        image.SetBitmap(keyed.Get());
        bar.CreateControl(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, host, 0xE801);
        bar.SetParts({100, 200, -1});
        tabs.CreateControl(WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, RECT{5, 145, 205, 215}, host, 12);
        for (const char* caption : {"One", "Two", "Three"}) tabs.InsertItem(tabs.ItemCount(), caption);
        // Disables the third tab so a disabled tab is painted too.
        tabs.DisableTab(2);
        combo.CreateControl("ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                            RECT{215, 145, 315, 245}, host, 13);
        for (const char* item : {"a", "b", "c"}) combo.AddString(item);
    }
    // keyed is declared last and so destroyed first; detaching it from image here keeps image from
    // holding a deleted bitmap during its own teardown.
    ~ControlSet() { image.SetBitmap(nullptr); }

    template <class F>
    void ForEach(F f) {
        for (fw::Window* w : std::initializer_list<fw::Window*>{&push, &check, &radio, &toggle, &group, &picture,
                                                                &colour, &label, &scrolling, &frame, &image, &bar,
                                                                &tabs, &combo}) {
            f(*w);
        }
    }

    // One round of changes that reach every cached image.
    void Change(int round) {
        // The values cycle with round over periods of 2, 3, 4 and 256, so the controls meet many
        // combinations of states rather than a fixed pair.
        push.Send(BM_SETSTATE, round % 2);
        check.SetCheck(round % 2);
        radio.SetCheck((round / 2) % 2);
        toggle.SetCheck(round % 3 == 0);
        picture.Send(BM_SETSTATE, round % 4 == 1);
        colour.SetColorValue(RGB(round % 256, 40, 90));
        label.SetText(round % 2 ? "Label" : "Other label");
        bar.SetPartText(round % 3, round % 2 ? "Status" : "Other");
        tabs.SetCurSel(round % 2);
        combo.SetCurSel(round % 3);
        // Over five rounds the mouse moves inside the scrolling label at (50,25), a scroll timer
        // tick arrives, then the mouse moves to y 90, below its 30-pixel height.
        if (round % 5 == 0) ::SendMessageA(scrolling.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 25));
        if (round % 5 == 2) ::SendMessageA(scrolling.Handle(), WM_TIMER, CCoolStatic::kScrollTimer, 0);
        if (round % 5 == 4) ::SendMessageA(scrolling.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 90));
        if (round % 7 == 0) ::SendMessageA(push.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        // Every seventh round hovers the push button; three rounds later the context menu message
        // ends that hover.
        if (round % 7 == 3) push.Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(push.Handle()), -1);  // ends the hover
        // A fresh 2 by 2 canvas each round gives WM_CTLCOLORLISTBOX a DC, so what the combo box
        // answers for its list is asked for in every round.
        PixelCanvas probe(2, 2);
        ::SendMessageA(combo.Handle(), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(probe.DC()), 0);
        if (round % 10 == 0) {
            const COLORREF face = RGB(30 + round % 100, 40, 50);
            // Every tenth round restyles all controls: round 10 sends face RGB(40,40,50) with
            // shades only, round 20 RGB(50,40,50) with reflections and emboss too.
            const int style = COOL_AUTOSHADES | (round % 20 == 0 ? COOL_REFLECTIONS | COOL_EMBOSS : 0);
            ForEach([&](fw::Window& w) {
                w.Send(WM_COOL_SETCOLOR, clrFace, face);
                w.Send(WM_COOL_SETSTYLE, 0, style);
            });
        }
        if (round % 25 == 0) {
            // Round 0 enables, 25 disables, 50 enables again, so disabled painting is reached and
            // then left.
            const bool enable = (round / 25) % 2 == 0;
            ForEach([&](fw::Window& w) { w.Enable(enable); });
        }
    }

    void PrintAll(PixelCanvas& canvas) {
        ForEach([&](fw::Window& w) {
            w.Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()), PRF_CLIENT);
        });
    }
};

class ControlObjectCount : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        // The host is 330 by 280, enough for controls placed up to x 315 and y 245.
        ASSERT_TRUE(host.Create("count host", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, 50, 50, 330, 280));
    }
    fw::Scoped<ControlHost> host;
};

TEST_F(ControlObjectCount, AThousandPaintsOfEveryControlLeaveNoObjectBehind) {
    PixelCanvas canvas(320, 260);
    ControlSet set(host.Handle());
    // Every image made once, and the system's own objects of a first paint on screen.
    for (int round = 0; round < 30; ++round) {
        set.Change(round);
        set.PrintAll(canvas);
        ::RedrawWindow(host.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // Change(0) right before the first count and right before the last leaves the controls in the
    // same state both times, so the same images are cached when the counts are compared.
    set.Change(0);
    set.PrintAll(canvas);
    const int gdi = fwtest::GdiObjectCount(), windows = fwtest::ThreadWindowCount();
    for (int round = 0; round < 1000; ++round) {
        set.Change(round);
        set.PrintAll(canvas);
        // Every fiftieth round also paints on screen, so the system's own paint objects take part.
        if (round % 50 == 0) {
            ::RedrawWindow(host.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
    // Back to the state of the first count: the same images cached.
    set.Change(0);
    set.PrintAll(canvas);
    EXPECT_EQ(fwtest::GdiObjectCount(), gdi);
    EXPECT_EQ(fwtest::ThreadWindowCount(), windows);
}

TEST_F(ControlObjectCount, AHundredLivesOfEveryControlLeaveNoObjectBehind) {
    PixelCanvas canvas(320, 260);
    // Each call builds a whole ControlSet, changes and paints it, and destroys it when the lambda
    // returns.
    auto life = [&](int round) {
        ControlSet set(host.Handle());
        set.Change(round);
        set.PrintAll(canvas);
        ::RedrawWindow(host.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    };
    life(0);  // what the system makes once for the first controls of each class
    const int gdi = fwtest::GdiObjectCount(), windows = fwtest::ThreadWindowCount();
    // Each life uses its own round, so the lives pass through different states and schemes of
    // Change before being destroyed.
    for (int round = 0; round < 100; ++round) life(round);
    EXPECT_EQ(fwtest::GdiObjectCount(), gdi);
    EXPECT_EQ(fwtest::ThreadWindowCount(), windows);
}

}  // namespace
