#pragma once
// The applet's Record tab: five recording sources, each a switch of the
// recording multiplexer's item of the same index and a level slider, the
// microphone's boost, and the echo cancellation mode of the legacy driver.
// Bound by place in the driver's fixed topology; any other is refused with
// a message box and the page stays empty.
#include <windows.h>

#include <array>

#include "mixer/MixerButton.h"
#include "mixer/MixerPageBase.h"
#include "mixer/MixerSliderEx.h"
#include "skin/CoolButton.h"
#include "skin/CoolStatic.h"

class CLegacyCardMixer;

namespace applet {

class CQVP4PageRecord : public CMixerPageBase {
public:
    static constexpr int kSources = 5;

    explicit CQVP4PageRecord(CLegacyCardMixer* device);

    // The echo cancellation buttons show the mode the device runs.
    void Refresh() override;

    CMixerButton& Source(int index) { return sources_[static_cast<std::size_t>(index)]; }
    CMixerSliderEx& Slider(int index) { return sliders_[static_cast<std::size_t>(index)]; }
    CMixerButton& Boost() { return boost_; }
    CCoolButton& AecButton(int index) { return aec_[static_cast<std::size_t>(index)]; }
    bool Bound() const { return bound_; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    bool BindSources();

    CMixerButton boost_;
    CCoolStatic recordFrame_;
    CCoolStatic untitledFrame_;
    CCoolStatic aecFrame_;
    std::array<CMixerButton, kSources> sources_;
    std::array<CMixerSliderEx, kSources> sliders_;
    std::array<CCoolButton, 3> aec_;  // always, automatic, never
    CLegacyCardMixer* device_;
    bool bound_ = false;
};

}  // namespace applet
