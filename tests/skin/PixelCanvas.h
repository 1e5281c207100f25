#pragma once
// A 32-bpp top-down DIB section selected into its own memory DC: what is drawn
// into it can be read back exactly.
#include <windows.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "skin/CoolDC.h"

class PixelCanvas {
public:
    PixelCanvas(int width, int height, COLORREF fill = RGB(255, 0, 255)) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        dc_ = ::CreateCompatibleDC(nullptr);
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        previous_ = ::SelectObject(dc_, bitmap_);
        Fill(fill);
    }
    ~PixelCanvas() {
        ::SelectObject(dc_, previous_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC DC() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Valid() const { return bits_ != nullptr; }

    COLORREF At(int x, int y) const {
        ::GdiFlush();
        const uint32_t p = bits_[y * width_ + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    void Set(int x, int y, COLORREF c) {
        ::GdiFlush();
        bits_[y * width_ + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    void Fill(COLORREF c) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) Set(x, y, c);
    }
    // Largest channel difference over the whole canvas.
    int MaxDifference(const PixelCanvas& other) const {
        int worst = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) worst = std::max(worst, ChannelDistance(At(x, y), other.At(x, y)));
        return worst;
    }

    static int ChannelDistance(COLORREF a, COLORREF b) {
        return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                         std::abs(GetBValue(a) - GetBValue(b))});
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// The drawing layer's binding for one test: built-ins forced or not, an
// operating-system class or the system's. Back to the system's choice afterwards.
class BindingChoice {
public:
    BindingChoice(bool forceBuiltIns, int osClass = 0) { CCoolDC::OverrideForTests(forceBuiltIns, osClass); }
    ~BindingChoice() { CCoolDC::OverrideForTests(false, 0); }
    BindingChoice(const BindingChoice&) = delete;
    BindingChoice& operator=(const BindingChoice&) = delete;
};

// Within tolerance of an expected colour, printed in hex when it is not.
#define EXPECT_COLOR_NEAR(actual, expected, tolerance)                                          \
    EXPECT_LE(PixelCanvas::ChannelDistance((actual), (expected)), (tolerance))                  \
        << std::hex << "actual 0x" << (actual) << " expected 0x" << (expected)
