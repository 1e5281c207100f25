/*
 * Paints a trackbar in layers and keeps each layer's image between paints: the parent's
 * background, an optional face bitmap carrying the ticks, one groove image per state (normal,
 * hover, focus), a gradient meter image cut to the selection, and a thumb drawn straight onto the
 * buffer. Render reads the position, range and selection from the trackbar's class procedure
 * through Query and compares them with the cached values. Changed values set dirty bits, and the
 * dirty bits decide which layers are drawn again. When only the meter moved, DrawMeterChange
 * repaints just the changed stretch. CAudioSlider reuses the same path, with two levels and a
 * peak-hold mark in place of the selection, and SetLevels paints at once when the slider is shown.
 */
#include "skin/CoolSliderCtrl.h"

#include "framework/DrawBatch.h"
#include "skin/CoolFace.h"
#include "skin/CoolLayer.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// The channel of a vertical slider in window coordinates. The system's
// trackbar reports it lying on its side, Wine's as it stands: a channel is
// always longer along the slider than across it, which tells them apart.
RECT Upright(const RECT& channel, bool vertical) {
    // A horizontal channel, or one already taller than wide, is kept; otherwise x and y swap, e.g.
    // {10,20,110,26} becomes {20,10,26,110}.
    if (!vertical || Height(channel) >= Width(channel)) return channel;
    return RECT{channel.top, channel.left, channel.bottom, channel.right};
}

// start + trunc(scale × offset), in 64 bits on the way.
LONG Along(LONG start, double scale, long long offset) {
    // Truncation is towards zero, so Along(10, 0.5, 7) = 10 + trunc(3.5) = 13, and a negative
    // offset also rounds towards start.
    return start + static_cast<LONG>(std::trunc(scale * static_cast<double>(offset)));
}

}  // namespace

// lastClick_ starts at the creation time and is the reference for SecondClickReset's double-click
// interval.
CCoolSliderCtrl::CCoolSliderCtrl() : lastClick_(::GetTickCount()) {
    SetOpacity(0);  // by default no face of its own: the parent's background shows
    SetHoverMode(HoverMode::Capture);
    SetStatusTextOnHover(false);
}

// Sends the message to the trackbar's class procedure directly, bypassing the window's own
// procedure and so this class's WindowProc. The procedure is looked up once and kept; when none is
// found, the message goes through Send instead.
LRESULT CCoolSliderCtrl::Query(UINT msg, WPARAM w, LPARAM l) {
    if (trackbarProc_ == nullptr) {
        trackbarProc_ = reinterpret_cast<WNDPROC>(::GetClassLongPtrA(Handle(), GCLP_WNDPROC));
        if (trackbarProc_ == nullptr) return Send(msg, w, l);
    }
    return ::CallWindowProcA(trackbarProc_, Handle(), msg, w, l);
}

