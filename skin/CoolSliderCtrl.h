#pragma once
// The skin's trackbar: the system trackbar's behaviour with its whole look
// drawn by the skin in cached layers (face, ticks, groove per state, level
// meter, thumb frames), rebuilt only when what they show has changed; plus a
// reset to a default position when the user clicks twice in quick succession.
//
// CAudioSlider is the mixer's volume slider: its meter shows two levels its
// owner writes, a click in the groove moves the thumb there, a right click
// can switch the meter on and off, and it never blends.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "framework/Trackbar.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolWindow.h"

class CCoolSliderCtrl : public CCoolWindow<fw::Trackbar> {
public:
    // Which layers the next paint must redraw.
    enum Dirty : int {
        kDirtyFace = 0x01,       // redraw the face layer
        kDirtyComposite = 0x02,  // composite the face onto the back buffer
        kDirtyTicks = 0x04,      // redraw the tick marks
        kDirtyGroove = 0x10,     // blit the groove image of the current state
        kDirtyMeterImage = 0x20, // redraw the meter gradient
        kDirtyMeter = 0x40,      // blit the meter bar
        kDirtyAll = 0xFF
    };
    enum GrooveState { kGrooveNormal = 0, kGrooveHover = 1, kGrooveFocus = 2 };

    CCoolSliderCtrl();

    int DefaultPosition() const { return defaultPosition_; }
    void SetDefaultPosition(int position) { defaultPosition_ = position; }
    bool ResetOnSecondClick() const { return resetOnSecondClick_; }
    void SetResetOnSecondClick(bool reset) { resetOnSecondClick_ = reset; }
    // Constant alpha of the meter while the scheme is translucent; -1: opaque.
    int MeterOpacity() const { return meterOpacity_; }
    void SetMeterOpacity(int opacity) { meterOpacity_ = opacity; }

