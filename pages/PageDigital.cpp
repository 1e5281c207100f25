#include "pages/PageDigital.h"

#include <mmsystem.h>

#include <string>

#include "driver/CardMixer.h"
#include "framework/Format.h"
#include "pages/MixerPageSupport.h"
#include "resources/resource.h"

namespace {

constexpr int kPlayback = 0;  // the playback mix

// Receiver status word: bit 0 a signal, bit 4 its copyright bit, bit 8 its
// pre-emphasis, the rate in hertz from bit 12 on.
constexpr DWORD kSignal = 0x1;
constexpr DWORD kCopyright = 0x10;
constexpr DWORD kPreemphasis = 0x100;
constexpr int kRateShift = 12;

// Output sources as the store numbers them.
constexpr int kOutputOff = 0;
constexpr int kOutputMix = 1;
constexpr int kOutputDirect = 2;
constexpr int kOutputDvd = 3;

void SetCaption(fw::Window& control, UINT id) {
    std::string text;
    if (pages::LoadedText(id, text)) control.SetText(text);
}

std::string TextOrEmpty(UINT id) {
    std::string text;
    pages::LoadedText(id, text);
    return text;
}

void SetChecked(CCoolButton& button, bool checked) { button.SetCheck(checked ? BST_CHECKED : BST_UNCHECKED); }

}  // namespace

const CQVP4PageDigital::Ids CQVP4PageDigital::kProgramIds = {
    IDD_PAGE_DIGITAL,
    1265, 1033, 1032, 1031,
    1042, 1035, 1030, 1034,
    1037, 1036, 1038,
    1041, 1040, 1039,
    1044, 1043, 1045,
    1046, 1047, 1048, 1049,
};

CQVP4PageDigital::CQVP4PageDigital(CCardMixer* device, const Ids& ids)
    : CCoolPropertyPage(ids.page), ids_(ids), device_(device) {}

CSpdifStore& CQVP4PageDigital::Store() const { return device_->Spdif(); }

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
    BindInputLine();
    for (CCoolSliderCtrl* trackbar : {&verticalSlider_, &horizontalSlider_}) {
        trackbar->Show(SW_HIDE);
        trackbar->Enable(false);
    }
    outputPreemphasis_.Show(SW_HIDE);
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
    if (pages::LoadedText(IDS_DIGITAL_MIX, text)) mixSource_.SetText(text + " / DVD");
    SetCaption(noOutput_, IDS_OUTPUT_OFF);
    dvdSource_.Show(SW_HIDE);
    dvdSource_.Enable(false);
}

void CQVP4PageDigital::BindInputLine() {
    const int sources = device_->GetSourceCount(kPlayback);
    for (int source = 0; source < sources; ++source) {
        MixerLineRecord* line = nullptr;
        if (!device_->GetLine(kPlayback, source, line) || line == nullptr) continue;
        if (line->line.dwComponentType != MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED) continue;
        for (const MixerControlRecord& control : line->controls) {
            const DWORD id = control.control.dwControlID;
            if (control.control.dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME) {
                // A plain volume slider: the input has no level meter here.
                inputVolume_.Attach(device_, line->line.dwLineID, id);
            } else if (control.control.dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE) {
                inputMute_.Attach(device_, line->line.dwLineID, id);
                SetCaption(inputMute_, IDS_MUTE);
            }
        }
        return;
    }
}

void CQVP4PageDigital::Refresh() {
    if (Handle() == nullptr) return;
    UpdateInputEnabling();
    UpdateInputRadios();
    UpdateOutputControls();
}

void CQVP4PageDigital::UpdateInputEnabling() {
    CCoolStatic* status[] = {&rateFrame_, &copyrightFrame_, &preemphasisFrame_,
                             &rateValue_, &copyrightValue_, &preemphasisValue_};
    if (Store().InputMode() != 0) {
        if (!::IsWindowEnabled(rateFrame_.Handle())) {
            for (CCoolStatic* control : status) control->Enable(true);
        }
        if (timer_ == 0) {
            StartStatusTimer();
            // What the receiver gets now, not a second later.
            UpdateStatus();
        }
        return;
    }
    if (::IsWindowEnabled(rateFrame_.Handle())) {
        for (CCoolStatic* value : {&rateValue_, &copyrightValue_, &preemphasisValue_}) value->SetText("");
        for (CCoolStatic* control : status) control->Enable(false);
    }
    StopStatusTimer();
}

