/*
 * Builds one property page per mixer destination from an in-memory dialog template. Init must run
 * before the window exists: it sets the size, the template and the title. OnInitDialog then walks
 * the destination's lines, and AddLine places each line's label, switches, volume slider and
 * multiplexer in columns. The child windows are held in four vectors owned by the page. They are
 * cleared before a new template is made and before the page is destroyed.
 */
#include "mixer/MixerPropertyPage.h"

#include <string>

#include "framework/ResourceChain.h"
#include "mixer/MixerBase.h"
#include "resources/resource.h"

namespace {

constexpr DWORD kPeakMeterType = 0x10020001;
const char kMuteFallback[] = "Mute";

bool IsSwitchType(DWORD type) {
    return type == MIXERCONTROL_CONTROLTYPE_ONOFF || type == MIXERCONTROL_CONTROLTYPE_MUTE ||
           type == MIXERCONTROL_CONTROLTYPE_MONO || type == MIXERCONTROL_CONTROLTYPE_LOUDNESS ||
           type == MIXERCONTROL_CONTROLTYPE_BUTTON;
}

}  // namespace

CMixerPropertyPage::CMixerPropertyPage() = default;

CMixerPropertyPage::~CMixerPropertyPage() {
    // The children go before the template their page was made from.
    ClearChildren();
}

void CMixerPropertyPage::ClearChildren() {
    labels_.clear();
    sliders_.clear();
    switches_.clear();
    multiplexers_.clear();
}

// Calling Init again destroys the previous children and replaces the template.
void CMixerPropertyPage::Init(CMixerBase* mixer, int destination) {
    mixer_ = mixer;
    destination_ = destination;
    // The first width estimate gives one column per source, e.g. 3 sources make 3 * kColumnWidth +
    // 20. OnInitDialog replaces it once it knows which columns are actually shown.
    columns_ = mixer != nullptr ? mixer->GetSourceCount(destination) : 0;
    width_ = columns_ * kColumnWidth + 20;
    ClearChildren();
    template_ = std::make_unique<fw::DialogTemplate>("A", WS_CHILD, 0, 0, width_, height_);
    SetTemplate(template_->Get());
    MixerLineRecord* record = nullptr;
    if (mixer != nullptr && mixer->GetDestination(destination, record)) {
        // The title uses the destination's full name; OnInitDialog sets the window text from its
        // short name.
        SetTitle(MixerName(record->line.szName));
    }
}

