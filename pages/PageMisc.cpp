/*
 * Builds the Misc tab: it binds the template's buttons and texts, sets their captions and check
 * states from the registry and the card, and fills the About text from the version resources or a
 * fixed version. Button clicks go through OnCommand to the handlers for presets, autostart with
 * the tray icon, hot keys, on-screen display and colours. The page reaches the card only through
 * an IMiscPageDevice, either its own adapter over CCardMixer or one the caller lends, and reaches
 * the program only through IPageHost. Every failure to write the registry is reported with a
 * translated warning that has an English fallback.
 */
#include "pages/PageMisc.h"

#include "driver/CardMixer.h"
#include "driver/Edition.h"
#include "driver/OsdSwitch.h"
#include "framework/Format.h"
#include "framework/MessageBox.h"
#include "framework/RegistryKey.h"
#include "pages/ColorSetupTexts.h"
#include "pages/MixerPageSupport.h"
#include "pages/PageHost.h"
#include "resources/resource.h"
#include "skin/ColorSetupDialog.h"
#include "skin/CoolSchemeRegistry.h"

namespace {

// The driver file whose version resource is read from the system directory for the About text.
constexpr char kDriverFile[] = "cwcwdm.sys";
constexpr char kEnglishAbout[] = "%s Control Panel\n\nVersion %s\nTreiber Version: %s";

// The string resource when it loads, else the English text given; the three-argument TextOr calls
// below all rely on this fallback.
std::string TextOr(UINT id, const char* english) {
    std::string text;
    return pages::LoadedText(id, text) ? text : std::string(english);
}

// A format that takes exactly three texts and nothing else: a translation
// with another field would read past the arguments.
bool TakesThreeTexts(const std::string& format) {
    // Counts "%s" fields and lets only "%%" through besides them, so that fw::Format can take
    // exactly three C strings. For example, "%s %s %s" and "%s%%, %s, %s" pass, while "%s %s" (two
    // fields), "%s %s %s %d" and "%-5s %s %s" (a flag) fail.
    int texts = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // A lone "%" at the end would leave the field without its letter.
        if (i + 1 >= format.size()) return false;
        const char field = format[++i];
        if (field == 's') {
            ++texts;
        } else if (field != '%') {
            return false;
        }
    }
    return texts == 3;
}

// The program's card as the page sees it.
class CardMiscDevice : public IMiscPageDevice {
public:
    // Borrows the card, so the CCardMixer must outlive the adapter and the page that owns it.
    explicit CardMiscDevice(CCardMixer& card) : card_(card) {}
    bool SixChannel() const override { return card_.SixChannel() != 0; }
    int GetGlobalHotKeys() const override { return card_.HotKeys().GetGlobalHotKeys(); }
    void SetGlobalHotKeys(int on) override { card_.HotKeys().SetGlobalHotKeys(on); }

private:
    CCardMixer& card_;
};

}  // namespace

// The program's options: no fixed version, so both versions are looked up; colour setup on; the
// autostart value from ProgramAutostartEntry; onScreenDisplay keeps its default of true.
MiscPageOptions MiscPageOptions::Program() {
    return MiscPageOptions{IDS_ABOUT_FORMAT, nullptr, IDI_PROGRAM, IDR_TRAY_MENU, true,
                           [](bool sixChannel) { return ProgramAutostartEntry(sixChannel); }};
}

// device must not be null, since it is dereferenced here. device_ can read cardDevice_.get()
// because the header declares cardDevice_ before device_, and members are initialised in
// declaration order.
CQVP4PageMisc::CQVP4PageMisc(CCardMixer* device, IPageHost& host, const MiscPageOptions& options)
    : CCoolPropertyPage(IDD_PAGE_MISC),
      cardDevice_(std::make_unique<CardMiscDevice>(*device)),
      device_(cardDevice_.get()),
      host_(host),
      options_(options) {}

// cardDevice_ stays empty here: the page borrows the lent device and does not own it.
CQVP4PageMisc::CQVP4PageMisc(IMiscPageDevice& device, IPageHost& host, const MiscPageOptions& options)
    : CCoolPropertyPage(IDD_PAGE_MISC), device_(&device), host_(host), options_(options) {}

CQVP4PageMisc::~CQVP4PageMisc() = default;

void CQVP4PageMisc::DoDataExchange() {
    // The base binds its own controls first; each control below is then tied to its id in the
    // template.
    CCoolPropertyPage::DoDataExchange();
    BindControl(kOptionsFrame, optionsFrame_);
    BindControl(kColorSetup, colorSetup_);
    BindControl(kHotKeys, hotKeys_);
    BindControl(kTaskbarIcon, taskbarIcon_);
    BindControl(kShowOsd, showOsd_);
    BindControl(kLogo, logo_);
    BindControl(kAboutText, aboutText_);
    BindControl(kAboutFrame, aboutFrame_);
    BindControl(kLoad, load_);
    BindControl(kSave, save_);
    BindControl(kPresetsFrame, presetsFrame_);
}

