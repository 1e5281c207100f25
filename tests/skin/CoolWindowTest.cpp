// The base of skinned windows on real windows: the paint path through the
// back buffer and without it, the skin messages, hover in both forms, the
// status text from a hovered control to the main window's status bar, the
// visibility trick, and the drawing contexts and layers underneath.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "PixelCanvas.h"
#include "SkinWindowProbes.h"
#include "framework/Button.h"
#include "framework/Gdi.h"
#include "framework/Window.h"
#include "resources/SkinTestIds.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"
#include "skin/CoolWindow.h"

namespace {

const COLORREF kFace = RGB(40, 80, 120);

// A skinned window that fills its client area with the face and a raised
// frame; with `incremental`, each render adds one mark to what the back
// buffer kept from the frames before.
class ProbeSkin : public CCoolWindow<fw::Window> {
public:
    int renders = 0, fresh = 0, drops = 0;
    HDC lastTarget = nullptr;
    bool failBuffer = false;
    bool incremental = false;
    std::vector<bool> hoverChanges;

    explicit ProbeSkin(HoverMode mode = HoverMode::None, UINT_PTR timer = 0,
                       SchemeRole role = SchemeRole::Control) {
        SetHoverMode(mode, timer);
        SetSchemeRole(role);
        SetColor(clrFace, kFace);
    }
    using CCoolWindowCore::HoverTimerRunning;
    using CCoolWindowCore::SetReceivesStatusText;
    using CCoolWindowCore::SetSchemeAnswer;
    using CCoolWindowCore::SetStatusTextOnHover;

protected:
    void Render(CCoolDC& dc, const RECT& client) override {
        ++renders;
        lastTarget = dc.Handle();
        if (!incremental || marks_ == 0) {
            dc.FillSolidRect(client, Color(clrFace));
            dc.Draw3dRect(client, Color(clrFaceLight), Color(clrFaceShadow));
        }
        if (incremental) dc.FillSolidRect(2 + 2 * marks_++, 5, 1, 1, RGB(255, 255, 0));
    }
    void OnFreshTarget() override {
        ++fresh;
        marks_ = 0;
    }
    void DropCache() override { ++drops; }
    void OnHoverChanged(bool hovering) override {
        hoverChanges.push_back(hovering);
        CCoolWindowCore::OnHoverChanged(hovering);
    }
    bool AllocateBackBuffer(CCoolBitmap& buffer, HDC reference, int width, int height) override {
        return !failBuffer && CCoolWindowCore::AllocateBackBuffer(buffer, reference, width, height);
    }

private:
    int marks_ = 0;
};

class SkinnedWindow : public ::testing::Test {
protected:
    void SetUp() override { fw::Application::EnableCommonControls(); }
    // A visible popup without a border: window and client area coincide.
    static bool CreatePopup(fw::Window& w, int x, int y, int width, int height) {
        return w.Create("skin probe", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, x, y, width, height);
    }
};

TEST_F(SkinnedWindow, PaintAndPrintClientShareOneBackBufferUntilTheCacheGoes) {
    fw::Scoped<ProbeSkin> probe;
    ASSERT_TRUE(CreatePopup(probe, 200, 150, 60, 40));
    PumpFor(0);
    const int rendersBefore = probe.renders;

    auto first = PrintClient(probe.Handle());
    EXPECT_EQ(probe.renders, rendersBefore + 1);
    EXPECT_NE(probe.lastTarget, first->DC());  // drawn into the back buffer, then copied
    EXPECT_EQ(first->At(30, 20), kFace);
    EXPECT_EQ(first->At(0, 0), probe.Color(clrFaceLight));
    EXPECT_EQ(first->At(59, 0), probe.Color(clrFaceShadow));  // the top-right corner belongs to the shadow
    EXPECT_EQ(first->At(59, 39), probe.Color(clrFaceShadow));

    // The buffer is kept: the next frames start from it, through either path.
    const int freshBefore = probe.fresh;
    ::InvalidateRect(probe.Handle(), nullptr, FALSE);
    ::UpdateWindow(probe.Handle());
    EXPECT_EQ(probe.renders, rendersBefore + 2);
    EXPECT_EQ(probe.fresh, freshBefore);
    auto screen = ScreenShot(probe.Handle());
    EXPECT_EQ(screen->MaxDifference(*first), 0);

    // A new size drops the cache; so does a scheme change.
    ::SetWindowPos(probe.Handle(), nullptr, 0, 0, 80, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_GE(probe.drops, 1);
    auto resized = PrintClient(probe.Handle());
    EXPECT_EQ(probe.fresh, freshBefore + 1);
    EXPECT_EQ(resized->At(79, 49), probe.Color(clrFaceShadow));
    ::SendMessageA(probe.Handle(), WM_COOL_SETCOLOR, clrFace, RGB(200, 0, 0));
    auto recoloured = PrintClient(probe.Handle());
    EXPECT_EQ(probe.fresh, freshBefore + 2);
    EXPECT_EQ(recoloured->At(40, 25), RGB(200, 0, 0));
}

TEST_F(SkinnedWindow, WithoutABackBufferTheFrameGoesStraightToTheTarget) {
    fw::Scoped<ProbeSkin> probe;
    ASSERT_TRUE(CreatePopup(probe, 200, 150, 50, 30));
    probe.failBuffer = true;
    probe.incremental = true;
    auto first = PrintClient(probe.Handle());
    EXPECT_EQ(probe.lastTarget, first->DC());
    EXPECT_EQ(first->At(25, 15), kFace);
    EXPECT_EQ(first->At(2, 5), RGB(255, 255, 0));
    // Every such frame is drawn whole: nothing of an earlier one is assumed.
    const int fresh = probe.fresh;
    auto second = PrintClient(probe.Handle());
    EXPECT_EQ(probe.fresh, fresh + 1);
    EXPECT_EQ(second->At(25, 15), kFace);

    probe.failBuffer = false;
    auto buffered = PrintClient(probe.Handle());
    EXPECT_NE(probe.lastTarget, buffered->DC());
    EXPECT_EQ(buffered->At(25, 15), kFace);
}

// The back buffer keeps its frames also where cached bitmaps are parked
// between paints.
TEST_F(SkinnedWindow, TheBackBufferKeepsItsFramesOnEverySystemClass) {
    for (int os : {CCoolDC::kOsWin95, CCoolDC::kOsWin98, CCoolDC::kOsWin9xOther, CCoolDC::kOsNT}) {
        BindingChoice choice(false, os);
        fw::Scoped<ProbeSkin> probe;
        ASSERT_TRUE(CreatePopup(probe, 200, 150, 40, 20));
        probe.incremental = true;
        PrintClient(probe.Handle());
        PrintClient(probe.Handle());
        auto third = PrintClient(probe.Handle());
        const int marks = probe.renders;  // one mark per render since the buffer was made
        ASSERT_GE(marks, 3) << os;
        for (int i = 0; i < marks; ++i) EXPECT_EQ(third->At(2 + 2 * i, 5), RGB(255, 255, 0)) << os << " mark " << i;
        EXPECT_EQ(third->At(3, 5), kFace) << os;
    }
}

TEST_F(SkinnedWindow, DisplayChangeToAnotherDepthDropsTheCache) {
    fw::Scoped<ProbeSkin> probe;
    ASSERT_TRUE(CreatePopup(probe, 200, 150, 30, 30));
    PrintClient(probe.Handle());
    HDC screen = ::GetDC(probe.Handle());
    const int depth = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(probe.Handle(), screen);
    ::ValidateRect(probe.Handle(), nullptr);
    const int drops = probe.drops;

    ::SendMessageA(probe.Handle(), WM_DISPLAYCHANGE, depth, MAKELPARAM(800, 600));
    EXPECT_EQ(probe.drops, drops);
    RECT update{};
    EXPECT_FALSE(::GetUpdateRect(probe.Handle(), &update, FALSE));

    ::SendMessageA(probe.Handle(), WM_DISPLAYCHANGE, depth == 16 ? 32 : 16, MAKELPARAM(800, 600));
    EXPECT_EQ(probe.drops, drops + 1);
    EXPECT_TRUE(::GetUpdateRect(probe.Handle(), &update, FALSE));
}

TEST_F(SkinnedWindow, SkinMessagesReachTheSchemeWithTheClassAnswer) {
    fw::Scoped<ProbeSkin> control, quiet;
    ASSERT_TRUE(CreatePopup(control, 0, 0, 10, 10));
    ASSERT_TRUE(CreatePopup(quiet, 0, 0, 10, 10));
    quiet.SetSchemeAnswer(0);
    HWND h = control.Handle();

    EXPECT_EQ(::SendMessageA(h, WM_COOL_SETCOLOR, clrCtrl, RGB(0, 100, 200)), 1);
    EXPECT_EQ(control.Color(clrCtrlDark), CCoolScheme::ScaleColor(RGB(0, 100, 200), 0.5));
    COLORREF got = 0;
    EXPECT_EQ(::SendMessageA(h, WM_COOL_GETCOLOR, clrCtrl, reinterpret_cast<LPARAM>(&got)), 1);
    EXPECT_EQ(got, RGB(0, 100, 200));
    EXPECT_EQ(::SendMessageA(h, WM_COOL_SETSTYLE, 0, COOL_EMBOSS | COOL_AUTOSHADES), 1);
    int style = 0;
    EXPECT_EQ(::SendMessageA(h, WM_COOL_GETSTYLE, 0, reinterpret_cast<LPARAM>(&style)), 1);
    EXPECT_EQ(style, COOL_EMBOSS | COOL_AUTOSHADES);
    POINT light{7, 3};
    EXPECT_EQ(::SendMessageA(h, WM_COOL_SETLIGHT, 0, reinterpret_cast<LPARAM>(&light)), 1);
    EXPECT_EQ(control.LightPoint().x, 7);
    CCoolBitmap* background = reinterpret_cast<CCoolBitmap*>(1);
    EXPECT_EQ(::SendMessageA(h, WM_COOL_GETBKBITMAP, 0, reinterpret_cast<LPARAM>(&background)), 0);
    EXPECT_EQ(background, nullptr);
    // The system colours are a container's business.
    EXPECT_EQ(::SendMessageA(h, WM_COOL_SYSCOLORS, 0, 0), 0);
    EXPECT_EQ(control.Color(clrCtrl), RGB(0, 100, 200));
    EXPECT_EQ(::SendMessageA(h, WM_ERASEBKGND, 0, 0), 1);

    // A class that answers 0 still stores what it is given.
    EXPECT_EQ(::SendMessageA(quiet.Handle(), WM_COOL_SETCOLOR, clrText, RGB(1, 2, 3)), 0);
    EXPECT_EQ(quiet.Color(clrText), RGB(1, 2, 3));
}

TEST_F(SkinnedWindow, AContainerPassesChangesToItsChildren) {
    fw::Scoped<ProbeSkin> container(CCoolWindowCore::HoverMode::None, 0, CCoolWindowCore::SchemeRole::Container);
    ASSERT_TRUE(CreatePopup(container, 100, 100, 100, 60));
    fw::Scoped<ProbeSkin> child;
    ASSERT_TRUE(child.Create("child", WS_CHILD | WS_VISIBLE, 0, container.Handle(), 10, 10, 30, 20));

    EXPECT_EQ(::SendMessageA(container.Handle(), WM_COOL_SETCOLOR, clrText, RGB(250, 10, 10)), 1);
    EXPECT_EQ(child.Color(clrText), RGB(250, 10, 10));
    EXPECT_EQ(::SendMessageA(container.Handle(), WM_COOL_SYSCOLORS, 0, 0), 1);
    EXPECT_EQ(child.Color(clrFace), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(container.Color(clrFace), ::GetSysColor(COLOR_BTNFACE));
}

// Capture hover: entering with no button down takes the mouse and sends the
// status text; leaving, or losing the mouse to another window, ends it and
// clears the status text.
TEST_F(SkinnedWindow, CaptureHoverStartsAndEndsWithTheMouse) {
    RecordingApplication app;
    fw::Scoped<fw::Window> host;
    ASSERT_TRUE(CreatePopup(host, 100, 100, 200, 100));
    fw::Scoped<ProbeSkin> probe(CCoolWindowCore::HoverMode::Capture);
    ASSERT_TRUE(probe.Create("hover", WS_CHILD | WS_VISIBLE, 0, host.Handle(), 10, 10, 50, 30,
                             reinterpret_cast<HMENU>(77)));
    HWND h = probe.Handle();

    ::SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(probe.IsHovering());
    EXPECT_NE(::GetCapture(), h);
    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(probe.IsHovering());
    EXPECT_EQ(::GetCapture(), h);
    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(60, 5));  // beyond the right edge
    EXPECT_FALSE(probe.IsHovering());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{StatusId(77), StatusCleared()}));
    EXPECT_EQ(probe.hoverChanges, (std::vector<bool>{true, false}));

