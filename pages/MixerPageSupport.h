#pragma once
// What the Playback, Record and Sources pages share: texts that may be missing
// from the string table, the Windows version's boost control, and the checks
// that keep a widget from being bound to a control it was not made for.
#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <string>

#include "mixer/MixerRecords.h"
#include "mixer/MixerSliderEx.h"
#include "skin/CoolButton.h"

class CMixerBase;

namespace pages {

// String `id` of the program's table; false (and `text` unchanged) when it
// does not load.
bool LoadedText(UINT id, std::string& text);

// The Record pages' echo-cancellation radios: "always", "automatic" and
// "never" (modes 2, 1 and 0), their texts, the mode they show, and the mode
// the radio at `index` stands for.
using AecRadios = std::array<CCoolButton, 3>;
void LabelAecRadios(AecRadios& radios);
void ShowAecMode(AecRadios& radios, int mode);
int AecModeOfRadio(int index);

// The id of the playback mix's boost switch on this Windows version: the
// driver numbers its on/off controls differently on 98 and 2000; NT before
// 2000 has none (0).
DWORD BoostControlIdFor(const OSVERSIONINFOA& version);
DWORD BoostControlIdOfThisSystem();

// Whether a bound slider shows its line's peak meter in its groove.
enum class SliderMeter { kLinePeak, kNone };

// Binds `slider` to the line's control; with kLinePeak and a line that has a
// peak meter, the slider shows it in its groove.
void AttachSlider(CMixerSliderEx& slider, CMixerBase* mixer, const MixerLineRecord& line, DWORD controlId,
                  SliderMeter meter = SliderMeter::kLinePeak);

inline bool HasType(const MixerControlRecord* control, DWORD type) {
    return control != nullptr && control->control.dwControlType == type;
}

}  // namespace pages
