// Painting a real window through the paint-time drawing context.
#include <gtest/gtest.h>

#include "PixelCanvas.h"
#include "framework/Window.h"
#include "skin/CoolDC.h"

namespace {

class ReflectionWindow : public fw::Window {
public:
    int paints = 0;
    POINT light{30, 20};
    bool paintValid = false;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        // Answering 1 reports the background as erased, so nothing is painted before the
        // reflection fills the whole client area.
        if (msg == WM_ERASEBKGND) return 1;
        if (msg == WM_PAINT) {
            // The paint DC lives until this block returns; the test then checks that the update
            // region is empty and that no CCoolDC instances are left.
            CCoolPaintDC dc(Handle());
            paintValid = dc.IsValid() && !::IsRectEmpty(&dc.PaintRect());
            RECT client{};
            ::GetClientRect(Handle(), &client);
            // The light sits at (30, 20) in client coordinates, which is the pixel the test later
            // reads for the highlight colour.
            dc.FillReflection(&client, RGB(0, 0, 80), RGB(240, 240, 255), &light, 0);
            ++paints;
            return 0;
        }
        return fw::Window::WindowProc(msg, w, l);
    }
};

TEST(CoolPaintDC, PaintsTheWindowAndEndsThePaint) {
    fw::Scoped<ReflectionWindow> window;
    ASSERT_TRUE(window.Create("paint", WS_POPUP | WS_VISIBLE, 0, nullptr, 0, 0, 120, 80));
    ::InvalidateRect(window.Handle(), nullptr, TRUE);
    ::UpdateWindow(window.Handle());
    EXPECT_GE(window.paints, 1);
    EXPECT_TRUE(window.paintValid);
    RECT update{};
    EXPECT_FALSE(::GetUpdateRect(window.Handle(), &update, FALSE));  // EndPaint validated it
    EXPECT_EQ(CCoolDC::InstanceCount(), 0);

    PixelCanvas shot(120, 80);
    // A WS_POPUP window has no border, so window-DC pixel (30, 20) is client pixel (30, 20).
    HDC windowDC = ::GetWindowDC(window.Handle());
    ::BitBlt(shot.DC(), 0, 0, 120, 80, windowDC, 0, 0, SRCCOPY);
    ::ReleaseDC(window.Handle(), windowDC);
    EXPECT_COLOR_NEAR(shot.At(30, 20), RGB(240, 240, 255), 3);
    // The far corner, away from the light, must differ from the highlight by more than 100 in at
    // least one channel.
    EXPECT_GT(PixelCanvas::ChannelDistance(shot.At(119, 79), RGB(240, 240, 255)), 100);
}

}  // namespace
