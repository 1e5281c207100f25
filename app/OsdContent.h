#pragma once
// What the on-screen display shows after a hot key: the name of the line or
// setting the key changed and its new state, read back from the card.
#include <optional>
#include <string>

class CCardMixer;

namespace fw {
class ResourceChain;
}

enum class OsdKind {
    kLevel,   // a volume: a bar filled to `level`, `value` its percentage
    kSwitch,  // a mute or a switch: `value` its state ("Muted", "On")
    kChoice,  // a recording source or speaker mode: `value` names it
};

struct OsdContent {
    std::string name;
    OsdKind kind = OsdKind::kSwitch;
    double level = 0.0;  // 0 to 1, kLevel only
    std::string value;
};

// What hot key `id` has just done on the running edition's card, in the
// language of `texts`. Nothing for keys that change nothing there (ids without
// an action, lines the device lacks) and for the preset keys, whose dialogs
// show themselves.
std::optional<OsdContent> DescribeHotKeyResult(CCardMixer& mixer, int id, const fw::ResourceChain& texts);

// The share of a control's range that `value` fills, 0 to 1.
double LevelOf(unsigned long value, unsigned long minimum, unsigned long maximum);
// The percentage text of a level: `format` holds one "%d" (and "%%" for the
// sign); a format without "%d" gives "<n>%".
std::string PercentText(const std::string& format, double level);
