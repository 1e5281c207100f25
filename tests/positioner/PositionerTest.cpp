// The 2D positioner in a window of its own: the mapping, what it sends its
// parent for clicks, drags, drops, the wheel and the source menu, and what it
// draws (read back from an off-screen paint).
#include <windows.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "PixelCanvas.h"
#include "pages/2dPositioner.h"
#include "resources/resource.h"
#include "skin/CoolScheme.h"

namespace {

struct Sent {
    UINT msg;
    WPARAM w;
    int x;  // lParam's high word
    int y;  // lParam's low word
    bool operator==(const Sent& o) const { return msg == o.msg && w == o.w && x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& out, const Sent& s) {
    return out << std::hex << "{0x" << s.msg << std::dec << ", " << s.w << ", " << s.x << ", " << s.y << "}";
}

std::vector<Sent> received;

LRESULT CALLBACK ParentProc(HWND window, UINT msg, WPARAM w, LPARAM l) {
    if (msg >= WM_POSITIONER_SELECT && msg <= WM_POSITIONER_MOVE) {
        received.push_back({msg, w, static_cast<short>(HIWORD(l)), static_cast<short>(LOWORD(l))});
        return 0;
    }
    return ::DefWindowProcA(window, msg, w, l);
}

constexpr int kWidth = 254;
constexpr int kHeight = 127;
constexpr int kSources = 19;

class PositionerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ATOM parentClass = [] {
            WNDCLASSA type{};
            type.lpfnWndProc = ParentProc;
            type.hInstance = ::GetModuleHandleA(nullptr);
            type.lpszClassName = "PositionerTestParent";
            return ::RegisterClassA(&type);
        }();
        ASSERT_NE(0, parentClass);
        parent_ = ::CreateWindowExA(0, "PositionerTestParent", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                    nullptr, nullptr);
        HWND field = ::CreateWindowExA(0, C2dPositioner::kClassName, "", WS_CHILD | WS_VISIBLE, 20, 30, kWidth,
                                       kHeight, parent_, reinterpret_cast<HMENU>(1291), nullptr, nullptr);
        ASSERT_NE(nullptr, field);
        ASSERT_TRUE(positioner_.Attach(field));
        positioner_.SetStyle(0);  // flat fill: exact colours to compare
        ASSERT_TRUE(positioner_.LoadImages(IDB_POSITIONER_SOURCES, 24, 0, RGB(0, 0, 0)));
        positioner_.SetImageBkColor(CLR_NONE);
        positioner_.SetRange(0, 127, 0, 127);
        received.clear();
    }
    void TearDown() override {
        if (::GetCapture() != nullptr) ::ReleaseCapture();
        ::DestroyWindow(parent_);
        fwtest::PumpFor(0);
        received.clear();
    }
    void Mouse(UINT msg, int x, int y, WPARAM keys) {
        positioner_.Send(msg, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    void Wheel(int delta) { positioner_.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0); }
    // What the parent got, once the posted messages have arrived.
    std::vector<Sent> Received() {
        fwtest::PumpFor(0);
        return received;
    }
    POINT Position(int index) {
        POINT p{-1, -1};
        positioner_.GetPosition(index, reinterpret_cast<int*>(&p.x), reinterpret_cast<int*>(&p.y));
        return p;
    }
    void Paint(PixelCanvas& canvas) {
        positioner_.Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()), PRF_CLIENT);
    }

    HWND parent_ = nullptr;
    C2dPositioner positioner_;
};

TEST_F(PositionerTest, MapsLogicalAndClientCoordinates) {
    ASSERT_EQ(kSources, positioner_.GetImageCount());
    const struct {
        int lx, ly, cx, cy;
    } toClient[] = {{64, 0, 128, 0}, {10, 10, 20, 10}, {0, 0, 0, 0}, {127, 127, 254, 127}};
    for (const auto& c : toClient) {
        const POINT p = positioner_.LogicalToClient(c.lx, c.ly);
        EXPECT_EQ(c.cx, p.x) << c.lx;
        EXPECT_EQ(c.cy, p.y) << c.ly;
    }
    const POINT back = positioner_.ClientToLogical(101, 50);
    EXPECT_EQ(51, back.x);
    EXPECT_EQ(50, back.y);
    // The control's default range is -255 to 255 on both axes.
    C2dPositioner fresh;
    EXPECT_EQ(-1, fresh.GetImageCount());
    EXPECT_EQ(static_cast<COLORREF>(-1), fresh.SetImageBkColor(CLR_NONE));
}

