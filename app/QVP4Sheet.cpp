#include "app/QVP4Sheet.h"

#include <commctrl.h>

#include <vector>

#include "app/CurveHandOver.h"
#include "app/HotKeyActions.h"
#include "app/OsdContent.h"
#include "app/PresetFiles.h"
#include "app/SheetKeys.h"
#include "driver/CardMixer.h"
#include "driver/OsdSwitch.h"
#include "framework/Format.h"
#include "framework/RegistryKey.h"
#include "framework/StartTrace.h"
#include "framework/ToolTipText.h"
#include "pages/PageDigital.h"
#include "pages/PageEq.h"
#include "pages/PageMidi.h"
#include "pages/PageMisc.h"
#include "pages/PagePlayIn.h"
#include "pages/PagePlayback.h"
#include "pages/PageRecord.h"
#include "pages/PageSettings.h"
#include "resources/resource.h"
#include "skin/CoolSchemeRegistry.h"

namespace {

// Tab captions by slot, in tab order.
constexpr UINT kCaptionIds[kPageSlotCount] = {IDS_TAB_PLAYBACK, IDS_TAB_SOURCES, IDS_TAB_RECORD, IDS_TAB_DIGITAL,
                                              IDS_TAB_EQ,       IDS_TAB_MIDI,    IDS_TAB_SETTINGS, IDS_TAB_MISC};

}  // namespace

CQVP4Sheet::CQVP4Sheet(const std::string& caption, CCardMixer& mixer, HWND parent, UINT firstPage)
    : CQVP4Sheet(caption, mixer, parent, firstPage, {}) {}

CQVP4Sheet::CQVP4Sheet(const std::string& caption, CCardMixer& mixer, const std::vector<PageSlot>& reserved)
    : CQVP4Sheet(caption, mixer, nullptr, 0, reserved) {}

CQVP4Sheet::CQVP4Sheet(const std::string& caption, CCardMixer& mixer, HWND parent, UINT firstPage,
                       const std::vector<PageSlot>& reserved)
    : cardMixer_(&mixer), reserved_(reserved) {
    bigIcon_ = fw::Resources().IconResource(IDI_PROGRAM, ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
    smallIcon_ =
        fw::Resources().IconResource(IDI_PROGRAM, ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
    // Keeps the mixer and builds the page set (AddPages).
    Construct(caption, &mixer, parent, firstPage);
    reserved_.clear();
}

CQVP4Sheet::~CQVP4Sheet() {
    if (hotKeys_.Registered()) RegisterHotKeys(false);
    // The pages go with the members: the window that shows them goes first.
    Destroy();
}

bool CQVP4Sheet::AddPages() {
    // The mixer pages need a playback and a recording destination; the sheet
    // shows all the same (CreateModeless gives it a stand-in page).
    if (cardMixer_->GetDestinationCount() < 2) return false;
    // Each page joins the set on a line of its own, in tab order.
    const bool sixChannel = cardMixer_->SixChannel() != 0;
    JoinPage(PageSlot::kPlayback, std::make_unique<CQVP4PagePlayback>(cardMixer_));
    if (sixChannel) JoinPage(PageSlot::kSources, std::make_unique<CQVP51PagePlayIn>(cardMixer_));
    JoinPage(PageSlot::kRecord, std::make_unique<CQVP4PageRecord>(cardMixer_));
    JoinPage(PageSlot::kDigital, std::make_unique<CQVP4PageDigital>(cardMixer_));
    JoinPage(PageSlot::kEq, std::make_unique<CQVP4PageEQ>(cardMixer_));
    JoinPage(PageSlot::kMidi, std::make_unique<CQVP4PageMidi>(cardMixer_));
    JoinPage(PageSlot::kSettings, std::make_unique<CQVP51PageSettings>(cardMixer_));
    JoinPage(PageSlot::kMisc, std::make_unique<CQVP4PageMisc>(cardMixer_, *this));
    return true;
}

void CQVP4Sheet::AddStandInPage() {
    if (standIn_ != nullptr || IsWindow()) return;
    // The size of the mixer pages' templates.
    standInTemplate_ = std::make_unique<fw::DialogTemplate>("", WS_CHILD | WS_DISABLED | WS_CAPTION, 0, 0, 275, 154,
                                                            "MS Sans Serif");
    standIn_ = std::make_unique<CCoolPropertyPage>(standInTemplate_->Get());
    AddPage(standIn_.get());
}

void CQVP4Sheet::SetSpeakerPicturePath(const std::string& path) {
    speakerPicturePath_ = path;
    // The speaker page draws the picture behind its positioner.
    if (auto* settings = dynamic_cast<CQVP51PageSettings*>(PageIn(PageSlot::kSettings))) settings->SetSpeakerPicture(path);
}

void CQVP4Sheet::JoinPage(PageSlot slot, std::unique_ptr<CCoolPropertyPage> page) {
    const auto index = static_cast<std::size_t>(slot);
    for (PageSlot reserved : reserved_) {
        if (reserved == slot) return;
    }
    if (page == nullptr || pages_[index] != nullptr || IsWindow() || PageCount() >= kPageSlotCount) return;
    // The tab goes before the first tab of a later slot, whatever the order of joining.
    int at = 0;
    while (at < PageCount() && tabSlots_[static_cast<std::size_t>(at)] < slot) ++at;
    for (int i = PageCount(); i > at; --i) tabSlots_[static_cast<std::size_t>(i)] = tabSlots_[static_cast<std::size_t>(i - 1)];
    tabSlots_[static_cast<std::size_t>(at)] = slot;
    InsertPage(at, page.get());
    pages_[index] = std::move(page);
}

bool CQVP4Sheet::OnInitDialog() {
    // The user's colours before anything is drawn or passed to the pages.
    CRegistryKey schemeKey;
    if (SetCoolSchemeKey(schemeKey)) LoadCoolScheme(*this, schemeKey);
    fw::StartTrace::Mark("colours loaded");
    // Sizing, no standard buttons, 20 pixels taller, centred.
    const bool result = Base::OnInitDialog();
    fw::StartTrace::Mark("sheet initialised");
    SetTabCaptions();
    FitHeightToPages();
    if (cardMixer_->HotKeys().GetGlobalHotKeys() != 0) RegisterHotKeys(true);
    fw::StartTrace::Mark("captions, hot keys");
    Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.Get()));
    Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
    return result;
}

