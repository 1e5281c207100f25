// The skinned buttons rendered through WM_PRINTCLIENT: faces per state,
// frames, the light point of the pressed face, check boxes, group boxes,
// state bitmaps, captions; the colour button's swatch and dialog; hover's
// status texts; and what never reaches the screen.
#include <gtest/gtest.h>

#include <windows.h>
#include <colordlg.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ControlProbes.h"
#include "resources/ControlTestIds.h"
#include "skin/CoolButton.h"

namespace {

// Each test gets a visible popup host at screen (100, 100), 320 x 200; the hover test's cursor
// positions depend on that place.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        ASSERT_TRUE(host.Create("button host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW, nullptr, 100,
                                100, 320, 200));
    }

    // A button of `style` in the flat test scheme.
    void Make(CCoolButton& button, const char* text, DWORD style, RECT rect, UINT id = 100, int extraStyle = 0) {
        // The scheme is set on the object before Make creates the window.
        UseFlatTestScheme(button, extraStyle);
        // The id given here is what the host records in its commands for BN_CLICKED.
        ASSERT_TRUE(button.CreateControl("Button", text, WS_CHILD | WS_VISIBLE | style, rect, host.Handle(), id));
    }

    fw::Scoped<ControlHost> host;
};

TEST_F(ButtonTest, APushButtonIsRaisedUpSunkenDownAndFramedByTheFocus) {
    fw::Scoped<CCoolButton> button;
    // The client is 100 x 30 from this rect; w and h index its far pixels.
    Make(button, "", BS_PUSHBUTTON, RECT{10, 10, 110, 40});
    const int w = 100, h = 30;
    const COLORREF light = button.Color(clrFaceLight), shadow = button.Color(clrFaceShadow);

    // Released: a two-pixel raised bevel, light top-left and shadow bottom-right, with the plain
    // face colour in the middle.
    auto up = PrintClient(button.Handle());
    EXPECT_EQ(up->At(0, 0), light);
    EXPECT_EQ(up->At(1, 1), light);
    EXPECT_EQ(up->At(w - 1, h - 1), shadow);
    EXPECT_EQ(up->At(w - 2, h - 2), shadow);
    EXPECT_EQ(up->At(w / 2, h / 2), kTestFace);

    // BM_SETSTATE alone sinks the face: two shadow pixels top-left then a light third, two light
    // bottom-right then a shadow third; it sends no command, as the single record at the end
    // shows.
    button.Send(BM_SETSTATE, TRUE);
    ASSERT_TRUE(button.State() & BST_PUSHED);
    auto down = PrintClient(button.Handle());
    EXPECT_EQ(down->At(0, 0), shadow);
    EXPECT_EQ(down->At(1, 1), shadow);
    EXPECT_EQ(down->At(2, 2), light);
    EXPECT_EQ(down->At(w - 1, h - 1), light);
    EXPECT_EQ(down->At(w - 2, h - 2), light);
    EXPECT_EQ(down->At(w - 3, h - 3), shadow);
    EXPECT_EQ(down->At(w / 2, h / 2), kTestFace);
    button.Send(BM_SETSTATE, FALSE);
    // Clearing the state must give back the released image exactly.
    EXPECT_EQ(PrintClient(button.Handle())->MaxDifference(*up), 0);

    // A click: the focus frame on the edge, lit the other way while down.
    ::SendMessageA(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 15));
    // The button press takes the focus; the outer pixel ring then turns clrCtrl and clrCtrlBright,
    // and which corner gets which flips between pressed and released.
    ASSERT_TRUE(button.HasFocus());
    auto focusedDown = PrintClient(button.Handle());
    EXPECT_EQ(focusedDown->At(0, 0), button.Color(clrCtrl));
    EXPECT_EQ(focusedDown->At(w - 1, h - 1), button.Color(clrCtrlBright));
    EXPECT_EQ(focusedDown->At(1, 1), shadow);
    ::SendMessageA(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(50, 15));
    auto focusedUp = PrintClient(button.Handle());
    EXPECT_EQ(focusedUp->At(0, 0), button.Color(clrCtrlBright));
    EXPECT_EQ(focusedUp->At(w - 1, h - 1), button.Color(clrCtrl));
    EXPECT_EQ(focusedUp->At(1, 1), light);

    ::SetFocus(host.Handle());
    // Losing the focus restores the unfocused image, and the down and up pair produced exactly one
    // BN_CLICKED with id 100.
    EXPECT_EQ(PrintClient(button.Handle())->MaxDifference(*up), 0);
    EXPECT_EQ(host.commands, (std::vector<CommandRecord>{{100, BN_CLICKED}}));
}

