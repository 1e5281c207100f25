#pragma once
// The Record tab: the recording source (one push-like radio button per
// source, bound to the recording multiplexer's items), the record levels, the
// microphone boost and the echo cancellation mode.
#include <windows.h>

#include <array>

#include "mixer/MixerButton.h"
#include "mixer/MixerPageBase.h"
#include "mixer/MixerSliderEx.h"
#include "skin/CoolButton.h"
#include "skin/CoolStatic.h"

class CCardMixer;

class CQVP4PageRecord : public CMixerPageBase {
public:
    // Columns in the order of the component types they look for: wave out
    // (the mix), analog, microphone, compact disc, line, undefined. Column 2
    // is the microphone column. A destination with more sources shows the
    // first six columns.
    static constexpr int kColumns = 6;
    static constexpr int kMicrophoneColumn = 2;

    explicit CQVP4PageRecord(CCardMixer* device);

    // The AEC buttons show the mode the device runs.
    void Refresh() override;

    CMixerButton& Source(int column) { return sources_[static_cast<std::size_t>(column)]; }
    CMixerSliderEx& Slider(int column) { return sliders_[static_cast<std::size_t>(column)]; }
    CMixerButton& Boost() { return boost_; }
    // The recording source a column shows (its index in destination 1), or -1.
    int ColumnSource(int column) const { return columnSource_[static_cast<std::size_t>(column)]; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void ReloadDriverSettings() override;

private:
    void BindColumns();

    CMixerButton boost_;
    CCoolStatic recordFrame_;
    CCoolStatic rightFrame_;
    CCoolStatic aecFrame_;
    std::array<CMixerButton, kColumns> sources_;
    std::array<CMixerSliderEx, kColumns> sliders_;
    std::array<CCoolButton, 3> aec_;
    CCardMixer* device_;
    std::array<int, kColumns> columnSource_{{-1, -1, -1, -1, -1, -1}};
};