    // Another window takes the mouse: the hover is over.
    app.Received().clear();
    probe.SetStatusText("Balance");
    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(::GetCapture(), h);
    ::SetCapture(host.Handle());
    EXPECT_FALSE(probe.IsHovering());
    ::ReleaseCapture();
    EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{StatusText("Balance"), StatusCleared()}));

    // The slider's form: the hover only clears the status text.
    app.Received().clear();
    probe.SetStatusTextOnHover(false);
    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 40));
    EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{StatusCleared()}));
}

// Timer hover: the first move starts the poll; the poll ends the hover once
// the cursor is outside the window.
TEST_F(SkinnedWindow, TimerHoverEndsAtTheFirstPollWithTheCursorOutside) {
    RecordingApplication app;
    fw::Scoped<fw::Window> host;
    ASSERT_TRUE(CreatePopup(host, 300, 300, 200, 100));
    fw::Scoped<ProbeSkin> probe(CCoolWindowCore::HoverMode::Timer, 676);
    ASSERT_TRUE(probe.Create("poll", WS_CHILD | WS_VISIBLE, 0, host.Handle(), 20, 20, 60, 30,
                             reinterpret_cast<HMENU>(55)));
    ASSERT_TRUE(::SetCursorPos(330, 330));
    ::SendMessageA(probe.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(probe.IsHovering());
    EXPECT_TRUE(probe.HoverTimerRunning());
    PumpFor(250);
    EXPECT_TRUE(probe.IsHovering());
    EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{StatusId(55)}));

    ASSERT_TRUE(::SetCursorPos(10, 10));
    PumpFor(250);
    EXPECT_FALSE(probe.IsHovering());
    EXPECT_FALSE(probe.HoverTimerRunning());
    EXPECT_FALSE(::KillTimer(probe.Handle(), 676));  // the poll is gone
    EXPECT_EQ(app.Received(), (std::vector<StatusMessage>{StatusId(55), StatusCleared()}));
    EXPECT_EQ(probe.hoverChanges, (std::vector<bool>{true, false}));
}

