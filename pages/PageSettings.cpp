/*
 * Runs the speaker settings tab: the speaker mode, the 3D audio options, a speaker test and the
 * placing of sound sources with named position presets. DoDataExchange binds the controls,
 * OnInitDialog labels and fills them and loads the current position scheme, and Refresh copies the
 * device's CSpeakerStore and CPositionStore state back into them. testMode_ picks one of two
 * views: speaker buttons that play a test sound through player_, or the positioner with the preset
 * controls. Dropping a source on the positioner stores the scheme, while a drag only sends
 * positions. namePending_ and modified_ decide which preset buttons are enabled.
 */
#include "pages/PageSettings.h"

#include <mmreg.h>

#include <cstring>

#include "driver/CardMixer.h"
#include "framework/MessageBox.h"
#include "pages/MixerPageSupport.h"
#include "resources/resource.h"
#include "skin/CoolScheme.h"

namespace {

// IDs of the dialog's controls; DoDataExchange binds by them and OnCommand dispatches on them.
constexpr int kSpeakerFrame = 1006;
constexpr int kTestAll = 1016;
constexpr int kFrame3d = 1020;
// The six option switches take consecutive IDs, so OnCommand treats a click on any ID in
// kFirstOption..kFirstOption+5 as an option change, and options_[i] is bound to kFirstOption+i.
constexpr int kFirstOption = 1021;  // to 1026
constexpr int kPicture = 1127;
constexpr int kRestart = 1266;
constexpr int kPositionerId = 1291;
constexpr int kSpeakerTest = 1292;
constexpr int kPositioning = 1293;
constexpr int kModes = 1296;
constexpr int kPresets = 1297;
constexpr int kSave = 1298;
constexpr int kAdd = 1299;
constexpr int kRestore = 1300;
constexpr int kDelete = 1301;

// Option controls by their place in the options array.
constexpr int kSensaura = 0;     // 1021
constexpr int kMacroFx = 1;      // 1022
constexpr int kReverb = 2;       // 1023
constexpr int kMp3 = 3;          // 1024
constexpr int kStereo = 4;       // 1025
constexpr int kSplash = 5;       // 1026

// One speaker button: its control ID, the channel bit the player plays on, and the bitmaps for
// idle and playing.
struct Speaker {
    int control;
    DWORD bit;
    UINT normal;
    UINT playing;
};
// Front left, front right, centre, subwoofer, rear left, rear right.
constexpr Speaker kSpeakers[6] = {
    {1010, SPEAKER_FRONT_LEFT, IDB_SPEAKER_FRONT_LEFT, IDB_SPEAKER_FRONT_LEFT_ON},
    {1011, SPEAKER_FRONT_RIGHT, IDB_SPEAKER_FRONT_RIGHT, IDB_SPEAKER_FRONT_RIGHT_ON},
    {1014, SPEAKER_FRONT_CENTER, IDB_SPEAKER_CENTER, IDB_SPEAKER_CENTER_ON},
    {1015, SPEAKER_LOW_FREQUENCY, IDB_SPEAKER_SUBWOOFER, IDB_SPEAKER_SUBWOOFER_ON},
    {1013, SPEAKER_BACK_LEFT, IDB_SPEAKER_REAR_LEFT, IDB_SPEAKER_REAR_LEFT_ON},
    {1012, SPEAKER_BACK_RIGHT, IDB_SPEAKER_REAR_RIGHT, IDB_SPEAKER_REAR_RIGHT_ON},
};
// Refresh checks whether this button is visible to tell whether the test view is currently shown.
constexpr int kFrontLeft = 0;

// code is stored as the combobox item data and passed to SetSpeakerMode; literal is used when the
// string resource text cannot be loaded.
struct Mode {
    DWORD code;
    UINT text;
    const char* literal;
};
// A device that reports both SixChannel and Quad gets both lists appended, so codes 3 and 4 appear
// twice; Refresh selects the first item whose data matches.
constexpr Mode kSixModes[] = {{6, IDS_SPEAKERS_SIX, "5.1 Mode (6 Speakers)"},
                              {3, IDS_SPEAKERS_QUAD, "Quad Mode (4 Speakers)"},
                              {4, IDS_SPEAKERS_STEREO, "Stereo Mode (2 Speakers)"},
                              {1, IDS_LINE_PHONES, "Headphones"}};
constexpr Mode kQuadModes[] = {{3, IDS_SPEAKERS_QUAD, "Quad Mode (4 Speakers)"},
                               {4, IDS_SPEAKERS_STEREO, "Stereo Mode (2 Speakers)"}};

// Loaded by StartPlayer, but only after the player's Init returns 0.
constexpr char kTestSound[] = "QVTest.wav";

// Tolerates a null handle, so an unbound control is skipped.
void ShowItem(HWND item, bool show) {
    if (item != nullptr) ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

// Tests only the control's own WS_VISIBLE style, not its parents', so the answer does not change
// while the page itself is hidden; an unbound window counts as not visible.
bool Visible(const fw::Window& window) {
    return window.Handle() != nullptr && (::GetWindowLongA(window.Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

CQVP51PageSettings::CQVP51PageSettings(CCardMixer* device) : CCoolPropertyPage(IDD_PAGE_SETTINGS), device_(device) {}

// speakers_[i] is bound to kSpeakers[i].control, so an index into speakers_ also selects the
// matching bit and bitmaps in kSpeakers.
void CQVP51PageSettings::DoDataExchange() {
    CCoolPropertyPage::DoDataExchange();
    BindControl(kPositionerId, positioner_);
    BindControl(kSave, save_);
    BindControl(kRestore, restore_);
    BindControl(kDelete, delete_);
    BindControl(kAdd, add_);
    BindControl(kPresets, presets_);
    BindControl(kModes, modes_);
    BindControl(kSpeakerTest, speakerTest_);
    BindControl(kPositioning, positioning_);
    BindControl(kTestAll, testAll_);
    BindControl(kRestart, restart_);
    BindControl(kPicture, picture_);
    for (std::size_t i = 0; i < speakers_.size(); ++i) BindControl(kSpeakers[i].control, speakers_[i]);
    BindControl(kFrame3d, frame3d_);
    BindControl(kSpeakerFrame, speakerFrame_);
    for (std::size_t i = 0; i < options_.size(); ++i) BindControl(kFirstOption + static_cast<int>(i), options_[i]);
}

bool CQVP51PageSettings::OnInitDialog() {
    CCoolPropertyPage::OnInitDialog();
    CCardMixer& device = *device_;
    std::string text;
    // When a string cannot be loaded, the control keeps the caption from the dialog template.
    auto setText = [&text](fw::Window& window, UINT id) {
        if (pages::LoadedText(id, text)) window.SetText(text);
    };
    setText(options_[kSensaura], IDS_SENSAURA);
    setText(options_[kMacroFx], IDS_MACROFX);
    setText(options_[kStereo], IDS_STEREO_ENHANCEMENT);
    setText(options_[kReverb], IDS_STEREO_REVERB);
    setText(save_, IDS_SAVE);
    setText(restore_, IDS_RESTORE);
    setText(delete_, IDS_DELETE);
    setText(add_, IDS_ADD);
    setText(speakerTest_, IDS_SPEAKER_TEST);
    setText(positioning_, IDS_SOURCE_POSITIONING);
    // Called after the fixed labels; it sets the MP3 and splash captions itself or hides those
    // switches.
    ArrangeOptions();
    setText(frame3d_, IDS_3D_AUDIO);
    setText(restart_, IDS_RESTART_TO_APPLY);
    setText(speakerFrame_, IDS_SPEAKER_CONFIGURATION);

    FillSpeakerModes();
    SetUpSpeakerButtons();
    for (fw::Window* control : {static_cast<fw::Window*>(&presets_), static_cast<fw::Window*>(&save_),
                                static_cast<fw::Window*>(&restore_), static_cast<fw::Window*>(&delete_),
                                static_cast<fw::Window*>(&add_)}) {
        control->Show(SW_SHOW);
    }
    // StartPlayer does nothing when the player is already initialized, so Refresh can call it
    // again after leaving and re-entering test mode.
    StartPlayer();

    positioner_.Show(SW_SHOW);
    positioner_.LoadImages(IDB_POSITIONER_SOURCES, 24, 0, RGB(0, 0, 0));
    positioner_.SetImageBkColor(CLR_NONE);
    ShowMidiGroup(false);
    if (!speakerPicture_.empty()) {
        positioner_.LoadBackground(speakerPicture_.c_str());
        // The picture is blended as the sheet blends its own.
        if (auto* sheet = dynamic_cast<CCoolScheme*>(fw::Window::FromHandle(Parent()))) {
            positioner_.SetOpacity(sheet->GetOpacity());
        }
    }
    // Both axes span 0..127, which fits the BYTE arrays x_ and y_ that positions are copied into.
    positioner_.SetRange(0, 127, 0, 127);
    // Loads the current scheme into the positioner and sends every source's position to the
    // device; it runs again after the preset list is filled.
    SyncSourcePositions(-1, true, nullptr);

    speakerTest_.SetCheck(BST_CHECKED);
    positioning_.SetCheck(BST_UNCHECKED);
    // Refresh shows the restart button whenever the 3D engine setting differs from this value.
    sensauraAtStart_ = static_cast<DWORD>(device.Speakers().Sensaura3D());

    CPositionStore& positions = device.Positions();
    const bool saved = positions.IsCurrentSchemeSaved();
    // Save and restore are offered only while the current scheme has unsaved changes.
    save_.Enable(!saved);
    restore_.Enable(!saved);
    add_.Enable(false);
    EnableDelete();
    FillPresetList(true);
    SyncSourcePositions(-1, true, nullptr);
    EnableDelete();

    Refresh();
    PropagateScheme(Handle());
    return true;
}

// On devices without six channels the MP3 switch is hidden and disabled and the switches below it
// move up; the splash switch is hidden when the device has no splash screen.
void CQVP51PageSettings::ArrangeOptions() {
    std::string text;
    if (device_->SixChannel()) {
        if (pages::LoadedText(IDS_MP3_ACCELERATION, text)) options_[kMp3].SetText(text);
    } else {
        // No gap: the splash switch takes the stereo switch's place, which
        // takes the MP3 switch's.
        options_[kMp3].Show(SW_HIDE);
        options_[kMp3].Enable(false);
        auto placeOf = [this](fw::Window& window) {
            // WindowRect is in screen coordinates; MapWindowPoints treats the RECT as two POINTs
            // and converts both corners to page client coordinates, which is what SetWindowPos
            // expects for a child.
            RECT rect = window.WindowRect();
            ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rect), 2);
            return rect;
        };
        // Both places are read before either switch moves, so the splash switch lands where the
        // stereo switch was before the stereo switch moved.
        const RECT mp3 = placeOf(options_[kMp3]);
        const RECT stereo = placeOf(options_[kStereo]);
        ::SetWindowPos(options_[kSplash].Handle(), nullptr, stereo.left, stereo.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(options_[kStereo].Handle(), nullptr, mp3.left, mp3.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // When the splash screen is unavailable the switch is only hidden; Refresh and OnOptionClicked
    // skip it in that case.
    if (device_->Speakers().SplashScreenAvailable()) {
        if (pages::LoadedText(IDS_A3D_SPLASH, text)) options_[kSplash].SetText(text);
    } else {
        options_[kSplash].Show(SW_HIDE);
    }
}

void CQVP51PageSettings::FillSpeakerModes() {
    modes_.ResetContent();
    auto add = [this](const Mode& mode) {
        std::string text;
        // A failed resource load falls back to the built-in English text.
        if (!pages::LoadedText(mode.text, text)) text = mode.literal;
        const int index = modes_.AddString(text);
        // A failed AddString returns a negative index, and that item gets no data.
        if (index >= 0) modes_.SetItemData(index, static_cast<LPARAM>(mode.code));
    };
    if (device_->SixChannel()) {
        for (const Mode& mode : kSixModes) add(mode);
    }
    if (device_->Quad()) {
        for (const Mode& mode : kQuadModes) add(mode);
    }
    // The first guess by code; Refresh then selects the item of the code.
    int index = 0;
    // Only the low byte selects the case: for example 0x0106 gives index 3, and any code not
    // listed gives the first item.
    switch (device_->Speakers().SpeakerConfiguration() & 0xFF) {
    case 1: index = 1; break;
    case 3: index = 2; break;
    case 6: index = 3; break;
    default: index = 0; break;
    }
    modes_.SetCurSel(index);
}

// Speaker buttons draw only their bitmaps, with black shown as transparent, and stay hidden until
// Refresh shows them in the test view.
void CQVP51PageSettings::SetUpSpeakerButtons() {
    for (std::size_t i = 0; i < speakers_.size(); ++i) {
        speakers_[i].SetTransparentColor(RGB(0, 0, 0));
        speakers_[i].SetBitmaps(kSpeakers[i].normal, kSpeakers[i].playing, 0, 0, 0, TRUE);
        speakers_[i].SetText("");
        speakers_[i].Show(SW_HIDE);
    }
}

void CQVP51PageSettings::StartPlayer() {
    if (player_.IsInitialized()) return;
    if (player_.Init(Handle(), nullptr) == 0) player_.Load(kTestSound);
}

// Sources 1 to 16 and the kMidiGroup marker are shown in turn: in group view the sixteen single
// sources are hidden and the group marker shown, otherwise the reverse; source 0 is left alone.
void CQVP51PageSettings::ShowMidiGroup(bool group) {
    for (int i = 1; i <= 16; ++i) positioner_.SetVisible(i, group ? FALSE : TRUE);
    positioner_.SetVisible(kMidiGroup, group ? TRUE : FALSE);
}

void CQVP51PageSettings::ShowPositioning(bool show) {
    for (fw::Window* control : {static_cast<fw::Window*>(&positioner_), static_cast<fw::Window*>(&presets_),
                                static_cast<fw::Window*>(&save_), static_cast<fw::Window*>(&restore_),
                                static_cast<fw::Window*>(&delete_), static_cast<fw::Window*>(&add_)}) {
        ShowItem(control->Handle(), show);
    }
}

// Does nothing before the page window exists; otherwise it pulls every setting from the device and
// switches between the test and positioning views.
void CQVP51PageSettings::Refresh() {
    if (!IsWindow()) return;
    CCardMixer& device = *device_;
    CSpeakerStore& speakers = device.Speakers();
    const DWORD configuration = speakers.SpeakerConfiguration();

    // Compares the low byte of the configuration with each item's mode code; when nothing matches,
    // the current selection stays.
    for (int i = 0; i < modes_.Count(); ++i) {
        if (static_cast<DWORD>(modes_.ItemData(i)) == (configuration & 0xFF)) {
            modes_.SetCurSel(i);
            break;
        }
    }

    const bool sensaura = speakers.Sensaura3D() != 0;
    options_[kSensaura].SetCheck(sensaura ? BST_CHECKED : BST_UNCHECKED);
    options_[kMacroFx].SetCheck(speakers.MacroFx() ? BST_CHECKED : BST_UNCHECKED);
    // MacroFx can be changed only while Sensaura 3D is on.
    options_[kMacroFx].Enable(sensaura);
    options_[kStereo].SetCheck(speakers.StereoExpansion() ? BST_CHECKED : BST_UNCHECKED);
    if (device.SixChannel()) options_[kMp3].SetCheck(speakers.Mp3Acceleration() ? BST_CHECKED : BST_UNCHECKED);
    options_[kReverb].SetCheck(speakers.Reverb() ? BST_CHECKED : BST_UNCHECKED);
    if (speakers.SplashScreenAvailable()) {
        options_[kSplash].SetCheck(speakers.SplashScreen() ? BST_CHECKED : BST_UNCHECKED);
    }

    // The restart button is there exactly while the 3D engine differs from
    // what Windows started with.
    const bool restartWanted = static_cast<DWORD>(speakers.Sensaura3D()) != sensauraAtStart_;
    // The restart button is shown or hidden, and enabled or disabled, only when its state changes.
    if (restartWanted != Visible(restart_)) {
        restart_.Show(restartWanted ? SW_SHOW : SW_HIDE);
        restart_.Enable(restartWanted);
    }

    if (testMode_ != 0) {
        // The front pair is always shown. A configuration of exactly 3 adds the rear pair (entries
        // 4 and 5), and 5 or 6 shows all six; for example, 4 leaves only front left and front
        // right. Here the full value is compared, not its low byte.
        bool shown[6] = {true, true, false, false, false, false};
        if (configuration == 3) {
            shown[4] = shown[5] = true;
        } else if (configuration == 5 || configuration == 6) {
            for (bool& s : shown) s = true;
        }
        for (std::size_t i = 0; i < speakers_.size(); ++i) speakers_[i].Show(shown[i] ? SW_SHOW : SW_HIDE);
        // The positioner still being visible means the test view was just entered; the player is
        // started again because leaving the test view shuts it down.
        if (Visible(positioner_)) {
            ShowPositioning(false);
            StartPlayer();
        }
    } else if (Visible(speakers_[kFrontLeft])) {
        for (CCoolButton& speaker : speakers_) {
            speaker.Show(SW_HIDE);
            speaker.SetCheck(BST_UNCHECKED);
        }
        ShowPositioning(true);
        // Silences any speaker still playing.
        if (player_.IsInitialized()) player_.Shutdown();
    }

    // While positioning is shown, re-reads the saved state, selects the preset with the current
    // scheme name, and reloads the positions from the store.
    if (Visible(positioner_)) {
        CPositionStore& positions = device.Positions();
        const bool saved = positions.IsCurrentSchemeSaved();
        save_.Enable(!saved);
        restore_.Enable(!saved);
        add_.Enable(false);
        EnableDelete();
        const std::string& current = positions.CurrentSchemeName();
        for (int i = 0; i < presets_.Count(); ++i) {
            if (presets_.ItemText(i) == current) {
                presets_.SetCurSel(i);
                break;
            }
        }
        SyncSourcePositions(-1, true, nullptr);
        positioner_.Invalidate(false);
    }

    speakerTest_.SetCheck(testMode_ != 0 ? BST_CHECKED : BST_UNCHECKED);
    positioning_.SetCheck(testMode_ != 0 ? BST_UNCHECKED : BST_CHECKED);
}

// With load set, reads scheme name into x_/y_, pushes every position to the positioner and the
// device, and switches the group view from the stored flags. Otherwise it takes positions from the
// positioner (all of them for index -1, or just one), writes the flags and stores the scheme. An
// index of kSources or more returns without storing anything.
void CQVP51PageSettings::SyncSourcePositions(int index, bool load, const char* name) {
    CPositionStore& positions = device_->Positions();
    if (load) {
        positions.LoadPositionScheme(x_, y_, kSources, name);
        for (int i = 0; i < kSources; ++i) {
            positioner_.SetPosition(i, x_[i], y_[i]);
            positions.SendSourcePosition(i, x_[i], y_[i]);
        }
        DWORD flags = 0;
        const bool group = positions.GetPositionFlags(&flags) && flags == kFlagsMidiGroup;
        ShowMidiGroup(group);
        const int selected = positioner_.GetSelected();
        // Keeps the selection on a visible marker: with group flags a selected single source 5
        // becomes kMidiGroup, and without them a selected kMidiGroup becomes source 1.
        if (group && selected >= 1 && selected <= 16) positioner_.SetSelected(kMidiGroup);
        if (!group && selected == kMidiGroup) positioner_.SetSelected(1);
        return;
    }
    auto read = [this](int i) {
        int x = 0;
        int y = 0;
        // A source whose position the positioner cannot report keeps its previous value.
        if (!positioner_.GetPosition(i, &x, &y)) return;
        x_[i] = static_cast<BYTE>(x);
        y_[i] = static_cast<BYTE>(y);
    };
    // Copies the group marker's position to sources 1 to 16, so the stored scheme moves them
    // together.
    auto spreadGroup = [this]() {
        for (int i = 1; i <= 16; ++i) {
            x_[i] = x_[kMidiGroup];
            y_[i] = y_[kMidiGroup];
            positioner_.SetPosition(i, x_[i], y_[i]);
        }
    };
    // For index -1 the positioner's current selection counts as the moved source and decides which
    // flags are written.
    const int moved = index < 0 ? positioner_.GetSelected() : index;
    if (index < 0) {
        for (int i = 0; i < kSources; ++i) read(i);
    } else if (index < kSources) {
        read(index);
    } else {
        return;
    }
    if (moved == kMidiGroup) spreadGroup();
    positions.SetPositionFlags(moved == kMidiGroup ? kFlagsMidiGroup : kFlagsChannels, name);
    // For index -1 nothing is sent here; only the store is written.
    if (index >= 0) positions.SendSourcePosition(index, x_[index], y_[index]);
    positions.StorePositionScheme(x_, y_, kSources, name);
}

LRESULT CQVP51PageSettings::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    // wParam is the selected source index. Picking one of sources 1 to 16 leaves group view and
    // picking kMidiGroup enters it; any other index only redraws.
    case WM_POSITIONER_SELECT: {
        const int index = static_cast<int>(w);
        if (index >= 1 && index <= 16) ShowMidiGroup(false);
        if (index == kMidiGroup) ShowMidiGroup(true);
        positioner_.Invalidate(false);
        return 0;
    }
    case WM_POSITIONER_DROP:
        SyncSourcePositions(static_cast<int>(w), false, nullptr);
        positioner_.Invalidate(false);
        // A drop made while a new preset name is being typed does not set modified_, and the save
        // and restore buttons keep their current state.
        if (namePending_ == 0) {
            save_.Enable(true);
            restore_.Enable(true);
            modified_ = 1;
        }
        return 0;
    case WM_POSITIONER_MOVE:
        // The sound follows the drag at once; nothing is stored.
        device_->Positions().SendSourcePosition(static_cast<int>(w), HIWORD(l), LOWORD(l));
        return 0;
    default:
        break;
    }
    return CCoolPropertyPage::WindowProc(msg, w, l);
}

bool CQVP51PageSettings::OnCommand(UINT id, UINT code, HWND control) {
    const int item = static_cast<int>(id);
    // A click on any of the six option switches goes to one handler that rereads all of them.
    if (item >= kFirstOption && item < kFirstOption + 6 && code == BN_CLICKED) {
        OnOptionClicked();
        return true;
    }
    for (int i = 0; i < 6; ++i) {
        if (item == kSpeakers[i].control && code == BN_CLICKED) {
            OnSpeakerClicked(i);
            return true;
        }
    }
    // The push buttons, each with its handler.
    using Handler = void (CQVP51PageSettings::*)();
    // Maps each push button's ID to its member handler, which runs only on BN_CLICKED.
    const struct {
        int id;
        Handler handler;
    } buttons[] = {{kRestart, &CQVP51PageSettings::OnRestart},     {kRestore, &CQVP51PageSettings::OnRestorePreset},
                   {kAdd, &CQVP51PageSettings::OnAddPreset},       {kSave, &CQVP51PageSettings::OnSavePreset},
                   {kDelete, &CQVP51PageSettings::OnDeletePreset}};
    for (const auto& button : buttons) {
        if (item == button.id && code == BN_CLICKED) {
            (this->*button.handler)();
            return true;
        }
    }
    switch (item) {
    case kModes:
        if (code != CBN_SELCHANGE) break;
        // The item data is the mode code that FillSpeakerModes stored; Refresh then reselects the
        // item from the device's configuration.
        if (modes_.CurSel() >= 0) device_->Speakers().SetSpeakerMode(static_cast<int>(modes_.ItemData(modes_.CurSel())));
        Refresh();
        return true;
    case kSpeakerTest:
    case kPositioning:
        if (code != BN_CLICKED) break;
        // Both radio buttons lead here, and the mode is read from the speaker test button alone.
        testMode_ = speakerTest_.Check() == BST_CHECKED ? 1 : 0;
        Refresh();
        return true;
    case kPresets:
        // Typing in the combobox edit field is handled as a name change; picking a list entry
        // restores that preset.
        if (code == CBN_EDITCHANGE) {
            OnPresetTextChanged();
            return true;
        }
        if (code == CBN_SELCHANGE) {
            OnRestorePreset();
            return true;
        }
        break;
    default:
        break;
    }
    return CCoolPropertyPage::OnCommand(id, code, control);
}

void CQVP51PageSettings::OnOptionClicked() {
    CSpeakerStore& speakers = device_->Speakers();
    auto checked = [this](int option) { return options_[static_cast<std::size_t>(option)].Check() == BST_CHECKED ? 1 : 0; };
    // Every switch is written on each click, not only the one clicked. MP3 and splash are written
    // only when they apply, because those switches may be hidden.
    speakers.SetSensaura3D(checked(kSensaura));
    speakers.SetMacroFx(checked(kMacroFx));
    speakers.SetStereoExpansion(checked(kStereo));
    speakers.SetReverb(checked(kReverb));
    if (device_->SixChannel()) speakers.SetMp3Acceleration(checked(kMp3));
    if (speakers.SplashScreenAvailable()) speakers.SetA3dSplash(checked(kSplash));
    Refresh();
}

void CQVP51PageSettings::OnSpeakerClicked(int index) {
    // Each speaker button starts or stops the test sound on its own channel bit, according to its
    // check state after the click.
    const DWORD bit = kSpeakers[index].bit;
    if (speakers_[static_cast<std::size_t>(index)].Check() == BST_CHECKED) {
        player_.Play(bit, true);
    } else {
        player_.Stop(bit, true);
    }
}

std::string CQVP51PageSettings::Caption() const {
    // The root window's title becomes the message box caption; a longer title is cut to fit the
    // 256-byte buffer.
    char caption[256] = {};
    ::GetWindowTextA(::GetAncestor(Handle(), GA_ROOT), caption, sizeof caption);
    return caption;
}

void CQVP51PageSettings::OnRestart() {
    std::string question;
    if (!pages::LoadedText(IDS_CONFIRM_RESTART, question)) question = "Do you really want to restart?";
    // Only Yes restarts; both No and Cancel return.
    if (fw::ShowMessageBox(Handle(), question, Caption(), MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) return;
    const DWORD error = RestartWindows(SystemRestart());
    if (error == 0) return;
    std::string message;
    if (!pages::LoadedText(IDS_RESTART_FAILED, message)) {
        message = "Error restarting. %i failed.\nUse Ctrl+Alt+del to restart.";
    }
    // The text is the table's: its one field is filled in by hand, never
    // handed to a formatter.
    const std::size_t field = message.find("%i");
    // Only the first "%i" is replaced; for example, error 5 gives "Error restarting. 5 failed.".
    if (field != std::string::npos) message.replace(field, 2, std::to_string(error));
    std::string caption;
    if (!pages::LoadedText(IDS_ERROR_CAPTION, caption)) caption = "Error";
    fw::ShowMessageBox(Handle(), message, caption, MB_OK | MB_ICONERROR);
}

std::string CQVP51PageSettings::SelectedPreset() const {
    const int selected = presets_.CurSel();
    // Returns an empty name when nothing is selected; the save handler then does nothing.
    return selected >= 0 ? presets_.ItemText(selected) : std::string();
}

void CQVP51PageSettings::EnableDelete() {
    // Disabled while a new name is pending, and while one scheme or fewer exists, so this button
    // can never delete the last scheme.
    delete_.Enable(namePending_ == 0 && device_->Positions().GetSchemeCount() > 1);
}

void CQVP51PageSettings::FillPresetList(bool firstWhenNone) {
    CPositionStore& positions = device_->Positions();
    presets_.ResetContent();
    for (int i = 0; i < positions.GetSchemeCount(); ++i) presets_.AddString(positions.GetSchemeName(i));
    const std::string current = positions.CurrentSchemeName();
    int selected = current.empty() ? CB_ERR
                                   : static_cast<int>(presets_.Send(CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                                    reinterpret_cast<LPARAM>(current.c_str())));
    // With firstWhenNone false and no match, the selection is CB_ERR, which leaves the combobox
    // with no item selected.
    if (selected < 0 && firstWhenNone && presets_.Count() > 0) selected = 0;
    presets_.SetCurSel(selected);
}

void CQVP51PageSettings::OnPresetTextChanged() {
    const std::string text = presets_.Text();
    // Text that names no existing preset starts a pending new name. The first keystroke resets
    // modified_; later ones return early, so the delete, save and restore buttons are not updated
    // again. Typing an existing name exactly loads that scheme and sets modified_.
    if (presets_.FindStringExact(text) < 0) {
        if (!text.empty()) add_.Enable(true);
        if (namePending_ != 0) return;
        namePending_ = 1;
        modified_ = 0;
        add_.Enable(true);
    } else {
        SyncSourcePositions(-1, true, text.c_str());
        namePending_ = 0;
        modified_ = 1;
        add_.Enable(false);
        positioner_.Invalidate(false);
    }
    EnableDelete();
    save_.Enable(modified_ != 0);
    restore_.Enable(modified_ != 0);
}

void CQVP51PageSettings::OnAddPreset() {
    // Acts only while a typed name is pending; it stores the current positions under that name and
    // rebuilds the list from the store.
    if (namePending_ == 0) return;
    namePending_ = 0;
    modified_ = 0;
    add_.Enable(false);
    const std::string name = presets_.Text();
    SyncSourcePositions(-1, false, name.c_str());
    device_->Positions().ReloadPositionSchemes();
    FillPresetList(false);
    EnableDelete();
}

void CQVP51PageSettings::OnSavePreset() {
    // Writes the current positions into the selected preset and marks the page unmodified.
    const std::string name = SelectedPreset();
    if (name.empty()) return;
    SyncSourcePositions(-1, false, name.c_str());
    save_.Enable(false);
    restore_.Enable(false);
    modified_ = 0;
}

void CQVP51PageSettings::OnDeletePreset() {
    std::string question;
    if (!pages::LoadedText(IDS_CONFIRM_DELETE_PRESET, question)) question = "Do you really want to delete this preset?";
    // Only OK deletes. Afterwards the list is refilled, falling back to the first entry when the
    // current name is gone, and that preset is loaded.
    if (fw::ShowMessageBox(Handle(), question, Caption(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    const std::string name = SelectedPreset();
    if (!name.empty()) device_->Positions().DeletePositionScheme(name.c_str());
    FillPresetList(true);
    OnRestorePreset();
    EnableDelete();
}

void CQVP51PageSettings::OnRestorePreset() {
    // Reloads the selected scheme from the store, dropping unsaved drags, clears the pending and
    // modified flags, and disables the add, save and restore buttons; with no selection it passes
    // a null name.
    const std::string name = SelectedPreset();
    SyncSourcePositions(-1, true, name.empty() ? nullptr : name.c_str());
    add_.Enable(false);
    save_.Enable(false);
    restore_.Enable(false);
    namePending_ = 0;
    modified_ = 0;
    EnableDelete();
    positioner_.Invalidate(false);
}