TEST_F(ButtonTest, ThePressedFaceIsLitFromTheLightPointMirroredThroughTheCentre) {
    fw::Scoped<CCoolButton> button;
    // COOL_REFLECTIONS lights the face; SetLightPoint sets the point where the released face
    // matches the face colour.
    Make(button, "", BS_PUSHBUTTON, RECT{10, 10, 110, 40}, 100, COOL_REFLECTIONS);
    const POINT light{10, 5};
    button.SetLightPoint(&light);
    // Client centre (50, 15): the pressed face is brightest at (50 - 10, 15 - 5).
    const POINT pressedLight{40, 10};
    auto up = PrintClient(button.Handle());
    // Within 2 per channel at the light point and more than 4 away at the pressed face's point;
    // pressing the button swaps the two.
    EXPECT_COLOR_NEAR(up->At(light.x, light.y), kTestFace, 2);
    EXPECT_GT(PixelCanvas::ChannelDistance(up->At(pressedLight.x, pressedLight.y), kTestFace), 4);

    ::SendMessageA(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 15));
    auto down = PrintClient(button.Handle());
    EXPECT_COLOR_NEAR(down->At(pressedLight.x, pressedLight.y), kTestFace, 2);
    EXPECT_GT(PixelCanvas::ChannelDistance(down->At(light.x, light.y), kTestFace), 4);
    ::SendMessageA(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(50, 15));
    ::SetFocus(host.Handle());
    // After the release and the focus loss the face is the same as before the press.
    EXPECT_EQ(PrintClient(button.Handle())->MaxDifference(*up), 0);
}

TEST_F(ButtonTest, AFlatButtonShowsOnlyTheBackgroundTheBitmapAndTheText) {
    // The host now answers the background queries, so a flat button at (10, 10) must show
    // Pattern(10 + x, 10 + y) at client (x, y).
    host.MakeBackground();
    fw::Scoped<CCoolButton> plain, pictured;
    Make(plain, "", BS_PUSHBUTTON | BS_FLAT, RECT{10, 10, 110, 40});
    Make(pictured, "", BS_PUSHBUTTON | BS_FLAT | BS_BITMAP, RECT{10, 50, 110, 80}, 101);
    ASSERT_TRUE(pictured.SetBitmaps(IDB_KEYED_SQUARE));
    auto shot = PrintClient(plain.Handle());
    for (POINT p : {POINT{0, 0}, POINT{1, 1}, POINT{50, 15}, POINT{99, 29}}) {
        EXPECT_EQ(shot->At(p.x, p.y), ControlHost::Pattern(10 + p.x, 10 + p.y)) << p.x << "," << p.y;
    }
    // The 20 x 12 picture centred at (40, 9): its blue square, and the colour key shows the background.
    auto picture = PrintClient(pictured.Handle());
    // Centred in 100 x 30 the picture starts at ((100 - 20) / 2, (30 - 12) / 2) = (40, 9), so the
    // blue square at (45..54, 12..17) is 5 and 3 pixels into it; (41, 10) is a keyed pixel showing
    // the host pattern at (51, 60), this button being at (10, 50).
    EXPECT_EQ(Extent(*picture, RGB(0, 0, 255), WholeOf(*picture)), (RECT{45, 12, 55, 18}));
    EXPECT_EQ(picture->At(41, 10), ControlHost::Pattern(10 + 41, 50 + 10));
    EXPECT_EQ(picture->At(0, 0), ControlHost::Pattern(10, 50));

    plain.SetText("Flat");
    auto text = PrintClient(plain.Handle());
    // More than 10 text-coloured pixels show the caption was drawn; (1, 1) still shows the
    // background, so the flat face draws no frame.
    EXPECT_GT(CountOf(*text, kTestText, WholeOf(*text)), 10);
    EXPECT_EQ(text->At(1, 1), ControlHost::Pattern(11, 11));
}

