#pragma once
// The generic mixer page: built from the mixer's topology at run time, with
// no dialog resource. One column per shown line of one destination, with the
// line's name, its volume slider (and meter), its switches and, where there
// is one, its recording multiplexer.
#include <windows.h>

#include <memory>
#include <vector>

#include "framework/DialogTemplate.h"
#include "mixer/MixerButton.h"
#include "mixer/MixerMuxControl.h"
#include "mixer/MixerPageBase.h"
#include "mixer/MixerSliderEx.h"
#include "skin/CoolStatic.h"

class CMixerBase;
struct MixerLineRecord;

class CMixerPropertyPage : public CMixerPageBase {
public:
    static constexpr int kColumnWidth = 45;
    static constexpr int kHeight = 280;
    static constexpr UINT kLabelId = 0xFFFF;
    static constexpr UINT kFirstSliderId = 1000;
    static constexpr UINT kMuxId = 1096;
    static constexpr UINT kFirstSwitchId = 1128;
    static constexpr UINT kFirstSwallowedCommand = 1064;
    static constexpr UINT kLastSwallowedCommand = 1159;
    static constexpr DWORD kLabelStyle = 0x50010201;   // child, visible, tab stop, centred, vertically centred
    static constexpr DWORD kSwitchStyle = 0x50011003;  // child, visible, tab stop, push-like, auto check box
    static constexpr DWORD kHiddenControlFlag = 0x40000000;

    CMixerPropertyPage();
    ~CMixerPropertyPage() override;

    // Prepares the page for a sheet: its template and tab caption.
    void Init(CMixerBase* mixer, int destination);

    int GetPageWidth() override { return width_; }
    int GetPageHeight() override { return height_; }

    int Destination() const { return destination_; }
    int ColumnCount() const { return columns_; }

    template <class T>
    using Owned = std::vector<std::unique_ptr<fw::Scoped<T>>>;
    const Owned<CCoolStatic>& Labels() const { return labels_; }
    const Owned<CMixerSliderEx>& Sliders() const { return sliders_; }
    const Owned<CMixerButton>& Switches() const { return switches_; }
    const Owned<CMixerMuxControl>& Multiplexers() const { return multiplexers_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    // The columns of one line; `column` is the next free column and moves on.
    void AddLine(MixerLineRecord& line, int index, int& column);
    void ClearChildren();

    CMixerBase* mixer_ = nullptr;
    int destination_ = -1;
    int columns_ = 0;
    int width_ = 0;
    int height_ = kHeight;
    std::unique_ptr<fw::DialogTemplate> template_;
    Owned<CCoolStatic> labels_;
    Owned<CMixerSliderEx> sliders_;
    Owned<CMixerButton> switches_;
    Owned<CMixerMuxControl> multiplexers_;
};
