/*
 * Tests the GDI wrappers: owners that delete their object once and can move or release it, 32-bit
 * top-down DIB sections, memory, paint and window DCs, and scopes that undo a select or a whole
 * SaveDC. BluePainter shows PaintDC serving both WM_PAINT and WM_PRINTCLIENT. The last test
 * repeats a full round of creating and selecting objects and checks that the process's GDI object
 * count stays the same.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "GuiObjectCount.h"
#include "framework/DeviceContext.h"
#include "framework/Gdi.h"
#include "framework/Window.h"

namespace {

TEST(Gdi, DibSectionIsTopDown32BitAndDrawnThroughAMemoryDC) {
    std::uint32_t* bits = nullptr;
    fw::Bitmap bitmap = fw::MakeDibSection32(4, 3, &bits);
    ASSERT_TRUE(bitmap);
    ASSERT_NE(bits, nullptr);
    fw::BitmapSize size = fw::SizeOfBitmap(bitmap.Get());
    EXPECT_EQ(size.width, 4);
    EXPECT_EQ(size.height, 3);
    EXPECT_EQ(size.bitsPerPixel, 32);

    fw::MemoryDC dc;
    ASSERT_TRUE(dc);
    HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_BITMAP);
    {
        fw::ScopedSelect selected(dc.Get(), bitmap.Get());
        EXPECT_EQ(selected.Previous(), original);
        fw::Brush red = fw::MakeSolidBrush(RGB(255, 0, 0));
        RECT top{0, 0, 4, 1};
        FillRect(dc.Get(), &top, red.Get());
        // Flushes batched GDI drawing so the pixel memory is up to date before bits is read.
        GdiFlush();
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), original);
    // A 32-bit pixel reads as 0x00RRGGBB, so red is 0x00FF0000. bits[3] ends the first row and
    // bits[4] starts the second, which was not filled.
    EXPECT_EQ(bits[0], 0x00FF0000u);  // row 0 is the top row
    EXPECT_EQ(bits[3], 0x00FF0000u);
    EXPECT_EQ(bits[4], 0u);
}

TEST(Gdi, EmptyDibSizeGivesNoBitmap) {
    // Starts non-null so the test shows that the call resets it on failure.
    std::uint32_t* bits = reinterpret_cast<std::uint32_t*>(1);
    EXPECT_FALSE(fw::MakeDibSection32(0, 5, &bits));
    EXPECT_EQ(bits, nullptr);
}

TEST(Gdi, OwnerDeletesOnceAndMovesOwnership) {
    fw::Pen pen = fw::MakePen(PS_SOLID, 2, RGB(1, 2, 3));
    HPEN raw = pen.Get();
    ASSERT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_PEN));
    fw::Pen moved = std::move(pen);
    EXPECT_FALSE(pen);
    EXPECT_EQ(moved.Get(), raw);
    EXPECT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_PEN));
    moved.Reset();
    // A zero type means the handle no longer names an object, so Reset deleted it.
    EXPECT_EQ(GetObjectType(raw), 0u);

    fw::Brush kept = fw::MakeSolidBrush(RGB(0, 0, 0));
    HBRUSH released = kept.Release();
    EXPECT_FALSE(kept);
    EXPECT_EQ(GetObjectType(released), static_cast<DWORD>(OBJ_BRUSH));
    // Release gave up ownership, so the test deletes the brush itself.
    DeleteObject(released);
}

TEST(Gdi, SaveDCScopeUndoesEverythingInside) {
    fw::MemoryDC dc;
    fw::Pen pen = fw::MakePen(PS_SOLID, 1, RGB(9, 9, 9));
    SetTextColor(dc.Get(), RGB(1, 1, 1));
    HGDIOBJ originalPen = GetCurrentObject(dc.Get(), OBJ_PEN);
    {
        fw::ScopedSaveDC saved(dc.Get());
        SelectObject(dc.Get(), pen.Get());
        SetTextColor(dc.Get(), RGB(2, 2, 2));
        SetBkMode(dc.Get(), TRANSPARENT);
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), originalPen);
    EXPECT_EQ(GetTextColor(dc.Get()), RGB(1, 1, 1));
    // OPAQUE is the mode the fresh DC had before the scope.
    EXPECT_EQ(GetBkMode(dc.Get()), OPAQUE);
}

// Paints its client area blue through PaintDC, for WM_PAINT and WM_PRINTCLIENT alike.
class BluePainter : public fw::Window {
public:
    int paints = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg != WM_PAINT && msg != WM_PRINTCLIENT) return fw::Window::WindowProc(msg, w, l);
        // For WM_PRINTCLIENT, the DC to draw into comes in wParam; for WM_PAINT, nullptr is passed
        // and PaintDC gets the window's own.
        fw::PaintDC dc(Handle(), msg == WM_PRINTCLIENT ? reinterpret_cast<HDC>(w) : nullptr);
        fw::Brush blue = fw::MakeSolidBrush(RGB(0, 0, 255));
        RECT client = ClientRect();
        FillRect(dc.Get(), &client, blue.Get());
        ++paints;
        return 0;
    }
};

TEST(Gdi, PaintDCServesPaintAndPrintClient) {
    fw::Scoped<BluePainter> window;
    ASSERT_TRUE(window.Create("paint", WS_POPUP | WS_VISIBLE, 0, nullptr, 0, 0, 8, 8));
    UpdateWindow(window.Handle());
    EXPECT_EQ(window.paints, 1);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(window.Handle(), &update, FALSE));  // EndPaint validated it

    std::uint32_t* bits = nullptr;
    fw::Bitmap target = fw::MakeDibSection32(8, 8, &bits);
    fw::MemoryDC dc;
    {
        fw::ScopedSelect selected(dc.Get(), target.Get());
        SendMessageA(window.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
        GdiFlush();
    }
    EXPECT_EQ(window.paints, 2);
    // The window is 8 by 8, so bits[0] and bits[63] are the first and last pixels, and blue reads
    // as 0x000000FF.
    EXPECT_EQ(bits[0], 0x000000FFu);
    EXPECT_EQ(bits[63], 0x000000FFu);
}

TEST(GuiObjects, HundredGdiRoundTripsLeaveTheCountUnchanged) {
    auto roundTrip = [] {
        fw::WindowDC screen(nullptr);
        fw::MemoryDC dc(screen.Get());
        fw::Bitmap dib = fw::MakeDibSection32(16, 16);
        fw::Bitmap compatible = fw::MakeCompatibleBitmap(screen.Get(), 16, 16);
        fw::Pen pen = fw::MakePen(PS_SOLID, 1, RGB(10, 20, 30));
        fw::Brush brush = fw::MakeSolidBrush(RGB(30, 20, 10));
        LOGFONTA description{};
        description.lfHeight = -11;
        lstrcpyA(description.lfFaceName, "MS Sans Serif");
        fw::Font font = fw::MakeFont(description);
        fw::Region region = fw::MakeRectRegion(RECT{0, 0, 8, 8});
        // Declared before the selects, so it is destroyed after they have put their objects back.
        fw::ScopedSaveDC saved(dc.Get());
        fw::ScopedSelect b(dc.Get(), dib.Get());
        fw::ScopedSelect p(dc.Get(), pen.Get());
        fw::ScopedSelect f(dc.Get(), font.Get());
        SelectClipRgn(dc.Get(), region.Get());
        RECT r{0, 0, 16, 16};
        FillRect(dc.Get(), &r, brush.Get());
        TextOutA(dc.Get(), 0, 0, "x", 1);
        // True only if every object and the DC were made.
        return dib && compatible && pen && brush && font && region && dc;
    };
    ASSERT_TRUE(roundTrip());  // the first use may create caches that stay
    int before = fwtest::GdiObjectCount();
    ASSERT_GT(before, 0);
    // Each round frees all its objects at its end, so the count must match.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(roundTrip());
    EXPECT_EQ(fwtest::GdiObjectCount(), before);

    // The count does see objects: a leak of ten brushes shows.
    HBRUSH leaked[10];
    for (HBRUSH& b : leaked) b = CreateSolidBrush(RGB(1, 1, 1));
    EXPECT_EQ(fwtest::GdiObjectCount(), before + 10);
    for (HBRUSH b : leaked) DeleteObject(b);
}

}  // namespace