void CQVP4Sheet::FitHeightToPages() {
    HWND tab = fw::PropertySheet::TabControl();
    if (tab == nullptr) return;
    RECT pages{};
    ::GetWindowRect(tab, &pages);
    ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&pages), 2);
    // Below the pages the margin the tab control keeps on its left, then the
    // status bar where there is one: no band where the standard buttons were.
    int bottom = pages.bottom + pages.left;
    HWND status = ::FindWindowExA(Handle(), nullptr, STATUSCLASSNAMEA, nullptr);
    if (status != nullptr && ::IsWindowVisible(status)) {
        RECT bar{};
        ::GetWindowRect(status, &bar);
        bottom += bar.bottom - bar.top;
    }
    const RECT client = ClientRect();
    const RECT window = WindowRect();
    const int height = (window.bottom - window.top) - (client.bottom - client.top) + bottom;
    const int shrink = (window.bottom - window.top) - height;
    if (shrink == 0) return;
    // Shortened about its middle: the sheet stays centred where it was put.
    ::SetWindowPos(Handle(), nullptr, window.left, window.top + shrink / 2, window.right - window.left, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateCache();
    Invalidate(true);
}

void CQVP4Sheet::SetTabCaptions() {
    letters_.clear();
    HWND tab = fw::PropertySheet::TabControl();
    if (tab == nullptr) return;
    std::vector<std::string> captions;
    for (int i = 0; i < PageCount(); ++i) {
        std::string caption =
            standIn_ != nullptr && Page(i) == standIn_.get()
                ? Text()
                : fw::Resources().Text(kCaptionIds[static_cast<std::size_t>(tabSlots_[static_cast<std::size_t>(i)])]);
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = &caption[0];
        ::SendMessageA(tab, TCM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        captions.push_back(caption);
    }
    letters_ = ::MnemonicLetters(captions);
    ::InvalidateRect(tab, nullptr, TRUE);
}

bool CQVP4Sheet::RegisterHotKeys(bool on) { return hotKeys_.Register(IsWindow() ? Handle() : nullptr, on).empty(); }

void CQVP4Sheet::ShowTrayIcon(UINT iconId, UINT menuId) {
    // A shared icon of the program's module: the system frees it.
    SetTrayIcon(::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(iconId)), menuId);
}

void CQVP4Sheet::SchemeChanged() {
    InvalidateCache();
    if (!IsWindow()) return;
    PropagateScheme(Handle());
    Invalidate(true);
}

void CQVP4Sheet::RunHotKey(int id) {
    switch (ApplyHotKey(*cardMixer_, id)) {
    case HotKeyFollowUp::kRefreshEqPage:
        if (CCoolPropertyPage* eq = PageIn(PageSlot::kEq); eq != nullptr && eq->IsWindow()) eq->Refresh();
        break;
    case HotKeyFollowUp::kShowSettingsPage:
        ShowSettingsPage();
        break;
    case HotKeyFollowUp::kLoadPreset:
        LoadPreset();
        break;
    case HotKeyFollowUp::kSavePreset:
        SavePreset();
        break;
    case HotKeyFollowUp::kNone:
        break;
    }
}

void CQVP4Sheet::ShowSettingsPage() {
    CCoolPropertyPage* settings = PageIn(PageSlot::kSettings);
    if (settings == nullptr) return;
    if (settings->IsWindow()) settings->Refresh();
    if (!IsWindow()) return;
    // Through page 0, so that the settings page is shown afresh even when it
    // was the current one; without a flicker.
    ::LockWindowUpdate(Handle());
    SetActivePage(0);
    SetActivePage(settings);
    ::LockWindowUpdate(nullptr);
}

