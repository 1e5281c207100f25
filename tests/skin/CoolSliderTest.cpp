// The skinned slider and the audio slider, rendered through WM_PRINTCLIENT:
// groove per state, thumb frames, meter bars, tick brightness; and what they
// send their parent on clicks.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "GuiObjectCount.h"
#include "PixelCanvas.h"
#include "SkinWindowProbes.h"
#include "framework/DrawBatch.h"
#include "framework/Window.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolSliderCtrl.h"

namespace {

// Flat colours (no reflections) so that every pixel is exact; meter colours
// with no blue, so that a meter pixel is told from a groove pixel.
const COLORREF kFace = RGB(40, 50, 60), kCtrl = RGB(0, 60, 120), kText = RGB(100, 110, 120);
const COLORREF kMeterLow = RGB(0, 255, 0), kMeterHigh = RGB(255, 0, 0);

struct ScrollMessage {
    UINT msg;
    WPARAM w;
    LPARAM l;
    bool operator==(const ScrollMessage& o) const { return msg == o.msg && w == o.w && l == o.l; }
};

// The slider's parent: records the scroll notifications and, with a
// background, answers the background queries with a pattern.
class SliderHost : public fw::Window {
public:
    std::vector<ScrollMessage> scrolls;
    std::unique_ptr<CCoolBitmap> background;

    static COLORREF Pattern(int x, int y) { return RGB(x & 0xFF, y & 0xFF, 200); }

    void MakeBackground() {
        RECT client = ClientRect();
        std::uint32_t* bits = nullptr;
        fw::Bitmap dib = fw::MakeDibSection32(client.right, client.bottom, &bits);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                const COLORREF c = Pattern(x, y);
                bits[y * client.right + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        background = std::make_unique<CCoolBitmap>();
        background->Attach(dib.Release());
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        switch (msg) {
        case WM_HSCROLL:
        case WM_VSCROLL:
            scrolls.push_back(ScrollMessage{msg, w, l});
            return 0;
        case WM_COOL_GETBKBITMAP:
            *reinterpret_cast<CCoolBitmap**>(l) = background.get();
            return background != nullptr;
        case WM_COOL_GETBKRECT: {
            RECT* out = reinterpret_cast<RECT*>(l);
            ::GetClientRect(Handle(), out);
            ::MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(out), 2);
            return 1;
        }
        default:
            return fw::Window::WindowProc(msg, w, l);
        }
    }
};

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        ASSERT_TRUE(host.Create("slider host", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, 120, 120, 300, 220));
    }

    // A slider in the flat test scheme, range 0..100.
    template <class Slider>
    void Make(Slider& slider, DWORD style, RECT rect, UINT id = 100) {
        slider.SetStyle(COOL_AUTOSHADES);  // flat
        slider.SetColor(clrFace, kFace);
        slider.SetColor(clrCtrl, kCtrl);
        slider.SetColor(clrText, kText);
        slider.SetColor(clrMeterLow, kMeterLow);
        slider.SetColor(clrMeterHigh, kMeterHigh);
        ASSERT_TRUE(slider.CreateControl(TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | style, rect, host.Handle(), id));
        slider.Send(TBM_SETRANGEMIN, FALSE, 0);
        slider.Send(TBM_SETRANGEMAX, TRUE, 100);
    }

    static bool IsMeter(COLORREF c) { return GetBValue(c) == 0; }

    // The channel as drawn: in window coordinates, also for a vertical slider.
    static RECT Channel(const fw::Trackbar& slider) {
        RECT c = slider.ChannelRect();
        const bool vertical = (::GetWindowLongA(slider.Handle(), GWL_STYLE) & TBS_VERT) != 0;
        if (vertical && c.bottom - c.top < c.right - c.left) c = RECT{c.top, c.left, c.bottom, c.right};
        return c;
    }

    fw::Scoped<SliderHost> host;
};

