#pragma once
// The Digital tab: the card's S/PDIF input (mode, what the receiver gets,
// refreshed once a second while the input is not off, and the input line's
// volume and mute of the mixer device) and its output (the source and the copy
// bit sent with the mix). Every setting is the S/PDIF store's; the page only
// shows it and passes the user's choices on.
#include <windows.h>

#include <memory>

#include "mixer/MixerButton.h"
#include "mixer/MixerSliderEx.h"
#include "skin/CoolButton.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolSliderCtrl.h"
#include "skin/CoolStatic.h"
#include "pages/DigitalPageStore.h"

class CCardMixer;
class CMixerBase;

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

    // What the page offers beyond its controls. The program's input volume
    // and mute are the mixer's S/PDIF line and its outputs are the mix (with
    // DVD), the direct input and off; the applet's input level is the store's
    // own (two trackbars and a mute box, usable while a signal comes in) and
    // its outputs are software DVD, the direct input and the mix, with the
    // output pre-emphasis box.
    struct Behaviour {
        bool inputFromMixer;
        // The store's number of each output radio; -1: the radio is hidden.
        int dvdSource, directSource, mixSource, noOutput;
        UINT dvdCaption;          // string of the DVD radio
        bool mixCarriesDvd;       // the mix radio reads "... / DVD"
        bool outputPreemphasis;   // the output pre-emphasis box is offered
        static Behaviour Program();
        static Behaviour Applet(UINT dvdCaption);
    };

    explicit CQVP4PageDigital(CCardMixer* device, const Ids& ids = kProgramIds);
    // On any store; `mixer` (not owned, may be null without a mixer input)
    // has the S/PDIF input line.
    CQVP4PageDigital(std::unique_ptr<IDigitalPageStore> store, CMixerBase* mixer, const Ids& ids,
                     const Behaviour& behaviour);
    ~CQVP4PageDigital() override;

    // Input enabling, input radios and output controls, from the store.
    void Refresh() override;

    // The status timer runs (while the input is not off).
    bool StatusTimerRunning() const { return timer_ != 0; }
    CMixerSliderEx& InputVolume() { return inputVolume_; }
    CMixerButton& InputMute() { return inputMute_; }
    CCoolSliderCtrl& InputLevelSlider() { return verticalSlider_; }
    CCoolSliderCtrl& InputBalanceSlider() { return horizontalSlider_; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

private:
    IDigitalPageStore& Store() const { return *store_; }
    void SetCaptions();
    // The first source of the playback mix with an undefined component type
    // is the S/PDIF input line: its volume and mute are bound, when it has them.
    void BindInputLine();
    void UpdateInputEnabling();
    void UpdateInputRadios();
    void UpdateOutputControls();
    void UpdateStatus();
    // The store's input level: the trackbars and the mute box, usable while
    // the receiver has a signal.
    void SetUpInputLevel();
    void UpdateInputLevel();
    void InputLevelMoved(HWND trackbar);
    void StartStatusTimer();
    void StopStatusTimer();

    std::unique_ptr<IDigitalPageStore> store_;
    CMixerBase* mixer_;
    const Ids& ids_;
    Behaviour behaviour_;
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
    UINT_PTR timer_ = 0;
};
