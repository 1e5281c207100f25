#include "pages/PageDigital.h"

#include <mmsystem.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "driver/CardMixer.h"
#include "framework/Format.h"
#include "pages/MixerPageSupport.h"
#include "resources/resource.h"

namespace {

// Only this mix is searched by BindInputLine, through GetSourceCount and GetLine.
constexpr int kPlayback = 0;  // the playback mix

// Receiver status word: bit 0 a signal, bit 4 its copyright bit, bit 8 its
// pre-emphasis, the rate in hertz from bit 12 on.
constexpr DWORD kSignal = 0x1;
// Example: a 48000 Hz signal with neither flag set is 48000 << 12 | kSignal; UpdateStatus shifts
// the rate back out.
constexpr DWORD kCopyright = 0x10;
constexpr DWORD kPreemphasis = 0x100;
constexpr int kRateShift = 12;

// Output sources as the card driver's store numbers them.
constexpr int kOutputOff = 0;
// Program() maps its mix, direct and off radios to these numbers; Applet() uses its own numbering
// (direct 1, mix 2) and has no off radio.
constexpr int kOutputMix = 1;
constexpr int kOutputDirect = 2;

// When the string does not load, the control keeps its template text, so a missing entry never
// blanks a caption.
void SetCaption(fw::Window& control, UINT id) {
    std::string text;
    if (pages::LoadedText(id, text)) control.SetText(text);
}

// Empty when the entry does not load: LoadedText leaves `text` unchanged, and it starts empty.
std::string TextOrEmpty(UINT id) {
    std::string text;
    pages::LoadedText(id, text);
    return text;
}

void SetChecked(CCoolButton& button, bool checked) { button.SetCheck(checked ? BST_CHECKED : BST_UNCHECKED); }

}  // namespace

// The values follow the order of the Ids fields: the page template, the input controls, the
// trackbars and mute, the three input radios, the output frame and boxes, and the four output
// radios.
const CQVP4PageDigital::Ids CQVP4PageDigital::kProgramIds = {
    IDD_PAGE_DIGITAL,
    1265, 1033, 1032, 1031,
    1042, 1035, 1030, 1034,
    1037, 1036, 1038,
    1041, 1040, 1039,
    1044, 1043, 1045,
    1046, 1047, 1048, 1049,
};

// Fields follow the order of Behaviour: input from the mixer, DVD source, direct, mix, off, DVD
// caption (none), mix caption with " / DVD", and no output pre-emphasis box.
CQVP4PageDigital::Behaviour CQVP4PageDigital::Behaviour::Program() {
    // The DVD radio stays hidden: the program sends DVD with the mix.
    return {true, -1, kOutputDirect, kOutputMix, kOutputOff, 0, true, false};
}

// The input level comes from the store. DVD is source 0, direct is 1 and mix is 2; the off radio
// is hidden (-1) and the output pre-emphasis box is offered.
CQVP4PageDigital::Behaviour CQVP4PageDigital::Behaviour::Applet(UINT dvdCaption) {
    return {false, 0, 1, 2, -1, dvdCaption, false, true};
}

// `device` must not be null, because Spdif() is called on it; the device also serves as the mixer
// that holds the S/PDIF input line.
CQVP4PageDigital::CQVP4PageDigital(CCardMixer* device, const Ids& ids)
    : CQVP4PageDigital(std::make_unique<CCardDigitalPageStore>(device->Spdif()), device, ids, Behaviour::Program()) {}

// The page owns the store. `ids` is kept by reference in ids_, so the Ids object must outlive the
// page.
CQVP4PageDigital::CQVP4PageDigital(std::unique_ptr<IDigitalPageStore> store, CMixerBase* mixer, const Ids& ids,
                                   const Behaviour& behaviour)
    : CCoolPropertyPage(ids.page), store_(std::move(store)), mixer_(mixer), ids_(ids), behaviour_(behaviour) {}

CQVP4PageDigital::~CQVP4PageDigital() = default;

