// The skinned static rendered through WM_PRINTCLIENT: boxed labels and
// their text places, the disabled look, frames, pictures; the scrolling of a
// text taller than the label; hover; passing the scheme to its children.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ControlProbes.h"
#include "resources/ControlTestIds.h"
#include "skin/CoolButton.h"
#include "skin/CoolStatic.h"

namespace {

// Long enough that, wrapped in a 120 by 30 label, its lines run below the box; this makes the
// scrolling tests' labels scrollable.
const char kLongText[] =
    "A text far too long for a small label, so that its lines run on below the box and can only be read "
    "when the pointer rests on it and the text scrolls up line after line.";

// Each test gets a visible 320 by 200 popup as the parent of its labels, so the labels can paint
// and take mouse messages.
class StaticTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        ASSERT_TRUE(host.Create("static host", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, 100, 100, 320, 200));
    }
    // The flat test scheme goes on before CreateControl, so the first paint already uses its
    // colours. `extraStyle` carries flags such as COOL_EMBOSS or COOL_REFLECTIONS. Tests that make
    // two labels pass a second id.
    void Make(CCoolStatic& label, const char* text, DWORD style, RECT rect, UINT id = 300, int extraStyle = 0) {
        UseFlatTestScheme(label, extraStyle);
        ASSERT_TRUE(label.CreateControl("Static", text, WS_CHILD | WS_VISIBLE | style, rect, host.Handle(), id));
    }

    fw::Scoped<ControlHost> host;
};

// Each label is 200 by 30. Its top-left pixel is the light edge and its bottom-right pixel (199,
// 29) the shadow, so the box is raised. One pixel in from the corner is already the control
// colour.
TEST_F(StaticTest, TextLabelsAreRaisedBoxesWithTheTextWhereTheKindPlacesIt) {
    struct Case {
        DWORD style;
        const char* name;
    };
    int leftPixels = 0;
    // SS_LEFT comes first in the list, so `leftPixels` is set before any other case is compared
    // with it.
    for (Case c : {Case{SS_LEFT, "left"}, Case{SS_CENTER, "centre"}, Case{SS_RIGHT, "right"},
                   Case{SS_LEFTNOWORDWRAP, "no wrap"}}) {
        fw::Scoped<CCoolStatic> label;
        Make(label, "Label", c.style, RECT{10, 10, 210, 40});
        auto shot = PrintClient(label.Handle());
        EXPECT_EQ(shot->At(0, 0), label.Color(clrFaceLight)) << c.name;
        EXPECT_EQ(shot->At(199, 29), label.Color(clrFaceShadow)) << c.name;
        EXPECT_EQ(shot->At(1, 28), kTestCtrl) << c.name;
        const COLORREF ink = label.Color(clrCtrlBright);
        const RECT text = Extent(*shot, ink, WholeOf(*shot));
        ASSERT_GT(text.right - text.left, 10) << c.name;
        // The whole text in every place: as many text pixels as on the left.
        if (c.style == SS_LEFT) leftPixels = CountOf(*shot, ink, WholeOf(*shot));
        EXPECT_EQ(CountOf(*shot, ink, WholeOf(*shot)), leftPixels) << c.name;
        switch (c.style) {
        case SS_LEFT:
            EXPECT_LE(text.left, 3) << c.name;
            break;
        case SS_CENTER:
            // Twice the text's middle is compared with the 200-pixel width. For example, left 80
            // and right 121 sum to 201, which is off by 1 and within the 3 allowed.
            EXPECT_LE(std::abs((text.left + text.right) - 200), 3) << c.name;
            break;
        default:
            // The right and the no-wrap cases both land here. Each must end its text within 2 to 4
            // pixels of the label's right side.
            EXPECT_GE(text.right, 200 - 2 - 2) << c.name;
            EXPECT_LE(text.right, 200 - 2) << c.name;
            break;
        }
    }
}