// A container that shows status texts in the status bar among its
// descendants; a hovered control of the application reaches it.
TEST_F(SkinnedWindow, StatusTextsReachTheMainWindowsStatusBar) {
    fw::Application app;
    fw::Scoped<ProbeSkin> main(CCoolWindowCore::HoverMode::None, 0, CCoolWindowCore::SchemeRole::Container);
    main.SetReceivesStatusText(true);
    ASSERT_TRUE(CreatePopup(main, 100, 100, 300, 120));
    app.SetMainWindow(main.Handle());
    fw::Scoped<fw::Window> panel;  // the bar is no direct child
    ASSERT_TRUE(panel.Create("panel", WS_CHILD | WS_VISIBLE, 0, main.Handle(), 0, 60, 300, 60));
    HWND bar = ::CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, panel.Handle(),
                                 reinterpret_cast<HMENU>(0xE801), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(main.GetMessageBar(), bar);
    auto barText = [bar] {
        char text[512] = {};
        ::GetWindowTextA(bar, text, sizeof text);
        return std::string(text);
    };

    fw::Scoped<ProbeSkin> control(CCoolWindowCore::HoverMode::Capture);
    ASSERT_TRUE(control.Create("c", WS_CHILD | WS_VISIBLE, 0, main.Handle(), 10, 10, 40, 20,
                               reinterpret_cast<HMENU>(IDS_TEST_HELP)));
    ::SendMessageA(control.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(barText(), "Move the slider");  // cut at the newline
    ::SendMessageA(control.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 30));
    EXPECT_EQ(barText(), "");

    // The message itself: the previous id comes back; texts are bounded.
    HWND h = main.Handle();
    EXPECT_EQ(::SendMessageA(h, fw::kSetMessageString, IDS_TEST_LONG, 0), 0);
    EXPECT_EQ(barText().size(), 255u);
    EXPECT_EQ(barText().substr(0, 4), "abcd");
    EXPECT_EQ(::SendMessageA(h, fw::kSetMessageString, 0, reinterpret_cast<LPARAM>("Direct text")),
              LRESULT(IDS_TEST_LONG));
    EXPECT_EQ(barText(), "Direct text");
    EXPECT_EQ(::SendMessageA(h, fw::kSetMessageString, 9999, 0), 0);  // no such string: empty
    EXPECT_EQ(barText(), "");
    std::string text;
    EXPECT_FALSE(main.GetMessageString(9999, text));
    app.SetMainWindow(nullptr);
    ::DestroyWindow(bar);
}

