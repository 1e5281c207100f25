#include "pages/PageRecord.h"

#include <cstring>
#include <string>

#include "driver/CardMixer.h"
#include "pages/MixerPageSupport.h"
#include "resources/resource.h"

namespace {

constexpr int kBoost = 1210;
constexpr int kRightFrame = 1211;
constexpr int kAecFrame = 1212;
constexpr int kAecAlways = 1213;
constexpr int kAecAuto = 1214;
constexpr int kAecNever = 1215;
constexpr int kRecordFrame = 1216;
constexpr int kFirstSource = 1198;
constexpr int kFirstSlider = 1204;

constexpr int kRecording = 1;  // the recording destination

constexpr DWORD kWanted[CQVP4PageRecord::kColumns] = {
    MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,     MIXERLINE_COMPONENTTYPE_SRC_ANALOG,
    MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE,  MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC,
    MIXERLINE_COMPONENTTYPE_SRC_LINE,        MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED};

// The captions of the source switches. The sixth is the S/PDIF input: the
// device's item name for it ("S/PDIF In") is wider than the switch.
constexpr UINT kCaptions[CQVP4PageRecord::kColumns] = {IDS_LINE_MIX, IDS_LINE_AUX,  IDS_LINE_MIC,
                                                        IDS_LINE_CD,  IDS_LINE_LINE, IDS_LINE_SPDIF};

int ColumnCount(CCardMixer* device) {
    const int sources = device->GetSourceCount(kRecording);
    if (sources < 0) return 0;
    return sources < CQVP4PageRecord::kColumns ? sources : CQVP4PageRecord::kColumns;
}

}  // namespace

CQVP4PageRecord::CQVP4PageRecord(CCardMixer* device)
    : CMixerPageBase(device->GetSourceCount(kRecording) == 5 ? IDD_PAGE_RECORD_FIVE : IDD_PAGE_RECORD_SIX),
      device_(device) {}

void CQVP4PageRecord::DoDataExchange() {
    CMixerPageBase::DoDataExchange();
    BindControl(kRecordFrame, recordFrame_);
    BindControl(kRightFrame, rightFrame_);
    BindControl(kAecFrame, aecFrame_);
    BindControl(kBoost, boost_);
    for (int i = 0; i < 3; ++i) BindControl(kAecAlways + i, aec_[static_cast<std::size_t>(i)]);
    const int columns = ColumnCount(device_);
    for (int i = 0; i < columns; ++i) {
        BindControl(kFirstSource + i, sources_[static_cast<std::size_t>(i)]);
        BindControl(kFirstSlider + i, sliders_[static_cast<std::size_t>(i)]);
    }
}

bool CQVP4PageRecord::OnInitDialog() {
    CMixerPageBase::OnInitDialog();
    std::string text;
    if (pages::LoadedText(IDS_RECORD_FRAME, text)) recordFrame_.SetText(text);
    if (pages::LoadedText(IDS_AEC_FRAME, text)) aecFrame_.SetText(text);
    pages::LabelAecRadios(aec_);
    BindColumns();
    Refresh();
    PropagateScheme(Handle());
    return true;
}

