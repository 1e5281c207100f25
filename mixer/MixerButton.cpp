/*
 * Binds one button to one control of a CMixerBase. SetControl or Attach records the mixer and ids,
 * and Init looks the control up, registers the button as a listener, copies the control's
 * description, sets caption and enabled state, and loads the current value. Update moves the value
 * from the device to the check state or back, and OnMixerChange follows outside changes. The
 * registration is dropped on rebinding, on WM_DESTROY and in the destructor, so the mixer never
 * calls a button that is gone.
 */
#include "mixer/MixerButton.h"

#include <cstring>
#include <string>
#include <vector>

#include "mixer/MixerBase.h"

CMixerButton::~CMixerButton() { Unregister(); }

void CMixerButton::Unregister() {
    // Only a successful AddListener is undone, and only while a mixer is known.
    if (registered_ && mixer_ != nullptr) mixer_->RemoveListener(controlId_, this);
    registered_ = false;
}

void CMixerButton::SetControl(CMixerBase* mixer, DWORD lineId, DWORD controlId) {
    Unregister();
    mixer_ = mixer;
    lineId_ = lineId;
    controlId_ = controlId;
}

bool CMixerButton::Attach(CMixerBase* mixer, DWORD lineId, DWORD controlId) {
    SetControl(mixer, lineId, controlId);
    return Init();
}

bool CMixerButton::OnCreate(CREATESTRUCTA& create) {
    if (!CCoolButton::OnCreate(create)) return false;
    Init();
    return true;
}

void CMixerButton::EnableByFlag() {
    if (Handle() != nullptr) Enable((control_.fdwControl & kDisabledFlag) == 0);
}

bool CMixerButton::Init() {
    MixerControlRecord* control = nullptr;
    if (mixer_ == nullptr || !mixer_->LookupControl(controlId_, control)) return false;
    // Dropping any earlier registration first keeps a repeated Init from putting the button in the
    // list a second time.
    Unregister();
    registered_ = mixer_->AddListener(controlId_, this);
    control_ = control->control;
    if (Handle() != nullptr) {
        if (itemCount_ != 0) {
            MIXERCONTROLDETAILS* list = nullptr;
            // The caption comes from the item names only when the control has them and the index
            // falls inside them; otherwise the caption stays as it was.
            if (mixer_->LookupListText(controlId_, list) && list != nullptr && list->paDetails != nullptr &&
                itemIndex_ < control->listText.size()) {
                const auto& item = control->listText[itemIndex_];
                SetText(MixerName(item.szName));
            }
        } else {
            SetText(MixerName(control_.szShortName));
        }
        EnableByFlag();
    }
    Update(true);
    return true;
}

bool CMixerButton::Update(bool fromDevice) {
    if (Handle() == nullptr || mixer_ == nullptr) return false;
    if (itemCount_ == 0) {
        if (fromDevice) {
            bool value = false;
            if (!mixer_->GetValue(controlId_, value)) return false;
            SetCheck(value ? BST_CHECKED : BST_UNCHECKED);
            return true;
        }
        return mixer_->SetValue(controlId_, Check() == BST_CHECKED);
    }
    // The control's own item count: a smaller one from the page would leave
    // the later items' selections as they were.
    const DWORD count = control_.cMultipleItems;
    if (itemIndex_ >= count) return false;
    std::vector<MIXERCONTROLDETAILS_BOOLEAN> items(count);
    const DWORD size = static_cast<DWORD>(items.size() * sizeof(MIXERCONTROLDETAILS_BOOLEAN));
    // The whole array is read even for a write, so the other items keep their current device
    // values and only this item's entry changes.
    if (!mixer_->GetValues(controlId_, items.data(), size)) return false;
    if (fromDevice) {
        SetCheck(items[itemIndex_].fValue != 0 ? BST_CHECKED : BST_UNCHECKED);
        return true;
    }
    const bool checked = Check() == BST_CHECKED;
    // A multiplexer selects one item.
    if (control_.dwControlType == kMuxType && checked) {
        // Checking a multiplexer item clears every other item, while unchecking one only clears
        // its own entry.
        for (auto& item : items) item.fValue = 0;
    }
    items[itemIndex_].fValue = checked ? 1 : 0;
    mixer_->SetValues(controlId_, items.data(), size);
    return true;
}

void CMixerButton::OnMixerChange(DWORD controlId, bool descriptionChanged) {
    if (controlId != controlId_ || !registered_) return;
    // Saved for comparison after Update, so the parent hears only of changes that altered the
    // check state.
    const int before = Handle() != nullptr ? Check() : 0;
    Update(true);
    if (descriptionChanged && mixer_ != nullptr) {
        MixerControlRecord* control = nullptr;
        if (mixer_->LookupControl(controlId_, control)) control_ = control->control;
        EnableByFlag();
    }
    if (Handle() == nullptr || !notifies_ || Check() == before) return;
    change_.hdr.hwndFrom = Handle();
    change_.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(Handle()));
    change_.hdr.code = MIXN_CHANGED;
    change_.lineId = static_cast<WORD>(lineId_);
    change_.controlId = controlId_;
    ::SendMessageA(Parent(), WM_NOTIFY, static_cast<WPARAM>(MIXN_CHANGED), reinterpret_cast<LPARAM>(&change_));
}

bool CMixerButton::OnReflected(UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(w) == BN_CLICKED) Update(false);
    return CCoolButton::OnReflected(msg, w, l, result);
}

LRESULT CMixerButton::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    // Unregistering here stops change calls to a button whose window is gone while its object
    // lives on.
    if (msg == WM_DESTROY) Unregister();
    return CCoolButton::WindowProc(msg, w, l);
}