TEST_F(SliderTest, TheGrooveShowsNormalHoverAndFocusAndFocusWins) {
    RecordingApplication app;
    fw::Scoped<CCoolSliderCtrl> slider;
    Make(slider, TBS_HORZ | TBS_NOTICKS, RECT{10, 10, 160, 40});
    const RECT groove = Channel(slider);
    const int x = groove.right - 10, y = (groove.top + groove.bottom) / 2;  // far from the thumb at 0

    auto normal = PrintClient(slider.Handle());
    EXPECT_EQ(normal->At(x, y), slider.Color(clrCtrl));
    // Recessed (the thumb covers the left end).
    EXPECT_EQ(normal->At(groove.right - 2, groove.top), slider.Color(clrFaceShadow));
    EXPECT_EQ(normal->At(groove.right - 1, groove.top), slider.Color(clrFaceLight));
    EXPECT_EQ(normal->At(groove.right - 2, groove.bottom - 1), slider.Color(clrFaceLight));

    // A button held while entering: no hover.
    ::SendMessageA(slider.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_EQ(PrintClient(slider.Handle())->At(x, y), slider.Color(clrCtrl));
    ::SendMessageA(slider.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    EXPECT_EQ(PrintClient(slider.Handle())->At(x, y), slider.Color(clrCtrlLight));

    ::SetFocus(slider.Handle());
    ASSERT_EQ(::GetFocus(), slider.Handle());
    ::SendMessageA(slider.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));  // hover again under the focus
    EXPECT_EQ(PrintClient(slider.Handle())->At(x, y), slider.Color(clrCtrlBright));

    ::SetFocus(host.Handle());
    ::SendMessageA(slider.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ::SendMessageA(slider.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, 60));  // left below
    EXPECT_EQ(PrintClient(slider.Handle())->At(x, y), slider.Color(clrCtrl));
    // The slider only clears the status text, at each end of hover.
    for (const StatusMessage& m : app.Received()) EXPECT_EQ(m, StatusCleared());
    EXPECT_FALSE(app.Received().empty());
}

TEST_F(SliderTest, TheThumbIsNestedFramesAndFollowsThePosition) {
    fw::Scoped<CCoolSliderCtrl> slider, meter;
    Make(slider, TBS_HORZ | TBS_NOTICKS, RECT{10, 10, 160, 40});
    Make(meter, TBS_HORZ | TBS_NOTICKS | TBS_ENABLESELRANGE, RECT{10, 50, 160, 80}, 101);
    for (int position : {0, 37, 100}) {
        slider.SetPos(position);
        meter.SetPos(position);
        const RECT channel = Channel(slider);
        const RECT reported = slider.ThumbRect();
        const int span = (channel.right - channel.left) - (reported.right - reported.left);
        const int left = channel.left + position * span / 100;
        const int right = left + (reported.right - reported.left);
        const int y = (reported.top + reported.bottom) / 2;

        for (bool enabled : {true, false}) {
            slider.Enable(enabled);
            auto shot = PrintClient(slider.Handle());
            EXPECT_EQ(shot->At(left, y), slider.Color(clrFaceLight)) << position;
            EXPECT_EQ(shot->At(left + 1, y), slider.Color(enabled ? clrCtrlBright : clrCtrl)) << position;
            EXPECT_EQ(shot->At(left + 2, y), slider.Color(clrFaceLight)) << position;
            EXPECT_EQ(shot->At(left + 3, y), slider.Color(clrFace)) << position;  // filled inside
            EXPECT_EQ(shot->At(right - 1, y), slider.Color(clrFaceShadow)) << position;
            EXPECT_EQ(shot->At(right - 2, y), slider.Color(enabled ? clrCtrl : clrCtrlDark)) << position;
            EXPECT_EQ(shot->At(right - 3, y), slider.Color(clrFaceShadow)) << position;
        }
        // With a meter the fourth frame is recessed and the inside stays open.
        auto open = PrintClient(meter.Handle());
        EXPECT_EQ(open->At(left + 3, y), meter.Color(clrFaceShadow)) << position;
        EXPECT_EQ(open->At(right - 4, y), meter.Color(clrFaceLight)) << position;
    }
}

// The bar's first and last row (or column) along a vertical (horizontal)
// line through the meter; {-1, -1} when there is no bar.
std::pair<int, int> BarExtent(const PixelCanvas& shot, bool vertical, int across, int from, int to) {
    int first = -1, last = -1;
    for (int along = from; along < to; ++along) {
        const COLORREF c = vertical ? shot.At(across, along) : shot.At(along, across);
        if (GetBValue(c) != 0) continue;
        if (first < 0) first = along;
        last = along;
    }
    return {first, last};
}

TEST_F(SliderTest, TheAudioMeterRunsBetweenItsTwoLevels) {
    fw::Scoped<CAudioSlider> slider;
    Make(slider, TBS_VERT | TBS_NOTICKS | TBS_ENABLESELRANGE | TBS_NOTHUMB, RECT{10, 10, 34, 160});
    slider.SetRange(0, 100);
    EXPECT_EQ(slider.LevelA(), 100);
    EXPECT_EQ(slider.LevelB(), 100);
    RECT meter = Channel(slider);
    ::InflateRect(&meter, -2, -2);
    const double scale = (meter.bottom - meter.top) / 100.0;
    const int x = (meter.left + meter.right) / 2;
    auto at = [&](int level) { return meter.top + static_cast<int>(std::trunc(scale * level)); };

    // Both levels at the maximum: empty.
    EXPECT_EQ(BarExtent(*PrintClient(slider.Handle()), true, x, 0, 150).first, -1);

    struct Levels {
        int a, b;
    };
    for (Levels levels : {Levels{40, 100}, Levels{70, 100}, Levels{10, 80}, Levels{55, 55}}) {
        slider.SetLevelA(levels.a);
        slider.SetLevelB(levels.b);
        auto shot = PrintClient(slider.Handle());
        const auto extent = BarExtent(*shot, true, x, 0, 150);
        if (levels.a == levels.b) {
            EXPECT_EQ(extent.first, -1) << levels.a;
            continue;
        }
        EXPECT_EQ(extent.first, at(levels.a)) << levels.a << ".." << levels.b;
        EXPECT_EQ(extent.second, at(levels.b) - 1) << levels.a << ".." << levels.b;
        // Across the whole meter width, and the gradient fixed to the groove:
        // red at the top end, green at the bottom.
        EXPECT_TRUE(IsMeter(shot->At(meter.left, at(levels.a))));
        EXPECT_TRUE(IsMeter(shot->At(meter.right - 1, at(levels.a))));
        EXPECT_FALSE(IsMeter(shot->At(meter.right, at(levels.a))));
        const COLORREF lowest = shot->At(x, extent.second);
        EXPECT_GT(GetGValue(lowest), GetRValue(lowest));
    }

    // SetLevels shows the levels on screen at once, without a paint message.
    ::UpdateWindow(slider.Handle());
    slider.SetLevels(30, 100);
    EXPECT_EQ(BarExtent(*ScreenShot(slider.Handle()), true, x, 0, 150).first, at(30));
    RECT update{};
    EXPECT_FALSE(::GetUpdateRect(slider.Handle(), &update, FALSE));
    // Only the changed stretch is drawn: a falling and a rising bar both end
    // right, with the rest of the bar kept from the frame before.
    for (int level : {75, 20}) {
        slider.SetLevels(level, 100);
        const auto extent = BarExtent(*ScreenShot(slider.Handle()), true, x, 0, 150);
        EXPECT_EQ(extent.first, at(level));
        EXPECT_EQ(extent.second, at(100) - 1);
    }
    // With a paint pending elsewhere it still shows the level at once, and the
    // paint that follows shows the same.
    ::InvalidateRect(slider.Handle(), nullptr, FALSE);
    slider.SetLevels(60, 100);
    EXPECT_EQ(BarExtent(*ScreenShot(slider.Handle()), true, x, 0, 150).first, at(60));
    ::UpdateWindow(slider.Handle());
    EXPECT_EQ(BarExtent(*ScreenShot(slider.Handle()), true, x, 0, 150).first, at(60));
}

// The meter's poll draws only the stretch that changed (and the thumb when
// the stretch reaches it): after every step the window shows exactly what a
// paint of everything shows, for a single and split bars, with a thumb the
// bars pass under and a hold mark, upright and lying; drawn through the
// slider's own DC and, as a poll of many meters does, through its window's.
TEST_F(SliderTest, AMeterStepShowsWhatAFullPaintShows) {
    struct Case {
        DWORD style;
        DWORD options;
        RECT rect;
    };
    const Case cases[] = {
        {TBS_VERT | TBS_NOTICKS | TBS_ENABLESELRANGE, CAudioSlider::kHoldMark, RECT{10, 10, 34, 160}},
        {TBS_VERT | TBS_BOTH | TBS_ENABLESELRANGE, CAudioSlider::kSplitMeter, RECT{10, 10, 44, 160}},
        {TBS_HORZ | TBS_ENABLESELRANGE, CAudioSlider::kSplitMeter | CAudioSlider::kHoldMark, RECT{10, 10, 200, 40}},
    };
    const int steps[][3] = {{40, 70, 40}, {45, 90, 45}, {50, 52, 50}, {10, 12, 10}, {95, 30, 95}, {52, 48, 60}};
    for (bool batched : {false, true})
    for (const Case& c : cases) {
        fw::Scoped<CAudioSlider> slider;
        Make(slider, c.style, c.rect);
        slider.SetOptions(c.options);
        slider.SetPos(50);  // the thumb in the middle of the bars' way
        ::UpdateWindow(slider.Handle());
        for (const auto& step : steps) {
            slider.SetPeakHold(step[2]);
            {
                std::unique_ptr<fw::DrawBatch> batch(batched ? new fw::DrawBatch : nullptr);
                slider.SetLevels(step[0], step[1]);
            }
            auto shown = ScreenShot(slider.Handle());
            slider.MarkDirty(CCoolSliderCtrl::kDirtyAll);
            ::RedrawWindow(slider.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            auto full = ScreenShot(slider.Handle());
            EXPECT_EQ(shown->MaxDifference(*full), 0) << (batched ? "batched " : "") << "style " << std::hex << c.style << " options " << c.options
                                                       << std::dec << " levels " << step[0] << ", " << step[1];
        }
    }
}

// The range set through the base class (as the mixer controls hold their
// sliders) or by message: both levels go to the new maximum and no bar of
// the old range stays.
TEST_F(SliderTest, ANewRangeEmptiesTheAudioMeterHoweverItIsSet) {
    fw::Scoped<CAudioSlider> slider;
    Make(slider, TBS_VERT | TBS_NOTICKS | TBS_ENABLESELRANGE | TBS_NOTHUMB, RECT{10, 10, 34, 160});
    RECT meter = Channel(slider);
    ::InflateRect(&meter, -2, -2);
    const int x = (meter.left + meter.right) / 2;
    slider.SetLevelA(20);
    slider.SetLevelB(100);
    ASSERT_NE(BarExtent(*PrintClient(slider.Handle()), true, x, 0, 150).first, -1);

    CCoolSliderCtrl& base = slider;
    base.SetRange(0, 200);
    EXPECT_EQ(slider.LevelA(), 200);
    EXPECT_EQ(slider.LevelB(), 200);
    EXPECT_EQ(BarExtent(*PrintClient(slider.Handle()), true, x, 0, 150).first, -1);

    slider.SetLevelA(20);
    ASSERT_NE(BarExtent(*PrintClient(slider.Handle()), true, x, 0, 150).first, -1);
    slider.Send(TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    EXPECT_EQ(slider.LevelA(), 100);
    EXPECT_EQ(BarExtent(*PrintClient(slider.Handle()), true, x, 0, 150).first, -1);
}

// A range from a minimum other than 0: one bar is placed by level − minimum;
// the split bars take the levels as they are.
TEST_F(SliderTest, TheMeterOfARangeNotFromZero) {
    struct Case {
        bool split;
        int minimum, maximum, a, b;
        int from;  // the first bar's start, in units of the range from the meter's top
    };
    for (const Case& c : {Case{false, -50, 50, -20, 50, 30}, Case{false, 100, 200, 140, 200, 40},
                          Case{true, 20, 120, 60, 100, 60}}) {
        SCOPED_TRACE(std::to_string(c.minimum) + (c.split ? " split" : ""));
        fw::Scoped<CAudioSlider> slider;
        Make(slider, TBS_VERT | TBS_NOTICKS | TBS_ENABLESELRANGE | TBS_NOTHUMB, RECT{10, 10, 34, 160});
        slider.SetRange(c.minimum, c.maximum);
        if (c.split) slider.SetOptions(CAudioSlider::kSplitMeter);
        slider.SetLevelA(c.a);
        slider.SetLevelB(c.b);
        RECT meter = Channel(slider);
        ::InflateRect(&meter, -2, -2);
        const double scale = (meter.bottom - meter.top) / double(c.maximum - c.minimum);
        const int x = c.split ? meter.left : (meter.left + meter.right) / 2;
        const auto bar = BarExtent(*PrintClient(slider.Handle()), true, x, 0, 150);
        EXPECT_EQ(bar.first, meter.top + static_cast<int>(std::trunc(scale * c.from)));
        if (!c.split) {
            EXPECT_EQ(bar.second, meter.top + static_cast<int>(std::trunc(scale * (c.b - c.minimum))) - 1);
        }
    }
}

TEST_F(SliderTest, TheSliderMeterShowsTheSelection) {
    fw::Scoped<CCoolSliderCtrl> slider;
    Make(slider, TBS_HORZ | TBS_NOTICKS | TBS_ENABLESELRANGE | TBS_NOTHUMB, RECT{10, 10, 160, 40});
    slider.SetSelection(20, 60);
    RECT meter = Channel(slider);
    ::InflateRect(&meter, -2, -2);
    const double scale = (meter.right - meter.left) / 100.0;
    auto shot = PrintClient(slider.Handle());
    const auto extent = BarExtent(*shot, false, (meter.top + meter.bottom) / 2, 0, 150);
    EXPECT_EQ(extent.first, meter.left + static_cast<int>(std::trunc(scale * 20)));
    EXPECT_EQ(extent.second, meter.left + static_cast<int>(std::trunc(scale * 60)) - 1);
    // Green on the left, red on the right.
    const COLORREF start = shot->At(extent.first, meter.top), end = shot->At(extent.second, meter.top);
    EXPECT_GT(GetGValue(start), GetGValue(end));
}

TEST_F(SliderTest, SplitBarsStandSideBySideOrOneAboveTheOther) {
    for (bool vertical : {true, false}) {
        fw::Scoped<CAudioSlider> slider;
        const RECT rect = vertical ? RECT{10, 10, 34, 160} : RECT{10, 10, 160, 40};
        Make(slider, (vertical ? TBS_VERT : TBS_HORZ) | TBS_NOTICKS | TBS_ENABLESELRANGE | TBS_NOTHUMB, rect);
        slider.SetRange(0, 100);
        slider.SetOptions(CAudioSlider::kSplitMeter | CAudioSlider::kMeterToggle);
        RECT meter = Channel(slider);
        ::InflateRect(&meter, -2, -2);
        const int length = vertical ? meter.bottom - meter.top : meter.right - meter.left;
        const int breadth = vertical ? meter.right - meter.left : meter.bottom - meter.top;
        const int start = vertical ? meter.top : meter.left, cross = vertical ? meter.left : meter.top;
        const double scale = length / 100.0;
        auto place = [&](int level) { return start + static_cast<int>(std::trunc(scale * level)); };
        const int half = breadth / 2;
        const int firstBar = cross, gap = cross + breadth - half - 1, secondBar = cross + breadth - half;

        struct Levels {
            int a, b;
        };
        for (Levels levels : {Levels{30, 60}, Levels{100, 20}}) {
            slider.SetLevelA(levels.a);
            slider.SetLevelB(levels.b);
            auto shot = PrintClient(slider.Handle());
            const auto a = BarExtent(*shot, vertical, firstBar, 0, 150);
            const auto b = BarExtent(*shot, vertical, secondBar, 0, 150);
            const int end = place(100) - 1;
            if (levels.a == 100) {
                EXPECT_EQ(a.first, -1) << vertical;  // level A at max: the first bar is empty
            } else {
                EXPECT_EQ(a, std::make_pair(place(levels.a), end)) << vertical;
            }
            EXPECT_EQ(b, std::make_pair(place(levels.b), end)) << vertical;
            EXPECT_EQ(BarExtent(*shot, vertical, gap, 0, 150).first, -1) << vertical;
            EXPECT_EQ(BarExtent(*shot, vertical, cross + breadth - 1, 0, 150).first, place(levels.b)) << vertical;
        }
    }
}

// Tick brightness per position: which ticks of the ones listed are bright.
struct TickCase {
    bool vertical;
    int minimum, maximum, frequency, position;
    std::vector<std::pair<int, bool>> ticks;  // value, bright
};

TEST_F(SliderTest, TicksAreBrightOnTheSideOfTheValueReached) {
    const std::vector<TickCase> cases = {
        // Horizontal: bright from the minimum up to the thumb.
        {false, 0, 100, 10, 30, {{0, true}, {10, true}, {20, true}, {30, false}, {90, false}, {100, false}}},
        {false, 0, 100, 10, 100, {{0, true}, {50, true}, {90, true}, {100, true}}},
        // Vertical: bright from the thumb down to the maximum.
        {true, 0, 100, 10, 30, {{0, false}, {20, false}, {30, true}, {90, true}, {100, true}}},
        {true, 0, 100, 10, 0, {{0, true}, {50, true}, {100, true}}},
        // The equalizer's range: ticks every 50 of -100..100, each at its place.
        {true, -100, 100, 50, 0, {{-100, false}, {-50, false}, {0, true}, {50, true}, {100, true}}},
    };
    for (const TickCase& c : cases) {
        fw::Scoped<CCoolSliderCtrl> slider;
        const RECT rect = c.vertical ? RECT{10, 10, 50, 160} : RECT{10, 10, 160, 50};
        Make(slider, (c.vertical ? TBS_VERT : TBS_HORZ) | TBS_AUTOTICKS, rect);
        slider.Send(TBM_SETRANGEMIN, FALSE, c.minimum);
        slider.Send(TBM_SETRANGEMAX, FALSE, c.maximum);
        slider.SetTicFreq(c.frequency);
        slider.SetPos(c.position);
        auto shot = PrintClient(slider.Handle());
        const RECT channel = Channel(slider), thumb = slider.ThumbRect();
        const int half = c.vertical ? (thumb.bottom - thumb.top) / 2 : (thumb.right - thumb.left) / 2;
        const int start = (c.vertical ? channel.top : channel.left) + half;
        const int end = (c.vertical ? channel.bottom : channel.right) - half;
        const int depth = (c.vertical ? thumb.right : thumb.bottom) + 3;  // inside the tick area
        for (const auto& [value, bright] : c.ticks) {
            const int at = start + static_cast<int>(std::trunc(double(value - c.minimum) * (end - start) /
                                                               (c.maximum - c.minimum)));
            const COLORREF pixel = c.vertical ? shot->At(depth, at) : shot->At(at, depth);
            EXPECT_EQ(pixel, slider.Color(bright ? clrText : clrTextDim))
                << (c.vertical ? "vertical" : "horizontal") << " position " << c.position << " tick " << value;
        }
    }
}

// The tick areas beside the thumb: on the side or sides the style names, and
// never within 4 pixels of the client's edge.
TEST_F(SliderTest, TicksStandOnTheSidesTheStyleNamesAndKeepOffTheEdge) {
    struct Case {
        bool vertical;
        DWORD style;
        bool leading, trailing;  // above / left of the thumb, below / right of it
    };
    const Case cases[] = {{false, TBS_TOP, true, false}, {false, TBS_BOTH, true, true}, {false, 0, false, true},
                          {true, TBS_LEFT, true, false}, {true, TBS_BOTH, true, true}, {true, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertical ? "vertical " : "horizontal ") + std::to_string(c.style));
        fw::Scoped<CCoolSliderCtrl> slider;
        const RECT rect = c.vertical ? RECT{10, 10, 56, 160} : RECT{10, 10, 160, 56};
        Make(slider, (c.vertical ? TBS_VERT : TBS_HORZ) | TBS_AUTOTICKS | c.style, rect);
        slider.SetTicFreq(10);
        slider.SetPos(50);
        auto shot = PrintClient(slider.Handle());
        const RECT thumb = slider.ThumbRect();
        const int w = shot->Width(), h = shot->Height();
        auto ticks = [&](RECT area) {
            int count = 0;
            for (int y = std::max(0L, area.top); y < std::min(static_cast<LONG>(h), area.bottom); ++y)
                for (int x = std::max(0L, area.left); x < std::min(static_cast<LONG>(w), area.right); ++x) {
                    const COLORREF c = shot->At(x, y);
                    count += c == slider.Color(clrText) || c == slider.Color(clrTextDim);
                }
            return count;
        };
        const RECT leading = c.vertical ? RECT{0, 0, thumb.left, h} : RECT{0, 0, w, thumb.top};
        const RECT trailing = c.vertical ? RECT{thumb.right, 0, w, h} : RECT{0, thumb.bottom, w, h};
        EXPECT_EQ(ticks(leading) > 0, c.leading);
        EXPECT_EQ(ticks(trailing) > 0, c.trailing);
        const RECT nearStart = c.vertical ? RECT{0, 0, 4, h} : RECT{0, 0, w, 4};
        const RECT nearEnd = c.vertical ? RECT{w - 4, 0, w, h} : RECT{0, h - 4, w, h};
        EXPECT_EQ(ticks(nearStart), 0);
        EXPECT_EQ(ticks(nearEnd), 0);
    }
}

TEST_F(SliderTest, ARangeWithoutExtentDrawsOneTickAndKeepsTheThumbAtTheStart) {
    fw::Scoped<CAudioSlider> slider;
    Make(slider, TBS_HORZ | TBS_AUTOTICKS | TBS_ENABLESELRANGE, RECT{10, 10, 160, 50});
    slider.SetRange(50, 50);
    slider.SetLevelA(50);
    slider.SetLevelB(50);
    auto shot = PrintClient(slider.Handle());
    const RECT channel = Channel(slider), thumb = slider.ThumbRect();
    const int width = thumb.right - thumb.left;
    EXPECT_EQ(shot->At(channel.left, (thumb.top + thumb.bottom) / 2), slider.Color(clrFaceLight));
    int ticks = 0, tickAt = -1;
    const int depth = thumb.bottom + 3;
    for (int x = 0; x < shot->Width(); ++x) {
        const COLORREF c = shot->At(x, depth);
        if (c == slider.Color(clrText) || c == slider.Color(clrTextDim)) {
            ++ticks;
            tickAt = x;
        }
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(tickAt, channel.left + width / 2);
    RECT meter = channel;
    ::InflateRect(&meter, -2, -2);
    EXPECT_EQ(BarExtent(*shot, false, (meter.top + meter.bottom) / 2, meter.left, meter.right).first, -1);
}

// Two left clicks within the double-click time: the second resets the
// position and notifies the parent once, in the trackbar's own form. Both
// orientations side by side, so that they share the waits for the
// double-click time to pass.
TEST_F(SliderTest, ASecondClickReturnsToTheDefaultPosition) {
    struct Side {
        bool vertical = false;
        fw::Scoped<CCoolSliderCtrl> slider;
        LPARAM click = 0;
    };
    Side sides[2];
    sides[0].vertical = true;
    for (Side& side : sides) {
        const RECT rect = side.vertical ? RECT{10, 10, 34, 160} : RECT{50, 10, 200, 40};
        Make(side.slider, (side.vertical ? TBS_VERT : TBS_HORZ) | TBS_NOTICKS, rect, side.vertical ? 100 : 101);
        side.slider.SetDefaultPosition(50);
        side.slider.SetPos(90);
        const RECT channel = Channel(side.slider);
        // A click on the channel near its start: the trackbar pages towards it.
        side.click = side.vertical ? MAKELPARAM((channel.left + channel.right) / 2, channel.top + 3)
                                   : MAKELPARAM(channel.left + 3, (channel.top + channel.bottom) / 2);
    }
    auto clickOnce = [](const Side& side) {
        ::SendMessageA(side.slider.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, side.click);
        ::SendMessageA(side.slider.Handle(), WM_LBUTTONUP, 0, side.click);
    };
    auto reset = [](const Side& side) {
        const UINT msg = side.vertical ? WM_VSCROLL : WM_HSCROLL;
        return std::vector<ScrollMessage>{
            {msg, MAKEWPARAM(TB_THUMBPOSITION, 50), reinterpret_cast<LPARAM>(side.slider.Handle())}};
    };

    ::Sleep(::GetDoubleClickTime() + 50);  // the construction counts as the last click
    for (Side& side : sides) {
        SCOPED_TRACE(side.vertical ? "vertical" : "horizontal");
        host.scrolls.clear();
        clickOnce(side);
        EXPECT_NE(side.slider.Pos(), 50);
        EXPECT_LT(side.slider.Pos(), 90);
        EXPECT_FALSE(host.scrolls.empty());

        host.scrolls.clear();
        clickOnce(side);
        EXPECT_EQ(side.slider.Pos(), 50);
        EXPECT_EQ(host.scrolls, reset(side));
    }

    // After the double-click time the click takes its normal course again.
    ::Sleep(::GetDoubleClickTime() + 50);
    for (Side& side : sides) {
        SCOPED_TRACE(side.vertical ? "vertical" : "horizontal");
        host.scrolls.clear();
        clickOnce(side);
        EXPECT_LT(side.slider.Pos(), 50);
        EXPECT_NE(host.scrolls, reset(side));

        // Without the reset two quick clicks are two ordinary clicks.
        side.slider.SetResetOnSecondClick(false);
        side.slider.SetPos(90);
        clickOnce(side);
        const int afterFirst = side.slider.Pos();
        clickOnce(side);
        EXPECT_LT(side.slider.Pos(), afterFirst);
    }
}

TEST_F(SliderTest, AClickInTheAudioGrooveMovesTheThumbThere) {
    fw::Scoped<CAudioSlider> slider;
    Make(slider, TBS_VERT | TBS_NOTICKS, RECT{10, 10, 34, 160});
    slider.SetResetOnSecondClick(false);
    slider.SetPos(0);
    const RECT channel = Channel(slider), thumb = slider.ThumbRect();
    const int x = (channel.left + channel.right) / 2;
    const int half = (thumb.bottom - thumb.top) / 2;
    for (int y : {channel.top + 80, channel.bottom - 30, channel.top + 40}) {
        ::SendMessageA(slider.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        // The thumb now under the cursor is being dragged by the trackbar.
        EXPECT_EQ(::GetCapture(), slider.Handle());
        ::SendMessageA(slider.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        const int expected = static_cast<int>(std::trunc(100.0 * (y - channel.top) / (channel.bottom - half - channel.top)));
        EXPECT_EQ(slider.Pos(), std::min(expected, 100)) << y;
    }
    // Beyond the ends of the channel nothing moves.
    const int before = slider.Pos();
    ::SendMessageA(slider.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, channel.top - 4));
    ::SendMessageA(slider.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, channel.top - 4));
    EXPECT_EQ(slider.Pos(), before);
}

TEST_F(SliderTest, ARightClickTogglesTheMeterOnlyWithItsOption) {
    fw::Scoped<CAudioSlider> slider;
    Make(slider, TBS_VERT | TBS_NOTICKS | TBS_NOTHUMB, RECT{10, 10, 34, 160});
    slider.SetRange(0, 100);
    slider.SetLevelA(20);
    RECT meter = Channel(slider);
    ::InflateRect(&meter, -2, -2);
    const int x = (meter.left + meter.right) / 2;
    auto style = [&] { return ::GetWindowLongA(slider.Handle(), GWL_STYLE) & TBS_ENABLESELRANGE; };
    EXPECT_EQ(BarExtent(*PrintClient(slider.Handle()), true, x, 0, 150).first, -1);

    ::SendMessageA(slider.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, 50));
    ::SendMessageA(slider.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(x, 50));
    EXPECT_NE(style(), 0);
    RECT shown = Channel(slider);  // the channel may change with the style
    ::InflateRect(&shown, -2, -2);
    EXPECT_NE(BarExtent(*PrintClient(slider.Handle()), true, (shown.left + shown.right) / 2, 0, 150).first, -1);
    ::SendMessageA(slider.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, 50));
    EXPECT_EQ(style(), 0);

    slider.SetOptions(CAudioSlider::kSplitMeter);  // no toggle option
    ::SendMessageA(slider.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, 50));
    EXPECT_EQ(style(), 0);
}