bool CMixerPropertyPage::OnInitDialog() {
    CMixerPageBase::OnInitDialog();
    MixerLineRecord* destination = nullptr;
    if (mixer_ == nullptr || !mixer_->GetDestination(destination_, destination)) return true;
    SetText(MixerName(destination->line.szShortName));

    const int sources = mixer_->GetSourceCount(destination_);
    int column = 0, shown = 0;
    // Requests sources + 1 lines, beginning with source index -1 when i is 0. The loop index i,
    // not i - 1, becomes the offset of the child window ids.
    for (int i = 0; i <= sources; ++i) {
        MixerLineRecord* line = nullptr;
        if (!mixer_->GetLine(destination_, i - 1, line)) continue;
        // Lines that are skipped take no column, so the shown columns stay packed to the left.
        if (line->IsHidden() || line->line.cControls == 0 || line->controls.empty()) continue;
        AddLine(*line, i, column);
        ++shown;
    }
    columns_ = shown;
    // The multiplexer takes a column of its own: the page is as wide as all of them.
    width_ = column * kColumnWidth + 20;
    ::SetWindowPos(Handle(), nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PropagateScheme(Handle());
    return true;
}

// column is advanced by reference: once for every line, and once more for each multiplexer inside
// it.
void CMixerPropertyPage::AddLine(MixerLineRecord& line, int index, int& column) {
    const HFONT font = Font();
    int x = column * kColumnWidth;
    const DWORD lineId = line.line.dwLineID;
    const bool stereo = line.line.cChannels >= 2;

    auto label = std::make_unique<fw::Scoped<CCoolStatic>>();
    const std::string name = MixerName(line.line.szShortName);
    if (label->CreateControl("Static", name.c_str(), kLabelStyle, RECT{x + 8, 10, x + 45, 30}, Handle(), kLabelId)) {
        label->SetFont(font, false);
        // A label whose window cannot be created is dropped here, and its unique_ptr destroys it.
        labels_.push_back(std::move(label));
    }

    int c = x + 10;
    int y = 190;
    for (MixerControlRecord& record : line.controls) {
        MIXERCONTROLA& control = record.control;
        // Controls that carry kHiddenControlFlag get no window and no vertical space.
        if (control.fdwControl & kHiddenControlFlag) continue;
        const DWORD type = control.dwControlType;
        const DWORD controlId = control.dwControlID;
        if (type == MIXERCONTROL_CONTROLTYPE_MUTE) {
            std::string mute = fw::Resources().Text(IDS_MUTE);
            // An empty resource string falls back to "Mute". The short name is replaced before
            // IsSwitchType below, so the button shows the new text.
            if (mute.empty()) mute = kMuteFallback;
            SetShortName(control, mute);
        }
        if (IsSwitchType(type)) {
            auto button = std::make_unique<fw::Scoped<CMixerButton>>();
            button->SetControl(mixer_, lineId, controlId);
            // The slider's bottom is cChannels * 22 + 168, e.g. 212 for two channels and 190 for
            // one. That is why stereo switches start at y + 30 (220) while mono ones start at 190.
            const RECT rect = stereo ? RECT{c, y + 30, c + 35, y + 50} : RECT{c, y, c + 35, y + 20};
            const std::string text = MixerName(control.szShortName);
            if (button->CreateControl("Button", text.c_str(), kSwitchStyle, rect, Handle(), kFirstSwitchId + index)) {
                button->SetFont(font, false);
                switches_.push_back(std::move(button));
            }
            // Each switch pushes the next one 30 units lower.
            y += 30;
        } else if (type == MIXERCONTROL_CONTROLTYPE_VOLUME) {
            DWORD meter = 0;
            for (const MixerControlRecord& other : line.controls) {
                // The slider takes the first kPeakMeterType control on the same line as its meter,
                // or 0 when the line has none.
                if (other.control.dwControlType == kPeakMeterType) {
                    meter = other.control.dwControlID;
                    break;
                }
            }
            auto slider = std::make_unique<fw::Scoped<CMixerSliderEx>>(mixer_, lineId, controlId, meter, false);
            const RECT rect{c, 40, c + 35, static_cast<LONG>(line.line.cChannels) * 22 + 168};
            if (slider->Create("Test", WS_CHILD | WS_VISIBLE, rect, Handle(), kFirstSliderId + index,
                               WS_EX_NOPARENTNOTIFY)) {
                slider->SetFont(font, false);
                sliders_.push_back(std::move(slider));
            }
        } else if (type == MIXERCONTROL_CONTROLTYPE_MUX) {
            auto mux = std::make_unique<fw::Scoped<CMixerMuxControl>>(mixer_, lineId, controlId);
            if (mux->Create("Mux", WS_CHILD | WS_VISIBLE, RECT{10, 40, 80, 210}, Handle(), kMuxId)) {
                mux->SetFont(font, false);
                multiplexers_.push_back(std::move(mux));
            }
            // One more column; the rest of the line moves right.
            ++column;
            x += kColumnWidth;
            c += kColumnWidth;
        }
    }
    // Every shown line takes at least one column.
    ++column;
}

bool CMixerPropertyPage::OnCommand(UINT id, UINT code, HWND control) {
    // Commands with these ids are consumed here and never reach the base page.
    if (id >= kFirstSwallowedCommand && id <= kLastSwallowedCommand) return true;
    return CMixerPageBase::OnCommand(id, code, control);
}