bool CQVP4PageMisc::OnInitDialog() {
    CCoolPropertyPage::OnInitDialog();
    // Before the checks below, so that the About text is in place even if a later step fails to
    // read anything.
    aboutText_.SetText(MakeAboutText());
    SetCaptions();
    if (!options_.colorSetup) colorSetup_.Show(SW_HIDE);
    const bool sixChannel = device_->SixChannel();
    // The box shows whether the Run value exists in the registry, not what the user last chose.
    taskbarIcon_.SetCheck(RunValueExists(options_.autostartEntry(sixChannel).name) ? BST_CHECKED : BST_UNCHECKED);
    hotKeys_.SetCheck(device_->GetGlobalHotKeys() != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (options_.onScreenDisplay) {
        showOsd_.SetCheck(COsdSwitch().IsOn() ? BST_CHECKED : BST_UNCHECKED);
    } else {
        // Hidden and disabled together, so it cannot be toggled even by keyboard.
        showOsd_.Show(SW_HIDE);
        showOsd_.Enable(false);
    }
    // Black around the logo is not drawn.
    logo_.SetTransparentColor(RGB(0, 0, 0));
    return true;
}

void CQVP4PageMisc::SetCaptions() {
    const struct {
        fw::Window& control;
        UINT id;
    } captions[] = {{taskbarIcon_, IDS_SHOW_TASKBAR_ICON}, {aboutFrame_, IDS_ABOUT},
                    {load_, IDS_MISC_LOAD},                {save_, IDS_MISC_SAVE},
                    {presetsFrame_, IDS_MISC_PRESETS},     {hotKeys_, IDS_GLOBAL_HOTKEYS},
                    {colorSetup_, IDS_COLOR_SETUP},        {showOsd_, IDS_SHOW_OSD}};
    // One buffer for all the captions; a caption whose string does not load keeps the template's
    // text.
    std::string text;
    for (const auto& caption : captions) {
        if (pages::LoadedText(caption.id, text)) caption.control.SetText(text);
    }
}

std::string CQVP4PageMisc::FormatAbout(UINT formatId, const std::string& product, const std::string& programVersion,
                                       const std::string& driverVersion) {
    // A translated format with other fields or another field count is replaced by the English one.
    // For example, "%s v%s (%d)" falls back to kEnglishAbout, because formatting it would read
    // three strings as if one were an int.
    std::string format = TextOr(formatId, kEnglishAbout);
    if (!TakesThreeTexts(format)) format = kEnglishAbout;
    return fw::Format(format.c_str(), product.c_str(), programVersion.c_str(), driverVersion.c_str());
}

std::string CQVP4PageMisc::VersionText(const FileVersion& version, bool driver) {
    // kNotInstalled, and any result the switch does not list, fall through to "not installed"
    // below.
    switch (version.result) {
    case VersionLookup::kFound:
        return version.text;
    case VersionLookup::kUnreadable:
        return driver ? TextOr(IDS_DRIVER_VERSION_NOT_AVAILABLE, "Not available")
                      : TextOr(IDS_PROGRAM_VERSION_NOT_AVAILABLE, "not available");
    case VersionLookup::kNotInstalled:
        break;
    }
    return TextOr(IDS_VERSION_NOT_INSTALLED, "not installed");
}

std::string CQVP4PageMisc::MakeAboutText() const {
    const std::string product = ProductName(device_->SixChannel());
    // A fixed version stands for the program's; the driver's is not looked up.
    if (options_.fixedVersion != nullptr)
        return FormatAbout(options_.aboutFormatId, product, options_.fixedVersion,
                           TextOr(IDS_DRIVER_VERSION_NOT_AVAILABLE, "Not available"));
    // The driver's version comes from the driver file in the system directory, and the program's
    // version from the program's own file.
    const std::string driver = VersionText(FindDriverVersion(SystemDirectory(), kDriverFile), true);
    const std::string program = VersionText(ProgramVersion(), false);
    return FormatAbout(options_.aboutFormatId, product, program, driver);
}

// Empty until the dialog window exists.
std::string CQVP4PageMisc::AboutText() const { return aboutText_.IsWindow() ? aboutText_.Text() : std::string(); }

bool CQVP4PageMisc::OnCommand(UINT id, UINT code, HWND control) {
    // Only button clicks that carry a control handle are handled here; notifications, and commands
    // without a control, go to the base.
    if (code != BN_CLICKED || control == nullptr) return CCoolPropertyPage::OnCommand(id, code, control);
    switch (static_cast<int>(id)) {
    case kLoad:
        host_.LoadPreset();
        return true;
    case kSave:
        host_.SavePreset();
        return true;
    case kTaskbarIcon:
        OnTaskbarIcon(taskbarIcon_.Check() == BST_CHECKED);
        return true;
    case kHotKeys:
        OnHotKeys(hotKeys_.Check() == BST_CHECKED);
        return true;
    case kShowOsd:
        // With the option off, the click is still taken as handled but changes nothing.
        if (options_.onScreenDisplay) OnShowOsd(showOsd_.Check() == BST_CHECKED);
        return true;
    case kColorSetup:
        if (options_.colorSetup) OnColorSetup();
        return true;
    default:
        return CCoolPropertyPage::OnCommand(id, code, control);
    }
}

void CQVP4PageMisc::OnTaskbarIcon(bool on) {
    // After the write or the delete, the state is read back from the registry. For example, if
    // turning on fails to write, stored is false, so the icon is removed if it is shown and the
    // box is unchecked.
    const AutostartEntry entry = options_.autostartEntry(device_->SixChannel());
    // The icon and the value change together: the box, the icon and the
    // next start of Windows all follow what the registry really holds.
    if (on) {
        if (!WriteRunValue(entry))
            ShowFailure(IDS_AUTOSTART_WRITE_FAILED,
                        "The autostart entry could not be written to the registry: the control panel will not "
                        "start with Windows.");
    } else {
        // The icon goes before the value is deleted. If the delete fails, stored is still true
        // below, and the icon is shown again.
        host_.RemoveTrayIcon();
        if (!DeleteRunValue(entry.name))
            ShowFailure(IDS_AUTOSTART_DELETE_FAILED,
                        "The autostart entry could not be removed from the registry: the control panel will still "
                        "start with Windows.");
    }
    const bool stored = RunValueExists(entry.name);
    if (stored && !host_.TrayIconShown()) host_.ShowTrayIcon(options_.trayIconId, options_.trayMenuId);
    if (!stored && host_.TrayIconShown()) host_.RemoveTrayIcon();
    taskbarIcon_.SetCheck(stored ? BST_CHECKED : BST_UNCHECKED);
}

void CQVP4PageMisc::OnHotKeys(bool on) {
    // The sheet names the combinations that failed.
    host_.RegisterHotKeys(on);
    // 1 or 0 is stored as the card's setting whether or not every hot key registered.
    device_->SetGlobalHotKeys(on ? 1 : 0);
}

void CQVP4PageMisc::OnShowOsd(bool on) {
    COsdSwitch osd;
    if (!osd.SetOn(on))
        ShowFailure(IDS_OSD_WRITE_FAILED, "The on-screen display setting could not be saved in the registry.");
    // The box is set from the switch as read back, so a failed save leaves it showing the old
    // state.
    showOsd_.SetCheck(osd.IsOn() ? BST_CHECKED : BST_UNCHECKED);
}

void CQVP4PageMisc::OnColorSetup() {
    CColorSetupDialog dialog(host_.MainWindow(), ProgramColorSetupTexts());
    if (dialog.DoModal() != IDOK) return;
    // Entries 0 to 4 are colours in the order of slots below, and entry 5 carries the style bits.
    const CColorSetupDialog::Record& chosen = dialog.WorkingRecord();
    CCoolScheme& scheme = host_.MainScheme();
    // Of the dialog's style only the reflections are the user's choice here:
    // a background picture's translucency and every other bit stay.
    const int style = (scheme.Style() & ~COOL_REFLECTIONS) | (static_cast<int>(chosen[5]) & COOL_REFLECTIONS) |
                      COOL_AUTOSHADES;
    // The style first, so that the colours derive their shades with it.
    scheme.SetStyle(style);
    // The five scheme slots that the dialog's first five entries fill, in that order.
    const int slots[] = {clrFace, clrText, clrCtrl, clrMeterHigh, clrMeterLow};
    for (std::size_t i = 0; i < 5; ++i) scheme.SetColor(slots[i], chosen[i]);
    CRegistryKey key;
    // SaveCoolScheme runs only when the key could be set. The scheme is applied and repainted
    // either way, so the colours hold for this session even when they are not saved.
    const bool saved = SetCoolSchemeKey(key) && SaveCoolScheme(scheme, key);
    host_.SchemeChanged();
    Invalidate(true);
    if (!saved)
        ShowFailure(IDS_COLORS_NOT_SAVED,
                    "The colors could not be saved in the registry: they apply until the control panel ends.");
}

// The warning is owned by the main window, and its text and caption are translated when their
// strings load.
void CQVP4PageMisc::ShowFailure(UINT textId, const char* english) {
    fw::ShowMessageBox(host_.MainWindow(), TextOr(textId, english), TextOr(IDS_ERROR_CAPTION, "Error"),
                       MB_OK | MB_ICONWARNING);
}
