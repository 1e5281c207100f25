/*
 * Builds the Control Panel applet's property sheet on the legacy driver. Create opens the device,
 * the constructor hands it to the sheet, and AddPages makes the seven pages, recording each page's
 * slot in tab order. OnInitDialog sets fixed colours, the tab captions, the tray icon and the
 * global hot keys; hot keys and tray commands then arrive through WindowProc and OnCommand. A flag
 * keeps the preset dialogs from opening twice, and WM_DESTROY undoes what initialisation set up.
 */
#include "applet/AppletSheet.h"

#include "app/PresetFiles.h"
#include "applet/AppletAutostart.h"
#include "applet/AppletHotKeys.h"
#include "applet/LegacyDigitalPageStore.h"
#include "applet/LegacyEqPageStore.h"
#include "applet/PagePlayback.h"
#include "applet/PageRecord.h"
#include "applet/PageSettings.h"
#include "driver/legacy/LegacyCardMixer.h"
#include "framework/Application.h"
#include "framework/MessageBox.h"
#include "pages/MidiPageStore.h"
#include "pages/PageDigital.h"
#include "pages/PageEq.h"
#include "pages/PageMidi.h"
#include "pages/PageMisc.h"
#include "resources/AppletResource.h"
#include "skin/CoolPresets.h"