TEST_F(PositionerTest, DragReportsEveryMoveAndDropsOutsideAtTheEdge) {
    for (int i = 0; i < kSources; ++i) positioner_.SetPosition(i, 64, 0);
    positioner_.SetPosition(3, 10, 10);  // client (20, 10)
    Mouse(WM_LBUTTONDOWN, 22, 12, MK_LBUTTON);
    EXPECT_EQ(3, positioner_.GetSelected());
    EXPECT_EQ(positioner_.Handle(), ::GetCapture());
    Mouse(WM_MOUSEMOVE, 60, 40, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 1000, -50, MK_LBUTTON);  // far outside: the top-right corner
    Mouse(WM_LBUTTONUP, 1000, 60, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    const std::vector<Sent> expected = {{WM_POSITIONER_SELECT, 3, 0, 0},
                                        {WM_POSITIONER_MOVE, 3, 30, 40},
                                        {WM_POSITIONER_MOVE, 3, 127, 0},
                                        {WM_POSITIONER_DROP, 3, 127, 60}};
    EXPECT_EQ(expected, Received());
    EXPECT_EQ(127, Position(3).x);
    EXPECT_EQ(60, Position(3).y);
    // Moves without the button, or without a drag of its own, change nothing.
    received.clear();
    Mouse(WM_MOUSEMOVE, 10, 10, 0);
    Mouse(WM_LBUTTONUP, 10, 10, 0);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(127, Position(3).x);
}

TEST_F(PositionerTest, ClickOnEmptySpaceMovesTheSelectedImageThere) {
    for (int i = 0; i < kSources; ++i) positioner_.SetPosition(i, 64, 0);
    positioner_.SetSelected(5);
    Mouse(WM_LBUTTONDOWN, 101, 50, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 101, 50, 0);
    const std::vector<Sent> expected = {{WM_POSITIONER_DROP, 5, 51, 50}};
    EXPECT_EQ(expected, Received());
    EXPECT_EQ(51, Position(5).x);
    EXPECT_EQ(50, Position(5).y);
    EXPECT_EQ(64, Position(4).x);
}

TEST_F(PositionerTest, HitTestPrefersTheSelectedAndSkipsHiddenImages) {
    for (int i = 0; i < kSources; ++i) positioner_.SetPosition(i, 64, 64);
    positioner_.SetSelected(12);
    Mouse(WM_LBUTTONDOWN, 130, 66, MK_LBUTTON);  // all of them lie there
    Mouse(WM_LBUTTONUP, 130, 66, 0);
    EXPECT_EQ(12, positioner_.GetSelected());
    ASSERT_FALSE(Received().empty());
    EXPECT_EQ((Sent{WM_POSITIONER_SELECT, 12, 0, 0}), received.front());

    // A hidden selected image is passed over for the first visible one.
    received.clear();
    for (int i = 0; i < kSources; ++i) positioner_.SetPosition(i, 64, 64);
    positioner_.SetVisible(12, FALSE);
    positioner_.SetVisible(0, FALSE);
    Mouse(WM_LBUTTONDOWN, 128, 64, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 128, 64, 0);
    EXPECT_EQ(1, positioner_.GetSelected());
    EXPECT_EQ((Sent{WM_POSITIONER_SELECT, 1, 0, 0}), Received().front());
    // Beyond half an image's width from every image: no hit, no selection.
    received.clear();
    positioner_.SetPosition(1, 0, 0);
    for (int i = 2; i < kSources; ++i) positioner_.SetPosition(i, 127, 127);
    Mouse(WM_LBUTTONDOWN, 12, 0, MK_LBUTTON);  // 12 pixels from image 1: not closer than 12
    Mouse(WM_LBUTTONUP, 12, 0, 0);
    const std::vector<Sent> expected = {{WM_POSITIONER_DROP, 1, 6, 0}};
    EXPECT_EQ(expected, Received());
}

TEST_F(PositionerTest, WheelSelectsAndWraps) {
    const struct {
        int from, delta, to;
    } cases[] = {{18, 120, 0}, {0, 120, 1}, {5, 360, 8}, {7, 60, 7}, {7, -60, 7}, {0, -120, 18}, {2, -240, 0},
                 {1, -360, 17}, {3, 19 * 120, 3}};
    for (const auto& c : cases) {
        positioner_.SetSelected(c.from);
        received.clear();
        Wheel(c.delta);
        EXPECT_EQ(c.to, positioner_.GetSelected()) << c.from << " " << c.delta;
        const std::vector<Sent> expected = {{WM_POSITIONER_SELECT, static_cast<WPARAM>(c.to), 0, 0}};
        EXPECT_EQ(expected, Received()) << c.from << " " << c.delta;
    }
    // Hidden images can be selected this way.
    positioner_.SetVisible(17, FALSE);
    positioner_.SetSelected(16);
    Wheel(120);
    EXPECT_EQ(17, positioner_.GetSelected());
}

TEST_F(PositionerTest, SourceMenuCommandSelectsItsImage) {
    received.clear();
    positioner_.Send(WM_COMMAND, MAKEWPARAM(ID_SOURCE_MIDI_ALL, 0), 0);
    EXPECT_EQ(17, positioner_.GetSelected());
    positioner_.Send(WM_COMMAND, MAKEWPARAM(ID_SOURCE_FX, 0), 0);
    positioner_.Send(WM_COMMAND, MAKEWPARAM(ID_SOURCE_FX + 1, 0), 0);  // no such image
    const std::vector<Sent> expected = {{WM_POSITIONER_SELECT, 17, 0, 0}, {WM_POSITIONER_SELECT, 18, 0, 0}};
    EXPECT_EQ(expected, Received());
    // A keyboard-invoked menu (-1, -1) lies outside the window: no menu.
    positioner_.Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(positioner_.Handle()), MAKELPARAM(0xFFFF, 0xFFFF));
}