// Binds every control, including those that a Behaviour hides later in OnInitDialog.
void CQVP4PageDigital::DoDataExchange() {
    CCoolPropertyPage::DoDataExchange();
    BindControl(ids_.inputVolume, inputVolume_);
    BindControl(ids_.preemphasisFrame, preemphasisFrame_);
    BindControl(ids_.copyrightFrame, copyrightFrame_);
    BindControl(ids_.rateFrame, rateFrame_);
    BindControl(ids_.preemphasisValue, preemphasisValue_);
    BindControl(ids_.copyrightValue, copyrightValue_);
    BindControl(ids_.inputFrame, inputFrame_);
    BindControl(ids_.rateValue, rateValue_);
    BindControl(ids_.verticalSlider, verticalSlider_);
    BindControl(ids_.horizontalSlider, horizontalSlider_);
    BindControl(ids_.inputMute, inputMute_);
    BindControl(ids_.alwaysOn, alwaysOn_);
    BindControl(ids_.automatic, automatic_);
    BindControl(ids_.off, off_);
    BindControl(ids_.outputFrame, outputFrame_);
    BindControl(ids_.outputPreemphasis, outputPreemphasis_);
    BindControl(ids_.copyBit, copyBit_);
    BindControl(ids_.dvdSource, dvdSource_);
    BindControl(ids_.directSource, directSource_);
    BindControl(ids_.mixSource, mixSource_);
    BindControl(ids_.noOutput, noOutput_);
}

bool CQVP4PageDigital::OnInitDialog() {
    CCoolPropertyPage::OnInitDialog();
    SetCaptions();
    // With mixer input, inputVolume_ and inputMute_ follow the mixer line and the trackbars are
    // unused; otherwise SetUpInputLevel hides the mixer slider instead.
    if (behaviour_.inputFromMixer) {
        BindInputLine();
        for (CCoolSliderCtrl* trackbar : {&verticalSlider_, &horizontalSlider_}) {
            trackbar->Show(SW_HIDE);
            trackbar->Enable(false);
        }
    } else {
        SetUpInputLevel();
    }
    // When the box is hidden, UpdateOutputControls also leaves it untouched.
    if (!behaviour_.outputPreemphasis) outputPreemphasis_.Show(SW_HIDE);
    // Starts the status timer unless the input is off.
    UpdateInputEnabling();
    UpdateInputRadios();
    UpdateOutputControls();
    PropagateScheme(Handle());
    return true;
}

void CQVP4PageDigital::SetCaptions() {
    SetCaption(rateFrame_, IDS_SAMPLE_RATE);
    SetCaption(copyrightFrame_, IDS_COPYRIGHT);
    SetCaption(preemphasisFrame_, IDS_PREEMPHASIS);
    SetCaption(inputFrame_, IDS_DIGITAL_IN);
    std::string text;
    if (pages::LoadedText(IDS_DIGITAL_IN_MUTE, text)) inputMute_.SetText(text);
    SetCaption(alwaysOn_, IDS_INPUT_ALWAYS_ON);
    SetCaption(automatic_, IDS_INPUT_AUTOMATIC);
    SetCaption(off_, IDS_INPUT_OFF);
    SetCaption(outputFrame_, IDS_DIGITAL_OUT);
    SetCaption(outputPreemphasis_, IDS_OUTPUT_PREEMPHASIS);
    SetCaption(copyBit_, IDS_COPYRIGHT_BIT);
    SetCaption(directSource_, IDS_DIRECT_SOURCE);
    // `text` is reused here. If the string does not load, the mix radio keeps its template text;
    // with mixCarriesDvd a loaded "Mix" reads "Mix / DVD".
    if (pages::LoadedText(IDS_DIGITAL_MIX, text)) mixSource_.SetText(behaviour_.mixCarriesDvd ? text + " / DVD" : text);
    SetCaption(noOutput_, IDS_OUTPUT_OFF);
    // A caption id of 0 keeps the template text. Program() passes 0 and hides the radio anyway.
    if (behaviour_.dvdCaption != 0) SetCaption(dvdSource_, behaviour_.dvdCaption);
    // Radios of sources the store does not have are not offered.
    const std::pair<CCoolButton*, int> radios[] = {{&dvdSource_, behaviour_.dvdSource},
                                                   {&directSource_, behaviour_.directSource},
                                                   {&mixSource_, behaviour_.mixSource},
                                                   {&noOutput_, behaviour_.noOutput}};
    // A source of -1 both hides and disables its radio: the DVD radio in the program, the off
    // radio in the applet.
    for (const auto& [radio, source] : radios) {
        radio->Show(source >= 0 ? SW_SHOW : SW_HIDE);
        radio->Enable(source >= 0);
    }
}