TEST_F(SliderTest, WithoutAFaceTheParentsBackgroundShowsAroundTheGroove) {
    host.MakeBackground();
    fw::Scoped<CCoolSliderCtrl> slider, opaque;
    Make(slider, TBS_HORZ | TBS_NOTICKS, RECT{10, 10, 160, 40});
    Make(opaque, TBS_HORZ | TBS_NOTICKS, RECT{10, 50, 160, 80}, 101);
    opaque.SetOpacity(255);
    auto shot = PrintClient(slider.Handle());
    const RECT channel = Channel(slider), thumb = slider.ThumbRect();
    for (POINT p : {POINT{1, 1}, POINT{140, 2}, POINT{100, 29}, POINT{149, channel.top - 1}}) {
        EXPECT_EQ(shot->At(p.x, p.y), SliderHost::Pattern(10 + p.x, 10 + p.y)) << p.x << "," << p.y;
    }
    EXPECT_EQ(shot->At(100, (channel.top + channel.bottom) / 2), slider.Color(clrCtrl));
    EXPECT_EQ(shot->At(thumb.left, (thumb.top + thumb.bottom) / 2), slider.Color(clrFaceLight));
    // An opaque slider shows its own face instead.
    EXPECT_EQ(PrintClient(opaque.Handle())->At(140, 2), opaque.Color(clrFace));
}