// A skinned button whose text changes: the standard button's own painting
// never reaches the screen when its default runs with the window hidden.
class ProbeButton : public CCoolWindow<fw::Button> {
public:
    bool hide = true;

protected:
    void Render(CCoolDC& dc, const RECT& client) override { dc.FillSolidRect(client, kFace); }
    bool HideDuringDefault(UINT msg, WPARAM, LPARAM) override { return hide && msg == WM_SETTEXT; }
};

TEST_F(SkinnedWindow, TheDefaultProcedureRunsUnseenForMessagesThatWouldPaint) {
    fw::Scoped<fw::Window> host;
    ASSERT_TRUE(CreatePopup(host, 150, 150, 160, 60));
    for (bool hide : {true, false}) {
        fw::Scoped<ProbeButton> button;
        button.hide = hide;
        ASSERT_TRUE(button.CreateControl("Button", "Old", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{10, 10, 130, 40},
                                         host.Handle(), 5));
        ::UpdateWindow(host.Handle());
        ::UpdateWindow(button.Handle());
        ASSERT_EQ(ScreenShot(button.Handle())->At(60, 15), kFace);

        button.SetText("A new and longer text");
        EXPECT_TRUE(::IsWindowVisible(button.Handle()));
        EXPECT_EQ(button.Text(), "A new and longer text");
        auto shot = ScreenShot(button.Handle());
        PixelCanvas face(shot->Width(), shot->Height(), kFace);
        if (hide) {
            EXPECT_EQ(shot->MaxDifference(face), 0);
        } else {
            EXPECT_GT(shot->MaxDifference(face), 0);  // the probe itself sees the standard painting
        }
    }
}

