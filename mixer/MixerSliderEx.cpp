/*
 * Shows one mixer volume control as a Static-class container that holds one or two trackbar
 * children, with an optional meter control drawn on them. Init copies the line's and control's
 * descriptions, registers the slider as a listener with the mixer, and lays out the children. A
 * mono line gets one vertical slider. A stereo line gets two side-by-side vertical sliders for the
 * separate channels, or one vertical volume slider with a horizontal balance slider under it.
 * Mixer notifications arrive in OnMixerChange, which calls Update or UpdateMeter; the user's
 * scroll messages go back to the device through WriteVolume and WriteBalance. Registrations are
 * removed on WM_DESTROY and again in the destructor.
 */
#include "mixer/MixerSliderEx.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mixer/MixerBase.h"
#include "skin/CoolScheme.h"

CMixerSliderEx::CMixerSliderEx() = default;

CMixerSliderEx::CMixerSliderEx(CMixerBase* mixer, DWORD lineId, DWORD controlId, DWORD meterControlId,
                               bool separateChannels)
    : CMixerLink(mixer, lineId, controlId), separate_(separateChannels) {
    // Only the meter's id is stored here; Init registers it.
    if (meterControlId != 0) AttachMeter(meterControlId);
}

CMixerSliderEx::~CMixerSliderEx() {
    // Normally the window's destruction has unregistered already; a slider
    // whose window outlives it must not stay in the mixer's lists.
    Unregister();
}

bool CMixerSliderEx::Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id, DWORD exStyle) {
    // WS_CLIPCHILDREN keeps the container's own drawing off its trackbar children.
    return CreateControl("Static", text, style | WS_CLIPCHILDREN, rect, parent, id, exStyle);
}

// Removes only what the flags record and then clears them, so the destructor after WM_DESTROY
// removes nothing twice. Without a mixer the flags are left as they are.
void CMixerSliderEx::Unregister() {
    if (mixer_ == nullptr) return;
    if (registered_) mixer_->RemoveListener(controlId_, this);
    if (meterRegistered_) mixer_->RemoveListener(meterId_, this);
    registered_ = false;
    meterRegistered_ = false;
}

void CMixerSliderEx::AttachMeter(DWORD meterControlId) {
    // Any earlier meter is dropped first; the new one is registered later by Init or PollMeter.
    DetachMeter();
    meterAttached_ = true;
    meterId_ = meterControlId;
}

void CMixerSliderEx::DetachMeter() {
    if (meterAttached_ && meterRegistered_ && mixer_ != nullptr) mixer_->RemoveListener(meterId_, this);
    meterRegistered_ = false;
    meterAttached_ = false;
    meterId_ = 0;
}

void CMixerSliderEx::PollMeter(bool on) {
    // The paused state is recorded even without a meter, so a later Init honours it. The flag
    // takes AddListener's result, so a registration that fails is tried again on the next call
    // that turns polling on.
    meterPaused_ = !on;
    if (!meterAttached_ || mixer_ == nullptr) return;
    if (on && !meterRegistered_) {
        meterRegistered_ = mixer_->AddListener(meterId_, this);
    } else if (!on && meterRegistered_) {
        mixer_->RemoveListener(meterId_, this);
        meterRegistered_ = false;
    }
}

namespace {
BOOL CALLBACK PollChildMeter(HWND child, LPARAM on) {
    if (auto* slider = dynamic_cast<CMixerSliderEx*>(fw::Window::FromHandle(child))) slider->PollMeter(on != 0);
    return TRUE;
}
}  // namespace

// EnumChildWindows also visits grandchildren. Children that are not CMixerSliderEx are skipped by
// the dynamic_cast.
void PollPageMeters(HWND page, bool seen) {
    if (page == nullptr) return;
    ::EnumChildWindows(page, PollChildMeter, seen ? 1 : 0);
}

bool CMixerSliderEx::Attach(CMixerBase* mixer, DWORD lineId, DWORD controlId) {
    // The old control's registration is removed while mixer_ still points to the old mixer. The
    // meter is detached completely and must be attached again.
    if (mixer_ != nullptr) {
        if (registered_) mixer_->RemoveListener(controlId_, this);
        registered_ = false;
    }
    DetachMeter();
    mixer_ = mixer;
    lineId_ = lineId;
    controlId_ = controlId;
    return Init();
}

