/*
 * Runs the equalizer tab over an IEqPageStore. A band's slider position is its gain times
 * -positionPerDecibel, and every slider move writes that band's gain to the store. The preset
 * combo box loads, adds, saves and deletes the store's named presets. Two flags hold the editing
 * state: modified_ while the sliders differ from the selected preset (Save and Restore offered),
 * and namePending_ while the box holds a typed name that is not in the list (Add offered; Delete,
 * Save and Restore held back). With audio sliders and the meters switch on, a timer reads the band
 * levels while the page is seen and paints them in the slider grooves, with a hold mark that jumps
 * to each louder level and falls back one step per tick.
 */
#include "pages/PageEq.h"

#include <shellapi.h>

#include <cmath>
#include <string>

#include "driver/CardMixer.h"
#include "framework/Format.h"
#include "framework/MessageBox.h"
#include "pages/MixerPageSupport.h"
#include "resources/resource.h"

namespace {

// The program's template, control ids and slider settings, in the field order of EqPageVariant;
// ProgramVariant returns this variant.
constexpr EqPageVariant kProgram = {
    IDD_PAGE_EQ,
    1060, 1087, 1077, 1070, 1075,
    1076, 1104, 1100, 1101, 1102, 1103, 1098, 1099, 1097,
    true, 100, 50, 10,
};

// The bottom of the meter: silence.
constexpr int kSilence = 100;

}  // namespace

// `device` must not be null, because Equalizer() is called on it.
CQVP4PageEQ::CQVP4PageEQ(CCardMixer* device)
    : CQVP4PageEQ(std::make_unique<CCardEqPageStore>(device->Equalizer()), kProgram) {}

CQVP4PageEQ::CQVP4PageEQ(std::unique_ptr<IEqPageStore> store, const EqPageVariant& variant)
    : CCoolPropertyPage(variant.templateId), store_(std::move(store)), variant_(variant) {
    // The slider objects exist before DoDataExchange binds them. Their type is fixed here by
    // audioSliders, and AudioSlider's static_cast relies on that.
    for (auto& slider : sliders_) {
        if (variant_.audioSliders) slider = std::make_unique<CAudioSlider>();
        else slider = std::make_unique<CCoolSliderCtrl>();
    }
}

CQVP4PageEQ::~CQVP4PageEQ() = default;

const EqPageVariant& CQVP4PageEQ::ProgramVariant() { return kProgram; }

// Returns null when the variant uses plain sliders; `band` must be below kBands.
CAudioSlider* CQVP4PageEQ::AudioSlider(int band) {
    return variant_.audioSliders ? static_cast<CAudioSlider*>(sliders_[static_cast<std::size_t>(band)].get()) : nullptr;
}

void CQVP4PageEQ::DoDataExchange() {
    CCoolPropertyPage::DoDataExchange();
    BindControl(variant_.meters, metersSwitch_);
    BindControl(variant_.save, save_);
    BindControl(variant_.remove, delete_);
    BindControl(variant_.add, add_);
    BindControl(variant_.restore, restore_);
    BindControl(variant_.presetFrame, presetFrame_);
    BindControl(variant_.presetBox, presets_);
    BindControl(variant_.equalizerFrame, equalizerFrame_);
    BindControl(variant_.enable, enable_);
    // At most six scale labels are bound, whatever the range of ids.
    for (int id = variant_.firstScaleLabel, i = 0; id <= variant_.lastScaleLabel && i < 6; ++id, ++i) {
        BindControl(id, scaleLabels_[static_cast<std::size_t>(i)]);
    }
    // Band controls take consecutive ids from each first id: band 2's slider is firstSlider + 2.
    for (int i = 0; i < kBands; ++i) {
        const auto at = static_cast<std::size_t>(i);
        BindControl(variant_.firstValueLabel + i, valueLabels_[at]);
        BindControl(variant_.firstFrequencyLabel + i, frequencyLabels_[at]);
        BindControl(variant_.firstSlider + i, *sliders_[at]);
    }
}