// With COOL_REFLECTIONS set, a disabled label's inside is still one flat dark colour. Its text is
// drawn in the control colour, so no bright ink pixel may remain. The raised outer edge stays.
TEST_F(StaticTest, ADisabledLabelIsAFlatDarkBoxWithControlColouredText) {
    fw::Scoped<CCoolStatic> label;
    Make(label, "Disabled", SS_LEFT, RECT{10, 10, 210, 40}, 300, COOL_REFLECTIONS);
    label.Enable(false);
    auto shot = PrintClient(label.Handle());
    EXPECT_EQ(shot->At(1, 1), label.Color(clrCtrlDark));
    EXPECT_EQ(shot->At(150, 15), label.Color(clrCtrlDark));  // flat, reflections or not
    EXPECT_GT(CountOf(*shot, label.Color(clrCtrl), WholeOf(*shot)), 10);
    EXPECT_EQ(CountOf(*shot, label.Color(clrCtrlBright), WholeOf(*shot)), 0);
    EXPECT_EQ(shot->At(0, 0), label.Color(clrFaceLight));
}

// The same text is drawn plain and engraved. The plain drawing shows where the ink's first and
// last pixels are. The engraved one must put the shadow one pixel up-left of the first and the
// light one pixel down-right of the last.
TEST_F(StaticTest, EmbossedLabelTextIsEngraved) {
    fw::Scoped<CCoolStatic> plain, engraved;
    Make(plain, "Engraved", SS_LEFT, RECT{10, 10, 210, 40});
    Make(engraved, "Engraved", SS_LEFT, RECT{10, 50, 210, 80}, 301, COOL_EMBOSS);
    auto flat = PrintClient(plain.Handle());
    auto shot = PrintClient(engraved.Handle());
    const COLORREF ink = plain.Color(clrCtrlBright);
    const RECT text = Extent(*flat, ink, WholeOf(*flat));
    // The extent's top row holds at least one ink pixel, so this scan stops on it. The scan from
    // the right along the bottom row works the same way.
    int first = text.left;
    while (flat->At(first, text.top) != ink) ++first;
    int last = text.right - 1;
    while (flat->At(last, text.bottom - 1) != ink) --last;
    EXPECT_EQ(shot->At(first - 1, text.top - 1), engraved.Color(clrFaceShadow));
    EXPECT_EQ(shot->At(last + 1, text.bottom), engraved.Color(clrFaceLight));
    EXPECT_EQ(shot->At(first, text.top), ink);
}

// Frames are 200 by 80 and drawn over a backdrop colour. Pixels the frame leaves unpainted show
// `under`, both inside the frame and in the line just inside its left edge.
TEST_F(StaticTest, FramesAreEngravedWithTheirCaptionOnTopAndLeaveTheirInside) {
    const COLORREF under = RGB(1, 2, 3);
    fw::Scoped<CCoolStatic> frame, right, doubled;
    Make(frame, "Frame", SS_BLACKFRAME, RECT{10, 10, 210, 90});
    Make(right, "Frame", SS_BLACKFRAME | SS_RIGHTJUST, RECT{10, 100, 210, 180}, 301);
    Make(doubled, "", SS_BLACKFRAME | 0x8000, RECT{220, 10, 300, 90}, 302);
    auto shot = PrintClientOver(frame.Handle(), under);
    EXPECT_EQ(shot->At(0, 40), frame.Color(clrFaceShadow));
    EXPECT_EQ(shot->At(199, 40), frame.Color(clrFaceLight));
    EXPECT_EQ(shot->At(100, 40), under);
    EXPECT_EQ(shot->At(1, 40), under);
    // The caption sits in the top-left corner: 3 to 6 pixels in from the left, and above row 20.
    const RECT caption = Extent(*shot, kTestText, WholeOf(*shot));
    EXPECT_GE(caption.left, 3);
    EXPECT_LE(caption.left, 6);
    EXPECT_LT(caption.bottom, 20);

    auto rightShot = PrintClientOver(right.Handle(), under);
    const RECT rightCaption = Extent(*rightShot, kTestText, WholeOf(*rightShot));
    // SS_RIGHTJUST moves the caption to the right end of the frame without changing its width.
    EXPECT_EQ(rightCaption.right - rightCaption.left, caption.right - caption.left);
    EXPECT_GE(rightCaption.right, 200 - 6);
    EXPECT_LE(rightCaption.right, 200 - 1);

    // This frame has no caption. It draws a light line at x 1 and a shadow at x 78 of its 80
    // columns, and leaves the middle to the backdrop.
    auto two = PrintClientOver(doubled.Handle(), under);
    EXPECT_EQ(two->At(1, 40), doubled.Color(clrFaceLight));
    EXPECT_EQ(two->At(78, 40), doubled.Color(clrFaceShadow));
    EXPECT_EQ(two->At(40, 40), under);
    EXPECT_EQ(CountOf(*two, kTestText, WholeOf(*two)), 0);

    frame.Enable(false);
    auto disabled = PrintClientOver(frame.Handle(), under);
    // A disabled frame draws its caption in the dim text colour, covering exactly the enabled
    // caption's box.
    EXPECT_EQ(Extent(*disabled, frame.Color(clrTextDim), WholeOf(*disabled)), caption);
}