// The applet's buttons: no background fetched (a flat button shows a flat
// face), and the button's own image left out; the defaults do both.
TEST_F(ButtonTest, TheAppletsSwitchesLeaveOutTheBackgroundAndTheOwnImage) {
    host.MakeBackground();
    std::uint32_t* bits = nullptr;
    // 10 x 6 pixels, 60 in all; 0x0000FF in a 32-bit DIB fills the blue byte, so each pixel is
    // RGB(0, 0, 255).
    fw::Bitmap blue = fw::MakeDibSection32(10, 6, &bits);
    for (int i = 0; i < 60; ++i) bits[i] = 0x0000FF;
    for (bool applet : {false, true}) {
        SCOPED_TRACE(applet ? "applet" : "program");
        fw::Scoped<CCoolButton> button;
        // Both switches are set before Make creates the window.
        button.SetFetchesParentBackground(!applet);
        button.SetDrawsOwnImage(!applet);
        Make(button, "", BS_PUSHBUTTON | BS_FLAT | BS_BITMAP, RECT{10, 10, 110, 40});
        ::SendMessageA(button.Handle(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(blue.Get()));
        auto shot = PrintClient(button.Handle());
        EXPECT_EQ(shot->At(1, 1), applet ? kTestFace : ControlHost::Pattern(11, 11));
        // Unscaled, all 60 blue pixels appear in the program case; the applet case shows none, and
        // a plain face at (1, 1) instead of the pattern.
        EXPECT_EQ(CountOf(*shot, RGB(0, 0, 255), WholeOf(*shot)), applet ? 0 : 60);
        ::SendMessageA(button.Handle(), BM_SETIMAGE, IMAGE_BITMAP, 0);
    }
}

TEST_F(ButtonTest, ATranslucentButtonBlendsItsFaceAtItsOpacityOverWhatLiesBehind) {
    host.MakeBackground();
    fw::Scoped<CCoolButton> button;
    Make(button, "", BS_PUSHBUTTON, RECT{10, 10, 110, 40}, 100, COOL_TRANSLUCENT);
    // Per channel: face * opacity + background * (255 - opacity), divided by 255 and truncated. At
    // (50, 15) with opacity 128 the background is Pattern(60, 25) = (60, 25, 200), so red is (40 *
    // 128 + 60 * 127) / 255 = 49.
    auto expected = [](int x, int y, int opacity) {
        const COLORREF under = ControlHost::Pattern(10 + x, 10 + y);
        auto mix = [opacity](int face, int back) { return (face * opacity + back * (255 - opacity)) / 255; };
        return RGB(mix(GetRValue(kTestFace), GetRValue(under)), mix(GetGValue(kTestFace), GetGValue(under)),
                   mix(GetBValue(kTestFace), GetBValue(under)));
    };
    for (int opacity : {128, 40}) {
        button.SetOpacity(opacity);
        // Each opacity change is followed by InvalidateCache before the capture; the test does not
        // rely on SetOpacity alone to redraw.
        button.InvalidateCache();
        auto shot = PrintClient(button.Handle());
        for (POINT p : {POINT{50, 15}, POINT{20, 8}, POINT{90, 25}}) {
            EXPECT_COLOR_NEAR(shot->At(p.x, p.y), expected(p.x, p.y, opacity), 2) << opacity << " " << p.x;
        }
    }
    // Opacity 255: the face alone.
    button.SetOpacity(255);
    button.InvalidateCache();
    // At 255 the formula gives the face exactly, so no tolerance is needed.
    EXPECT_EQ(PrintClient(button.Handle())->At(50, 15), kTestFace);
}

// Which stencil and which colour, per state: white pixels take the state's
// text colour, black ones leave the face.
TEST_F(ButtonTest, AMonochromeStateBitmapFollowsTheTextColourOfTheState) {
    fw::Scoped<CCoolButton> button;
    Make(button, "", BS_PUSHBUTTON | BS_BITMAP, RECT{10, 10, 110, 40});
    // A missing resource in the first slot or in the fifth makes SetBitmaps fail, before a valid
    // pair is set.
    EXPECT_FALSE(button.SetBitmaps(IDB_MISSING));
    EXPECT_FALSE(button.SetBitmaps(IDB_STENCIL_SQUARE, IDB_STENCIL_TOP, 0, 0, IDB_MISSING));
    ASSERT_TRUE(button.SetBitmaps(IDB_STENCIL_SQUARE, IDB_STENCIL_TOP));
    // Centred 16 x 16 at (42, 7): the square's white is (46..53, 11..18).
    const RECT square{46, 11, 54, 19}, top{42, 7, 58, 15};

    auto normal = PrintClient(button.Handle());
    // Normal: the square stencil's white drawn in clrText; (43, 8) is black in the stencil and
    // keeps the face.
    EXPECT_EQ(Extent(*normal, button.Color(clrText), WholeOf(*normal)), square);
    EXPECT_EQ(normal->At(43, 8), kTestFace);

    ::SendMessageA(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
    auto hovered = PrintClient(button.Handle());
    // Hovering draws the same stencil in clrTextLight.
    EXPECT_EQ(Extent(*hovered, button.Color(clrTextLight), WholeOf(*hovered)), square);

    ::SendMessageA(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 15));
    auto pressed = PrintClient(button.Handle());  // the pressed stencil, lit by the focus
    // Pressed and focused: the second stencil, its white covering (42..57, 7..14), in
    // clrTextLight.
    EXPECT_EQ(Extent(*pressed, button.Color(clrTextLight), WholeOf(*pressed)), top);
    ::SendMessageA(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(50, 15));
    ::SetFocus(host.Handle());

    button.Enable(false);
    auto disabled = PrintClient(button.Handle());
    // Disabled: the square in clrTextDim, with no pixel left in clrText.
    EXPECT_EQ(Extent(*disabled, button.Color(clrTextDim), WholeOf(*disabled)), square);
    EXPECT_EQ(CountOf(*disabled, button.Color(clrText), WholeOf(*disabled)), 0);

    // With the last argument TRUE the button is resized to the bitmap, 20 x 12.
    ASSERT_TRUE(button.SetBitmaps(IDB_KEYED_SQUARE, 0, 0, 0, 0, TRUE));
    EXPECT_EQ(button.ClientRect().right, 20);
    EXPECT_EQ(button.ClientRect().bottom, 12);
}

TEST_F(ButtonTest, CaptionColoursFollowTheStateAndEmbossingLightsThemFromTheTopLeft) {
    fw::Scoped<CCoolButton> button;
    Make(button, "Hg", BS_PUSHBUTTON, RECT{10, 10, 110, 40});
    auto normal = PrintClient(button.Handle());
    // The box of the text-coloured pixels is the caption's place, the reference for every state
    // below.
    const RECT text = Extent(*normal, kTestText, WholeOf(*normal));
    ASSERT_GT(text.right - text.left, 4);
    // Centred both ways.
    EXPECT_LE(std::abs((text.left + text.right) - 100), 2);
    EXPECT_LE(std::abs((text.top + text.bottom) - 30), 4);

    ::SendMessageA(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
    auto hovered = PrintClient(button.Handle());
    // Hovering keeps the glyphs in place and draws them in clrTextLight.
    EXPECT_EQ(Extent(*hovered, button.Color(clrTextLight), WholeOf(*hovered)), text);
    ::KillTimer(button.Handle(), CCoolButton::kHoverTimer);
    ::SendMessageA(button.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(button.Handle()), -1);
    // Killing the hover timer and sending a keyboard WM_CONTEXTMENU (lParam -1) must end the
    // hover, so the disabled capture shows clrTextDim rather than the hover colour.
    EXPECT_FALSE(button.IsHovering());
    button.Enable(false);
    auto disabled = PrintClient(button.Handle());
    EXPECT_EQ(Extent(*disabled, button.Color(clrTextDim), WholeOf(*disabled)), text);
    button.Enable(true);

    ::SendMessageA(button.Handle(), WM_COOL_SETSTYLE, 0, COOL_AUTOSHADES | COOL_EMBOSS);
    auto embossed = PrintClient(button.Handle());
    EXPECT_EQ(Extent(*embossed, kTestText, WholeOf(*embossed)).top, text.top);
    // The top row's first pixel has its light copy up and left of it; the
    // bottom row's last one its shadow down and right.
    int firstX = text.left;
    while (normal->At(firstX, text.top) != kTestText) ++firstX;
    int lastX = text.right - 1;
    while (normal->At(lastX, text.bottom - 1) != kTestText) --lastX;
    // The light copy sits one pixel up-left and the shadow one pixel down-right; (lastX + 1,
    // text.bottom) was plain face before, so the shadow is new.
    EXPECT_EQ(embossed->At(firstX - 1, text.top - 1), button.Color(clrFaceLight));
    EXPECT_EQ(embossed->At(lastX + 1, text.bottom), button.Color(clrFaceShadow));
    EXPECT_EQ(normal->At(lastX + 1, text.bottom), kTestFace);
}

TEST_F(ButtonTest, AMultiLineCaptionWrapsAndSitsWhereItsVerticalAlignmentSays) {
    struct Case {
        DWORD align;
        const char* name;
    };
    // The client is 60 x 100, too narrow for the caption on one line.
    for (Case c : {Case{BS_BOTTOM, "bottom"}, Case{BS_TOP, "top"}, Case{0, "centre"}}) {
        fw::Scoped<CCoolButton> button;
        Make(button, "one two three four", BS_PUSHBUTTON | BS_MULTILINE | c.align, RECT{10, 10, 70, 110});
        auto shot = PrintClient(button.Handle());
        const RECT text = Extent(*shot, kTestText, WholeOf(*shot));
        TEXTMETRICA metrics{};
        {
            // The line metrics are taken from SYSTEM_FONT.
            HDC dc = ::GetDC(button.Handle());
            ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
            ::GetTextMetricsA(dc, &metrics);
            ::ReleaseDC(button.Handle(), dc);
        }
        EXPECT_GT(text.bottom - text.top, metrics.tmHeight) << c.name << ": wrapped into lines";
        // The wrapped lines stay at least 4 pixels inside the right edge, 66.
        EXPECT_LE(text.right, 70 - 4) << c.name;
        // The text area is the client less 1 pixel at top and bottom.
        if (c.align == BS_BOTTOM) {
            // The text area ends at 99; bottom-aligned ink must reach it less the descent and one
            // pixel, top-aligned ink must start within half a line of row 1, and centred ink must
            // centre within half a line of 50.
            EXPECT_GE(text.bottom, 100 - 1 - metrics.tmDescent - 1) << c.name;
        } else if (c.align == BS_TOP) {
            EXPECT_LE(text.top, 1 + metrics.tmHeight / 2) << c.name;
        } else {
            EXPECT_LE(std::abs((text.top + text.bottom) - 100), metrics.tmHeight) << c.name;
        }
    }
}

TEST_F(ButtonTest, ACheckBoxShowsItsBoxAtTheAlignedPlaceAndItsCheckInside) {
    struct Case {
        DWORD align;
        int boxTop;  // -1: centred
    };
    for (Case c : {Case{BS_TOP, 1}, Case{BS_BOTTOM, -2}, Case{0, -1}}) {
        fw::Scoped<CCoolButton> box;
        Make(box, "Check", BS_AUTOCHECKBOX | c.align, RECT{10, 10, 150, 50});
        HDC dc = ::GetDC(box.Handle());
        ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
        SIZE letter{};
        ::GetTextExtentPoint32A(dc, "X", 1, &letter);
        ::ReleaseDC(box.Handle(), dc);
        const int side = letter.cy;
        // The box side is the height of 'X' in SYSTEM_FONT; its top is 1 for BS_TOP, 40 - side - 1
        // for BS_BOTTOM and (40 - side) / 2 otherwise, so a 16-pixel side gives 23 at the bottom
        // and 12 centred.
        const int top = c.boxTop == 1 ? 1 : c.boxTop == -2 ? 40 - side - 1 : (40 - side) / 2;
        const RECT frame{1, top, 1 + side, top + side};
        const POINT middle{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};

        auto unchecked = PrintClient(box.Handle());
        EXPECT_EQ(unchecked->At(frame.left, frame.top), box.Color(clrFaceLight)) << c.align;
        EXPECT_EQ(unchecked->At(frame.right - 1, frame.bottom - 1), box.Color(clrFaceShadow)) << c.align;
        EXPECT_EQ(unchecked->At(frame.left + 1, middle.y), box.Color(clrCtrl)) << c.align;
        // Unchecked: raised box frame, clrCtrl inside, and the cross in clrCtrlDark at the middle.
        EXPECT_EQ(unchecked->At(middle.x, middle.y), box.Color(clrCtrlDark)) << c.align;  // the dim X
        // The caption begins after the box.
        const RECT text = Extent(*unchecked, kTestText, WholeOf(*unchecked));
        // The caption's ink starts at least 5 pixels after the box's right edge.
        EXPECT_GE(text.left, frame.right + 1 + 4) << c.align;
        // Without the focus the client edge stays light.
        EXPECT_EQ(unchecked->At(0, 0), box.Color(clrFaceLight)) << c.align;

        box.Click();
        ASSERT_EQ(box.Check(), BST_CHECKED);
        auto checked = PrintClient(box.Handle());
        // Checked: sunken box frame, clrCtrlBright inside, and the cross in clrCtrl.
        EXPECT_EQ(checked->At(frame.left, frame.top), box.Color(clrFaceShadow)) << c.align;
        EXPECT_EQ(checked->At(frame.left + 1, middle.y), box.Color(clrCtrlBright)) << c.align;
        EXPECT_EQ(checked->At(middle.x, middle.y), box.Color(clrCtrl)) << c.align;
        // The click took the focus: its frame on the client edge.
        EXPECT_EQ(checked->At(0, 0), box.Color(clrCtrlBright)) << c.align;
        // The focus frame is bright at (0, 0) and clrCtrl at the far corner of the 140 x 40
        // client.
        EXPECT_EQ(checked->At(139, 39), box.Color(clrCtrl)) << c.align;

        // Disabled: the box in the face's shades.
        ::SetFocus(host.Handle());
        // With the focus gone, a disabled box has a light inner edge and the face colour at its
        // middle.
        box.Enable(false);
        auto disabled = PrintClient(box.Handle());
        EXPECT_EQ(disabled->At(frame.left + 1, middle.y), box.Color(clrFaceLight)) << c.align;
        EXPECT_EQ(disabled->At(middle.x, middle.y), box.Color(clrFace)) << c.align;
    }
}

TEST_F(ButtonTest, ARadioButtonHasTheBoxWithoutTheCross) {
    fw::Scoped<CCoolButton> radio;
    Make(radio, "Radio", BS_AUTORADIOBUTTON, RECT{10, 10, 150, 40});
    auto off = PrintClient(radio.Handle());
    radio.Click();
    ASSERT_EQ(radio.Check(), BST_CHECKED);
    auto on = PrintClient(radio.Handle());
    // The box's inside is taken as the clrCtrl area within the top-left 30 x 30 of the unchecked
    // capture.
    const RECT inside = Extent(*off, radio.Color(clrCtrl), RECT{0, 0, 30, 30});
    ASSERT_GT(inside.right - inside.left, 4);
    // No clrCtrlDark inside when unchecked, and when checked every pixel of the area is
    // clrCtrlBright, so no cross in either state.
    EXPECT_EQ(CountOf(*off, radio.Color(clrCtrlDark), inside), 0);
    EXPECT_EQ(CountOf(*on, radio.Color(clrCtrlBright), inside), (inside.right - inside.left) * (inside.bottom - inside.top));
}

TEST_F(ButtonTest, APushLikeToggleShowsTheMeterColourWhileChecked) {
    fw::Scoped<CCoolButton> toggle;
    Make(toggle, "", BS_AUTOCHECKBOX | BS_PUSHLIKE, RECT{10, 10, 110, 40});
    // clrMeterHigh replaces the face while checked; unchecked, the centre is still the face.
    toggle.SetColor(clrMeterHigh, RGB(200, 20, 30));
    EXPECT_EQ(PrintClient(toggle.Handle())->At(50, 15), kTestFace);
    toggle.SetCheck(BST_CHECKED);
    auto on = PrintClient(toggle.Handle());
    EXPECT_EQ(on->At(50, 15), RGB(200, 20, 30));
    // The checked push-like frame is sunken: shadow on the outside, light at (2, 2).
    EXPECT_EQ(on->At(0, 0), toggle.Color(clrFaceShadow));
    EXPECT_EQ(on->At(2, 2), toggle.Color(clrFaceLight));
}

// A group box draws only its frame and caption: what lay under it stays.
TEST_F(ButtonTest, AGroupBoxIsAnEngravedFrameWithItsCaptionOnTop) {
    for (DWORD flat : {0ul, static_cast<unsigned long>(BS_FLAT)}) {
        fw::Scoped<CCoolButton> group;
        Make(group, "Group", BS_GROUPBOX | BS_CENTER | flat, RECT{10, 10, 210, 110});
        auto shot = PrintClient(group.Handle());
        // The box's interior is never drawn, so it keeps the capture's untouched colour.
        const COLORREF untouched = RGB(255, 0, 255);
        EXPECT_EQ(shot->At(100, 60), untouched);
        // Engraved: one shadow line at the left edge and one light line at the right; BS_FLAT adds
        // a second line inside each, light then shadow, where the plain box leaves that column
        // undrawn.
        EXPECT_EQ(shot->At(0, 60), group.Color(clrFaceShadow));
        EXPECT_EQ(shot->At(199, 60), group.Color(clrFaceLight));
        EXPECT_EQ(shot->At(1, 60), flat ? group.Color(clrFaceLight) : untouched);
        EXPECT_EQ(shot->At(198, 60), flat ? group.Color(clrFaceShadow) : untouched);
        // The caption at the top, centred, in the shadow colour.
        const RECT caption = Extent(*shot, group.Color(clrFaceShadow), RECT{3, 1, 197, 40});
        EXPECT_GT(caption.right - caption.left, 10);
        EXPECT_LE(std::abs((caption.left + caption.right) - 200), 3);
        EXPECT_LT(caption.bottom, 25);
    }
}

TEST_F(ButtonTest, TheColourSwatchSitsOppositeTheCaption) {
    struct Case {
        DWORD align;
        RECT swatch;  // 3 pixels inside its square
    };
    const int w = 120, h = 30;
    // BS_LEFT puts the swatch square at the right end, x 90..120, inset 3 to (93, 3, 117, 27);
    // BS_RIGHT puts it at the left; with no alignment it spans the width.
    for (Case c : {Case{BS_LEFT, RECT{w - h + 3, 3, w - 3, h - 3}}, Case{BS_RIGHT, RECT{3, 3, h - 3, h - 3}},
                   Case{0, RECT{3, 3, w - 3, h - 3}}}) {
        fw::Scoped<CCoolColorButton> button;
        Make(button, "", BS_PUSHBUTTON | c.align, RECT{10, 10, 10 + w, 10 + h});
        button.SetColorValue(RGB(250, 200, 10));
        auto shot = PrintClient(button.Handle());
        const RECT found = Extent(*shot, RGB(250, 200, 10), WholeOf(*shot));
        // The colour fills the rect less a one-pixel sunken frame: shadow at its top-left, light
        // at its bottom-right.
        EXPECT_EQ(found, (RECT{c.swatch.left + 1, c.swatch.top + 1, c.swatch.right - 1, c.swatch.bottom - 1}))
            << c.align;
        EXPECT_EQ(shot->At(c.swatch.left, c.swatch.top), button.Color(clrFaceShadow)) << c.align;
        EXPECT_EQ(shot->At(c.swatch.right - 1, c.swatch.bottom - 1), button.Color(clrFaceLight)) << c.align;
        // Framed raised without the focus.
        EXPECT_EQ(shot->At(0, 0), button.Color(clrFaceLight)) << c.align;
    }
}

// The real colour dialog, driven from a timer inside its modal loop: the
// RGB fields take a colour, then OK or Cancel.
struct DialogScript {
    bool ok = true;
    COLORREF colour = 0;
    bool ran = false;
};
// A global, because the timer callback receives no pointer to the test.
DialogScript g_script;

BOOL CALLBACK FindColourDialog(HWND window, LPARAM found) {
    // The colour dialog is recognised by its COLOR_RED field; other thread windows are skipped by
    // continuing the enumeration.
    if (::GetDlgItem(window, COLOR_RED) == nullptr) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK AnswerColourDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindColourDialog, reinterpret_cast<LPARAM>(&dialog));
    // The timer can fire before the dialog is up; returning leaves it running for the next try.
    if (dialog == nullptr) return;
    ::KillTimer(nullptr, timer);
    ::SetDlgItemInt(dialog, COLOR_RED, GetRValue(g_script.colour), FALSE);
    ::SetDlgItemInt(dialog, COLOR_GREEN, GetGValue(g_script.colour), FALSE);
    ::SetDlgItemInt(dialog, COLOR_BLUE, GetBValue(g_script.colour), FALSE);
    // Set only once the dialog was found and answered; the test asserts it after each click.
    g_script.ran = true;
    ::SendMessageA(dialog, WM_COMMAND, g_script.ok ? IDOK : IDCANCEL, 0);
}

TEST_F(ButtonTest, AColourChosenWithOkIsShownAndReportedAndCancelChangesNothing) {
    fw::Scoped<CCoolColorButton> button;
    EXPECT_EQ(button.GetColorValue(), RGB(0x37, 0x44, 0x59));  // the default scheme's face
    Make(button, "Colour", BS_PUSHBUTTON | BS_LEFT, RECT{10, 10, 130, 40}, 0x5568);
    button.SetColorValue(RGB(10, 20, 30));

    g_script = DialogScript{false, RGB(90, 180, 45)};
    // A thread timer with no window: its callback is dispatched by the dialog's modal loop while
    // Click blocks until the dialog closes.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 30, &AnswerColourDialog);
    button.Click();
    ::KillTimer(nullptr, timer);
    ASSERT_TRUE(g_script.ran);
    // Cancel keeps the colour and sends the host no command.
    EXPECT_EQ(button.GetColorValue(), RGB(10, 20, 30));
    EXPECT_TRUE(host.commands.empty());

    g_script = DialogScript{true, RGB(90, 180, 45)};
    timer = ::SetTimer(nullptr, 0, 30, &AnswerColourDialog);
    button.Click();
    ::KillTimer(nullptr, timer);
    ASSERT_TRUE(g_script.ran);
    EXPECT_EQ(button.GetColorValue(), RGB(90, 180, 45));
    // OK stores the colour and sends one BN_CLICKED with the button's id.
    EXPECT_EQ(host.commands, (std::vector<CommandRecord>{{0x5568, BN_CLICKED}}));
    auto shot = PrintClient(button.Handle());
    // With BS_LEFT the swatch square spans x 90..120, so (105, 15) is its middle.
    EXPECT_EQ(shot->At(120 - 15, 15), RGB(90, 180, 45));
}

TEST_F(ButtonTest, HoverSendsTheControlIdAndTheFirstPollOutsideClearsIt) {
    RecordingApplication app;
    fw::Scoped<CCoolButton> button;
    Make(button, "Hover", BS_PUSHBUTTON, RECT{10, 10, 110, 40}, 321);
    // Host at (100, 100) and button at (10, 10) in it put the button over screen (110..209,
    // 110..139); (150, 125) is client (40, 15), which the WM_MOUSEMOVE repeats.
    ASSERT_TRUE(::SetCursorPos(150, 125));  // over the button (host at 100, 100)
    ::SendMessageA(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(40, 15));
    // Pumping lets the hover timer poll the cursor; while it is over the button, id 321 is
    // reported to the application.
    PumpFor(250);
    EXPECT_TRUE(button.IsHovering());
    EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{StatusId(321)}));

    // (5, 5) is outside the button, so the next poll clears the status and ends the hover.
    ASSERT_TRUE(::SetCursorPos(5, 5));
    PumpFor(250);
    EXPECT_FALSE(button.IsHovering());
    EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{StatusId(321), StatusCleared()}));

    // A status text of the scheme's own goes instead of the id; the focus ends the hover.
    button.SetStatusText("Press me");
    ASSERT_TRUE(::SetCursorPos(150, 125));
    ::SendMessageA(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(40, 15));
    ::SetFocus(button.Handle());
    // Taking the focus ends the hover at once, with a clear, without waiting for a poll.
    EXPECT_FALSE(button.IsHovering());
    EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{StatusId(321), StatusCleared(), StatusText("Press me"),
                                                          StatusCleared()}));
    ::SetFocus(host.Handle());
}