bool CQVP4PageEQ::OnInitDialog() {
    CCoolPropertyPage::OnInitDialog();
    // The editing state and the meter timer start out cleared for each new dialog.
    modified_ = 0;
    namePending_ = 0;
    meterTimer_ = 0;
    std::string text;
    if (pages::LoadedText(IDS_SAVE, text)) save_.SetText(text);
    if (pages::LoadedText(IDS_RESTORE, text)) restore_.SetText(text);
    if (pages::LoadedText(IDS_DELETE, text)) delete_.SetText(text);
    if (pages::LoadedText(IDS_ADD, text)) add_.SetText(text);
    if (pages::LoadedText(IDS_EQUALIZER, text)) equalizerFrame_.SetText(text);
    if (pages::LoadedText(IDS_EQ_ENABLE, text)) enable_.SetText(text);
    if (pages::LoadedText(IDS_PRESETS, text)) presetFrame_.SetText(text);

    // The meters switch first: enabling the controls stores its state.
    metersSwitch_.SetCheck(store_->GetEqPeakMeters() != 0 ? BST_CHECKED : BST_UNCHECKED);
    // The driver is switched afresh, which also applies the working set.
    const int on = store_->GetEqEnabled();
    if (on != 0) {
        store_->SetEqEnabled(0);
        store_->SetEqEnabled(1);
    }
    enable_.SetCheck(on != 0 ? BST_CHECKED : BST_UNCHECKED);
    EnableControls(on != 0);

    // The store keeps names of at most 99 characters.
    presets_.Send(CB_LIMITTEXT, kMaxPresetName);
    // A combo box without an edit child (a drop-down list) leaves the field unattached.
    if (HWND field = ::GetWindow(presets_.Handle(), GW_CHILD)) presetNameField_.Attach(field);
    // Equalizer curves dropped on the page are imported.
    ::DragAcceptFiles(Handle(), TRUE);
    // Fills in the names and selects the store's current preset, if it is in the list.
    FillPresetBox();

    for (int i = 0; i < kBands; ++i) {
        CCoolSliderCtrl& slider = Slider(i);
        // Positions run from -range to range. The ranges are set before ShowBands, so negative
        // positions are not clamped by a trackbar's default range.
        if (CAudioSlider* audio = AudioSlider(i)) audio->SetRange(-variant_.range, variant_.range, false);
        else slider.SetRange(-variant_.range, variant_.range, false);
        slider.SetTicFreq(variant_.tickFrequency);
    }
    ShowBands();

    // Save and Restore are offered exactly while the sliders differ from the preset.
    const bool differs = !store_->MatchesEqPreset();
    save_.Enable(differs);
    restore_.Enable(differs);
    // Add waits until NameEdited sees a new, valid name.
    add_.Enable(false);
    EnableDelete();

    SwitchMeters();
    if (!variant_.audioSliders) {
        metersSwitch_.Show(SW_HIDE);
        metersSwitch_.Enable(false);
    }
    if (!variant_.restoreButton) {
        restore_.Show(SW_HIDE);
        restore_.Enable(false);
    }

    for (int i = 0; i < kBands; ++i) {
        if (CAudioSlider* audio = AudioSlider(i)) {
            // The hold mark shows; a right click does not switch the meter.
            audio->SetOptions((audio->Options() | CAudioSlider::kHoldMark) & ~CAudioSlider::kMeterToggle);
            // The hold starts at silence, so the mark stays off until a level rises above silence.
            audio->SetPeakHold(kSilence);
        }
    }
    PropagateScheme(Handle());
    return true;
}

void CQVP4PageEQ::EnableControls(bool on) {
    for (int id = variant_.firstScaleLabel; id <= variant_.lastScaleLabel; ++id) EnableItem(id, on);
    for (int i = 0; i < kBands; ++i) {
        // Bands beyond the store's count have nothing to set.
        const bool band = on && i < store_->BandCount();
        EnableItem(variant_.firstValueLabel + i, band);
        EnableItem(variant_.firstFrequencyLabel + i, band);
        EnableItem(variant_.firstSlider + i, band);
    }
    // The meters switch follows the enable box, and SwitchMeters then starts or stops the meter
    // timer for the new state.
    EnableItem(variant_.meters, on);
    SwitchMeters();
}

void CQVP4PageEQ::EnableItem(int id, bool enable) const {
    // Skipped when Item finds no window for the id.
    if (HWND item = Item(id)) ::EnableWindow(item, enable ? TRUE : FALSE);
}