void CQVP4PageDigital::SetUpInputLevel() {
    inputVolume_.Show(SW_HIDE);
    inputVolume_.Enable(false);
    for (CCoolSliderCtrl* trackbar : {&verticalSlider_, &horizontalSlider_}) trackbar->Show(SW_SHOW);
    // The level reads upwards: the top of the vertical trackbar is the loudest.
    verticalSlider_.SetRange(0, IDigitalInputLevel::kMaxVolume, false);
    verticalSlider_.SetTicFreq(9);
    horizontalSlider_.SetRange(0, IDigitalInputLevel::kMaxBalance, false);
    // A second click on the balance trackbar returns it to kCentre.
    horizontalSlider_.SetDefaultPosition(IDigitalInputLevel::kCentre);
    horizontalSlider_.SetResetOnSecondClick(true);
    UpdateInputLevel();
}

void CQVP4PageDigital::UpdateInputLevel() {
    IDigitalInputLevel* level = Store().InputLevel();
    // Without a level interface in the store, the controls keep their current state.
    if (level == nullptr) return;
    verticalSlider_.SetPos(IDigitalInputLevel::kMaxVolume - level->Volume(), true);
    horizontalSlider_.SetPos(level->Balance(), true);
    SetChecked(inputMute_, level->Muted() != 0);
    // The level applies to a signal; without one there is nothing to set.
    const bool signal = (Store().ReceiverStatus() & kSignal) != 0 && Store().InputMode() != 0;
    for (fw::Window* control : std::initializer_list<fw::Window*>{&verticalSlider_, &horizontalSlider_, &inputMute_})
        control->Enable(signal);
}

// Writes only the value of the trackbar that sent the scroll; for example, a vertical position of
// 0 (the top) becomes volume kMaxVolume.
void CQVP4PageDigital::InputLevelMoved(HWND trackbar) {
    IDigitalInputLevel* level = Store().InputLevel();
    if (level == nullptr) return;
    if (trackbar == verticalSlider_.Handle()) level->SetVolume(IDigitalInputLevel::kMaxVolume - verticalSlider_.Pos());
    if (trackbar == horizontalSlider_.Handle()) level->SetBalance(horizontalSlider_.Pos());
}

LRESULT CQVP4PageDigital::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    // A control's scroll message carries its handle in `l`; an `l` of 0 is not from a control and
    // is not handled here. With mixer input the trackbars are hidden, so scrolls are not read as
    // level changes. Every message still reaches the base class.
    if ((msg == WM_VSCROLL || msg == WM_HSCROLL) && l != 0 && !behaviour_.inputFromMixer)
        InputLevelMoved(reinterpret_cast<HWND>(l));
    return CCoolPropertyPage::WindowProc(msg, w, l);
}

void CQVP4PageDigital::BindInputLine() {
    // Without a mixer, the input volume and mute stay unbound.
    if (mixer_ == nullptr) return;
    const int sources = mixer_->GetSourceCount(kPlayback);
    for (int source = 0; source < sources; ++source) {
        MixerLineRecord* line = nullptr;
        // A source whose line cannot be read is skipped.
        if (!mixer_->GetLine(kPlayback, source, line) || line == nullptr) continue;
        if (line->line.dwComponentType != MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED) continue;
        for (const MixerControlRecord& control : line->controls) {
            const DWORD id = control.control.dwControlID;
            if (control.control.dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME) {
                // A plain volume slider: the input has no level meter here.
                inputVolume_.Attach(mixer_, line->line.dwLineID, id);
            } else if (control.control.dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE) {
                inputMute_.Attach(mixer_, line->line.dwLineID, id);
                // Bound to the mixer, the mute box takes the plain mute caption in place of the
                // input-mute text that SetCaptions set earlier.
                SetCaption(inputMute_, IDS_MUTE);
            }
        }
        // Only the first matching line is used, even when it has neither a volume nor a mute
        // control.
        return;
    }
}