namespace applet {

// The legacy driver's settings as the Misc page sees them.
class MiscDevice : public IMiscPageDevice {
public:
    // Holds a reference to the device and passes the Misc page's hot key switch straight through,
    // so it must not outlive the device.
    explicit MiscDevice(CLegacyCardMixer& device) : device_(device) {}
    bool SixChannel() const override { return false; }
    int GetGlobalHotKeys() const override { return device_.HotKeys().GetGlobalHotKeys(); }
    void SetGlobalHotKeys(int on) override { device_.HotKeys().SetGlobalHotKeys(on); }

private:
    CLegacyCardMixer& device_;
};

namespace {

// The array is indexed by AppletPage value, not by tab position; SetTabCaptions goes through tabs_
// to find each tab's slot.
constexpr UINT kTabCaptions[kAppletPageCount] = {IDS_TAB_PLAYBACK, IDS_TAB_RECORD, IDS_TAB_DIGITAL, IDS_TAB_EQ,
                                                 IDS_TAB_MIDI,     IDS_TAB_SETTINGS, IDS_TAB_MISC};

const PresetFileKind kVoxFiles{"vox", IDS_APPLET_PRESET_FILTER};

MiscPageOptions AppletMiscOptions() {
    MiscPageOptions options{IDS_APPLET_ABOUT_FORMAT, "1.0", IDI_APPLET, IDR_APPLET_TRAY_MENU, false,
                            [](bool sixChannel) { return AppletAutostartEntry(sixChannel); }};
    options.onScreenDisplay = false;
    return options;
}

}  // namespace

std::unique_ptr<CQVP4Sheet> CQVP4Sheet::Create() {
    auto device = std::make_unique<CLegacyCardMixer>();
    // Open returns 0 on failure; the user is then told, no sheet is made and Create returns null.
    if (device->Open() == 0) {
        std::string caption = fw::Resources().Text(IDS_ERROR_CAPTION);
        std::string text = fw::Resources().Text(IDS_MIXER_OBJECT_FAILED);
        fw::ShowMessageBox(nullptr, text.empty() ? "Unable to create Mixerobject !" : text,
                           caption.empty() ? "Error" : caption, MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    return std::make_unique<CQVP4Sheet>(std::move(device));
}

CQVP4Sheet::CQVP4Sheet(std::unique_ptr<CLegacyCardMixer> device)
    : CMixerPropertySheet(MixerSheetOptions::Applet()), device_(std::move(device)) {
    // miscDevice_ refers to *device_, so it is made only after device_ holds the mixer.
    miscDevice_ = std::make_unique<MiscDevice>(*device_);
    // The applet's sheet paints its own background only: its controls fetch none.
    SetAnswersBackgroundRequests(false);
    Construct(kCaption, device_.get());
}

// Destroy must run in this body: the members device_ and pages_ are released only after it ends.
CQVP4Sheet::~CQVP4Sheet() {
    // The window and its pages go before the device they show.
    Destroy();
}

bool CQVP4Sheet::AddPages() {
    // Any destination count other than 2 gives no page at all. Tab order follows the order of the
    // Add calls below.
    if (device_->GetDestinationCount() != 2) return false;
    Add(AppletPage::kPlayback, std::make_unique<CQVP4PagePlayback>(device_.get()));
    Add(AppletPage::kRecord, std::make_unique<CQVP4PageRecord>(device_.get()));
    Add(AppletPage::kDigital,
        std::make_unique<CQVP4PageDigital>(std::make_unique<CLegacyDigitalPageStore>(device_->Spdif()), nullptr,
                                           CQVP4PageDigital::kProgramIds, CLegacyDigitalPageStore::Behaviour()));
    Add(AppletPage::kEq, std::make_unique<CQVP4PageEQ>(std::make_unique<CLegacyEqPageStore>(device_->Equalizer()),
                                                       CLegacyEqPageStore::Variant()));
    Add(AppletPage::kMidi,
        std::make_unique<CQVP4PageMidi>(std::make_unique<MidiPageStore<CLegacySynthStore>>(device_->Synth()),
                                        CQVP4PageMidi::kProgramIds, CQVP4PageMidi::Behaviour::Applet()));
    Add(AppletPage::kSettings, std::make_unique<CQVP4PageSettings>(device_.get()));
    Add(AppletPage::kMisc, std::make_unique<CQVP4PageMisc>(*miscDevice_, *this, AppletMiscOptions()));
    return true;
}

void CQVP4Sheet::Add(AppletPage slot, std::unique_ptr<CCoolPropertyPage> page) {
    // The sheet gets a raw pointer while pages_ keeps ownership. tabs_ records the slot of each
    // new tab, so an index into tabs_ matches the sheet's page index.
    page->SetComboBoxHoverPeriod(kComboBoxHoverPeriod);
    AddPage(page.get());
    tabs_.push_back(slot);
    pages_[static_cast<std::size_t>(slot)] = std::move(page);
}

bool CQVP4Sheet::OnInitDialog() {
    // Fixed colours: the applet keeps none in the registry.
    const CoolPreset& colours = CoolPresets()[0];
    SetColor(clrFace, colours.face);
    SetColor(clrText, colours.text);
    SetColor(clrCtrl, colours.ctrl);
    SetColor(clrMeterLow, colours.meterLow);
    const bool result = CMixerPropertySheet::OnInitDialog();
    // Captions come after the base initialisation because the tab control exists only then;
    // SetTabCaptions returns early while it is null.
    SetTabCaptions();
    // Hovered controls send their status texts here while the sheet runs.
    if (fw::Application* app = fw::Application::Current()) app->SetMainWindow(Handle());
    // The tray icon follows the autostart value: it is shown only when that value exists.
    if (RunValueExists(AppletAutostartEntry().name)) ShowTrayIcon(IDI_APPLET, IDR_APPLET_TRAY_MENU);
    // The window exists now, so the keys are registered to it rather than to no window.
    if (device_->HotKeys().GetGlobalHotKeys() != 0) RegisterHotKeys(true);
    return result;
}

void CQVP4Sheet::SetTabCaptions() {
    HWND tab = fw::PropertySheet::TabControl();
    if (tab == nullptr) return;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        std::string caption = fw::Resources().Text(kTabCaptions[static_cast<std::size_t>(tabs_[i])]);
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        // TCITEMA takes a non-const pointer; caption lives until SendMessage returns, and the tab
        // control copies the text.
        item.pszText = &caption[0];
        ::SendMessageA(tab, TCM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    ::InvalidateRect(tab, nullptr, TRUE);
}

void CQVP4Sheet::ShowTrayIcon(UINT iconId, UINT menuId) {
    // The icon of the resource library, at the small size the tray shows.
    trayIcon_ =
        fw::Resources().IconResource(iconId, ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
    // trayIcon_ keeps the icon alive for as long as the tray uses its handle.
    SetTrayIcon(trayIcon_.Get(), menuId);
}

bool CQVP4Sheet::RegisterHotKeys(bool on) {
    // Returns true only when Register hands back an empty result; without a window, null is
    // passed.
    return hotKeys_.Register(IsWindow() ? Handle() : nullptr, on, AppletHotKeyTable()).empty();
}

void CQVP4Sheet::RunHotKey(int id) {
    // A page whose window has not been created yet is skipped.
    auto refresh = [this](AppletPage page) {
        CCoolPropertyPage* shown = PageOf(page);
        if (shown != nullptr && shown->IsWindow()) shown->Refresh();
    };
    switch (ApplyAppletHotKey(*device_, id)) {
    case AppletHotKeyFollowUp::kRefreshDigital:
        refresh(AppletPage::kDigital);
        break;
    case AppletHotKeyFollowUp::kRefreshEq:
        refresh(AppletPage::kEq);
        break;
    case AppletHotKeyFollowUp::kRefreshSettings:
        refresh(AppletPage::kSettings);
        break;
    case AppletHotKeyFollowUp::kLoadPreset:
        LoadPreset();
        break;
    case AppletHotKeyFollowUp::kSavePreset:
        SavePreset();
        break;
    case AppletHotKeyFollowUp::kNone:
        break;
    }
}

void CQVP4Sheet::SchemeChanged() {
    // The cache is dropped even without a window, so later painting starts from the new scheme.
    InvalidateCache();
    if (!IsWindow()) return;
    PropagateScheme(Handle());
    Invalidate(true);
}

void CQVP4Sheet::LoadPreset() {
    // The flag stops a second dialog when a hot key arrives while one is open, because WindowProc
    // still runs RunHotKey then.
    if (presetDialogOpen_) return;
    presetDialogOpen_ = true;
    const bool loaded = LoadPresetWithDialog(MainWindow(), *device_, kVoxFiles);
    presetDialogOpen_ = false;
    // Pages are re-read only after a load that succeeded, and only while the sheet still has its
    // window.
    if (loaded && IsWindow()) RefreshPages();
}

void CQVP4Sheet::SavePreset() {
    if (presetDialogOpen_) return;
    presetDialogOpen_ = true;
    SavePresetWithDialog(MainWindow(), *device_, kVoxFiles);
    presetDialogOpen_ = false;
}

LRESULT CQVP4Sheet::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_HOTKEY) {
        // The wParam of WM_HOTKEY is the id the key was registered with, which is its row's id in
        // the table.
        RunHotKey(static_cast<int>(w));
        return 0;
    }
    if (msg == kCloseMessage) {
        // The uninstaller wants the files free.
        EndDialog(IDOK);
        return 0;
    }
    if (msg == WM_DESTROY) {
        // The sheet runs inside the Control Panel: its end must not end the
        // Control Panel's message loop.
        fw::Application* app = fw::Application::Current();
        // The main window is cleared only while it is still this sheet, so a window another part
        // of the application set stays untouched.
        if (app != nullptr && app->MainWindow() == Handle()) app->SetMainWindow(nullptr);
        if (TrayIcon().wanted) CMixerPropertySheet::RemoveTrayIcon();
        // The keys belong to the window: a later run registers them afresh.
        if (hotKeys_.Registered()) hotKeys_.Register(Handle(), false, AppletHotKeyTable());
    }
    return CMixerPropertySheet::WindowProc(msg, w, l);
}

bool CQVP4Sheet::OnCommand(UINT id, UINT code, HWND control) {
    // A null control marks a menu command, here one from the tray menu.
    if (control == nullptr && id == ID_TRAY_SHOW) {
        Show(SW_RESTORE);
        return true;
    }
    if (control == nullptr && id == ID_TRAY_EXIT) {
        EndDialog(IDOK);
        return true;
    }
    return CMixerPropertySheet::OnCommand(id, code, control);
}

}  // namespace applet
