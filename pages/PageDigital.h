#pragma once
// The Digital tab: the card's S/PDIF input (mode, what the receiver gets,
// refreshed once a second while the input is not off, and the input line's
// volume and mute of the mixer device) and its output (the source and the copy
// bit sent with the mix). Every setting is the S/PDIF store's; the page only
// shows it and passes the user's choices on.
#include <windows.h>

#include "mixer/MixerButton.h"
#include "mixer/MixerSliderEx.h"
#include "skin/CoolButton.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolSliderCtrl.h"
#include "skin/CoolStatic.h"

class CCardMixer;
class CSpdifStore;

class CQVP4PageDigital : public CCoolPropertyPage {
public:
    static constexpr UINT_PTR kStatusTimer = 789;
    static constexpr UINT kStatusPeriod = 1000;  // milliseconds

    // The template and the numbers of its controls. The program's are the
    // default; a page built from another resource set names its own.
    struct Ids {
        UINT page;
        int inputVolume, preemphasisFrame, copyrightFrame, rateFrame;
        int preemphasisValue, copyrightValue, inputFrame, rateValue;
        int verticalSlider, horizontalSlider, inputMute;
        int alwaysOn, automatic, off;
        int outputFrame, outputPreemphasis, copyBit;
        int dvdSource, directSource, mixSource, noOutput;
    };
    static const Ids kProgramIds;

    explicit CQVP4PageDigital(CCardMixer* device, const Ids& ids = kProgramIds);

    // Input enabling, input radios and output controls, from the store.
    void Refresh() override;

    // The status timer runs (while the input is not off).
    bool StatusTimerRunning() const { return timer_ != 0; }
    CMixerSliderEx& InputVolume() { return inputVolume_; }
    CMixerButton& InputMute() { return inputMute_; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    CSpdifStore& Store() const;
    void SetCaptions();
    // The first source of the playback mix with an undefined component type
    // is the S/PDIF input line: its volume and mute are bound, when it has them.
    void BindInputLine();
    void UpdateInputEnabling();
    void UpdateInputRadios();
    void UpdateOutputControls();
    void UpdateStatus();
    void StartStatusTimer();
    void StopStatusTimer();

    const Ids& ids_;
    CMixerSliderEx inputVolume_;
    CCoolStatic preemphasisFrame_;
    CCoolStatic copyrightFrame_;
    CCoolStatic rateFrame_;
    CCoolStatic preemphasisValue_;
    CCoolStatic copyrightValue_;
    CCoolStatic inputFrame_;
    CCoolStatic rateValue_;
    CCoolSliderCtrl verticalSlider_;
    CCoolSliderCtrl horizontalSlider_;
    CMixerButton inputMute_;
    CCoolButton alwaysOn_;
    CCoolButton automatic_;
    CCoolButton off_;
    CCoolStatic outputFrame_;
    CCoolButton outputPreemphasis_;
    CCoolButton copyBit_;
    CCoolButton dvdSource_;
    CCoolButton directSource_;
    CCoolButton mixSource_;
    CCoolButton noOutput_;
    CCardMixer* device_;
    UINT_PTR timer_ = 0;
};