// A layer redrawn through the scope keeps its new pixels through the next
// parking, on every system class and at every depth a display may have (rows
// of an odd number of words included).
TEST(CoolLayerScope, ARedrawnLayerKeepsItsNewPixels) {
    for (int os : {CCoolDC::kOsWin95, CCoolDC::kOsWin98, CCoolDC::kOsWin9xOther, CCoolDC::kOsNT})
    for (int depth : {16, 24, 32}) {
        BindingChoice choice(false, os);
        CCoolBitmap layer;
        ASSERT_TRUE(layer.CreateDib(21, 10, depth));
        ASSERT_EQ(layer.GetBitsPixel(), depth);
        const RECT all{0, 0, 21, 10};
        for (COLORREF colour : {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 150, 0)}) {
            {
                CCoolMemoryDC dc;
                CCoolLayerScope into(dc, layer);
                ASSERT_TRUE(into) << os;
                dc.FillSolidRect(all, colour);
            }
            EXPECT_EQ(layer.IsParked(), os != CCoolDC::kOsNT) << os;
            PixelCanvas canvas(21, 10);
            CCoolDC out(canvas.DC());
            ASSERT_TRUE(layer.Draw(out, 0, 0)) << os;
            for (POINT p : {POINT{0, 0}, POINT{10, 5}, POINT{20, 9}}) {
                // Five bits a channel at 16 bits per pixel.
                EXPECT_COLOR_NEAR(canvas.At(p.x, p.y), colour, depth == 16 ? 8 : 0)
                    << " system class " << os << " depth " << depth << " at " << p.x << "," << p.y;
            }
        }
    }
}