// Pages give their frames the caption of the user's language; also where the
// host process made the control a Unicode window (the Control Panel, which
// runs the applet's pages), whose messages come in wide form.
TEST_F(StaticTest, AFrameTakesANewCaption) {
    // The same checks run on a frame the skin created itself and on a Unicode window that the skin
    // only attached to.
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "Unicode window" : "ANSI window");
        fw::Scoped<CCoolStatic> frame;
        HWND window = nullptr;
        if (unicode) {
            // The window is made with CreateWindowExW so that IsWindowUnicode holds. The scheme is
            // set before Attach, as Make does before creating.
            window = ::CreateWindowExW(0, L"Static", L"Frame", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, 10, 10,
                                            200, 80, host.Handle(), nullptr, nullptr, nullptr);
            ASSERT_TRUE(::IsWindowUnicode(window));
            UseFlatTestScheme(frame, 0);
            ASSERT_TRUE(frame.Attach(window));
        } else {
            Make(frame, "Frame", SS_BLACKFRAME, RECT{10, 10, 210, 90});
        }
        // Only the top 20 rows are searched for caption pixels, so the frame's edges below them
        // are not counted. The new caption has 21 characters against 5, so the check asks for
        // merely more than twice the width.
        const RECT before = Extent(*PrintClientOver(frame.Handle(), RGB(1, 2, 3)), kTestText, RECT{0, 0, 200, 20});
        frame.SetText("A much longer caption");
        EXPECT_EQ(frame.Text(), "A much longer caption");
        auto shot = PrintClientOver(frame.Handle(), RGB(1, 2, 3));
        const RECT after = Extent(*shot, kTestText, RECT{0, 0, 200, 20});
        EXPECT_GT(after.right - after.left, 2 * (before.right - before.left));
        // An attached window stays the creator's.
        if (window != nullptr) ::DestroyWindow(window);
    }
}

// The keyed bitmap's key-colour pixels must show the backdrop. Only the square from (5, 3) to (15,
// 9) keeps its blue.
TEST_F(StaticTest, APictureIsDrawnWithItsColourKeyTransparent) {
    const COLORREF under = RGB(1, 2, 3);
    fw::Scoped<CCoolStatic> picture;
    Make(picture, "", SS_BITMAP | SS_REALSIZECONTROL, RECT{10, 10, 60, 40});
    fw::Bitmap keyed(::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_KEYED_SQUARE)));
    ASSERT_TRUE(keyed);
    picture.SetBitmap(keyed.Get());
    auto shot = PrintClientOver(picture.Handle(), under);
    EXPECT_EQ(Extent(*shot, RGB(0, 0, 255), WholeOf(*shot)), (RECT{5, 3, 15, 9}));
    EXPECT_EQ(shot->At(1, 1), under);
    EXPECT_EQ(shot->At(16, 10), under);
    // The picture is the control's: it survives the paint.
    EXPECT_EQ(fw::SizeOfBitmap(keyed.Get()).width, 20);
    picture.SetBitmap(nullptr);
}

