/*
 * Helpers for the mixer pages: labelling and checking the three AEC radios, attaching a slider and
 * an optional peak meter to a mixer line, and picking the boost control id for the running Windows
 * version.
 */
#include "pages/MixerPageSupport.h"

#include "framework/ResourceChain.h"
#include "mixer/MixerBase.h"
#include "resources/resource.h"

namespace pages {

bool LoadedText(UINT id, std::string& text) {
    // When the resources lack the string, this returns false and leaves `text` untouched, so the
    // radio keeps its dialog label.
    if (!fw::Resources().HasText(id)) return false;
    text = fw::Resources().Text(id);
    return true;
}

void LabelAecRadios(AecRadios& radios) {
    const UINT texts[] = {IDS_AEC_ALWAYS, IDS_AEC_AUTO, IDS_AEC_NEVER};
    std::string text;
    for (std::size_t i = 0; i < radios.size(); ++i) {
        if (LoadedText(texts[i], text)) radios[i].SetText(text);
    }
}

void ShowAecMode(AecRadios& radios, int mode) {
    // The radio whose mode equals `mode` is checked and the others unchecked; a mode outside 0..2
    // leaves every radio unchecked.
    for (std::size_t i = 0; i < radios.size(); ++i)
        radios[i].SetCheck(AecModeOfRadio(static_cast<int>(i)) == mode ? BST_CHECKED : BST_UNCHECKED);
}

// Radio 0 maps to mode 2, radio 1 to 1 and radio 2 to 0, the reverse of the label order.
int AecModeOfRadio(int index) { return 2 - index; }

void AttachSlider(CMixerSliderEx& slider, CMixerBase* mixer, const MixerLineRecord& line, DWORD controlId,
                  SliderMeter meter) {
    slider.Attach(mixer, line.line.dwLineID, controlId);
    if (meter == SliderMeter::kNone) return;
    // Only the line's first peak-meter control is attached, and Init runs only when one is found.
    for (const MixerControlRecord& control : line.controls) {
        if (control.control.dwControlType != MIXERCONTROL_CONTROLTYPE_PEAKMETER) continue;
        slider.AttachMeter(control.control.dwControlID);
        slider.Init();
        return;
    }
}

DWORD BoostControlIdFor(const OSVERSIONINFOA& version) {
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        // 95 and Me number it 14, 98 (4.10) 16.
        return version.dwMajorVersion == 4 && version.dwMinorVersion == 10 ? 16 : 14;
    }
    // NT before version 5 gets 0, version 5.0 gets 16 and later versions 14.
    if (version.dwMajorVersion < 5) return 0;
    if (version.dwMajorVersion == 5 && version.dwMinorVersion == 0) return 16;
    return 14;
}

DWORD BoostControlIdOfThisSystem() {
    // If GetVersionExA fails, 0 is returned, the same as for NT before version 5.
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    // Deprecated but still the one call that reports the 9x platform.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExA(&version)) return 0;
#pragma GCC diagnostic pop
    return BoostControlIdFor(version);
}

}  // namespace pages