void CQVP4PageEQ::SwitchMeters() {
    // Plain sliders, or a switch whose window does not exist yet, leave everything unchanged.
    if (!variant_.audioSliders || !metersSwitch_.IsWindow()) return;
    const bool checked = metersSwitch_.Check() == BST_CHECKED;
    // The switch state is written to the store on every call and read back. The meters need the
    // enable box checked, the switch checked and the store agreeing.
    store_->SetEqPeakMeters(checked ? 1 : 0);
    const bool meters = enable_.Check() == BST_CHECKED && checked && store_->GetEqPeakMeters() != 0;
    for (auto& slider : sliders_) {
        if (!slider->IsWindow()) continue;
        const LONG style = ::GetWindowLongA(slider->Handle(), GWL_STYLE);
        // Each slider's TBS_ENABLESELRANGE style follows the meters state. The style is written
        // only when it changes, and the slider is then repainted.
        const LONG wanted = meters ? (style | TBS_ENABLESELRANGE) : (style & ~TBS_ENABLESELRANGE);
        if (wanted == style) continue;
        ::SetWindowLongA(slider->Handle(), GWL_STYLE, wanted);
        slider->Invalidate(false);
    }
    // The meters are read only while the page is in sight.
    if (meters && seen_) {
        // An existing timer is kept, so there is never more than one.
        if (meterTimer_ == 0) meterTimer_ = SetTimer(kMeterTimer, kMeterPeriod);
    } else {
        StopMeters();
    }
}

void CQVP4PageEQ::StopMeters() {
    if (meterTimer_ == 0) return;
    KillTimer(kMeterTimer);
    meterTimer_ = 0;
}

bool CQVP4PageEQ::OnSetActive() {
    // Becoming the active page restarts the meters if they are on; OnKillActive stops them.
    SwitchMeters();
    return CCoolPropertyPage::OnSetActive();
}

bool CQVP4PageEQ::OnKillActive() {
    StopMeters();
    return CCoolPropertyPage::OnKillActive();
}

void CQVP4PageEQ::OnSeen(bool seen) {
    // Page visibility switches the meters as well, through seen_ in SwitchMeters.
    seen_ = seen;
    SwitchMeters();
}

bool CQVP4PageEQ::OnTimer(UINT_PTR id) {
    if (id != kMeterTimer) return CCoolPropertyPage::OnTimer(id);
    MeterTick();
    // Returns true, so no default processing follows the meter tick.
    return true;
}

int CQVP4PageEQ::MeterLevel(DWORD word) {
    // The level drops 200 steps for each tenfold rise of 1 plus the scaled word. A word of 0 gives
    // c = 0 and level 100 (silence); a scaled word of 9 gives c = 200 and level -100, a full bar,
    // and anything louder is clamped there.
    const int c = static_cast<int>(200.0 * std::log10(1.0 + word * 0.000274658203125));
    // A word above full scale shows a full bar, not one past the slider's end.
    const int level = kSilence - c;
    return level < -kSilence ? -kSilence : level;
}

void CQVP4PageEQ::MeterTick() {
    if (!variant_.audioSliders) return;
    std::array<DWORD, kBands> levels{};
    // A failed read leaves every slider as it was.
    if (!store_->ReadBandLevels(levels.data(), kBands)) return;
    for (int i = 0; i < kBands; ++i) {
        // Never null here, because audioSliders was checked above.
        CAudioSlider& slider = *AudioSlider(i);
        const int level = MeterLevel(levels[static_cast<std::size_t>(i)]);
        const int previousHold = slider.PeakHold();
        // Example: a hold of 40 with level 60 gives 41, falling one step per tick; a louder level
        // of 30 takes the hold to 30 at once.
        const int hold = previousHold + 1 < level ? previousHold + 1 : level;
        // The mark shows when the previous hold was above silence.
        const DWORD options = previousHold < kSilence ? (slider.Options() | CAudioSlider::kHoldMark)
                                                      : (slider.Options() & ~CAudioSlider::kHoldMark);
        // Painted only when the picture changes: the bar, the hold or its mark.
        const bool shown = level != slider.LevelA() || hold != previousHold || options != slider.Options();
        slider.SetPeakHold(hold);
        slider.SetOptions(options);
        if (shown) {
            slider.SetLevels(level, kSilence);
        } else {
            slider.SetLevelA(level);
            slider.SetLevelB(kSilence);
        }
    }
}

int CQVP4PageEQ::GainOfPosition(int position) const {
    // The fraction is dropped (toward zero): -95 is +9 dB.
    return position / -variant_.positionPerDecibel;
}

void CQVP4PageEQ::ShowGain(int band, int gain) {
    // The number alone: "-10 dB" is wider than the label, and the row's
    // unit label says "dB".
    valueLabels_[static_cast<std::size_t>(band)].SetText(fw::Format("%i", gain));
}