// Translucent: the face is blended over the parent's background at the
// opacity; the audio slider never blends.
TEST_F(SliderTest, ATranslucentFaceLetsTheBackgroundThroughExceptOnTheAudioSlider) {
    host.MakeBackground();
    fw::Scoped<CCoolSliderCtrl> slider;
    fw::Scoped<CAudioSlider> audio;
    Make(slider, TBS_HORZ | TBS_NOTICKS, RECT{10, 10, 160, 40});
    Make(audio, TBS_HORZ | TBS_NOTICKS, RECT{10, 50, 160, 80}, 101);
    for (CCoolSliderCtrl* s : {static_cast<CCoolSliderCtrl*>(&slider), static_cast<CCoolSliderCtrl*>(&audio)}) {
        s->SetOpacity(128);
        ::SendMessageA(s->Handle(), WM_COOL_SETSTYLE, 0, COOL_TRANSLUCENT | COOL_AUTOSHADES);
    }
    const POINT p{140, 2};  // beside the groove, away from the thumb
    auto blended = PrintClient(slider.Handle());
    const COLORREF behind = SliderHost::Pattern(10 + p.x, 10 + p.y);
    auto mix = [](BYTE face, BYTE back) { return static_cast<BYTE>((face * 128 + back * 127) / 255); };
    const COLORREF expected = RGB(mix(GetRValue(kFace), GetRValue(behind)), mix(GetGValue(kFace), GetGValue(behind)),
                                  mix(GetBValue(kFace), GetBValue(behind)));
    EXPECT_COLOR_NEAR(blended->At(p.x, p.y), expected, 2);

    EXPECT_EQ(PrintClient(audio.Handle())->At(p.x, p.y), kFace);
    int style = 0;
    ::SendMessageA(audio.Handle(), WM_COOL_GETSTYLE, 0, reinterpret_cast<LPARAM>(&style));
    EXPECT_EQ(style & COOL_TRANSLUCENT, 0);
}

