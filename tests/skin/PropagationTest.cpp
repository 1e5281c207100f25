// The scheme on real windows: skin messages, propagation through a tree of
// containers and controls, and the parent background under a translucent control.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "PixelCanvas.h"
#include "framework/Window.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"
#include "skin/CoolScheme.h"

namespace {

// A skinned control: answers the skin messages on its scheme.
class SchemeControl : public fw::Window, public CCoolScheme {
public:
    int invalidations = 0;
    void InvalidateCache() override { ++invalidations; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        LRESULT result = 0;
        if (HandleSchemeMessage(msg, w, l, result)) return result;
        return fw::Window::WindowProc(msg, w, l);
    }
};

// A container: passes every change on to its children, and may own a
// composed background for translucent children.
class SchemeContainer : public fw::Window, public CCoolScheme {
public:
    CCoolBitmap* background = nullptr;

    BOOL GetBackgroundBitmap(CCoolBitmap** out) override {
        if (out == nullptr) return FALSE;
        *out = background;
        return background != nullptr;
    }
    BOOL GetBackgroundRect(RECT* out) override {
        if (out == nullptr || background == nullptr) return FALSE;
        ::GetClientRect(Handle(), out);
        ::MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(out), 2);
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        LRESULT result = 0;
        if (HandleContainerMessage(Handle(), msg, w, l, result)) return result;
        return fw::Window::WindowProc(msg, w, l);
    }
};

// A window that is no scheme object but answers the background queries by message.
class MessageParent : public fw::Window {
public:
    CCoolBitmap* background = nullptr;
    LRESULT bitmapAnswer = 1;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_COOL_GETBKBITMAP) {
            *reinterpret_cast<CCoolBitmap**>(l) = background;
            return bitmapAnswer;
        }
        if (msg == WM_COOL_GETBKRECT) {
            RECT* out = reinterpret_cast<RECT*>(l);
            ::GetClientRect(Handle(), out);
            ::MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(out), 2);
            return 1;
        }
        return fw::Window::WindowProc(msg, w, l);
    }
};

// Carries a scheme of its own, yet answers the background queries in its
// window procedure, as any parent but a skinned dialog or page may.
class SchemeMessageParent : public MessageParent, public CCoolScheme {};

// Stands for a skinned dialog or page: only its scheme knows the background;
// its window procedure does not answer the skin messages.
class DirectParent : public fw::Window, public CCoolScheme, public CCoolDirectBackground {
public:
    CCoolBitmap* background = nullptr;

    BOOL GetBackgroundBitmap(CCoolBitmap** out) override {
        *out = background;
        return TRUE;
    }
    BOOL GetBackgroundRect(RECT* out) override {
        ::GetClientRect(Handle(), out);
        ::MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(out), 2);
        return TRUE;
    }
};

const DWORD kChild = WS_CHILD | WS_VISIBLE;

bool CreateChild(fw::Window& w, HWND parent, int x, int y, int width, int height) {
    return w.Create("", kChild, 0, parent, x, y, width, height);
}

TEST(ChildLightPoint, ProportionalOffsetWithTruncationTowardZero) {
    struct Case {
        RECT child;
        int w, h;
        POINT parentLight, expected;
    };
    const Case cases[] = {
        {{20, 30, 380, 270}, 400, 300, {100, 50}, {90, 40}},
        {{10, 10, 70, 50}, 360, 240, {90, 40}, {38, 21}},    // -8.33 and -1.67 truncate to -8 and -1
        {{70, 30, 110, 50}, 360, 240, {90, 40}, {20, 10}},   // centred on the light: its own centre
        {{0, 0, 100, 100}, 100, 100, {0, 0}, {0, 0}},
        {{-50, -20, 50, 20}, 200, 100, {300, -100}, {200, -20}},  // outside the child: clamped when drawn
        {{10, 10, 30, 30}, 0, 0, {500, 500}, {10, 10}},      // parent without area: the centre
    };
    for (const Case& c : cases) {
        const POINT p = ChildLightPoint(c.child, c.w, c.h, c.parentLight);
        EXPECT_EQ(p.x, c.expected.x) << c.child.left << "," << c.child.top;
        EXPECT_EQ(p.y, c.expected.y) << c.child.left << "," << c.child.top;
    }
}

class SchemeTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.Create("scheme root", WS_POPUP | WS_VISIBLE, 0, nullptr, 0, 0, 400, 300));
        ASSERT_TRUE(CreateChild(page, root.Handle(), 20, 30, 360, 240));
        ASSERT_TRUE(CreateChild(corner, page.Handle(), 10, 10, 60, 40));
        ASSERT_TRUE(CreateChild(centred, page.Handle(), 70, 30, 40, 20));
        // A plain system control among them: it must not stop the walk.
        button = ::CreateWindowExA(0, "BUTTON", "plain", kChild, 200, 200, 60, 20, page.Handle(), nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(button, nullptr);
    }

    fw::Scoped<SchemeContainer> root, page;
    fw::Scoped<SchemeControl> corner, centred;
    HWND button = nullptr;
};

TEST_F(SchemeTree, PropagationReachesEveryLevelWithColoursStyleAndLight) {
    root.SetColor(clrFace, RGB(10, 20, 30));
    root.SetColor(clrMeterHigh, RGB(1, 2, 3));
    root.SetStyle(COOL_EMBOSS | COOL_TRANSLUCENT);
    const POINT light{100, 50};
    root.SetLightPoint(&light);
    ::ValidateRect(corner.Handle(), nullptr);

    root.PropagateScheme(root.Handle());

    for (CCoolScheme* scheme : {static_cast<CCoolScheme*>(&page), static_cast<CCoolScheme*>(&corner),
                                static_cast<CCoolScheme*>(&centred)}) {
        for (int slot = 0; slot < kCoolColorCount; ++slot) EXPECT_EQ(scheme->Color(slot), root.Color(slot)) << slot;
        EXPECT_EQ(scheme->Style(), COOL_EMBOSS | COOL_TRANSLUCENT);
    }
    EXPECT_EQ(page.LightPoint().x, 90);
    EXPECT_EQ(page.LightPoint().y, 40);
    EXPECT_EQ(corner.LightPoint().x, 38);
    EXPECT_EQ(corner.LightPoint().y, 21);
    EXPECT_EQ(centred.LightPoint().x, 20);  // its own centre
    EXPECT_EQ(centred.LightPoint().y, 10);
    EXPECT_GE(corner.invalidations, 14);  // twelve colours, the light, the style
    RECT update{};
    EXPECT_TRUE(::GetUpdateRect(corner.Handle(), &update, FALSE));
}

TEST_F(SchemeTree, AContainerThatHasTheSchemeStillPassesItOnToAChildThatDiffers) {
    root.SetColor(clrCtrl, RGB(40, 80, 120));
    root.PropagateScheme(root.Handle());
    // Only the grandchild strays: the page in between has the scheme already.
    corner.SetColor(clrCtrl, RGB(1, 1, 1));
    corner.SetStyle(COOL_EMBOSS);
    const int before = corner.invalidations, centredBefore = centred.invalidations;

    root.PropagateScheme(root.Handle());

    EXPECT_EQ(corner.Color(clrCtrl), RGB(40, 80, 120));
    EXPECT_EQ(corner.Style(), root.Style());
    EXPECT_GT(corner.invalidations, before);
    EXPECT_GT(centred.invalidations, centredBefore);  // unchanged, yet its cached images are dropped
}

// A control that reacts in SetColor and SetStyle rather than in its cache.
class ReactingControl : public SchemeControl {
public:
    std::vector<int> colours;
    int styles = 0;
    void SetColor(int slot, COLORREF colour) override {
        colours.push_back(slot);
        CCoolScheme::SetColor(slot, colour);
    }
    void SetStyle(int style) override {
        ++styles;
        CCoolScheme::SetStyle(style);
    }
};

// One path for every hand-over: a control already holding the scheme hears
// every colour and the style again, so a reaction in SetColor or SetStyle
// misses none.
TEST_F(SchemeTree, AHandOverWhereNothingChangedStillReachesSetColorAndSetStyle) {
    fw::Scoped<ReactingControl> reacting;
    ASSERT_TRUE(CreateChild(reacting, page.Handle(), 120, 60, 40, 20));
    root.PropagateScheme(root.Handle());
    reacting.colours.clear();
    reacting.styles = 0;

    root.PropagateScheme(root.Handle());

    EXPECT_EQ(reacting.colours.size(), static_cast<size_t>(kCoolColorCount));
    for (int slot = 0; slot < kCoolColorCount; ++slot)
        EXPECT_NE(std::find(reacting.colours.begin(), reacting.colours.end(), slot), reacting.colours.end()) << slot;
    EXPECT_EQ(reacting.styles, 1);
}