void CQVP4PageEQ::ShowBands() {
    for (int i = 0; i < kBands; ++i) {
        CCoolSliderCtrl& slider = Slider(i);
        // Example with positionPerDecibel 10: a gain of 3 puts the slider at -30. The label is
        // read back from the position, so it shows what the slider holds after any clamping.
        slider.SetPos(-variant_.positionPerDecibel * store_->GetBandGain(i), true);
        ShowGain(i, GainOfPosition(slider.Pos()));
    }
}

void CQVP4PageEQ::BandChanged(int band) {
    const int gain = GainOfPosition(Slider(band).Pos());
    // Each scroll writes the gain at once.
    store_->SetBandGain(band, gain);
    ShowGain(band, gain);
    // Save and Restore come on only at the first change after a load, and not while a typed name
    // is pending.
    if (modified_ == 0 && namePending_ == 0) {
        modified_ = 1;
        save_.Enable(true);
        restore_.Enable(true);
    }
}

LRESULT CQVP4PageEQ::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    // A context menu the page handles ends here; any other goes on to the base class.
    if (msg == WM_CONTEXTMENU && OnContextMenu(reinterpret_cast<HWND>(w), l)) return 0;
    if (msg == WM_DROPFILES) {
        // Dropped files are handled without the base class.
        ImportDroppedFile(reinterpret_cast<HDROP>(w));
        return 0;
    }
    // A scroll from a band slider's handle maps to its band; every scroll then also reaches the
    // base class.
    if (msg == WM_VSCROLL && l != 0) {
        for (int i = 0; i < kBands; ++i) {
            if (sliders_[static_cast<std::size_t>(i)]->Handle() == reinterpret_cast<HWND>(l)) {
                BandChanged(i);
                break;
            }
        }
    }
    return CCoolPropertyPage::WindowProc(msg, w, l);
}

bool CQVP4PageEQ::OnCommand(UINT id, UINT code, HWND control) {
    const int item = static_cast<int>(id);
    if (item == variant_.enable && code == BN_CLICKED) {
        const bool on = enable_.Check() == BST_CHECKED;
        store_->SetEqEnabled(on ? 1 : 0);
        EnableControls(on);
        return true;
    }
    if (item == variant_.meters && code == BN_CLICKED) {
        SwitchMeters();
        return true;
    }
    // Typing in the box's edit field.
    if (item == variant_.presetBox && code == CBN_EDITCHANGE) {
        NameEdited();
        return true;
    }
    if (item == variant_.presetBox && code == CBN_SELCHANGE) {
        LoadSelectedPreset();
        return true;
    }
    if (code == BN_CLICKED) {
        // Restore reloads the selected preset, the same as picking it in the list.
        if (item == variant_.add) AddPreset();
        else if (item == variant_.remove) DeletePreset();
        else if (item == variant_.save) SavePreset();
        else if (item == variant_.restore) LoadSelectedPreset();
        else return CCoolPropertyPage::OnCommand(id, code, control);
        return true;
    }
    return CCoolPropertyPage::OnCommand(id, code, control);
}

void CQVP4PageEQ::EnableDelete() {
    // Delete is held back while a typed name is pending, and while only one preset remains.
    delete_.Enable(namePending_ == 0 && store_->GetEqPresetCount() > 1);
}

void CQVP4PageEQ::NameEdited() {
    const std::string text = presets_.Text();
    // The typed text matches no listed name.
    if (presets_.FindStringExact(text) < 0) {
        // A new name: Add offers it, unless it cannot be a preset's name (empty,
        // or with a backslash, which would make a key the list never shows).
        const bool valid = !text.empty() && text.find('\\') == std::string::npos;
        add_.Enable(valid);
        // Already pending: only Add is updated, since Delete, Save and Restore were turned off
        // when the name first became pending.
        if (namePending_ != 0) return;
        namePending_ = 1;
        modified_ = 0;
    } else {
        // Typing a listed name counts as a change from the preset, so Save and Restore come back.
        namePending_ = 0;
        modified_ = 1;
        add_.Enable(false);
    }
    EnableDelete();
    save_.Enable(modified_ != 0);
    restore_.Enable(modified_ != 0);
}