// A global key works while another program has the screen: the display tells
// what it did. Keys pressed in the sheet itself show their result there.
void CQVP4Sheet::ShowHotKeyResult(int id) {
    if (!COsdSwitch().IsOn()) {
        osd_.Hide();
        return;
    }
    if (const std::optional<OsdContent> content = DescribeHotKeyResult(*cardMixer_, id, fw::Resources()))
        osd_.Show(*content, *this);
}

namespace {

// Marks a preset dialog open for as long as it runs.
class PresetDialogScope {
public:
    explicit PresetDialogScope(bool& open) : open_(open) { open_ = true; }
    ~PresetDialogScope() { open_ = false; }
    PresetDialogScope(const PresetDialogScope&) = delete;
    PresetDialogScope& operator=(const PresetDialogScope&) = delete;

private:
    bool& open_;
};

}  // namespace

void CQVP4Sheet::LoadPreset() {
    if (presetDialogOpen_) return;
    PresetDialogScope open(presetDialogOpen_);
    if (!LoadPresetWithDialog(IsWindow() ? Handle() : nullptr, *cardMixer_)) return;
    HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    if (IsWindow()) RefreshPages();
    ::SetCursor(previous);
}

void CQVP4Sheet::SavePreset() {
    if (presetDialogOpen_) return;
    PresetDialogScope open(presetDialogOpen_);
    SavePresetWithDialog(IsWindow() ? Handle() : nullptr, *cardMixer_);
}

void CQVP4Sheet::EndPanel() { EndDialog(IDOK); }

bool CQVP4Sheet::PreTranslateMessage(MSG& msg) {
    const bool ours = IsWindow() && (msg.hwnd == Handle() || ::IsChild(Handle(), msg.hwnd));
    if (ours && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
        const KeyDownAction action = KeyDownActionFor(static_cast<UINT>(msg.wParam), CurrentHeldKeys(), PageCount(),
                                                      hotKeys_.Registered());
        if (action.kind == KeyDownAction::kSelectPage) {
            SetActivePage(action.value);
            return true;
        }
        if (action.kind == KeyDownAction::kHotKey) {
            RunHotKey(action.value);
            return true;
        }
    } else if (ours && msg.message == WM_SYSCHAR) {
        const int page = MnemonicPage(static_cast<char>(msg.wParam), letters_);
        if (page >= 0) {
            SetActivePage(page);
            return true;
        }
    }
    return Base::PreTranslateMessage(msg);
}

LRESULT CQVP4Sheet::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_PAINT && fw::StartTrace::On()) {
        const LRESULT result = Base::WindowProc(msg, w, l);
        fw::StartTrace::Mark("sheet painted");
        return result;
    }
    if (msg == WM_HOTKEY) {
        RunHotKey(static_cast<int>(w));
        ShowHotKeyResult(static_cast<int>(w));
    } else if (msg == kCloseMessage) {
        // The uninstaller wants the files free: end as Exit does.
        EndPanel();
        return 0;
    } else if (msg == WM_COPYDATA) {
        // Taken only in the one form a second start sends, a few at a time;
        // the import (and its message box) comes after the sender is answered.
        std::string path;
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
        if (data == nullptr || handedOver_.size() >= 8 || !HandedOverCurveFile(*data, path)) return FALSE;
        handedOver_.push_back(path);
        Post(kImportHandedOverMessage);
        return TRUE;
    } else if (msg == kImportHandedOverMessage) {
        if (!handedOver_.empty()) {
            const std::string path = handedOver_.front();
            handedOver_.erase(handedOver_.begin());
            if (!::IsWindowVisible(Handle()) || ::IsIconic(Handle())) Show(SW_RESTORE);
            ImportCurveFile(path);
        }
        return 0;
    }
    return Base::WindowProc(msg, w, l);
}

bool CQVP4Sheet::ImportCurveFile(const std::string& path) {
    auto* eq = dynamic_cast<CQVP4PageEQ*>(PageIn(PageSlot::kEq));
    if (eq == nullptr || !SetActivePage(eq) || !eq->IsWindow()) return false;
    return eq->ImportCurveFile(path);
}

bool CQVP4Sheet::OnCommand(UINT id, UINT code, HWND control) {
    if (control == nullptr && id == ID_TRAY_SHOW) {
        Show(SW_RESTORE);
        return true;
    }
    if (control == nullptr && id == ID_TRAY_EXIT) {
        EndPanel();
        return true;
    }
    return Base::OnCommand(id, code, control);
}

bool CQVP4Sheet::OnNotify(NMHDR& header, LRESULT& result) {
    if (fw::IsToolTipTextRequest(header)) {
        // Tools without a text of their own show which control they are.
        const UINT_PTR id = fw::ToolTipToolId(header);
        std::string text;
        if (id != 0) {
            std::string format = fw::Resources().Text(IDS_TOOLTIP_CONTROL_ID);
            if (format.find("%d") == std::string::npos) format = "Control ID = %d";
            text = fw::Format(format.c_str(), static_cast<int>(id));
        }
        fw::AnswerToolTipText(header, text);
        result = 0;
        return true;
    }
    return Base::OnNotify(header, result);
}