// The same check box, with the system's own painting let through: shows
// that the screen would change if the trick were missing.
class SeenCheckBox : public CCoolButton {
protected:
    // Answering false lets the control's default handling paint visibly; this class serves as the
    // contrast case.
    bool HideDuringDefault(UINT, WPARAM, LPARAM) override { return false; }
};

TEST_F(ButtonTest, ACheckChangeNeverPaintsTheSystemsCheckBox) {
    // Each box is captured from the screen before and after a check, a text change and a press and
    // release, changes that make the default button handling repaint.
    auto changeShows = [this](CCoolButton& box) {
        Make(box, "Check me", BS_AUTOCHECKBOX, RECT{10, 10, 150, 40});
        ::UpdateWindow(host.Handle());
        ::UpdateWindow(box.Handle());
        auto before = ScreenShot(box.Handle());
        box.SetCheck(BST_CHECKED);
        box.SetText("Check me now");
        ::SendMessageA(box.Handle(), BM_SETSTATE, TRUE, 0);
        ::SendMessageA(box.Handle(), BM_SETSTATE, FALSE, 0);
        EXPECT_TRUE(::IsWindowVisible(box.Handle()));
        // Compared before the next WM_PAINT: any difference means the default painting reached the
        // screen.
        const bool changed = ScreenShot(box.Handle())->MaxDifference(*before) != 0;
        // The skin's own repaint comes with the next paint.
        ::UpdateWindow(box.Handle());
        // After UpdateWindow the skin's own paint does show the change, so an unchanged screen
        // above was not a change that never happened.
        EXPECT_GT(ScreenShot(box.Handle())->MaxDifference(*before), 0);
        return changed;
    };
    fw::Scoped<CCoolButton> skinned;
    EXPECT_FALSE(changeShows(skinned));
    // The skinned box is destroyed before the second box is created in the same place with the
    // same id.
    skinned.Destroy();
    fw::Scoped<SeenCheckBox> seen;
    EXPECT_TRUE(changeShows(seen));
}

}  // namespace