// A container scheme whose shades are not all derived from its base colours.
void UseUnderivedShades(CCoolScheme& scheme) {
    scheme.SetStyle(COOL_REFLECTIONS);  // shades off while the slots are stored
    for (int slot = 0; slot < kCoolColorCount; ++slot) {
        scheme.SetColor(slot, RGB(20 * slot, 250 - 15 * slot, 90 + 7 * slot));
    }
    scheme.SetStyle(COOL_REFLECTIONS | COOL_AUTOSHADES);
}

TEST_F(SchemeTree, PropagatedColoursEqualTheContainersExactly) {
    struct Case {
        const char* name;
        void (*apply)(CCoolScheme&);
    };
    const Case cases[] = {
        {"- Windows System -", [](CCoolScheme& scheme) { scheme.UseWindowsColors(); }},
        {"shades 3 and 7 not derived", &UseUnderivedShades},
    };
    for (const Case& c : cases) {
        c.apply(root);
        ASSERT_NE(root.Color(clrTextLight), CCoolScheme::ScaleColor(root.Color(clrText), 2.0)) << c.name;
        ASSERT_NE(root.Color(clrCtrlDark), CCoolScheme::ScaleColor(root.Color(clrCtrl), 0.5)) << c.name;
        root.PropagateScheme(root.Handle());
        for (CCoolScheme* scheme : {static_cast<CCoolScheme*>(&page), static_cast<CCoolScheme*>(&corner)}) {
            for (int slot = 0; slot < kCoolColorCount; ++slot) {
                EXPECT_EQ(scheme->Color(slot), root.Color(slot)) << c.name << ", slot " << slot;
            }
        }
    }
}

TEST_F(SchemeTree, SkinMessagesToAContainerReachItsChildren) {
    const POINT light{300, 200};
    EXPECT_EQ(::SendMessageA(root.Handle(), WM_COOL_SETLIGHT, 0, reinterpret_cast<LPARAM>(&light)), 1);
    EXPECT_EQ(::SendMessageA(root.Handle(), WM_COOL_SETCOLOR, clrCtrl, RGB(0, 100, 200)), 1);
    EXPECT_EQ(::SendMessageA(root.Handle(), WM_COOL_SETSTYLE, 0, COOL_AUTOSHADES), 1);

    COLORREF colour = 0;
    EXPECT_EQ(::SendMessageA(corner.Handle(), WM_COOL_GETCOLOR, clrCtrlDark, reinterpret_cast<LPARAM>(&colour)), 1);
    EXPECT_EQ(colour, RGB(0, 50, 100));
    int style = -1;
    ::SendMessageA(corner.Handle(), WM_COOL_GETSTYLE, 0, reinterpret_cast<LPARAM>(&style));
    EXPECT_EQ(style, COOL_AUTOSHADES);
    // Root light (300, 200): the page's is (200 - 360 * -100 / 400 - 20, 120 - 240 * -50 / 300)
    // = (270, 160); the centred control then sits left of and above it.
    EXPECT_EQ(page.LightPoint().x, 270);
    EXPECT_EQ(page.LightPoint().y, 160);
    EXPECT_EQ(centred.LightPoint().x, 90 - (40 * (90 - 270)) / 360 - 70);
    EXPECT_EQ(centred.LightPoint().y, (40 - 30) - (20 * (40 - 160)) / 240);

    EXPECT_EQ(::SendMessageA(root.Handle(), WM_COOL_SYSCOLORS, 0, 0), 1);
    EXPECT_EQ(corner.Color(clrFace), ::GetSysColor(COLOR_BTNFACE));
    // A control is no container: it leaves the Windows colours to its parent.
    fw::Scoped<SchemeControl> lone;
    ASSERT_TRUE(lone.CreateHidden("lone"));
    EXPECT_EQ(::SendMessageA(lone.Handle(), WM_COOL_SYSCOLORS, 0, 0), 0);
    EXPECT_EQ(lone.Color(clrFace), 0x594437u);
}

TEST_F(SchemeTree, BackgroundQueriesAnswerNoneByDefault) {
    CCoolBitmap* bitmap = reinterpret_cast<CCoolBitmap*>(1);
    EXPECT_EQ(::SendMessageA(corner.Handle(), WM_COOL_GETBKBITMAP, 0, reinterpret_cast<LPARAM>(&bitmap)), 0);
    EXPECT_EQ(bitmap, nullptr);
    RECT rect{};
    EXPECT_EQ(::SendMessageA(corner.Handle(), WM_COOL_GETBKRECT, 0, reinterpret_cast<LPARAM>(&rect)), 0);
}

