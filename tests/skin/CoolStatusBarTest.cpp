// The skinned status bar rendered through WM_PRINTCLIENT: its parts with
// their texts and frames by kind, owner-drawn parts left alone, the simple
// mode, and its answer to the skin messages.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "ControlProbes.h"
#include "skin/CoolStatusBarCtrl.h"

namespace {

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        ASSERT_TRUE(host.Create("bar host", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, 100, 100, 400, 120));
        UseFlatTestScheme(bar);
        ASSERT_TRUE(bar.CreateControl(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, host.Handle(),
                                      fw::StatusBar::kDefaultId));
        ASSERT_TRUE(bar.SetParts({80, 160, 240, -1}));
        bar.SetPartText(0, "Ordinary");
        bar.SetPartText(1, "Plain", SBT_NOBORDERS);
        bar.SetPartText(2, "Raised", SBT_POPOUT);
        ::SendMessageA(bar.Handle(), SB_SETTEXTA, 3 | SBT_OWNERDRAW, 0x1234);
        height = bar.ClientRect().bottom;
        ASSERT_GT(height, 10);
    }

    // The text pixels of one part.
    static int TextIn(const PixelCanvas& shot, COLORREF ink, LONG left, LONG right, int height) {
        return CountOf(shot, ink, RECT{left + 3, 2, right - 2, height - 3});
    }

    fw::Scoped<ControlHost> host;
    fw::Scoped<CCoolStatusBarCtrl> bar;
    int height = 0;
};

TEST_F(StatusBarTest, EachPartShowsItsTextAndTheFrameOfItsKind) {
    auto shot = PrintClient(bar.Handle());
    const COLORREF light = bar.Color(clrFaceLight), shadow = bar.Color(clrFaceShadow);
    const int bottom = height - 2;  // the frame's bottom line
    // Ordinary: recessed.
    EXPECT_EQ(shot->At(1, 1), shadow);
    EXPECT_EQ(shot->At(78, bottom), light);
    EXPECT_GT(TextIn(*shot, kTestText, 0, 80, height), 10);
    // No borders: the face at the frame's place, the text still there.
    EXPECT_EQ(shot->At(81, 1), kTestFace);
    EXPECT_EQ(shot->At(158, bottom), kTestFace);
    EXPECT_GT(TextIn(*shot, kTestText, 80, 160, height), 10);
    // Any other kind: raised.
    EXPECT_EQ(shot->At(161, 1), light);
    EXPECT_EQ(shot->At(238, bottom), shadow);
    // Owner-drawn: nothing of the skin's but the face.
    const RECT ownerDrawn{240, 0, shot->Width(), height};
    EXPECT_EQ(CountOf(*shot, kTestFace, ownerDrawn), (ownerDrawn.right - ownerDrawn.left) * height);
    EXPECT_TRUE(host.notifications.empty());

    bar.Enable(false);
    auto disabled = PrintClient(bar.Handle());
    EXPECT_EQ(TextIn(*disabled, kTestText, 0, 80, height), 0);
    EXPECT_EQ(TextIn(*disabled, bar.Color(clrTextDim), 0, 80, height), TextIn(*shot, kTestText, 0, 80, height));
}

// Only an ordinary part is sunken: right-to-left reading or no tab parsing
// alone is a kind of its own and stands out as a pop-out part does.
TEST_F(StatusBarTest, EveryKindButTheOrdinaryStandsOut) {
    const COLORREF light = bar.Color(clrFaceLight), shadow = bar.Color(clrFaceShadow);
    const int bottom = height - 2;
    for (int kind : {SBT_RTLREADING, SBT_NOTABPARSING, SBT_POPOUT, 0}) {
        SCOPED_TRACE(kind);
        bar.SetPartText(1, "Kind", kind);
        auto shot = PrintClient(bar.Handle());
        EXPECT_EQ(shot->At(81, 1), kind == 0 ? shadow : light);
        EXPECT_EQ(shot->At(158, bottom), kind == 0 ? light : shadow);
    }
}

TEST_F(StatusBarTest, TheSimpleModeShowsOneTextOverTheWholeBar) {
    ::SendMessageA(bar.Handle(), SB_SIMPLE, TRUE, 0);
    ::SendMessageA(bar.Handle(), SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("Simple text"));
    auto shot = PrintClient(bar.Handle());
    EXPECT_EQ(shot->At(1, 1), bar.Color(clrFaceShadow));
    EXPECT_EQ(shot->At(81, 1), bar.Color(clrFaceShadow));  // no part edges in between
    EXPECT_EQ(shot->At(shot->Width() - 2, height - 2), bar.Color(clrFaceLight));
    EXPECT_GT(TextIn(*shot, kTestText, 0, shot->Width(), height), 10);
}

TEST_F(StatusBarTest, SkinMessagesAreTakenAndAnsweredWithZero) {
    EXPECT_EQ(::SendMessageA(bar.Handle(), WM_COOL_SETCOLOR, clrFace, RGB(90, 20, 20)), 0);
    COLORREF face = 0;
    EXPECT_EQ(::SendMessageA(bar.Handle(), WM_COOL_GETCOLOR, clrFace, reinterpret_cast<LPARAM>(&face)), 0);
    EXPECT_EQ(face, RGB(90, 20, 20));
    EXPECT_EQ(PrintClient(bar.Handle())->At(81, 1), RGB(90, 20, 20));
}

}  // namespace