TEST_F(StaticTest, AnIconStaticShowsItsIcon) {
    const COLORREF under = RGB(1, 2, 3);
    fw::Scoped<CCoolStatic> icon;
    Make(icon, "", SS_ICON, RECT{10, 10, 60, 60});
    HICON shared = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512));  // IDI_APPLICATION, the system's
    ASSERT_NE(shared, nullptr);
    icon.SetIcon(shared);
    const RECT client = icon.ClientRect();
    auto shot = PrintClientOver(icon.Handle(), under);
    // The client rect starts at 0, 0, so right times bottom is its pixel count. For a 50 by 50
    // client, at most 2449 of its 2500 pixels may still show the backdrop.
    EXPECT_LT(CountOf(*shot, under, client), (client.right * client.bottom) - 50);
}

// A group of the mixer brings its own boxes: they outlive scheme changes,
// and without a disabled one the enabled one serves both looks.
class OwnBoxStatic : public CCoolStatic {
public:
    // Passing CLR_NONE for `disabled` adopts no disabled box, so only the enabled one is given.
    void Adopt(COLORREF enabled, COLORREF disabled, int width, int height) {
        AdoptBoxImages(Solid(enabled, width, height), disabled != CLR_NONE ? Solid(disabled, width, height) : nullptr);
    }

private:
    // Fills a 32-bit DIB section with one colour. The pixel is packed as red, green and blue from
    // the high byte down. For example, RGB(200, 10, 10) becomes 0x00C80A0A. Release takes the
    // handle out of `dib` to return it.
    static HBITMAP Solid(COLORREF colour, int width, int height) {
        std::uint32_t* bits = nullptr;
        fw::Bitmap dib = fw::MakeDibSection32(width, height, &bits);
        const std::uint32_t pixel = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        for (int i = 0; i < width * height; ++i) bits[i] = pixel;
        return dib.Release();
    }
};

// The adopted red box must survive a scheme colour change. It also serves a disabled label while
// no disabled box exists. Once a green disabled box is adopted, the disabled label shows green.
TEST_F(StaticTest, BoxesOfADerivedGroupOutliveSchemeChanges) {
    fw::Scoped<OwnBoxStatic> label;
    Make(label, "", SS_LEFT, RECT{10, 10, 110, 40});
    label.Adopt(RGB(200, 10, 10), CLR_NONE, 100, 30);
    EXPECT_EQ(PrintClient(label.Handle())->At(50, 15), RGB(200, 10, 10));
    ::SendMessageA(label.Handle(), WM_COOL_SETCOLOR, clrCtrl, RGB(0, 0, 99));
    EXPECT_EQ(PrintClient(label.Handle())->At(50, 15), RGB(200, 10, 10));
    label.Enable(false);
    EXPECT_EQ(PrintClient(label.Handle())->At(50, 15), RGB(200, 10, 10));
    label.Adopt(RGB(200, 10, 10), RGB(10, 200, 10), 100, 30);
    EXPECT_EQ(PrintClient(label.Handle())->At(50, 15), RGB(10, 200, 10));
}