// A composed background whose every pixel tells its position.
void PaintPositions(CCoolBitmap& background, int width, int height) {
    HDC screen = ::GetDC(nullptr);
    background.CreateCompatible(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previous = ::SelectObject(dc, background.Handle());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ::SetPixel(dc, x, y, RGB(x, y, 77));
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
}

TEST(ParentBackground, ACoolParentGivesTheAreaUnderTheControl) {
    fw::Scoped<SchemeContainer> parent;
    ASSERT_TRUE(parent.Create("bk", WS_POPUP | WS_VISIBLE, 0, nullptr, 50, 40, 200, 150));
    CCoolBitmap background;
    PaintPositions(background, 200, 150);
    parent.background = &background;
    fw::Scoped<SchemeControl> control;
    ASSERT_TRUE(CreateChild(control, parent.Handle(), 30, 20, 64, 48));

    PixelCanvas back(64, 48);
    CCoolDC dc(back.DC());
    EXPECT_TRUE(CCoolScheme::PaintParentBackground(control.Handle(), dc));
    EXPECT_EQ(back.At(0, 0), RGB(30, 20, 77));
    EXPECT_EQ(back.At(63, 47), RGB(93, 67, 77));

    parent.background = nullptr;
    PixelCanvas untouched(64, 48);
    CCoolDC dc2(untouched.DC());
    EXPECT_FALSE(CCoolScheme::PaintParentBackground(control.Handle(), dc2));
    EXPECT_EQ(untouched.At(0, 0), RGB(255, 0, 255));
}

TEST(ParentBackground, AnyOtherParentIsAskedByMessage) {
    fw::Scoped<MessageParent> parent;
    ASSERT_TRUE(parent.Create("bk", WS_POPUP | WS_VISIBLE, 0, nullptr, 10, 10, 120, 100));
    CCoolBitmap background;
    PaintPositions(background, 120, 100);
    parent.background = &background;
    fw::Scoped<SchemeControl> control;
    ASSERT_TRUE(CreateChild(control, parent.Handle(), 5, 7, 20, 10));

    PixelCanvas back(20, 10);
    CCoolDC dc(back.DC());
    EXPECT_TRUE(CCoolScheme::PaintParentBackground(control.Handle(), dc));
    EXPECT_EQ(back.At(0, 0), RGB(5, 7, 77));
    EXPECT_EQ(back.At(19, 9), RGB(24, 16, 77));

    // A parent that says no gets no copy, even with a bitmap at hand.
    parent.bitmapAnswer = 0;
    PixelCanvas refused(20, 10);
    CCoolDC dc2(refused.DC());
    EXPECT_FALSE(CCoolScheme::PaintParentBackground(control.Handle(), dc2));
    EXPECT_EQ(refused.At(0, 0), RGB(255, 0, 255));
}

TEST(ParentBackground, OnlyTheSkinnedDialogAndPageAreAskedDirectly) {
    CCoolBitmap background;
    PaintPositions(background, 120, 100);

    // A scheme-carrying parent whose scheme knows no background but whose
    // window answers with one: the message decides.
    fw::Scoped<SchemeMessageParent> byMessage;
    ASSERT_TRUE(byMessage.Create("bk", WS_POPUP | WS_VISIBLE, 0, nullptr, 10, 10, 120, 100));
    byMessage.background = &background;
    fw::Scoped<SchemeControl> first;
    ASSERT_TRUE(CreateChild(first, byMessage.Handle(), 5, 7, 20, 10));
    PixelCanvas copied(20, 10);
    CCoolDC dc(copied.DC());
    EXPECT_TRUE(CCoolScheme::PaintParentBackground(first.Handle(), dc));
    EXPECT_EQ(copied.At(0, 0), RGB(5, 7, 77));

    // The skinned dialog or page answers through its scheme, whatever its window says.
    fw::Scoped<DirectParent> direct;
    ASSERT_TRUE(direct.Create("bk", WS_POPUP | WS_VISIBLE, 0, nullptr, 10, 10, 120, 100));
    direct.background = &background;
    fw::Scoped<SchemeControl> second;
    ASSERT_TRUE(CreateChild(second, direct.Handle(), 9, 3, 20, 10));
    PixelCanvas directCopy(20, 10);
    CCoolDC dc2(directCopy.DC());
    EXPECT_TRUE(CCoolScheme::PaintParentBackground(second.Handle(), dc2));
    EXPECT_EQ(directCopy.At(0, 0), RGB(9, 3, 77));
}

}  // namespace
