#pragma once
// The applet's Playback tab: eight columns (the playback mix and its seven
// sources) bound by their place in the legacy driver's fixed mixer topology,
// not by component type, and the microphone's boost switch. Any other
// topology is refused with a message box: the page stays empty.
#include <windows.h>

#include <array>

#include "mixer/MixerButton.h"
#include "mixer/MixerPageBase.h"
#include "mixer/MixerSliderEx.h"
#include "skin/CoolStatic.h"

class CMixerBase;

namespace applet {

class CQVP4PagePlayback : public CMixerPageBase {
public:
    static constexpr int kColumns = 8;
    // The playback mix has exactly this many sources on the legacy driver.
    static constexpr int kSources = 7;

    explicit CQVP4PagePlayback(CMixerBase* device);

    CMixerSliderEx& Slider(int column) { return sliders_[static_cast<std::size_t>(column)]; }
    CMixerButton& Mute(int column) { return mutes_[static_cast<std::size_t>(column)]; }
    CMixerButton& Boost() { return boost_; }
    CCoolStatic& Label(int column) { return labels_[static_cast<std::size_t>(column)]; }
    // The controls were bound (the topology matched).
    bool Bound() const { return bound_; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    bool BindColumns();

    CCoolStatic frame_;
    CMixerButton boost_;
    std::array<CCoolStatic, kColumns> labels_;
    std::array<CMixerButton, kColumns> mutes_;
    std::array<CMixerSliderEx, kColumns> sliders_;
    CMixerBase* device_;
    bool bound_ = false;
};

}  // namespace applet