// For the messages that fill a RECT through lParam; the rectangle stays all zero if the procedure
// leaves it untouched.
RECT CCoolSliderCtrl::QueryRect(UINT msg) {
    RECT r{};
    Query(msg, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

// Releases every cached image and marks every layer dirty, so the next Render rebuilds each one
// from the scheme.
void CCoolSliderCtrl::DropCache() {
    face_.Release();
    for (CCoolBitmap& groove : grooves_) groove.Release();
    meterImage_.Release();
    dirty_ = kDirtyAll;
}

void CCoolSliderCtrl::OnBeforePaint() {
    // Visibility is no part of the look (and the default procedure may run
    // with it briefly removed).
    const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE) & ~WS_VISIBLE;
    const LONG exStyle = ::GetWindowLongA(Handle(), GWL_EXSTYLE);
    // Unchanged styles keep the cached layers. The cached values are also the style that Render
    // and the drawing helpers read during this paint.
    if (style == cachedStyle_ && exStyle == cachedExStyle_) return;
    InvalidateCache();
    cachedStyle_ = style;
    cachedExStyle_ = exStyle;
}

void CCoolSliderCtrl::OnHoverChanged(bool) {
    // Only the groove changes its look with hover; no erase is asked, because Render covers the
    // whole client area itself.
    dirty_ |= kDirtyGroove;
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void CCoolSliderCtrl::OnSchemeMessage(UINT msg) {
    // A new colour invalidates every layer; the other scheme messages leave the dirty bits as they
    // are.
    if (msg == WM_COOL_SETCOLOR) dirty_ = kDirtyAll;
}

// True when the selection's start or end differs from the last paint; the stored values are what
// DrawMeter draws. CAudioSlider defines its own version over its levels.
bool CCoolSliderCtrl::UpdateMeterValues() {
    const int start = static_cast<int>(Query(TBM_GETSELSTART)), end = static_cast<int>(Query(TBM_GETSELEND));
    if (start == selectionStart_ && end == selectionEnd_) return false;
    selectionStart_ = start;
    selectionEnd_ = end;
    return true;
}

void CCoolSliderCtrl::BlitLayer(CCoolDC& dc, CCoolBitmap& layer, int x, int y, int width, int height, int xSrc,
                                int ySrc, int alpha) {
    // An alpha of -1 means an opaque copy, 0 to 255 a constant-alpha blend; an empty size copies
    // nothing.
    if (width <= 0 || height <= 0) return;
    // The groove and meter layers are copied on every meter step: they stay
    // in DCs of their own.
    if (HDC held = layer.Hold()) {
        if (alpha >= 0) {
            dc.AlphaBlend(x, y, width, height, held, xSrc, ySrc, width, height, 0, static_cast<BYTE>(alpha));
        } else {
            ::BitBlt(dc.Handle(), x, y, width, height, held, xSrc, ySrc, SRCCOPY);
        }
        return;
    }
    // One source DC for every copy of the paint: each new DC costs more than
    // the copy of a small layer.
    if (source_ == nullptr) {
        // Render resets source_ at the end of each paint, so this DC lives for a single paint.
        source_ = std::make_unique<CCoolMemoryDC>();
        if (!source_->IsValid()) return;
    }
    CCoolLayerScope from(*source_, layer, CCoolLayerScope::Use::Read);
    if (!from) return;
    if (alpha >= 0) {
        dc.AlphaBlend(x, y, width, height, source_->Handle(), xSrc, ySrc, width, height, 0, static_cast<BYTE>(alpha));
    } else {
        ::BitBlt(dc.Handle(), x, y, width, height, source_->Handle(), xSrc, ySrc, SRCCOPY);
    }
}

bool CCoolSliderCtrl::MeterPartShown(const RECT& part, const RECT& meter, RECT& shown) const {
    // The part is first cut to the meter area; a set meterLimit_ (only during DrawMeterChange)
    // cuts it further, and an empty limit adds no cut.
    if (!::IntersectRect(&shown, &part, &meter)) return false;
    return ::IsRectEmpty(&meterLimit_) || ::IntersectRect(&shown, &shown, &meterLimit_);
}

void CCoolSliderCtrl::CopyMeterPart(CCoolDC& dc, CCoolBitmap& image, const RECT& meter, const RECT& part,
                                    bool blend) {
    RECT visible{};
    if (!MeterPartShown(part, meter, visible)) return;
    // The meter image has the meter area's size, so the source offset is relative to the area:
    // with meter.left 12 and a visible part starting at x 40, the copy reads from x 28.
    BlitLayer(dc, image, visible.left, visible.top, Width(visible), Height(visible), visible.left - meter.left,
              visible.top - meter.top, blend ? meterOpacity_ & 0xFF : -1);
}

void CCoolSliderCtrl::DrawMeter(CCoolDC& dc, CCoolBitmap& image, const RECT& meter, double scale) {
    // Blending needs both the translucent style and a meter opacity other than -1; otherwise the
    // bar is copied opaque.
    const bool blend = Translucent() && meterOpacity_ != -1;
    if (Vertical()) {
        // The bar runs from the selection's start to its end, offset from the range minimum: with
        // range 0..100, scale 1 and selection 20..60, it covers meter.top+20 to meter.top+60.
        const RECT bar{meter.left, Along(meter.top, scale, selectionStart_ - rangeMin_), meter.right,
                       Along(meter.top, scale, selectionEnd_ - rangeMin_)};
        CopyMeterPart(dc, image, meter, bar, blend);
    } else {
        const RECT bar{Along(meter.left, scale, selectionStart_ - rangeMin_), meter.top,
                       Along(meter.left, scale, selectionEnd_ - rangeMin_), meter.bottom};
        CopyMeterPart(dc, image, meter, bar, blend);
    }
}

RECT CCoolSliderCtrl::CorrectedThumb(const RECT& channel) {
    // Only the size of the trackbar's own thumb rectangle is kept; its place is recomputed from
    // cachedPosition_, clamped into the range.
    RECT thumb = QueryRect(TBM_GETTHUMBRECT);
    const long long range = static_cast<long long>(rangeMax_) - rangeMin_;
    // A range without extent keeps the thumb at the start.
    const long long offset = range > 0 ? std::clamp<long long>(cachedPosition_ - static_cast<long long>(rangeMin_), 0, range) : 0;
    if (Vertical()) {
        // Example: channel 200 high, thumb 10 high, so span 190; with range 0..100 and position 50
        // the thumb's top lands at channel.top + 95. A channel no longer than the thumb keeps the
        // reported rectangle.
        const LONG span = Height(channel) - Height(thumb);
        if (span <= 0) return thumb;
        const LONG top = channel.top + static_cast<LONG>(range > 0 ? offset * span / range : 0);
        ::OffsetRect(&thumb, 0, top - thumb.top);
    } else {
        const LONG span = Width(channel) - Width(thumb);
        if (span <= 0) return thumb;
        const LONG left = channel.left + static_cast<LONG>(range > 0 ? offset * span / range : 0);
        ::OffsetRect(&thumb, left - thumb.left, 0);
    }
    return thumb;
}

void CCoolSliderCtrl::DrawTickArea(CCoolDC& dc, const RECT& area, bool vertical) {
    // Ticks are 1-pixel lines across the area. The first and last sit at the area's ends, and the
    // count-2 inner ones come from TBM_GETPTICS.
    const int count = static_cast<int>(Query(TBM_GETNUMTICS));
    if (count <= 0) return;
    const COLORREF bright = Color(clrText), dim = Color(clrTextDim);
    const LONG start = vertical ? area.top : area.left;
    const LONG end = vertical ? area.bottom : area.right;
    const long long range = static_cast<long long>(rangeMax_) - rangeMin_;
    auto tick = [&](LONG at, COLORREF colour) {
        if (vertical) {
            dc.FillSolidRect(area.left, at, Width(area), 1, colour);
        } else {
            dc.FillSolidRect(at, area.top, 1, Height(area), colour);
        }
    };
    // A tick value's place: in proportion to the range, so that any tick
    // frequency lands where the thumb stands at that value.
    auto place = [&](long long value) {
        // Example: area from 0 to 100 and range 0..200 place the tick value 50 at 25. An empty
        // range puts every tick at the start.
        return range > 0 ? Along(start, static_cast<double>(end - start) / static_cast<double>(range), value - rangeMin_)
                         : start;
    };
    const int position = cachedPosition_;
    // Horizontal: the start tick is always bright, the end tick dim until the thumb reaches the
    // maximum. Vertical: the start tick is dim once the thumb has left the minimum, and the end
    // tick is always bright.
    if (!vertical) {
        tick(start, bright);
        if (count < 2 || range <= 0) return;
        tick(end, position < rangeMax_ ? dim : bright);
    } else {
        tick(start, position > rangeMin_ ? dim : bright);
        if (count < 2 || range <= 0) return;
        tick(end, bright);
    }
    if (count < 3) return;
    const DWORD* inner = reinterpret_cast<const DWORD*>(Query(TBM_GETPTICS));
    if (inner == nullptr) return;
    // Horizontal: bright from the minimum up to the thumb; vertical: from the
    // thumb down to the maximum.
    bool reached = false;
    for (int i = 0; i < count - 2; ++i) {
        // The stored DWORDs are read back as signed values, so negative tick values keep their
        // sign.
        const long long value = static_cast<LONG>(inner[i]);
        // Once a tick at or past the position is met, every later tick counts as reached, so the
        // split follows the order in which TBM_GETPTICS lists them.
        if (!reached && value >= position) reached = true;
        const bool isBright = vertical ? reached : !reached;
        tick(place(value), isBright ? bright : dim);
    }
}

void CCoolSliderCtrl::DrawTicks(CCoolDC& dc, const RECT& client, const RECT& channel, const RECT& thumb) {
    // Tick strips are at most 5 pixels wide beside the thumb and stay 4 pixels inside the client
    // edge. Along the slider they span the channel shortened by half a thumb at each end, where
    // the thumb's centre can go.
    const LONG style = cachedStyle_;
    const bool both = (style & TBS_BOTH) != 0, leading = (style & TBS_LEFT) != 0;  // TBS_LEFT == TBS_TOP
    if (Vertical()) {
        const LONG top = channel.top + Height(thumb) / 2, bottom = channel.bottom - Height(thumb) / 2;
        // Example: thumb.left 20 and client.left 0 give a left strip from x 14 to 19.
        const RECT left{std::max(thumb.left - 6, client.left + 4), top, thumb.left - 1, bottom};
        const RECT right{thumb.right + 1, top, std::min(thumb.right + 6, client.right - 4), bottom};
        const bool rightFits = client.right - thumb.right >= 5;
        // TBS_BOTH draws both sides, TBS_LEFT only the leading side, and neither only the trailing
        // side; each side is drawn only when about 5 pixels remain between the thumb and the
        // client edge.
        if (both) {
            if (thumb.left - client.left > 4) DrawTickArea(dc, left, true);
            if (rightFits) DrawTickArea(dc, right, true);
        } else if (leading) {
            if (thumb.left - client.left >= 5) DrawTickArea(dc, left, true);
        } else if (rightFits) {
            DrawTickArea(dc, right, true);
        }
    } else {
        const LONG left = channel.left + Width(thumb) / 2, right = channel.right - Width(thumb) / 2;
        const RECT above{left, std::max(thumb.top - 6, client.top + 4), right, thumb.top - 1};
        const RECT below{left, thumb.bottom + 1, right, std::min(thumb.bottom + 6, client.bottom - 4)};
        const bool belowFits = client.bottom - thumb.bottom >= 5;
        if (both) {
            if (thumb.top - client.top > 4) DrawTickArea(dc, above, false);
            if (belowFits) DrawTickArea(dc, below, false);
        } else if (leading) {
            if (thumb.top - client.top >= 5) DrawTickArea(dc, above, false);
        } else if (belowFits) {
            DrawTickArea(dc, below, false);
        }
    }
}

void CCoolSliderCtrl::DrawGroove(CCoolDC& dc, const RECT& channel, int state) {
    struct Look {
        COLORREF edge, centre;
    };
    const Look looks[3] = {{Color(clrCtrlDark), Color(clrCtrl)},      // normal
                           {Color(clrCtrl), Color(clrCtrlLight)},     // hover
                           {Color(clrCtrl), Color(clrCtrlBright)}};   // focus
    const int width = Width(channel), height = Height(channel);
    // Each state has its own cached image, indexed by the state.
    CCoolBitmap& groove = grooves_[state];
    bool made = false;
    EnsureCoolLayer(groove, dc.Handle(), width, height, [&](CCoolDC& layer) {
        const RECT all{0, 0, width, height};
        CoolFaceLook look = CentredFace(all, looks[state].edge, looks[state].centre);
        look.form = kCoolFaceSimple;
        FillCoolFace(layer, all, *this, look);
        layer.Draw3dRect(all, Color(clrFaceShadow), Color(clrFaceLight));  // recessed
    }, &made);
    // made reports that the image was built during this call; a new image has not yet been copied
    // to the buffer, so the groove is marked dirty.
    if (made) dirty_ |= kDirtyGroove;
}

void CCoolSliderCtrl::DrawThumb(CCoolDC& dc, RECT thumb) {
    const bool disabled = (cachedStyle_ & WS_DISABLED) != 0;
    // Draws rings from the outside in, each one pixel further inside: a raised ring, a
    // control-coloured ring (darker when disabled), and another raised ring.
    dc.Draw3dRect(thumb, Color(clrFaceLight), Color(clrFaceShadow));
    ::InflateRect(&thumb, -1, -1);
    if (disabled) {
        dc.Draw3dRect(thumb, Color(clrCtrl), Color(clrCtrlDark));
    } else {
        dc.Draw3dRect(thumb, Color(clrCtrlBright), Color(clrCtrl));
    }
    ::InflateRect(&thumb, -1, -1);
    dc.Draw3dRect(thumb, Color(clrFaceLight), Color(clrFaceShadow));
    ::InflateRect(&thumb, -1, -1);
    // With a selection range the centre is only outlined, so the meter drawn before the thumb
    // shows through; otherwise the centre is filled with the face colour when any area remains.
    if (cachedStyle_ & TBS_ENABLESELRANGE) {
        dc.Draw3dRect(thumb, Color(clrFaceShadow), Color(clrFaceLight));  // open: the meter shows through
    } else if (thumb.right > thumb.left && thumb.bottom > thumb.top) {
        dc.FillSolidRect(thumb, Color(clrFace));
    }
}

void CCoolSliderCtrl::Render(CCoolDC& dc, const RECT& client) {
    HWND window = Handle();
    const int opacityByte = GetOpacity() & 0xFF;
    const int width = Width(client), height = Height(client);

    const int position = static_cast<int>(Query(TBM_GETPOS));
    // A move of the thumb dirties the face, which it covered, and the ticks, whose colours follow
    // the position.
    if (position != cachedPosition_) {
        cachedPosition_ = position;
        dirty_ |= kDirtyFace | kDirtyTicks;
    }
    const int minimum = static_cast<int>(Query(TBM_GETRANGEMIN)), maximum = static_cast<int>(Query(TBM_GETRANGEMAX));
    if (minimum != rangeMin_ || maximum != rangeMax_) {
        rangeMin_ = minimum;
        rangeMax_ = maximum;
        dirty_ = kDirtyAll;
    }

    // With an opacity of -1 no background is copied. After a copy, a nonzero opacity needs the
    // face composited over it again, while a zero opacity needs the ticks and the groove drawn
    // straight onto it.
    if ((Translucent() || (dirty_ & kDirtyFace)) && GetOpacity() != -1) {
        if (PaintParentBackground(window, dc)) {
            dirty_ |= opacityByte != 0 ? (kDirtyComposite | kDirtyTicks) : (kDirtyTicks | kDirtyGroove);
        } else if (opacityByte == 0 && (dirty_ & kDirtyFace)) {
            // No face and no background to be had: the scheme's face colour,
            // so that nothing of an earlier thumb stays behind.
            dc.FillSolidRect(client, Color(clrFace));
            dirty_ |= kDirtyTicks | kDirtyGroove;
        }
    }

    RECT channel = Upright(QueryRect(TBM_GETCHANNELRECT), Vertical());
    const RECT thumb = CorrectedThumb(channel);

    const bool meter = (cachedStyle_ & TBS_ENABLESELRANGE) != 0;
    // Taken before UpdateMeterValues: true only when nothing but the meter values can differ from
    // the last paint.
    const bool onlyMeterCanChange = dirty_ == 0;
    if (meter && UpdateMeterValues()) dirty_ |= kDirtyGroove | kDirtyMeter;

    // The face layer.
    if (opacityByte != 0) {
        // The face image has the client area's size; a newly created image must be filled, so the
        // face is marked dirty.
        if (face_.IsEmpty() && face_.CreateCompatible(dc.Handle(), width, height)) dirty_ |= kDirtyFace;
        if ((dirty_ & kDirtyFace) && !face_.IsEmpty()) {
            CCoolMemoryDC layerDc;
            CCoolLayerScope into(layerDc, face_);
            if (into) FillCoolFace(layerDc, client, *this, SchemeFace(*this, Color(clrFace), Color(clrFaceLight)));
            dirty_ |= kDirtyComposite;
        }
    }

    // The ticks: onto the face when there is one, else onto the back buffer.
    if (!(cachedStyle_ & TBS_NOTICKS) && (dirty_ & kDirtyTicks)) {
        // Cleared only when ticks are shown; with TBS_NOTICKS the bit stays set until the reset at
        // the end of Render.
        dirty_ &= ~kDirtyTicks;
        if (!face_.IsEmpty() && opacityByte != 0) {
            CCoolMemoryDC layerDc;
            CCoolLayerScope into(layerDc, face_);
            if (into) DrawTicks(layerDc, client, channel, thumb);
            dirty_ |= kDirtyComposite;
        } else {
            DrawTicks(dc, client, channel, thumb);
        }
    }

    if (!face_.IsEmpty() && opacityByte != 0 && (dirty_ & kDirtyComposite)) {
        dirty_ &= ~kDirtyComposite;
        // A partial opacity blends the face only under the translucent style; otherwise the face
        // is copied opaque.
        if (Translucent() && opacityByte != 255) {
            face_.DrawBlended(dc, static_cast<BYTE>(opacityByte), 0, 0);
        } else {
            face_.Draw(dc, 0, 0);
        }
        face_.Park(true);
        // The face covered the groove, so the groove has to be copied again.
        dirty_ |= kDirtyGroove;
    }

    // Each state's image is made when the state is first shown: the first
    // paint then computes one gradient instead of three.
    const int state = focus_ ? kGrooveFocus : IsHovering() ? kGrooveHover : kGrooveNormal;
    const int beforeGroove = dirty_;
    DrawGroove(dc, channel, state);
    // The meter moved and nothing else: the poll's usual frame.
    if (onlyMeterCanChange && beforeGroove == (kDirtyGroove | kDirtyMeter) && dirty_ == beforeGroove &&
        DrawMeterChange(dc, channel, thumb, state)) {
        dirty_ = 0;
        source_.reset();
        return;
    }
    if (dirty_ & kDirtyGroove) {
        BlitLayer(dc, grooves_[state], channel.left, channel.top, Width(channel), Height(channel), 0, 0, -1);
        // The groove covers the meter, so the meter has to be drawn again.
        dirty_ = (dirty_ & ~kDirtyGroove) | kDirtyMeter;
    }

    if (meter) {
        const RECT area = MeterArea(channel);
        const int meterWidth = Width(area), meterHeight = Height(area);
        if (meterWidth > 0 && meterHeight > 0) {
            if (meterImage_.IsEmpty() && meterImage_.CreateCompatible(dc.Handle(), meterWidth, meterHeight)) {
                dirty_ |= kDirtyMeterImage;
            }
            if ((dirty_ & kDirtyMeterImage) && !meterImage_.IsEmpty()) {
                CCoolMemoryDC layerDc;
                CCoolLayerScope into(layerDc, meterImage_);
                if (into) {
                    const bool vertical = Vertical();
                    // The gradient runs from low to high along the slider: horizontally from low
                    // at the left to high at the right, vertically from high at the top to low at
                    // the bottom.
                    TRIVERTEX v[2] = {
                        CCoolDC::Vertex(0, 0, vertical ? Color(clrMeterHigh) : Color(clrMeterLow)),
                        CCoolDC::Vertex(meterWidth, meterHeight, vertical ? Color(clrMeterLow) : Color(clrMeterHigh))};
                    GRADIENT_RECT mesh{0, 1};
                    layerDc.GradientFill(v, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
                }
                dirty_ &= ~kDirtyMeterImage;
            }
            if (dirty_ & kDirtyMeter) {
                if (!meterImage_.IsEmpty()) DrawMeter(dc, meterImage_, area, MeterScale(area));
                dirty_ &= ~kDirtyMeter;
            }
        }
    }

    if (!(cachedStyle_ & TBS_NOTHUMB)) DrawThumb(dc, thumb);
    // Every dirty bit is cleared and the paint's source DC is released, whichever branches ran.
    dirty_ = 0;
    source_.reset();
}

RECT CCoolSliderCtrl::MeterArea(RECT channel) const {
    ::InflateRect(&channel, -2, -2);
    return channel;
}

double CCoolSliderCtrl::MeterScale(const RECT& area) const {
    const long long range = static_cast<long long>(rangeMax_) - rangeMin_;
    const double length = Vertical() ? Height(area) : Width(area);
    // Pixels per range unit: a width of 96 over the range 0..48 gives 2.0. An empty or inverted
    // range gives 0, which puts every bar edge at the start.
    return range > 0 ? length / static_cast<double>(range) : 0.0;
}

bool CCoolSliderCtrl::DrawMeterChange(CCoolDC& dc, const RECT& channel, const RECT& thumb, int state) {
    const RECT area = MeterArea(channel);
    // False sends Render on to the full draw: images are missing, the area is empty, or
    // ChangedMeterSpan cannot name the change.
    if (meterImage_.IsEmpty() || grooves_[state].IsEmpty() || Width(area) <= 0 || Height(area) <= 0) return false;
    const double scale = MeterScale(area);
    RECT span{};
    if (!ChangedMeterSpan(area, scale, span)) return false;
    RECT changed{};
    if (!::IntersectRect(&changed, &span, &area)) {
        // The change lies outside the meter area: nothing is redrawn, and an empty area goes to
        // LimitPresentedArea.
        LimitPresentedArea(RECT{});
        return true;
    }
    // Across the whole groove, along the changed stretch of the meter.
    if (Vertical()) {
        changed.left = channel.left;
        changed.right = channel.right;
    } else {
        changed.top = channel.top;
        changed.bottom = channel.bottom;
    }
    // The groove's stretch, then the meter's parts inside it, drawn to the
    // stretch rather than clipped: Wine's X11 driver makes SaveDC and
    // RestoreDC dearer than the drawing.
    BlitLayer(dc, grooves_[state], changed.left, changed.top, Width(changed), Height(changed),
              changed.left - channel.left, changed.top - channel.top, -1);
    // Set only for the call below, so that DrawMeter's parts are cut to the redrawn stretch; it is
    // emptied again straight after.
    meterLimit_ = changed;
    DrawMeter(dc, meterImage_, area, scale);
    meterLimit_ = RECT{};
    RECT presented = changed;
    RECT overlap{};
    // The groove copy may have covered part of the thumb, so the thumb is drawn again and added to
    // the presented area.
    if (!(cachedStyle_ & TBS_NOTHUMB) && ::IntersectRect(&overlap, &changed, &thumb)) {
        DrawThumb(dc, thumb);
        ::UnionRect(&presented, &changed, &thumb);
    }
    LimitPresentedArea(presented);
    return true;
}

void CCoolSliderCtrl::DrawBorder() {
    const LONG exStyle = ::GetWindowLongA(Handle(), GWL_EXSTYLE);
    // Draws in the whole window's DC, over the non-client edge, one ring per pixel from the
    // outside in.
    CCoolWindowDC dc(Handle(), fw::WindowDC::Area::Whole);
    if (!dc.IsValid()) return;
    RECT r = WindowRect();
    ::OffsetRect(&r, -r.left, -r.top);
    auto frame = [&](COLORREF topLeft, COLORREF bottomRight) {
        dc.Draw3dRect(r, topLeft, bottomRight);
        ::InflateRect(&r, -1, -1);
    };
    // Order of the rings: the client edge takes two (sunken), the static edge one, the modal frame
    // two, and the window edge one.
    if (exStyle & WS_EX_CLIENTEDGE) {
        frame(Color(clrFaceShadow), Color(clrFaceLight));
        frame(Color(clrFaceLight), Color(clrFaceShadow));
    }
    if (exStyle & WS_EX_STATICEDGE) frame(Color(clrFaceLight), Color(clrFaceShadow));
    if (exStyle & WS_EX_DLGMODALFRAME) {
        frame(Color(clrFaceLight), Color(clrFaceShadow));
        frame(Color(clrFace), Color(clrFace));
    }
    if (exStyle & WS_EX_WINDOWEDGE) frame(Color(clrFaceShadow), Color(clrFaceLight));
}

bool CCoolSliderCtrl::SecondClickReset() {
    if (!resetOnSecondClick_) return false;
    const DWORD now = ::GetTickCount();
    // The unsigned subtraction keeps the interval right across a wrap of the tick count. The time
    // is renewed on every click, so a third quick click counts as a second one again.
    const bool second = now - lastClick_ < ::GetDoubleClickTime();
    lastClick_ = now;
    if (!second) return false;
    // Moves the slider to defaultPosition_ and tells the parent as if a drag had ended there; true
    // keeps the click from reaching the trackbar.
    SetPos(defaultPosition_, true);
    // As the trackbar reports a finished drag: the code, and the position in the high word.
    const WPARAM scroll = MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(defaultPosition_));
    const bool vertical = (::GetWindowLongA(Handle(), GWL_STYLE) & TBS_VERT) != 0;
    ::SendMessageA(Parent(), vertical ? WM_VSCROLL : WM_HSCROLL, scroll, reinterpret_cast<LPARAM>(Handle()));
    return true;
}

LRESULT CCoolSliderCtrl::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    constexpr LONG kBorders = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    switch (msg) {
    case WM_NCPAINT:
        // With any of these edges the border is drawn here and the default non-client painting is
        // skipped; without them it runs as usual.
        if (::GetWindowLongA(Handle(), GWL_EXSTYLE) & kBorders) {
            DrawBorder();
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // Hover ends and the groove is redrawn in the focus look.
        dirty_ |= kDirtyGroove;
        EndHover();
        focus_ = true;
        ::InvalidateRect(Handle(), nullptr, FALSE);
        break;
    case WM_KILLFOCUS: {
        dirty_ |= kDirtyGroove;
        EndHover();
        focus_ = false;
        ::InvalidateRect(Handle(), nullptr, FALSE);
        const LRESULT result = CCoolWindow<fw::Trackbar>::WindowProc(msg, w, l);
        // The default handling runs first; any mouse capture still held is then released.
        if (::GetCapture() == Handle()) ::ReleaseCapture();
        return result;
    }
    case WM_LBUTTONDOWN:
        if (SecondClickReset()) return 0;
        break;
    default:
        break;
    }
    return CCoolWindow<fw::Trackbar>::WindowProc(msg, w, l);
}

// The audio slider.

void CAudioSlider::SetLevels(int levelA, int levelB) {
    // The levels are stored even without a window, and the next paint draws them.
    levelA_ = levelA;
    levelB_ = levelB;
    HWND window = Handle();
    if (window == nullptr) return;
    // Nothing shows: the next paint does it. A paint still pending elsewhere
    // in the window is not asked about (under Wine that question costs as much
    // as the whole meter): drawing now is right, and the pending paint redraws
    // the same state.
    if (!fw::ShownWithParents(window)) {
        ::InvalidateRect(window, nullptr, FALSE);
        return;
    }
    // Inside a fw::DrawBatch (the owner's poll of many meters) through the
    // DC of its window, else through the slider's own.
    fw::ChildDC dc(window);
    // A null DC draws nothing now.
    if (dc.Get() != nullptr) PaintThrough(dc.Get(), nullptr, true);
}

void CAudioSlider::OnBeforePaint() {
    // Never blended: its face and meter are always opaque.
    if (HasStyle(COOL_TRANSLUCENT)) SetStyle(Style() & ~COOL_TRANSLUCENT);
    CCoolSliderCtrl::OnBeforePaint();
}

bool CAudioSlider::UpdateMeterValues() {
    // Unchanged levels, hold and options give no meter change.
    if (levelA_ == cachedLevelA_ && levelB_ == cachedLevelB_ && peakHold_ == cachedPeakHold_ &&
        options_ == cachedOptions_) {
        return false;
    }
    // shown* keeps what is on screen and cached* what is to be drawn. A change of options makes
    // shownKnown_ false, so ChangedMeterSpan declines and the full draw runs.
    shownKnown_ = options_ == cachedOptions_;
    shownLevelA_ = cachedLevelA_;
    shownLevelB_ = cachedLevelB_;
    shownPeakHold_ = cachedPeakHold_;
    cachedLevelA_ = levelA_;
    cachedLevelB_ = levelB_;
    cachedPeakHold_ = peakHold_;
    cachedOptions_ = options_;
    return true;
}

bool CAudioSlider::ChangedMeterSpan(const RECT& meter, double scale, RECT& span) const {
    // Without a known earlier state there is no span, and the caller falls back to the full draw.
    if (!shownKnown_) return false;
    const bool vertical = Vertical();
    const LONG start = vertical ? meter.top : meter.left;
    // The bars' edges as DrawMeter places them: the split bars without the
    // minimum's offset, the single bar and the hold mark with it.
    const long long minimum = CachedMin();
    const long long barOffset = (options_ & kSplitMeter) ? 0 : minimum;
    LONG low = LONG_MAX, high = LONG_MIN;
    auto take = [&](long long offset, LONG extent) {
        const LONG at = Along(start, scale, offset);
        low = std::min(low, at);
        high = std::max(high, at + extent);
    };
    if (shownLevelA_ != cachedLevelA_) {
        // The span takes in both the old and the new edge of each changed bar. Example
        // (horizontal, not split, minimum 0, start 10, scale 2): level A going from 20 to 25 takes
        // 50 and 60, so the span runs from x 49 to 61.
        take(shownLevelA_ - barOffset, 0);
        take(cachedLevelA_ - barOffset, 0);
    }
    if (shownLevelB_ != cachedLevelB_) {
        take(shownLevelB_ - barOffset, 0);
        take(cachedLevelB_ - barOffset, 0);
    }
    if ((options_ & kHoldMark) && shownPeakHold_ != cachedPeakHold_) {
        // The hold mark is one pixel wide, so its extent is 1.
        take(shownPeakHold_ - minimum, 1);
        take(cachedPeakHold_ - minimum, 1);
    }
    // Nothing moved: an empty span with true, which DrawMeterChange treats as a change outside the
    // meter.
    if (low > high) {
        span = RECT{};
        return true;
    }
    // A pixel of margin on each side for the rounding of the edges.
    span = vertical ? RECT{meter.left, low - 1, meter.right, high + 1} : RECT{low - 1, meter.top, high + 1, meter.bottom};
    return true;
}

void CAudioSlider::DrawMeter(CCoolDC& dc, CCoolBitmap& image, const RECT& meter, double scale) {
    const bool vertical = Vertical();
    const int minimum = CachedMin(), maximum = CachedMax();
    if (options_ & kSplitMeter) {
        // Two bars side by side (vertical) or one above the other
        // (horizontal), each from its level to the maximum end.
        if (vertical) {
            // Split vertically: two half-width bars with a one-pixel gap between them, each
            // running from its level to the maximum's place.
            const LONG half = Width(meter) / 2;
            const LONG end = Along(meter.top, scale, maximum);
            CopyMeterPart(dc, image, meter, RECT{meter.left, Along(meter.top, scale, cachedLevelA_), meter.right - half - 1, end}, false);
            CopyMeterPart(dc, image, meter, RECT{meter.right - half, Along(meter.top, scale, cachedLevelB_), meter.right, end}, false);
        } else {
            const LONG half = Height(meter) / 2;
            const LONG end = Along(meter.left, scale, maximum);
            CopyMeterPart(dc, image, meter, RECT{Along(meter.left, scale, cachedLevelA_), meter.top, end, meter.bottom - half - 1}, false);
            CopyMeterPart(dc, image, meter, RECT{Along(meter.left, scale, cachedLevelB_), meter.bottom - half, end, meter.bottom}, false);
        }
    } else if (vertical) {
        // Not split: one bar between level A and level B, both offset from the minimum.
        CopyMeterPart(dc, image, meter,
                      RECT{meter.left, Along(meter.top, scale, cachedLevelA_ - static_cast<long long>(minimum)), meter.right,
                           Along(meter.top, scale, cachedLevelB_ - static_cast<long long>(minimum))},
                      false);
    } else {
        CopyMeterPart(dc, image, meter,
                      RECT{Along(meter.left, scale, cachedLevelA_ - static_cast<long long>(minimum)), meter.top,
                           Along(meter.left, scale, cachedLevelB_ - static_cast<long long>(minimum)), meter.bottom},
                      false);
    }
    if (options_ & kHoldMark) {
        const long long offset = cachedPeakHold_ - static_cast<long long>(minimum);
        // The mark is one pixel thick across the meter, in the high meter colour, and is cut like
        // the bars.
        RECT mark = vertical ? RECT{meter.left, Along(meter.top, scale, offset), meter.right, 0}
                             : RECT{Along(meter.left, scale, offset), meter.top, 0, meter.bottom};
        if (vertical) mark.bottom = mark.top + 1; else mark.right = mark.left + 1;
        RECT visible{};
        if (MeterPartShown(mark, meter, visible)) dc.FillSolidRect(visible, Color(clrMeterHigh));
    }
}

void CAudioSlider::MoveToClick(LPARAM position) {
    const bool vertical = (::GetWindowLongA(Handle(), GWL_STYLE) & TBS_VERT) != 0;
    const RECT channel = Upright(ChannelRect(), vertical);
    const RECT thumb = ThumbRect();
    const POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    // A click on the thumb is left to the trackbar's own drag; a click outside the channel along
    // the slider is ignored.
    if (::PtInRect(&thumb, at)) return;
    // Along the slider: the channel's start and end, and the click.
    const LONG start = vertical ? channel.top : channel.left, end = vertical ? channel.bottom : channel.right;
    const LONG along = vertical ? at.y : at.x;
    if (along < start || along > end) return;
    const LONG half = (vertical ? Height(thumb) : Width(thumb)) / 2;
    const LONG span = end - half - start;
    if (span <= 0) return;
    const long long range = static_cast<long long>(fw::Trackbar::RangeMax()) - fw::Trackbar::RangeMin();
    // Example: channel 0..200 with a 10-pixel thumb gives span 195; with range 0..100 a click at
    // 97 gives trunc(100 × 97 / 195) = 49.
    const long long moved = static_cast<long long>(std::trunc(static_cast<double>(range) * (along - start) / span));
    SetPos(static_cast<int>(fw::Trackbar::RangeMin() + moved), true);
}

LRESULT CAudioSlider::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_RBUTTONDOWN:
        // A right click shows or hides the meter by toggling the selection-range style; the click
        // still goes on to the base handling.
        if (options_ & kMeterToggle) {
            const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE);
            ::SetWindowLongA(Handle(), GWL_STYLE, style ^ TBS_ENABLESELRANGE);
            ::InvalidateRect(Handle(), nullptr, FALSE);
        }
        break;
    case WM_LBUTTONDOWN:
        // After the move, the click still goes on to the base handling (the second-click reset and
        // the trackbar).
        MoveToClick(l);
        break;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX: {
        // However the range is set: both levels go to the maximum, so the
        // meter starts empty and no bar of the old range stays.
        const LRESULT result = CCoolSliderCtrl::WindowProc(msg, w, l);
        levelA_ = levelB_ = fw::Trackbar::RangeMax();
        return result;
    }
    default:
        break;
    }
    return CCoolSliderCtrl::WindowProc(msg, w, l);
}
