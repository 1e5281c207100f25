// The light-point gradient, read back from 32-bpp DIB sections.
#include <gtest/gtest.h>

#include "PixelCanvas.h"
#include "skin/CoolDC.h"

namespace {

const COLORREF kEdge = RGB(20, 40, 60);
const COLORREF kCentre = RGB(220, 140, 100);
const COLORREF kUntouched = RGB(255, 0, 255);
// 300 x 400 inside a margin of 10: half the diagonal is 250.
const RECT kFace{10, 10, 310, 410};

// The triangle rasteriser interpolates between pixel centres, so a pixel at a
// vertex is within a step or two of the vertex colour, not exact.
const int kAtVertex = 3;

bool OnlyFaceTouched(const PixelCanvas& canvas, const RECT& face) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const POINT p{x, y};
            const bool inside = ::PtInRect(&face, p) != FALSE;
            if (inside == (canvas.At(x, y) == kUntouched)) return false;
        }
    }
    return true;
}

TEST(FillReflection, SphericalGivesPerimeterPointsTheirDistanceShare) {
    PixelCanvas canvas(320, 420, kUntouched);
    CCoolDC dc(canvas.DC());
    ASSERT_FALSE(CCoolDC::UsesBuiltInGradientFill());
    POINT light{160, 210};  // the centre
    EXPECT_NE(dc.FillReflection(&kFace, kEdge, kCentre, &light, 0), 0);

    EXPECT_EQ(light.x, 160);
    EXPECT_EQ(light.y, 210);
    EXPECT_TRUE(OnlyFaceTouched(canvas, kFace));
    // Light point: the centre colour. Corners lie half a diagonal away: the edge colour.
    EXPECT_COLOR_NEAR(canvas.At(160, 210), kCentre, kAtVertex);
    EXPECT_COLOR_NEAR(canvas.At(10, 10), kEdge, kAtVertex);
    EXPECT_COLOR_NEAR(canvas.At(309, 409), kEdge, kAtVertex);
    // Top and bottom middles are 200 away (t 0.8), left and right middles 150 (t 0.6):
    // per channel 0.8 * edge + 0.2 * centre, 0.6 * edge + 0.4 * centre.
    EXPECT_COLOR_NEAR(canvas.At(160, 10), RGB(60, 60, 68), kAtVertex);
    EXPECT_COLOR_NEAR(canvas.At(160, 409), RGB(60, 60, 68), kAtVertex);
    EXPECT_COLOR_NEAR(canvas.At(10, 210), RGB(100, 80, 76), kAtVertex);
    EXPECT_COLOR_NEAR(canvas.At(309, 210), RGB(100, 80, 76), kAtVertex);
}

TEST(FillReflection, SphericalFollowsAnOffCentreLight) {
    PixelCanvas canvas(320, 420, kUntouched);
    CCoolDC dc(canvas.DC());
    POINT light{60, 60};  // 70.7 from the top-left corner: t 0.283
    dc.FillReflection(&kFace, kEdge, kCentre, &light, 0);
    EXPECT_COLOR_NEAR(canvas.At(60, 60), kCentre, kAtVertex);
    // Top-left corner: trunc(0.2828 * edge + 0.7172 * centre).
    EXPECT_COLOR_NEAR(canvas.At(10, 10), RGB(163, 111, 88), kAtVertex);
    // Bottom-right corner is farther than half the diagonal: the edge colour.
    EXPECT_COLOR_NEAR(canvas.At(309, 409), kEdge, kAtVertex);
    // Brighter near the light than across the face.
    EXPECT_GT(GetRValue(canvas.At(70, 70)), GetRValue(canvas.At(250, 350)));
}

TEST(FillReflection, SimpleFormHasEdgeCornersAndCentreLight) {
    PixelCanvas canvas(320, 420, kUntouched);
    CCoolDC dc(canvas.DC());
    POINT light{110, 110};
    dc.FillReflection(&kFace, kEdge, kCentre, &light, 1);
    EXPECT_TRUE(OnlyFaceTouched(canvas, kFace));
    EXPECT_COLOR_NEAR(canvas.At(110, 110), kCentre, kAtVertex);
    EXPECT_COLOR_NEAR(canvas.At(10, 10), kEdge, kAtVertex);
    EXPECT_COLOR_NEAR(canvas.At(309, 10), kEdge, kAtVertex);
    EXPECT_COLOR_NEAR(canvas.At(309, 409), kEdge, kAtVertex);
    EXPECT_COLOR_NEAR(canvas.At(10, 409), kEdge, kAtVertex);
    // Halfway from the top-left corner to the light: halfway between the colours.
    EXPECT_COLOR_NEAR(canvas.At(60, 60), RGB(120, 90, 80), kAtVertex);
}

