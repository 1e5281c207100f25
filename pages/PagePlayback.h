#pragma once
// The Playback tab: volume and mute of the output mix and of its sources,
// found by their component type. Six columns (the master and the wave-out
// lines) on the 5.1 card, nine with the boost switch otherwise.
#include <windows.h>

#include <array>

#include "mixer/MixerButton.h"
#include "mixer/MixerPageBase.h"
#include "mixer/MixerSliderEx.h"
#include "skin/CoolStatic.h"

class CCardMixer;

class CQVP4PagePlayback : public CMixerPageBase {
public:
    static constexpr int kColumns = 9;

    explicit CQVP4PagePlayback(CCardMixer* device);

    // The widgets, for the sheet's and the tests' eyes.
    CMixerSliderEx& Slider(int column) { return sliders_[static_cast<std::size_t>(column)]; }
    CMixerButton& Mute(int column) { return mutes_[static_cast<std::size_t>(column)]; }
    CMixerButton& Boost() { return boost_; }
    // Columns bound by the layout: 6, 9, or 0 when the card has neither
    // speaker capability.
    int BoundColumns() const { return boundColumns_; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    CCoolStatic frame_;
    CMixerButton boost_;
    std::array<CCoolStatic, kColumns> labels_;
    std::array<CMixerButton, kColumns> mutes_;
    std::array<CMixerSliderEx, kColumns> sliders_;
    CCardMixer* device_;
    int boundColumns_ = 0;
};