bool CMixerSliderEx::OnCreate(CREATESTRUCTA& create) {
    if (!CCoolStatic::OnCreate(create)) return false;
    // Builds the child sliders only if Attach has not already built them.
    if (main_ == nullptr || !main_->IsWindow()) Init();
    return true;
}

bool CMixerSliderEx::EnsureSlider(std::unique_ptr<Slider>& slider, UINT id, DWORD style, const RECT& rect) {
    // A live slider is kept. Otherwise a new one is created as a child of this window, so Handle()
    // must already exist.
    if (slider != nullptr && slider->IsWindow()) return true;
    slider = std::make_unique<Slider>();
    return slider->CreateControl(TRACKBAR_CLASSA, "", style, rect, Handle(), id);
}

void CMixerSliderEx::Place(Slider& slider, const RECT& rect) const {
    ::MoveWindow(slider.Handle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

bool CMixerSliderEx::Init() {
    if (mixer_ == nullptr) return false;
    MixerLineRecord* line = nullptr;
    MixerControlRecord* control = nullptr;
    if (!mixer_->LookupLine(lineId_, line) || !mixer_->LookupControl(controlId_, control)) return false;
    line_ = line->line;
    control_ = control->control;
    // Init may run again for the same control: one registration only.
    if (registered_) mixer_->RemoveListener(controlId_, this);
    registered_ = mixer_->AddListener(controlId_, this);

    if (meterAttached_) {
        MixerControlRecord* meter = nullptr;
        if (!mixer_->LookupControl(meterId_, meter)) {
            DetachMeter();
        } else {
            meter_ = meter->control;
            if (meterRegistered_) mixer_->RemoveListener(meterId_, this);
            meterRegistered_ = !meterPaused_ && mixer_->AddListener(meterId_, this);
        }
    }
    if (Handle() == nullptr) return false;

    const RECT client = ClientRect();
    const int height = client.bottom - client.top;
    const int width = client.right - client.left;
    const int steps = static_cast<int>(control_.Metrics.cSteps);
    // One page is about a twelfth of the slider's height. For example, a height of 240 gives
    // perTwelve = 20, and 100 steps then give a page size of 5. With no more steps than perTwelve,
    // the page size stays 1.
    const int perTwelve = height / 12;
    int pageSize = 1;
    if (steps > perTwelve) pageSize = steps / std::max(perTwelve, 1);

    // The applet keeps its sliders two pixels off the edges.
    const int margin = variant_ == Variant::Applet ? 2 : 1;
    // The balance slider is 20 pixels high under the volume slider.
    const int volumeBottom = client.bottom - (variant_ == Variant::Applet ? 24 : 22);
    // With the joint layout, the volume slider ends 22 pixels (24 for the applet) above the
    // bottom, and the balance slider starts 21 (22) above it.
    const int balanceTop = client.bottom - (variant_ == Variant::Applet ? 22 : 21);
    const RECT full{client.left, client.top + margin, client.right, client.bottom - margin};
    const bool stereo = Stereo();
    RECT mainRect = full;
    RECT secondRect{};
    DWORD secondStyle = kVerticalStyle;
    if (stereo && separate_) {
        mainRect.right = client.left + width / 2;
        secondRect = RECT{client.left + width / 2, full.top, client.right, full.bottom};
    } else if (stereo) {
        mainRect.bottom = volumeBottom;
        secondRect = RECT{client.left, balanceTop, client.right, client.bottom - margin};
        secondStyle = kBalanceStyle;
    }
    // A slider made now is made where it belongs; an earlier one is moved.
    const bool hadMain = main_ != nullptr && main_->IsWindow();
    if (!EnsureSlider(main_, kMainSliderId, kVerticalStyle, mainRect)) return false;
    if (hadMain) Place(*main_, mainRect);
    main_->SetRange(0, steps - 1);
    if (stereo) {
        const bool hadSecond = second_ != nullptr && second_->IsWindow();
        if (!EnsureSlider(second_, kSecondSliderId, secondStyle, secondRect)) return false;
        if (hadSecond) Place(*second_, secondRect);
        second_->Enable(true);
        if (separate_) {
            second_->SetRange(0, steps - 1);
        } else {
            // The balance range is centred on 0. For example, 100 steps give -99..99, and a
            // positive position makes the left channel quieter (see ApplyBalance).
            second_->SetRange(1 - steps, steps - 1);
        }
    } else if (second_ != nullptr && second_->IsWindow()) {
        // Left over from a stereo binding: out of the way.
        second_->Enable(false);
        second_->Show(SW_HIDE);
    }

    // The meter: one slider position per pixel on the sliders that show it.
    auto setMeterStyle = [&](Slider& slider, bool on) {
        const LONG style = ::GetWindowLongA(slider.Handle(), GWL_STYLE);
        const LONG wanted = on ? (style | TBS_ENABLESELRANGE) : (style & ~TBS_ENABLESELRANGE);
        if (wanted != style) ::SetWindowLongA(slider.Handle(), GWL_STYLE, wanted);
    };
    // Only the second slider of the separate layout shows a meter; the horizontal balance slider
    // never gets a selection range.
    const bool secondShowsMeter = stereo && separate_;
    setMeterStyle(*main_, meterAttached_);
    if (secondShowsMeter) setMeterStyle(*second_, meterAttached_);
    rangeMin_ = 0;
    rangeMax_ = steps - 1;
    // With a meter, the range becomes the pixel height, so each meter level is one pixel. For
    // example, a height of 240 gives 0..239 and a page size of 240 / 20 = 12.
    if (meterAttached_) {
        main_->SetRange(0, height - 1);
        rangeMax_ = height - 1;
        if (secondShowsMeter) second_->SetRange(0, height - 1);
        if (perTwelve > 0) pageSize = height / perTwelve;
    }
    auto setOption = [](Slider& slider, DWORD option, bool on) {
        slider.SetOptions(on ? (slider.Options() | option) : (slider.Options() & ~option));
    };
    // The main slider shows both channels' meters only when the second slider cannot show the
    // right one.
    setOption(*main_, CAudioSlider::kSplitMeter, stereo && !separate_);
    setOption(*main_, CAudioSlider::kMeterToggle, meterAttached_);
    if (stereo) {
        setOption(*second_, CAudioSlider::kSplitMeter, false);
        setOption(*second_, CAudioSlider::kMeterToggle, meterAttached_);
    }
    main_->SetPageSize(pageSize);
    if (stereo) {
        second_->SetPageSize(pageSize);
        second_->Show(SW_SHOW);
    }

    // Update places the sliders at the device's current values, and ResetPositionsAndEnable then
    // keeps those positions as the defaults that a second click returns to.
    Update(true);
    ResetPositionsAndEnable();
    return true;
}

void CMixerSliderEx::ResetPositionsAndEnable() {
    for (Slider* slider : {main_.get(), second_.get()}) {
        if (slider == nullptr || !slider->IsWindow()) continue;
        slider->SetDefaultPosition(slider->Pos());
        slider->SetResetOnSecondClick(true);
    }
    // The container is enabled from the control's kDisabledFlag, and WM_ENABLE passes this on to
    // the sliders.
    if (Handle() != nullptr) Enable((control_.fdwControl & kDisabledFlag) == 0);
}

bool CMixerSliderEx::Update(bool fromDevice) {
    // When the change does not come from the device, nothing is read and the call returns true.
    // Equal bounds give no span to map, so the call returns false.
    if (!fromDevice || mixer_ == nullptr) return true;
    if (control_.Bounds.dwMaximum == control_.Bounds.dwMinimum) return false;
    if (main_ == nullptr || !main_->IsWindow()) return false;
    const DWORD span = Span();
    auto setIfDifferent = [](Slider& slider, int position) {
        if (slider.Pos() != position) slider.SetPos(position, true);
    };
    // The position of a value on a slider of range maximum `range`; false
    // when the slider has more positions than the control has values.
    auto positionOf = [span](DWORD value, int range, int& position) {
        // The top of a vertical trackbar is position 0, so the largest value maps to 0. For
        // example, a span of 65535 on a range of 99 gives 661 per position, and the value 32768
        // gives 99 - 49 = 50.
        const DWORD perPosition = span / static_cast<DWORD>(range);
        if (perPosition != 0) {
            position = range - static_cast<int>(value / perPosition);
        } else {
            // More positions than values: the nearest position of the value.
            const unsigned long long scaled = (static_cast<unsigned long long>(value) * static_cast<unsigned>(range) +
                                               span / 2) / span;
            position = range - static_cast<int>(std::min<unsigned long long>(scaled, static_cast<unsigned>(range)));
        }
        return true;
    };

    const int range = main_->RangeMax();
    if (!Stereo()) {
        DWORD value = 0;
        if (!mixer_->GetValue(controlId_, value)) return false;
        int position = 0;
        if (range <= 0 || !positionOf(value, range, position)) return false;
        setIfDifferent(*main_, position);
        return true;
    }
    if (second_ == nullptr || !second_->IsWindow()) return false;
    DWORD left = 0, right = 0;
    if (!mixer_->GetValue(controlId_, left, right)) return false;
    const int secondRange = second_->RangeMax();
    if (range <= 0 || secondRange <= 0) return false;
    if (separate_) {
        int leftPosition = 0, rightPosition = 0;
        if (!positionOf(left, range, leftPosition) || !positionOf(right, secondRange, rightPosition)) return false;
        setIfDifferent(*main_, leftPosition);
        setIfDifferent(*second_, rightPosition);
        return true;
    }
    int position = 0;
    // The volume slider shows the louder channel. For example, left 30000 and right 60000 give a
    // balance of 1 - 0.5 = 0.5, which is position 49 on -99..99.
    if (!positionOf(std::max(left, right), range, position)) return false;
    setIfDifferent(*main_, position);
    if (left == 0 && right == 0) return true;  // no balance to show: it stays
    const double balance = left < right ? 1.0 - static_cast<double>(left) / right
                                        : static_cast<double>(right) / left - 1.0;
    setIfDifferent(*second_, static_cast<int>(std::trunc(secondRange * balance)));
    return true;
}

// Works the inverse of Update's balance mapping and rounds by adding 0.5. For example, a volume of
// 60000 at position 49 of 99 gives left = trunc((50/99) * 60000 + 0.5) = 30303 and right = 60000.
// The caller must make sure second_ exists.
void CMixerSliderEx::ApplyBalance(DWORD volume, int position, DWORD& left, DWORD& right) const {
    const int maximum = second_->RangeMax();
    const double x = maximum != 0 ? static_cast<double>(position) / maximum : 0.0;
    if (x >= 0) {
        left = static_cast<DWORD>(std::trunc((1 - x) * volume + 0.5));
        right = volume;
    } else {
        left = volume;
        right = static_cast<DWORD>(std::trunc((1 + x) * volume + 0.5));
    }
}

namespace {

// The value of `position` on a slider of maximum `range` (top = span), in 64
// bits: dividing the span first gives 0 per position when the slider has more
// positions than the control has values.
DWORD ValueAt(DWORD span, DWORD range, DWORD position) {
    // Position 0 gives the whole span and position `range` gives 0. For example, span 65535, range
    // 99 and position 50 give 65535 * 49 / 99 = 32436. `range` must not be 0.
    return static_cast<DWORD>(static_cast<unsigned long long>(span) * (range - position) / range);
}

}  // namespace

void CMixerSliderEx::WriteVolume() {
    if (mixer_ == nullptr || main_ == nullptr) return;
    // Unsigned 32-bit throughout, as the device's values are.
    const DWORD span = Span();
    const DWORD range = static_cast<DWORD>(main_->RangeMax());
    const DWORD position = static_cast<DWORD>(main_->Pos());
    // Checking for 0 here also keeps ValueAt from dividing by zero.
    if (range == 0) return;  // a one-position slider has nothing to say
    if (!Stereo()) {
        mixer_->SetValue(controlId_, ValueAt(span, range, position));
        return;
    }
    if (second_ == nullptr) return;
    if (separate_) {
        const DWORD secondRange = static_cast<DWORD>(second_->RangeMax());
        if (secondRange == 0) return;
        const DWORD left = ValueAt(span, range, position);
        const DWORD right = ValueAt(span, secondRange, static_cast<DWORD>(second_->Pos()));
        mixer_->SetValue(controlId_, left, right);
        return;
    }
    // In the joint layout, the main slider sets the overall level and the balance slider's
    // position divides it between the channels.
    const DWORD volume = ValueAt(span, range, position);
    DWORD left = 0, right = 0;
    ApplyBalance(volume, second_->Pos(), left, right);
    mixer_->SetValue(controlId_, left, right);
}

void CMixerSliderEx::WriteBalance() {
    if (mixer_ == nullptr || second_ == nullptr) return;
    DWORD left = 0, right = 0;
    if (!mixer_->GetValue(controlId_, left, right)) return;
    // The device's louder channel is taken as the volume and the new balance is applied to it, so
    // moving the balance slider keeps the overall level.
    const DWORD volume = std::max(left, right);
    ApplyBalance(volume, second_->Pos(), left, right);
    mixer_->SetValue(controlId_, left, right);
}

void CMixerSliderEx::OnMixerChange(DWORD controlId, bool descriptionChanged) {
    // Value changes count only for this slider's control and only while it is registered. A
    // description change also copies the control's description again and resets the defaults and
    // the enabled state. Changes to the meter's id go to UpdateMeter.
    if (controlId == controlId_ && registered_) {
        Update(true);
        if (descriptionChanged && mixer_ != nullptr) {
            MixerControlRecord* control = nullptr;
            if (mixer_->LookupControl(controlId_, control)) control_ = control->control;
            ResetPositionsAndEnable();
        }
    } else if (meterAttached_ && controlId == meterId_) {
        UpdateMeter();
    }
}

void CMixerSliderEx::UpdateMeter() {
    if (mixer_ == nullptr || main_ == nullptr || !main_->IsWindow()) return;
    // Only signed and unsigned meters are read; any other units leave the bars as they are.
    const DWORD units = meter_.dwControlType & MIXERCONTROL_CT_UNITS_MASK;
    long long left = 0, right = 0;
    const bool stereo = Stereo();
    if (units == MIXERCONTROL_CT_UNITS_SIGNED) {
        LONG l = 0, r = 0;
        if (stereo ? !mixer_->GetValue(meterId_, l, r) : !mixer_->GetValue(meterId_, l)) return;
        left = l;
        right = r;
    } else if (units == MIXERCONTROL_CT_UNITS_UNSIGNED) {
        DWORD l = 0, r = 0;
        if (stereo ? !mixer_->GetValue(meterId_, l, r) : !mixer_->GetValue(meterId_, l)) return;
        left = l;
        right = r;
    } else {
        return;
    }
    const long long m0 = rangeMin_, m1 = rangeMax_;
    const long long meterMax = meter_.Bounds.lMaximum;
    // A zero maximum is refused here, because the level calculation divides by it.
    if (meterMax == 0) return;
    auto level = [&](long long value, long long current) {
        // For example, a range of 0..239, a meter maximum of 32767 and a value of 16384 give 239 -
        // 119 = 120. A smaller target is higher on the slider, so it is taken at once; a fall from
        // 100 toward 200 moves only to 104.
        const long long target = m1 - (m1 - m0) * std::llabs(value) / meterMax;
        // Rises at once, falls by at most 4 positions per poll.
        return static_cast<int>(target < current ? target : std::min(current + 4, target));
    };
    const int oldA = main_->LevelA(), oldB = main_->LevelB();
    const bool separate = stereo && separate_ && second_ != nullptr && second_->IsWindow();
    const int newA = level(left, oldA);
    // The right bar decays from where it is shown: the second slider's
    // level in the separate layout.
    const int oldRight = separate ? second_->LevelA() : oldB;
    // On a mono line the right bar is held at the bottom of the range, that is, empty.
    const int newRight = stereo ? level(right, oldRight) : static_cast<int>(m1);
    // When neither bar moves, the sliders are not touched and not repainted.
    if (newA == oldA && newRight == oldRight) return;
    if (separate) {
        main_->SetLevels(newA, oldB);
        second_->SetLevels(newRight, oldB);
    } else {
        main_->SetLevels(newA, newRight);
    }
}

LRESULT CMixerSliderEx::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    const HWND from = reinterpret_cast<HWND>(l);
    auto is = [from](const std::unique_ptr<Slider>& slider) { return slider != nullptr && slider->Handle() == from; };
    switch (msg) {
    // In the separate layout, the second slider is vertical and writes through WriteVolume like
    // the main one; the horizontal balance slider writes through WriteBalance. In both cases the
    // message is also passed on to Default.
    case WM_VSCROLL:
        if (from != nullptr && (is(main_) || (separate_ && is(second_)))) WriteVolume();
        return Default(msg, w, l);
    case WM_HSCROLL:
        if (from != nullptr && !separate_ && is(second_)) WriteBalance();
        return Default(msg, w, l);
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(w);
        // The first erase copies what the DC already shows into a snapshot of the client size, and
        // each later erase paints that snapshot back. The snapshot keeps the size it had when it
        // was first made.
        if (snapshotEnabled_ && dc != nullptr) {
            const RECT client = ClientRect();
            HDC memory = ::CreateCompatibleDC(dc);
            if (memory != nullptr) {
                const bool first = snapshot_.Get() == nullptr;
                if (first) snapshot_ = fw::MakeCompatibleBitmap(dc, client.right, client.bottom);
                if (snapshot_.Get() != nullptr) {
                    HGDIOBJ old = ::SelectObject(memory, snapshot_.Get());
                    if (first) ::BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
                    ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
                    ::SelectObject(memory, old);
                }
                ::DeleteDC(memory);
            }
        }
        return Default(msg, w, l);
    }
    case WM_PAINT:
        // Without a DC in wParam, the update region is validated without drawing. WM_PAINT with a
        // DC and WM_PRINTCLIENT both return 0 without drawing.
        if (w == 0) {
            // The children draw themselves.
            PAINTSTRUCT paint{};
            ::BeginPaint(Handle(), &paint);
            ::EndPaint(Handle(), &paint);
        }
        return 0;
    case WM_PRINTCLIENT:
        return 0;
    case WM_ENABLE: {
        // The base class handles the message first, and then the child sliders follow the
        // container's new state.
        const LRESULT result = CCoolStatic::WindowProc(msg, w, l);
        for (Slider* slider : {main_.get(), second_.get()}) {
            if (slider != nullptr && slider->IsWindow()) slider->Enable(w != FALSE);
        }
        return result;
    }
    case WM_DESTROY:
        // Unregistering here means the mixer stops calling a slider whose window is gone; the base
        // class then finishes the destruction.
        Unregister();
        break;
    default:
        break;
    }
    return CCoolStatic::WindowProc(msg, w, l);
}