void CQVP4PageDigital::Refresh() {
    // Does nothing before the page's window exists. Through UpdateInputEnabling, a refresh can
    // start or stop the status timer.
    if (Handle() == nullptr) return;
    UpdateInputEnabling();
    UpdateInputRadios();
    UpdateOutputControls();
}

void CQVP4PageDigital::UpdateInputEnabling() {
    CCoolStatic* status[] = {&rateFrame_, &copyrightFrame_, &preemphasisFrame_,
                             &rateValue_, &copyrightValue_, &preemphasisValue_};
    if (Store().InputMode() != 0) {
        // The enabled state of rateFrame_ stands for the whole status group, so the six controls
        // are switched only when that state changes.
        if (!::IsWindowEnabled(rateFrame_.Handle())) {
            for (CCoolStatic* control : status) control->Enable(true);
        }
        // The timer is started only once. While it runs, later calls start nothing new, including
        // the call that UpdateStatus makes on every tick.
        if (timer_ == 0) {
            StartStatusTimer();
            // What the receiver gets now, not a second later.
            UpdateStatus();
        }
        return;
    }
    if (::IsWindowEnabled(rateFrame_.Handle())) {
        // The values are cleared before the group is disabled, so old readings do not stay on the
        // page while the input is off.
        for (CCoolStatic* value : {&rateValue_, &copyrightValue_, &preemphasisValue_}) value->SetText("");
        for (CCoolStatic* control : status) control->Enable(false);
    }
    StopStatusTimer();
}

void CQVP4PageDigital::UpdateInputRadios() {
    const int mode = Store().InputMode();
    // A mode outside 0 to 2 leaves all three radios unchecked.
    SetChecked(alwaysOn_, mode == 2);
    SetChecked(automatic_, mode == 1);
    SetChecked(off_, mode == 0);
}

void CQVP4PageDigital::UpdateOutputControls() {
    IDigitalPageStore& store = Store();
    // The box is checked when the copy bit is 0, and OnCommand writes 0 for a checked box, so the
    // box and the store agree in both directions.
    SetChecked(copyBit_, store.CopyBit() == 0);
    copyBit_.Enable(store.CopyBitChangeable());
    if (behaviour_.outputPreemphasis) {
        SetChecked(outputPreemphasis_, store.Preemphasis() != 0);
        outputPreemphasis_.Enable(store.PreemphasisChangeable());
    }
    const int source = store.OutputSource();
    // The >= 0 guards keep a hidden radio (-1) unchecked. A source that matches no radio leaves
    // all four unchecked.
    SetChecked(dvdSource_, behaviour_.dvdSource >= 0 && source == behaviour_.dvdSource);
    SetChecked(directSource_, source == behaviour_.directSource);
    SetChecked(noOutput_, behaviour_.noOutput >= 0 && source == behaviour_.noOutput);
    SetChecked(mixSource_, source == behaviour_.mixSource);
}

void CQVP4PageDigital::UpdateStatus() {
    IDigitalPageStore& store = Store();
    // Nothing is queried while the input is off.
    if (store.InputMode() == 0) return;
    store.QueryStatus();
    const DWORD status = store.ReceiverStatus();
    std::string rate, copyright, preemphasis;
    if (status & kSignal) {
        copyright = TextOrEmpty(status & kCopyright ? IDS_STATUS_ACTIVE : IDS_STATUS_NONE);
        preemphasis = TextOrEmpty(status & kPreemphasis ? IDS_STATUS_ACTIVE : IDS_STATUS_NONE);
        const int hertz = static_cast<int>(status >> kRateShift);
        // Example: 48000 Hz gives 48.0 + 0.5, shown as "48kHz"; 44100 Hz gives 44.6, truncated to
        // "44kHz".
        rate = fw::Format("%ikHz", static_cast<int>(hertz * 0.001 + 0.5));
    } else {
        // Without a signal, all three values are still set, so no reading from an earlier signal
        // remains.
        rate = TextOrEmpty(IDS_NO_INPUT);
        copyright = preemphasis = TextOrEmpty(IDS_STATUS_NONE);
    }
    rateValue_.SetText(rate);
    copyrightValue_.SetText(copyright);
    preemphasisValue_.SetText(preemphasis);
    // The enabling and, for the applet, the level controls follow the new status, so the trackbars
    // become usable as soon as a signal arrives.
    UpdateInputEnabling();
    if (!behaviour_.inputFromMixer) UpdateInputLevel();
}

