#include <gtest/gtest.h>

#include <windows.h>

#include "framework/DrawBatch.h"

namespace {

struct Windows {
    HWND parent = nullptr, a = nullptr, b = nullptr, clipping = nullptr, box = nullptr, inBox = nullptr;
    Windows() {
        parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        a = Child(parent, 10, 10, 0);
        b = Child(parent, 60, 10, 0);
        clipping = Child(parent, 110, 10, WS_CLIPSIBLINGS);
        // A window holding another that reaches past its right edge.
        box = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 50, 80, 40, parent, nullptr, nullptr, nullptr);
        inBox = Child(box, 60, 5, 0);
        ::UpdateWindow(parent);
        HDC dc = ::GetDC(parent);
        RECT all{0, 0, 200, 100};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::ReleaseDC(parent, dc);
    }
    ~Windows() { ::DestroyWindow(parent); }
    HWND Child(HWND holder, int x, int y, DWORD style) {
        return ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | style, x, y, 40, 30, holder, nullptr, nullptr,
                                 nullptr);
    }
    COLORREF At(int x, int y) const {
        HDC dc = ::GetDC(parent);
        const COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(parent, dc);
        return c;
    }
};

void FillEverywhere(HDC dc, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    const RECT everywhere{-500, -500, 500, 500};
    ::FillRect(dc, &everywhere, brush);
    ::DeleteObject(brush);
}

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// In a batch, children draw through one DC of the top-level window, moved to
// each child and clipped to what of it shows (a window inside another is cut
// at its holder's edge), and the DC is put back between children; a child
// that clips its siblings (which the lent DC would not) keeps its own.
TEST(DrawBatch, ChildrenDrawThroughTheParentsDcMovedAndClippedToThemselves) {
    Windows w;
    {
        fw::DrawBatch batch;
        HDC shared = nullptr;
        {
            fw::ChildDC dc(w.a);
            ASSERT_TRUE(dc.Borrowed());
            shared = dc.Get();
            FillEverywhere(dc.Get(), kRed);
        }
        {
            fw::DrawBatch nested;  // uses the open one
            fw::ChildDC dc(w.b);
            ASSERT_TRUE(dc.Borrowed());
            EXPECT_EQ(dc.Get(), shared);
            FillEverywhere(dc.Get(), kBlue);
        }
        {
            fw::ChildDC dc(w.inBox);
            ASSERT_TRUE(dc.Borrowed());
            EXPECT_EQ(dc.Get(), shared);
            FillEverywhere(dc.Get(), kRed);
        }
        fw::ChildDC own(w.clipping);
        EXPECT_FALSE(own.Borrowed());
        EXPECT_NE(own.Get(), nullptr);
        EXPECT_NE(own.Get(), shared);
    }
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    const Probe probes[] = {
        {9, 9, kWhite},   {10, 10, kRed},   {49, 39, kRed},   {50, 39, kWhite}, {49, 40, kWhite},
        {59, 10, kWhite}, {60, 10, kBlue},  {99, 39, kBlue},  {100, 20, kWhite}, {150, 80, kWhite},
        // The window in the box: from (70, 55), cut at the box's edge x = 90.
        {69, 60, kWhite}, {70, 55, kRed},   {89, 84, kRed},   {90, 60, kWhite}, {80, 85, kWhite},
    };
    for (const Probe& p : probes) EXPECT_EQ(w.At(p.x, p.y), p.expected) << p.x << ", " << p.y;

    fw::ChildDC alone(w.a);  // no batch open any more
    EXPECT_FALSE(alone.Borrowed());
    EXPECT_NE(alone.Get(), nullptr);
}

// A keeper hands the lent DC from one batch to the next; the window system
// keeps it up to date when a child moves in between, and it goes back once
// its window is hidden, or at Release.
TEST(DrawBatch, AKeptDcServesTheNextBatchWhereTheChildNowIsAndGoesBackWhenHidden) {
    Windows w;
    fw::DrawBatchKeeper keeper;
    HDC first = nullptr;
    {
        fw::DrawBatch batch(&keeper);
        fw::ChildDC dc(w.a);
        ASSERT_TRUE(dc.Borrowed());
        first = dc.Get();
    }
    ASSERT_FALSE(keeper.Empty());
    ::MoveWindow(w.a, 120, 60, 40, 30, FALSE);
    {
        fw::DrawBatch batch(&keeper);
        fw::ChildDC dc(w.a);
        ASSERT_TRUE(dc.Borrowed());
        EXPECT_EQ(dc.Get(), first);
        FillEverywhere(dc.Get(), kRed);
    }
    EXPECT_EQ(w.At(119, 60), kWhite);
    EXPECT_EQ(w.At(120, 60), kRed);
    EXPECT_EQ(w.At(159, 89), kRed);
    EXPECT_EQ(w.At(160, 89), kWhite);
    EXPECT_EQ(w.At(10, 10), kWhite);

    ::ShowWindow(w.parent, SW_HIDE);
    { fw::DrawBatch batch(&keeper); }
    EXPECT_TRUE(keeper.Empty());
    ::ShowWindow(w.parent, SW_SHOWNA);
    {
        fw::DrawBatch batch(&keeper);
        fw::ChildDC dc(w.b);
        EXPECT_TRUE(dc.Borrowed());
    }
    EXPECT_FALSE(keeper.Empty());
    keeper.Release();
    EXPECT_TRUE(keeper.Empty());
}

}  // namespace