TEST(CoolDCFamily, FramesTakeTheirCornersAsTheSystemDoes) {
    PixelCanvas canvas(10, 8, RGB(0, 0, 0));
    CCoolDC dc(canvas.DC());
    dc.Draw3dRect(RECT{1, 1, 9, 7}, RGB(255, 255, 255), RGB(100, 100, 100));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(7, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(8, 1), RGB(100, 100, 100));  // top-right corner
    EXPECT_EQ(canvas.At(1, 5), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(1, 6), RGB(100, 100, 100));  // bottom-left corner
    EXPECT_EQ(canvas.At(8, 6), RGB(100, 100, 100));
    EXPECT_EQ(canvas.At(4, 4), RGB(0, 0, 0));
}

// Bounding box of the pixels of one colour.
RECT Extent(const PixelCanvas& canvas, COLORREF colour) {
    RECT box{canvas.Width(), canvas.Height(), -1, -1};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.At(x, y) != colour) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x);
            box.bottom = std::max<LONG>(box.bottom, y);
        }
    }
    return box;
}

TEST(CoolDCFamily, EmbossedTextIsLitFromTheSideItsDirectionNames) {
    const COLORREF text = RGB(0, 0, 255), light = RGB(255, 255, 255), shadow = RGB(60, 60, 60);
    const RECT area{4, 4, 56, 24};
    PixelCanvas plain(60, 28, RGB(0, 0, 0));
    LOGFONTA description{};
    description.lfHeight = -13;
    description.lfWeight = FW_BOLD;
    description.lfQuality = NONANTIALIASED_QUALITY;  // every text pixel in its own colour
    std::strcpy(description.lfFaceName, "MS Sans Serif");
    fw::Font owned = fw::MakeFont(description);
    HFONT font = owned.Get();
    ASSERT_NE(::GetCurrentObject(plain.DC(), OBJ_FONT), font);
    {
        CCoolDC dc(plain.DC());
        auto selected = dc.Select(font);
        EXPECT_EQ(::GetCurrentObject(plain.DC(), OBJ_FONT), font);
        dc.DrawEmbossedText("Hi", area, DT_LEFT | DT_TOP | DT_SINGLELINE, text, false, light, shadow,
                            CCoolDC::Emboss::Raised);
    }
    EXPECT_NE(::GetCurrentObject(plain.DC(), OBJ_FONT), font);
    const RECT body = Extent(plain, text);
    ASSERT_GE(body.right, body.left);
    EXPECT_EQ(Extent(plain, light).right, -1);  // no emboss asked: no copies

    struct Case {
        CCoolDC::Emboss direction;
        COLORREF upLeft, downRight;
    };
    for (const Case& c : {Case{CCoolDC::Emboss::Raised, light, shadow}, Case{CCoolDC::Emboss::Engraved, shadow, light}}) {
        PixelCanvas embossed(60, 28, RGB(0, 0, 0));
        CCoolDC dc(embossed.DC());
        auto selected = dc.Select(font);
        dc.DrawEmbossedText("Hi", area, DT_LEFT | DT_TOP | DT_SINGLELINE, text, true, light, shadow, c.direction);
        const RECT upLeft = Extent(embossed, c.upLeft), downRight = Extent(embossed, c.downRight);
        EXPECT_EQ(Extent(embossed, text).left, body.left);
        EXPECT_EQ(upLeft.left, body.left - 1);
        EXPECT_EQ(upLeft.top, body.top - 1);
        EXPECT_EQ(downRight.right, body.right + 1);
        EXPECT_EQ(downRight.bottom, body.bottom + 1);
    }
}

}  // namespace
