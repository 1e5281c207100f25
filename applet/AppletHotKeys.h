#pragma once
// The applet's 25 global hot keys: volumes and switches of the legacy
// driver's playback lines by place, the recording source, the S/PDIF input's
// mute, the equalizer, the speaker mode and the preset dialogs.
#include <vector>

#include "app/HotKeyTable.h"

class CLegacyCardMixer;

namespace applet {

constexpr int kAppletHotKeyCount = 25;

// One row per id, in id order.
const std::vector<HotKeyRow>& AppletHotKeyTable();

// What the sheet does after the key changed the card.
enum class AppletHotKeyFollowUp { kNone, kRefreshDigital, kRefreshEq, kRefreshSettings, kLoadPreset, kSavePreset };

// Runs hot key `id` on the device; an id outside the table, or a control the
// device does not have, changes nothing.
AppletHotKeyFollowUp ApplyAppletHotKey(CLegacyCardMixer& device, int id);

}  // namespace applet
