/*
 * Binds the Record tab's controls to the legacy driver's recording destination by position.
 * DoDataExchange ties each dialog id to its member. OnInitDialog sets the frame texts and radio
 * captions, then checks that the destination has exactly kSources sources. Only then does
 * BindSources attach each switch to the destination's first control, and each slider and the boost
 * to their lines' controls. After binding, Refresh and OnCommand keep the three echo cancellation
 * radios in step with the device's AEC store.
 */
#include "applet/PageRecord.h"

#include <string>

#include "applet/AppletPageSupport.h"
#include "driver/legacy/LegacyCardMixer.h"
#include "pages/MixerPageSupport.h"
#include "resources/AppletResource.h"

namespace applet {
namespace {

// Dialog control ids. Sources and sliders take consecutive ids from their first, so source i is
// kFirstSource + i and its slider is kFirstSlider + i.
constexpr int kFirstSource = 1095;
constexpr int kFirstSlider = 1100;
constexpr int kBoost = 1105;
constexpr int kUntitledFrame = 1106;
constexpr int kAecFrame = 1107;
// The three AEC radios must keep consecutive ids, because OnCommand finds a radio's offset as id -
// kAecAlways.
constexpr int kAecAlways = 1108;
constexpr int kAecAuto = 1109;
constexpr int kAecNever = 1110;
constexpr int kRecordFrame = 1111;

// The destination index passed to every device call of this page.
constexpr int kRecording = 1;
// The microphone's boost: control 1 of source 3.
constexpr int kBoostSource = 3;
constexpr int kBoostControl = 1;

}  // namespace

CQVP4PageRecord::CQVP4PageRecord(CLegacyCardMixer* device) : CMixerPageBase(IDD_APPLET_RECORD), device_(device) {}

void CQVP4PageRecord::DoDataExchange() {
    CMixerPageBase::DoDataExchange();
    BindControl(kBoost, boost_);
    BindControl(kRecordFrame, recordFrame_);
    BindControl(kUntitledFrame, untitledFrame_);
    BindControl(kAecFrame, aecFrame_);
    UseAppletLook(boost_);
    for (int i = 0; i < kSources; ++i) {
        const auto at = static_cast<std::size_t>(i);
        BindControl(kFirstSource + i, sources_[at]);
        BindControl(kFirstSlider + i, sliders_[at]);
        UseAppletLook(sources_[at]);
        UseAppletLook(sliders_[at]);
    }
    for (int i = 0; i < 3; ++i) {
        BindControl(kAecAlways + i, aec_[static_cast<std::size_t>(i)]);
        UseAppletLook(aec_[static_cast<std::size_t>(i)]);
    }
}

bool CQVP4PageRecord::OnInitDialog() {
    CMixerPageBase::OnInitDialog();
    std::string text;
    if (pages::LoadedText(IDS_RECORD_FRAME, text)) recordFrame_.SetText(text);
    if (pages::LoadedText(IDS_AEC_FRAME, text)) aecFrame_.SetText(text);
    pages::LabelAecRadios(aec_);
    // A null device or a source count other than kSources stops here with a message, before any
    // Attach, so bound_ stays false.
    if (device_ == nullptr || device_->GetSourceCount(kRecording) != kSources) {
        ShowTopologyMismatch(Handle(), IDS_RECORD_TOPOLOGY_MISMATCH);
        return false;
    }
    bound_ = BindSources();
    Refresh();
    PropagateScheme(Handle());
    return true;
}

bool CQVP4PageRecord::BindSources() {
    bool all = true;
    MixerLineRecord* destination = nullptr;
    MixerControlRecord* mux = nullptr;
    // All switches share the destination's control 0, which is read once. If it is missing, no
    // switch is attached, but the sliders still are.
    const bool haveMux = device_->GetDestination(kRecording, destination) && destination != nullptr &&
                         device_->GetDestinationControl(kRecording, 0, mux) && mux != nullptr;
    for (int i = 0; i < kSources; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The item of the same index is the source: the driver lists them in
        // the order of its lines.
        if (haveMux) {
            // Source 2, for example, marks item 2 of the five items of the same multiplexer
            // control.
            sources_[at].SetItem(kSources, static_cast<DWORD>(i));
            sources_[at].Attach(device_, destination->line.dwLineID, mux->control.dwControlID);
        } else {
            all = false;
        }
        MixerLineRecord* line = nullptr;
        MixerControlRecord* level = nullptr;
        if (device_->GetLine(kRecording, i, line) && line != nullptr &&
            device_->GetControl(kRecording, i, 0, level) && level != nullptr) {
            sliders_[at].Attach(device_, line->line.dwLineID, level->control.dwControlID);
            // The switch's caption is its level control's name, so a missing level control also
            // leaves the caption unset.
            sources_[at].SetText(level->control.szName);
        } else {
            all = false;
        }
    }
    MixerLineRecord* microphone = nullptr;
    MixerControlRecord* boost = nullptr;
    // A boost that cannot be found only clears the result; the sources bound above stay attached.
    if (device_->GetLine(kRecording, kBoostSource, microphone) && microphone != nullptr &&
        device_->GetControl(kRecording, kBoostSource, kBoostControl, boost) && boost != nullptr) {
        boost_.Attach(device_, microphone->line.dwLineID, boost->control.dwControlID);
        std::string boostText;
        if (pages::LoadedText(IDS_BOOST, boostText)) boost_.SetText(boostText);
    } else {
        all = false;
    }
    return all;
}

void CQVP4PageRecord::Refresh() {
    // Does nothing before the dialog exists or without a device, so it can be called at any time.
    if (Handle() == nullptr || device_ == nullptr) return;
    pages::ShowAecMode(aec_, device_->Aec().AecMode());
}

bool CQVP4PageRecord::OnCommand(UINT id, UINT code, HWND control) {
    // Only clicks on the three radios reach the store. Other commands, and any click without a
    // device, go to the base.
    if (code == BN_CLICKED && id >= kAecAlways && id <= kAecNever && device_ != nullptr) {
        device_->Aec().SetAecMode(pages::AecModeOfRadio(static_cast<int>(id - kAecAlways)));
        // The mode the store keeps, which a refused request leaves as it was.
        Refresh();
        return true;
    }
    return CMixerPageBase::OnCommand(id, code, control);
}

}  // namespace applet
