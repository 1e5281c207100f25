/*
 * Builds the 5.1 card's Sources tab. Seven columns of label, slider and mute are bound to
 * consecutive control ids, and each is tied to a fixed source and fixed control indexes of
 * playback destination 0 from kLayout, plus the microphone's boost switch. A column whose source
 * is missing or whose controls have the wrong type is greyed instead, so the page still opens on
 * another mixer.
 */
#include "pages/PagePlayIn.h"

#include <string>

#include "driver/CardMixer.h"
#include "pages/MixerPageSupport.h"
#include "resources/resource.h"

namespace {

constexpr int kFrame = 1260;
constexpr int kBoost = 1290;
constexpr int kFirstSlider = 1269;
constexpr int kFirstLabel = 1276;
constexpr int kFirstMute = 1283;

// Destination index 0 of the card's mixer, the playback mix.
constexpr int kPlayback = 0;

}  // namespace

// Column 5 and the boost share source 7: volume at index 2, mute at 3, and the boost switch at
// kBoostIndex 1.
const std::array<CQVP51PagePlayIn::Column, CQVP51PagePlayIn::kColumns> CQVP51PagePlayIn::kLayout = {{
    {0, 0, 1}, {10, 0, 1}, {9, 0, 1}, {6, 0, 1}, {8, 0, 1}, {7, 2, 3}, {11, 0, 1},
}};

CQVP51PagePlayIn::CQVP51PagePlayIn(CCardMixer* device) : CMixerPageBase(IDD_PAGE_SOURCES), device_(device) {}

void CQVP51PagePlayIn::DoDataExchange() {
    CMixerPageBase::DoDataExchange();
    BindControl(kFrame, frame_);
    BindControl(kBoost, boost_);
    for (int i = 0; i < kColumns; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Ids run consecutively from each first id. For example, column 2 gets label 1278, slider
        // 1271 and mute 1285.
        BindControl(kFirstLabel + i, labels_[at]);
        BindControl(kFirstSlider + i, sliders_[at]);
        BindControl(kFirstMute + i, mutes_[at]);
    }
}

bool CQVP51PagePlayIn::OnInitDialog() {
    CMixerPageBase::OnInitDialog();
    std::string text;
    if (pages::LoadedText(IDS_SOURCES_FRAME, text)) frame_.SetText(text);
    std::string muteText;
    const bool haveMuteText = pages::LoadedText(IDS_MUTE, muteText);

    // The layout is the 5.1 card's; on any other mixer a widget is bound only
    // to a control of the kind it was made for, and greyed otherwise.
    const int sources = device_->GetSourceCount(kPlayback);
    for (int i = 0; i < kColumns; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const Column& column = kLayout[at];
        MixerLineRecord* line = nullptr;
        // The source count is checked first, so GetLine is never asked for a source the mix lacks.
        if (column.source >= sources || !device_->GetLine(kPlayback, column.source, line) || line == nullptr) {
            labels_[at].Enable(false);
            sliders_[at].Enable(false);
            mutes_[at].Enable(false);
            continue;
        }
        labels_[at].SetText(MixerName(line->line.szShortName));
        MixerControlRecord* volume = nullptr;
        MixerControlRecord* mute = nullptr;
        device_->GetControl(kPlayback, column.source, column.volumeIndex, volume);
        device_->GetControl(kPlayback, column.source, column.muteIndex, mute);
        // The type check decides whether to attach, so a control of another kind at a layout index
        // is never driven as volume or mute.
        if (pages::HasType(volume, MIXERCONTROL_CONTROLTYPE_VOLUME)) {
            pages::AttachSlider(sliders_[at], device_, *line, volume->control.dwControlID);
        } else {
            sliders_[at].Enable(false);
        }
        if (pages::HasType(mute, MIXERCONTROL_CONTROLTYPE_MUTE)) {
            mutes_[at].Attach(device_, line->line.dwLineID, mute->control.dwControlID);
            if (haveMuteText) mutes_[at].SetText(muteText);
        } else {
            mutes_[at].Enable(false);
        }
    }

    MixerLineRecord* microphone = nullptr;
    MixerControlRecord* boost = nullptr;
    // Each condition must hold before the next is tried. The boost attaches only when source 7
    // exists and its index-1 control is an on/off switch.
    if (kBoostSource < sources && device_->GetLine(kPlayback, kBoostSource, microphone) && microphone != nullptr &&
        device_->GetControl(kPlayback, kBoostSource, kBoostIndex, boost) &&
        pages::HasType(boost, MIXERCONTROL_CONTROLTYPE_ONOFF)) {
        std::string boostText;
        // The control's record takes the translated name before the button is attached to it.
        if (pages::LoadedText(IDS_BOOST, boostText)) SetShortName(boost->control, boostText);
        boost_.Attach(device_, microphone->line.dwLineID, boost->control.dwControlID);
    } else {
        boost_.Enable(false);
    }
    // Applied after every widget is bound or greyed, so the scheme reaches all of them.
    PropagateScheme(Handle());
    return true;
}
