#pragma once
// The Sources tab of the 5.1 card: the analog and synthesizer inputs of the
// playback mix, which its Playback tab leaves out. Each column stands for a
// fixed source of the card's mixer and fixed control indexes within it.
#include <windows.h>

#include <array>

#include "mixer/MixerButton.h"
#include "mixer/MixerPageBase.h"
#include "mixer/MixerSliderEx.h"
#include "skin/CoolStatic.h"

class CCardMixer;

class CQVP51PagePlayIn : public CMixerPageBase {
public:
    static constexpr int kColumns = 7;

    struct Column {
        int source;       // index in the playback mix
        int volumeIndex;  // control indexes within that source
        int muteIndex;
    };
    // Wave, Synth, Aux, CD, Line, Mic, and the source after Synth.
    static const std::array<Column, kColumns> kLayout;
    static constexpr int kBoostSource = 7;
    static constexpr int kBoostIndex = 1;

    explicit CQVP51PagePlayIn(CCardMixer* device);

    CMixerSliderEx& Slider(int column) { return sliders_[static_cast<std::size_t>(column)]; }
    CMixerButton& Mute(int column) { return mutes_[static_cast<std::size_t>(column)]; }
    CCoolStatic& Label(int column) { return labels_[static_cast<std::size_t>(column)]; }
    CMixerButton& Boost() { return boost_; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    CMixerButton boost_;
    CCoolStatic frame_;
    std::array<CCoolStatic, kColumns> labels_;
    std::array<CMixerButton, kColumns> mutes_;
    std::array<CMixerSliderEx, kColumns> sliders_;
    CCardMixer* device_;
};