namespace {

// A parent that carries the skin's direct-background marker answers through
// its scheme; any other parent by message.
CCoolScheme* DirectBackgroundOf(HWND parent) {
    fw::Window* object = fw::Window::FromHandle(parent);
    // The parent's object must be both the marker and a scheme; if it is not, the caller falls
    // back to sending a message.
    if (dynamic_cast<CCoolDirectBackground*>(object) == nullptr) return nullptr;
    return dynamic_cast<CCoolScheme*>(object);
}

}  // namespace

BOOL CMixerSliderEx::GetBackgroundBitmap(CCoolBitmap** out) {
    HWND parent = Parent();
    // A missing out-pointer or parent gives FALSE; otherwise the answer comes from the scheme or
    // from the parent's reply to the message.
    if (out == nullptr || parent == nullptr) return FALSE;
    if (CCoolScheme* scheme = DirectBackgroundOf(parent)) return scheme->GetBackgroundBitmap(out);
    return static_cast<BOOL>(::SendMessageA(parent, WM_COOL_GETBKBITMAP, 0, reinterpret_cast<LPARAM>(out)));
}

BOOL CMixerSliderEx::GetBackgroundRect(RECT* out) {
    HWND parent = Parent();
    if (out == nullptr || parent == nullptr) return FALSE;
    if (CCoolScheme* scheme = DirectBackgroundOf(parent)) return scheme->GetBackgroundRect(out);
    return static_cast<BOOL>(::SendMessageA(parent, WM_COOL_GETBKRECT, 0, reinterpret_cast<LPARAM>(out)));
}
