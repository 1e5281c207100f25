/*
 * Builds the Playback tab. Each column looks for the first unhidden line of the playback mix with
 * the component type its table lists. It attaches that line's volume and mute, plus the boost
 * switch, whose id the system reports. DoDataExchange fixes how many columns exist (6, 9 or 0)
 * from the card's capabilities, and OnInitDialog fills only those. A column whose line is not
 * found keeps the template's state.
 */
#include "pages/PagePlayback.h"

#include <algorithm>
#include <string>
#include <vector>

#include "driver/CardMixer.h"
#include "pages/MixerPageSupport.h"
#include "resources/resource.h"

namespace {

constexpr int kFrame = 1260;
constexpr int kBoost = 1251;
constexpr int kFirstLabel = 1217;
constexpr int kFirstSlider = 1228;
constexpr int kFirstMute = 1240;

// The component type each column looks for, in column order.
constexpr DWORD kSixColumns[] = {
    MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
    MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,  MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT};
// Column 0 is the speakers destination, and later columns are its sources. Repeated wave-out
// entries are filled by successive distinct lines.
constexpr DWORD kNineColumns[] = {
    MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,    MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
    MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,     MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERLINE_COMPONENTTYPE_SRC_LINE,
    MIXERLINE_COMPONENTTYPE_SRC_ANALOG,      MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
    MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE};

}  // namespace

CQVP4PagePlayback::CQVP4PagePlayback(CCardMixer* device)
    : CMixerPageBase(device->SixChannel() ? IDD_PAGE_PLAYBACK_SIX : IDD_PAGE_PLAYBACK_NINE), device_(device) {}

void CQVP4PagePlayback::DoDataExchange() {
    CMixerPageBase::DoDataExchange();
    BindControl(kFrame, frame_);
    // Six-channel wins when the card reports both. With neither, no column is bound, so
    // OnInitDialog's column loop does nothing.
    if (device_->SixChannel()) {
        boundColumns_ = 6;
    } else if (device_->Quad()) {
        boundColumns_ = 9;
        // Only the nine-column layout binds the boost switch; elsewhere its handle stays null.
        BindControl(kBoost, boost_);
    } else {
        boundColumns_ = 0;
    }
    for (int i = 0; i < boundColumns_; ++i) {
        const auto at = static_cast<std::size_t>(i);
        BindControl(kFirstLabel + i, labels_[at]);
        BindControl(kFirstSlider + i, sliders_[at]);
        BindControl(kFirstMute + i, mutes_[at]);
    }
}

bool CQVP4PagePlayback::OnInitDialog() {
    CMixerPageBase::OnInitDialog();
    std::string text;
    if (pages::LoadedText(IDS_PLAYBACK_FRAME, text)) frame_.SetText(text);

    const bool six = device_->SixChannel() != 0;
    const DWORD* wanted = six ? kSixColumns : kNineColumns;
    const int sources = device_->GetSourceCount(0);
    // Lines already shown, by line id: a line fills one column at most.
    std::vector<DWORD> taken;
    const DWORD boostId = pages::BoostControlIdOfThisSystem();
    // boostText starts as "Boost" for when IDS_BOOST does not load.
    std::string muteText, boostText = "Boost";
    const bool haveMuteText = pages::LoadedText(IDS_MUTE, muteText);
    pages::LoadedText(IDS_BOOST, boostText);

    for (int column = 0; column < boundColumns_; ++column) {
        MixerLineRecord* line = nullptr;
        // The search also tries index -1 before source 0, and it stops at the first line that
        // fits.
        for (int source = -1; source < sources && line == nullptr; ++source) {
            MixerLineRecord* candidate = nullptr;
            if (!device_->GetLine(0, source, candidate) || candidate == nullptr) continue;
            const MIXERLINEA& description = candidate->line;
            if (description.dwComponentType != wanted[column] || candidate->IsHidden()) continue;
            // On the 5.1 card, a line with id 0 is never taken.
            if (six && description.dwLineID == 0) continue;
            // Skipping taken lines spreads repeated types. For example, column 1 takes the first
            // unhidden wave-out line, and column 2 skips it and takes the next.
            if (std::find(taken.begin(), taken.end(), description.dwLineID) != taken.end()) continue;
            line = candidate;
        }
        if (line == nullptr) continue;
        taken.push_back(line->line.dwLineID);

        const auto at = static_cast<std::size_t>(column);
        labels_[at].SetText(MixerName(line->line.szShortName));
        // Every volume or mute control of the line is attached in turn, so when a line has
        // several, the last one stays attached.
        for (MixerControlRecord& control : line->controls) {
            const MIXERCONTROLA& description = control.control;
            if (description.dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME) {
                pages::AttachSlider(sliders_[at], device_, *line, description.dwControlID);
            } else if (description.dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE) {
                mutes_[at].Attach(device_, line->line.dwLineID, description.dwControlID);
                if (haveMuteText) mutes_[at].SetText(muteText);
            } else if (description.dwControlType == MIXERCONTROL_CONTROLTYPE_ONOFF && boostId != 0 &&
                       description.dwControlID == boostId) {
                // Every view of this control calls it so from now on, also
                // where this layout has no boost switch of its own.
                SetShortName(control.control, boostText);
                // Only the renaming applies when the layout has no boost control; boostId 0 never
                // matches because of the check above.
                if (boost_.Handle() == nullptr) continue;
                boost_.Attach(device_, line->line.dwLineID, description.dwControlID);
                boost_.SetText(boostText);
            }
        }
    }
    PropagateScheme(Handle());
    return true;
}
