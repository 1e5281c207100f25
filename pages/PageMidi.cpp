/*
 * Shows the synthesizer's settings: hardware and software voice counts picked from two lists, DLS
 * or dynamic voice allocation, and the default or a custom sample set, with its file name and a
 * resident switch. Every read and write goes through an IMidiPageStore; the program's constructor
 * wraps the card's synthesizer store, while Ids and Behaviour give a variant its control ids and
 * its differences. OnInitDialog sets captions, fills the lists and then calls Refresh. Each
 * command writes the store and reads the value back, so a control shows what the store kept rather
 * than what was clicked.
 */
#include "pages/PageMidi.h"

#include <commdlg.h>

#include "driver/CardMixer.h"
#include "framework/Application.h"
#include "framework/CommonDialogs.h"
#include "framework/Format.h"
#include "framework/WaitCursor.h"
#include "pages/MixerPageSupport.h"
#include "resources/resource.h"

namespace {

// The template's text stays when the string cannot be loaded.
void SetCaption(fw::Window& control, UINT id) {
    std::string text;
    if (pages::LoadedText(id, text)) control.SetText(text);
}

void SetChecked(CCoolButton& button, bool checked) { button.SetCheck(checked ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(const CCoolButton& button) { return button.Check() == BST_CHECKED; }

// A count right-aligned in three characters, as the lists show them.
std::string CountText(int count) { return fw::Format("%3i", count); }

// Each entry carries its voice count as item data, which selection and refresh read back; the
// disabled entry carries 0. A failed AddString stores no data.
void AddEntry(CCoolComboBox& list, const std::string& text, int count) {
    const int index = list.AddString(text);
    if (index >= 0) list.SetItemData(index, count);
}

// A path that cannot be queried counts as no file.
bool FileExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A path that cannot be queried counts as no folder.
bool FolderExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

namespace pages {

// Example: "C:\sets\gm.dls" gives "gm.dls". A path without a separator is returned whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Only slashes count here. A path without one gives an empty folder, which Browse takes as no
// starting folder.
std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) return std::string();
    // "C:\set.dls" lies in the drive's root, "C:\".
    if (separator == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, separator);
}

}  // namespace pages

// The program's template and control ids, in the order of the Ids fields.
const CQVP4PageMidi::Ids CQVP4PageMidi::kProgramIds = {
    IDD_PAGE_MIDI,
    1120, 1119, 1117, 1118, 1114, 1116,
    1105, 1112, 1113, 1111,
    1108, 1106, 1110, 1109, 1115,
};

// The program's fixed list ends with the unlimited entry; it is shown whatever range the store
// reports.
std::vector<int> CQVP4PageMidi::SoftwareVoiceCounts() {
    return {16, 24, 32, 48, 56, 64, 96, 128, 196, 224, 256, 320, 384, 448, 512, 640, 768, 896,
            CSynthStore::kUnlimitedSwVoices};
}

// Steps of 8 run from the minimum (from 8 when the minimum is 0 or less) up to the maximum,
// followed by unlimited. Example: a range of 16 to 40 gives 16, 24, 32, 40 and unlimited. A
// maximum below the start gives unlimited alone.
std::vector<int> CQVP4PageMidi::SoftwareVoiceCounts(int minimum, int maximum) {
    std::vector<int> counts;
    for (int count = minimum > 0 ? minimum : 8; count <= maximum; count += 8) counts.push_back(count);
    counts.push_back(CSynthStore::kUnlimitedSwVoices);
    return counts;
}

// `device` is dereferenced here, so it must not be null.
CQVP4PageMidi::CQVP4PageMidi(CCardMixer* device, const Ids& ids)
    : CQVP4PageMidi(std::make_unique<MidiPageStore<CSynthStore>>(device->Synth()), ids, Behaviour::Program()) {}

CQVP4PageMidi::CQVP4PageMidi(std::unique_ptr<IMidiPageStore> store, const Ids& ids, const Behaviour& behaviour)
    : CCoolPropertyPage(ids.page), store_(std::move(store)), ids_(ids), behaviour_(behaviour) {}

CQVP4PageMidi::~CQVP4PageMidi() = default;

// Each member is bound to its template id; every later call on a control relies on this.
void CQVP4PageMidi::DoDataExchange() {
    CCoolPropertyPage::DoDataExchange();
    BindControl(ids_.softwareLabel, softwareLabel_);
    BindControl(ids_.hardwareLabel, hardwareLabel_);
    BindControl(ids_.customSet, customSet_);
    BindControl(ids_.defaultSet, defaultSet_);
    BindControl(ids_.setFile, setFile_);
    BindControl(ids_.resident, resident_);
    BindControl(ids_.midiFrame, midiFrame_);
    BindControl(ids_.allocationFrame, allocationFrame_);
    BindControl(ids_.sampleSetFrame, sampleSetFrame_);
    BindControl(ids_.processingFrame, processingFrame_);
    BindControl(ids_.softwareVoices, softwareVoices_);
    BindControl(ids_.hardwareVoices, hardwareVoices_);
    BindControl(ids_.dls, dls_);
    BindControl(ids_.dynamic, dynamic_);
    BindControl(ids_.browse, browse_);
}

// The lists must be filled before Refresh, which selects entries by index and item data.
bool CQVP4PageMidi::OnInitDialog() {
    CCoolPropertyPage::OnInitDialog();
    SetCaptions();
    FillLists();
    Refresh();
    PropagateScheme(Handle());
    return true;
}

void CQVP4PageMidi::SetCaptions() {
    SetCaption(customSet_, IDS_CUSTOM_SET);
    SetCaption(defaultSet_, IDS_DEFAULT_SET);
    SetCaption(resident_, IDS_MEMORY_RESIDENT);
    SetCaption(midiFrame_, IDS_MIDI_CONFIGURATION);
    SetCaption(allocationFrame_, IDS_VOICE_ALLOCATION);
    SetCaption(sampleSetFrame_, IDS_SAMPLE_SET);
    SetCaption(processingFrame_, IDS_VOICE_PROCESSING);
    SetCaption(dls_, IDS_ALLOCATION_DLS);
    SetCaption(dynamic_, IDS_ALLOCATION_DYNAMIC);
    SetCaption(browse_, IDS_BROWSE);
    SetCaption(hardwareLabel_, IDS_HW_VOICES);
    SetCaption(softwareLabel_, IDS_SW_VOICES);
}

// The disabled entry is index 0, then one entry per count from the minimum to the maximum. Count c
// therefore sits at index c - minimum + 1, which RefreshHardware relies on. Example: for a range
// of 2 to 32, count 16 sits at index 15.
void CQVP4PageMidi::FillLists() {
    std::string disabled;
    pages::LoadedText(IDS_VOICES_DISABLED, disabled);
    int minimum = 0, maximum = 0;
    Store().GetHwVoiceRange(&minimum, &maximum);
    hardwareVoices_.ResetContent();
    AddEntry(hardwareVoices_, disabled, 0);
    for (int count = minimum; count <= maximum; ++count) AddEntry(hardwareVoices_, CountText(count), count);
    // The program's software list is the same whatever the store's range.
    softwareVoices_.ResetContent();
    AddEntry(softwareVoices_, disabled, 0);
    int softwareMinimum = 0, softwareMaximum = 0;
    Store().GetSwVoiceRange(&softwareMinimum, &softwareMaximum);
    const std::vector<int> counts = behaviour_.softwareCountsFromRange
                                        ? SoftwareVoiceCounts(softwareMinimum, softwareMaximum)
                                        : SoftwareVoiceCounts();
    for (int count : counts) AddEntry(softwareVoices_, CountText(count), count);
}

// Before the dialog exists there is nothing to show; OnInitDialog calls this again once the
// controls are bound. Each radio pair is set from one stored value, so a value other than 0 or 1
// leaves both unchecked.
void CQVP4PageMidi::Refresh() {
    if (Handle() == nullptr) return;
    RefreshHardware();
    RefreshSoftware();
    SetChecked(dls_, Store().VoiceAllocation() == 1);
    SetChecked(dynamic_, Store().VoiceAllocation() == 0);
    SetChecked(resident_, Store().SampleSetResident() != 0);
    // Whether the page is seen or not: a page that shows itself later
    // must not show both set radios unchecked.
    RefreshSampleSet();
}

// 0 selects the disabled entry. A count outside the range is clamped in the store and read back,
// so the selection matches what the store kept.
void CQVP4PageMidi::RefreshHardware() {
    IMidiPageStore& store = Store();
    int minimum = 0, maximum = 0;
    store.GetHwVoiceRange(&minimum, &maximum);
    const int count = store.HwVoices();
    if (count == 0) {
        hardwareVoices_.SetCurSel(0);
        return;
    }
    if (count < minimum) store.SetHwVoices(minimum);
    if (count > maximum) store.SetHwVoices(maximum);
    hardwareVoices_.SetCurSel(store.HwVoices() - minimum + 1);
}

// 0 or less selects the disabled entry, and the last entry is unlimited. An out-of-range count is
// clamped in the store and read back first.
void CQVP4PageMidi::RefreshSoftware() {
    IMidiPageStore& store = Store();
    const int last = softwareVoices_.Count() - 1;
    int count = store.SwVoices();
    if (count <= 0) {
        softwareVoices_.SetCurSel(0);
        return;
    }
    // Unlimited is the last entry; any other count beyond the range (5000
    // from a preset file) is corrected, not taken for unlimited.
    if (count == CSynthStore::kUnlimitedSwVoices) {
        softwareVoices_.SetCurSel(last);
        return;
    }
    int minimum = 0, maximum = 0;
    store.GetSwVoiceRange(&minimum, &maximum);
    if (count < minimum || count > maximum) {
        store.SetSwVoices(count < minimum ? minimum : maximum);
        count = store.SwVoices();
    }
    // The pick is the highest index whose item data does not exceed the count, or index 0 when
    // none qualifies.
    int chosen = 0;
    for (int index = 1; index <= last; ++index) {
        if (softwareVoices_.ItemData(index) <= count) chosen = index;
    }
    softwareVoices_.SetCurSel(chosen);
}

void CQVP4PageMidi::RefreshSampleSet() {
    SetChecked(customSet_, Store().UseDefaultSet() == 0);
    SetChecked(defaultSet_, Store().UseDefaultSet() == 1);
    ShowSetFile();
}

void CQVP4PageMidi::ShowSetFile() {
    // Empty, or the stored file's name and extension.
    setFile_.SetText(pages::FileNameOf(Store().CustomSetFile()));
}

// The dialog starts in the current set's folder if it still exists, owned by the main window or
// else by this page's root. A cancel returns false with the store untouched. Whether both radios
// or only the file name are refreshed is the Behaviour's choice.
bool CQVP4PageMidi::Browse() {
    std::string filter;
    pages::LoadedText(IDS_SAMPLE_SET_FILTER, filter);
    // Where the current set lies, while that folder is still there.
    std::string folder = pages::FolderOf(Store().CustomSetFile());
    if (!folder.empty() && !FolderExists(folder)) folder.clear();
    HWND owner = fw::Application::CurrentMainWindow();
    if (owner == nullptr) owner = ::GetAncestor(Handle(), GA_ROOT);
    std::string path;
    // Only a set that exists can be loaded.
    if (!fw::ShowOpenFileDialog(owner, std::string(), filter, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                                path, folder))
        return false;
    fw::WaitCursor wait;
    Store().SetCustomSetFile(path.c_str());
    if (behaviour_.browseRefreshesRadios)
        RefreshSampleSet();
    else
        ShowSetFile();
    return true;
}

// The custom set is taken only when the store holds a file name; otherwise the default set stays
// chosen. After a cancelled Browse, RefreshSampleSet puts the radios back to the store's choice.
void CQVP4PageMidi::ChooseCustomSet() {
    fw::WaitCursor wait;
    // No file yet, or one that is gone: the user picks one first; a
    // cancelled dialog leaves the choice as it was.
    const std::string file = Store().CustomSetFile();
    if (behaviour_.customSetAsksForFile && (file.empty() || !FileExists(file)) && !Browse()) {
        RefreshSampleSet();
        return;
    }
    Store().SetUseDefaultSet(Store().CustomSetFile().empty() ? 1 : 0);
    RefreshSampleSet();
}

// A list selection writes the entry's item data as the count, then the matching refresh shows the
// count the store kept. A negative selection is ignored.
bool CQVP4PageMidi::OnCommand(UINT id, UINT code, HWND control) {
    const int item = static_cast<int>(id);
    if (code == CBN_SELCHANGE && (item == ids_.hardwareVoices || item == ids_.softwareVoices)) {
        CCoolComboBox& list = item == ids_.hardwareVoices ? hardwareVoices_ : softwareVoices_;
        const int selected = list.CurSel();
        if (selected < 0) return true;
        const int count = static_cast<int>(list.ItemData(selected));
        if (item == ids_.hardwareVoices) {
            Store().SetHwVoices(count);
            RefreshHardware();
        } else {
            Store().SetSwVoices(count);
            RefreshSoftware();
        }
        return true;
    }
    if (code != BN_CLICKED) return CCoolPropertyPage::OnCommand(id, code, control);
    // A click on either radio reads the DLS radio alone: checked gives 1 (DLS) and unchecked gives
    // 0 (dynamic). Both radios are then set from what the store holds.
    if (item == ids_.dynamic || item == ids_.dls) {
        fw::WaitCursor wait;
        Store().SetVoiceAllocation(Checked(dls_) ? 1 : 0);
        SetChecked(dls_, Store().VoiceAllocation() == 1);
        SetChecked(dynamic_, Store().VoiceAllocation() == 0);
        return true;
    }
    if (item == ids_.resident) {
        fw::WaitCursor wait;
        // The check state that the click left is written, then the store's value is read back into
        // the button.
        Store().SetSampleSetResident(Checked(resident_) ? 1 : 0);
        SetChecked(resident_, Store().SampleSetResident() != 0);
        return true;
    }
    if (item == ids_.defaultSet) {
        fw::WaitCursor wait;
        // Choosing the default set needs no file, so the store is set directly.
        Store().SetUseDefaultSet(1);
        RefreshSampleSet();
        return true;
    }
    if (item == ids_.customSet) {
        ChooseCustomSet();
        return true;
    }
    if (item == ids_.browse) {
        Browse();
        return true;
    }
    return CCoolPropertyPage::OnCommand(id, code, control);
}
