#pragma once
// A skinned static holding one push-like radio button per item of a
// multiplexer control, kept in step with the device. The generic mixer page
// shows the recording source with it.
#include <windows.h>
#include <mmsystem.h>

#include <memory>
#include <vector>

#include "mixer/MixerLink.h"
#include "skin/CoolButton.h"
#include "skin/CoolStatic.h"

class CMixerMuxControl : public CCoolStatic, public CMixerLink {
public:
    static constexpr UINT kFirstItemId = 1024;
    static constexpr UINT kLastItemId = 1055;
    static constexpr DWORD kItemStyle = 0x50011009;  // child, visible, tab stop, push-like, auto radio button
    static constexpr DWORD kMuxType = 0x70010001;

    CMixerMuxControl(CMixerBase* mixer, DWORD lineId, DWORD controlId);
    ~CMixerMuxControl() override;

    bool Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id, DWORD exStyle = 0);

    using CCoolStatic::Attach;
    void OnMixerChange(DWORD controlId, bool descriptionChanged) override;
    bool Update(bool fromDevice) override;
    bool Init() override;

    // One place per item; an item whose button could not be created has none.
    std::size_t ItemCount() const { return buttons_.size(); }
    CCoolButton* ItemButton(std::size_t index) const { return index < buttons_.size() ? buttons_[index].get() : nullptr; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    bool OnCreate(CREATESTRUCTA& create) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    using ItemButtonWindow = fw::Scoped<CCoolButton>;

    void Unregister();

    MIXERLINEA line_{};
    std::vector<std::unique_ptr<ItemButtonWindow>> buttons_;
    std::vector<MIXERCONTROLDETAILS_BOOLEAN> values_;
    bool registered_ = false;
};
