/*
 * Binds the applet's Playback page to the controls of the mixer's playback destination: columns of
 * label, slider and mute button, plus a microphone boost. DoDataExchange ties the widgets to their
 * dialog items by fixed ID ranges. OnInitDialog then checks the destination's source count before
 * BindColumns looks up each line and control by position and attaches it to the device. bound_
 * records whether every widget found its control.
 */
#include "applet/PagePlayback.h"

#include <string>

#include "applet/AppletPageSupport.h"
#include "mixer/MixerBase.h"
#include "pages/MixerPageSupport.h"
#include "resources/AppletResource.h"

namespace applet {
namespace {

constexpr int kFrame = 1137;
constexpr int kBoost = 1136;
// Each range holds one ID per column: column i uses kFirstLabel + i, kFirstSlider + i and
// kFirstMute + i, so column 3 is label 1115, slider 1123 and mute 1131.
constexpr int kFirstLabel = 1112;
constexpr int kFirstSlider = 1120;
constexpr int kFirstMute = 1128;

// The destination index that every column and the boost read from.
constexpr int kPlayback = 0;

// Each column: its line (-1 the playback mix itself, else the source) and
// the indexes of its volume and mute among the line's controls. The wave and
// synthesizer lines have their mute first.
struct Column {
    int source;
    int volume;
    int mute;
};
constexpr Column kColumnsOfTopology[CQVP4PagePlayback::kColumns] = {
    {-1, 0, 1}, {0, 0, 1}, {1, 1, 0}, {2, 1, 0}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}};
// The boost: control 2 of the last source (the microphone).
constexpr int kBoostSource = 6;
constexpr int kBoostControl = 2;

}  // namespace

CQVP4PagePlayback::CQVP4PagePlayback(CMixerBase* device) : CMixerPageBase(IDD_APPLET_PLAYBACK), device_(device) {}

void CQVP4PagePlayback::DoDataExchange() {
    CMixerPageBase::DoDataExchange();
    BindControl(kFrame, frame_);
    BindControl(kBoost, boost_);
    UseAppletLook(boost_);
    for (int i = 0; i < kColumns; ++i) {
        const auto at = static_cast<std::size_t>(i);
        BindControl(kFirstLabel + i, labels_[at]);
        BindControl(kFirstSlider + i, sliders_[at]);
        BindControl(kFirstMute + i, mutes_[at]);
        UseAppletLook(sliders_[at]);
        UseAppletLook(mutes_[at]);
    }
}

bool CQVP4PagePlayback::OnInitDialog() {
    CMixerPageBase::OnInitDialog();
    std::string text;
    if (pages::LoadedText(IDS_PLAYBACK_FRAME, text)) frame_.SetText(text);
    if (device_ == nullptr || device_->GetSourceCount(kPlayback) != kSources) {
        ShowTopologyMismatch(Handle(), IDS_PLAYBACK_TOPOLOGY_MISMATCH);
        return false;
    }
    bound_ = BindColumns();
    PropagateScheme(Handle());
    return true;
}

bool CQVP4PagePlayback::BindColumns() {
    std::string muteText;
    const bool haveMuteText = pages::LoadedText(IDS_APPLET_MUTE, muteText);
    bool all = true;
    for (int column = 0; column < kColumns; ++column) {
        const Column& spec = kColumnsOfTopology[column];
        const auto at = static_cast<std::size_t>(column);
        MixerLineRecord* line = nullptr;
        MixerControlRecord* volume = nullptr;
        MixerControlRecord* mute = nullptr;
        // A source of -1 reads the destination's own line and controls rather than a source line.
        if (spec.source < 0) {
            device_->GetDestination(kPlayback, line);
            device_->GetDestinationControl(kPlayback, spec.volume, volume);
            device_->GetDestinationControl(kPlayback, spec.mute, mute);
        } else {
            device_->GetLine(kPlayback, spec.source, line);
            device_->GetControl(kPlayback, spec.source, spec.volume, volume);
            device_->GetControl(kPlayback, spec.source, spec.mute, mute);
        }
        // With no line, the whole column is skipped: its label keeps the template text, neither
        // widget is attached, and the result becomes false.
        if (line == nullptr) {
            all = false;
            continue;
        }
        labels_[at].SetText(line->line.szShortName);
        // By place, as the driver lays its lines out; a control missing there
        // leaves its widget unbound.
        if (volume != nullptr)
            sliders_[at].Attach(device_, line->line.dwLineID, volume->control.dwControlID);
        else
            all = false;
        if (mute != nullptr)
            mutes_[at].Attach(device_, line->line.dwLineID, mute->control.dwControlID);
        else
            all = false;
        // After binding, which gives the button the control's own name.
        if (haveMuteText) mutes_[at].SetText(muteText);
    }
    MixerLineRecord* microphone = nullptr;
    MixerControlRecord* boost = nullptr;
    // The boost is attached only when both the microphone line and its control at index 2 exist;
    // otherwise it stays unbound with its template text.
    if (device_->GetLine(kPlayback, kBoostSource, microphone) && microphone != nullptr &&
        device_->GetControl(kPlayback, kBoostSource, kBoostControl, boost) && boost != nullptr) {
        boost_.Attach(device_, microphone->line.dwLineID, boost->control.dwControlID);
        std::string boostText;
        if (pages::LoadedText(IDS_BOOST, boostText)) boost_.SetText(boostText);
    } else {
        all = false;
    }
    // True only when every column's line, volume and mute and the boost were all found.
    return all;
}

}  // namespace applet