void CQVP4PageRecord::BindColumns() {
    const int n = device_->GetSourceCount(kRecording);
    const int columns = ColumnCount(device_);

    // Each column's source: the first of its type; columns may share one.
    std::array<MixerLineRecord*, kColumns> lines{};
    for (int column = 0; column < columns; ++column) {
        for (int source = 0; source < n; ++source) {
            MixerLineRecord* line = nullptr;
            if (!device_->GetLine(kRecording, source, line) || line == nullptr || line->IsHidden()) continue;
            if (line->line.dwComponentType != kWanted[column]) continue;
            lines[static_cast<std::size_t>(column)] = line;
            columnSource_[static_cast<std::size_t>(column)] = source;
            break;
        }
    }

    // The recording multiplexer and the item naming each column's source.
    MixerLineRecord* destination = nullptr;
    MixerControlRecord* mux = nullptr;
    MIXERCONTROLDETAILS* items = nullptr;
    const bool haveMux = device_->GetDestination(kRecording, destination) && destination != nullptr &&
                         device_->GetDestinationControl(kRecording, 0, mux) && mux != nullptr &&
                         device_->LookupListText(mux->control.dwControlID, items) && items != nullptr &&
                         items->paDetails != nullptr;
    std::array<int, kColumns> itemOf{{-1, -1, -1, -1, -1, -1}};
    if (haveMux) {
        const auto* names = static_cast<const MIXERCONTROLDETAILS_LISTTEXTA*>(items->paDetails);
        const DWORD itemCount = items->cMultipleItems < DWORD(n) ? items->cMultipleItems : DWORD(n);
        for (int column = 0; column < columns; ++column) {
            const MixerLineRecord* line = lines[static_cast<std::size_t>(column)];
            if (line == nullptr) continue;
            for (DWORD k = 0; k < itemCount; ++k) {
                if (std::strncmp(names[k].szName, line->line.szName, sizeof names[k].szName) == 0) {
                    itemOf[static_cast<std::size_t>(column)] = static_cast<int>(k);
                    break;
                }
            }
        }
    }

    for (int column = 0; column < kColumns; ++column) {
        const auto at = static_cast<std::size_t>(column);
        // A column with no source offers nothing to choose or to set: bound
        // to nothing, greyed.
        if (column >= columns || lines[at] == nullptr) {
            columnSource_[at] = -1;
            if (HWND item = Item(kFirstSource + column)) ::EnableWindow(item, FALSE);
            if (HWND item = Item(kFirstSlider + column)) ::EnableWindow(item, FALSE);
            continue;
        }
        for (MixerControlRecord& control : lines[at]->controls) {
            if (control.control.dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME) continue;
            pages::AttachSlider(sliders_[at], device_, *lines[at], control.control.dwControlID);
            break;
        }
        // A source that no item names still has its level; only choosing it
        // is not possible.
        if (itemOf[at] < 0) {
            if (HWND item = Item(kFirstSource + column)) ::EnableWindow(item, FALSE);
            continue;
        }
        sources_[at].SetItem(static_cast<DWORD>(n), static_cast<DWORD>(itemOf[at]));
        sources_[at].Attach(device_, destination->line.dwLineID, mux->control.dwControlID);
    }

    // The microphone's boost: the first control of the microphone column's
    // source, when it is a switch.
    MixerLineRecord* microphone = lines[kMicrophoneColumn];
    MixerControlRecord* boost = microphone != nullptr && !microphone->controls.empty() ? &microphone->controls[0] : nullptr;
    if (pages::HasType(boost, MIXERCONTROL_CONTROLTYPE_ONOFF)) {
        std::string text;
        if (pages::LoadedText(IDS_BOOST, text)) SetShortName(boost->control, text);
        boost_.Attach(device_, microphone->line.dwLineID, boost->control.dwControlID);
    } else {
        boost_.Enable(false);
    }

    std::string text;
    for (int column = 0; column < columns; ++column) {
        if (columnSource_[static_cast<std::size_t>(column)] < 0) continue;
        if (pages::LoadedText(kCaptions[column], text)) sources_[static_cast<std::size_t>(column)].SetText(text);
    }
}

void CQVP4PageRecord::ReloadDriverSettings() {
    // Another program may have set the mode since: it left it in the driver's key.
    device_->Aec().ReloadAecState();
    Refresh();
}

void CQVP4PageRecord::Refresh() {
    if (Handle() == nullptr) return;
    // The mode the driver runs, as this program last set or read it.
    pages::ShowAecMode(aec_, device_->Aec().AecMode());
}

bool CQVP4PageRecord::OnCommand(UINT id, UINT code, HWND control) {
    if (code == BN_CLICKED && id >= kAecAlways && id <= kAecNever) {
        // The driver runs the mode even when its key cannot be written.
        device_->Aec().SetAecMode(pages::AecModeOfRadio(static_cast<int>(id - kAecAlways)));
        Refresh();
        return true;
    }
    return CMixerPageBase::OnCommand(id, code, control);
}
