// The built-in replacements against msimg32.dll on the same inputs.
#include <gtest/gtest.h>

#include <functional>

#include "PixelCanvas.h"
#include "skin/CoolDC.h"

namespace {

using Drawing = std::function<void(CCoolDC&, PixelCanvas&)>;

// Draws the same thing once through msimg32.dll and once through the built-ins.
void DrawBothWays(const Drawing& draw, PixelCanvas& library, PixelCanvas& builtIn) {
    {
        CCoolDC dc(library.DC());
        ASSERT_TRUE(CCoolDC::IsLibraryLoaded());
        draw(dc, library);
    }
    BindingChoice force(true);
    CCoolDC dc(builtIn.DC());
    ASSERT_FALSE(CCoolDC::IsLibraryLoaded());
    ASSERT_TRUE(CCoolDC::UsesBuiltInGradientFill());
    draw(dc, builtIn);
}

TRIVERTEX Vertex(LONG x, LONG y, BYTE r, BYTE g, BYTE b) {
    return TRIVERTEX{x, y, COLOR16(r << 8), COLOR16(g << 8), COLOR16(b << 8), 0};
}

// Fills a source canvas with a pattern: blocks of distinct colours and some
// pixels of the key colour.
void Pattern(PixelCanvas& source, COLORREF key) {
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            source.Set(x, y, ((x / 3 + y / 2) % 4 == 0) ? key : RGB(x * 7, y * 11, (x + y) * 5));
        }
    }
}

TEST(BuiltIns, RectangleGradientsMatchTheLibraryWithinOneStep) {
    for (ULONG mode : {ULONG(GRADIENT_FILL_RECT_H), ULONG(GRADIENT_FILL_RECT_V)}) {
        PixelCanvas library(200, 120), builtIn(200, 120);
        DrawBothWays(
            [mode](CCoolDC& dc, PixelCanvas&) {
                // Two meshes, the second given with its corners swapped.
                TRIVERTEX v[4] = {Vertex(5, 5, 0, 50, 255), Vertex(95, 115, 255, 200, 0),
                                  Vertex(195, 115, 10, 20, 30), Vertex(100, 5, 240, 230, 220)};
                GRADIENT_RECT meshes[2] = {{0, 1}, {2, 3}};
                EXPECT_TRUE(dc.GradientFill(v, 4, meshes, 2, mode));
            },
            library, builtIn);
        // The library truncates its 16-bit interpolation, the built-in rounds
        // with MulDiv: one step apart at most.
        EXPECT_LE(library.MaxDifference(builtIn), 1) << "mode " << mode;
        EXPECT_EQ(builtIn.At(5, 5), RGB(0, 50, 255));
        EXPECT_EQ(builtIn.At(4, 4), RGB(255, 0, 255));  // outside stays
    }
}

TEST(BuiltIns, TriangleMeshesDrawNothingWithoutTheLibrary) {
    PixelCanvas library(64, 64), builtIn(64, 64);
    const COLORREF before = builtIn.At(30, 30);
    DrawBothWays(
        [](CCoolDC& dc, PixelCanvas&) {
            TRIVERTEX v[3] = {Vertex(0, 0, 255, 0, 0), Vertex(63, 0, 0, 255, 0), Vertex(0, 63, 0, 0, 255)};
            GRADIENT_TRIANGLE t{0, 1, 2};
            EXPECT_TRUE(dc.GradientFill(v, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
        },
        library, builtIn);
    EXPECT_NE(library.At(10, 10), before);
    EXPECT_EQ(builtIn.At(10, 10), before);
    EXPECT_EQ(builtIn.MaxDifference(PixelCanvas(64, 64)), 0);
}

TEST(BuiltIns, OpaqueAlphaBlendEqualsTheLibrary) {
    PixelCanvas source(40, 30);
    Pattern(source, RGB(1, 2, 3));
    PixelCanvas library(60, 50, RGB(90, 90, 90)), builtIn(60, 50, RGB(90, 90, 90));
    DrawBothWays(
        [&source](CCoolDC& dc, PixelCanvas&) {
            EXPECT_TRUE(dc.AlphaBlend(10, 12, 40, 30, source.DC(), 0, 0, 40, 30, 0, 255));
        },
        library, builtIn);
    EXPECT_EQ(library.MaxDifference(builtIn), 0);
    EXPECT_EQ(builtIn.At(10, 12), source.At(0, 0));
}

TEST(BuiltIns, AlphaBlendWithoutTheLibraryNeitherBlendsNorStretches) {
    PixelCanvas source(20, 20, RGB(200, 100, 0));
    PixelCanvas library(60, 60, RGB(0, 100, 200)), builtIn(60, 60, RGB(0, 100, 200));
    DrawBothWays(
        [&source](CCoolDC& dc, PixelCanvas&) {
            // Half alpha, and a destination twice the source's size.
            dc.AlphaBlend(0, 0, 40, 40, source.DC(), 0, 0, 20, 20, 0, 128);
        },
        library, builtIn);
    // The library blends (about half of each) over the whole stretched area...
    EXPECT_COLOR_NEAR(library.At(5, 5), RGB(100, 100, 100), 2);
    EXPECT_COLOR_NEAR(library.At(35, 35), RGB(100, 100, 100), 2);
    // ...the built-in copies opaquely at the source size; the rest of the
    // destination rectangle is copied from beyond the source (here: the
    // source's DIB ends, so nothing defined) and is not asserted.
    EXPECT_EQ(builtIn.At(5, 5), RGB(200, 100, 0));
    EXPECT_EQ(builtIn.At(19, 19), RGB(200, 100, 0));
    EXPECT_EQ(builtIn.At(45, 45), RGB(0, 100, 200));
}

TEST(BuiltIns, TransparentBltEqualsTheLibrary) {
    const COLORREF key = RGB(1, 2, 3);
    PixelCanvas source(48, 32);
    Pattern(source, key);
    PixelCanvas library(80, 60, RGB(30, 60, 90)), builtIn(80, 60, RGB(30, 60, 90));
    DrawBothWays(
        [&source, key](CCoolDC& dc, PixelCanvas&) {
            EXPECT_TRUE(dc.TransparentBlt(7, 9, 40, 28, source.DC(), 4, 2, key));
        },
        library, builtIn);
    EXPECT_EQ(library.MaxDifference(builtIn), 0);
    // Key pixels leave the destination, the others are copied.
    int keyed = 0;
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 40; ++x) {
            const COLORREF s = source.At(x + 4, y + 2);
            if (s == key) ++keyed;
            EXPECT_EQ(builtIn.At(x + 7, y + 9), s == key ? RGB(30, 60, 90) : s);
        }
    }
    EXPECT_GT(keyed, 100);
}

}  // namespace