// Pointing below the middle of a label whose text does not fit scrolls it up,
// above the middle down; leaving puts it back.
TEST_F(StaticTest, ATallTextScrollsWhileThePointerRestsOnItAndSnapsBackWhenItLeaves) {
    // SS_NOTIFY is set. On hover, the label's id 305 must reach the recording application as a
    // status message.
    RecordingApplication app;
    fw::Scoped<CCoolStatic> label;
    Make(label, kLongText, SS_LEFT | SS_NOTIFY, RECT{10, 10, 130, 40}, 305);
    auto still = PrintClient(label.Handle());
    ASSERT_TRUE(label.IsScrollable());

    // 30 high: at y 25 the speed is ((25 - 15) * 8) / 30 = 2 pixels a tick.
    ::SendMessageA(label.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 25));
    EXPECT_TRUE(label.IsScrolling());
    EXPECT_EQ(::GetCapture(), label.Handle());
    EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{StatusId(305)}));
    // Three ticks at 2 pixels each give an offset of 6.
    for (int tick = 0; tick < 3; ++tick) ::SendMessageA(label.Handle(), WM_TIMER, CCoolStatic::kScrollTimer, 0);
    auto up = PrintClient(label.Handle());
    EXPECT_EQ(label.ScrollOffset(), 6);
    // Inside the text area (rows 2 to 27) the rows moved up by 6.
    for (int y = 8; y < 28; ++y)
        for (int x = 2; x < 118; ++x) ASSERT_EQ(up->At(x, y - 6), still->At(x, y)) << x << "," << y;
    // Rows 0 to 1 and the border differ from the still image, so the two shots are not equal
    // overall.
    EXPECT_NE(up->MaxDifference(*still), 0);

    // Faster toward the edge; above the middle it goes back down.
    ::SendMessageA(label.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 29));
    ::SendMessageA(label.Handle(), WM_TIMER, CCoolStatic::kScrollTimer, 0);
    // At y 29 the speed is (14 * 8) / 30, which is 112 / 30 truncated to 3, taking the offset from
    // 6 to 9.
    EXPECT_EQ(label.ScrollOffset(), 6 + (14 * 8) / 30);
    ::SendMessageA(label.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 2));
    ::SendMessageA(label.Handle(), WM_TIMER, CCoolStatic::kScrollTimer, 0);
    // At y 2 the speed is (-13 * 8) / 30, which is -104 / 30. C++ division truncates toward zero,
    // so this is -3 and the offset falls from 9 to 6.
    EXPECT_EQ(label.ScrollOffset(), 9 + (-13 * 8) / 30);

    ::SendMessageA(label.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 45));
    EXPECT_FALSE(label.IsScrolling());
    EXPECT_EQ(label.ScrollOffset(), 0);
    EXPECT_NE(::GetCapture(), label.Handle());
    // KillTimer fails here because the scroll timer is already gone.
    EXPECT_FALSE(::KillTimer(label.Handle(), CCoolStatic::kScrollTimer));
    EXPECT_EQ(PrintClient(label.Handle())->MaxDifference(*still), 0);
    EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{StatusId(305), StatusCleared()}));
}

// At 3 pixels a tick, the loop ticks until the offset turns negative, which is where the text
// wraps round. The 500-tick cap keeps a label that never wraps from looping forever.
TEST_F(StaticTest, ScrolledPastItsEndTheTextComesBackFromBelow) {
    fw::Scoped<CCoolStatic> label;
    Make(label, kLongText, SS_LEFT, RECT{10, 10, 130, 40});
    PrintClient(label.Handle());
    ::SendMessageA(label.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 29));  // 3 pixels a tick
    int ticks = 0;
    while (label.ScrollOffset() >= 0 && ticks < 500) {
        ::SendMessageA(label.Handle(), WM_TIMER, CCoolStatic::kScrollTimer, 0);
        PrintClient(label.Handle());
        ++ticks;
    }
    ASSERT_LT(ticks, 500);
    // After the wrap, the offset is minus the label's height, so the text starts just below the
    // box and no ink shows.
    EXPECT_EQ(label.ScrollOffset(), -30);
    auto wrapped = PrintClient(label.Handle());
    EXPECT_EQ(CountOf(*wrapped, label.Color(clrCtrlBright), WholeOf(*wrapped)), 0);
    // Three more ticks bring the offset to -21. With the text area starting at row 2, the text's
    // top can be no higher than 30 - 9 + 2.
    for (int tick = 0; tick < 3; ++tick) ::SendMessageA(label.Handle(), WM_TIMER, CCoolStatic::kScrollTimer, 0);
    auto rising = PrintClient(label.Handle());
    const RECT text = Extent(*rising, label.Color(clrCtrlBright), WholeOf(*rising));
    EXPECT_GE(text.top, 30 - 9 + 2);
    EXPECT_GT(text.bottom, text.top);
    ::SendMessageA(label.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 45));
}