// The source menu as the user meets it: a right click inside the field opens
// the "Source" popup with the selected image's entry checked; the user walks
// down to an entry with the arrow keys and takes it with Enter, which selects
// that image. A driver on a thread timer (the menu's own loop dispatches it)
// plays the user and reads the open menu.
namespace menu_user {
int target = -1;         // the entry to take
int ticks = 0;           // timer ticks seen while a menu was expected
int shown = 0;           // ticks on which the popup was open
std::vector<UINT> checks;  // the check state of every entry, as first seen
int count = 0;

void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
    if (++ticks > 200) {  // a menu that does not answer must not hang the test
        ::EndMenu();
        return;
    }
    HWND popup = ::FindWindowA("#32768", nullptr);
    if (popup == nullptr || !::IsWindowVisible(popup)) return;
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(popup, 0x01E1 /* MN_GETHMENU */, 0, 0));
    if (menu == nullptr) return;
    ++shown;
    count = ::GetMenuItemCount(menu);
    if (checks.empty()) {
        for (int i = 0; i < count; ++i) checks.push_back(::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED);
    }
    int highlighted = -1;
    for (int i = 0; i < count; ++i) {
        if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) highlighted = i;
    }
    ::PostMessageA(popup, WM_KEYDOWN, highlighted == target ? VK_RETURN : VK_DOWN, 0);
}
}  // namespace menu_user