    int DirtyMarks() const { return dirty_; }
    void MarkDirty(int marks) { dirty_ |= marks; }
    bool HasFocus() const { return focus_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

    void Render(CCoolDC& dc, const RECT& client) override;
    void OnBeforePaint() override;
    void OnFreshTarget() override { dirty_ = kDirtyAll; }
    void DropCache() override;
    void OnHoverChanged(bool hovering) override;
    void OnSchemeMessage(UINT msg) override;

    // The meter's values changed since the last paint? Reads them into the
    // cache (the slider's own: the trackbar selection).
    virtual bool UpdateMeterValues();
    // The part of the meter area (client coordinates) whose look the last
    // UpdateMeterValues changed; false when not known (all of it is drawn).
    virtual bool ChangedMeterSpan(const RECT& /*meter*/, double /*scale*/, RECT& /*span*/) const { return false; }
    // Copies the meter bar(s) from the meter image into dc. `meter` is the
    // meter area in client coordinates, `scale` pixels per trackbar unit.
    virtual void DrawMeter(CCoolDC& dc, CCoolBitmap& image, const RECT& meter, double scale);
    // Whether the face and the meter are blended (the audio slider never).
    virtual bool Translucent() const { return HasStyle(COOL_TRANSLUCENT); }

    // The second-click test; true when it reset the position (the click then
    // goes no further).
    bool SecondClickReset();
    // Copies part of a layer into dc, blended at constant alpha (0..255) or,
    // with alpha -1, as it is.
    void BlitLayer(CCoolDC& dc, CCoolBitmap& layer, int x, int y, int width, int height, int xSrc, int ySrc,
                   int alpha);
    // Copies part of an image at the same offset into dc, blended at the
    // meter opacity when the slider is translucent.
    void CopyMeterPart(CCoolDC& dc, CCoolBitmap& image, const RECT& meter, const RECT& part, bool blend);
    // What of a part of the meter is drawn: inside the meter and, while only
    // a changed stretch is redrawn, inside that stretch. False: nothing.
    bool MeterPartShown(const RECT& part, const RECT& meter, RECT& shown) const;

    // A read of the trackbar's state during a paint: its own procedure,
    // called directly. Sent to the window, the message would pass the
    // subclass chain, which costs Wine two trips to its server each time.
    LRESULT Query(UINT msg, WPARAM w = 0, LPARAM l = 0);
    RECT QueryRect(UINT msg);

    int CachedMin() const { return rangeMin_; }
    int CachedMax() const { return rangeMax_; }
    bool Vertical() const { return (cachedStyle_ & TBS_VERT) != 0; }

private:
    void DrawBorder();
    void DrawTicks(CCoolDC& dc, const RECT& client, const RECT& channel, const RECT& thumb);
    void DrawTickArea(CCoolDC& dc, const RECT& area, bool vertical);
    // Makes the groove image of one state if it is missing.
    void DrawGroove(CCoolDC& dc, const RECT& channel, int state);
    void DrawThumb(CCoolDC& dc, RECT thumb);
    // A frame where only the meter's values changed: redraws the changed
    // span of the groove and meter (and the thumb when the span touches it)
    // and narrows the copy to the screen to that. False: draw it all.
    bool DrawMeterChange(CCoolDC& dc, const RECT& channel, const RECT& thumb, int state);
    // The meter area inside the groove, and its pixels per trackbar unit.
    RECT MeterArea(RECT channel) const;
    double MeterScale(const RECT& area) const;
    // The trackbar's thumb moved to the place of the position.
    RECT CorrectedThumb(const RECT& channel);

    WNDPROC trackbarProc_ = nullptr;
    std::unique_ptr<CCoolMemoryDC> source_;  // during a paint: the source of the layer copies
    // While DrawMeterChange redraws a stretch: the stretch (an empty rectangle: no limit).
    RECT meterLimit_{};
    int defaultPosition_ = 0;
    bool resetOnSecondClick_ = true;
    DWORD lastClick_;
    CCoolBitmap face_;
    CCoolBitmap grooves_[3];
    CCoolBitmap meterImage_;
    int meterOpacity_ = 127;
    int dirty_ = kDirtyAll;
    LONG cachedStyle_ = 0;
    LONG cachedExStyle_ = 0;
    int cachedPosition_ = 0;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
    int rangeMin_ = 0;
    int rangeMax_ = 0;
    bool focus_ = false;
};

class CAudioSlider : public CCoolSliderCtrl {
public:
    // Options.
    static constexpr DWORD kHoldMark = 1;     // a mark at the peak-hold level
    static constexpr DWORD kMeterToggle = 4;  // a right click switches the meter on and off
    static constexpr DWORD kSplitMeter = 8;   // two bars: level A and level B each from its own side

    int LevelA() const { return levelA_; }
    int LevelB() const { return levelB_; }
    void SetLevelA(int level) { levelA_ = level; }
    void SetLevelB(int level) { levelB_ = level; }
    // Both levels at once, shown at once: the meter is drawn straight onto
    // the window (no paint message), as often as the owner's timer asks.
    void SetLevels(int levelA, int levelB);
    int PeakHold() const { return peakHold_; }
    void SetPeakHold(int level) { peakHold_ = level; }
    DWORD Options() const { return options_; }
    void SetOptions(DWORD options) { options_ = options; }

    // The range is set as on every trackbar (SetRange, or the messages); a
    // new range puts both levels at its maximum, so the meter starts empty.

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    void OnBeforePaint() override;
    bool UpdateMeterValues() override;
    bool ChangedMeterSpan(const RECT& meter, double scale, RECT& span) const override;
    void DrawMeter(CCoolDC& dc, CCoolBitmap& image, const RECT& meter, double scale) override;
    bool Translucent() const override { return false; }

private:
    // Moves the thumb to a click in the groove; a click elsewhere changes nothing.
    void MoveToClick(LPARAM position);

    int levelA_ = 0;
    int levelB_ = 0;
    int peakHold_ = 0;
    DWORD options_ = kMeterToggle;
    int cachedLevelA_ = 0;
    int cachedLevelB_ = 0;
    int cachedPeakHold_ = 0;
    DWORD cachedOptions_ = kMeterToggle;
    // What the frame before showed, for ChangedMeterSpan.
    int shownLevelA_ = 0;
    int shownLevelB_ = 0;
    int shownPeakHold_ = 0;
    bool shownKnown_ = false;
};