void CQVP4PageEQ::LoadSelectedPreset() {
    int selected = presets_.CurSel();
    // Restore after typing in the box: the preset the sliders came from.
    if (selected < 0) selected = FindCurrentPreset();
    if (selected < 0) return;
    const std::string name = presets_.ItemText(selected);
    presets_.SetCurSel(selected);
    // true here, unlike Refresh's false, so the store applies the preset; the sliders are then
    // re-read from the store.
    store_->LoadEqPreset(name.c_str(), true);
    add_.Enable(false);
    save_.Enable(false);
    restore_.Enable(false);
    namePending_ = 0;
    modified_ = 0;
    EnableDelete();
    ShowBands();
}

void CQVP4PageEQ::AddPreset() {
    // Only while a typed new name is pending.
    if (namePending_ == 0) return;
    std::string name = presets_.Text();
    // Longer names are cut to kMaxPresetName, the same limit as the box's text limit.
    if (name.size() > static_cast<std::size_t>(kMaxPresetName)) name.resize(static_cast<std::size_t>(kMaxPresetName));
    // The same rule as NameEdited, checked again on the cut name.
    if (name.empty() || name.find('\\') != std::string::npos) return;
    namePending_ = 0;
    modified_ = 0;
    add_.Enable(false);
    store_->SaveEqPreset(name.c_str());
    // Refilling selects whatever the store now names as its current preset.
    FillPresetBox();
    save_.Enable(false);
    restore_.Enable(false);
    EnableDelete();
}

void CQVP4PageEQ::DeletePreset() {
    std::string caption;
    // The message box's caption is the top-level window's title, at most 127 characters.
    if (HWND top = ::GetAncestor(Handle(), GA_ROOT)) {
        char title[128] = {};
        ::GetWindowTextA(top, title, sizeof title);
        caption = title;
    }
    std::string question = "Do you really want to delete this preset?";
    // The built-in English question stays when the string does not load.
    pages::LoadedText(IDS_CONFIRM_DELETE_PRESET, question);
    if (fw::ShowMessageBox(Handle(), question, caption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    // Refused (the last preset) or not, the box shows what the store holds.
    const bool deleted = store_->DeleteEqPreset(nullptr);
    // The sliders are reloaded only when a preset was deleted and the refilled box has a current
    // preset to select.
    if (FillPresetBox() >= 0 && deleted) LoadSelectedPreset();
    EnableDelete();
}

void CQVP4PageEQ::SavePreset() {
    // Saves with no name, unlike AddPreset's named save; Save and Restore stay off until the next
    // change.
    store_->SaveEqPreset(nullptr);
    save_.Enable(false);
    restore_.Enable(false);
    modified_ = 0;
}

int CQVP4PageEQ::FindCurrentPreset() const {
    const std::string& current = store_->CurrentPresetName();
    // An empty current name returns -1 without searching.
    if (current.empty()) return -1;
    int found = presets_.FindStringExact(current);
    if (found < 0) {
        // CB_FINDSTRING with -1 searches the whole list from the start, for an item that begins
        // with the name, ignoring case.
        found = static_cast<int>(presets_.Send(CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(current.c_str())));
    }
    return found < 0 ? -1 : found;
}

int CQVP4PageEQ::FillPresetBox() {
    // Returns the selected index, or -1 with nothing selected when the current preset is not in
    // the list.
    presets_.ResetContent();
    for (int i = 0; i < store_->GetEqPresetCount(); ++i) presets_.AddString(store_->GetEqPresetName(i));
    const int selected = FindCurrentPreset();
    if (selected >= 0) presets_.SetCurSel(selected);
    return selected;
}

void CQVP4PageEQ::Refresh() {
    if (Handle() == nullptr) return;
    const int on = store_->GetEqEnabled();
    enable_.SetCheck(on != 0 ? BST_CHECKED : BST_UNCHECKED);
    EnableControls(on != 0);

    const int selected = FindCurrentPreset();
    // When the current preset is not in the list, the preset state and the sliders are left as
    // they were.
    if (selected < 0) return;
    presets_.SetCurSel(selected);
    // The preset file or hot key has applied the working set already.
    store_->LoadEqPreset(presets_.ItemText(selected).c_str(), false);
    add_.Enable(false);
    namePending_ = 0;
    // Save and Restore follow whether the working set still matches the preset.
    if (store_->MatchesEqPreset()) {
        save_.Enable(false);
        restore_.Enable(false);
        modified_ = 0;
    } else {
        save_.Enable(true);
        restore_.Enable(true);
        modified_ = 1;
    }
    EnableDelete();
    ShowBands();
}
