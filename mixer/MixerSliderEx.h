#pragma once
// The volume control of the mixer pages: a skinned static that hosts one or
// two audio sliders bound to one mixer control. A stereo control shows either
// a volume slider with a balance slider under it, or one slider per channel.
// It writes the control when a slider moves, follows the control when it
// changes elsewhere, and can show the line's peak meter in the groove.
#include <windows.h>
#include <mmsystem.h>

#include <memory>

#include "framework/Gdi.h"
#include "mixer/MixerLink.h"
#include "skin/CoolSliderCtrl.h"
#include "skin/CoolStatic.h"

class CMixerSliderEx : public CCoolStatic, public CMixerLink {
public:
    static constexpr UINT kMainSliderId = 789;
    static constexpr UINT kSecondSliderId = 790;
    static constexpr DWORD kVerticalStyle = 0x50010003;  // child, visible, tab stop, auto ticks, vertical
    static constexpr DWORD kBalanceStyle = 0x50010001;   // the same, horizontal
    static constexpr DWORD kDisabledFlag = 0x80000000;   // of a control description

    // The program's slider, or the control-panel applet's: its children keep
    // a 2-pixel margin, and a moved volume slider of the balance layout
    // divides before it multiplies.
    enum class Variant { Program, Applet };

    // Unbound: a page binds it to a control window of its template, then
    // calls Attach.
    CMixerSliderEx();
    // Bound (and with a meter when meterControlId is not 0); the caller
    // creates the window, and Init runs from its creation.
    CMixerSliderEx(CMixerBase* mixer, DWORD lineId, DWORD controlId, DWORD meterControlId = 0,
                   bool separateChannels = false);
    ~CMixerSliderEx() override;

    // The window: a static with WS_CLIPCHILDREN added.
    bool Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id, DWORD exStyle = 0);

    using CCoolStatic::Attach;
    bool Attach(CMixerBase* mixer, DWORD lineId, DWORD controlId) override;
    void OnMixerChange(DWORD controlId, bool descriptionChanged) override;
    bool Update(bool fromDevice) override;
    bool Init() override;

    void AttachMeter(DWORD meterControlId);
    void DetachMeter();
    bool MeterAttached() const { return meterAttached_; }
    // Reads the attached meter while `on` (from the start) and stops reading
    // it otherwise; the meter stays attached, its groove as it is.
    void PollMeter(bool on);
    bool MeterPolled() const { return meterRegistered_; }
    DWORD MeterControlId() const { return meterId_; }

    bool SeparateChannels() const { return separate_; }
    void SetVariant(Variant variant) { variant_ = variant; }
    // Draw a snapshot of the background taken at the first erase.
    void SetBackgroundSnapshot(bool enabled) { snapshotEnabled_ = enabled; }

    // The child sliders, or null before Init made them.
    CAudioSlider* MainSlider() const { return main_.get(); }
    CAudioSlider* SecondSlider() const { return second_.get(); }

    const MIXERLINEA& LineDescription() const { return line_; }

    BOOL GetBackgroundBitmap(CCoolBitmap** out) override;
    BOOL GetBackgroundRect(RECT* out) override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    bool OnCreate(CREATESTRUCTA& create) override;

private:
    using Slider = fw::Scoped<CAudioSlider>;

    bool Stereo() const { return line_.cChannels == 2; }
    DWORD Span() const { return control_.Bounds.dwMaximum - control_.Bounds.dwMinimum; }
    // Creates the slider unless it exists; false when it cannot be created.
    bool EnsureSlider(std::unique_ptr<Slider>& slider, UINT id, DWORD style, const RECT& rect);
    void Place(Slider& slider, const RECT& rect) const;
    // The user moved a slider: the control takes its value.
    void WriteVolume();
    void WriteBalance();
    // left/right of the balance rule for a volume and a balance position.
    void ApplyBalance(DWORD volume, int position, DWORD& left, DWORD& right) const;
    void UpdateMeter();
    void ResetPositionsAndEnable();
    void Unregister();

    Variant variant_ = Variant::Program;
    bool separate_ = false;
    std::unique_ptr<Slider> main_;
    std::unique_ptr<Slider> second_;
    bool snapshotEnabled_ = false;
    fw::Bitmap snapshot_;
    MIXERLINEA line_{};
    // The main slider's range as Init set it: the meter's scale, read on
    // every poll without asking the trackbar.
    int rangeMin_ = 0;
    int rangeMax_ = 0;
    bool meterAttached_ = false;
    DWORD meterId_ = 0;
    MIXERCONTROLA meter_{};
    bool registered_ = false;
    bool meterRegistered_ = false;
    bool meterPaused_ = false;
};

// Every mixer slider among the child windows of `page` reads its meter while
// the page is `seen`, and only then: the meter timer runs for what the user
// can see.
void PollPageMeters(HWND page, bool seen);