// The border of the extended styles is drawn in the scheme's colours.
TEST_F(SliderTest, TheBorderTakesTheSchemesEdges) {
    fw::Scoped<CCoolSliderCtrl> client, statik;
    client.SetStyle(COOL_AUTOSHADES);
    statik.SetStyle(COOL_AUTOSHADES);
    ASSERT_TRUE(client.CreateControl(TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | TBS_HORZ, RECT{10, 10, 160, 44},
                                     host.Handle(), 100, WS_EX_CLIENTEDGE));
    ASSERT_TRUE(statik.CreateControl(TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | TBS_HORZ, RECT{10, 60, 160, 94},
                                     host.Handle(), 101, WS_EX_STATICEDGE));
    for (HWND h : {client.Handle(), statik.Handle()}) ::RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    auto sunken = ScreenShot(client.Handle());
    const int w = sunken->Width(), h = sunken->Height();
    EXPECT_EQ(sunken->At(0, 0), client.Color(clrFaceShadow));
    EXPECT_EQ(sunken->At(w - 1, h - 1), client.Color(clrFaceLight));
    EXPECT_EQ(sunken->At(1, 1), client.Color(clrFaceLight));
    EXPECT_EQ(sunken->At(w - 2, h - 2), client.Color(clrFaceShadow));
    auto raised = ScreenShot(statik.Handle());
    EXPECT_EQ(raised->At(0, 5), statik.Color(clrFaceLight));
    EXPECT_EQ(raised->At(raised->Width() - 1, 5), statik.Color(clrFaceShadow));
}

