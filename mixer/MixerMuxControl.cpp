/*
 * Shows a multiplexer control as a column of push-like radio buttons, one per list item, inside a
 * skinned static. Init reads the control's description and item names from the mixer, stacks the
 * buttons in equal bands of the client area and registers as a listener. Update moves values
 * between the buttons and the device in either direction. values_ holds one boolean per item and
 * buttons_ one slot per item, so index i means item i in both. A click comes in through OnCommand
 * and writes every item back; a device change comes in through OnMixerChange and reads every item.
 */
#include "mixer/MixerMuxControl.h"

#include <cstring>
#include <string>

#include "mixer/MixerBase.h"

CMixerMuxControl::CMixerMuxControl(CMixerBase* mixer, DWORD lineId, DWORD controlId)
    : CMixerLink(mixer, lineId, controlId) {}

// Unregister clears registered_, so calling it again here after WM_DESTROY does not remove the
// listener twice.
CMixerMuxControl::~CMixerMuxControl() { Unregister(); }

bool CMixerMuxControl::Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id, DWORD exStyle) {
    return CreateControl("Static", text, style, rect, parent, id, exStyle);
}

void CMixerMuxControl::Unregister() {
    if (registered_ && mixer_ != nullptr) mixer_->RemoveListener(controlId_, this);
    registered_ = false;
}

bool CMixerMuxControl::OnCreate(CREATESTRUCTA& create) {
    if (!CCoolStatic::OnCreate(create)) return false;
    // Init needs the window handle to size and parent the buttons, so a link whose earlier Init
    // found no window builds them here.
    if (buttons_.empty()) Init();
    return true;
}

bool CMixerMuxControl::Init() {
    if (mixer_ == nullptr) return false;
    MixerLineRecord* line = nullptr;
    MixerControlRecord* control = nullptr;
    // An id the mixer does not know leaves the existing buttons and registration untouched and
    // still counts as success.
    if (!mixer_->LookupLine(lineId_, line) || !mixer_->LookupControl(controlId_, control)) return true;
    line_ = line->line;
    control_ = control->control;
    // Init can run more than once (OnCreate, Attach), so the old registration and buttons go
    // before new ones are built.
    Unregister();
    buttons_.clear();
    values_.clear();
    // A control that is not of kMuxType, or has no list items, ends up with no buttons and no
    // listener registration.
    if (control_.dwControlType != kMuxType || (control_.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) == 0) return true;
    // The names are read again: a list that cannot be read gives no buttons.
    MIXERCONTROLDETAILS* list = nullptr;
    if (!mixer_->LookupListText(controlId_, list) || list == nullptr || !mixer_->GetListText(*control)) return false;
    const DWORD count = control_.cMultipleItems;
    // values_ stays empty on these failures, so Update does nothing until a later Init succeeds.
    if (count == 0 || count > control->listText.size() || Handle() == nullptr) return false;
    values_.assign(count, MIXERCONTROLDETAILS_BOOLEAN{});

    const RECT client = ClientRect();
    // Integer division splits the height evenly, e.g. a height of 170 with 3 items gives a band of
    // 56. The first button spans top+2 to top+54, and each later one is offset by 56.
    const int band = (client.bottom - client.top) / static_cast<int>(count);
    RECT rect{client.left + 2, client.top + 2, client.right - 2, client.top + band - 2};
    const HFONT font = Font();
    for (DWORD i = 0; i < count; ++i) {
        const auto& item = control->listText[i];
        const std::string name = MixerName(item.szName);
        auto button = std::make_unique<ItemButtonWindow>();
        // Button i stays item i's: one that cannot be created leaves its
        // place empty rather than shifting the later ones onto wrong items.
        if (button->CreateControl("Button", name.c_str(), kItemStyle, rect, Handle(), kFirstItemId + i)) {
            button->SetFont(font, false);
        } else {
            button.reset();
        }
        buttons_.push_back(std::move(button));
        ::OffsetRect(&rect, 0, band);
    }
    // Registration comes after the buttons exist, because a change message reads values into them.
    registered_ = mixer_->AddListener(controlId_, this);
    // Shows the device's current choice at once instead of waiting for the first change message.
    Update(true);
    return true;
}

bool CMixerMuxControl::Update(bool fromDevice) {
    if (mixer_ == nullptr) return true;
    if (values_.empty()) return true;
    const DWORD size = static_cast<DWORD>(values_.size() * sizeof(MIXERCONTROLDETAILS_BOOLEAN));
    if (fromDevice) {
        // If the read fails, the buttons keep their current check states.
        if (!mixer_->GetValues(controlId_, values_.data(), size)) return true;
        for (std::size_t i = 0; i < buttons_.size() && i < values_.size(); ++i) {
            if (buttons_[i]) buttons_[i]->SetCheck(values_[i].fValue != 0 ? BST_CHECKED : BST_UNCHECKED);
        }
        return true;
    }
    // An item without a button keeps the value the device gave it.
    for (std::size_t i = 0; i < buttons_.size() && i < values_.size(); ++i) {
        if (buttons_[i]) values_[i].fValue = buttons_[i]->Check() == BST_CHECKED ? 1 : 0;
    }
    // Every item is written in one request, including items that have no button.
    mixer_->SetValues(controlId_, values_.data(), size);
    return true;
}

void CMixerMuxControl::OnMixerChange(DWORD controlId, bool) {
    // Messages for other controls, or ones that arrive after Unregister, are ignored.
    if (controlId == controlId_ && registered_) Update(true);
}

bool CMixerMuxControl::OnCommand(UINT id, UINT code, HWND control) {
    if (id >= kFirstItemId && id <= kLastItemId) {
        Update(false);
        return true;
    }
    return CCoolStatic::OnCommand(id, code, control);
}

LRESULT CMixerMuxControl::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_SETFONT: {
        const LRESULT result = CCoolStatic::WindowProc(msg, w, l);
        for (auto& button : buttons_) {
            // Hands the new font to each created button and passes on the redraw flag from the
            // message.
            if (button && button->IsWindow()) button->SetFont(reinterpret_cast<HFONT>(w), LOWORD(l) != 0);
        }
        return result;
    }
    case WM_DESTROY:
        // Stops device change messages from reaching a window that is being destroyed.
        Unregister();
        break;
    default:
        break;
    }
    return CCoolStatic::WindowProc(msg, w, l);
}
