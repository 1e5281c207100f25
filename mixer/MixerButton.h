#pragma once
// A skinned check box or radio button bound to one boolean mixer control (a
// mute, a boost), or to one item of a multi-item control (one source of the
// recording multiplexer). It writes the control when clicked, follows it when
// it changes elsewhere, and tells its parent when its check state changed that
// way (MIXN_CHANGED).
#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>

#include "mixer/MixerLink.h"
#include "skin/CoolButton.h"

// The change notification: WM_NOTIFY with wParam MIXN_CHANGED and lParam
// pointing to an NMMIXERCHANGE.
constexpr UINT MIXN_CHANGED = static_cast<UINT>(-990);

#pragma pack(push, 1)
struct NMMIXERCHANGE {
    NMHDR hdr;
    WORD lineId;
    DWORD controlId;
};
#pragma pack(pop)

class CMixerButton : public CCoolButton, public CMixerLink {
public:
    static constexpr DWORD kMuxType = 0x70010001;
    static constexpr DWORD kDisabledFlag = 0x80000000;

    CMixerButton() = default;
    ~CMixerButton() override;

    // Binding before the window exists (the generic page): Init runs from
    // the window's creation.
    void SetControl(CMixerBase* mixer, DWORD lineId, DWORD controlId);
    // Set before binding: 0 for a simple boolean control, else any non-zero
    // count and the item this button shows (the values are read and written
    // with the control's own item count).
    void SetItem(DWORD itemCount, DWORD itemIndex) {
        itemCount_ = itemCount;
        itemIndex_ = itemIndex;
    }
    DWORD ItemCount() const { return itemCount_; }
    DWORD ItemIndex() const { return itemIndex_; }
    // The applet's buttons send no change notification.
    void SetSendsChangeNotification(bool sends) { notifies_ = sends; }

    using CCoolButton::Attach;
    bool Attach(CMixerBase* mixer, DWORD lineId, DWORD controlId) override;
    void OnMixerChange(DWORD controlId, bool descriptionChanged) override;
    bool Update(bool fromDevice) override;
    bool Init() override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    bool OnCreate(CREATESTRUCTA& create) override;
    // The button's own click (BN_CLICKED): the device takes its state. The
    // parent still sees the click.
    bool OnReflected(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

private:
    void Unregister();
    void EnableByFlag();

    DWORD itemCount_ = 0;
    DWORD itemIndex_ = 0;
    bool notifies_ = true;
    bool registered_ = false;
    NMMIXERCHANGE change_{};
};
