/*
 * Shows a mixer as a skinned property sheet. Construct keeps the mixer and calls AddPages, which
 * looks through the destinations' names for playback and recording and gives each one it finds a
 * generic page. When the dialog starts, OnInitDialog sizes the tab and the window to the largest
 * page. It adds a Minimize item to a modal sheet's system menu, sets the big icon and removes the
 * standard buttons. It then changes the height and centres the sheet. OnCommand drops the OK,
 * Cancel and Apply commands once their buttons are gone.
 */
#include "mixer/MixerPropertySheet.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "mixer/MixerBase.h"
#include "mixer/MixerPropertyPage.h"
#include "resources/resource.h"
#include "skin/CoolPropertyPage.h"

namespace {

constexpr UINT kAppletIcon = 129;
const char kMinimizeFallback[] = "Minimize";

// Reads no more than `capacity` characters, because a driver may fill a name field with no
// terminator. Each character goes through unsigned char, because std::toupper has undefined
// behaviour for negative char values.
std::string Upper(const char* text, std::size_t capacity) {
    std::string result(text, strnlen(text, capacity));
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

MixerSheetOptions MixerSheetOptions::Program() { return {IDI_PROGRAM, IDS_SYSMENU_MINIMIZE}; }
MixerSheetOptions MixerSheetOptions::Applet() { return {kAppletIcon, IDS_SYSMENU_MINIMIZE}; }

CMixerPropertySheet::CMixerPropertySheet(MixerSheetOptions options) : options_(options) {}

CMixerPropertySheet::~CMixerPropertySheet() {
    // The pages go with the sheet: its window must not outlive them.
    Destroy();
}

void CMixerPropertySheet::Construct(const std::string& caption, CMixerBase* mixer, HWND parent, UINT firstPage) {
    fw::PropertySheet::Construct(caption, parent, firstPage);
    mixer_ = mixer;
    AddPages();
}

bool CMixerPropertySheet::AddPages() {
    if (mixer_ == nullptr) return false;
    const int count = mixer_->GetDestinationCount();
    // If several destinations match, the last one wins. "RECORD" is checked first, so a name
    // holding both "RECORD" and "VOLUME" counts as recording. If reading a destination fails, the
    // method returns before any page is added.
    for (int d = 0; d < count; ++d) {
        MixerLineRecord* destination = nullptr;
        if (!mixer_->GetDestination(d, destination)) return false;
        const std::string name = Upper(destination->line.szName, sizeof destination->line.szName);
        if (name.find("RECORD") != std::string::npos) {
            recording_ = d;
            recordingFound_ = true;
        } else if (name.find("VOLUME") != std::string::npos || name.find("PLAYBACK") != std::string::npos) {
            playback_ = d;
            playbackFound_ = true;
        }
    }
    // The playback page is added first, so when both are found it is the first tab.
    if (playbackFound_) {
        playbackPage_ = std::make_unique<CMixerPropertyPage>();
        playbackPage_->Init(mixer_, playback_);
        AddPage(playbackPage_.get());
    }
    if (recordingFound_) {
        recordingPage_ = std::make_unique<CMixerPropertyPage>();
        recordingPage_->Init(mixer_, recording_);
        AddPage(recordingPage_.get());
    }
    return true;
}

void CMixerPropertySheet::SizeToPages() {
    int width = 0, height = 0;
    // Pages that are not CCoolPropertyPage report no size and are skipped. For example, pages of
    // 225x280 and 180x280 make the tab 225x320 and the sheet 235x340.
    for (int i = 0; i < PageCount(); ++i) {
        auto* page = dynamic_cast<CCoolPropertyPage*>(Page(i));
        if (page == nullptr) continue;
        width = std::max(width, page->GetPageWidth());
        height = std::max(height, page->GetPageHeight());
    }
    // If no page reports a positive size, the sheet keeps the size it already has.
    if (width <= 0 || height <= 0) return;
    constexpr UINT kResize = SWP_NOMOVE | SWP_NOZORDER;
    HWND tab = fw::PropertySheet::TabControl();
    if (tab != nullptr) ::SetWindowPos(tab, nullptr, 0, 0, width, height + 40, kResize);
    ::SetWindowPos(Handle(), nullptr, 0, 0, width + 10, height + 60, kResize);
    if (tab != nullptr) ::InvalidateRect(tab, nullptr, TRUE);
    Invalidate(true);
    // The first page is repainted only if its window has been created.
    if (fw::PropertyPage* first = Page(0); first != nullptr && first->IsWindow()) first->Invalidate(true);
}

void CMixerPropertySheet::AddMinimizeItem() {
    ::SetWindowLongA(Handle(), GWL_STYLE, ::GetWindowLongA(Handle(), GWL_STYLE) | WS_MINIMIZEBOX);
    HMENU menu = ::GetSystemMenu(Handle(), FALSE);
    if (menu == nullptr) return;
    // A text id of 0, or a string that comes back empty, falls back to the English text.
    std::string text = options_.minimizeTextId != 0 ? fw::Resources().Text(options_.minimizeTextId) : std::string();
    if (text.empty()) text = kMinimizeFallback;
    ::AppendMenuA(menu, MF_STRING, SC_MINIMIZE, text.c_str());
    ::SetMenuDefaultItem(menu, SC_MINIMIZE, FALSE);
}

void CMixerPropertySheet::CentreOverOwner() {
    RECT area{};
    HWND owner = ::GetWindow(Handle(), GW_OWNER);
    // The owner is used only while it is visible and not minimized; otherwise the sheet centres on
    // the desktop work area. For example, a work area of 0,0,1920,1040 and a 300x400 sheet give x
    // = 810 and y = 320.
    if (owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &area);
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    const RECT own = WindowRect();
    const int width = own.right - own.left, height = own.bottom - own.top;
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    ::SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CMixerPropertySheet::OnInitDialog() {
    // The base class runs first, so the pages, tab and buttons exist before they are resized or
    // destroyed. Centring comes last, so it uses the final size.
    const bool result = CCoolPropertySheet::OnInitDialog();
    SizeToPages();
    if (!IsModeless()) AddMinimizeItem();

    icon_ = fw::Resources().IconResource(options_.iconId);
    if (icon_.Get() != nullptr) Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.Get()));

    // A button with a live skinned wrapper is destroyed through that wrapper; otherwise the plain
    // child window is destroyed, if there is one.
    for (int id : {IDCANCEL, kApplyButtonId, IDOK, IDHELP}) {
        if (StandardButton* skinned = SkinnedButton(id); skinned != nullptr && skinned->IsWindow()) {
            skinned->Destroy();
        } else if (HWND button = Item(id)) {
            ::DestroyWindow(button);
        }
    }

    const RECT window = WindowRect();
    // A modal sheet loses 20 pixels of height and a modeless one gains 20.
    const int change = IsModeless() ? kModelessHeightChange : kModalHeightChange;
    ::SetWindowPos(Handle(), nullptr, 0, 0, window.right - window.left, window.bottom - window.top + change,
                   SWP_NOMOVE | SWP_NOZORDER);
    CentreOverOwner();
    // The background follows the new size.
    InvalidateCache();
    Invalidate(true);
    return result;
}

bool CMixerPropertySheet::OnCommand(UINT id, UINT code, HWND control) {
    // Escape and Enter still send the commands of the buttons destroyed
    // above; nobody pressed a button, so they must not end the sheet.
    if ((id == IDOK || id == IDCANCEL || id == kApplyButtonId) && Item(static_cast<int>(id)) == nullptr) return true;
    return CCoolPropertySheet::OnCommand(id, code, control);
}