TEST(FillReflection, LightOutsideIsClampedTwoPixelsInsideAndWrittenBack) {
    struct Case {
        POINT given;
        POINT clamped;
    };
    const Case cases[] = {
        {{-50, 1000}, {12, 408}},
        {{500, -3}, {308, 12}},
        {{11, 409}, {12, 408}},
        {{200, 300}, {200, 300}},
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(320, 420, kUntouched);
        CCoolDC dc(canvas.DC());
        POINT light = c.given;
        dc.FillReflection(&kFace, kEdge, kCentre, &light, 0);
        EXPECT_EQ(light.x, c.clamped.x) << c.given.x;
        EXPECT_EQ(light.y, c.clamped.y) << c.given.y;
        EXPECT_COLOR_NEAR(canvas.At(light.x, light.y), kCentre, kAtVertex);
    }
}

TEST(FillReflection, FacesOnePixelThinStayInsideTheirRectangle) {
    const RECT faces[] = {{5, 2, 6, 8}, {2, 5, 8, 6}, {5, 5, 6, 6}};
    for (const RECT& face : faces) {
        for (int flags : {0, 1}) {
            PixelCanvas canvas(10, 10, kUntouched);
            CCoolDC dc(canvas.DC());
            POINT light{0, 0};
            dc.FillReflection(&face, kEdge, kCentre, &light, flags);
            EXPECT_TRUE(::PtInRect(&face, light)) << light.x << "," << light.y;
            EXPECT_TRUE(OnlyFaceTouched(canvas, face)) << face.left << "," << face.top << " flags " << flags;
        }
    }
}

TEST(FillReflection, WithoutLightUsesOneSixteenthInFromTopLeft) {
    PixelCanvas canvas(320, 420, kUntouched);
    CCoolDC dc(canvas.DC());
    dc.FillReflection(&kFace, kEdge, kCentre, nullptr, 1);
    // (10 + 300 / 16 + 1, 10 + 400 / 16 + 1) = (29, 36)
    EXPECT_COLOR_NEAR(canvas.At(29, 36), kCentre, kAtVertex);
    EXPECT_GT(PixelCanvas::ChannelDistance(canvas.At(160, 210), kCentre), 50);
}

TEST(FillReflection, EmptyRectangleDrawsNothingAndReturnsZero) {
    const RECT empties[] = {{10, 10, 10, 50}, {10, 10, 50, 10}, {50, 50, 40, 60}};
    for (const RECT& empty : empties) {
        PixelCanvas canvas(64, 64, kUntouched);
        CCoolDC dc(canvas.DC());
        POINT light{-5, -5};
        EXPECT_EQ(dc.FillReflection(&empty, kEdge, kCentre, &light, 0), 0);
        EXPECT_EQ(light.x, -5);  // not even clamped
        EXPECT_TRUE(OnlyFaceTouched(canvas, RECT{}));
    }
}

TEST(FillReflection, WithoutTheLibraryDrawsTwoVerticalBandsAndIgnoresTheLight) {
    BindingChoice builtIns(true);
    const RECT face{10, 10, 110, 210};  // middle line at y 110
    PixelCanvas first(120, 220, kUntouched), second(120, 220, kUntouched);
    {
        CCoolDC dc(first.DC());
        ASSERT_TRUE(CCoolDC::UsesBuiltInGradientFill());
        POINT light{-40, 500};
        EXPECT_NE(dc.FillReflection(&face, kEdge, kCentre, &light, 0), 0);
        EXPECT_EQ(light.x, -40);  // neither used nor clamped
        EXPECT_EQ(light.y, 500);
    }
    {
        CCoolDC dc(second.DC());
        POINT light{60, 60};
        dc.FillReflection(&face, kEdge, kCentre, &light, 1);
    }
    EXPECT_EQ(first.MaxDifference(second), 0);
    EXPECT_TRUE(OnlyFaceTouched(first, face));
    // Rectangle gradients are exact: line i of 100 is c0 + MulDiv(i, c1 - c0, 100).
    EXPECT_EQ(first.At(10, 10), kEdge);
    EXPECT_EQ(first.At(60, 60), RGB(120, 90, 80));
    EXPECT_EQ(first.At(10, 110), kCentre);
    EXPECT_EQ(first.At(100, 160), RGB(120, 90, 80));
    EXPECT_EQ(first.At(109, 209), RGB(22, 41, 60));
    // Bands run across the whole width.
    for (int y = 10; y < 210; y += 7) EXPECT_EQ(first.At(10, y), first.At(109, y)) << y;
}

}  // namespace