// A text that wraps onto a second line but fits the label's height does not scroll.
TEST_F(StaticTest, AWrappedTextThatFitsDoesNotScroll) {
    // A label 90 wide and 100 high wraps the text onto a second line. Both lines still fit, so the
    // label is not scrollable.
    fw::Scoped<CCoolStatic> label;
    Make(label, "Two short lines of text", SS_LEFT, RECT{10, 10, 100, 110});
    auto shot = PrintClient(label.Handle());
    const RECT text = Extent(*shot, label.Color(clrCtrlBright), WholeOf(*shot));
    TEXTMETRICA metrics{};
    HDC dc = ::GetDC(label.Handle());
    ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
    ::GetTextMetricsA(dc, &metrics);
    ::ReleaseDC(label.Handle(), dc);
    // Measured in the system font, the text's height exceeds one line, which shows that it
    // wrapped.
    ASSERT_GT(text.bottom - text.top, metrics.tmHeight);  // wrapped
    EXPECT_FALSE(label.IsScrollable());
    ::SendMessageA(label.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(40, 45));
    EXPECT_FALSE(label.IsScrolling());
    EXPECT_FALSE(::KillTimer(label.Handle(), CCoolStatic::kScrollTimer));
    ::SendMessageA(label.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(40, 130));
}

// The group answers 1 to WM_COOL_SETCOLOR and hands the colour on to its child button, which then
// paints its face with it.
TEST_F(StaticTest, AsAGroupItPassesSchemeChangesToItsChildren) {
    fw::Scoped<CCoolStatic> group;
    Make(group, "", SS_LEFT, RECT{10, 10, 210, 110});
    fw::Scoped<CCoolButton> child;
    UseFlatTestScheme(child);
    ASSERT_TRUE(child.CreateControl("Button", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{10, 10, 90, 40},
                                    group.Handle(), 1));
    EXPECT_EQ(::SendMessageA(group.Handle(), WM_COOL_SETCOLOR, clrFace, RGB(10, 90, 10)), 1);
    EXPECT_EQ(group.Color(clrFace), RGB(10, 90, 10));
    EXPECT_EQ(child.Color(clrFace), RGB(10, 90, 10));
    EXPECT_EQ(PrintClient(child.Handle())->At(40, 15), RGB(10, 90, 10));

    // Its own paint goes round its children.
    ::RedrawWindow(host.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The child is painted first. Its screenshot must not change after the group repaints with
    // erasing, so the group's paint skips the child's area.
    auto before = ScreenShot(child.Handle());
    ASSERT_EQ(before->At(40, 15), RGB(10, 90, 10));
    ::InvalidateRect(group.Handle(), nullptr, TRUE);
    group.Send(WM_PAINT);
    EXPECT_EQ(ScreenShot(child.Handle())->MaxDifference(*before), 0);

    // The pointer starts at a non-null value, so finding nullptr afterwards shows the group wrote
    // it.
    CCoolBitmap* background = reinterpret_cast<CCoolBitmap*>(1);
    EXPECT_EQ(::SendMessageA(group.Handle(), WM_COOL_GETBKBITMAP, 0, reinterpret_cast<LPARAM>(&background)), 0);
    EXPECT_EQ(background, nullptr);
}

}  // namespace