void CQVP4PageDigital::StartStatusTimer() {
    // timer_ holds what SetTimer returns, which is 0 on failure, so StatusTimerRunning then
    // reports false.
    if (timer_ == 0) timer_ = ::SetTimer(Handle(), kStatusTimer, kStatusPeriod, nullptr);
}

void CQVP4PageDigital::StopStatusTimer() {
    if (timer_ == 0) return;
    ::KillTimer(Handle(), timer_);
    // Resetting timer_ to 0 lets the next UpdateInputEnabling start a new timer.
    timer_ = 0;
}

bool CQVP4PageDigital::OnCommand(UINT id, UINT code, HWND control) {
    // Only clicks are handled here; every other notification goes to the base class.
    if (code != BN_CLICKED) return CCoolPropertyPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    if (item == ids_.alwaysOn || item == ids_.automatic || item == ids_.off) {
        // Example: a click on automatic asks for mode 1, and the radios then show whatever mode
        // the store holds.
        Store().SetInputMode(item == ids_.alwaysOn ? 2 : item == ids_.automatic ? 1 : 0);
        // The store's mode, which a refused route leaves off.
        UpdateInputRadios();
        UpdateInputEnabling();
        if (!behaviour_.inputFromMixer) UpdateInputLevel();
        return true;
    }
    if (item == ids_.dvdSource || item == ids_.directSource || item == ids_.mixSource || item == ids_.noOutput) {
        // Example: in the program a click on mix sends kOutputMix (1). A -1 is never sent, but the
        // radios are re-read either way.
        const int source = item == ids_.directSource ? behaviour_.directSource
                           : item == ids_.noOutput   ? behaviour_.noOutput
                           : item == ids_.dvdSource  ? behaviour_.dvdSource
                                                     : behaviour_.mixSource;
        if (source >= 0) Store().SetOutputSource(source);
        UpdateOutputControls();
        return true;
    }
    if (item == ids_.copyBit) {
        // A checked box writes 0, the same value UpdateOutputControls shows as checked.
        Store().SetCopyPermission(copyBit_.Check() == BST_CHECKED ? 0 : 1);
        UpdateOutputControls();
        return true;
    }
    if (item == ids_.outputPreemphasis) {
        Store().SetPreemphasis(outputPreemphasis_.Check() == BST_CHECKED ? 1 : 0);
        UpdateOutputControls();
        return true;
    }
    // With mixer input, the mute box is the mixer-bound button, so its click goes on to the base
    // class.
    if (item == ids_.inputMute && !behaviour_.inputFromMixer) {
        if (IDigitalInputLevel* level = Store().InputLevel()) level->SetMute(inputMute_.Check() == BST_CHECKED ? 1 : 0);
        UpdateInputLevel();
        return true;
    }
    return CCoolPropertyPage::OnCommand(id, code, control);
}

bool CQVP4PageDigital::OnTimer(UINT_PTR id) {
    // Other timers, and a tick that arrives after the status timer was stopped, go to the base
    // class.
    if (id != kStatusTimer || timer_ == 0) return CCoolPropertyPage::OnTimer(id);
    UpdateStatus();
    // Default processing follows, as for any timer of the page.
    return false;
}

void CQVP4PageDigital::OnDestroy() {
    // The timer is stopped before the base class runs, while Handle() still names the window the
    // timer was set on.
    StopStatusTimer();
    CCoolPropertyPage::OnDestroy();
}