void CQVP4PageDigital::UpdateInputRadios() {
    const int mode = Store().InputMode();
    SetChecked(alwaysOn_, mode == 2);
    SetChecked(automatic_, mode == 1);
    SetChecked(off_, mode == 0);
}

void CQVP4PageDigital::UpdateOutputControls() {
    CSpdifStore& store = Store();
    SetChecked(copyBit_, store.GetSpdifCopyBit() == 0);
    // With the mix as output the box is the copy permission the program
    // sends; with any other, the received stream's flag, which it cannot change.
    copyBit_.Enable(store.IsMixOutput());
    const int source = store.OutputSource();
    SetChecked(dvdSource_, source == kOutputDvd);
    SetChecked(directSource_, source == kOutputDirect);
    SetChecked(noOutput_, source == kOutputOff);
    SetChecked(mixSource_, source == kOutputMix);
}

void CQVP4PageDigital::UpdateStatus() {
    CSpdifStore& store = Store();
    if (store.InputMode() == 0) return;
    store.QuerySpdifStatus();
    const DWORD status = store.ReceiverStatus();
    std::string rate, copyright, preemphasis;
    if (status & kSignal) {
        copyright = TextOrEmpty(status & kCopyright ? IDS_STATUS_ACTIVE : IDS_STATUS_NONE);
        preemphasis = TextOrEmpty(status & kPreemphasis ? IDS_STATUS_ACTIVE : IDS_STATUS_NONE);
        const int hertz = static_cast<int>(status >> kRateShift);
        rate = fw::Format("%ikHz", static_cast<int>(hertz * 0.001 + 0.5));
    } else {
        rate = TextOrEmpty(IDS_NO_INPUT);
        copyright = preemphasis = TextOrEmpty(IDS_STATUS_NONE);
    }
    rateValue_.SetText(rate);
    copyrightValue_.SetText(copyright);
    preemphasisValue_.SetText(preemphasis);
    UpdateInputEnabling();
}

void CQVP4PageDigital::StartStatusTimer() {
    if (timer_ == 0) timer_ = ::SetTimer(Handle(), kStatusTimer, kStatusPeriod, nullptr);
}

void CQVP4PageDigital::StopStatusTimer() {
    if (timer_ == 0) return;
    ::KillTimer(Handle(), timer_);
    timer_ = 0;
}

bool CQVP4PageDigital::OnCommand(UINT id, UINT code, HWND control) {
    if (code != BN_CLICKED) return CCoolPropertyPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    if (item == ids_.alwaysOn || item == ids_.automatic || item == ids_.off) {
        Store().SetSpdifInputMode(item == ids_.alwaysOn ? 2 : item == ids_.automatic ? 1 : 0);
        // The store's mode, which a refused route leaves off.
        UpdateInputRadios();
        UpdateInputEnabling();
        return true;
    }
    if (item == ids_.dvdSource || item == ids_.directSource || item == ids_.mixSource || item == ids_.noOutput) {
        Store().SetSpdifOutputSource(item == ids_.directSource ? kOutputDirect
                                     : item == ids_.noOutput   ? kOutputOff
                                                               : kOutputMix);
        UpdateOutputControls();
        return true;
    }
    if (item == ids_.copyBit) {
        Store().SetSpdifCopyPermission(copyBit_.Check() == BST_CHECKED ? 0 : 1);
        UpdateOutputControls();
        return true;
    }
    if (item == ids_.outputPreemphasis) {
        Store().SetSpdifPreemphasis(outputPreemphasis_.Check() == BST_CHECKED ? 1 : 0);
        outputPreemphasis_.SetCheck(Store().Preemphasis() ? BST_CHECKED : BST_UNCHECKED);
        return true;
    }
    return CCoolPropertyPage::OnCommand(id, code, control);
}

bool CQVP4PageDigital::OnTimer(UINT_PTR id) {
    if (id != kStatusTimer || timer_ == 0) return CCoolPropertyPage::OnTimer(id);
    UpdateStatus();
    // Default processing follows, as for any timer of the page.
    return false;
}

void CQVP4PageDigital::OnDestroy() {
    StopStatusTimer();
    CCoolPropertyPage::OnDestroy();
}