TEST_F(PositionerTest, SourceMenuChecksTheSelectedAndSelectsTheChosenSource) {
    positioner_.SetSelected(4);
    received.clear();
    menu_user::target = 7;  // "MIDI 7"
    menu_user::ticks = menu_user::shown = menu_user::count = 0;
    menu_user::checks.clear();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, menu_user::Drive);
    ASSERT_NE(0u, timer);
    RECT window{};
    ::GetWindowRect(positioner_.Handle(), &window);
    positioner_.Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(positioner_.Handle()),
                     MAKELPARAM(window.left + 30, window.top + 20));
    const std::vector<Sent> chosen = Received();  // the command arrives as a posted WM_COMMAND

    // A keyboard-invoked menu (-1, -1) lies outside the window: no popup.
    menu_user::ticks = menu_user::shown = 0;
    positioner_.Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(positioner_.Handle()), MAKELPARAM(0xFFFF, 0xFFFF));
    fwtest::PumpFor(100);
    const int shownForKeyboard = menu_user::shown;
    ::KillTimer(nullptr, timer);

    ASSERT_EQ(kSources, menu_user::count);
    std::vector<UINT> expectedChecks(kSources, 0);
    expectedChecks[4] = MF_CHECKED;
    EXPECT_EQ(expectedChecks, menu_user::checks);
    const std::vector<Sent> expected = {{WM_POSITIONER_SELECT, 7, 0, 0}};
    EXPECT_EQ(expected, chosen);
    EXPECT_EQ(7, positioner_.GetSelected());
    HWND open = ::FindWindowA("#32768", nullptr);
    EXPECT_TRUE(open == nullptr || !::IsWindowVisible(open));  // the menu closed with the choice
    EXPECT_EQ(0, shownForKeyboard);
    EXPECT_EQ(expected, Received());  // nothing more from the keyboard's menu
}

TEST_F(PositionerTest, WithoutImagesTheMouseDoesNothing) {
    C2dPositioner bare;
    HWND field = ::CreateWindowExA(0, C2dPositioner::kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent_,
                                   nullptr, nullptr, nullptr);
    ASSERT_TRUE(bare.Attach(field));
    EXPECT_FALSE(bare.LoadImages(9999, 24, 0, 0));
    bare.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    bare.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 50));
    bare.Send(WM_LBUTTONUP, 0, MAKELPARAM(60, 50));
    bare.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_NE(field, ::GetCapture());
    EXPECT_TRUE(Received().empty());
    PixelCanvas canvas(100, 100);
    bare.Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()), PRF_CLIENT);
    EXPECT_EQ(bare.Color(clrFaceLight), canvas.At(0, 0));
    ::DestroyWindow(field);
}

// A drag on the window as it stands on the screen: the drag image follows the
// mouse over small steps and a jump, the dragged image stays at its place
// until the drop, and no step leaves a trail; after the drop the window shows
// what a whole paint draws.
TEST_F(PositionerTest, DragImageFollowsTheMouseWithoutATrail) {
    for (int i = 0; i < kSources; ++i) positioner_.SetPosition(i, 120, 120);  // away from the path
    positioner_.SetPosition(3, 10, 10);                                        // client (20, 10)
    positioner_.SetSelected(3);
    ::ShowWindow(parent_, SW_SHOWNOACTIVATE);
    ::UpdateWindow(parent_);
    auto screen = [&](PixelCanvas& canvas) {
        HDC window = ::GetDC(positioner_.Handle());
        ::BitBlt(canvas.DC(), 0, 0, kWidth, kHeight, window, 0, 0, SRCCOPY);
        ::ReleaseDC(positioner_.Handle(), window);
    };
    PixelCanvas before(kWidth, kHeight);
    Paint(before);

    Mouse(WM_LBUTTONDOWN, 20, 10, MK_LBUTTON);
    ::UpdateWindow(positioner_.Handle());
    const POINT path[] = {{24, 12}, {30, 15}, {31, 16}, {150, 80}, {152, 81}};
    for (const POINT& p : path) Mouse(WM_MOUSEMOVE, p.x, p.y, MK_LBUTTON);
    PixelCanvas during(kWidth, kHeight);
    screen(during);
    int atMouse = 0;
    int elsewhere = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (during.At(x, y) == before.At(x, y)) continue;
            if (std::abs(x - 152) <= 12 && std::abs(y - 81) <= 12) ++atMouse;
            else ++elsewhere;
        }
    }
    EXPECT_GT(atMouse, 20);
    EXPECT_EQ(0, elsewhere);

    Mouse(WM_LBUTTONUP, 152, 81, 0);
    ::UpdateWindow(positioner_.Handle());
    PixelCanvas after(kWidth, kHeight);
    PixelCanvas whole(kWidth, kHeight);
    screen(after);
    Paint(whole);
    EXPECT_EQ(0, after.MaxDifference(whole));
    EXPECT_GT(after.MaxDifference(before), 0);  // the image moved
}