// Every paint of every kind and every window's life leaves the counts of GDI
// objects and windows where they were.
// The other two extended styles: a modal frame is raised with a ring of the
// face inside it; a window edge (which the system keeps only with a dialog
// frame) is sunken.
TEST_F(SliderTest, AModalFrameAndAWindowEdgeTakeTheSchemesEdgesToo) {
    struct Case {
        DWORD style, exStyle;
        int outer[2];  // slots: top-left, bottom-right of the outer ring
        int inner;     // the second ring's colour, -1: not checked
    };
    const Case cases[] = {{0, WS_EX_DLGMODALFRAME, {clrFaceLight, clrFaceShadow}, clrFace},
                          {WS_DLGFRAME, WS_EX_WINDOWEDGE, {clrFaceShadow, clrFaceLight}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exStyle);
        fw::Scoped<CCoolSliderCtrl> slider;
        slider.SetStyle(COOL_AUTOSHADES);
        ASSERT_TRUE(slider.CreateControl(TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | TBS_HORZ | c.style,
                                         RECT{10, 10, 160, 44}, host.Handle(), 100, c.exStyle));
        ::RedrawWindow(slider.Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        auto shot = ScreenShot(slider.Handle());
        const int w = shot->Width(), h = shot->Height();
        EXPECT_EQ(shot->At(0, 0), slider.Color(c.outer[0]));
        EXPECT_EQ(shot->At(w - 1, h - 1), slider.Color(c.outer[1]));
        if (c.inner >= 0) {
            EXPECT_EQ(shot->At(1, 1), slider.Color(c.inner));
            EXPECT_EQ(shot->At(w - 2, h - 2), slider.Color(c.inner));
        }
    }
}

TEST_F(SliderTest, PaintsAndLivesLeaveNoObjectsBehind) {
    auto exercise = [this](auto& slider, int round) {
        slider.SetPos(round % 100);
        if constexpr (std::is_same_v<std::decay_t<decltype(slider)>, fw::Scoped<CAudioSlider>>) {
            slider.SetLevelA(round % 100);
            slider.SetOptions(round % 3 == 0 ? CAudioSlider::kSplitMeter : CAudioSlider::kMeterToggle);
        } else {
            slider.SetSelection(round % 50, 50 + round % 50);
        }
        if (round % 10 == 0) ::SendMessageA(slider.Handle(), WM_COOL_SETCOLOR, clrCtrl, RGB(round % 256, 80, 90));
        if (round % 7 == 0) ::SendMessageA(slider.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        if (round % 7 == 3) ::SendMessageA(slider.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(500, 5));
    };
    PixelCanvas canvas(150, 150);
    {
        fw::Scoped<CCoolSliderCtrl> slider;
        fw::Scoped<CAudioSlider> audio;
        Make(slider, TBS_HORZ | TBS_AUTOTICKS | TBS_ENABLESELRANGE, RECT{10, 10, 160, 50});
        Make(audio, TBS_VERT | TBS_AUTOTICKS | TBS_ENABLESELRANGE, RECT{170, 10, 210, 160}, 101);
        audio.SetRange(0, 100);
        // Every layer made once, and the system's own device contexts for
        // painting the windows on screen.
        for (int round = 0; round < 5; ++round) {
            exercise(slider, round);
            exercise(audio, round);
            ::SendMessageA(slider.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()), PRF_CLIENT);
            ::SendMessageA(audio.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()), PRF_CLIENT);
            ::InvalidateRect(audio.Handle(), nullptr, FALSE);
            ::UpdateWindow(audio.Handle());
        }
        const int gdi = fwtest::GdiObjectCount();
        for (int round = 0; round < 1000; ++round) {
            exercise(slider, round);
            exercise(audio, round);
            ::SendMessageA(slider.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()), PRF_CLIENT);
            ::SendMessageA(audio.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()), PRF_CLIENT);
            if (round % 50 == 0) {
                ::InvalidateRect(audio.Handle(), nullptr, FALSE);
                ::UpdateWindow(audio.Handle());
            }
        }
        EXPECT_EQ(fwtest::GdiObjectCount(), gdi);
    }

    auto life = [&](int round) {
        fw::Scoped<CCoolSliderCtrl> slider;
        fw::Scoped<CAudioSlider> audio;
        Make(slider, TBS_HORZ | TBS_AUTOTICKS | TBS_ENABLESELRANGE, RECT{10, 10, 160, 50});
        Make(audio, TBS_VERT | TBS_AUTOTICKS | TBS_ENABLESELRANGE, RECT{170, 10, 210, 160}, 101);
        exercise(slider, round);
        exercise(audio, round);
        ::SendMessageA(slider.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()), PRF_CLIENT);
        ::SendMessageA(audio.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()), PRF_CLIENT);
    };
    life(0);  // what the system makes once for the first trackbars of the process
    const int gdi = fwtest::GdiObjectCount(), windows = fwtest::ThreadWindowCount();
    for (int round = 0; round < 100; ++round) life(round);
    EXPECT_EQ(fwtest::GdiObjectCount(), gdi);
    EXPECT_EQ(fwtest::ThreadWindowCount(), windows);
}

}  // namespace