TEST_F(PositionerTest, DrawsTheFieldTheImagesAndTheBlendedPicture) {
    for (int i = 0; i < kSources; ++i) positioner_.SetVisible(i, FALSE);
    positioner_.SetSelected(0);
    positioner_.SetPosition(0, 0, 127);  // the bottom-left corner, half outside
    PixelCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    // Frame, field, the cross through the centre (of the rectangle inside the frame).
    EXPECT_EQ(positioner_.Color(clrFaceLight), canvas.At(5, 0));
    EXPECT_EQ(positioner_.Color(clrFaceShadow), canvas.At(kWidth - 1, 60));
    EXPECT_EQ(positioner_.Color(clrCtrl), canvas.At(30, 20));
    EXPECT_EQ(positioner_.Color(clrCtrlBright), canvas.At(200, (2 + kHeight - 2) / 2));
    EXPECT_EQ(positioner_.Color(clrCtrlBright), canvas.At(kWidth / 2, 100));
    // The selected image is drawn although it is hidden: something other than
    // the field near its place; nothing of the hidden others at theirs.
    int changed = 0;
    for (int y = kHeight - 12; y < kHeight; ++y)
        for (int x = 0; x < 12; ++x) changed += canvas.At(x, y) != positioner_.Color(clrCtrl);
    EXPECT_GT(changed, 20);

    // Disabled: the field in the dark colour, the cross in the plain one.
    ::EnableWindow(positioner_.Handle(), FALSE);
    Paint(canvas);
    EXPECT_EQ(positioner_.Color(clrCtrlDark), canvas.At(30, 20));
    EXPECT_EQ(positioner_.Color(clrCtrl), canvas.At(200, kHeight / 2));
    ::EnableWindow(positioner_.Handle(), TRUE);

    // A picture over the field at the scheme's opacity.
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    const std::string picture = std::string(temp) + "tone3d-positioner.bmp";
    {
        PixelCanvas red(8, 8, RGB(255, 0, 0));
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = 8;
        info.biHeight = 8;
        info.biPlanes = 1;
        info.biBitCount = 24;
        std::string pixels(8 * 8 * 3, '\0');
        for (std::size_t i = 0; i < pixels.size(); i += 3) pixels[i + 2] = static_cast<char>(0xFF);  // BGR: red
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
        FILE* out = std::fopen(picture.c_str(), "wb");
        ASSERT_NE(nullptr, out);
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info, sizeof info, 1, out);
        std::fwrite(pixels.data(), 1, pixels.size(), out);
        std::fclose(out);
    }
    ASSERT_TRUE(positioner_.LoadBackground(picture.c_str()));
    positioner_.SetOpacity(255);
    positioner_.InvalidateCache();
    Paint(canvas);
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(30, 20));
    positioner_.SetOpacity(127);
    positioner_.InvalidateCache();
    Paint(canvas);
    const COLORREF field = positioner_.Color(clrCtrl);
    const COLORREF mixed = canvas.At(30, 20);
    EXPECT_NEAR(GetRValue(mixed), (255 * 127 + GetRValue(field) * 128) / 255, 2);
    EXPECT_NEAR(GetGValue(mixed), (GetGValue(field) * 128) / 255, 2);
    // A picture that cannot be loaded: none, the plain field again.
    EXPECT_FALSE(positioner_.LoadBackground((picture + ".missing").c_str()));
    EXPECT_FALSE(positioner_.HasBackground());
    Paint(canvas);
    EXPECT_EQ(field, canvas.At(30, 20));
    ::DeleteFileA(picture.c_str());
}

}  // namespace
